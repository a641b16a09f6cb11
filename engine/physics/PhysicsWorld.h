#pragma once
// The collision world of one engine (Engine::physics()): the enabled colliders of its scenes in a
// Bullet collision world, placed from their transforms before every query. The queries of
// engine/physics/Physics.h run here.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"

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
    // The acceleration the game's own movers integrate; nothing here simulates it.
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // One overlap the contact test found: move the query shape by normal × depth to leave it.
    struct Penetration {
        Vector3 normal;
        float depth = 0.0f;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    int colliderCount() const { return static_cast<int>(m_colliders.size()); }

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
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

private:
    struct Bullet;
    // Brings every collider's shape and placement up to date with its component and transform.
    void Sync();

    std::unique_ptr<Bullet> m_bullet;
    std::vector<Collider*> m_colliders;  // in the order they joined

public:
    // The game's switches of the physics step (Physics::SetAutoSimulation, SetAutoSyncTransforms)
    // and the manual calls made while they are off; the stand-in has no dynamics to run.
    bool autoSimulation = true;
    bool autoSyncTransforms = true;
    std::uint64_t simulatedSteps = 0;
    std::uint64_t transformSyncs = 0;
};

}  // namespace kestrow::engine::physics
