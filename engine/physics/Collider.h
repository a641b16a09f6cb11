#pragma once
// Colliders: shapes on scene objects that the physics queries (engine/physics/Physics.h) find. A
// collider joins the engine's collision world while it is enabled on an active object and leaves
// it when disabled or destroyed; its placement follows its object's transform (position, rotation
// and lossy scale) at every query. Nothing is simulated here: no rigid bodies, no contacts.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine::physics {

class PhysicsWorld;
struct ColliderBody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger is found by queries that ask for triggers (QueryTriggerInteraction).
    bool isTrigger = false;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct ColliderBody;

    PhysicsWorld* m_world = nullptr;  // while registered
    std::unique_ptr<ColliderBody> m_body;
};

class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    Vector3 center;
    Vector3 size = Vector3::one();
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    Vector3 center;
    float radius = 0.5f;
};

class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // the axis it lies along: 0 x, 1 y, 2 z
};

// A triangle mesh in the object's local space, for static level geometry.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three vertex indexes per triangle
};

class MeshCollider final : public Cloneable<MeshCollider, Collider> {
public:
    std::shared_ptr<const Mesh> sharedMesh;
};

}  // namespace kestrow::engine::physics
