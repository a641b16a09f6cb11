/*
 * Runs the current steps of one track of a graph and reports the track done when none are left.
 * Preparation has an order: RelateAllSteps sets the back pointers, then SetAllTransitions resolves
 * the links through them. Steps that enter or leave during Process only go into candidateSteps and
 * doneSteps, and the next Process carries them over to curSteps. Binding, resetting and the
 * server's step ids change curSteps directly instead.
 */
#include "tutorial/graph/Segment.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

namespace {

bool SegmentListHolds(const std::vector<StepNodeBase*>& list, const StepNodeBase* step) {
    return std::find(list.begin(), list.end(), step) != list.end();
}

}  // namespace

bool Segment::IsRunning() const {
    return tutorialObj != nullptr &&
           std::find(tutorialObj->curSegments.begin(), tutorialObj->curSegments.end(), this) !=
               tutorialObj->curSegments.end();
}

bool Segment::HasStartStep() const {
    return std::any_of(steps.begin(), steps.end(), [](const auto& step) { return step->isStart; });
}

void Segment::Enter() {
    for (std::size_t i = 0; i < curSteps.size(); ++i) {
        curSteps[i]->Enter(nullptr);
    }
}

void Segment::Process() {
    // A segment that is over stops here, so its end is not reported again at each update.
    if (curSteps.empty()) {
        return;
    }
    // Leavers go before newcomers. A step 5 that links to itself is in both lists: it is erased,
    // then added again and stays current; in the other order it would be lost.
    for (StepNodeBase* done : doneSteps) {
        curSteps.erase(std::remove(curSteps.begin(), curSteps.end(), done), curSteps.end());
    }
    doneSteps.clear();
    for (StepNodeBase* candidate : candidateSteps) {
        if (!SegmentListHolds(curSteps, candidate)) {
            curSteps.push_back(candidate);
        }
    }
    candidateSteps.clear();
    // Steps only queue their changes, so the list stays as it is during the pass.
    for (std::size_t i = 0; i < curSteps.size(); ++i) {
        curSteps[i]->Process();
    }
    // Steps that exit in this pass are still in curSteps, so the end shows one process later: if
    // the last step leaves in update 10, update 11 erases it and gets here.
    if (!curSteps.empty() || tutorialObj == nullptr) {
        return;
    }
    tutorialObj->ReportSegmentDone(ID);
    tutorialObj->SegmentDone(*this);
}

void Segment::SetParamBeforeEnter() {
    for (StepNodeBase* step : curSteps) {
        step->SetParamBeforeEnter();
        if (auto* withOps = dynamic_cast<StepNode*>(step)) {
            for (OperationNode* op : withOps->curOps) {
                op->SetParamBeforeEnter();
            }
        }
    }
}

void Segment::RelateAllSteps(TutorialObjectNode& graph) {
    curSteps.clear();
    tutorialObj = &graph;
    for (const auto& step : steps) {
        // The pointers to segment, graph and step come before Init, since an operation's OnInit
        // expects them set.
        step->parSegment = this;
        step->RelateAllOperations(graph);
        step->Init();
        if (step->isStart) {
            curSteps.push_back(step.get());
        }
    }
}

void Segment::SetAllTransitions() {
    for (const auto& step : steps) {
        step->SetAllTransitions();
    }
}

void Segment::BindStartStep() {
    curSteps.clear();
    for (const auto& step : steps) {
        if (step->isStart) {
            curSteps.push_back(step.get());
            step->BindStartOperation();
        }
    }
}

// Unlike BindStartStep this keeps the steps that are already current and adds the missing start
// steps.
void Segment::SetOriginal() {
    for (const auto& step : steps) {
        step->SetOriginal();
        if (step->isStart && !SegmentListHolds(curSteps, step.get())) {
            curSteps.push_back(step.get());
        }
    }
}

void Segment::ForceReset() {
    const auto reset = [](StepNodeBase* step) {
        step->processSucess = false;
        step->ForceReset();
    };
    // Steps waiting in candidateSteps were entered too and may hold state, so they are reset like
    // the current ones. Afterwards the segment counts as over until steps are made current again.
    std::for_each(curSteps.begin(), curSteps.end(), reset);
    std::for_each(candidateSteps.begin(), candidateSteps.end(), reset);
    curSteps.clear();
    doneSteps.clear();
    candidateSteps.clear();
}

void Segment::AddCurStep(StepNodeBase* step) {
    if (step != nullptr && !SegmentListHolds(candidateSteps, step)) {
        candidateSteps.push_back(step);
    }
}

void Segment::AddCurStep(std::int32_t id) {
    AddCurStep(GetStepWithID(id));
}

void Segment::RemoveCurStep(StepNodeBase* step) {
    if (step != nullptr && !SegmentListHolds(doneSteps, step)) {
        doneSteps.push_back(step);
    }
}

void Segment::RemoveCurStep(std::int32_t id) {
    RemoveCurStep(GetStepWithID(id));
}

void Segment::AddCurStepFromServer(std::int32_t id) {
    StepNodeBase* step = GetStepWithID(id);
    if (step == nullptr) {
        engine::LogWarning(fmt::format(
            "tutorial graph: the server names step {} of segment {}, which is not there: skipped", id, ID));
        return;
    }
    // Goes straight into curSteps, because Process returns early while that list is empty.
    if (!SegmentListHolds(curSteps, step)) {
        curSteps.push_back(step);
    }
    step->BindStartOperation();
}

StepNodeBase* Segment::GetStepWithID(std::int32_t id) const {
    for (const auto& step : steps) {
        if (step->ID == id) {
            return step.get();
        }
    }
    return nullptr;
}

bool Segment::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::ID:
            ID = in.Int32();
            return true;
        case GraphField::steps:
            steps = in.List<StepNodeBase>();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

}  // namespace kestrow::tutorial
