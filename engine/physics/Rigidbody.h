#pragma once
// A rigid body stand-in: what the game sets and reads of a body (velocity, the kinematic and
// gravity flags). The engine steps no dynamics; a model given back to a pool is put at rest.

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine::physics {

class Rigidbody final : public Cloneable<Rigidbody> {
public:
    const Vector3& velocity() const { return m_velocity; }
    void SetVelocity(const Vector3& velocity) { m_velocity = velocity; }
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool value) { m_isKinematic = value; }
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool value) { m_useGravity = value; }

private:
    Vector3 m_velocity = Vector3::zero();
    bool m_isKinematic = false;
    bool m_useGravity = true;
};

}  // namespace kestrow::engine::physics
