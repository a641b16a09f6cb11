/*
 * Runs the operations inside a step and ties the step to its segment. Operations queue their
 * coming and going in candidateOps and doneOps; OnProcess applies both, processes what is current
 * and reports the work done once curOps is empty. The step queues itself in its segment in the
 * same way. Resetting puts the start operations back into curOps, so that the next entry finds
 * them there.
 */
#include "tutorial/graph/StepNode.h"

#include <algorithm>

#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/Segment.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

namespace {

template <class T>
bool StepListHolds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void ResetStepOperation(OperationNode& op) {
    op.processSucess = false;
    op.OnReset();
}

}  // namespace

void StepNodeBase::OnEnter(Transition* t) {
    if (t != nullptr && parSegment != nullptr) {
        parSegment->AddCurStep(this);
    }
}

void StepNodeBase::OnExit(const std::vector<Transition*>& /*tList*/) {
    if (parSegment != nullptr) {
        parSegment->RemoveCurStep(this);
    }
}

bool StepNodeBase::IsRunning() const {
    return parSegment != nullptr && parSegment->IsRunning() && StepListHolds(parSegment->curSteps, this);
}

std::string StepNodeBase::ToString() const {
    return "segID " + std::to_string(parSegment != nullptr ? parSegment->ID : -1) + "/ stepID " +
           std::to_string(ID);
}

bool StepNodeBase::ReadField(GraphField field, GraphFieldReader& in) {
    if (field == GraphField::ID) {
        ID = in.Int32();
        return true;
    }
    return TutorialNode::ReadField(field, in);
}

// An exit without links sends nothing here; the end of a track is reported by Segment::Process.
// Leaving step 3 of segment 2 by links to steps 4 and 7 gives two changes, 2/3/4 and 2/3/7.
void StepNodeBase::ReportExit(const std::vector<Transition*>& tList) const {
    if (parSegment == nullptr || parSegment->ID == 0 || tutorialObj == nullptr ||
        tutorialObj->tutorialObjType != ETutorialContextType::TutorialCommon) {
        return;
    }
    std::vector<message::SegmentChange> changes;
    for (const Transition* transition : tList) {
        const auto* target =
            transition != nullptr ? dynamic_cast<const StepNodeBase*>(transition->node_End) : nullptr;
        if (target == nullptr) {
            continue;
        }
        message::SegmentChange& change = changes.emplace_back();
        change.set_segmentid(parSegment->ID);
        change.set_oldstepid(ID);
        change.set_newstepid(target->ID);
    }
    if (!changes.empty()) {
        tutorialObj->ReportStepChanges(changes);
    }
}

// Defined here because allOps holds unique_ptr to OperationNode, which the header only declares;
// destroying them needs the full type.
StepNode::StepNode() = default;
StepNode::~StepNode() = default;

void StepNode::AddExecuteOperation(OperationNode* n) {
    if (n != nullptr && !StepListHolds(candidateOps, n)) {
        candidateOps.push_back(n);
    }
}

void StepNode::RemoveExecuteOperation(OperationNode* n) {
    if (n != nullptr && !StepListHolds(doneOps, n)) {
        doneOps.push_back(n);
    }
}

int StepNode::GetOpIndex(const OperationNode* n) const {
    for (std::size_t i = 0; i < allOps.size(); ++i) {
        if (allOps[i].get() == n) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void StepNode::RelateAllOperations(TutorialObjectNode& graph) {
    curOps.clear();
    tutorialObj = &graph;
    for (const auto& op : allOps) {
        op->RelateToTutorialObj_Step(graph, *this);
        op->Init();
        if (op->isStart) {
            curOps.push_back(op.get());
        }
    }
}

void StepNode::BindStartOperation() {
    curOps.clear();
    for (const auto& op : allOps) {
        if (op->isStart && !StepListHolds(curOps, op.get())) {
            curOps.push_back(op.get());
        }
    }
}

void StepNode::SetOriginal() {
    BindStartOperation();
}

void StepNode::ForceReset() {
    for (OperationNode* op : curOps) {
        ResetStepOperation(*op);
    }
    // Candidates have been entered but may not be in curOps yet, so they need their own reset, or
    // what they set up on entry would stay.
    for (OperationNode* op : candidateOps) {
        ResetStepOperation(*op);
    }
    curOps.clear();
    doneOps.clear();
    candidateOps.clear();
    BindStartOperation();
}

void StepNode::OnEnter(Transition* t) {
    StepNodeBase::OnEnter(t);
    // The start operations are in curOps already. Entered by a link they queue themselves as
    // candidates as well, and the membership check in OnProcess drops the duplicate.
    for (std::size_t i = 0; i < curOps.size(); ++i) {
        curOps[i]->Enter(t);
    }
}

bool StepNode::OnProcess() {
    // Removing first lets an operation that links to itself stay current. If operation 0 links to
    // 1, the pass in which 0 exits fills both queues, and the next pass swaps 0 for 1 before
    // processing.
    for (OperationNode* done : doneOps) {
        curOps.erase(std::remove(curOps.begin(), curOps.end(), done), curOps.end());
    }
    doneOps.clear();
    for (OperationNode* candidate : candidateOps) {
        if (!StepListHolds(curOps, candidate)) {
            curOps.push_back(candidate);
        }
    }
    candidateOps.clear();
    // Reached one process after the last operation exits, and at the first process of a step
    // without start operations.
    if (curOps.empty()) {
        return true;
    }
    // Operations only queue their own changes, so the list stays as it is during the pass.
    for (std::size_t i = 0; i < curOps.size(); ++i) {
        curOps[i]->Process();
    }
    return false;
}

// Exit calls this, so the current operations drop what they hold and the next entry begins at the
// start operations again.
void StepNode::OnReset() {
    for (OperationNode* op : curOps) {
        ResetStepOperation(*op);
    }
    curOps.clear();
    BindStartOperation();
}

void StepNode::SetAllTransitions() {
    BindOwnTransitions();
    for (const auto& op : allOps) {
        op->SetAllTransitions();
    }
}

bool StepNode::ReadField(GraphField field, GraphFieldReader& in) {
    if (field == GraphField::allOps) {
        allOps = in.List<OperationNode>();
        return true;
    }
    return StepNodeBase::ReadField(field, in);
}

}  // namespace kestrow::tutorial
