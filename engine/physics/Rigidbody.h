#pragma once
// A rigid body. Kinematic, it is moved by its transform (the animation) and its collider stays an
// ordinary collider; dynamic, the physics step moves it under gravity, forces and the joints
// that tie it to other bodies (engine/physics/CharacterJoint.h), and writes its pose back into
// its transform. The body takes its shape from the enabled collider on its own object; without
// one it is a small sphere that touches nothing. Bodies do not collide with the colliders of
// their own hierarchy that are not dynamic bodies (a ragdoll lies inside its model's hit boxes
// and controller).

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine::physics {

class PhysicsWorld;
struct DynamicBody;

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody final : public Cloneable<Rigidbody> {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    // Each step the velocity loses drag × step of itself (the angular one angularDrag × step).
    float drag = 0.0f;
    float angularDrag = 0.05f;

    const Vector3& velocity() const { return m_velocity; }
    void SetVelocity(const Vector3& velocity);
    const Vector3& angularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const Vector3& velocity);
    bool isKinematic() const { return m_isKinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool value);

    // A force on the centre of mass, applied at the next step (a kinematic body ignores it).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls linearly to nothing at `radius` (a body beyond it
    // gets none); `upwardsModifier` lifts the point the push comes from that far below it.
    void AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    // Simulated by the physics step now (dynamic, enabled on an active object, in a world).
    bool isSimulated() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 m_velocity = Vector3::zero();
    Vector3 m_angularVelocity = Vector3::zero();
    Vector3 m_pendingForce = Vector3::zero();    // per second, for the next step
    Vector3 m_pendingImpulse = Vector3::zero();  // velocity change for the next step
    bool m_isKinematic = false;
    bool m_useGravity = true;
    bool m_sleeping = false;
    PhysicsWorld* m_world = nullptr;      // while enabled
    std::unique_ptr<DynamicBody> m_body;  // while simulated
};

}  // namespace kestrow::engine::physics
