#pragma once
// The riot shield: held in its owner's left hand with its collider a trigger that is on only while
// the shield works; dropped once (by its owner's cancel or the server's deletion), it waits the
// skill's cast event time, falls away from the owner and is removed 3 s later.

#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"

namespace kestrow::battle {

class RiotShieldBehaviour final : public SummonedBehaviourBase, public IRiotShield {
public:
    static const engine::Vector3 localPosition;
    static const engine::Quaternion localRotateion;
    static constexpr int kIngoreRaycastLayer = 2;
    // Seconds: the other clients show the shield this long after it is attached.
    static constexpr float kShowDelay = 0.05f;
    static constexpr float kDeleteDelay = 3.0f;
    static constexpr float kPushSpeed = 10.0f;

    // Only the drop's timers run here.
    void OnUpdate() override;
    void OnFixedUpdate() override {}
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void BeginWorking() override;
    void HandleDelete() override;
    void DoHurt(float damage) override;

    void ResetColliderState() override;
    void SetDropState();
    void Drop(bool isClientCancle) override;
    bool isDropped() const override { return m_isDropped; }

private:
    IBattlePlayer* Owner() const;
    void ShowRenderers();
    void Fall();

    engine::Handle<engine::physics::Collider> m_collider;
    bool m_isDropped = false;
    // Real-time deadlines of the routines; below 0: not running.
    float m_showAt = -1;
    float m_fallAt = -1;
    float m_deleteAt = -1;
};

}  // namespace kestrow::battle
