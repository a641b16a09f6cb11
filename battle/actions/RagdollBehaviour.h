#pragma once
// Turns a skinned body into a physics ragdoll and back, and throws it with one of four force
// patterns. Content places it on a body whose bones are named "Bip002 …" and calls the switch;
// the bodies are kinematic (driven by the animation) until the ragdoll starts.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine::animation {
class Animator;
}
namespace kestrow::engine::physics {
class BoxCollider;
class Rigidbody;
}  // namespace kestrow::engine::physics

namespace kestrow::battle {

class RagdollBehaviour final : public engine::Cloneable<RagdollBehaviour> {
public:
    enum class ForceType : int { None = 0, Back = 1, AllBack = 2, Explose = 3 };
    // Ragdoll bodies leave the hit-box and player layers for this one.
    static constexpr int kRagdollLayer = 20;

    float timeScale = 1;
    ForceType forceType = ForceType::AllBack;
    float rigidbodyDrag = 0.3f;
    float rigidbodyAngularDrag = 1;
    float headShotRatio = 300;
    float allbackRatio = 1300;
    float explosiveRatio = 500;
    float Pelvis = 1;
    float LThigh = 0.8f;
    float RThigh = 0.8f;
    float LCalf = 0.8f;
    float RCalf = 0.8f;
    float Neck = 0.8f;
    float Head = 0.8f;
    float LUpperArm = 0.8f;
    float RUpperArm = 0.8f;
    float LForearm = 0.8f;
    float RForearm = 0.8f;

    void Init();
    void SetRagdollActive(bool active, float repulseRatio);
    void EnableRagdoll(float repulseRatio);
    void DisableRagdoll();
    void AddForce(float repulseRatio);
    // Puts the bones back where the body stood when the ragdoll was made, at rest; a revived body
    // would otherwise keep the pose it fell in.
    void RestorePose();

    bool initialised() const { return m_init; }
    const std::vector<engine::Handle<engine::physics::Rigidbody>>& rigidbodies() const {
        return m_rigidbodyList;
    }
    const std::vector<engine::Handle<engine::physics::BoxCollider>>& hitBoxes() const {
        return m_boxColliders;
    }

protected:
    void Awake() override;

private:
    struct Bone {
        const char* node;
        engine::Handle<engine::physics::Rigidbody> RagdollBehaviour::*body;
        float RagdollBehaviour::*weight;
    };
    static const Bone kBones[];
    static const Bone* FindBone(std::string_view node);
    void Push(const engine::Handle<engine::physics::Rigidbody>& body, const engine::Vector3& force) const;

    std::vector<engine::Handle<engine::physics::Rigidbody>> m_rigidbodyList;
    std::vector<engine::Handle<engine::physics::BoxCollider>> m_boxColliders;
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> m_restPose;  // one per entry of m_rigidbodyList, local to its parent
    engine::Handle<engine::animation::Animator> m_animator;
    bool m_init = false;
    engine::Handle<engine::physics::Rigidbody> m_head;
    engine::Handle<engine::physics::Rigidbody> m_neck;
    engine::Handle<engine::physics::Rigidbody> m_pelvis;
    engine::Handle<engine::physics::Rigidbody> m_lThigh;
    engine::Handle<engine::physics::Rigidbody> m_rThigh;
    engine::Handle<engine::physics::Rigidbody> m_lCalf;
    engine::Handle<engine::physics::Rigidbody> m_rCalf;
    engine::Handle<engine::physics::Rigidbody> m_lUpperArm;
    engine::Handle<engine::physics::Rigidbody> m_rUpperArm;
    engine::Handle<engine::physics::Rigidbody> m_lForearm;
    engine::Handle<engine::physics::Rigidbody> m_rForearm;
};

}  // namespace kestrow::battle
