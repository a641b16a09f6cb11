#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tutorial/graph/Condition.h"
#include "tutorial/graph/GraphObject.h"

namespace kestrow::tutorial {

class OperationNode;
class StepNodeBase;
class TutorialNode;

// A link from the node that owns it to another node of the same graph. The graph owns every node
// for its whole life, so the resolved links are plain pointers into it.
class Transition : public GraphObject {
public:
    TutorialObjectNode* tutorialObj = nullptr;
    TutorialNode* node_Start = nullptr;
    TutorialNode* node_End = nullptr;
    std::vector<std::unique_ptr<Condition>> conditions;
    // Taken only once the node's own work is done; false interrupts the node.
    bool needThroughout = true;

    // Every condition holds (none: always). A link whose target did not resolve never holds.
    virtual bool CanTransition() const;
    // Resolves the stored link numbers against the owner's graph; false (logged) when the target
    // is not there.
    virtual bool SetOwner(TutorialNode& owner);

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Step to step, the target named by segment and step id; it may lie in another segment.
class StepTransition : public Transition {
public:
    std::int32_t step_EndID = 0;
    std::int32_t seg_EndID = 0;
    StepNodeBase* step_Start = nullptr;
    StepNodeBase* step_End = nullptr;

    bool SetOwner(TutorialNode& owner) override;
    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Operation to operation within one step, the target named by its index in the step.
class OpTransition : public Transition {
public:
    std::int32_t op_EndIndex = 0;
    OperationNode* op_Start = nullptr;
    OperationNode* op_End = nullptr;

    bool SetOwner(TutorialNode& owner) override;
    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

}  // namespace kestrow::tutorial
