// The dynamic half of the physics world: rigid bodies and character joints on Bullet's discrete
// dynamics world, which is also the collision world the queries use.

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace kestrow::engine::physics {

namespace {

btVector3 BodyVector(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBodyVector(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion BodyQuaternion(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBodyQuaternion(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// The enabled collider on the body's own object, if any.
Collider* ColliderOf(const Rigidbody& body) {
    // The visit cannot be stopped early, so the null check on `found` is what keeps the first
    // match when an object has several colliders.
    Collider* found = nullptr;
    body.gameObject().ForEachComponent([&found](Component& c) {
        if (auto* collider = dynamic_cast<Collider*>(&c);
            collider != nullptr && found == nullptr && collider->enabled() && !collider->isTrigger) {
            found = collider;
        }
    });
    return found;
}

// Counts the parents above a transform: a root gives 0, its grandchild 2.
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) {
        ++depth;
    }
    return depth;
}

// Radius of the sphere that stands in when a body has no usable collider, so that it still has an
// inertia: at mass 1 that is 0.4 * 1 * 0.05 * 0.05 = 0.001 about each axis.
constexpr float kBareRadius = 0.05f;

}  // namespace

// Owns one joint's Bullet constraint. `connected` stays null when the joint is pinned to the
// world; PhysicsWorld::Remove reads it to find the joints that hold a leaving body.
struct JointConstraint {
    std::unique_ptr<btConeTwistConstraint> constraint;
    Rigidbody* connected = nullptr;  // while tied to it
};

// ---------------------------------------------------------------- components

Rigidbody::Rigidbody() = default;

// The world lists bodies by raw pointer, so a body must leave the list before it dies. After
// OnDisable this does nothing, because Remove has already cleared m_world.
Rigidbody::~Rigidbody() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

// Only lists the body and marks the world dirty; the Bullet body is made in Refresh, ahead of a
// step.
void Rigidbody::OnEnable() {
    Engine::Current().physics().Add(*this);
}

void Rigidbody::OnDisable() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

// The value is kept even without a Bullet body, and MakeBody starts the body with it. Bullet does
// not move a sleeping body, so setting the velocity alone would not be enough.
void Rigidbody::SetVelocity(const Vector3& velocity) {
    m_velocity = velocity;
    if (m_body) {
        m_body->body->setLinearVelocity(BodyVector(velocity));
        m_body->body->activate(true);
    }
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    m_angularVelocity = velocity;
    if (m_body) {
        // Degrees per second on this side, radians in Bullet: 180 goes in as about 3.14.
        m_body->body->setAngularVelocity(BodyVector(velocity * Mathf::Deg2Rad));
        m_body->body->activate(true);
    }
}

// The Bullet body is neither made nor dropped here; Refresh does that from m_isKinematic.
void Rigidbody::SetIsKinematic(bool value) {
    if (m_isKinematic != value) {
        m_isKinematic = value;
        if (m_world != nullptr) {
            m_world->Touch();
        }
    }
}

void Rigidbody::SetUseGravity(bool value) {
    m_useGravity = value;
    if (m_world != nullptr) {
        m_world->Touch();
    }
}

// Nothing reaches Bullet here: pushes add up until StepBodies spends them. m_pendingForce is
// multiplied by the step there, m_pendingImpulse is not. A Force of 10 on mass 2 adds 5, which a
// step of 0.02 turns into a velocity change of 0.1.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    // A mass of zero or less counts as 1, as it does in MakeBody, which also keeps the divisions
    // below defined.
    const float m = mass > 0.0f ? mass : 1.0f;
    switch (mode) {
        case ForceMode::Force:
            m_pendingForce += force / m;
            break;
        case ForceMode::Acceleration:
            m_pendingForce += force;
            break;
        case ForceMode::Impulse:
            m_pendingImpulse += force / m;
            break;
        case ForceMode::VelocityChange:
            m_pendingImpulse += force;
            break;
    }
    m_sleeping = false;
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 centre = transform().position();
    // Lowering the source tilts the push upwards: with a modifier of 1, a body level with the
    // blast and 1 away from it is pushed at 45 degrees.
    const Vector3 from = position - Vector3(0.0f, upwardsModifier, 0.0f);
    const Vector3 away = centre - from;
    const float distance = away.magnitude();
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // Strength drops in a straight line to nothing at the radius: 100 with radius 4 at distance 1
    // gives 75. A radius of zero or less means neither limit nor falloff.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // A body at the centre is pushed straight up.
    const Vector3 direction = distance > 1e-6f ? away / distance : Vector3::up();
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::WakeUp() {
    m_sleeping = false;
    if (m_body) {
        m_body->body->activate(true);
    }
}

void Rigidbody::Sleep() {
    m_sleeping = true;
    m_velocity = Vector3::zero();
    m_angularVelocity = Vector3::zero();
    if (m_body) {
        m_body->body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->body->setAngularVelocity(btVector3(0, 0, 0));
        m_body->body->setActivationState(ISLAND_SLEEPING);
    }
}

bool Rigidbody::IsSleeping() const {
    // Bullet may put a body to sleep or wake it by itself, so its state is the answer while there
    // is a body; the flag serves only without one.
    if (m_body) {
        return !m_body->body->isActive();
    }
    return m_sleeping;
}

bool Rigidbody::isSimulated() const {
    return m_body != nullptr;
}

// Constructor and destructor are defined in this file because JointConstraint, which m_constraint
// owns, is a complete type only here.
CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

void CharacterJoint::OnEnable() {
    Engine::Current().physics().Add(*this);
}

void CharacterJoint::OnDisable() {
    if (m_world != nullptr) {
        m_world->Remove(*this);
    }
}

// False between OnEnable and the next Refresh, and for as long as the joint's own object has no
// simulated body.
bool CharacterJoint::isHolding() const {
    return m_constraint != nullptr;
}

// ---------------------------------------------------------------- the world's side

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.m_world == nullptr) {
        body.m_world = this;
        m_bodies.push_back(&body);
        m_dirty = true;
    }
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.m_world != this) {
        return;
    }
    // Joints tied to it let go first.
    for (CharacterJoint* joint : m_joints) {
        // A Bullet constraint refers to the btRigidBody objects themselves, so it must go before
        // DropBody frees one. Both ends are checked: the body the joint is tied to and the body on
        // the joint's own object.
        if (joint->m_constraint && (joint->m_constraint->connected == &body ||
                                    joint->gameObject().GetComponent<Rigidbody>() == &body)) {
            DropJoint(*joint);
        }
    }
    DropBody(body);
    std::erase(m_bodies, &body);
    body.m_world = nullptr;
    m_dirty = true;
}

void PhysicsWorld::Add(CharacterJoint& joint) {
    if (joint.m_world == nullptr) {
        joint.m_world = this;
        m_joints.push_back(&joint);
        m_dirty = true;
    }
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
    if (joint.m_world != this) {
        return;
    }
    // The world is not marked dirty: no body or other joint is built from this one.
    DropJoint(joint);
    std::erase(m_joints, &joint);
    joint.m_world = nullptr;
}

int PhysicsWorld::simulatedBodyCount() const {
    return static_cast<int>(m_simulated.size());
}

bool PhysicsWorld::IsBodyCollider(const Collider& collider) const {
    for (const Rigidbody* body : m_simulated) {
        if (body->m_body->collider == &collider) {
            return true;
        }
    }
    return false;
}

void PhysicsWorld::MakeBody(Rigidbody& body) {
    auto made = std::make_unique<DynamicBody>();
    Collider* collider = ColliderOf(body);
    const Transform& t = body.transform();
    if (collider != nullptr) {
        made->shape = MakeShape(*collider, t.lossyScale(), made->offset);
    }
    // With no collider, or no shape from it, the body still moves as a small sphere; clearing
    // `collider` makes the steps below treat it as bare.
    if (!made->shape) {
        made->shape = std::make_unique<btSphereShape>(kBareRadius);
        collider = nullptr;
    }
    made->collider = collider;
    const float mass = body.mass > 0.0f ? body.mass : 1.0f;
    btVector3 inertia(0, 0, 0);
    made->shape->calculateLocalInertia(mass, inertia);
    // No motion state is passed, because StepBodies reads the pose from the body itself after the
    // step.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, made->shape.get(), inertia);
    const Quaternion rotation = t.rotation();
    // The Bullet body sits at the shape's offset, turned with the object: an unrotated object at
    // the origin with offset (0, 1, 0) gives a body at (0, 1, 0). StepBodies takes the same term
    // off again, so the two must change together.
    info.m_startWorldTransform =
        btTransform(BodyQuaternion(rotation), BodyVector(t.position() + rotation * made->offset));
    made->body = std::make_unique<btRigidBody>(info);
    // DispatchContacts reads this pointer back as a Collider; null keeps a bare body out of the
    // contact reports.
    made->body->setUserPointer(collider);
    made->body->setLinearVelocity(BodyVector(body.m_velocity));
    made->body->setAngularVelocity(BodyVector(body.m_angularVelocity * Mathf::Deg2Rad));
    // Bullet's own damping stays off because StepBodies applies drag and angularDrag; both
    // together would slow the body twice.
    made->body->setDamping(0.0f, 0.0f);
    made->body->setGravity(body.m_useGravity ? BodyVector(gravity) : btVector3(0, 0, 0));
    made->body->setSleepingThresholds(0.05f, 0.05f);
    if (collider == nullptr) {
        made->body->setCollisionFlags(made->body->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // The collider's own object leaves the queries' world: the body stands for it.
    if (collider != nullptr && collider->m_body) {
        if (collider->m_body->inWorld) {
            m_bullet->world.removeCollisionObject(&collider->m_body->object);
            collider->m_body->inWorld = false;
        }
        collider->m_body->hasShape = false;
        collider->m_body->standsInBody = true;
    }
    m_bullet->world.addRigidBody(made->body.get());
    body.m_body = std::move(made);
    if (body.m_sleeping) {
        body.m_sleeping = false;
    }
}

void PhysicsWorld::DropBody(Rigidbody& body) {
    if (!body.m_body) {
        return;
    }
    // Speeds are read back before the body goes, so one that Refresh drops and remakes, for
    // instance after a change of collider, carries on as it was moving.
    body.m_velocity = FromBodyVector(body.m_body->body->getLinearVelocity());
    body.m_angularVelocity = FromBodyVector(body.m_body->body->getAngularVelocity()) * Mathf::Rad2Deg;
    m_bullet->world.removeRigidBody(body.m_body->body.get());
    if (Collider* collider = body.m_body->collider; collider != nullptr && collider->m_body) {
        collider->m_body->standsInBody = false;  // back in the queries' world at the next sync
    }
    body.m_body.reset();
    std::erase(m_simulated, &body);
}

void PhysicsWorld::MakeJoint(CharacterJoint& joint) {
    auto* own = joint.gameObject().GetComponent<Rigidbody>();
    // Without a simulated body of its own the joint is left without a constraint, and each later
    // Refresh tries again.
    if (own == nullptr || !own->m_body) {
        return;
    }
    Rigidbody* other = joint.connectedBody.Get();
    // When the connected body is absent, not simulated or the joint's own, the joint is pinned to
    // the world where it stands now.
    const bool tied = other != nullptr && other != own && other->m_body != nullptr;
    const Transform& t = joint.transform();
    // Frames: the anchor, with x along the twist axis and y along the swing axis.
    const Vector3 twist = joint.axis.normalized();
    // Takes out the part that lies along the twist axis, so the two are at right angles: twist (1,
    // 0, 0) with swing axis (1, 1, 0) gives (0, 1, 0). Parallel axes leave nothing, and the cross
    // product below supplies a direction instead.
    Vector3 swing = (joint.swingAxis - twist * Vector3::Dot(joint.swingAxis, twist)).normalized();
    if (swing.sqrMagnitude() < 1e-6f) {
        swing = Vector3::Cross(twist, Vector3::forward()).normalized();
    }
    const Vector3 third = Vector3::Cross(twist, swing);
    // btMatrix3x3 takes its numbers row by row, so twist, swing and third end up as the x, y and z
    // columns.
    btMatrix3x3 basis(twist.x, swing.x, third.x, twist.y, swing.y, third.y, twist.z, swing.z, third.z);
    const btTransform& ownWorld = own->m_body->body->getWorldTransform();
    const Vector3 anchorWorld = t.TransformPoint(joint.anchor);
    const btQuaternion jointRotation = BodyQuaternion(t.rotation());
    btTransform jointWorld(jointRotation, BodyVector(anchorWorld));
    jointWorld.setBasis(jointWorld.getBasis() * basis);
    // The frame is relative to the Bullet body, whose pose includes the shape offset, so the
    // object's transform would not do here.
    const btTransform frameA = ownWorld.inverse() * jointWorld;
    auto made = std::make_unique<JointConstraint>();
    if (tied) {
        const btTransform frameB = other->m_body->body->getWorldTransform().inverse() * jointWorld;
        made->constraint =
            std::make_unique<btConeTwistConstraint>(*own->m_body->body, *other->m_body->body, frameA, frameB);
        made->connected = other;
    } else {
        made->constraint = std::make_unique<btConeTwistConstraint>(*own->m_body->body, frameA);
    }
    // The cone-twist constraint has one twist span for both directions, so the wider limit is
    // taken: -20 and 70 give 70 each way.
    const float twistSpan = std::max(std::fabs(joint.lowTwistLimit), std::fabs(joint.highTwistLimit));
    // Bullet's first swing span turns about the frame's z axis and the second about y, the swing
    // axis, which is why swing2Limit comes first. Each span is kept to at least one degree.
    made->constraint->setLimit(std::max(joint.swing2Limit, 1.0f) * Mathf::Deg2Rad,
                               std::max(joint.swing1Limit, 1.0f) * Mathf::Deg2Rad,
                               std::max(twistSpan, 1.0f) * Mathf::Deg2Rad);
    // The second argument turns collisions between the linked bodies off, hence the negation.
    m_bullet->world.addConstraint(made->constraint.get(), !joint.enableCollision);
    joint.m_constraint = std::move(made);
}

void PhysicsWorld::DropJoint(CharacterJoint& joint) {
    if (joint.m_constraint) {
        m_bullet->world.removeConstraint(joint.m_constraint->constraint.get());
        joint.m_constraint.reset();
    }
}

// Brings Bullet in line with the components. Bodies come first and joints last, because MakeJoint
// needs the bodies at both ends to exist already.
void PhysicsWorld::Refresh() {
    m_dirty = false;
    bool changed = false;
    for (Rigidbody* body : m_bodies) {
        const bool wanted = !body->m_isKinematic && body->gameObject().activeInHierarchy();
        const Collider* collider = ColliderOf(*body);
        // Stale means that the collider found now is not the one the body was built with, so the
        // shape has to be made again.
        const bool stale = body->m_body && body->m_body->collider != collider;
        if ((!wanted || stale) && body->m_body) {
            for (CharacterJoint* joint : m_joints) {
                if (joint->m_constraint) {
                    DropJoint(*joint);  // remade below against the bodies as they are now
                }
            }
            DropBody(*body);
            changed = true;
        }
        if (wanted && !body->m_body) {
            MakeBody(*body);
            m_simulated.push_back(body);
            changed = true;
        }
        if (body->m_body) {
            // Has to follow MakeBody: addRigidBody gives a body the Bullet world's own gravity,
            // which would otherwise replace the body's setting. It also carries later changes of
            // `gravity` or m_useGravity to bodies that already exist.
            body->m_body->body->setGravity(body->m_useGravity ? BodyVector(gravity) : btVector3(0, 0, 0));
        }
    }
    if (changed) {
        // Parents come before children, since StepBodies writes poses in this order and moving a
        // parent afterwards would carry along a child already placed.
        std::stable_sort(m_simulated.begin(), m_simulated.end(), [](const Rigidbody* a, const Rigidbody* b) {
            return Depth(a->transform()) < Depth(b->transform());
        });
        // Joints are all remade after a change: one that was pinned to the world because its
        // connected body was not simulated may now be tied to it.
        for (CharacterJoint* joint : m_joints) {
            DropJoint(*joint);
        }
    }
    for (CharacterJoint* joint : m_joints) {
        if (!joint->m_constraint) {
            MakeJoint(*joint);
        }
    }
}

void PhysicsWorld::StepBodies(float step) {
    if (m_dirty) {
        Refresh();
    }
    // The negated test turns away a NaN step as well as zero and negative ones. Pending pushes are
    // kept for the next step that runs.
    if (m_simulated.empty() || !(step > 0.0f)) {
        return;
    }
    for (Rigidbody* body : m_simulated) {
        btRigidBody& rb = *body->m_body->body;
        // A body with nothing pending is not activated here, so it can stay asleep.
        if (body->m_pendingImpulse != Vector3::zero() || body->m_pendingForce != Vector3::zero()) {
            const Vector3 change = body->m_pendingImpulse + body->m_pendingForce * step;
            rb.setLinearVelocity(rb.getLinearVelocity() + BodyVector(change));
            rb.activate(true);
            body->m_pendingImpulse = Vector3::zero();
            body->m_pendingForce = Vector3::zero();
        }
    }
    Sync();  // the static colliders where their transforms are
    // With no substeps allowed, Bullet advances by exactly `step` and carries no leftover time
    // into the next call.
    m_bullet->world.stepSimulation(step, 0, step);
    for (Rigidbody* body : m_simulated) {
        btRigidBody& rb = *body->m_body->body;
        // Drag of 0.5 over a step of 0.02 keeps 0.99 of the speed. The lower bound matters for
        // large values: drag 100 would give -1 and turn the body round, and gives 0 instead.
        const float linear = std::max(0.0f, 1.0f - step * body->drag);
        const float angular = std::max(0.0f, 1.0f - step * body->angularDrag);
        rb.setLinearVelocity(rb.getLinearVelocity() * linear);
        rb.setAngularVelocity(rb.getAngularVelocity() * angular);
        body->m_velocity = FromBodyVector(rb.getLinearVelocity());
        body->m_angularVelocity = FromBodyVector(rb.getAngularVelocity()) * Mathf::Rad2Deg;
        const btTransform& placed = rb.getWorldTransform();
        const Quaternion rotation = FromBodyQuaternion(placed.getRotation());
        body->transform().SetPositionAndRotation(
            FromBodyVector(placed.getOrigin()) - rotation * body->m_body->offset, rotation);
    }
    DispatchContacts();
}

namespace {

// Tells the receivers on the collider's object and its parents up to the body's object.
void TellContact(Collider& self, const Collision& collision, bool entered) {
    for (Transform* node = &self.transform(); node != nullptr; node = node->parent()) {
        GameObject& object = node->gameObject();
        object.ForEachComponent([&](Component& c) {
            if (auto* receiver = dynamic_cast<ICollisionReceiver*>(&c)) {
                entered ? receiver->OnCollisionEnter(collision) : receiver->OnCollisionStay(collision);
            }
        });
        // Checked after the object's receivers were told, so the body's object hears of the
        // contact and its parents do not. A collider with no body above it is reported all the way
        // up to the root.
        if (object.GetComponent<Rigidbody>() != nullptr) {
            return;
        }
    }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    m_contactsNow.clear();
    m_touches.clear();
    btCollisionDispatcher& dispatcher = m_bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps manifolds for pairs that are only close; a positive distance is a gap, not
        // a touch.
        if (manifold->getNumContacts() == 0 || manifold->getContactPoint(0).getDistance() > 0.0f) {
            continue;
        }
        // A pair is known by its two Bullet objects. If it is not in m_contacts, the list from the
        // previous dispatch, it is told as an enter, otherwise as a stay; a pair that parts and
        // touches again enters again.
        const std::pair<const void*, const void*> pair(manifold->getBody0(), manifold->getBody1());
        auto* colliderA = static_cast<Collider*>(manifold->getBody0()->getUserPointer());
        auto* colliderB = static_cast<Collider*>(manifold->getBody1()->getUserPointer());
        if (colliderA == nullptr || colliderB == nullptr) {
            continue;
        }
        m_contactsNow.push_back(pair);
        const btManifoldPoint& point = manifold->getContactPoint(0);
        // Bullet's normal points from B towards A.
        m_touches.push_back({colliderA, colliderB, FromBodyVector(point.m_normalWorldOnB),
                             FromBodyVector(point.getPositionWorldOnB()),
                             FromBodyVector(point.getPositionWorldOnA()),
                             std::find(m_contacts.begin(), m_contacts.end(), pair) == m_contacts.end()});
    }
    // This dispatch's pairs become the ones the next is compared with, and the old buffer is
    // cleared and reused then.
    std::swap(m_contacts, m_contactsNow);
    // Told after the scan: a receiver may switch off or destroy what it touched.
    for (const ContactTouch& touch : m_touches) {
        Collider* a = touch.a.Get();
        Collider* b = touch.b.Get();
        if (a != nullptr && b != nullptr) {
            // Each side is given the normal that points towards itself and the contact point on
            // the other, so the second call flips the normal and passes pointOnA.
            TellContact(*a, {b, &b->gameObject(), touch.normal, touch.pointOnB}, touch.entered);
        }
        // Both are fetched again because the receivers just told may have destroyed either of
        // them.
        a = touch.a.Get();
        b = touch.b.Get();
        if (a != nullptr && b != nullptr) {
            TellContact(*b, {a, &a->gameObject(), touch.normal * -1.0f, touch.pointOnA}, touch.entered);
        }
    }
}

}  // namespace kestrow::engine::physics
