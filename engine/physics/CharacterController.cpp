/*
 * Turns one requested offset into a collision-tested displacement of an upright capsule. Move
 * first pushes the capsule out of overlaps, then MoveFrom runs up to three sweeps in order, up,
 * sideways and down, each through Slide. Slide and Depenetrate fetch the cached shape through
 * Shape, and its stored radius and half height are then read by Record and Move, so Shape has to
 * run before either uses them. Contacts gather in the flags and hit array during the sweeps and
 * reach the callback only after the transform is written.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrow::engine::physics {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrateIterations = 4;
constexpr float kMinMove = 1e-6f;
// A little beyond the depth, so the next contact test finds the capsule clear.
constexpr float kDepenetrateExtra = 1e-3f;

bool ControllerMotionFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Defined here, where btCapsuleShape is complete, because the header only forward-declares the
// type its unique_ptr must delete.
CharacterController::CharacterController() = default;

CharacterController::~CharacterController() = default;

// The larger horizontal scale wins because a capsule's cross-section stays round: radius 0.5 under
// scale (2, 1, 3) gives 1.5.
float CharacterController::ScaledRadius() const {
    const Vector3 scale = transform().lossyScale();
    return std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
}

// Never less than the radius, so the cylinder length in Shape cannot go negative; height 0.5 with
// radius 0.5 gives 0.5, a plain sphere.
float CharacterController::ScaledHalfHeight() const {
    const float scaled = std::fabs(height) * std::fabs(transform().lossyScale().y);
    return std::max(scaled, 2.0f * ScaledRadius()) * 0.5f;
}

Vector3 CharacterController::WorldCenter() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * Vector3::Scale(center, t.lossyScale());
}

const btCapsuleShape& CharacterController::Shape() {
    const float r = ScaledRadius();
    const float half = ScaledHalfHeight();
    if (!m_shape || r != m_shapeRadius || half != m_shapeHalfHeight) {
        // Bullet takes the distance between the cap centres, not the full height: radius 0.5 and
        // half height 1 give 1.
        m_shape = std::make_unique<btCapsuleShape>(r, 2.0f * (half - r));
        m_shapeRadius = r;
        m_shapeHalfHeight = half;
    }
    return *m_shape;
}

// Sorts a contact by its height against the cap centres, not by its normal. With half height 1 and
// radius 0.5, a point more than 0.5 below the centre counts as Below. The flag is set even when
// the hit array is full and the contact itself is dropped.
void CharacterController::Record(Collider* collider, const Vector3& point, const Vector3& normal,
                                 const Vector3& centre, const Vector3& moveDir, float moveLength) {
    const float inner = m_shapeHalfHeight - m_shapeRadius;
    if (point.y < centre.y - inner) {
        m_flags = m_flags | CollisionFlags::Below;
    } else if (point.y > centre.y + inner) {
        m_flags = m_flags | CollisionFlags::Above;
    } else {
        m_flags = m_flags | CollisionFlags::Sides;
    }
    if (m_hitCount < kMaxHits) {
        m_hits[m_hitCount++] = {this, collider, point, normal, moveDir, moveLength};
    }
}

// Sums the pushes from the overlaps found, then tests again from the new place, since leaving one
// collider may enter another. It stops early once clear, and after the last try returns whatever
// offset it has reached.
Vector3 CharacterController::Depenetrate(const Vector3& centre) {
    PhysicsWorld& world = Engine::Current().physics();
    const btCapsuleShape& shape = Shape();
    Vector3 at = centre;
    PhysicsWorld::Penetration found[kMaxHits];
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        const int count =
            world.Penetrations(shape, at, Quaternion::identity(), collisionMask, this, found, kMaxHits);
        if (count == 0) {
            break;
        }
        Vector3 push;
        for (int k = 0; k < count; ++k) {
            push += found[k].normal.normalized() * (found[k].depth + kDepenetrateExtra);
        }
        at += push;
    }
    return at - centre;
}

Vector3 CharacterController::Slide(const Vector3& centre, const Vector3& motion, Pass pass) {
    PhysicsWorld& world = Engine::Current().physics();
    const btCapsuleShape& shape = Shape();
    const float walkable = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    const float skin = std::max(skinWidth, 0.0f);
    Vector3 at = centre;
    Vector3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = remaining.magnitude();
        if (length < kMinMove) {
            break;
        }
        const Vector3 dir = remaining / length;
        RaycastHit hit;
        // The sweep reaches one skin width past the move, so a surface just beyond its end still
        // counts as a contact.
        if (!world.Sweep(shape, at, Quaternion::identity(), dir, hit, length + skin, collisionMask,
                         QueryTriggerInteraction::Ignore, this)) {
            at += remaining;
            break;
        }
        // Stops a skin width short: with length 1 and skin 0.08, a hit at 0.5 travels 0.42 and
        // leaves 0.58. A hit nearer than the skin travels nothing rather than backwards.
        const float travel = std::clamp(hit.distance - skin, 0.0f, length);
        at += dir * travel;
        Vector3 normal = hit.normal;
        // The normal must face against the motion, or the slope test below would read its y with
        // the wrong sign.
        if (Vector3::Dot(normal, dir) > 0.0f) {
            normal = -normal;
        }
        Record(hit.collider.Get(), hit.point, normal, at, dir, length);
        remaining = dir * (length - travel);
        const bool steep = normal.y < walkable;
        if (pass == Pass::Down) {
            m_landed = !steep;
            m_landPointY = std::max(m_landPointY, hit.point.y);
            // Stopping on walkable ground keeps the capsule from sliding downhill; on a steep
            // slope the rest of the drop continues along it.
            if (!steep) {
                break;
            }
        }
        if (pass == Pass::Side && steep) {
            // A wall or a slope too steep to climb only turns the move along it.
            normal.y = 0.0f;
            // Compares a squared length, so a normal within about 0.001 of vertical, such as a
            // flat ceiling's, has no sideways direction to slide along and ends the pass.
            if (normal.sqrMagnitude() < kMinMove) {
                break;
            }
            normal = normal.normalized();
        }
        remaining = Vector3::ProjectOnPlane(remaining, normal);
        if (pass == Pass::Up && remaining.y <= 0.0f) {
            break;
        }
    }
    return at;
}

Vector3 CharacterController::MoveFrom(const Vector3& start, const Vector3& motion, float lift) {
    m_landed = false;
    m_landPointY = -Mathf::Infinity;
    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    // Steps are climbed by lifting before the side move and putting down after it.
    const Vector3 up(0.0f, lift + std::max(motion.y, 0.0f), 0.0f);
    const Vector3 raised = up.y > 0.0f ? Slide(start, up, Pass::Up) : start;
    const float lifted = raised.y - start.y;
    Vector3 at = Slide(raised, horizontal, Pass::Side);
    // Gives back only the height gained for the step, plus any requested fall: lift 0.3 stopped at
    // 0.2 by a ceiling, with motion.y -0.1, goes down 0.3. A jump's rise is kept, as lift is then
    // 0.
    const float down = std::min(lifted, lift) - std::min(motion.y, 0.0f);
    if (down > 0.0f) {
        at = Slide(at, Vector3(0.0f, -down, 0.0f), Pass::Down);
    }
    return at;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    // Read before the flags are cleared, because it describes the previous move and decides
    // whether a step may be tried.
    const bool wasGrounded = isGrounded();
    m_flags = CollisionFlags::None;
    m_hitCount = 0;
    m_velocity = Vector3::zero();
    if (!isActiveAndEnabled() || !ControllerMotionFinite(motion)) {
        return m_flags;
    }
    Transform& t = transform();
    const Vector3 before = t.position();
    const Vector3 offset = before - WorldCenter();
    Vector3 at = WorldCenter();
    at += Depenetrate(at);

    const Vector3 horizontal(motion.x, 0.0f, motion.z);
    const bool walking = horizontal.sqrMagnitude() > kMinMove * kMinMove;
    const float lift = walking && wasGrounded && motion.y <= 0.0f ? std::max(stepOffset, 0.0f) : 0.0f;
    const Vector3 start = at;
    at = MoveFrom(start, motion, lift);
    // A step is climbed only onto walkable ground no higher than the offset above the feet;
    // anything else is a wall the rounded bottom must not creep up.
    const float feet = start.y - m_shapeHalfHeight;
    // With the feet at 0 and a lift of 0.3, a landing contact above 0.301 rejects the try, as does
    // finding no walkable ground. The second try restarts from the same centre, with the first
    // one's flags and hits discarded so they are not reported.
    if (lift > 0.0f && (!m_landed || m_landPointY > feet + lift + kDepenetrateExtra)) {
        m_flags = CollisionFlags::None;
        m_hitCount = 0;
        at = MoveFrom(start, motion, 0.0f);
    }

    t.SetPosition(at + offset);
    const float dt = Time::deltaTime();
    if (dt > 0.0f) {
        // Measured from the position before the overlap push, so that push counts towards the
        // velocity too.
        m_velocity = (t.position() - before) / dt;
    }
    if (onColliderHit) {
        for (int i = 0; i < m_hitCount; ++i) {
            onColliderHit(m_hits[i]);
        }
    }
    return m_flags;
}

}  // namespace kestrow::engine::physics
