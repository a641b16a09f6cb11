// The hall frame in the whole client on the sample content against the loopback hall server: the
// stored visitor account logs in, reaches home under the top bar, and the home's pop-ups, the top
// bar's back button and the challenge chest are driven by presses through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Shop.pb.h"
#include "SyncInfo.pb.h"
#include "app/events/MessageBox.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/RunPresses.h"
#include "app/modules/View.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/social/TeamServices.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "framework/ui/StackMediator.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/HomeModule.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;

class FrameStandInView final : public engine::Cloneable<FrameStandInView, app::View> {};

// A pop-up of a later round (the level-up screen, the party room): it only opens and closes.
class FrameStandInPopup final : public framework::UIMediator<FrameStandInView> {
public:
    explicit FrameStandInPopup(FrameStandInView* view) : UIMediator(view) {}
};

// A full screen of another area that stacks over home.
class FrameStandInScreen final : public framework::StackMediator<FrameStandInView> {
public:
    explicit FrameStandInScreen(FrameStandInView* view) : StackMediator(view) {}
};

class HallFrameLoopbackTest : public ::testing::Test {
protected:
    ~HallFrameLoopbackTest() override {
        if (framework::EventManager* bus = framework::EventManager::instance()) {
            bus->UnRegisterT<std::string>(framework::ModuleEvent::Open, m_onOpen);
        }
    }

    // Serves `snapshot` (the fixture when none), starts the client with the stored visitor
    // account and runs it to the hall state with home on top.
    void Start(std::optional<message::SyncInfoReply> snapshot = std::nullopt, bool inTeam = false) {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::move(snapshot),
                                  .inTeam = inTeam,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .lowQualityTipShown = !lowQualityTip,
                                  .bindingNoticeShown = bindingNoticed});
        framework::EventManager::instance()->Register(
            app::event::MessageBox::EVENT_SHOW,
            framework::Callback<const framework::Body&>([this](const framework::Body& b) {
                boxes.push_back(std::any_cast<app::event::MessageBox*>(b)->title + "|" +
                                std::any_cast<app::event::MessageBox*>(b)->message);
            }));
        m_onOpen = framework::Callback<const std::string&>([this](const std::string& id) {
            opened.push_back({id, loopback.framesRun() + 1});  // the number of the frame running
        });
        framework::EventManager::instance()->RegisterT<std::string>(framework::ModuleEvent::Open, m_onOpen);
        ASSERT_TRUE(loopback.EnterHall([this] { return Top() == "Home" && Home() != nullptr; }));
        log.emplace();
        Frames(5);
    }

    void Frames(int n) { loopback.Frames(n); }
    // Waits on the server's thread: frames until `done`, for up to five seconds of real time.
    bool UntilServer(const std::function<bool()>& done) { return loopback.Until(done); }
    // At most `limit` frames until `done`.
    bool Until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        return done();
    }

    framework::GameFacade& facade() { return client->registry(); }
    std::string Top() {
        auto* stack = facade().GetProxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }
    HomeModule* Home() { return loopback.Module<HomeModule>("Home"); }

    // Presses the object the path names now, through the run driver's timed presses.
    bool Press(std::string_view path) { return loopback.Press(path); }

    // A module of a later round or another area, standing in so that the frame has it to open.
    template <class M = FrameStandInPopup>
    void AddStandIn(const std::string& id) {
        app::ModuleClassTable& classes = client->startup().moduleClasses;
        const std::string className =
            std::is_same_v<M, FrameStandInPopup> ? "FrameStandInPopup" : "FrameStandInScreen";
        if (classes.FindController(className) == nullptr) {
            classes.AddMediator<M, FrameStandInView>(className);
        }
        engine::GameObject& root = engine::ui::RectTransform::Create(id).gameObject();
        auto module = framework::MediatorBase::Create<M>(&root.AddComponent<FrameStandInView>());
        facade().RegisterLogicController(id, module, 0);
        root.SetActive(false);
        facade().GetProxy<app::ModuleInfoProxy>()->RegisterModuleInfo(*classes.FindController(className),
                                                                      nullptr, id, "", 0);
    }

    // A record of the own player at `level`, pushed as the server sends one after a change.
    void PushLevel(std::int32_t level) {
        message::CheatReply carrier;
        *carrier.mutable_playerinfo() = kestrow::testing::HallTestServer::SnapshotFixture().playerinfo();
        carrier.mutable_playerinfo()->set_playeruid(kOwnUid);
        carrier.mutable_playerinfo()->set_player_level(level);
        server.Push(ids::CheatReply, carrier);
        ASSERT_TRUE(UntilServer([level] { return data::OwnAccount()->data().level() == level; }));
    }
    // Another screen over home, then the top bar's back button: home is arrived at again.
    void ArriveAgain() {
        if (facade().GetController(kScreen) == nullptr) {
            AddStandIn<FrameStandInScreen>(kScreen);
        }
        facade().ShowModule(kScreen);
        ASSERT_TRUE(Until([this] { return Top() == kScreen; }, 30));
        // As a player would: once no closing box lies over the top bar.
        ASSERT_TRUE(
            Until([] { return app::CheckPressTarget("NavigationView/BtnBack").refusal.empty(); }, 30));
        ASSERT_TRUE(Press("NavigationView/BtnBack"));
        ASSERT_TRUE(Until([this] { return Top() == "Home"; }, 30));
    }
    // A level-1 player (every sample unlock still locked: levels 3 and 8).
    static message::SyncInfoReply LevelOne(std::string_view snapshot = "hall") {
        message::SyncInfoReply reply = *kestrow::testing::HallTestServer::NamedSnapshot(snapshot);
        reply.mutable_playerinfo()->set_player_level(1);
        return reply;
    }
    static constexpr std::int64_t kOwnUid = 1001;
    static constexpr const char* kScreen = "Shop";

    // The frames at which `id` opened.
    std::vector<int> OpenedAt(std::string_view id) const {
        std::vector<int> at;
        for (const auto& [name, when] : opened) {
            if (name == id) {
                at.push_back(when);
            }
        }
        return at;
    }
    int Sent(int msgType) { return static_cast<int>(loopback.Requests(msgType).size()); }

    // From home on (the client's logger takes the log over during its start).
    std::optional<kestrow::testing::LogCapture> log;
    std::vector<std::string> boxes;
    std::vector<std::pair<std::string, int>> opened;
    // The test device counts as short of memory: the tip shows unless an earlier run showed it.
    bool lowQualityTip = false;
    bool bindingNoticed = false;
    kestrow::testing::LoopbackHallClient loopback;
    kestrow::testing::HallTestServer& server = loopback.server();
    app::Client* client = nullptr;

private:
    framework::Callback<const std::string&> m_onOpen;
};

TEST_F(HallFrameLoopbackTest, AVisitorsFirstHomeArrivalShowsTheBindingNoticeWhoseOkOpensOption) {
    Start();
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "MSGBOX_TITLE_NOTICE_VISITOR_BIND|MSGBOX_PROMPT_MESSAGE_VISITOR_BIND"});
    EXPECT_TRUE(OpenedAt("Option").empty());
    Frames(10);  // the box settles
    ASSERT_TRUE(Press("BtnOK"));
    ASSERT_TRUE(Until([this] { return !OpenedAt("Option").empty(); }, 30));
    Frames(10);
    EXPECT_EQ(OpenedAt("Option").size(), 1u);
    EXPECT_TRUE(log->Contains("Module: open Option"));
}

// Level 9 is past the sample's three unlocks (levels 3, 4 and 8).
TEST_F(HallFrameLoopbackTest,
       ALevelPastThreeUnlocksOpensTheLevelUpThenEachUnlockTwoFramesAfterThePreviousClose) {
    bindingNoticed = true;
    Start(LevelOne());
    AddStandIn("MilitaryLevelup");
    PushLevel(9);
    ArriveAgain();
    EXPECT_EQ(boxes, std::vector<std::string>{}) << "the notices are stored as shown";
    const auto& queue = Home()->openModuleChecker().needOpenModules();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].moduleName, "MilitaryLevelup");
    ASSERT_TRUE(Until([this] { return !OpenedAt("MilitaryLevelup").empty(); }, 10));

    for (const char* previous : {"MilitaryLevelup", "FunctionUnlock", "FunctionUnlock"}) {
        SCOPED_TRACE(previous);
        const std::size_t unlocks = OpenedAt("FunctionUnlock").size();
        facade().HideModule(previous);
        const int closedAt = loopback.framesRun();
        ASSERT_TRUE(Until([&] { return OpenedAt("FunctionUnlock").size() > unlocks; }, 10));
        EXPECT_EQ(OpenedAt("FunctionUnlock").back(), closedAt + 2);
    }
    facade().HideModule("FunctionUnlock");
    Frames(10);
    EXPECT_EQ(OpenedAt("FunctionUnlock").size(), 3u);
    EXPECT_EQ(OpenedAt("MilitaryLevelup").size(), 1u);
}

TEST_F(HallFrameLoopbackTest, InATeamOnlyTheTeamOpensOnReturningHome) {
    bindingNoticed = true;
    Start(LevelOne("in-team"), true);
    AddStandIn("MilitaryLevelup");
    PushLevel(9);
    ASSERT_TRUE(UntilServer([] { return data::TeamParty() != nullptr && data::TeamParty()->isTeamBuilt(); }));
    log->Clear();
    if (facade().GetController(kScreen) == nullptr) {
        AddStandIn<FrameStandInScreen>(kScreen);
    }
    facade().ShowModule(kScreen);
    ASSERT_TRUE(Until([this] { return Top() == kScreen; }, 30));
    // The top bar, hidden under the team screen, comes back with its redraw.
    ASSERT_TRUE(Until([] { return app::CheckPressTarget("NavigationView/BtnBack").refusal.empty(); }, 30));
    ASSERT_TRUE(Press("NavigationView/BtnBack"));
    ASSERT_TRUE(Until([this] { return Top() == "Team"; }, 30));
    Frames(10);
    EXPECT_EQ(log->CountContaining("is not part of this build"), 0u);
    EXPECT_TRUE(OpenedAt("MilitaryLevelup").empty());
    EXPECT_TRUE(OpenedAt("FunctionUnlock").empty());
}

TEST_F(HallFrameLoopbackTest, TheTopBarsBackButtonPopsTheScreenOverHome) {
    bindingNoticed = true;
    Start();
    ArriveAgain();
    EXPECT_TRUE(log->Contains(std::string("Module: close ") + kScreen));
    EXPECT_EQ(OpenedAt("Home").size(), 2u);
}

// The bar's season entry in the sample template is the rank bonus entrance, and pressing it opens
// the rank bonus screen.
TEST_F(HallFrameLoopbackTest, TheTopBarsSeasonEntryOpensTheRankBonusScreen) {
    bindingNoticed = true;
    Start();
    ASSERT_TRUE(Until([this] { return Top() == "Home"; }, 30));
    ASSERT_TRUE(Press("NavigationView/SeasonRankBonus"));
    ASSERT_TRUE(Until([this] { return Top() == "SeasonRankBonus"; }, 30));
    EXPECT_TRUE(log->Contains("Module: open SeasonRankBonus"));
}

TEST_F(HallFrameLoopbackTest, TheChallengeChestBuysTheOfferWhosePriceWasChecked) {
    bindingNoticed = true;
    Start();  // metal 35, the chest 30
    ASSERT_TRUE(Press("HomeView/BtnChallengeChest"));
    ASSERT_TRUE(UntilServer([this] { return Sent(ids::ShopPurchaseRequest) == 1; }));
    for (const auto& received : server.peer().ReceivedMessages()) {
        if (received.msgType == ids::ShopPurchaseRequest) {
            message::ShopPurchaseRequest request;
            ASSERT_TRUE(request.ParseFromArray(received.body.data(), static_cast<int>(received.body.size())));
            EXPECT_EQ(request.goodsid(), 2301);
            EXPECT_EQ(request.shopid(), 23);
        }
    }
    ASSERT_TRUE(UntilServer([] { return data::OwnAccount()->data().metal() == 5; }));
    EXPECT_EQ(Top(), "OpenChest");  // the bought chest opens over home
}

TEST_F(HallFrameLoopbackTest, TheLowQualityTipShowsAtMostOnce) {
    lowQualityTip = true;
    bindingNoticed = true;
    Start();
    EXPECT_EQ(boxes, std::vector<std::string>{"COMMON_MESSAGE_TITLE|MSGBOX_BAD_EXPERIENCE"});
    EXPECT_EQ(client->engine().preferences().GetInt(OpenModuleChecker::kLowQualityTipKey, 0), 1);
    ASSERT_TRUE(Press("BtnOK"));
    ArriveAgain();
    Frames(10);
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
}  // namespace kestrow::hall
