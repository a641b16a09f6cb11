#pragma once
// The graph's battle guidance: walk the local player to a point along a drawn arrow, make the
// player turn the view to a point, turn the view by itself, aim at an enemy. Without a local
// player each waits; nothing is reported.

#include <cstdint>

#include "engine/Math.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/ops/Guidance.h"

namespace kestrow::tutorial {

// Shows an arrow line along the walkable path and a circle at the destination, and waits until
// the local player stands within thresholdRadius of it.
class WaitMoveTo2Operation final : public OperationNode {
public:
    enum class EFetchTargetPosType : std::int32_t { None = 0, FromTableRoomRule = 1 };

    EFetchTargetPosType targetPosType = EFetchTargetPosType::None;
    engine::Vector3 targetPosition;
    float thresholdRadius = 0.8f;
    float arrowMoveSpeed = 1.0f;
    bool needShowLine = true;

    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    // A reset before arrival hides the arrow and the circle and gives them back to the pool.
    void OnReset() override;
    bool ReadField(GraphField field, GraphFieldReader& in) override;

    const MoveGuide& guide() const { return m_guide; }

private:
    MoveGuide m_guide;
};

// Shows the drag guide towards targetPos and waits until the player has turned the view so that
// the point lies within screenRadius of the screen centre, in front of the camera.
class WaitDragTo2Operation final : public OperationNode {
public:
    engine::Vector3 targetPos;
    float screenRadius = 100.0f;
    bool inited = false;

    bool OnProcess() override;
    void OnReset() override;
    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Turns the local player's view towards targetPos through the aim input, planned on entry.
class WaitAutoRotateOperation final : public OperationNode {
public:
    engine::Vector3 targetPos;
    RotatePlan plan;
    // Set by the entry: false while no player could be planned for.
    bool planned = false;

    void OnEnter(Transition* t) override;
    bool OnProcess() override;
};

// Waits while the aim is not on a living enemy.
class WaitAim2Operation final : public OperationNode {
public:
    bool OnProcess() override;
};

}  // namespace kestrow::tutorial
