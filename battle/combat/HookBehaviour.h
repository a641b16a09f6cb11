#pragma once
// The hook: shot straight along its owner's aim with a rope to the owner's right hand; it sticks
// to the chest of the player the server names, or flies back to where it was shot from when the
// server's status reaches working without a target.

#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

class HookBehaviour final : public SummonedBehaviourBase {
public:
    static constexpr const char* kRopeLinkNode = "lineLinkNode";
    // Everything a shot can hit: default, water, terrain, hit boxes and enemy summoned objects.
    static constexpr int kCanHitMask = 525585;
    static constexpr float kAimDistance = 1000.0f;
    // Squared metres: closer than 0.1 m the flight back ends.
    static constexpr float kBackArrival = 0.01f;

    void Init() override;
    using SummonedBehaviourBase::Init;
    // Moves the hook and redraws the rope.
    void OnUpdate() override;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void BeginWorking() override;

    IBattlePlayer* ownerPlayer();
    bool flyingBack() const { return m_clientControlBack; }
    bool flightBackFinished() const { return m_clientControlBackFinish; }

    engine::Vector3 startPosition;

private:
    IBattlePlayer* TargetPlayer() const;

    engine::Handle<engine::rendering::LineRenderer> m_rope;
    engine::Handle<engine::Transform> m_ropeLinkHookNode;
    engine::Handle<IBattlePlayer> m_ownerPlayer;
    engine::Vector3 m_velocity;
    bool m_clientControlBack = false;
    bool m_clientControlBackFinish = false;
};

}  // namespace kestrow::battle
