/*
 * Decides whether a link may be taken and turns the numbers stored in the file into pointers to
 * the target node. ReadField stores the numbers; SetOwner looks them up later, once the owner
 * knows its graph and, for operations, its step. A link that finds no target keeps a null
 * node_End, and CanTransition then refuses it.
 */
#include "tutorial/graph/Transition.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/StepNode.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

bool Transition::CanTransition() const {
    if (node_End == nullptr || tutorialObj == nullptr) {
        return false;
    }
    // The first condition that fails ends the check, so later ones are not evaluated; an empty
    // list passes.
    for (const auto& condition : conditions) {
        if (!condition->CheckCondition(*tutorialObj)) {
            return false;
        }
    }
    return true;
}

bool Transition::SetOwner(TutorialNode& owner) {
    // The subclasses call this for the graph pointer alone and ignore the result, since they set
    // node_End afterwards.
    tutorialObj = owner.tutorialObj;
    return node_End != nullptr;
}

bool Transition::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::conditions:
            conditions = in.List<Condition>();
            return true;
        case GraphField::needThroughout:
            needThroughout = in.Bool();
            return true;
        default:
            return GraphObject::ReadField(field, in);
    }
}

bool StepTransition::SetOwner(TutorialNode& owner) {
    Transition::SetOwner(owner);
    step_Start = dynamic_cast<StepNodeBase*>(&owner);
    // The search goes through the graph, not the owner's segment, so seg_EndID may name another
    // track.
    step_End = tutorialObj != nullptr ? tutorialObj->GetStepWithID(step_EndID, seg_EndID) : nullptr;
    node_Start = step_Start;
    node_End = step_End;
    if (step_End == nullptr) {
        engine::LogWarning(
            fmt::format("tutorial graph: {} links to step {} of segment {}, which is not there: skipped",
                        owner.ToString(), step_EndID, seg_EndID));
        return false;
    }
    return true;
}

bool StepTransition::ReadField(GraphField field, GraphFieldReader& in) {
    switch (field) {
        case GraphField::step_EndID:
            step_EndID = in.Int32();
            return true;
        case GraphField::seg_EndID:
            seg_EndID = in.Int32();
            return true;
        default:
            return Transition::ReadField(field, in);
    }
}

bool OpTransition::SetOwner(TutorialNode& owner) {
    Transition::SetOwner(owner);
    op_Start = dynamic_cast<OperationNode*>(&owner);
    op_End = nullptr;
    // The sign is tested before the cast to an unsigned type. With three operations in the step,
    // indices 0 to 2 resolve, while -1 and 3 leave op_End null.
    if (op_Start != nullptr && op_Start->parStep != nullptr && op_EndIndex >= 0 &&
        static_cast<std::size_t>(op_EndIndex) < op_Start->parStep->allOps.size()) {
        op_End = op_Start->parStep->allOps[static_cast<std::size_t>(op_EndIndex)].get();
    }
    node_Start = op_Start;
    node_End = op_End;
    if (op_End == nullptr) {
        engine::LogWarning(
            fmt::format("tutorial graph: {} links to operation {}, which is not in its step: skipped",
                        owner.ToString(), op_EndIndex));
        return false;
    }
    return true;
}

bool OpTransition::ReadField(GraphField field, GraphFieldReader& in) {
    if (field == GraphField::op_EndIndex) {
        op_EndIndex = in.Int32();
        return true;
    }
    return Transition::ReadField(field, in);
}

}  // namespace kestrow::tutorial
