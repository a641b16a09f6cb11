#pragma once
// The collision world of one engine (Engine::physics()): the enabled colliders of its scenes in a
// Bullet collision world, placed from their transforms before every query. The queries of
// engine/physics/Physics.h run here.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

class btCollisionObject;
class btCollisionShape;
class btConvexShape;

namespace kestrow::engine::physics {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool queriesHitTriggers = true;
    // The acceleration of the dynamic bodies, and the one the game's own movers integrate.
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // One overlap the contact test found: move the query shape by normal × depth to leave it.
    struct Penetration {
        Vector3 normal;
        float depth = 0.0f;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    int colliderCount() const { return static_cast<int>(m_colliders.size()); }
    // The box around the static colliders on the mask's layers (not triggers, no rigid body on
    // their object); false when there is none.
    bool StaticBounds(int layerMask, Vector3& min, Vector3& max);

    // Rigid bodies and joints while enabled on active objects; a body is simulated while it is
    // dynamic, a joint holds while its body is simulated (both taken up at the next step).
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);
    // Marks the bodies and joints for a look at the next step (a body turned dynamic or
    // kinematic, a collider switched).
    void Touch() { m_dirty = true; }
    // Contacts between the two colliders are ignored (or heard again).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    // One step of the dynamic bodies: forces, gravity, contacts and joints, then their
    // transforms. Allocation-free while no body or joint changes.
    void StepBodies(float step);
    int simulatedBodyCount() const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    // The same into `hits`, which keeps its capacity: a batch of rays (the navigation grid's
    // floor probes) allocates nothing once its buffers have grown.
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);
    bool Sweep(const btConvexShape& shape, const Vector3& start, const Quaternion& orientation,
               const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, const Collider* ignore = nullptr);
    // The overlaps of `shape` with the world's colliders (but `ignore`), deepest per collider, into
    // `out` up to `capacity`; returns how many were written.
    int Penetrations(const btConvexShape& shape, const Vector3& position, const Quaternion& orientation,
                     int layerMask, const Collider* ignore, Penetration* out, int capacity);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const Vector3& position,
                                   const Quaternion& orientation, int layerMask,
                                   QueryTriggerInteraction triggers, bool firstOnly);

    // While one is held, queries see the colliders as they were when it was taken: a batch of
    // queries over a world that nothing moves meanwhile (the navigation grid's build) pays for
    // one sync of every collider, not one per query.
    class HeldStill {
    public:
        explicit HeldStill(PhysicsWorld& world);
        ~HeldStill();
        HeldStill(const HeldStill&) = delete;
        HeldStill& operator=(const HeldStill&) = delete;

    private:
        PhysicsWorld& m_world;
    };

private:
    struct Bullet;
    // Brings every collider's shape and placement up to date with its component and transform.
    void Sync();

    void Refresh();
    void MakeBody(Rigidbody& body);
    void DropBody(Rigidbody& body);
    void MakeJoint(CharacterJoint& joint);
    void DropJoint(CharacterJoint& joint);
    bool IsBodyCollider(const Collider& collider) const;
    // Tells the objects of every touching pair after a step: enter for a pair new since the last
    // step, stay for one that lasts.
    void DispatchContacts();

    std::unique_ptr<Bullet> m_bullet;
    std::vector<Collider*> m_colliders;  // in the order they joined
    std::vector<Rigidbody*> m_bodies;
    std::vector<CharacterJoint*> m_joints;
    std::vector<Rigidbody*> m_simulated;  // parents before children, for the write-back
    // The touching pairs of the last step and of this one (kept for their capacity).
    std::vector<std::pair<const void*, const void*>> m_contacts;
    std::vector<std::pair<const void*, const void*>> m_contactsNow;
    struct ContactTouch {
        Handle<Collider> a;
        Handle<Collider> b;
        Vector3 normal;  // towards a
        Vector3 pointOnB;
        Vector3 pointOnA;
        bool entered = false;
    };
    std::vector<ContactTouch> m_touches;
    bool m_dirty = false;
    int m_heldStill = 0;

public:
    // The game's switches of the physics step (Physics::SetAutoSimulation, SetAutoSyncTransforms)
    // and the manual calls made while they are off; the stand-in has no dynamics to run.
    bool autoSimulation = true;
    bool autoSyncTransforms = true;
    std::uint64_t simulatedSteps = 0;
    std::uint64_t transformSyncs = 0;
};

}  // namespace kestrow::engine::physics
