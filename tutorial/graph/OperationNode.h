#pragma once

#include <string>
#include <vector>

#include "tutorial/graph/TutorialNode.h"

namespace kestrow::tutorial {

class StepNode;

// The base of every operation a step runs. An operation class overrides what it needs of:
// - OnInit(): once, when the graph is prepared (tutorialObj and parStep set);
// - OnEnter(t): it becomes current (t: the link into it or its step, null at a segment start or
//   a resume); call OperationNode::OnEnter(t) first, which queues it in its step;
// - OnProcess(): each update while current and not done; true reports its work done;
// - OnExit(tList): it leaves; call OperationNode::OnExit(tList), which queues it out;
// - OnReset(): after every exit and when its step leaves or is reset: remove handlers there;
// - ReadField(field, in): its file fields, passing the rest to its base.
// Operations report no errors: a look-up that finds nothing leaves the operation not done.
class OperationNode : public TutorialNode {
public:
    StepNode* parStep = nullptr;

    // Its index in its step's allOps, -1 without a step.
    int selfIndex() const;
    void RelateToTutorialObj_Step(TutorialObjectNode& graph, StepNode& step);

    void OnEnter(Transition* t) override;
    void OnExit(const std::vector<Transition*>& tList) override;
    bool IsRunning() const override;
    void SetAllTransitions() override { BindOwnTransitions(); }
    // "stepID 5/ opIndex 0"
    std::string ToString() const override;
};

}  // namespace kestrow::tutorial
