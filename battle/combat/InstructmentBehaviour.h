#pragma once
// The instrument: a placed device that flies on its placement parabola to its spot, unfolds and
// works, with an animation trigger for each step.

#include "battle/combat/ParabolaMove.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"

namespace kestrow::battle {

class InstructmentBehaviour final : public SummonedBehaviourBase {
public:
    static constexpr const char* kInstallTrigger = "transform";
    static constexpr const char* kWorkTrigger = "working";

    void OnInit() override;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void BeginInstall() override;
    void BeginWorking() override;
    void DoHurt(float damage) override;
    void HandleDelete() override;
    void OnUpdate() override;

    // An effect object the template may provide; destroyed with the instrument.
    engine::Handle<engine::GameObject> instructEffect;

private:
    engine::Handle<engine::animation::Animator> m_animator;
};

}  // namespace kestrow::battle
