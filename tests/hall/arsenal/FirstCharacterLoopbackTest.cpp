// A new account in the whole client on the sample content against the loopback hall server: the
// login enters the profession choice, the first hero is chosen and unlocked, and the client goes
// on to hall loading and the hall. The fixture's account is past the sample tutorial, so it counts as
// over.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "Profession.pb.h"
#include "SyncInfo.pb.h"
#include "app/events/EventNames.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "engine/Engine.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ChooseCharacterModule.h"
#include "hall/arsenal/ProfessionNewModule.h"
#include "shell/ChooseProfessionState.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;

// A tutorial still running, whatever the server says of the account.
struct RunningTutorialFacts final : data::ITutorialFacts {
    bool isOverTeachBattle() const override { return false; }
    bool isOver() const override { return false; }
    bool IsOperationLocked() const override { return false; }
    bool canQuickAim() const override { return true; }
    bool isFirstSegOver() const override { return false; }
    bool isInLoginStep() const override { return false; }
};

class FirstCharacterLoopbackTest : public ::testing::Test {
protected:
    // Serves `snapshot` (then what `script` adds), starts the client with a stored visitor account
    // and runs it until `done`.
    void Start(std::string_view snapshot, const std::function<bool()>& done,
               const std::function<void()>& script = nullptr) {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = kestrow::testing::HallTestServer::NamedSnapshot(snapshot),
                                  .serve =
                                      [script](kestrow::testing::HallTestServer&) {
                                          if (script) {
                                              script();
                                          }
                                      },
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
        ASSERT_TRUE(UntilServer(done));
        log.emplace();  // the client's logger takes the log over during its start
    }
    void Frames(int n) { loopback.Frames(n); }
    bool UntilServer(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Press(std::string_view path) { return loopback.Press(path); }
    void Picture(std::string_view moduleID) { loopback.Picture(moduleID); }

    framework::GameFacade& facade() { return client->registry(); }
    app::AbstractState* State() { return client->entry().currentGameState(); }
    bool InChoice() { return dynamic_cast<app::ChooseProfessionState*>(State()) != nullptr; }
    bool InHall() { return loopback.InHall(); }
    ChooseCharacterModule* Choose() { return loopback.Module<ChooseCharacterModule>("ChooseCharacter"); }
    bool Shown(std::string_view module) { return loopback.Shown(module); }
    std::vector<message::ProfessionUnlockRequest> Unlocks() {
        std::vector<message::ProfessionUnlockRequest> unlocks;
        for (const auto& received : loopback.Requests(ids::ProfessionUnlockRequest)) {
            unlocks.push_back(kestrow::testing::Parse<message::ProfessionUnlockRequest>(received));
        }
        return unlocks;
    }
    // Runs a new account up to its first-character screen.
    void StartNewAccount(const std::function<void()>& script = nullptr) {
        Start(
            "new-account", [this] { return InChoice() && Choose() != nullptr && Shown("ChooseCharacter"); },
            script);
        ASSERT_TRUE(UntilServer([this] { return facade().GetController("NoviceChoice") != nullptr; }));
        Frames(3);
    }

    bool Reported(std::string_view text) const { return loopback.Reported(text); }

    // From `done` on.
    std::optional<kestrow::testing::LogCapture> log;
    kestrow::testing::LoopbackHallClient loopback;
    kestrow::testing::HallTestServer& server = loopback.server();
    app::Client* client = nullptr;
};

TEST_F(FirstCharacterLoopbackTest, ANewAccountChoosesAndConfirmsItsFirstHeroThenLoadsTheHall) {
    StartNewAccount();
    EXPECT_TRUE(Reported("LoginState -> ChooseProfessionState"));
    EXPECT_FALSE(Shown("NoviceChoice")) << "registered, not shown, while the account has no profession";
    ChooseCharacterView* view = Choose()->innerView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->curProfessionID(), 1) << "the first offered hero is preselected";
    EXPECT_NE(engine::GameObject::Find("ChooseCharacterModelShow"), nullptr) << "the model stage was made";
    ASSERT_TRUE(view->lockPanel);
    EXPECT_EQ(view->lockPanel->professionName->text(), "Vanguard");
    EXPECT_EQ(view->lockPanel->level->text(), "1");
    Picture("ChooseCharacter");

    ASSERT_TRUE(Press("ChooseCharacter/BtnChooseChar2"));
    EXPECT_EQ(view->curProfessionID(), 2);
    ASSERT_TRUE(Press("ChooseCharacter/BtnChooseChar2"));
    EXPECT_EQ(view->curProfessionID(), 2);
    EXPECT_TRUE(Unlocks().empty()) << "choosing sends nothing";

    ASSERT_TRUE(Press("ChooseCharacter/BtnSure"));
    ASSERT_TRUE(UntilServer([this] { return InHall(); }));
    const auto unlocks = Unlocks();
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].professionid(), 2);
    EXPECT_TRUE(Reported("ChooseProfessionState -> MainUILoadingState"));
    EXPECT_EQ(data::OwnAccount()->build().professionID(), 2) << "the unlocked hero is the build's";
    EXPECT_EQ(facade().GetController("ChooseCharacter"), nullptr) << "leaving drops both screens";
    EXPECT_EQ(facade().GetController("NoviceChoice"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("ChooseCharacterModelShow"), nullptr) << "and the stage with its view";
}

TEST_F(FirstCharacterLoopbackTest, ARefusedUnlockLeavesTheChoiceOpenToConfirmAgain) {
    StartNewAccount([this] { server.RefuseRequests(ids::ProfessionUnlockRequest, 7); });
    ASSERT_TRUE(Press("ChooseCharacter/BtnSure"));
    // The server's thread writes what it took: wait for the request, then for its refusal to land.
    ASSERT_TRUE(UntilServer([this] { return !Unlocks().empty(); }));
    Frames(30);
    EXPECT_TRUE(InChoice());
    EXPECT_TRUE(Shown("ChooseCharacter"));
    EXPECT_EQ(Unlocks().size(), 1u);
}

TEST_F(FirstCharacterLoopbackTest, TheNovicePathIsTakenOnlyOnceTheHeroIsOwned) {
    StartNewAccount();
    auto* state = dynamic_cast<app::ChooseProfessionState*>(State());
    ASSERT_NE(state, nullptr);
    // The server's novice answer before any hero is owned changes nothing.
    facade().SendEventT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE, 2);
    Frames(3);
    EXPECT_TRUE(InChoice());
    // The novice buttons send through the tutorial driver; the server's answer still waits for a hero.
    facade().ShowModule("NoviceChoice");
    Frames(2);
    Picture("NoviceChoice");
    ASSERT_TRUE(Press("NoviceChoice/BtnOldSoldier"));
    ASSERT_TRUE(UntilServer([this] { return !loopback.Requests(ids::CSP_NoviceState).empty(); }));
    EXPECT_EQ(
        kestrow::testing::Parse<message::CSP_NoviceState>(loopback.Requests(ids::CSP_NoviceState).front())
            .novicestate(),
        2);
    Frames(30);
    EXPECT_TRUE(InChoice());
}

TEST_F(FirstCharacterLoopbackTest, WithATutorialRunningTheUnlockOpensTheNoviceChoiceWhoseAnswerLeadsOn) {
    StartNewAccount();
    auto tutorial = std::make_shared<RunningTutorialFacts>();
    data::SetTutorialFacts(tutorial);
    ASSERT_TRUE(Press("ChooseCharacter/BtnSure"));
    ASSERT_TRUE(UntilServer([this] { return Shown("NoviceChoice"); }));
    EXPECT_TRUE(InChoice()) << "the tutorial is not over: the unlock alone does not leave";
    // The server's answer "experienced" (as the driver reports it) loads the hall.
    facade().SendEventT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE, 2);
    ASSERT_TRUE(UntilServer([this] { return InHall(); }));
    EXPECT_TRUE(Reported("ChooseProfessionState -> MainUILoadingState"));
    // Once the state is left its handlers are gone: a late answer does not reload the hall.
    facade().SendEventT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE, 2);
    Frames(5);
    EXPECT_TRUE(InHall());
}

TEST_F(FirstCharacterLoopbackTest, AnAccountWithAHeroGoesStraightToTheHallWhereANewHeroIsCelebrated) {
    Start("hall", [this] { return InHall(); });
    facade().ShowModule("ProfessionNew", framework::Body(std::int32_t{2}));
    Frames(3);
    auto* module = dynamic_cast<ProfessionNewModule*>(facade().GetController("ProfessionNew"));
    ASSERT_NE(module, nullptr);
    ProfessionNewView* view = module->innerView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().name(), "profession_new_view2");
    EXPECT_EQ(view->professionType(), "Warden");
    Picture("ProfessionNew");
    // Opened again with another hero: that one is shown.
    facade().ShowModule("ProfessionNew", framework::Body(std::int32_t{1}));
    Frames(3);
    EXPECT_EQ(view->professionType(), "Vanguard");
    ASSERT_TRUE(Press("profession_new_view1/BtnConfirm"));
    EXPECT_FALSE(Shown("ProfessionNew"));
    EXPECT_TRUE(Reported("LoginState -> MainUILoadingState"));
    EXPECT_FALSE(Reported("ChooseProfessionState"));
}

}  // namespace
}  // namespace kestrow::hall
