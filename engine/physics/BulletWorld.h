#pragma once
// The physics world's Bullet half, shared by its collision (PhysicsWorld.cpp) and dynamics
// (Bodies.cpp) files: a collider's shape and collision object, and the world they live in.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrow::engine::physics {

// What a collider's shape is made from, in world units: rebuilt when any of it changes.
struct ShapeSpec {
    enum Kind { Box, Sphere, Capsule, Mesh } kind = Box;
    std::array<float, 4> size{};  // box half extents; sphere radius; capsule radius, height, axis
    Vector3 offset;               // centre in the object's rotated frame, scaled
    Vector3 scale;                // mesh vertices
    const physics::Mesh* mesh = nullptr;

    bool operator==(const ShapeSpec& o) const {
        return kind == o.kind && size == o.size && scale == o.scale && mesh == o.mesh;
    }
};

// Which collider class it is: a collider never changes class, so its body keeps the answer.
enum class ColliderKind : std::uint8_t { Box, Sphere, Controller, Capsule, Mesh, None };
ColliderKind KindOf(const Collider& collider);

ShapeSpec SpecOf(const Collider& collider, const Vector3& lossyScale);
ShapeSpec SpecOf(const Collider& collider, ColliderKind kind, const Vector3& lossyScale);
// A convex shape for a box, sphere or capsule collider (a body's copy); null for a mesh.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vector3& lossyScale,
                                            Vector3& offset);

// A collider's part of the Bullet world: its shape and its collision object.
struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::shared_ptr<const Mesh> meshKeptAlive;  // the mesh the triangles were copied from
    ShapeSpec built;
    bool hasShape = false;
    bool inWorld = false;
    bool standsInBody = false;  // a dynamic rigid body on its object is in the world for it
    ColliderKind kind = ColliderKind::None;
    // What the object's placement was made from at the last sync: the transform's revision and
    // the shape's offset. Both unchanged, the placement is too.
    bool placed = false;
    std::uint64_t placedRevision = 0;
    Vector3 placedOffset;

    // False when the shape is empty (a mesh collider without triangles): not in the world then.
    bool Build(const ShapeSpec& spec, const Collider& collider);
};

// A simulated rigid body's part of the Bullet world (Rigidbody::m_body); the collision file reads
// which collider it carries when that collider goes.
struct DynamicBody {
    std::unique_ptr<btCollisionShape> shape;  // the collider's copy, or a small sphere
    std::unique_ptr<btRigidBody> body;
    Collider* collider = nullptr;
    Vector3 offset;  // the collider's centre in the object's rotated frame
};

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, 4.4 MB written through
// at construction and resident from start-up on, in the hall too; a battle keeps about 110
// manifolds and 140 pairs. Past the pools Bullet takes the heap.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// One hit of a ray that collects them all.
struct RayHitRecord {
    const btCollisionObject* object = nullptr;
    btVector3 normal;
    btVector3 point;
    btScalar fraction = 0;
    std::size_t hit = 0;  // its collider's place among the hits reported
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::vector<RayHitRecord> rayHits;  // the last all-hits ray's, kept for their capacity
};

}  // namespace kestrow::engine::physics
