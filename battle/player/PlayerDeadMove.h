#pragma once
// A dead player's capsule thrown back from the fatal shot: the throw slows at 12 m/s² while the
// body falls under the physics world's gravity, sliding along what it meets.

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/CharacterController.h"

namespace kestrow::battle {

class PlayerDeadMove {
public:
    static constexpr float kDeceleration = 12.0f;
    static constexpr float kStoppedSpeed = 1e-4f;

    explicit PlayerDeadMove(engine::Handle<engine::physics::CharacterController> controller)
        : m_moveController(std::move(controller)) {}

    // A direction or speed that is not finite throws nothing: the body only falls.
    void SetDeadMoveDirection(const engine::Vector3& direction, float flySpeed);
    // One physics step; nothing once the capsule is gone.
    void DeadMoveUpdate();

    const engine::Vector3& direction() const { return m_deadMoveDirection; }
    float speed() const { return m_deadMoveSpeed; }
    const engine::Vector3& fallVelocity() const { return m_deadGravitySpeed; }

private:
    engine::Vector3 m_deadMoveDirection;
    float m_deadMoveSpeed = 0;
    engine::Vector3 m_deadGravitySpeed;
    engine::Handle<engine::physics::CharacterController> m_moveController;
};

}  // namespace kestrow::battle
