// The hall snapshot hub and the hall states: the hand-out order, the event and the follow-ups,
// the time-out box, hall loading with the gateway down or a return to login asked meanwhile,
// and the clean-up when the hall is left.
#include <gtest/gtest.h>

#include "SyncInfo.pb.h"
#include "app/assets/ResourceManager.h"
#include "app/modules/ModuleComponents.h"
#include "app/util/IntervalSend.h"
#include "engine/GameObject.h"
#include "framework/registry/MediatorBase.h"
#include "shell/HallStates.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;
using Part = HallInfoProxy::Step;
using FollowUp = HallInfoProxy::FollowUp;

// Walks the way into and out of the hall on the manual clock: a snapshot request leaves through
// the gateway, the hub hands its reply out part by part, and the hall states turn a missing
// gateway, a time-out or a return to login into a state change. The tests connect first, ask next
// and answer last, since AnswerSnapshot replies to the latest request in the gateway's log.
// Handlers write into the rig's one trace, so order is checked by comparing a single list.
class HallSyncTest : public ::testing::Test, protected testing::LoginRig {
protected:
    HallInfoProxy& Hub() { return *facade->GetProxy<HallInfoProxy>(); }

    void ConnectGateway() {
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        Step(0.1);
    }
    void AnswerSnapshot() {
        const auto request = Gateway().Last(ids::SyncInfoRequest);
        // A failed ASSERT leaves only this helper; the calling test runs on to its own checks.
        ASSERT_TRUE(request.has_value());
        message::SyncInfoReply reply;
        reply.mutable_playerinfo()->set_playername("Ada");
        // The reply carries the request's id, which ties it to the waiting request; id 0 would
        // make it a push.
        Gateway().Send(ids::SyncInfoReply, request->requestId, reply);
        Step(0.1);
    }
};

TEST_F(HallSyncTest, PartsGoToTheirOwnersInTheFixedOrderThenTheEventAndTheFollowUps) {
    // Owners register in any order; a step nobody owns yet is skipped.
    for (Part step :
         {Part::Guns, Part::MetalLimit, Part::GunParts, Part::TutorialSegments, Part::MainPlayerRecord}) {
        // Guns are registered first but are served third, after the segments and the gun parts:
        // the order belongs to the hub, not to the registration. The step is captured by value
        // because the handler runs after the loop has ended.
        Hub().SetReceiver(step, [this, step](const message::SyncInfoReply& reply) {
            trace.push_back(std::string(HallInfoProxy::kSteps[static_cast<std::size_t>(step)].name) + ":" +
                            reply.playerinfo().playername());
        });
    }
    // Registered before the friends but expected after them, so the follow-ups have a fixed order
    // too.
    Hub().SetFollowUp(FollowUp::ChatLanguage, [&] { trace.push_back("chat language"); });
    Hub().SetFollowUp(FollowUp::FriendInfo, [&] { trace.push_back("friends"); });
    bus().Register(event::names::HallInfo::INFO_SYNC,
                   framework::Callback<>([&] { trace.push_back("InfoSync"); }));

    ConnectGateway();
    Hub().SyncInfoAll();
    const auto request = Gateway().Last(ids::SyncInfoRequest);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->body, std::string("\x12\x02\x10\x64", 4));
    AnswerSnapshot();
    EXPECT_EQ(trace,
              (std::vector<std::string>{"segmentInfo:Ada", "gunPartInfo:Ada", "gunInfo:Ada", "metalLimit:Ada",
                                        "main player record:Ada", "InfoSync", "friends", "chat language"}));
}

TEST_F(HallSyncTest, NoSnapshotWithinTenSecondsShowsTheBoxThatReturnsToLogin) {
    Manager().ChangeGameState<LoginState>();
    ConnectGateway();
    Hub().SyncInfoAll();
    // 105 frames of 0.1 s, just past the ten-second wait.
    Step(10.5);
    const testing::ShownBox* box = nullptr;
    // Keeps the last box with this title, whatever else was recorded. The pointer leads into the
    // rig's vector, so it holds only until another box is added.
    for (const auto& shown : boxes) {
        box = shown.title == "MSGBOX_MSG_LOGIN_FAILED" ? &shown : box;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message, "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION");
    EXPECT_EQ(box->style, event::EMessageBoxStyle::OK);
    EXPECT_TRUE(box->isSystem);
    EXPECT_GE(hideAll, 1);
    // Answered with Close rather than OK: dismissing the box also leads back to login.
    box->callback(event::MessageBoxResult(1, event::EMessageBoxResult::Close));
    Step(0.1);
    EXPECT_NE(dynamic_cast<LoginState*>(Manager().currentGameState()), nullptr);
}

TEST_F(HallSyncTest, HallLoadingWithTheGatewayDownGoesStraightToLogin) {
    // No gateway was connected, and no frame is run before the check: the login state must already
    // be current when this call returns.
    Manager().ChangeGameState<MainUILoadingState>();
    EXPECT_NE(dynamic_cast<LoginState*>(Manager().currentGameState()), nullptr);
}

TEST_F(HallSyncTest, TheLoginStartsAfreshAndTheHallsLoadingBarJumpsToItsStartThenRunsToTheEnd) {
    int runs = 0;
    const auto refresh = [&] {
        // Every call uses the same key, so they share one throttle. The clock stands still across
        // the three calls, which leaves the login state's entry as the only reason for the second
        // run.
        IntervalSend::Get(facade).Do("ShopRefresh", framework::Callback<>([&] { ++runs; }), 10, -10);
    };
    refresh();
    refresh();  // throttled
    Manager().ChangeGameState<LoginState>();
    refresh();  // the login state's entry forgot it: it runs at once again
    EXPECT_EQ(runs, 2);

    ConnectGateway();
    Manager().ChangeGameState<MainUILoadingState>();
    Step(0.5);  // the hall scene's load takes its frames too
    EXPECT_NE(dynamic_cast<MainUIState*>(Manager().currentGameState()), nullptr);
    using testing::Bar;
    // The rig finishes a bar that is not immediate at once and runs its callback, standing in for
    // the loading screen; the immediate bar gets no such callback.
    EXPECT_EQ(bars,
              (std::vector<Bar>{
                  Bar{"LOADING_PREPARE", event::LoadingProgress::WAIT_FOR_LOGIN, false},  // the login's
                  Bar{"LOADING_PREPARE", event::LoadingProgress::WAIT_FOR_LOGIN, true},   // the hall's entry
                  Bar{"LOADING_COMPLETING", event::LoadingProgress::COMPLETED, false},
              }));
}

TEST_F(HallSyncTest, TheHallShowsTheAssetWaitIndicatorWhileTheLoaderLoads) {
    ConnectGateway();
    Manager().ChangeGameState<MainUIState>();
    // Created after the hall state was entered and never handed to it, so the state has to find
    // the indicator by itself.
    auto& spinner = engine::GameObject::Create("Spinner").AddComponent<UIWaitForAsyncResource>();
    ResourceManager& loader = *client.startup().loader;
    struct Case {
        bool loading;
        bool shownBefore;
        bool shownAfter;
    };
    // All four combinations: the indicator ends up following the loader, whether or not it was
    // shown before.
    for (const Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, true, false},
                         Case{false, false, false}}) {
        c.shownBefore ? spinner.Show(1.0f) : spinner.Hide();
        if (c.loading) {
            loader.GetResourceByPathAsync("UI/Nothing", [](const AsyncResourcePtr&) {});
        }
        ASSERT_EQ(loader.IsLoading(), c.loading);
        Manager().currentGameState()->Update();
        EXPECT_EQ(spinner.IsShow(), c.shownAfter) << c.loading << c.shownBefore;
        // Works off the pending request by hand, as no engine frame runs here. Without it the
        // third case would still find the loader loading and stop at its ASSERT.
        loader.Update();
    }
    // Left pending on purpose, so that the indicator is up when the hall is left.
    loader.GetResourceByPathAsync("UI/Nothing", [](const AsyncResourcePtr&) {});
    Manager().currentGameState()->Update();
    ASSERT_TRUE(spinner.IsShow());
    Manager().ChangeGameState<LoginState>();
    EXPECT_FALSE(spinner.IsShow()) << "leaving the hall hides it";
}

// A hall module that records its group's clean-up.
class TracedModule : public framework::LogicController {
public:
    explicit TracedModule(std::vector<std::string>* trace) : m_trace(trace) {}
    void OnDestroy() override {
        // Noted before the base class does its own clean-up.
        m_trace->push_back("module destroyed");
        LogicController::OnDestroy();
    }

private:
    // Borrowed from the rig, which declares its trace before the client; the trace therefore
    // outlives a module destroyed while the client is taken down.
    std::vector<std::string>* m_trace;
};

TEST_F(HallSyncTest, AReturnToLoginDuringHallLoadingCleansTheHallUpAndNeverEntersIt) {
    ConnectGateway();
    facade->RegisterLogicController("HallModule", std::make_shared<TracedModule>(&trace), 0);
    bus().Register(event::MessageBox::EVENT_HIDE_ALL,
                   framework::Callback<>([&] { trace.push_back("hide boxes"); }));
    Manager().ChangeGameState<MainUILoadingState>();
    auto* loading = dynamic_cast<MainUILoadingState*>(Manager().currentGameState());
    ASSERT_NE(loading, nullptr);
    // Asked while the loading state is current: the state only remembers the wish here, and the
    // change to login shows after the frames below.
    Login().ReturnToLogin();
    EXPECT_TRUE(loading->returnToLoginAsked());
    Step(0.5);
    EXPECT_NE(dynamic_cast<LoginState*>(Manager().currentGameState()), nullptr);
    // The exact list also proves that each happened once, with the boxes hidden before the module
    // goes.
    EXPECT_EQ(trace, (std::vector<std::string>{"hide boxes", "module destroyed"}));
    EXPECT_EQ(facade->GetController("HallModule"), nullptr);
}

// A battle state for the clean-up's guards.
struct BattleState : AbstractState {
    void Enter(std::span<const std::any>) override {}
    // This answer is what sets the state apart for ClearMainUI, which gets it below without its
    // ever having been entered.
    bool IsBattle() const override { return true; }
};

TEST_F(HallSyncTest, LeavingTheHallCleansUpButABattleIsLeftAlone) {
    ConnectGateway();
    facade->RegisterLogicController("HallModule", std::make_shared<TracedModule>(&trace), 0);
    BattleState battle;
    ClearState::ClearMainUI(&battle);
    EXPECT_NE(facade->GetController("HallModule"), nullptr) << "a battle state leaves the hall alone";

    Manager().ChangeGameState<MainUIState>();
    // The hall state is the task's owner, so leaving that state has to end the wait; otherwise the
    // event sent below would still write "join".
    facade->StartTask(
        Manager().currentGameState(),
        framework::Task::Event(facade->GetManagerHandle<framework::EventManager>(),
                               event::names::HallPlayer::JOIN_BATTLE_SUCCESS,
                               framework::Callback<const framework::Body&>(
                                   [this](const framework::Body&) { trace.push_back("join"); })));
    Manager().ChangeGameState<LoginState>();
    EXPECT_EQ(facade->GetController("HallModule"), nullptr);
    Step(0.1);
    facade->SendEvent(event::names::HallPlayer::JOIN_BATTLE_SUCCESS);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "join"), 0) << "the hall's own tasks end with it";
}

TEST_F(HallSyncTest, ReturningFromABattleAsksForTheHallAgainOnlyWithTheGatewayUp) {
    bus().Register(event::names::Login::SYNC_INFO,
                   framework::Callback<>([this] { trace.push_back("sync"); }));
    // The connected pass comes first and leaves a live gateway, which the second pass then has to
    // take down.
    for (bool connected : {true, false}) {
        if (connected) {
            ConnectGateway();
        } else {
            network->DisconnectAll();
        }
        trace.clear();
        Manager().ChangeGameState<BattleState>();
        ClearState::ReturnToHallFromBattle(false);
        // Counted before any frame runs: the request for the hall goes out within the call itself,
        // while the state change is given its frames below.
        EXPECT_EQ(trace.size(), connected ? 1u : 0u) << connected;
        Step(0.6);
        if (connected) {
            EXPECT_NE(dynamic_cast<MainUIState*>(Manager().currentGameState()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<LoginState*>(Manager().currentGameState()), nullptr);
        }
    }
}

}  // namespace
}  // namespace kestrow::app
