// The step-based tutorial: its runtime over lists built in the test (operations that finish when
// told), its operations in a registry of the test's own on the manual clock, and its text form.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/TutorialQueryPayloads.h"
#include "app/modules/View.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tutorial/steps/StepOperations.h"
#include "tutorial/steps/StepTutorialFile.h"
#include "tutorial/steps/TutorialObject.h"

namespace kestrow::tutorial::steps {
namespace {

// Done once `done` is set; counts its executions and resets.
class ScriptedStepOp final : public Operation {
public:
    // Counts every call, finished or not, so a test can tell a step that was run in vain from one
    // that was not run at all.
    bool Execute() override {
        ++executions;
        return done;
    }
    // Leaves `done` as it is: an operation that was done before a reset finishes again at its next
    // execution.
    void ResetOperation() override { ++resets; }
    bool done = false;
    int executions = 0;
    int resets = 0;
};

// Stands in for both the list's driver and the host its operations talk to, and hands itself out
// as that host. It carries nothing out; it records what it is given, and the tests read the public
// fields afterwards.
class StepDriver final : public IStepTutorialDriver, public ITutorialOperationHost {
public:
    void Update() override { ++updates; }
    // Keeps the first list only, one entry per report, so `reports.size()` is the number of
    // reports made. The second list is ignored.
    void SendKeyStepsTo_Server(const std::vector<std::int32_t>& current,
                               const std::vector<std::int32_t>&) override {
        reports.push_back(current);
    }
    ITutorialOperationHost* operationHost() override { return this; }

    void SendRecordCommand(std::int32_t id) override { records.push_back(id); }
    // The callback is stored and not called, which leaves the moment of confirmation to the test.
    // A second request overwrites the stored callback; a test that still needs the earlier one
    // must copy it first.
    void SendRequestCommands(std::int32_t requestID, std::function<void()> onReceive) override {
        requests.push_back(requestID);
        confirm = std::move(onReceive);
    }
    int maxCanvasSortingOrder() const override { return 0; }
    // Searches in the order the views were added, so the first of two equal ids wins. An id that
    // was never added gives null.
    app::View* GetViewWithModuleID(std::string_view moduleID) const override {
        for (const auto& [id, view] : views) {
            if (id == moduleID) {
                return view.Get();
            }
        }
        return nullptr;
    }
    // Hidden views are returned too, in the order they were added; whether one is shown has to be
    // asked of the view itself.
    std::vector<engine::Handle<app::View>> AllViews() const override {
        std::vector<engine::Handle<app::View>> all;
        for (const auto& entry : views) {
            all.push_back(entry.second);
        }
        return all;
    }
    // From here to the magazine the answers are fixed: started, not paused, no players, no
    // magazine. No test depends on battle state.
    bool IsStart() const override { return true; }
    bool IsPause() const override { return false; }
    CanEnterTutorialTip canEnterTutorialTip() const override { return CanEnterTutorialTip::NotSet; }
    std::vector<std::int32_t> BattlePlayerIDs() const override { return {}; }
    std::optional<Magazine> MainPlayerMagazine() const override { return std::nullopt; }

    int updates = 0;
    std::vector<std::vector<std::int32_t>> reports;
    std::vector<std::int32_t> records;
    std::vector<std::int32_t> requests;
    std::function<void()> confirm;
    std::vector<std::pair<std::string, engine::Handle<app::View>>> views;
};

class StepTestView final : public engine::Cloneable<StepTestView, app::View> {};

class StepTutorialTest : public ::testing::Test {
protected:
    // Steps by their segment state and key flag: "S" a segment start, "E" a segment end, "N" a
    // plain step; a trailing "*" marks a key step. Each step holds one scripted operation.
    TutorialObject& Build(std::initializer_list<const char*> kinds) {
        // Step numbers in the tests are positions in this list, counted from 0 across all
        // segments: in {"S", "E", "S"} the second segment starts at step 2.
        for (const char* kind : kinds) {
            auto step = std::make_unique<Step>();
            // Any letter other than S or E falls through to a plain step, so a mistyped kind is
            // not noticed here.
            step->stepSegState = kind[0] == 'S'   ? StepSegState::SegStart
                                 : kind[0] == 'E' ? StepSegState::SegEnd
                                                  : StepSegState::Normal;
            // For a one-letter kind, `kind[1]` is the string's terminating zero, which makes the
            // step no key step. An empty string must not be passed, since this would read past its
            // end.
            step->isKeyStep = kind[1] == '*';
            step->operations.push_back(std::make_unique<ScriptedStepOp>());
            list.AddStep(std::move(step));
        }
        // Comes after the loop so that the list is initialised with all its steps in place.
        list.InitFromJason();
        return list;
    }
    // The cast is unchecked, so it holds only for the operation Build put in, at index 0.
    // Operations a test appends to the same step are of other classes and must not be fetched
    // through here.
    ScriptedStepOp& OpOf(int step, int op = 0) {
        return static_cast<ScriptedStepOp&>(
            *list.steps[static_cast<std::size_t>(step)]->operations[static_cast<std::size_t>(op)]);
    }
    template <class Op>
    Op& Run(std::unique_ptr<Op> made) {
        // The reference is taken before the move, because `made` is null afterwards. The operation
        // itself stays where it is, owned by the step, so the reference is good for as long as the
        // list keeps that step. InitFromJason is not called here: tests using Run execute the
        // operation directly and not through the list.
        Op& op = *made;
        auto step = std::make_unique<Step>();
        step->operations.push_back(std::move(made));
        list.AddStep(std::move(step));
        return op;
    }
    StepTestView& AddView(const std::string& id, bool active) {
        // Only the game object gets the "View" suffix. The driver knows the view by the bare id,
        // so "A" is looked up as "A" although its object is called "AView".
        auto& root = engine::ui::RectTransform::Create(id + "View");
        auto& view = root.gameObject().AddComponent<StepTestView>();
        root.gameObject().SetActive(active);
        driver.views.emplace_back(id, engine::Handle<app::View>(&view));
        return view;
    }
    // The bus of the same context the list was built with, so what a test sends here reaches the
    // list's operations, and what they send reaches the test's handlers.
    framework::EventManager& bus() { return *registry.registry().context().events(); }

    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    StepDriver driver;
    // Must stay below `registry` and `driver`: members are built in the order declared and
    // destroyed in reverse, and the list is given the context of the one and a pointer to the
    // other.
    TutorialObject list{registry.registry().context(), &driver};
};

// ---------------------------------------------------------------- runtime

TEST_F(StepTutorialTest, SegmentsAdvanceSideBySideOneStepPerUpdate) {
    Build({"S", "N", "E", "S", "E"});
    // Steps 0 to 2 are segment 0, steps 3 and 4 segment 1. Steps 0 and 1 are both done beforehand,
    // so a segment that moved as far as it could would land on step 2 in a single update instead
    // of step 1.
    OpOf(0).done = true;
    OpOf(1).done = true;
    EXPECT_TRUE(list.Execute());
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{1, 3})) << "segment 0 moved one step only";
    EXPECT_EQ(driver.updates, 1) << "the driver's update runs once after the step";
    // Now both segments can move in the same update: 1 to 2 and 3 to 4. Both land on their end
    // steps, and that alone makes the list over; the operations of steps 2 and 4 are never marked
    // done.
    OpOf(3).done = true;
    list.Execute();
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{2, 4}));
    EXPECT_TRUE(list.IsOver());
    const int executions = OpOf(2).executions;
    list.Execute();
    EXPECT_EQ(OpOf(2).executions, executions) << "a segment on its end step runs no more";
}

TEST_F(StepTutorialTest, AStepRunsItsOperationsInOrderWithinOneUpdate) {
    auto step = std::make_unique<Step>();
    for (int i = 0; i < 3; ++i) {
        step->operations.push_back(std::make_unique<ScriptedStepOp>());
    }
    // The step is not put in the list; it is executed directly, which shows its own progress
    // without any segment around it.
    Step& s = *step;
    static_cast<ScriptedStepOp&>(*s.operations[0]).done = true;
    static_cast<ScriptedStepOp&>(*s.operations[1]).done = true;
    // One call passes operations 0 and 1 and stops at 2, the first that is not done.
    EXPECT_FALSE(s.Execute());
    EXPECT_EQ(s.currentOperation, 2);
    EXPECT_EQ(static_cast<ScriptedStepOp&>(*s.operations[0]).resets, 1) << "reset when it finished";
    static_cast<ScriptedStepOp&>(*s.operations[2]).done = true;
    // Finishing the last operation moves the index to 3, the number of operations, which is how a
    // finished step is told from one still at work.
    EXPECT_TRUE(s.Execute());
    s.ResetStep();
    EXPECT_EQ(s.currentOperation, 3) << "a finished step stays finished";
}

TEST_F(StepTutorialTest, KeyStepsAreReportedExceptTheSilentFifth) {
    // Key steps 0..6 in one segment.
    Build({"S*", "N*", "N*", "N*", "N*", "N*", "N*", "E"});
    // Each update finishes one step, so four of them take the segment from step 0 to 4, with a
    // report for each of the key steps 1, 2, 3 and 4. Key step numbers equal step numbers here
    // because steps 0 to 6 are all key steps.
    for (int step = 0; step < 4; ++step) {
        OpOf(step).done = true;
        list.Execute();
    }
    ASSERT_EQ(list.CurrentKeySteps(), (std::vector<std::int32_t>{4}));
    ASSERT_EQ(driver.reports.size(), 4u);
    OpOf(4).done = true;
    list.Execute();
    EXPECT_EQ(list.CurrentKeySteps(), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(driver.reports.size(), 4u) << "key step 5 reports nothing";
}

TEST_F(StepTutorialTest, TheBattleDoneJumpMovesSegmentZeroFromKeyStepFourToFive) {
    Build({"S*", "N*", "N*", "N*", "N*", "N*", "E*"});
    // Restoring key step 4 puts the segment on step 4 without executing anything, so the later
    // move to 5 can only come from the jump.
    const std::vector<std::int32_t> four = {4};
    list.ResetKeySteps(&four, true);
    ASSERT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{4}));
    list.AddKeyStepsOnceFromServerSpecial();
    EXPECT_EQ(list.CurrentKeySteps(), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{5}));
    list.AddKeyStepsOnceFromServerSpecial();
    EXPECT_EQ(list.CurrentKeySteps(), (std::vector<std::int32_t>{5})) << "only from key step 4";
}

TEST_F(StepTutorialTest, AJumpResetsEveryStepBetweenAndResumesAtTheOperationGiven) {
    Build({"S", "N", "N", "N", "E"});
    for (int step = 0; step < 3; ++step) {
        OpOf(step).done = true;
        list.Execute();
    }
    ASSERT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{3}));
    // Steps 0 to 2 have already been reset on finishing, so the counts before the jump are kept
    // and only the difference is judged.
    std::vector<int> before;
    for (int step = 0; step < 5; ++step) {
        before.push_back(OpOf(step).resets);
    }
    // Going from step 3 back to step 1 resets 1, 2 and 3 once each, both ends included, and leaves
    // 0 and 4 alone. Each step holds one operation, so operation index 1 is already past the end
    // of step 1: the index is taken as given.
    ASSERT_TRUE(list.GotoStep(1, 1, false));
    for (int step = 0; step < 5; ++step) {
        EXPECT_EQ(OpOf(step).resets - before[static_cast<std::size_t>(step)], step >= 1 && step <= 3 ? 1 : 0)
            << "step " << step;
    }
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(list.steps[1]->currentOperation, 1) << "resumes at the operation given";
}

TEST_F(StepTutorialTest, JumpsFindTheirSegmentAndRefuseStepsOutsideTheList) {
    Build({"S", "E", "S", "N", "N", "E"});
    struct Case {
        std::int32_t step;
        std::int32_t segment;
    };
    // Segment 0 is steps 0 and 1, segment 1 is steps 2 to 5. Start, middle and end steps are all
    // tried.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{4, 1}, Case{5, 1}}) {
        EXPECT_EQ(list.GetSegIndex(c.step), c.segment) << c.step;
    }
    // Only the segment that holds step 4 moves; segment 0 stays on step 0.
    ASSERT_TRUE(list.GotoStep(4, 0, false)) << "past the last segment's start: the last segment";
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{0, 4}));
    // 6 is the list's length and so the first number past its end; -1 is the nearest one before
    // its start.
    for (const std::int32_t outside : {-1, 6, 100}) {
        EXPECT_FALSE(list.GotoStep(outside, 0, false)) << outside;
    }
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{0, 4})) << "a refused jump changes nothing";
}

TEST_F(StepTutorialTest, RestoredKeyStepsBeyondTheSegmentsMoveTheLastToTheFinalKeyStep) {
    Build({"S*", "E*", "S*", "N*", "E*"});
    // Three key steps for two segments. Segment 0 takes its 0, but segment 1 does not take the 2
    // in its place: it goes to 4, the last key step of the list. Every step is a key step here, so
    // the step numbers come out the same.
    const std::vector<std::int32_t> restored = {0, 2, 4};
    list.ResetKeySteps(&restored, true);
    EXPECT_EQ(list.CurrentKeySteps(), (std::vector<std::int32_t>{0, 4}));
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{0, 4}));
    list.ResetKeySteps(nullptr, false);
    EXPECT_EQ(list.CurrentKeySteps(), (std::vector<std::int32_t>{0, 4})) << "no list changes nothing";
}

// ---------------------------------------------------------------- operations

TEST_F(StepTutorialTest, WaitsForFramesOrSeconds) {
    auto& frame = Run(std::make_unique<WaitForSeconds>());
    frame.waitType = WaitForSeconds::WaitType::Frame;
    EXPECT_TRUE(frame.Execute()) << "the default one frame: done at the first execution";
    auto& time = Run(std::make_unique<WaitForSeconds>());
    time.seconds = 0.1f;
    // The first 0.06 s count although they pass before the first execution: 0.06 falls short of
    // 0.1, while 0.06 + 0.06 = 0.12 reaches it. After the reset a single 0.06 falls short again.
    harness.Step(0.06);
    EXPECT_FALSE(time.Execute());
    harness.Step(0.06);
    EXPECT_TRUE(time.Execute());
    time.ResetOperation();
    harness.Step(0.06);
    EXPECT_FALSE(time.Execute()) << "counts afresh after a reset";
}

TEST_F(StepTutorialTest, AnEventWaitCountsItsQualifyingEvents) {
    struct Case {
        std::int32_t times;
        int needed;
    };
    // A count of 0 acts like 1: one qualifying event is still needed.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        auto& wait = Run(std::make_unique<WaitForEventNewOperation>());
        wait.eventName = "Test.Count";
        wait.paramType = app::EParamType::Int;
        wait.conditionType = app::ConditionType::Greater;
        // The filter is text even for a number. With Greater, the payload 2 fails against "5" and
        // the payload 9 passes.
        wait.filter = "5";
        wait.times = c.times;
        EXPECT_FALSE(wait.Execute());
        bus().SendT<std::int32_t>("Test.Count", 2);  // fails the condition
        int sent = 0;
        // Executes before each send, so `sent` is the number of events after which the wait first
        // reports done. For 3 it is false after 0, 1 and 2 events and true after the third. The
        // limit of 5 ends the loop if the wait never finishes.
        while (!wait.Execute() && sent < 5) {
            bus().SendT<std::int32_t>("Test.Count", 9);
            ++sent;
        }
        EXPECT_EQ(sent, c.needed) << "times " << c.times;
        // Also needed for the next case: every case listens to the same event name on the same
        // bus.
        wait.ResetOperation();
        bus().SendT<std::int32_t>("Test.Count", 9);
        EXPECT_FALSE(wait.received) << "its handler went with the reset";
    }
}

TEST_F(StepTutorialTest, AnEventWaitForAVectorPayloadNeverEnds) {
    auto& wait = Run(std::make_unique<WaitForEventNewOperation>());
    wait.eventName = "Test.Vector";
    wait.paramType = app::EParamType::Vector2;
    EXPECT_FALSE(wait.Execute());
    // The event is sent once with the matching payload and once with none; neither ends the wait.
    bus().SendT<engine::Vector2>("Test.Vector", {1, 2});
    bus().Send("Test.Vector");
    EXPECT_FALSE(wait.Execute());
}

TEST_F(StepTutorialTest, AModuleIsOpenedOnceAndAReadinessTestDecidesWhenGiven) {
    int opened = 0;
    bus().RegisterT<std::string>(framework::ModuleEvent::Open, framework::Callback<const std::string&>(
                                                                   [&](const std::string&) { ++opened; }));
    auto& show = Run(std::make_unique<ShowModule>());
    show.moduleName = "NoSuchModule";
    show.isCheckReady = true;
    EXPECT_TRUE(show.Execute()) << "no readiness test installed: done at once";
    // With `param` still empty the test answers false, so the operation is no longer done although
    // it was a moment ago: readiness is asked again at each execution, not remembered.
    show.ModuleLoadReady_Tutorial = [](std::string_view param) { return param == "ready"; };
    EXPECT_FALSE(show.Execute());
    show.param = "ready";
    EXPECT_TRUE(show.Execute());
    show.ResetOperation();
    EXPECT_FALSE(show.ModuleLoadReady_Tutorial) << "the reset forgets the test";
}

TEST_F(StepTutorialTest, AViewWaitWithIsOnlyFailsWhileAnotherViewIsShown) {
    AddView("A", true);
    StepTestView& other = AddView("B", true);
    auto& wait = Run(std::make_unique<WaitForViewShowOperation>());
    wait.moduleID = "A";
    wait.isOnly = true;
    // "A" is shown from the start, so "B" alone holds the wait back. Several executions show that
    // it goes on refusing as long as nothing changes.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(wait.Execute());
    }
    // Hidden first, then announced as closed, so whoever handles the event already finds the view
    // inactive.
    other.gameObject().SetActive(false);
    bus().SendT<std::string>(framework::ModuleEvent::Close, "B");
    EXPECT_FALSE(wait.Execute()) << "the close is noticed at the second execution after it";
    EXPECT_TRUE(wait.Execute());
}

TEST_F(StepTutorialTest, ACommandSetIsSentOnceAndDoneWhenConfirmed) {
    auto& request = Run(std::make_unique<SendServerRequest>());
    request.requestID = 1;
    EXPECT_FALSE(request.Execute());
    EXPECT_FALSE(request.Execute());
    ASSERT_EQ(driver.requests, (std::vector<std::int32_t>{1}));
    // The copy belongs to the first run. It has to be taken now, because executing again after the
    // reset makes the driver store a new callback over it.
    auto late = driver.confirm;
    request.ResetOperation();
    late();
    EXPECT_FALSE(request.received) << "a confirmation of an earlier run is not this run's";
    // The reset makes the command go out a second time with a fresh callback. Without that second
    // request, `driver.confirm` would still be the stale one and the last check would fail.
    request.Execute();
    driver.confirm();
    EXPECT_TRUE(request.Execute());
}

TEST_F(StepTutorialTest, TheScreensAnswerTheObjectAndJumpQueriesDuringTheSend) {
    engine::GameObject& target = engine::GameObject::Create("Target");
    bus().RegisterT<app::event::TutorialObjectQuery>(
        app::event::names::BattleTutorialEvent::GET_GO_IN_MODULE,
        framework::Callback<const app::event::TutorialObjectQuery&>(
            [&](const app::event::TutorialObjectQuery& query) {
                // The answer is written into the query itself, so the sender can read it as soon
                // as the send returns. Module and parameter must both match; otherwise the target
                // is left unset.
                if (query.targetModuleID == "Mine" && query.param == "7") {
                    query.TargetGameObj = engine::Handle(&target);
                }
            }));
    bus().RegisterT<app::event::TutorialJumpQuery>(app::event::names::BattleTutorialEvent::JUMP_STEP,
                                                   framework::Callback<const app::event::TutorialJumpQuery&>(
                                                       [](const app::event::TutorialJumpQuery& query) {
                                                           query.CanJump = query.targetModuleID == "Mine";
                                                       }));
    Build({"S", "N", "N", "E"});
    auto& show = static_cast<ChangeGameObjActiveOperation&>(
        *list.steps[1]->operations.emplace_back(std::make_unique<ChangeGameObjActiveOperation>()));
    // The operation was appended to a step already in the list, without going through AddStep, so
    // the test attaches it to the list itself. The same goes for the jump below.
    show.Attach(list);
    show.findTargetObjType = FindTargetObjType::Function;
    show.targetModuleID = "Mine";
    show.param = "7";
    EXPECT_TRUE(show.SetTargetGameObj());
    EXPECT_EQ(show.TargetGameObj(), &target);
    show.targetModuleID = "Other";
    EXPECT_FALSE(show.SetTargetGameObj()) << "an unanswered query leaves the operation waiting";

    auto& jump = static_cast<JumpToStepOperation&>(
        *list.steps[0]->operations.emplace_back(std::make_unique<JumpToStepOperation>()));
    jump.Attach(list);
    jump.targetModuleID = "Other";
    EXPECT_TRUE(jump.Execute()) << "no jump: the step goes on";
    jump.targetModuleID = "Mine";
    jump.step = 2;
    // A jump that is taken returns false, unlike one that is refused: the list has already moved
    // to step 2, and the step holding the jump must not count as finished.
    EXPECT_FALSE(jump.Execute());
    EXPECT_EQ(list.CurrentSteps(), (std::vector<std::int32_t>{2}));
}

TEST_F(StepTutorialTest, TheTeachingBattlesEndIsReportedAsStep999) {
    auto& end = Run(std::make_unique<SendEvent>());
    end.sendEventType = SendEvent::TutorialSendEventType::TeachBattleEnd;
    // Goes out through the host's record command, not as a request, so there is no confirmation to
    // wait for and the operation is done at once.
    EXPECT_TRUE(end.Execute());
    EXPECT_EQ(driver.records, (std::vector<std::int32_t>{999}));
}

// ---------------------------------------------------------------- the text form

TEST_F(StepTutorialTest, AStepListReadsFromItsTextForm) {
    // The segment state is written by name, the wait type by number. The second step gives neither
    // name, key flag nor operations, so a step may leave these out.
    const auto load = ReadStepTutorial(R"({"steps": [
        {"name": "tip", "segState": "SegStart", "keyStep": true, "operations": [
            {"class": "ShowTopTip", "tipKey": "TIP"},
            {"class": "WaitForSeconds", "waitType": 0, "seconds": 3},
            {"class": "SendServerRequest", "requestID": 2, "checkOverTime": true}]},
        {"segState": "SegEnd"}]})",
                                       registry.registry().context(), &driver);
    ASSERT_TRUE(load.tutorial) << load.error;
    const TutorialObject& read = *load.tutorial;
    ASSERT_EQ(read.steps.size(), 2u);
    EXPECT_TRUE(read.steps[0]->isKeyStep);
    ASSERT_EQ(read.steps[0]->operations.size(), 3u);
    // A cast to a reference throws if the class is another one, so this line also checks which
    // operation was made and in which place.
    const auto& seconds = dynamic_cast<const WaitForSeconds&>(*read.steps[0]->operations[1]);
    EXPECT_EQ(seconds.seconds, 3.0f);
    const auto& request = dynamic_cast<const SendServerRequest&>(*read.steps[0]->operations[2]);
    EXPECT_EQ(request.requestID, 2);
    EXPECT_TRUE(request.checkOverTime) << "a base's field";
    EXPECT_EQ(read.CurrentSteps(), (std::vector<std::int32_t>{0}));
}

TEST_F(StepTutorialTest, TheSampleListShowsItsTipInTheTeachingBattle) {
    std::ifstream file(std::string(KESTROW_SAMPLE_CONTENT_DIR) + "/Tutorial/Old/Tutorial");
    ASSERT_TRUE(file.good());
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named `text`.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto load = ReadStepTutorial(text, registry.registry().context(), &driver);
    ASSERT_TRUE(load.tutorial) << load.error;
    std::vector<std::string> tips;
    bus().Register(app::event::names::BattleTutorialEvent::SHOW_TOP_TIP,
                   framework::Callback<const framework::Body&>([&](const framework::Body& body) {
                       // The pointer form of `any_cast` gives null for a payload of another type
                       // instead of throwing, so only string payloads are collected.
                       if (const auto* key = std::any_cast<std::string>(&body)) {
                           tips.push_back(*key);
                       }
                   }));
    // At most 240 frames. A list that never ends leaves the loop there and fails the last check
    // instead of hanging the test.
    for (int frame = 0; frame < 8 * 30 && !load.tutorial->IsOver(); ++frame) {
        harness.Step();
        load.tutorial->Execute();
    }
    EXPECT_EQ(tips, (std::vector<std::string>{"TUTORIAL_TEACH_ZONE_TIP"})) << "the graph's own tip";
    EXPECT_TRUE(load.tutorial->IsOver());
}

TEST_F(StepTutorialTest, ABadStepListIsRefusedNamingWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The messages are compared whole, so their wording is part of what is tested. Steps and
    // operations count from 0: in the "Forbid" case the empty first step is accepted and the error
    // names step 1. The number 1e300 is valid JSON but far beyond the range of a float, and is
    // refused as a wrong kind.
    const Case cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"steps": []})", "no \"steps\""},
        {R"({"steps": [{"operations": [{"class": "Teleport"}]}]})",
         "step 0, operation 0: unknown operation class \"Teleport\""},
        {R"({"steps": [{}, {"operations": [{"class": "Forbid", "forbid": 1}]}]})",
         "step 1, operation 0: Forbid.forbid has a value of the wrong kind"},
        {R"({"steps": [{"operations": [{"class": "HideMask", "tipKey": "x"}]}]})",
         "step 0, operation 0: HideMask has no field \"tipKey\""},
        {R"({"steps": [{"segState": "Middle"}]})",
         "step 0: \"segState\" is none of Normal, SegStart, SegEnd"},
        {R"({"steps": [{"operations": [{"class": "WaitForSeconds", "seconds": 1e300}]}]})",
         "step 0, operation 0: WaitForSeconds.seconds has a value of the wrong kind"},
    };
    for (const Case& c : cases) {
        const auto load = ReadStepTutorial(c.text, registry.registry().context(), &driver);
        EXPECT_FALSE(load.tutorial) << c.text;
        EXPECT_EQ(load.error, c.error);
    }
}

}  // namespace
}  // namespace kestrow::tutorial::steps
