#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tutorial/graph/TutorialNode.h"

namespace kestrow::tutorial {

class OperationNode;
class Segment;

// A step of a segment.
class StepNodeBase : public TutorialNode {
public:
    Segment* parSegment = nullptr;
    // Unique within the segment.
    std::int32_t ID = 0;

    virtual void RelateAllOperations(TutorialObjectNode& graph) { tutorialObj = &graph; }
    virtual void BindStartOperation() {}
    virtual void SetOriginal() {}
    virtual void ForceReset() {}

    // With a transition: queued to become current in its segment; without, the caller makes it
    // current.
    void OnEnter(Transition* t) override;
    void OnExit(const std::vector<Transition*>& tList) override;
    bool IsRunning() const override;
    void SetAllTransitions() override { BindOwnTransitions(); }
    // "segID 2/ stepID 5"
    std::string ToString() const override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

    // The changes of one exit as the server records them: none in segment 0 or a tip graph.
    void ReportExit(const std::vector<Transition*>& tList) const;
};

// A step that runs operations.
class StepNode : public StepNodeBase {
public:
    StepNode();
    ~StepNode() override;

    // In authored order; an operation's index here is its identity for operation links.
    std::vector<std::unique_ptr<OperationNode>> allOps;
    std::vector<OperationNode*> curOps;
    // Operations that left or were entered; they join or leave curOps at the next process.
    std::vector<OperationNode*> doneOps;
    std::vector<OperationNode*> candidateOps;

    void AddExecuteOperation(OperationNode* n);
    void RemoveExecuteOperation(OperationNode* n);
    // The index in allOps, or -1.
    int GetOpIndex(const OperationNode* n) const;

    void RelateAllOperations(TutorialObjectNode& graph) override;
    void BindStartOperation() override;
    void SetOriginal() override;
    void ForceReset() override;
    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    void OnReset() override;
    void SetAllTransitions() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// A step without operations that finishes at once; no graph file holds one.
class EmptyStepNode : public StepNodeBase {
public:
    bool OnProcess() override { return true; }
};

}  // namespace kestrow::tutorial
