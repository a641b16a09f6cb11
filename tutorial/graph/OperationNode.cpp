/*
 * Ties an operation to the step that runs it: entering by a link and leaving only queue a change,
 * which the step applies at its next process. IsRunning looks in curOps and so trails these calls.
 */
#include "tutorial/graph/OperationNode.h"

#include <algorithm>

#include "tutorial/graph/StepNode.h"

namespace kestrow::tutorial {

int OperationNode::selfIndex() const {
    return parStep != nullptr ? parStep->GetOpIndex(this) : -1;
}

void OperationNode::RelateToTutorialObj_Step(TutorialObjectNode& graph, StepNode& step) {
    tutorialObj = &graph;
    parStep = &step;
}

void OperationNode::OnEnter(Transition* t) {
    // Entering without a link queues nothing: such an operation must already be in curOps.
    if (t != nullptr && parStep != nullptr) {
        parStep->AddExecuteOperation(this);
    }
}

void OperationNode::OnExit(const std::vector<Transition*>& /*tList*/) {
    if (parStep != nullptr) {
        parStep->RemoveExecuteOperation(this);
    }
}

bool OperationNode::IsRunning() const {
    return parStep != nullptr &&
           std::find(parStep->curOps.begin(), parStep->curOps.end(), this) != parStep->curOps.end() &&
           parStep->IsRunning();
}

std::string OperationNode::ToString() const {
    return "stepID " + std::to_string(parStep != nullptr ? parStep->ID : -1) + "/ opIndex " +
           std::to_string(selfIndex());
}

}  // namespace kestrow::tutorial
