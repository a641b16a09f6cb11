// The tag kinds follow the mask (their battle bit in battle); the state log module turns the
// framework's events into state and page tags.
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/util/TimeTool.h"
#include "diagnostics/GameStateLogModule.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/Time.h"
#include "framework/ui/StackEvent.h"
#include "shell/GameManager.h"
#include "tests/app/login/LoginRig.h"
#include "tests/diagnostics/DiagnosticsRig.h"

namespace kestrow::app {
namespace {

// States the client's entry component changes to, standing in for the hall and a battle (whose
// tags take their battle bits).
struct StateLogHall : ::kestrow::testing::IdleState {
    std::optional<GameStateId> Id() const override { return GameStateId::MainUI; }
};
struct StateLogBattle : ::kestrow::testing::IdleState {
    bool IsBattle() const override { return true; }
    std::optional<GameStateId> Id() const override { return GameStateId::Gameplay; }
};

// The proxy is given the manager's own state machine here, not the rig's fake one. A change of
// state through the manager therefore decides which bits of the mask count and also raises the
// event that the module turns into a state tag.
class GameStateLogTest : public ::testing::Test, protected diagnostics_testing::DiagnosticsRig {
protected:
    GameStateLogTest() {
        facade->RegisterProxy<UserLogProxy>(std::make_shared<UserLogProxy>(Manager().states()));
        facade->RegisterLogicController("GameStateLog", std::make_shared<GameStateLogModule>(), -1);
    }
    UserLogProxy& Log() { return *facade->GetProxy<UserLogProxy>(); }
    // The tags queued since `from`, as (type, extra).
    std::vector<std::pair<int, nlohmann::json>> Since(std::size_t from) {
        std::vector<std::pair<int, nlohmann::json>> out;
        const auto& tags = Log().queuedTags();
        for (std::size_t i = from; i < tags.size(); ++i) {
            // A tag without extra becomes a JSON null, because parsing an empty string would
            // throw.
            out.emplace_back(tags[i].actiontype(), tags[i].extra().empty()
                                                       ? nlohmann::json()
                                                       : nlohmann::json::parse(tags[i].extra()));
        }
        return out;
    }
    void OpenPage(const std::string& from, const std::string& to) {
        // The event takes the page being opened first and the page it comes from second, the
        // reverse of this helper's parameters.
        facade->SendEvent(framework::UIStackEvents::Open,
                          framework::StackEvent(to, from, {}, nullptr, false, false).AsBody());
    }
    // One of each kind through the proxy and the module.
    void MakeEveryKind() {
        // The order of the calls matters: the expected lists in the mask test name the kinds in
        // just this order, request, click, page, state, device, exception. The click and the
        // device go straight to the proxy, while the page and the pause travel as events through
        // the module.
        Log().ActionTagNetRequest("10.0.0.1", 3, "ChangeNameRequest", "ChangeNameReply", 1.0f, 1.5f);
        Log().ActionTagClickUI("Home", "BtnMail", 10, 20);
        OpenPage("Home", "Mail");
        facade->SendEvent(event::names::Application::PAUSE);
        Log().ActionTagDevice();
        userlog::PerformanceLog performance;
        Log().ActionTagPerformance(performance, 99);  // no map row: no tag
        Log().ActionTagException(userlog::ExceptionLog{});
    }
};

TEST_F(GameStateLogTest, TheMaskAndTheBattleBitChooseTheKinds) {
    struct Case {
        const char* name;
        std::int32_t mask;
        bool inBattle;
        // The exact tags expected, in the order they are made; one too many fails the case as much
        // as one missing.
        std::vector<int> types;
    };
    using C = message::Const;
    const Case cases[] = {
        {"mask 0: only the ungated kinds", 0, false, {C::active_device, C::exception}},
        {"in battle the hall's request bit is not enough",
         UserLogProxy::NetRequest,
         true,
         {C::active_device, C::exception}},
        {"in battle its battle bit",
         UserLogProxy::Battle_NetRequest,
         true,
         {C::net_request, C::active_device, C::exception}},
        {"pages follow the state bit",
         UserLogProxy::State_Change,
         false,
         {C::client_page, C::client_state, C::active_device, C::exception}},
        {"not the page bit", UserLogProxy::Page_Change, false, {C::active_device, C::exception}},
        {"clicks", UserLogProxy::UIClick, false, {C::client_click, C::active_device, C::exception}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().enableLogType = c.mask;
        if (c.inBattle) {
            Manager().ChangeGameState<StateLogBattle>();
        } else {
            Manager().ChangeGameState<StateLogHall>();
        }
        // Taken after the change of state, which may queue a state tag of its own when the mask
        // allows it; counted from earlier, that tag would appear in the expected kinds.
        const std::size_t from = Log().queued();
        MakeEveryKind();
        std::vector<int> types;
        for (const auto& [type, extra] : Since(from)) {
            types.push_back(type);
        }
        EXPECT_EQ(types, c.types);
    }
}

TEST_F(GameStateLogTest, IntervalsStartAtThePreviousTagOfTheirKind) {
    // The last two tags are made in battle, under their battle bits.
    Log().enableLogType = UserLogProxy::State_Change | UserLogProxy::UIClick |
                          UserLogProxy::Battle_State_Change | UserLogProxy::Battle_NetRequest;
    Step(1.0);
    // No frame passes between reading the time and making the tags, so they must carry exactly
    // this value in milliseconds.
    const int t1 = TimeTool::ToMillSeconds(engine::Time::time());
    Log().ActionTagClickUI("Home", "A", 1, 2);
    facade->SendEvent(event::names::Application::START);
    Step(0.5);
    const int t2 = TimeTool::ToMillSeconds(engine::Time::time());
    Log().ActionTagClickUI("Home", "B", 3, 4);
    facade->SendEvent(event::names::Application::PAUSE);
    // The change itself makes the fifth tag, through the module, and puts the client in battle, so
    // the request after it needs its battle bit.
    Manager().ChangeGameState<StateLogBattle>();
    // A request brings its own times: 2.0 and 3.0 s become 2000 and 3000 ms, whatever the engine's
    // clock says and whichever tag came before.
    Log().ActionTagNetRequest("ip", 1, "Req", "TIMEOUT ERROR", 2.0f, 3.0f);
    const auto tags = Since(0);
    // In order: click, application start, click, application pause, the change to battle, the
    // request. The indices below rely on this.
    ASSERT_EQ(tags.size(), 6u);
    EXPECT_EQ(tags[0].second.at("start_time"), 0) << "the first click";
    EXPECT_EQ(tags[0].second.at("end_time"), t1);
    EXPECT_EQ(tags[1].second.at("start_time"), t1) << "a category's first state tag starts at its end";
    EXPECT_EQ(tags[1].second.at("stage"), "ApplicationStart");
    // The second click starts where the first one ended, although a state tag was made in between:
    // each kind remembers its own last time.
    EXPECT_EQ(tags[2].second.at("start_time"), t1);
    EXPECT_EQ(tags[2].second.at("end_time"), t2);
    EXPECT_EQ(tags[3].second.at("start_time"), t1) << "the same category";
    EXPECT_EQ(tags[4].second.at("category"), "camestate");
    EXPECT_EQ(tags[4].second.at("stage"), "GameplayState");
    // This is the first tag of its category, so it starts and ends at t2; the application tags
    // before it belong to another category and do not lend it their time.
    EXPECT_EQ(tags[4].second.at("start_time"), t2);
    EXPECT_EQ(tags[5].second.at("category"), "client");
    EXPECT_EQ(tags[5].second.at("start_time"), 2000);
    EXPECT_EQ(tags[5].second.at("end_time"), 3000);
}

TEST_F(GameStateLogTest, LoadingStepsNeedTheirTextAndPayloadsOfAnotherTypeAreIgnored) {
    // The state bit also lets page tags through, so the Open event further down is dropped for its
    // payload and not because of the mask.
    Log().enableLogType = UserLogProxy::Resource_Load | UserLogProxy::State_Change;
    event::GameState loading;
    facade->SendEvent(event::names::GameState::LOADING_PROGRESS, framework::Body(&loading));
    loading.otherMessage = "LOADING_UI";
    facade->SendEvent(event::names::GameState::LOADING_PROGRESS, framework::Body(&loading));
    // The body is a plain string where the module expects a stack event; it has to be ignored
    // without a tag and without a failure.
    facade->SendEvent(framework::UIStackEvents::Open, framework::Body(std::string("Mail")));
    const auto tags = Since(0);
    // Of the three events only the second leaves a tag: the first has no text yet, and the third
    // has the wrong payload.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].second.at("category"), "loading");
    EXPECT_EQ(tags[0].second.at("stage"), "LOADING_UI");
}

TEST_F(GameStateLogTest, AWaitThatTimesOutEndsWhenItGaveUp) {
    Log().enableLogType = UserLogProxy::NetRequest;
    // The account login succeeds and names a gateway, which leads to the player login; no reply is
    // given to that one, so its wait can only run out.
    AccountLoginSucceeded({"10.0.0.1:7001"}, 5);
    Step(0.1);
    Step(11.0);  // the player login is never answered
    const auto tags = Since(0);
    ASSERT_FALSE(tags.empty());
    // The request that timed out is the newest tag, since earlier requests may have left theirs
    // before it.
    const auto& extra = tags.back().second;
    EXPECT_EQ(extra.at("reply_type"), "TIMEOUT ERROR");
    // The end must lie strictly after the start: the tag carries the moment the wait was given up,
    // not the time of sending twice.
    EXPECT_GT(extra.at("end_time").get<int>(), extra.at("start_time").get<int>());
}

}  // namespace
}  // namespace kestrow::app
