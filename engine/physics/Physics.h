#pragma once
// Physics queries against the current engine's colliders: rays, line casts, sphere and capsule
// casts, and overlap tests, each filtered by a mask of layers and by whether triggers count.
// Casts report the first collider they reach; a collider the ray or shape is already in where
// the cast starts is not reported. Unbounded distances are cut at kMaxQueryDistance.

#include <cstdint>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace kestrow::engine::physics {

// UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Handle<Collider> collider;

    // The transform of the collider's object, or null once it is gone.
    Transform* transform() const;
    // The root of the collider's hierarchy (a hit box's model root), or null once it is gone.
    GameObject* rootObject() const;
};

struct Physics {
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // every layer but "Ignore Raycast"
    static constexpr int kAllLayers = ~0;
    static constexpr float kMaxQueryDistance = 10000.0f;

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    // Every collider on the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The two colliders pass through each other while `ignore` holds.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The capsule between the centres of its two end spheres, swept along direction.
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                            int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The colliders touching or inside the shape, in the order they joined the world.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(
        const Vector3& center, const Vector3& halfExtents,
        const Quaternion& orientation = Quaternion::identity(), int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(
        const Vector3& point0, const Vector3& point1, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity(), int layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether the engine simulates after each physics step and places the colliders at their
    // transforms by itself (both on by default); with them off the game does it through
    // Simulate and SyncTransforms.
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool on);
    // One simulation step of `step` seconds.
    static void Simulate(float step);
    // The colliders' placements brought up to date with their transforms.
    static void SyncTransforms();
    // The calls of each so far, for the game's tests.
    static std::uint64_t simulatedSteps();
    static std::uint64_t transformSyncs();
};

}  // namespace kestrow::engine::physics
