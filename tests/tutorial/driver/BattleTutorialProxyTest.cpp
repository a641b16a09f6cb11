// The tutorial driver over a scripted gateway on the manual clock, with small hand-made graphs: the
// locked step ranges, the step and segment reports sent again until answered, the novice choice,
// the server's step replies, the switches that turn the tutorial off, the box pause and the view
// list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Player.pb.h"
#include "app/base/TutorialPause.h"
#include "app/ui/GameSceneManager.h"
#include "config/rows/SharedRows.h"
#include "framework/registry/UIMediator.h"
#include "hall/shell/HallTutorialModule.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/support/LogCapture.h"
#include "tutorial/BattleTutorialProxy.h"
#include "tutorial/graph/Segment.h"
#include "tutorial/graph/StepNode.h"

namespace kestrow::tutorial {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;

// Runs the driver inside the login rig, with its facade, event bus, account and scripted gateway.
// A test registers a driver through the fixture, gives it a small graph, constant rows or server
// messages, and then reads back its state, the sent messages, the account or the log. Time passes
// only through Step, so resends and incoming messages are seen after the clock has been moved. The
// facade holds the registered driver, and a test that needs a second one unregisters the first.
struct SegmentSketch {
    std::int32_t id;
    std::vector<std::int32_t> startSteps;
};

// Segments whose start steps are current from the start; steps without operations or links.
std::unique_ptr<TutorialObjectNode> Graph(std::vector<SegmentSketch> sketches) {
    auto graph = std::make_unique<TutorialObjectNode>();
    for (const SegmentSketch& sketch : sketches) {
        auto segment = std::make_unique<Segment>();
        segment->ID = sketch.id;
        for (std::int32_t id : sketch.startSteps) {
            auto step = std::make_unique<StepNode>();
            step->ID = id;
            step->isStart = true;
            // A plain back pointer. It stays valid when the segment is moved into the graph below,
            // because moving a unique_ptr leaves the object at its address.
            step->parSegment = segment.get();
            segment->steps.push_back(std::move(step));
        }
        graph->allSegments.push_back(std::move(segment));
    }
    return graph;
}

// Serves both as input and as the expected value, compared in serialized form. A change from -1 to
// -1 is what the tests expect when a segment is reported as done.
message::SegmentChange Change(std::int32_t segment, std::int32_t from, std::int32_t to) {
    message::SegmentChange change;
    change.set_segmentid(segment);
    change.set_oldstepid(from);
    change.set_newstepid(to);
    return change;
}

class BattleTutorialProxyTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    // The gateway connection is opened and given a moment before any test body runs, so the
    // drivers start out with a gateway to send to.
    BattleTutorialProxyTest() {
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        Step(0.1);
    }

    BattleTutorialProxy& Driver(BattleTutorialProxy::Setup setup = {}) {
        // The states are held weakly, so an unset member counts as expired and is filled from the
        // rig's scene manager. A caller may therefore set just the switches it cares about.
        if (setup.states.expired()) {
            setup.states = Manager().states();
        }
        facade->RegisterProxy<BattleTutorialProxy>(std::make_shared<BattleTutorialProxy>(std::move(setup)));
        // The facade keeps the driver alive; the reference must not be used once the proxy has
        // been unregistered.
        return *facade->GetProxy<BattleTutorialProxy>();
    }
    static void LoadConstants(std::string_view rows) {
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, rows);
    }
    // Collects the reports sent since the rig was built, oldest first, so counts grow through a
    // test. The result is a copy and does not change when more are sent.
    std::vector<message::PlayerTutorialStepUpdateRequest> Reports() {
        std::vector<message::PlayerTutorialStepUpdateRequest> reports;
        for (const auto& sent : Gateway().SentMessages()) {
            if (sent.msgType == ids::PlayerTutorialStepUpdateRequest) {
                reports.emplace_back().ParseFromString(sent.body);
            }
        }
        return reports;
    }
    hall::MainPlayerProxy& Account() { return *facade->GetProxy<hall::MainPlayerProxy>(); }
};

TEST_F(BattleTutorialProxyTest, StepsInsideTheConfiguredRangesLockTheHallsOwnOpenings) {
    // A bar separates ranges and both ends belong to them: 10 and 20 lock, 21 does not. "35-35"
    // covers the single step 35, with 34 just outside.
    LoadConstants(R"([8013, "tutorialUIPriority", "string[]", "10-20|35-35"])");
    auto& driver = Driver();
    struct Case {
        std::int32_t step;
        bool locked;
    };
    for (const Case& c :
         {Case{10, true}, Case{15, true}, Case{20, true}, Case{35, true}, Case{21, false}, Case{34, false}}) {
        // Each case swaps in a graph whose only current step is the one under test.
        driver.UseMainGraph(Graph({{2, {c.step}}}));
        EXPECT_EQ(driver.IsOperationLocked(), c.locked) << c.step;
    }
}

TEST_F(BattleTutorialProxyTest, RangesReadBeforeTheirRowLockOnceItReads) {
    // The table is loaded, but without the row that holds the ranges.
    LoadConstants(R"([1, "fund", "int", "1"])");
    auto& driver = Driver();
    driver.UseMainGraph(Graph({{2, {12}}}));
    // The ranges used to be fixed by the first read: a row read before it loaded locked nothing for good.
    EXPECT_FALSE(driver.IsOperationLocked());
    // Step 12 is still current and lies within 10-20, so the row alone changes the answer. The
    // earlier query matters: it makes the driver look for the ranges before they exist.
    LoadConstants(R"([8013, "tutorialUIPriority", "string[]", "10-20"])");
    EXPECT_TRUE(driver.IsOperationLocked());
}

TEST_F(BattleTutorialProxyTest, MalformedRangesLockNothingAndAreReported) {
    // The comma splits the value into two texts. "10-x" has an end that is no number; "11-13|40"
    // gives three ends, one range and a half. Step 12 lies within 11-13, yet must stay unlocked,
    // so the good range is dropped along with its broken neighbour.
    LoadConstants(R"([8013, "tutorialUIPriority", "string[]", "10-x,11-13|40"])");
    kestrow::testing::LogCapture log;
    auto& driver = Driver();
    driver.UseMainGraph(Graph({{2, {12}}}));
    EXPECT_FALSE(driver.IsOperationLocked());
    // Asked twice on purpose: the counts of one below show that a malformed value is reported once
    // and not on every query.
    EXPECT_FALSE(driver.IsOperationLocked());
    EXPECT_EQ(log.CountContaining("\"10-x\""), 1u);
    EXPECT_EQ(log.CountContaining("\"11-13|40\" end in half a range"), 1u);
}

TEST_F(BattleTutorialProxyTest, AnUnansweredReportGoesAgainEveryTenSecondsUntilAReplyOrARefusal) {
    auto& driver = Driver();
    kestrow::testing::LogCapture log;
    driver.SetStepToServer({Change(2, 1, 2)});
    EXPECT_EQ(log.CountContaining("tutorial: segment 2 step 1 -> 2"), 1u);
    // Slightly over ten seconds, so one resend falls due. With the send made at once, that makes
    // two reports, then three after the next wait.
    Step(10.2);
    EXPECT_EQ(Reports().size(), 2u);
    Step(10.2);
    EXPECT_EQ(Reports().size(), 3u);
    // The landed bound of six sends gave a step up for good; it now goes until answered.
    Step(60.0);
    const auto reports = Reports();
    // Five or more resends must fall within the sixty seconds. The bound is a minimum, which
    // leaves room for the clock's step size.
    ASSERT_GE(reports.size(), 8u);
    for (const auto& report : reports) {
        ASSERT_EQ(report.segmentchange_size(), 1);
        EXPECT_EQ(report.segmentchange(0).SerializeAsString(), Change(2, 1, 2).SerializeAsString());
    }
    // The reply carries the request id of the latest resend, and that is enough to settle the
    // report although earlier sends had no answer.
    Gateway().Send(ids::PlayerTutorialStepUpdateReply,
                   Gateway().Last(ids::PlayerTutorialStepUpdateRequest)->requestId,
                   message::PlayerTutorialStepUpdateReply{});
    // Long enough for about three more resends, so an unchanged count means that the report was
    // really settled.
    Step(30.0);
    const std::size_t answered = Reports().size();
    EXPECT_EQ(answered, reports.size());

    driver.SetToServerSegDone(2);
    Gateway().Refuse(Gateway().Last(ids::PlayerTutorialStepUpdateRequest)->requestId, 1);
    Step(30.0);
    // One more than before: the segment's end was sent once, and after the refusal it was not sent
    // again.
    ASSERT_EQ(Reports().size(), answered + 1);
    EXPECT_EQ(Reports().back().segmentchange(0).SerializeAsString(), Change(2, -1, -1).SerializeAsString());
    EXPECT_EQ(log.CountContaining("refused the report of segment 2"), 1u);
}

TEST_F(BattleTutorialProxyTest, TheTeachingBattleReportsOnlyItsEnd) {
    auto& driver = Driver();
    // The batch mixes segment 0 with segment 2, and nothing is sent for either. An empty batch
    // sends nothing as well.
    driver.SetStepToServer({Change(0, 1, 2), Change(2, 3, 4)});
    driver.SetStepToServer({});
    EXPECT_TRUE(Reports().empty());
    driver.SetToServerSegDone(0);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].segmentchange(0).SerializeAsString(), Change(0, -1, -1).SerializeAsString());
}

TEST_F(BattleTutorialProxyTest, TheNoviceChoiceGoesOutAndTheServersAnswerPositionsTheGraph) {
    auto& driver = Driver();
    driver.UseMainGraph(Graph({{0, {1}}, {2, {1}}}));
    std::vector<std::int32_t> choices;
    // Records every announced choice, so the final comparison covers both the values and how many
    // there were.
    bus().RegisterT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE,
                                  framework::Callback<const std::int32_t&>(
                                      [&choices](const std::int32_t& state) { choices.push_back(state); }));
    driver.SendNoviceState(true);
    driver.SendNoviceState(false);
    std::vector<std::int32_t> sent;
    for (const auto& message : Gateway().SentMessages()) {
        if (message.msgType == ids::CSP_NoviceState) {
            message::CSP_NoviceState body;
            body.ParseFromString(message.body);
            sent.push_back(body.novicestate());
        }
    }
    // The choice travels as a number: true is sent as 1 and false as 2.
    EXPECT_EQ(sent, (std::vector<std::int32_t>{1, 2}));

    message::SCP_NoviceState answer;
    answer.set_novicestate(1);
    Gateway().Send(ids::SCP_NoviceState, 0, answer);
    Step(0.1);
    // State 1 leaves the teaching battle open; state 2 ends it. The tutorial as a whole is still
    // not over then, as the graph also holds segment 2.
    EXPECT_FALSE(driver.isOverTeachBattle());
    answer.set_novicestate(2);
    Gateway().Send(ids::SCP_NoviceState, 0, answer);
    Step(0.1);
    EXPECT_TRUE(driver.isOverTeachBattle());
    EXPECT_FALSE(driver.isOver());
    EXPECT_EQ(Account().data().noviceState, data::NoviceState::Old);

    kestrow::testing::LogCapture log;
    // 3 is neither of the two known states. It must be logged, announce nothing and leave the
    // account at the value set by the previous answer.
    answer.set_novicestate(3);
    Gateway().Send(ids::SCP_NoviceState, 0, answer);
    Step(0.1);
    EXPECT_EQ(choices, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Account().data().noviceState, data::NoviceState::Old);
    EXPECT_EQ(log.CountContaining("novice state 3"), 1u);
}

TEST_F(BattleTutorialProxyTest, AStepReplyCreditsItsGainsAndKeepsTheSegmentsTheGraphHolds) {
    message::PlayerLoginReply login;
    login.set_playeruid(77);
    // The login reply and the record below use the same player id, 77, so the record belongs to
    // the logged-in player.
    Account().OnPlayerLoginReply(login);
    message::PlayerInfo record;
    record.set_playeruid(77);
    record.set_fund(100);
    Account().UpdateData(record);
    auto& driver = Driver();
    driver.UseMainGraph(Graph({{2, {1}}}));
    int replies = 0;
    bus().Register(names::BattleTutorialEvent::SERVICE_KEYSTEP_REPLY,
                   framework::Callback<>([&replies] { ++replies; }));
    // Read after the record was applied, so the check below measures just the gain of 50 and not
    // the starting amount.
    const std::int64_t funds = Account().data().fund();
    message::PlayerTutorialStepUpdateReply reply;
    auto* known = reply.add_segmentinfo();
    known->set_id(2);
    known->add_stepid(4);
    // The graph holds only segment 2, so 99 must be logged and left out of the account's list,
    // without costing the reply its other contents.
    auto* unknown = reply.add_segmentinfo();
    unknown->set_id(99);
    unknown->add_stepid(1);
    auto* gain = reply.add_gain();
    gain->set_gainstype(message::Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(50);
    kestrow::testing::LogCapture log;
    // Sent with request id 0 while no report is open: the reply's contents count even when it
    // answers no request of the driver.
    Gateway().Send(ids::PlayerTutorialStepUpdateReply, 0, reply);
    Step(0.1);
    ASSERT_EQ(Account().data().Seg_StepList().size(), 1u);
    EXPECT_EQ(Account().data().Seg_StepList()[0].segID, 2);
    EXPECT_EQ(Account().data().Seg_StepList()[0].stepList, (std::vector<std::int32_t>{4}));
    EXPECT_EQ(log.CountContaining("segment 99"), 1u);
    EXPECT_EQ(Account().data().fund(), funds + 50);
    EXPECT_TRUE(driver.getKeyStepReply());
    EXPECT_EQ(replies, 1);
}

TEST_F(BattleTutorialProxyTest, EitherSwitchTurnsTheWholeTutorialOff) {
    // The range takes in step 1, the current step of both graphs below. The lock would therefore
    // hold if the tutorial were running.
    LoadConstants(R"([8013, "tutorialUIPriority", "string[]", "0-100"])");
    for (bool fromConfig : {true, false}) {
        facade->UnRegisterProxy<BattleTutorialProxy>();
        BattleTutorialProxy::Setup setup;
        // Exactly one switch is set per round, so each must be sufficient without the other.
        setup.configCloseTutorial = fromConfig;
        setup.closeTutorial = !fromConfig;
        auto& driver = Driver(std::move(setup));
        driver.UseMainGraph(Graph({{0, {1}}, {1, {1}}}));
        EXPECT_TRUE(driver.isOver());
        EXPECT_TRUE(driver.isOverTeachBattle());
        EXPECT_TRUE(driver.isFirstSegOver());
        EXPECT_FALSE(driver.isInLoginStep());
        EXPECT_FALSE(driver.IsOperationLocked());
        driver.Start();
        EXPECT_FALSE(driver.IsStart());
    }
    // The counterpart with neither switch set: same graph, same constants, opposite answers.
    // Without it, the checks above could also pass for a graph that was finished from the start.
    facade->UnRegisterProxy<BattleTutorialProxy>();
    auto& running = Driver();
    running.UseMainGraph(Graph({{0, {1}}, {1, {1}}}));
    EXPECT_FALSE(running.isOver());
    EXPECT_TRUE(running.isInLoginStep());
    EXPECT_TRUE(running.IsOperationLocked());
    running.Start();
    EXPECT_TRUE(running.IsStart());
}

TEST_F(BattleTutorialProxyTest, ASystemBoxPausesTheTutorialThroughItsFace) {
    auto& driver = Driver();
    app::ITutorialPause* pause = app::TutorialPause(facade);
    // The cast gives the address of the driver's pause interface, which need not equal the
    // driver's own address. The match proves that the lookup through the facade found this very
    // driver.
    ASSERT_EQ(pause, static_cast<app::ITutorialPause*>(&driver));
    pause->Pause_Resume_MessageBox(true);
    EXPECT_TRUE(driver.IsPause());
    pause->Pause_Resume_MessageBox(false);
    EXPECT_FALSE(driver.IsPause());
}

TEST_F(BattleTutorialProxyTest, TheViewListFollowsViewsThatComeLater) {
    auto& driver = Driver();
    auto& root = engine::GameObject::Create(std::string(app::GameSceneManager::kUIRoot));
    // Builds a view under the UI root and registers its module under the given id, the same id
    // that GetViewWithModuleID is asked for later.
    auto screen = [&](const std::string& id) {
        auto& object = engine::GameObject::Create(id + "View");
        object.transform().SetParent(&root.transform(), false);
        auto& view = object.AddComponent<hall::HallTutorialView>();
        facade->RegisterLogicController(id, framework::MediatorBase::Create<hall::HallTutorialModule>(&view),
                                        0);
        return &view;
    };
    app::View* first = screen("ScreenA");
    // This query comes before the second view exists, so the list has already been built once when
    // ScreenB arrives.
    ASSERT_EQ(driver.AllViews().size(), 1u);
    // The list used to stay as first built while its first view lived.
    app::View* second = screen("ScreenB");
    // Announces ScreenB as opened; the list must then hold both views, and the first must still be
    // found by its id.
    facade->SendEventT<std::string>(framework::ModuleEvent::Open, "ScreenB");
    EXPECT_EQ(driver.AllViews().size(), 2u);
    EXPECT_EQ(driver.GetViewWithModuleID("ScreenA"), first);
    EXPECT_EQ(driver.GetViewWithModuleID("ScreenB"), second);
    // An empty id matches no view, even with two in the list.
    EXPECT_EQ(driver.GetViewWithModuleID(""), nullptr);
}

}  // namespace
}  // namespace kestrow::tutorial
