// The home pop-up queue over stand-in pop-ups: the order and pacing of the queue, what holds an
// entry back and what retries it, and the one-time notices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/account/AccountProxy.h"
#include "app/events/EventNames.h"
#include "app/modules/ModuleClasses.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/View.h"
#include "config/rows/SharedRows.h"
#include "data/social/SocialData.h"
#include "data/social/TeamServices.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackMediator.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/ShellFaces.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

class StandInView final : public engine::Cloneable<StandInView, app::View> {};

// Every opening is written to the shared journal as "<id>" or "<id>:<int body>".
std::vector<std::string>* s_journal = nullptr;

// One class serves all the pop-up ids, told apart in the journal by `ID()`. It writes through
// `s_journal`, so it may open only while a fixture is alive.
class StandInPopup final : public framework::UIMediator<StandInView> {
public:
    explicit StandInPopup(StandInView* view) : UIMediator(view) {}

protected:
    void OnOpen(const framework::Body& data) override {
        // The pointer form of `any_cast` gives null instead of throwing when the body holds no
        // int. An unlock opened with id 1 becomes "FunctionUnlock:1", the level-up plain
        // "MilitaryLevelup".
        const int* id = std::any_cast<int>(&data);
        s_journal->push_back(id != nullptr ? ID() + ":" + std::to_string(*id) : ID());
    }
};

// Covers home by taking the top of the stack. It writes nothing to the journal, so opening it
// leaves the counts alone.
class StandInScreen final : public framework::StackMediator<StandInView> {
public:
    explicit StandInScreen(StandInView* view) : StackMediator(view) {}
};

struct FakeLevelUp : ILevelUpNotice {
    bool pending = false;
    bool isLevelUpPending() const override { return pending; }
};

// Only `built` matters to these tests; the other answers are fixed to fill the interface.
struct FakeParty : data::ITeamParty {
    bool built = false;
    bool isTeamBuilt() override { return built; }
    bool isOrganiser() override { return true; }
    const data::TeamPlayerData* inviter() const override { return nullptr; }
    float beInvitedCd() const override { return 0.0f; }
    void RefuseInvite() override {}
    void LeaveTeam() override {}
};

class HomePopupQueueTest : public ::testing::Test {
protected:
    HomePopupQueueTest() {
        s_journal = &journal;
        facade().RegisterProxy(std::make_shared<framework::StackProxy>());
        facade().RegisterLogicController("UIStack", std::make_shared<framework::StackController>(), -1);
        // The classes must be in the table before `Add` runs, because `Add` dereferences what it
        // finds under the class name.
        classes.AddMediator<HomeModule, HomeView>("HomeModule");
        classes.AddMediator<StandInPopup, StandInView>("StandInPopup");
        classes.AddMediator<StandInScreen, StandInView>("StandInScreen");
        app::ModuleServices services;
        services.classes = &classes;
        facade().RegisterProxy(std::make_shared<app::ModuleInfoProxy>(services));
        // 1 opens at level 5, 2 at level 8.
        testing::ShellFixture::Load<config::TableFunctionUnlock>(
            testing::columns::kTableFunctionUnlock,
            R"([1, "chips", "FUNC_CHIPS", "FUNC_CHIPS_DESC", "chips_icon", 0, 1, 5],
               [2, "rank", "FUNC_RANK", "FUNC_RANK_DESC", "rank_icon", 0, 1, 8])");
        // Level 3 lies below both unlocks (5 and 8), so the lock states reset in the loop start
        // out locked.
        fx.account().Set(1001, 3, 0);
        for (const int id : {1, 2}) {
            fx.account().locks[id].SetData(id);
            fx.account().locks[id].ResetLockState();
        }
        // The fixture keeps its own pointers to both fakes, so a test can change their flags after
        // they are handed over.
        SetLevelUpNotice(levelUp);
        data::SetTeamParty(party);
        home = Add<HomeModule, HomeView>("Home", "HomeModule");
        for (const char* popup : {"MilitaryLevelup", "FunctionUnlock", "Team", "RewardDialog"}) {
            Add<StandInPopup, StandInView>(popup, "StandInPopup");
        }
        Add<StandInScreen, StandInView>("Shop", "StandInScreen");
    }
    ~HomePopupQueueTest() override { s_journal = nullptr; }

    static framework::GameFacade& facade() { return *framework::GameFacade::instance(); }

    // Builds a module the way the facade needs it: an object with the view, the mediator over it,
    // then the controller and the module info under the same id. The root is switched off so that
    // the module starts closed. `className` must already be in `classes`.
    template <class M, class V>
    std::shared_ptr<M> Add(const std::string& id, const std::string& className) {
        engine::GameObject& root = engine::ui::RectTransform::Create(id).gameObject();
        auto module = framework::MediatorBase::Create<M>(&root.AddComponent<V>());
        facade().RegisterLogicController(id, module, 0);
        root.SetActive(false);
        facade().GetProxy<app::ModuleInfoProxy>()->RegisterModuleInfo(*classes.FindController(className),
                                                                      nullptr, id, "", 0);
        return module;
    }

    // One frame of the engine and the registry (the task manager steps the delayed attempts).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            fx.engine().Step();
            facade().Update();
        }
    }

    // Two unlock levels passed and a level-up pending.
    void LevelUpPastTwoUnlocks() {
        // Level 9 passes the unlocks at 5 and 8, so together with the level-up the next arrival
        // queues three entries.
        fx.account().Set(1001, 9, 0);
        levelUp->pending = true;
    }

    testing::ShellFixture fx;
    app::ModuleClassTable classes;
    std::vector<std::string> journal;
    std::shared_ptr<FakeLevelUp> levelUp = std::make_shared<FakeLevelUp>();
    std::shared_ptr<FakeParty> party = std::make_shared<FakeParty>();
    std::shared_ptr<HomeModule> home;
};

TEST_F(HomePopupQueueTest, LevelUpFirstThenEachUnlockTwoFramesAfterThePreviousCloses) {
    LevelUpPastTwoUnlocks();
    facade().ShowModule("Home");
    const auto& queue = home->openModuleChecker().needOpenModules();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].moduleName, "MilitaryLevelup");

    // The first frame must open nothing and the second must open the entry, which pins the delay
    // at exactly two frames.
    Frames(1);
    EXPECT_TRUE(journal.empty());
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"MilitaryLevelup"});

    facade().HideModule("MilitaryLevelup");
    Frames(1);
    EXPECT_EQ(journal.size(), 1u);
    Frames(1);
    EXPECT_EQ(journal.back(), "FunctionUnlock:1");

    facade().HideModule("FunctionUnlock");
    Frames(2);
    EXPECT_EQ(journal.back(), "FunctionUnlock:2");
    facade().HideModule("FunctionUnlock");
    // One frame more than the delay, so a fourth opening would have shown up in the journal by
    // now.
    Frames(3);
    EXPECT_EQ(journal.size(), 3u);
    // The pass is over: the next arrival builds a new queue (nothing is pending now).
    EXPECT_TRUE(home->openModuleChecker().needOpenModules().empty());
}

TEST_F(HomePopupQueueTest, InAPartyOnlyTheTeamIsQueued) {
    LevelUpPastTwoUnlocks();
    // Set before home is shown, as the queue is built on arrival. The level-up and both unlocks
    // are due as well, yet the team is the only entry.
    party->built = true;
    facade().ShowModule("Home");
    const auto& queue = home->openModuleChecker().needOpenModules();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].moduleName, "Team");
}

TEST_F(HomePopupQueueTest, AnEntryWaitsForHomeOnTopAndNoOtherPopUpAndRetriesOnALaterClose) {
    LevelUpPastTwoUnlocks();
    facade().ShowModule("Home");
    // Another pop-up opens before the attempt: the attempt fails and nothing is opened.
    facade().ShowModule("RewardDialog");
    // Drops the line "RewardDialog" wrote for its own opening, so that anything found later comes
    // from the queue.
    journal.clear();
    // Three frames outlast the two-frame delay, so the attempt has been made and has failed, not
    // merely been put off.
    Frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(home->openModuleChecker().isOpenFailed());
    // Its close retries two frames later.
    facade().HideModule("RewardDialog");
    Frames(2);
    EXPECT_EQ(journal, std::vector<std::string>{"MilitaryLevelup"});
    facade().HideModule("MilitaryLevelup");

    // A stack screen over home holds the next entry back until it closes.
    facade().ShowModule("Shop");
    // The close of the level-up started an attempt for the first unlock, which now finds "Shop" on
    // top instead of home.
    Frames(3);
    EXPECT_EQ(journal.size(), 1u);
    facade().HideModule("Shop");
    Frames(2);
    // Still unlock 1: a failed attempt keeps its place in the queue and skips nothing.
    EXPECT_EQ(journal.back(), "FunctionUnlock:1");
}

TEST_F(HomePopupQueueTest, ReopeningHomeMidQueueRebuildsNothing) {
    LevelUpPastTwoUnlocks();
    facade().ShowModule("Home");
    Frames(2);
    const auto* first = &home->openModuleChecker().needOpenModules().front();
    // With the level-up no longer pending, a rebuilt queue would lack that entry. Three entries
    // with the same first address show that the old queue is still in use.
    levelUp->pending = false;
    home->openModuleChecker().Check();
    ASSERT_EQ(home->openModuleChecker().needOpenModules().size(), 3u);
    EXPECT_EQ(&home->openModuleChecker().needOpenModules().front(), first);
    // The level-up is open and has not been closed, so the queue has not moved past its first
    // entry.
    EXPECT_EQ(home->openModuleChecker().index(), 0);
}

TEST_F(HomePopupQueueTest, TheBindingNoticeShowsToAGuestOnceWhileItsStoredFlagStays) {
    facade().RegisterProxy(std::make_shared<app::AccountProxy>(fx.engine().engine().preferences(),
                                                               app::AccountProxy::Settings{}));
    int boxes = 0;
    // Counts every message box, whatever its text, so a total of 1 also means that no other notice
    // was shown.
    fx.bus().Register(app::event::names::MessageBoxEvent::EVENT_SHOW,
                      framework::Callback<const framework::Body&>([&](const framework::Body&) { ++boxes; }));
    // Nothing is queued, so every arrival runs a pass of its own.
    for (int arrival = 0; arrival < 3; ++arrival) {
        home->openModuleChecker().Check();
    }
    EXPECT_EQ(boxes, 1);
    // A later checker of the same client reads the same stored flag.
    OpenModuleChecker later;
    // This checker has run no pass of its own, so only the flag in the preferences can keep the
    // notice from showing again.
    later.Init(facade().context());
    later.Check();
    EXPECT_EQ(boxes, 1);
}

}  // namespace
}  // namespace kestrow::hall
