// A prepared graph run update by update: parameters, conditions, how steps and operations enter,
// work and leave, what the driver is told, the server's positions and the key-step jump.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {
namespace {

using Change = std::array<std::int32_t, 3>;  // segment, old step, new step
using ServerList = std::vector<data::MainPlayerData::SegmentStepInfo>;

// Plays the driver: it records what the graph tells it and answers from a flag the test can set.
class GraphRunHost final : public ITutorialGraphHost {
public:
    void SetStepToServer(const std::vector<message::SegmentChange>& changes) override {
        // Each call adds one entry, even a call without changes. The size of reports is thus the
        // number of calls, and an entry's size the number of changes sent together.
        std::vector<Change>& report = reports.emplace_back();
        for (const auto& c : changes) {
            report.push_back({c.segmentid(), c.oldstepid(), c.newstepid()});
        }
    }
    void SetToServerSegDone(std::int32_t segID) override { segmentsDone.push_back(segID); }
    bool HasPendingResultScreen() const override { return pendingResult; }

    std::vector<std::vector<Change>> reports;
    std::vector<std::int32_t> segmentsDone;
    bool pendingResult = false;
};

// An operation whose work is done when the test says so, writing what happens to it.
class GraphRunOp : public OperationNode {
public:
    // The journal is held by reference and belongs to the fixture, where it is declared after the
    // graph and so destroyed before it. Nothing an operation runs while it is being destroyed may
    // write to it.
    GraphRunOp(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}

    bool done = false;
    int processes = 0;

    // Tells the two ways of entering apart: a transition is passed when a link led here, and null
    // when the operation starts with its step or after a restore.
    void OnEnter(Transition* t) override {
        OperationNode::OnEnter(t);
        Log(t != nullptr ? "enter by link" : "enter");
    }
    // The call is counted before done is returned, so the process that finishes the work is part
    // of the count.
    bool OnProcess() override {
        ++processes;
        Log("process");
        return done;
    }
    void OnExit(const std::vector<Transition*>& tList) override {
        OperationNode::OnExit(tList);
        Log("exit");
    }
    void OnReset() override { Log("reset"); }

private:
    void Log(const char* what) { m_journal.push_back(m_name + " " + what); }

    std::string m_name;
    std::vector<std::string>& m_journal;
};

class TutorialGraphRun : public ::testing::Test {
protected:
    // The segment is owned through a unique_ptr, so the returned reference stays valid when the
    // vector grows. The same holds for the steps, operations and links added below.
    Segment& AddSegment(std::int32_t id) {
        auto& segment = *graph->allSegments.emplace_back(std::make_unique<Segment>());
        segment.ID = id;
        return segment;
    }
    StepNode& AddStep(Segment& segment, std::int32_t id, bool start) {
        auto step = std::make_unique<StepNode>();
        step->ID = id;
        step->isStart = start;
        // The reference is taken before the pointer is moved into the vector, since step is null
        // afterwards.
        StepNode& added = *step;
        segment.steps.push_back(std::move(step));
        return added;
    }
    // The order of these calls gives each operation its index in the step, counted from 0, and
    // that index is what LinkOp takes.
    GraphRunOp& AddOp(StepNode& step, const std::string& name, bool start) {
        auto op = std::make_unique<GraphRunOp>(name, journal);
        op->isStart = start;
        GraphRunOp& added = *op;
        step.allOps.push_back(std::move(op));
        return added;
    }
    // With needThroughout true the link waits until the node's work is done. With false it can be
    // taken while the work still goes on, which the tests use to interrupt a step.
    StepTransition& LinkStep(TutorialNode& from, std::int32_t segID, std::int32_t stepID,
                             bool needThroughout = true) {
        auto link = std::make_unique<StepTransition>();
        link->seg_EndID = segID;
        link->step_EndID = stepID;
        link->needThroughout = needThroughout;
        StepTransition& added = *link;
        from.toTransition.push_back(std::move(link));
        return added;
    }
    OpTransition& LinkOp(TutorialNode& from, std::int32_t index, bool needThroughout = true) {
        auto link = std::make_unique<OpTransition>();
        link->op_EndIndex = index;
        link->needThroughout = needThroughout;
        OpTransition& added = *link;
        from.toTransition.push_back(std::move(link));
        return added;
    }
    // The link asks whether dest compares to the live value, in that order: Greater with dest 3
    // holds while the parameter is 2.
    static void When(Transition& link, const std::string& param, CompareType compare, float dest) {
        auto condition = std::make_unique<Condition>();
        condition->paramName = param;
        condition->compareType = compare;
        condition->dest = dest;
        link.conditions.push_back(std::move(condition));
    }
    TutorialObjectNode::ParamStruct& AddParam(const std::string& name, float value,
                                              TutorialObjectNode::ParamType type) {
        return *graph->allParams.emplace_back(
            std::make_unique<TutorialObjectNode::ParamStruct>(name, value, type));
    }
    // Prepared, restored from an empty server list and entered with one process, as the driver
    // starts the main graph.
    void Start(ETutorialContextType type = ETutorialContextType::TutorialCommon) {
        // Links and the starting steps are set up here, so the whole graph must be built before
        // Start is called.
        graph->Prepare(type, {framework::Context{}, host});
        const ServerList none;
        // An empty list is not the same as null. Null changes nothing and leaves needEnter unset,
        // so the main graph would not be entered by the next line.
        graph->ResetFromServer(&none);
        // With true the entered operations are also processed once, so each starting operation has
        // one process behind it when Start returns.
        graph->TryEnter_Process(true);
    }
    static std::vector<std::int32_t> CurrentSteps(const Segment& segment) {
        std::vector<std::int32_t> ids;
        for (const StepNodeBase* step : segment.curSteps) {
            ids.push_back(step->ID);
        }
        return ids;
    }

    std::unique_ptr<TutorialObjectNode> graph = std::make_unique<TutorialObjectNode>();
    std::shared_ptr<GraphRunHost> host = std::make_shared<GraphRunHost>();
    std::vector<std::string> journal;
};

TEST_F(TutorialGraphRun, ParametersStoreValuesByTheirType) {
    using Type = TutorialObjectNode::ParamType;
    struct Case {
        Type type;
        float set;
        float held;
    };
    // Int cuts towards zero: -2.7 becomes -2, where rounding down would give -3. A trigger ignores
    // the number it is given, so even 0 sets it to 1.
    for (const Case& c : {Case{Type::Int, 2.7f, 2.0f}, Case{Type::Int, -2.7f, -2.0f},
                          Case{Type::Float, 2.7f, 2.7f}, Case{Type::Trigger, 0.0f, 1.0f}}) {
        TutorialObjectNode node;
        node.allParams.push_back(std::make_unique<TutorialObjectNode::ParamStruct>("p", 9.0f, c.type));
        node.allParams.push_back(std::make_unique<TutorialObjectNode::ParamStruct>("p", 5.0f, Type::Float));
        node.SetParam("p", c.set);
        // A name the graph does not know changes no parameter.
        node.SetParam("unknown", 1.0f);
        EXPECT_EQ(node.allParams[0]->valueUsed, c.held);
        EXPECT_EQ(node.allParams[1]->valueUsed, 5.0f);  // a second of the same name is never touched
    }
}

TEST_F(TutorialGraphRun, ATriggerHoldsUntilTheEndOfTheUpdate) {
    AddParam("go", 0.0f, TutorialObjectNode::ParamType::Trigger);
    Segment& segment = AddSegment(2);
    StepNode& first = AddStep(segment, 1, true);
    // The link interrupts, which it must here: the operation "wait" is never done, so a link that
    // waited for the work would not be taken.
    When(LinkStep(first, 2, 2, false), "go", CompareType::Equal, 1.0f);
    AddOp(first, "wait", true);
    AddStep(segment, 2, false);
    Start();

    graph->SetParam("go", 0.0f);  // between updates: seen by the next update only
    graph->Update();
    // The trigger was 1 while the update checked its links, as the report below proves, and is
    // back to 0 when the update returns.
    EXPECT_EQ(graph->allParams[0]->valueUsed, 0.0f);
    ASSERT_EQ(host->reports.size(), 1u);
    EXPECT_EQ(host->reports[0], (std::vector<Change>{{2, 1, 2}}));
}

TEST_F(TutorialGraphRun, ConditionsPutTheAuthoredValueOnTheLeft) {
    struct Case {
        CompareType compare;
        float dest;
        float live;
        bool holds;
    };
    // The value 9 is no enumerator, and a comparison of an unknown kind does not hold, whatever
    // the numbers.
    const Case cases[] = {
        {CompareType::Greater, 3, 2, true},
        {CompareType::Greater, 3, 3, false},
        {CompareType::Less, 5, 6, true},
        {CompareType::Less, 5, 5, false},
        {CompareType::GreaterEqual, 0, 0, true},
        {CompareType::GreaterEqual, 0, -1, true},
        {CompareType::GreaterEqual, 0, 1, false},
        {CompareType::LessEqual, 1, 1, true},
        {CompareType::Equal, 1, 1, true},
        {CompareType::NotEqual, 1, 1, false},
        {static_cast<CompareType>(9), 1, 1, false},
    };
    TutorialObjectNode node;
    auto& param = *node.allParams.emplace_back(
        std::make_unique<TutorialObjectNode::ParamStruct>("p", 0.0f, TutorialObjectNode::ParamType::Float));
    for (const Case& c : cases) {
        Condition condition;
        condition.paramName = "p";
        condition.compareType = c.compare;
        condition.dest = c.dest;
        param.valueUsed = c.live;
        EXPECT_EQ(condition.CheckCondition(node), c.holds)
            << static_cast<int>(c.compare) << " " << c.dest << " at " << c.live;
    }
    Condition unknown;
    unknown.paramName = "q";
    // NotEqual is the comparison most likely to hold by accident for a parameter that does not
    // exist. The condition still fails, so a missing name keeps its link closed.
    unknown.compareType = CompareType::NotEqual;
    EXPECT_FALSE(unknown.CheckCondition(node));
}

TEST_F(TutorialGraphRun, AStepReportsItsChangesOutsideSegmentZeroOfTheMainGraph) {
    struct Case {
        std::int32_t segment;
        ETutorialContextType type;
        std::vector<std::vector<Change>> reports;
    };
    // Segment 0 of the main graph and the tip graph move on without a word to the server; the same
    // move in segment 2 of the main graph is reported as 3 to 4.
    const Case cases[] = {
        {0, ETutorialContextType::TutorialCommon, {}},
        {2, ETutorialContextType::TutorialCommon, {{{2, 3, 4}}}},
        {2, ETutorialContextType::TutorialTip, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        // Each case needs its own graph and host, because Start prepares the graph for one type
        // and the host's reports would add up. Both must be replaced before the helpers and Start
        // use them.
        graph = std::make_unique<TutorialObjectNode>();
        host = std::make_shared<GraphRunHost>();
        Segment& segment = AddSegment(c.segment);
        LinkStep(AddStep(segment, 3, true), c.segment, 4);  // no operations: done at its first process
        AddOp(AddStep(segment, 4, false), "stay", true);
        Start(c.type);
        // The report is there before the first update, since the step without operations is done
        // and leaves within the process that Start runs.
        EXPECT_EQ(host->reports, c.reports);
        graph->Update();
        EXPECT_EQ(CurrentSteps(segment), (std::vector<std::int32_t>{4}));
    }
}

TEST_F(TutorialGraphRun, TwoInterruptingTransitionsForkIntoOneReport) {
    AddParam("go", 0.0f, TutorialObjectNode::ParamType::Int);
    Segment& segment = AddSegment(2);
    StepNode& fork = AddStep(segment, 1, true);
    GraphRunOp& busy = AddOp(fork, "busy", true);
    // Both links wait for the same value and both may interrupt, so one update finds them open
    // together and takes both instead of stopping at the first.
    When(LinkStep(fork, 2, 2, false), "go", CompareType::Equal, 1.0f);
    When(LinkStep(fork, 2, 3, false), "go", CompareType::Equal, 1.0f);
    AddOp(AddStep(segment, 2, false), "left", true);
    AddOp(AddStep(segment, 3, false), "right", true);
    Start();
    // Kept from before the update to show that the interrupted operation is not processed once
    // more on its way out.
    const int processed = busy.processes;

    graph->SetParam("go", 1.0f);
    graph->Update();
    EXPECT_EQ(busy.processes, processed);  // left before its operations were processed
    // The entry is the last thing written, so a step entered by a link is not processed within the
    // same update.
    EXPECT_EQ(journal.back(), "right enter by link");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "busy reset"), journal.end());
    ASSERT_EQ(host->reports.size(), 1u);
    EXPECT_EQ(host->reports[0], (std::vector<Change>{{2, 1, 2}, {2, 1, 3}}));
    graph->Update();
    EXPECT_EQ(CurrentSteps(segment), (std::vector<std::int32_t>{2, 3}));
}

TEST_F(TutorialGraphRun, AStepIsDoneOnceAllItsOperationsLeft) {
    Segment& segment = AddSegment(2);
    StepNode& step = AddStep(segment, 1, true);
    GraphRunOp& a = AddOp(step, "a", true);
    GraphRunOp& b = AddOp(step, "b", true);
    LinkStep(step, 2, 2);
    AddOp(AddStep(segment, 2, false), "next", true);
    Start();
    // The restore resets what Prepare made current, then the entry starts both.
    EXPECT_EQ(journal, (std::vector<std::string>{"a reset", "b reset", "a enter", "b enter", "a process",
                                                 "b process"}));

    a.done = true;
    graph->Update();  // a leaves
    b.done = true;
    graph->Update();  // b leaves; a is gone from the current ones
    EXPECT_TRUE(host->reports.empty());
    graph->Update();  // nothing current: the step's work is done and it takes its transition
    EXPECT_EQ(host->reports, (std::vector<std::vector<Change>>{{{2, 1, 2}}}));
    // Start processes both once. The first update processes both again and a leaves with 2; the
    // second processes b alone, which leaves with 3. The third finds no operation to process.
    EXPECT_EQ(a.processes, 2);
    EXPECT_EQ(b.processes, 3);
}

TEST_F(TutorialGraphRun, ADoneNodeWaitsForItsAfterDoneTransitionWithoutWorkingAgain) {
    AddParam("ready", 0.0f, TutorialObjectNode::ParamType::Int);
    Segment& segment = AddSegment(2);
    StepNode& step = AddStep(segment, 1, true);
    GraphRunOp& first = AddOp(step, "first", true);
    GraphRunOp& second = AddOp(step, "second", false);
    // Index 1 is the second operation of the step. The link waits for the end of the work as well
    // as for its condition, so both must be met before it is taken.
    When(LinkOp(first, 1), "ready", CompareType::Equal, 1.0f);
    first.done = true;
    Start();
    graph->Update();
    graph->Update();
    // The one process is the one in Start. The operation is done from then on, and the two updates
    // only look at its link.
    EXPECT_EQ(first.processes, 1);
    EXPECT_EQ(second.processes, 0);

    graph->SetParam("ready", 1.0f);
    graph->Update();  // first leaves through the link, second is queued
    // Entering and processing fall in different updates, so it takes this one for the second
    // operation to get its first process.
    graph->Update();
    EXPECT_EQ(second.processes, 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "second enter by link"), 1);
    EXPECT_EQ(step.curOps, (std::vector<OperationNode*>{&second}));
}

TEST_F(TutorialGraphRun, ASegmentEndsOneUpdateAfterItsLastStepLeftAndGoesTheNext) {
    Segment& segment = AddSegment(2);
    // The step has no links, so there is nothing to move on to and the segment ends with it.
    GraphRunOp& op = AddOp(AddStep(segment, 5, true), "last", true);
    Start();
    op.done = true;
    graph->Update();  // N: the op leaves
    graph->Update();  // the step is done and leaves, entering nothing
    EXPECT_TRUE(host->segmentsDone.empty());
    graph->Update();  // N+1 after the step left: reported
    EXPECT_EQ(host->segmentsDone, (std::vector<std::int32_t>{2}));
    EXPECT_FALSE(graph->IsOver());
    graph->Update();  // N+2: gone
    EXPECT_TRUE(graph->IsOver());
    // The end is told to the host once, and not again by the update that removes the segment.
    EXPECT_EQ(host->segmentsDone.size(), 1u);
    // Leaving without entering another step is not a step change, so nothing went through
    // SetStepToServer.
    EXPECT_TRUE(host->reports.empty());
}

TEST_F(TutorialGraphRun, TheServerListSetsWhichSegmentsRunAndWhere) {
    AddParam("p", 0.0f, TutorialObjectNode::ParamType::Float);
    Segment& zero = AddSegment(0);
    AddOp(AddStep(zero, 1, true), "zero", true);
    Segment& two = AddSegment(2);
    AddOp(AddStep(two, 1, true), "two start", true);
    AddOp(AddStep(two, 6, false), "two six", true);
    Segment& three = AddSegment(3);
    AddOp(AddStep(three, 1, false), "no start step", true);
    graph->Prepare(ETutorialContextType::TutorialCommon, {framework::Context{}, host});

    graph->SetParam("p", 4.0f);
    graph->ResetFromServer(nullptr);  // nothing given: nothing changes, not even the parameters
    EXPECT_EQ(graph->allParams[0]->valueUsed, 4.0f);
    EXPECT_FALSE(graph->needEnter);

    const ServerList empty;
    graph->ResetFromServer(&empty);
    // An empty list starts each segment that has a start step. Segment 3 has none and stays out.
    EXPECT_EQ(graph->curSegments, (std::vector<Segment*>{&zero, &two}));
    // A restore also puts the parameters back to their start values, here from 4 to 0.
    EXPECT_EQ(graph->allParams[0]->valueUsed, 0.0f);

    kestrow::testing::LogCapture log;
    // A step of -1 marks a segment as finished. In segment 2 the unknown step 9 is dropped and 6
    // is kept, so one bad entry does not lose the rest of its segment.
    const ServerList list{{0, {-1}}, {7, {1}}, {2, {9, 6}}, {3, {}}};
    graph->ResetFromServer(&list);
    EXPECT_EQ(graph->curSegments, (std::vector<Segment*>{&two}));  // 0 finished, 3 named without a step
    EXPECT_EQ(CurrentSteps(two), (std::vector<std::int32_t>{6}));
    EXPECT_TRUE(log.Contains("segment 7")) << "an unknown segment is skipped and logged";
    EXPECT_TRUE(log.Contains("step 9 of segment 2"));
    EXPECT_TRUE(log.Contains("segment 3"));

    // The restore asks for an entry and the first call uses it up, so the second call must not
    // enter the operations again.
    graph->TryEnter_Process(false);
    graph->TryEnter_Process(false);  // entered once per restore
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "two six enter"), 1);

    const ServerList finished{{0, {-1}}, {2, {-1}}};
    graph->ResetFromServer(&finished);
    graph->TryEnter_Process(true);
    // With no segment left to run the graph is over, and the host must not be told of ends that
    // the server itself reported.
    graph->Update();
    EXPECT_TRUE(graph->IsOver());
    EXPECT_TRUE(host->segmentsDone.empty()) << "a finished segment stays finished";
}

TEST_F(TutorialGraphRun, LinksToNothingAreSkippedAndLogged) {
    Segment& segment = AddSegment(2);
    StepNode& step = AddStep(segment, 1, true);
    GraphRunOp& op = AddOp(step, "op", true);
    op.done = true;
    LinkOp(op, 5);                // no operation 5 in the step
    LinkOp(step, 0, false);       // an operation link on a step
    LinkStep(step, 9, 1, false);  // no segment 9
    LinkStep(step, 2, 8, false);  // no step 8
    // Created before Start so that messages from preparing, restoring and updating are all caught.
    kestrow::testing::LogCapture log;
    Start();
    // Four updates are more than a step with a finished operation needs to leave, so a link taken
    // by mistake would show.
    for (int i = 0; i < 4; ++i) {
        graph->Update();
    }
    EXPECT_TRUE(log.Contains("links to operation 5"));
    EXPECT_TRUE(log.Contains("links to step 1 of segment 9"));
    EXPECT_TRUE(log.Contains("links to step 8 of segment 2"));
    // The unresolved link never holds: the done operation waits, its step stays.
    EXPECT_EQ(op.processes, 1);
    EXPECT_EQ(CurrentSteps(segment), (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(host->reports.empty());
    // The links stay in the step's list although they lead nowhere. What keeps the step in place
    // is that none of them can be taken, even though they need no finished work.
    for (const auto& link : step.toTransition) {
        EXPECT_FALSE(link->CanTransition());
    }
}

TEST_F(TutorialGraphRun, TheMainGraphIsEnteredOnlyAfterARestore) {
    Segment& segment = AddSegment(2);
    AddOp(AddStep(segment, 1, true), "op", true);
    graph->Prepare(ETutorialContextType::TutorialCommon, {framework::Context{}, host});
    // Prepare alone makes the steps current, but the main graph's positions come from the server,
    // so entering has to wait for ResetFromServer.
    graph->TryEnter_Process(true);
    EXPECT_TRUE(journal.empty());

    auto tip = std::make_unique<TutorialObjectNode>();
    // The helpers build into the graph member, so the new graph has to be put there first. The
    // main graph lives on in the local variable until the test ends.
    std::swap(graph, tip);
    AddOp(AddStep(AddSegment(1), 1, true), "tip", true);
    graph->Prepare(ETutorialContextType::TutorialTip, {framework::Context{}, host});
    // A tip graph is entered without a restore. With false there is no process, so the entry is
    // all the journal holds.
    graph->TryEnter_Process(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"tip enter"}));
}

class TutorialKeyStepJump : public TutorialGraphRun {
protected:
    TutorialKeyStepJump() {
        // The table rows name a step by its id and segment, the action that fires it and the step
        // to jump to. Row 21 sends step 21 to step 4 on action 7; row 20 names a step that the
        // graph below does not have.
        config::TableManager::LoadOneTableByContent<config::TableTeachStepData>(tools::WriteTableText(R"({
            "columns": ["id:int", "segmentId:int", "description:string", "type:int", "gainsType:int[]",
                        "gainsSubType:int[]", "gainsAmount:int[]", "accessoryId:int", "actionType:int",
                        "jumpStepNum:int", "mainTitle:string", "subTitle:string", "uiHide:string[]",
                        "uiShow:string[]", "jumpStepNumClient:int"],
            "rows": [{"id": 20, "segmentId": 2, "actionType": 1, "jumpStepNumClient": 4},
                     {"id": 21, "segmentId": 2, "actionType": 7, "jumpStepNumClient": 4}]})"));
        Segment& segment = AddSegment(2);
        // The key step has no links, so the jump is its one way to step 4.
        key = &AddStep(segment, 21, true);
        AddOp(*key, "key", true);
        AddOp(AddStep(segment, 4, false), "target", true);
        Start();
    }

    // Members are built before the constructor's body runs, so the table manager is there when the
    // table is loaded. It must stay a member and not become a local of the constructor, as the
    // tests look up the rows later.
    kestrow::testing::TableScope tables;
    StepNode* key = nullptr;
};

TEST_F(TutorialKeyStepJump, TheKeyStepLeavesForItsTargetWithoutAReport) {
    graph->AddKeyStepsOnceFromServerSpecial(ETutorialStepActionType::BattleDone);  // row 20 is not current
    graph->Update();
    EXPECT_EQ(CurrentSteps(*graph->allSegments[0]), (std::vector<std::int32_t>{21}));

    graph->AddKeyStepsOnceFromServerSpecial(ETutorialStepActionType::HasBattleResultView);
    // The call only stores the row that matches; the step does not change before the next update.
    ASSERT_NE(graph->tableData, nullptr);
    EXPECT_EQ(graph->tableData->id, 21);
    graph->Update();
    EXPECT_EQ(CurrentSteps(*graph->allSegments[0]), (std::vector<std::int32_t>{4}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "key reset"), journal.end());
    // The text is "enter" and not "enter by link", because a jump passes no transition to the
    // step's operations.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "target enter"), journal.end());
    // This is segment 2 of the main graph, where a move over a link would be reported. A jump is
    // not.
    EXPECT_TRUE(host->reports.empty());
}

TEST_F(TutorialKeyStepJump, AResultScreenToShowHoldsTheJumpAtTheResultView) {
    // The flag has to be set before the next call, which asks for the jump.
    host->pendingResult = true;
    graph->AddKeyStepsOnceFromServerSpecial(ETutorialStepActionType::HasBattleResultView);
    graph->Update();
    // No row is held, so the update had nothing to act on and the key step stays current.
    EXPECT_EQ(graph->tableData, nullptr);
    EXPECT_EQ(CurrentSteps(*graph->allSegments[0]), (std::vector<std::int32_t>{21}));
}

}  // namespace
}  // namespace kestrow::tutorial
