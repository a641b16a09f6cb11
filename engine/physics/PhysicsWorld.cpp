/*
 * Keeps a Bullet collision world in line with the engine's colliders and answers ray, sweep,
 * overlap and penetration queries against it. A collider registers itself through OnEnable; Sync
 * later reduces it to a ShapeSpec, builds its Bullet shape when that spec changes and moves its
 * object when its transform does. Queries call Sync first, then run a Bullet test with a callback
 * whose Filter picks colliders by layer, trigger rule and ignored collider, and turn the results
 * into engine types. The static Physics functions build a temporary shape where one is needed and
 * forward to the current engine's world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace kestrow::engine::physics {

namespace {

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Bullet needs a finite end point, so an infinite or NaN distance becomes kMaxQueryDistance. A
// finite one passes unchanged, even when zero or negative; Segment rejects those.
float Clamped(float maxDistance) {
    return std::isfinite(maxDistance) ? maxDistance : Physics::kMaxQueryDistance;
}

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

// Tries the casts in turn and takes the first match. Add calls it once and stores the answer in
// the body, which spares Sync the casts on each query. A type not tried here yields None; a new
// one also needs a case in SpecOf.
ColliderKind KindOf(const Collider& collider) {
    if (dynamic_cast<const BoxCollider*>(&collider) != nullptr) {
        return ColliderKind::Box;
    }
    if (dynamic_cast<const SphereCollider*>(&collider) != nullptr) {
        return ColliderKind::Sphere;
    }
    if (dynamic_cast<const CharacterController*>(&collider) != nullptr) {
        return ColliderKind::Controller;
    }
    if (dynamic_cast<const CapsuleCollider*>(&collider) != nullptr) {
        return ColliderKind::Capsule;
    }
    if (dynamic_cast<const MeshCollider*>(&collider) != nullptr) {
        return ColliderKind::Mesh;
    }
    return ColliderKind::None;
}

ShapeSpec SpecOf(const Collider& collider, const Vector3& lossyScale) {
    return SpecOf(collider, KindOf(collider), lossyScale);
}

// Reduces a collider and its scale to plain values that Sync can compare with those of the last
// build. Sizes use the absolute scale, as extents cannot be negative, while the offset keeps the
// sign so that a mirrored object mirrors its centre too. The static casts rely on kind being what
// KindOf returned for this same collider.
ShapeSpec SpecOf(const Collider& collider, ColliderKind kind, const Vector3& lossyScale) {
    const Vector3 scale = Abs(lossyScale);
    ShapeSpec spec;
    switch (kind) {
        case ColliderKind::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            spec.kind = ShapeSpec::Box;
            // Bullet boxes take half extents. Size (2, 4, 6) under scale (1, -2, 1) gives half
            // extents (1, 4, 3), and a centre of (0, 1, 0) moves to (0, -2, 0).
            const Vector3 half = Vector3::Scale(Abs(box.size), scale) * 0.5f;
            spec.size = {half.x, half.y, half.z, 0.0f};
            spec.offset = Vector3::Scale(box.center, lossyScale);
            break;
        }
        case ColliderKind::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            spec.kind = ShapeSpec::Sphere;
            // A sphere cannot become an ellipsoid, so the largest axis decides: radius 0.5 under
            // scale (1, 3, 2) becomes 1.5.
            spec.size = {std::fabs(sphere.radius) * std::max({scale.x, scale.y, scale.z}), 0.0f, 0.0f, 0.0f};
            spec.offset = Vector3::Scale(sphere.center, lossyScale);
            break;
        }
        case ColliderKind::Controller: {
            const auto& controller = static_cast<const CharacterController&>(collider);
            spec.kind = ShapeSpec::Capsule;
            // A controller's capsule lies along y: x and z widen it, y stretches it, and the 1.0f
            // stored in size below is the axis index that Build and MakeShape read back.
            const float across = std::max(scale.x, scale.z);
            const float radius = std::fabs(controller.radius) * across;
            // The height includes both round caps, so it cannot be less than two radii. Radius 0.5
            // with height 0.6 at scale 1 gives height 1.0, which leaves a cylinder of length 0, in
            // effect a sphere.
            const float height = std::max(std::fabs(controller.height) * scale.y, 2.0f * radius);
            spec.size = {radius, height, 1.0f, 0.0f};
            spec.offset = Vector3::Scale(controller.center, lossyScale);
            break;
        }
        case ColliderKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            spec.kind = ShapeSpec::Capsule;
            // Clamped because the axis indexes the scale vector.
            const int axis = std::clamp(capsule.direction, 0, 2);
            const float along = scale[axis];
            // The two remaining axes follow by wrapping around: axis 2 gives 0 and 1, axis 1 gives
            // 2 and 0. The larger of them scales the radius, since a capsule's cross-section stays
            // round.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::fabs(capsule.radius) * across;
            const float height = std::max(std::fabs(capsule.height) * along, 2.0f * radius);
            spec.size = {radius, height, static_cast<float>(axis), 0.0f};
            spec.offset = Vector3::Scale(capsule.center, lossyScale);
            break;
        }
        case ColliderKind::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(collider);
            spec.kind = ShapeSpec::Mesh;
            // The raw pointer only identifies the mesh; Build takes the owning reference from the
            // collider. The scale keeps its sign, as Build multiplies it into each vertex.
            spec.mesh = mesh.sharedMesh.get();
            spec.scale = lossyScale;
            break;
        }
        case ColliderKind::None:
            break;
    }
    return spec;
}

// Replaces the Bullet shape with one made from the spec and tells whether there is a shape now.
// The old shape is destroyed at once while the object still points to it, so the object has to be
// out of the Bullet world before the call, and has to stay out when the result is false.
bool ColliderBody::Build(const ShapeSpec& spec, const Collider& collider) {
    triangles.reset();
    shape.reset();
    switch (spec.kind) {
        case ShapeSpec::Box:
            shape = std::make_unique<btBoxShape>(btVector3(spec.size[0], spec.size[1], spec.size[2]));
            break;
        case ShapeSpec::Sphere:
            shape = std::make_unique<btSphereShape>(spec.size[0]);
            break;
        case ShapeSpec::Capsule: {
            const float radius = spec.size[0];
            // Bullet measures a capsule between the centres of its caps: height 2 with radius 0.5
            // leaves 1.
            const float cylinder = spec.size[1] - 2.0f * radius;
            const int axis = static_cast<int>(spec.size[2]);
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 2) {
                shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            }
            break;
        }
        case ShapeSpec::Mesh: {
            const auto* meshCollider = static_cast<const MeshCollider*>(&collider);
            // Holds the mesh whose address the built spec records, so that this address cannot
            // pass to another mesh in the meantime.
            meshKeptAlive = meshCollider->sharedMesh;
            if (!meshKeptAlive) {
                break;
            }
            const Mesh& mesh = *meshKeptAlive;
            const int count = static_cast<int>(mesh.vertices.size());
            triangles = std::make_unique<btTriangleMesh>();
            // One or two leftover indices are ignored: 7 indices give the triangles starting at 0
            // and 3.
            for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
                const int a = mesh.triangles[i];
                const int b = mesh.triangles[i + 1];
                const int c = mesh.triangles[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                    continue;  // a broken index drops its triangle, not the mesh
                }
                auto at = [&](int k) {
                    // The scale is baked into the vertices, so a change of scale takes a new
                    // build.
                    return ToBullet(Vector3::Scale(mesh.vertices[static_cast<std::size_t>(k)], spec.scale));
                };
                triangles->addTriangle(at(a), at(b), at(c));
            }
            // A mesh without one usable triangle counts as having no shape, and no triangle tree
            // is built over an empty set.
            if (triangles->getNumTriangles() == 0) {
                triangles.reset();
                break;
            }
            // The shape reads the triangles through this pointer without owning them, so they have
            // to live as long as it does. The flag asks Bullet for compressed tree nodes.
            shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            break;
        }
    }
    // Recorded even when no shape came out; Sync still tries again, because hasShape is then
    // false.
    built = spec;
    hasShape = shape != nullptr;
    if (hasShape) {
        object.setCollisionShape(shape.get());
    }
    return hasShape;
}

// Makes a separate shape that the caller owns. The offset is handed back on its own, since a
// Bullet shape is centred on its origin. A mesh collider gets null here, so callers have to check
// the result.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vector3& lossyScale,
                                            Vector3& offset) {
    const ShapeSpec spec = SpecOf(collider, lossyScale);
    offset = spec.offset;
    switch (spec.kind) {
        case ShapeSpec::Box:
            return std::make_unique<btBoxShape>(btVector3(spec.size[0], spec.size[1], spec.size[2]));
        case ShapeSpec::Sphere:
            return std::make_unique<btSphereShape>(spec.size[0]);
        case ShapeSpec::Capsule: {
            const float cylinder = spec.size[1] - 2.0f * spec.size[0];
            const int axis = static_cast<int>(spec.size[2]);
            if (axis == 0) {
                return std::make_unique<btCapsuleShapeX>(spec.size[0], cylinder);
            }
            if (axis == 2) {
                return std::make_unique<btCapsuleShapeZ>(spec.size[0], cylinder);
            }
            return std::make_unique<btCapsuleShape>(spec.size[0], cylinder);
        }
        case ShapeSpec::Mesh:
            break;
    }
    return nullptr;
}

namespace {

// Dynamic bodies meet nothing of their own hierarchy but other dynamic bodies: a ragdoll lies
// inside its model's hit boxes and its player's controller.
struct HierarchyPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Bullet's own group and mask test has to be repeated, since an installed filter callback
        // replaces it.
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        // The upcast gives null for a plain collision object, which is what a collider's own
        // object is, and so tells simulated bodies from colliders.
        const bool dynamicA = btRigidBody::upcast(objectA) != nullptr;
        const bool dynamicB = btRigidBody::upcast(objectB) != nullptr;
        if (dynamicA == dynamicB) {
            return true;  // two colliders never meet; two bodies always may
        }
        const auto* colliderA = static_cast<const Collider*>(objectA->getUserPointer());
        const auto* colliderB = static_cast<const Collider*>(objectB->getUserPointer());
        if (colliderA == nullptr || colliderB == nullptr) {
            // With one collider known the pair may meet, with neither it may not. The tests below
            // need both.
            return colliderA != nullptr || colliderB != nullptr;
        }
        if (colliderA->isTrigger || colliderB->isTrigger) {
            return false;
        }
        // A pair may be listed in either order. Only a body against a plain collision object gets
        // this far, as equal kinds have returned above.
        for (const auto& [x, y] : ignored) {
            if ((x.Get() == colliderA && y.Get() == colliderB) ||
                (x.Get() == colliderB && y.Get() == colliderA)) {
                return false;
            }
        }
        return &colliderA->transform().root() != &colliderB->transform().root();
    }

    // Pairs told to pass through each other (Physics::IgnoreCollision).
    std::vector<std::pair<Handle<Collider>, Handle<Collider>>> ignored;
};

}  // namespace

namespace {

// Whether a query with this mask and trigger rule may report the object.
struct Filter {
    int layerMask;
    bool triggers;
    // Left out whatever its layer; null leaves out no collider.
    const Collider* ignore = nullptr;

    bool Accepts(const btCollisionObject* object) const {
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        // Objects without a collider behind them are rejected first: the layer test below and
        // MakeHit's callers depend on one.
        if (collider == nullptr || collider == ignore || (collider->isTrigger && !triggers)) {
            return false;
        }
        // Each layer is one bit: mask 5 accepts layers 0 and 2 and rejects layer 1.
        return (layerMask & (1 << collider->gameObject().layer())) != 0;
    }
    bool Accepts(const btBroadphaseProxy* proxy) const {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

// The filter runs before an object is tested, so a rejected collider in front cannot hide an
// accepted one behind it.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    Filter filter;
    ClosestRay(const btVector3& from, const btVector3& to, Filter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
};

// Every hit along the ray, as Bullet's all-hits callback keeps them, but into the world's own
// records, which keep their capacity from ray to ray.
struct AllRays : btCollisionWorld::RayResultCallback {
    Filter filter;
    btVector3 from;
    btVector3 to;
    std::vector<RayHitRecord>& records;
    AllRays(const btVector3& rayFrom, const btVector3& rayTo, Filter f, std::vector<RayHitRecord>& into)
        : filter(f), from(rayFrom), to(rayTo), records(into) {
        // The buffer belongs to the world and still holds the previous ray's records.
        records.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        m_collisionObject = result.m_collisionObject;
        RayHitRecord& record = records.emplace_back();
        record.object = result.m_collisionObject;
        // A normal still in the object's space is turned by the object's rotation alone, as
        // translation does not apply to a direction.
        record.normal = normalInWorldSpace
                            ? result.m_hitNormalLocal
                            : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        record.point.setInterpolate3(from, to, result.m_hitFraction);
        record.fraction = result.m_hitFraction;
        // This fraction stays at its initial 1, so the ray is not shortened and Bullet goes on to
        // farther hits. Returning the hit's own fraction would lose them.
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    Filter filter;
    ClosestSweep(const btVector3& from, const btVector3& to, Filter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    // A collider the shape overlaps where the cast starts is not a hit (as for rays starting
    // inside one): the cast reports what it runs into.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Handing a zero fraction to the base class would make this overlap the nearest hit and
        // hide those ahead. Returning the current closest fraction leaves the search as it was.
        if (result.m_hitFraction <= 0.0f) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Collects the distinct objects that touch the query shape. Bullet may report several points for
// one pair, with the query on either side, so each point is resolved to the other object and
// looked up in the list before it is added.
struct Contacts : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* query;
    std::vector<const btCollisionObject*> found;
    Contacts(Filter f, const btCollisionObject* q) : filter(f), query(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Points come with a margin of separation: only touching or overlapping ones count.
        if (point.getDistance() <= 1e-4f) {
            const btCollisionObject* other =
                a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject();
            if (std::find(found.begin(), found.end(), other) == found.end()) {
                found.push_back(other);
            }
        }
        return 0;
    }
};

// The deepest overlap per collider, written into a caller's fixed array: no allocation.
struct PenetrationContacts : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* query;
    PhysicsWorld::Penetration* out;
    // Runs parallel to out: owners[i] is the object whose overlap stands in out[i]. Both arrays
    // belong to the caller and need room for capacity entries.
    const btCollisionObject** owners;
    int capacity;
    int count = 0;
    PenetrationContacts(Filter f, const btCollisionObject* q, PhysicsWorld::Penetration* o,
                        const btCollisionObject** w, int c)
        : filter(f), query(q), out(o), owners(w), capacity(c) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const float depth = -point.getDistance();
        // Bullet's distance is negative for an overlap, so -0.2 is a depth of 0.2. Mere touching,
        // separation and NaN all fail this test.
        if (!(depth > 0.0f)) {
            return 0;
        }
        // The normal points from B toward A; the query leaves along it when it is A.
        const bool queryIsA = a->getCollisionObject() == query;
        const btCollisionObject* other = queryIsA ? b->getCollisionObject() : a->getCollisionObject();
        const Vector3 normal = FromBullet(queryIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        for (int i = 0; i < count; ++i) {
            if (owners[i] == other) {
                if (depth > out[i].depth) {
                    out[i] = {normal, depth};
                }
                return 0;
            }
        }
        // Once the array is full, further objects are dropped by order of arrival, not by depth.
        // Those already held can still get a deeper entry above.
        if (count < capacity) {
            owners[count] = other;
            out[count] = {normal, depth};
            ++count;
        }
        return 0;
    }
};

}  // namespace

// Bullet keeps the pair filter as a raw pointer, so m_bullet owns it alongside the world. It goes
// in before any object is added, because it acts only as pairs form.
PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<Bullet>()) {
    m_bullet->pairFilter = std::make_unique<HierarchyPairFilter>();
    m_bullet->world.getPairCache()->setOverlapFilterCallback(m_bullet->pairFilter.get());
    m_bullet->world.setGravity(btVector3(0, 0, 0));  // each body carries its own
}

// Joints go before bodies, since a Bullet constraint refers to the bodies it connects. Clearing
// m_world lets a collider that outlives the world skip Remove in its destructor and in OnDisable.
PhysicsWorld::~PhysicsWorld() {
    for (CharacterJoint* joint : m_joints) {
        DropJoint(*joint);
        joint->m_world = nullptr;
    }
    for (Rigidbody* body : m_bodies) {
        DropBody(*body);
        body->m_world = nullptr;
    }
    for (Collider* collider : m_colliders) {
        if (collider->m_body && collider->m_body->inWorld) {
            m_bullet->world.removeCollisionObject(&collider->m_body->object);
        }
        collider->m_world = nullptr;
    }
}

// Only registers the collider: its shape is built and enters the Bullet world at the next Sync
// that is not held. A second call, or one for a collider registered elsewhere, changes nothing.
// The body outlasts Remove, so a collider enabled again keeps it, along with its stored kind.
void PhysicsWorld::Add(Collider& collider) {
    if (collider.m_world != nullptr) {
        return;
    }
    if (!collider.m_body) {
        collider.m_body = std::make_unique<ColliderBody>();
        // The callbacks and MakeHit get from a Bullet object back to its collider through this
        // pointer.
        collider.m_body->object.setUserPointer(&collider);
        collider.m_body->kind = KindOf(collider);
    }
    collider.m_world = this;
    m_colliders.push_back(&collider);
    m_dirty = m_dirty || !m_bodies.empty();
}

// Undoes Add and takes down whatever in the Bullet world still leads to the collider. A collider
// that is not registered with this world is ignored, so OnDisable followed by the destructor does
// no harm.
void PhysicsWorld::Remove(Collider& collider) {
    if (collider.m_world != this) {
        return;
    }
    if (collider.m_body->standsInBody) {
        // The body goes with its collider: nothing may reach the collider through it later.
        for (CharacterJoint* joint : m_joints) {
            // Constraints have to go before a body they refer to. Every joint is dropped, not just
            // those of this body, and m_dirty is raised below.
            DropJoint(*joint);
        }
        for (std::size_t i = 0; i < m_simulated.size(); ++i) {
            if (m_simulated[i]->m_body->collider == &collider) {
                DropBody(*m_simulated[i]);
                break;
            }
        }
        m_dirty = true;
    }
    if (collider.m_body->inWorld) {
        m_bullet->world.removeCollisionObject(&collider.m_body->object);
        collider.m_body->inWorld = false;
    }
    // Makes Sync build the shape afresh if the collider is added again.
    collider.m_body->hasShape = false;
    collider.m_world = nullptr;
    std::erase(m_colliders, &collider);
    m_dirty = m_dirty || !m_bodies.empty();
}

// Syncs once and then turns Sync off for its lifetime, so that a batch of queries pays for a
// single pass. Sync has to come before the increment, which would make it return at once. Moves
// and newly added colliders stay unseen by queries while any holder lives; holders may nest, as a
// counter tracks them. The world has to outlive them.
PhysicsWorld::HeldStill::HeldStill(PhysicsWorld& world) : m_world(world) {
    m_world.Sync();
    ++m_world.m_heldStill;
}

PhysicsWorld::HeldStill::~HeldStill() {
    --m_world.m_heldStill;
}

// Brings the Bullet world up to the colliders' current shapes and placements. A shape is rebuilt
// only on a changed spec and an object moved only on a changed placement, so a world at rest costs
// little more than the comparisons.
void PhysicsWorld::Sync() {
    if (m_heldStill > 0) {
        return;
    }
    for (Collider* collider : m_colliders) {
        ColliderBody& body = *collider->m_body;
        // Such a collider is represented by a simulated body, whose box is refreshed in the last
        // loop.
        if (body.standsInBody) {
            continue;
        }
        const Transform& transform = collider->transform();
        // Read first: it brings the transform's world placement, and so its revision, up to date.
        const Vector3 lossyScale = transform.lossyScale();
        const ShapeSpec spec = SpecOf(*collider, body.kind, lossyScale);
        bool rebuilt = false;
        // The flag is false for a new or re-added collider and after a failed build, so a collider
        // whose mesh is missing is tried again on each pass.
        if (!body.hasShape || !(spec == body.built)) {
            // The object leaves the world before Build destroys the shape it points to, and
            // returns only if there is a new one.
            if (body.inWorld) {
                m_bullet->world.removeCollisionObject(&body.object);
                body.inWorld = false;
            }
            body.placed = false;
            if (body.Build(spec, *collider)) {
                m_bullet->world.addCollisionObject(&body.object);
                body.inWorld = true;
            }
            rebuilt = true;
        }
        // The revision catches moves of the transform. The offset is compared as well, because a
        // collider's centre can change without its transform moving.
        const bool samePlace = body.placed && body.placedRevision == transform.worldRevision() &&
                               body.placedOffset.x == spec.offset.x && body.placedOffset.y == spec.offset.y &&
                               body.placedOffset.z == spec.offset.z;
        if (body.inWorld && (rebuilt || !samePlace)) {
            // Noted even if the placement proves equal below, so that the next pass can skip the
            // rotation and position work.
            body.placed = true;
            body.placedRevision = transform.worldRevision();
            body.placedOffset = spec.offset;
            const Quaternion rotation = transform.rotation();
            // SpecOf has already scaled the offset, so it is only rotated here: an offset of (0,
            // 1, 0) under a half turn about z puts the origin one unit below the position.
            const Vector3 origin = transform.position() + rotation * spec.offset;
            const btTransform placed(ToBullet(rotation), ToBullet(origin));
            // A query batch (a shotgun's pellets, the ground probes) syncs a world where almost
            // nothing moved in between: only a new box or one that moved goes back to the broadphase.
            if (rebuilt || !(placed == body.object.getWorldTransform())) {
                body.object.setWorldTransform(placed);
                m_bullet->world.updateSingleAabb(&body.object);
            }
        }
    }
    // The step moves the simulated bodies' objects itself: their boxes follow here.
    for (Rigidbody* simulated : m_simulated) {
        if (simulated->m_body) {
            m_bullet->world.updateSingleAabb(simulated->m_body->body.get());
        }
    }
}

// Merges the world boxes of the solid colliders in the mask whose GameObject has no Rigidbody.
// When none qualifies, min and max are left untouched, so the result has to be checked before they
// are read.
bool PhysicsWorld::StaticBounds(int layerMask, Vector3& min, Vector3& max) {
    Sync();
    bool found = false;
    for (const Collider* collider : m_colliders) {
        const ColliderBody& body = *collider->m_body;
        const GameObject& object = collider->gameObject();
        if (!body.inWorld || body.standsInBody || collider->isTrigger ||
            (layerMask & (1 << object.layer())) == 0 || object.GetComponent<Rigidbody>() != nullptr) {
            continue;
        }
        btVector3 low;
        btVector3 high;
        body.object.getCollisionShape()->getAabb(body.object.getWorldTransform(), low, high);
        // The first box replaces whatever the caller passed in; later ones widen it.
        min = found ? Vector3::Min(min, FromBullet(low)) : FromBullet(low);
        max = found ? Vector3::Max(max, FromBullet(high)) : FromBullet(high);
        found = true;
    }
    return found;
}

namespace {
// UseGlobal takes the world's queriesHitTriggers, passed in as global; the other values override
// it.
Filter MakeFilter(int layerMask, QueryTriggerInteraction triggers, bool global) {
    const bool hit = triggers == QueryTriggerInteraction::UseGlobal
                         ? global
                         : triggers == QueryTriggerInteraction::Collide;
    return {layerMask, hit, nullptr};
}
RaycastHit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
                   float distance) {
    RaycastHit hit;
    hit.point = FromBullet(point);
    hit.normal = FromBullet(normal).normalized();
    hit.distance = distance;
    hit.collider = Handle<Collider>(static_cast<Collider*>(object->getUserPointer()));
    return hit;
}
// The segment a ray or sweep covers; empty for a zero direction or a distance that is not positive.
struct Segment {
    Vector3 start;
    Vector3 end;
    float length = 0.0f;
    bool empty = true;

    // The direction need not have unit length: from the origin, (0, 0, 5) with distance 10 ends at
    // (0, 0, 10).
    Segment(const Vector3& origin, const Vector3& direction, float maxDistance) : start(origin) {
        const Vector3 dir = direction.normalized();
        length = Clamped(maxDistance);
        empty = dir == Vector3::zero() || !(length > 0.0f);
        end = origin + dir * length;
    }
};
}  // namespace

// Finds the nearest accepted collider along the ray. An empty segment returns before Sync, and hit
// is written only when something is struck.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Segment ray(origin, direction, maxDistance);
    if (ray.empty) {
        return false;
    }
    Sync();
    const btVector3 from = ToBullet(ray.start);
    const btVector3 to = ToBullet(ray.end);
    ClosestRay callback(from, to, MakeFilter(layerMask, triggers, queriesHitTriggers));
    m_bullet->world.rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    // Bullet gives the hit as a fraction of the segment: 0.25 of a length of 40 is a distance of
    // 10.
    hit = MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                  callback.m_closestHitFraction * ray.length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

// Clears the caller's vector first, so it is empty after a miss and can be reused for its
// capacity. The hits come back nearest first. The raw records go through a buffer shared by the
// whole world, so two of these calls must not overlap on one world.
void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers,
                              std::vector<RaycastHit>& hits) {
    hits.clear();
    const Segment ray(origin, direction, maxDistance);
    if (ray.empty) {
        return;
    }
    Sync();
    const btVector3 from = ToBullet(ray.start);
    const btVector3 to = ToBullet(ray.end);
    const float length = ray.length;
    std::vector<RayHitRecord>& records = m_bullet->rayHits;
    AllRays callback(from, to, MakeFilter(layerMask, triggers, queriesHitTriggers), records);
    m_bullet->world.rayTest(from, to, callback);
    // A mesh reports each face the ray crosses: keep one hit per collider, its nearest. A ray
    // meets a handful of colliders, so the earlier records are searched rather than hashed.
    for (std::size_t i = 0; i < records.size(); ++i) {
        RayHitRecord& record = records[i];
        const float distance = record.fraction * length;
        std::size_t first = 0;
        // Needs no bounds check, since record i matches itself at the latest.
        while (records[first].object != record.object) {
            ++first;
        }
        if (first == i) {
            // Only an object's first record holds its index in hits. With length 10, records A
            // 0.5, B 0.2 and A 0.3 give A at 5 and B at 2, then A is replaced by the hit at 3.
            record.hit = hits.size();
            hits.push_back(MakeHit(record.object, record.point, record.normal, distance));
        } else if (const std::size_t at = records[first].hit; distance < hits[at].distance) {
            hits[at] = MakeHit(record.object, record.point, record.normal, distance);
        }
    }
    // Has to come last, since the stored indices refer to the unsorted order. The example above
    // ends as B at 2, A at 3.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Moves a convex shape along the segment without turning it and reports the first collider it runs
// into. The resulting distance is how far the shape travels, not how far away the contact point
// lies. The shape is only borrowed for the call.
bool PhysicsWorld::Sweep(const btConvexShape& shape, const Vector3& start, const Quaternion& orientation,
                         const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers, const Collider* ignore) {
    const Segment sweep(start, direction, maxDistance);
    if (sweep.empty) {
        return false;
    }
    Sync();
    const float length = sweep.length;
    const btTransform from(ToBullet(orientation), ToBullet(sweep.start));
    const btTransform to(ToBullet(orientation), ToBullet(sweep.end));
    Filter filter = MakeFilter(layerMask, triggers, queriesHitTriggers);
    filter.ignore = ignore;
    ClosestSweep callback(from.getOrigin(), to.getOrigin(), filter);
    m_bullet->world.convexSweepTest(&shape, from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    hit = MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                  callback.m_closestHitFraction * length);
    return true;
}

// Writes the deepest overlap per collider to out and returns how many entries were filled; the
// rest stay untouched. It fills at most kMaxOwners entries even for a larger capacity, as the
// owners array has a fixed size, and a negative capacity counts as 0. Triggers are left out
// whatever the world's setting.
int PhysicsWorld::Penetrations(const btConvexShape& shape, const Vector3& position,
                               const Quaternion& orientation, int layerMask, const Collider* ignore,
                               Penetration* out, int capacity) {
    constexpr int kMaxOwners = 16;
    capacity = std::clamp(capacity, 0, kMaxOwners);
    if (capacity == 0) {
        return 0;
    }
    Sync();
    btCollisionObject query;
    // contactTest takes a mutable shape but only reads it.
    query.setCollisionShape(const_cast<btConvexShape*>(&shape));
    query.setWorldTransform(btTransform(ToBullet(orientation), ToBullet(position)));
    std::array<const btCollisionObject*, kMaxOwners> owners{};
    Filter filter = MakeFilter(layerMask, QueryTriggerInteraction::Ignore, false);
    filter.ignore = ignore;
    PenetrationContacts callback(filter, &query, out, owners.data(), capacity);
    m_bullet->world.contactTest(&query, callback);
    return callback.count;
}

// Returns the touching colliders in order of registration, not of distance. With firstOnly the
// final walk stops at its first match, which is enough for the Check functions, though the contact
// test still runs in full.
std::vector<Collider*> PhysicsWorld::Overlap(btCollisionShape& shape, const Vector3& position,
                                             const Quaternion& orientation, int layerMask,
                                             QueryTriggerInteraction triggers, bool firstOnly) {
    Sync();
    // This object is never added to the world, so it can live on the stack and needs no removal.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(btTransform(ToBullet(orientation), ToBullet(position)));
    Contacts callback(MakeFilter(layerMask, triggers, queriesHitTriggers), &query);
    m_bullet->world.contactTest(&query, callback);
    std::vector<Collider*> found;
    if (callback.found.empty()) {
        return found;  // the common answer: no walk over every collider
    }
    for (Collider* collider : m_colliders) {
        const btCollisionObject* object = &collider->m_body->object;
        if (std::find(callback.found.begin(), callback.found.end(), object) != callback.found.end()) {
            found.push_back(collider);
            if (firstOnly) {
                break;
            }
        }
    }
    return found;
}

// ---------------------------------------------------------------- collider and facade

Collider::Collider() = default;
// Covers a collider destroyed while still registered; the world would otherwise keep a dangling
// pointer in m_colliders. After OnDisable, m_world is already null.
Collider::~Collider() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void Collider::OnEnable() {
    Engine::Current().physics().Add(*this);
}

void Collider::OnDisable() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

// A hit can be kept longer than its collider: once the handle is empty this gives null, and
// rootObject passes that on.
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c != nullptr ? &c->transform() : nullptr;
}

GameObject* RaycastHit::rootObject() const {
    Transform* t = transform();
    return t != nullptr ? &t->root().gameObject() : nullptr;
}

namespace {
PhysicsWorld& World() {
    return Engine::Current().physics();
}
}  // namespace

bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    World().queriesHitTriggers = hit;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // The cast holds because the constructor installs this very filter type.
    auto& pairs = static_cast<HierarchyPairFilter&>(*m_bullet->pairFilter).ignored;
    // The pair is removed in either order before it may be added again, so repeated calls leave
    // one entry and ignore = false simply removes it. The same pass clears entries with a dead
    // handle.
    std::erase_if(pairs, [&](const auto& pair) {
        return !pair.first || !pair.second || (pair.first.Get() == &a && pair.second.Get() == &b) ||
               (pair.first.Get() == &b && pair.second.Get() == &a);
    });
    // Pairs are filtered as they form: a pair already touching is not parted.
    if (ignore) {
        pairs.emplace_back(a, b);
    }
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}
bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    // The difference serves as direction and its length as limit, so the ray stops at end. Equal
    // points make an empty segment and give no hit.
    const Vector3 along = end - start;
    return World().Raycast(start, along, hit, along.magnitude(), layerMask, triggers);
}
bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // A negative radius counts as 0.
    btSphereShape sphere(std::max(radius, 0.0f));
    return World().Sweep(sphere, origin, Quaternion::identity(), direction, hit, maxDistance, layerMask,
                         triggers);
}

namespace {
// A capsule between two sphere centres: Bullet's capsules lie along y about their middle.
struct CapsuleBetween {
    btCapsuleShape shape;
    Vector3 middle;
    Quaternion orientation;
    // Bullet's capsule height is the distance between the cap centres, so the points are used as
    // they are: (0, 0, 0) and (0, 3, 0) with radius 0.5 give height 3, middle (0, 1.5, 0) and a
    // total length of 4. Equal points make a sphere, and keep the identity because a zero vector
    // has no direction to turn toward.
    CapsuleBetween(const Vector3& p0, const Vector3& p1, float radius)
        : shape(std::max(radius, 0.0f), (p1 - p0).magnitude()),
          middle((p0 + p1) * 0.5f),
          orientation((p1 - p0).magnitude() > 0.0f ? Quaternion::FromToRotation(Vector3::up(), p1 - p0)
                                                   : Quaternion::identity()) {}
};
}  // namespace

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                          QueryTriggerInteraction triggers) {
    // The two points are the cap centres at the start of the cast; the sweep carries the middle
    // along.
    CapsuleBetween capsule(point1, point2, radius);
    return World().Sweep(capsule.shape, capsule.middle, capsule.orientation, direction, hit, maxDistance,
                         layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 0.0f));
    return World().Overlap(sphere, position, Quaternion::identity(), layerMask, triggers, false);
}
std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    // Negative half extents are folded to positive ones, as SpecOf does for a box collider's size.
    btBoxShape box(ToBullet(Abs(halfExtents)));
    return World().Overlap(box, center, orientation, layerMask, triggers, false);
}
std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
    CapsuleBetween capsule(point0, point1, radius);
    return World().Overlap(capsule.shape, capsule.middle, capsule.orientation, layerMask, triggers, false);
}
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    btSphereShape sphere(std::max(radius, 0.0f));
    // Only whether anything was found matters, so the walk may stop at the first collider.
    return !World().Overlap(sphere, position, Quaternion::identity(), layerMask, triggers, true).empty();
}
bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       int layerMask, QueryTriggerInteraction triggers) {
    // The box lives just for this call; Overlap returns colliders and keeps no pointer to the
    // shape.
    btBoxShape box(ToBullet(Abs(halfExtents)));
    return !World().Overlap(box, center, orientation, layerMask, triggers, true).empty();
}

}  // namespace kestrow::engine::physics
