/*
 * Switches a character between animator-driven bones and a physics ragdoll. Init gathers the
 * rigidbodies, their rest poses, the named bones and the hit boxes, and the other methods work
 * from those lists. SetRagdollActive leads either to EnableRagdoll, which frees the bodies and
 * ends by pushing them through AddForce, or to DisableRagdoll, which gives the bones back to the
 * animator. RestorePose is a separate step that neither path takes by itself.
 */
#include "battle/actions/RagdollBehaviour.h"

#include <algorithm>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace kestrow::battle {

using engine::physics::BoxCollider;
using engine::physics::Collider;
using engine::physics::Rigidbody;

// The bones in the order the full-back push walks them, each with its weight.
const RagdollBehaviour::Bone RagdollBehaviour::kBones[] = {
    {"Bip002 Head", &RagdollBehaviour::m_head, &RagdollBehaviour::Head},
    {"Bip002 Neck", &RagdollBehaviour::m_neck, &RagdollBehaviour::Neck},
    {"Bip002 Pelvis", &RagdollBehaviour::m_pelvis, &RagdollBehaviour::Pelvis},
    {"Bip002 R Calf", &RagdollBehaviour::m_rCalf, &RagdollBehaviour::RCalf},
    {"Bip002 L Calf", &RagdollBehaviour::m_lCalf, &RagdollBehaviour::LCalf},
    {"Bip002 R Forearm", &RagdollBehaviour::m_rForearm, &RagdollBehaviour::RForearm},
    {"Bip002 L Forearm", &RagdollBehaviour::m_lForearm, &RagdollBehaviour::LForearm},
    {"Bip002 R Thigh", &RagdollBehaviour::m_rThigh, &RagdollBehaviour::RThigh},
    {"Bip002 L Thigh", &RagdollBehaviour::m_lThigh, &RagdollBehaviour::LThigh},
    {"Bip002 R UpperArm", &RagdollBehaviour::m_rUpperArm, &RagdollBehaviour::RUpperArm},
    {"Bip002 L UpperArm", &RagdollBehaviour::m_lUpperArm, &RagdollBehaviour::LUpperArm},
};

// The match is exact and case-sensitive. A body with any other name still joins the ragdoll but
// fills no bone member, so the Back and AllBack pushes never reach it.
const RagdollBehaviour::Bone* RagdollBehaviour::FindBone(std::string_view node) {
    for (const Bone& bone : kBones) {
        if (node == bone.node) {
            return &bone;
        }
    }
    return nullptr;
}

void RagdollBehaviour::Awake() {
    Init();
}

// Clearing the lists first lets a repeated call rebuild them instead of doubling them.
// SetRagdollActive calls this itself when Awake has not run yet.
void RagdollBehaviour::Init() {
    m_init = true;
    m_boxColliders.clear();
    m_rigidbodyList.clear();
    m_restPose.clear();
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(false)) {
        body->SetIsKinematic(true);
        m_rigidbodyList.emplace_back(body);
        // Filled in step with m_rigidbodyList, so one index means the same body in both;
        // RestorePose depends on that.
        m_restPose.push_back({body->transform().localPosition(), body->transform().localRotation()});
        if (const Bone* bone = FindBone(body->gameObject().name())) {
            this->*(bone->body) = engine::Handle<Rigidbody>(body);
        }
    }
    m_animator =
        engine::Handle<engine::animation::Animator>(gameObject().GetComponent<engine::animation::Animator>());
    for (BoxCollider* box : gameObject().GetComponentsInChildren<BoxCollider>(true)) {
        // A box on the same object as a rigidbody belongs to the ragdoll and is switched in the
        // body loops. The boxes kept here work the other way round: off while the ragdoll runs, on
        // when it ends.
        if (box->gameObject().GetComponent<Rigidbody>() == nullptr) {
            m_boxColliders.emplace_back(box);
        }
    }
}

void RagdollBehaviour::SetRagdollActive(bool active, float repulseRatio) {
    if (!m_init) {
        Init();
    }
    if (active) {
        EnableRagdoll(repulseRatio);
    } else {
        DisableRagdoll();
    }
}

void RagdollBehaviour::EnableRagdoll(float repulseRatio) {
    // An enabled animator would go on writing the bone transforms that the physics is about to
    // move.
    if (auto* animator = m_animator.Get()) {
        animator->SetEnabled(false);
    }
    for (const auto& box : m_boxColliders) {
        if (box) {
            box->SetEnabled(false);
        }
    }
    for (const auto& handle : m_rigidbodyList) {
        Rigidbody* body = handle.Get();
        if (body == nullptr) {
            continue;
        }
        body->gameObject().SetLayer(kRagdollLayer);
        if (auto* collider = body->gameObject().GetComponent<Collider>()) {
            collider->SetEnabled(true);
        }
        body->SetIsKinematic(false);
        body->WakeUp();
        body->drag = rigidbodyDrag;
        body->angularDrag = rigidbodyAngularDrag;
    }
    // Has to follow the loop, because a kinematic body does not respond to forces.
    AddForce(repulseRatio);
}

void RagdollBehaviour::DisableRagdoll() {
    for (const auto& handle : m_rigidbodyList) {
        Rigidbody* body = handle.Get();
        if (body == nullptr) {
            continue;
        }
        if (auto* collider = body->gameObject().GetComponent<Collider>()) {
            collider->SetEnabled(false);
        }
        body->SetIsKinematic(true);
        body->WakeUp();
    }
    for (const auto& box : m_boxColliders) {
        if (box) {
            box->SetEnabled(true);
        }
    }
    // Comes after the bodies are kinematic again, so animation and simulation never drive the same
    // bones together.
    if (auto* animator = m_animator.Get()) {
        animator->SetEnabled(true);
    }
}

void RagdollBehaviour::RestorePose() {
    for (std::size_t i = 0; i < m_rigidbodyList.size() && i < m_restPose.size(); ++i) {
        Rigidbody* body = m_rigidbodyList[i].Get();
        if (body == nullptr) {
            continue;
        }
        body->transform().SetLocalPositionAndRotation(m_restPose[i].position, m_restPose[i].rotation);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void RagdollBehaviour::Push(const engine::Handle<Rigidbody>& body, const engine::Vector3& force) const {
    if (Rigidbody* live = body.Get()) {
        live->AddForce(force);
    }
}

// repulseRatio scales the AllBack push only; Back and Explose use their own ratio fields unscaled.
void RagdollBehaviour::AddForce(float repulseRatio) {
    const engine::Transform& node = transform();
    switch (forceType) {
        case ForceType::Back:
            Push(m_head, -node.forward() * headShotRatio);
            break;
        case ForceType::AllBack: {
            engine::Vector3 flat = node.forward();
            // Drops a downward tilt but keeps an upward one. A forward of (0, -0.6, 0.8) becomes
            // (0, 0, 0.8) and, normalized, (0, 0, 1), so the push loses no strength.
            flat.y = std::max(flat.y, 0.0f);
            flat = flat.normalized();
            for (const Bone& bone : kBones) {
                // With the default fields and a repulseRatio of 1, the pelvis gets 1 * 1300 = 1300
                // and every other bone 0.8 * 1300 = 1040.
                Push(this->*(bone.body), flat * (this->*(bone.weight)) * allbackRatio * repulseRatio);
            }
            break;
        }
        case ForceType::Explose: {
            const engine::Vector3 centre = node.position() + node.forward() * 2.0f;
            // Walks the full body list rather than kBones, so bodies without a named bone are
            // thrown too.
            for (const auto& handle : m_rigidbodyList) {
                if (Rigidbody* body = handle.Get()) {
                    body->AddExplosionForce(explosiveRatio, centre, 4.0f);
                }
            }
            break;
        }
        case ForceType::None:
            break;
    }
}

}  // namespace kestrow::battle
