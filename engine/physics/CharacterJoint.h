#pragma once
// A ball-and-socket joint with a twist and two swing limits (a ragdoll's shoulder or hip),
// between the body on its own object and `connectedBody`. It holds only while its own body is
// dynamic: to the connected body when that is dynamic too, else to the point in the world where
// the anchor was when the joint took hold. Angles in degrees; the anchor in the object's local
// space, the axes too (twist about `axis`, swing 1 about `swingAxis`, swing 2 about their cross).

#include <memory>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Rigidbody.h"

namespace kestrow::engine::physics {

class PhysicsWorld;
struct JointConstraint;

class CharacterJoint final : public Cloneable<CharacterJoint> {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Handle<Rigidbody> connectedBody;
    Vector3 anchor = Vector3::zero();
    Vector3 axis{1.0f, 0.0f, 0.0f};
    Vector3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;
    bool enableCollision = false;

    // Whether the joint holds its body now.
    bool isHolding() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;  // while enabled
    std::unique_ptr<JointConstraint> m_constraint;
};

}  // namespace kestrow::engine::physics
