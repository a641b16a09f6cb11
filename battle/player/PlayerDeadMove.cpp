#include "battle/player/PlayerDeadMove.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrow::battle {

namespace {
bool DeadMoveFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void PlayerDeadMove::SetDeadMoveDirection(const engine::Vector3& direction, float flySpeed) {
    const bool usable = DeadMoveFinite(direction) && std::isfinite(flySpeed);
    m_deadMoveDirection = usable ? direction.normalized() : engine::Vector3::zero();
    m_deadMoveSpeed = usable ? flySpeed : 0.0f;
    m_deadGravitySpeed = engine::Vector3::zero();
}

void PlayerDeadMove::DeadMoveUpdate() {
    auto* controller = m_moveController.Get();
    if (controller == nullptr) {
        return;
    }
    const float step = engine::Time::fixedDeltaTime();
    const engine::Vector3 gravity = controller->gameObject().engine().physics().gravity;
    m_deadMoveSpeed = m_deadMoveSpeed - kDeceleration * step;
    // Rounding leaves crumbs of speed after a whole number of steps: they count as stopped.
    if (m_deadMoveSpeed < kStoppedSpeed) {
        m_deadMoveSpeed = 0.0f;
    }
    if (controller->isGrounded()) {
        // A second's worth of gravity presses the body to the ground.
        m_deadGravitySpeed = gravity;
    } else {
        m_deadGravitySpeed += gravity * step;
    }
    controller->Move((m_deadMoveDirection * m_deadMoveSpeed + m_deadGravitySpeed) * step);
}

}  // namespace kestrow::battle
