#pragma once
// The energy shield: a sphere at its owner's position, as large as the row's work radius, whose
// colour goes from the normal to the death colour as it loses hit points; gone at battle end.

#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/effects/ParticleSystem.h"

namespace kestrow::battle {

class EnergyShieldBehaviour final : public SummonedBehaviourBase {
public:
    static const engine::Color normalColor;
    static const engine::Color deathColor;
    static constexpr const char* kSphereNode = "Sphere_instance";

    void Init() override;
    using SummonedBehaviourBase::Init;
    void OnUpdate() override;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void DoHurt(float damage) override;
    void FadeColor();

private:
    engine::Handle<engine::effects::ParticleSystem> m_sphereInstance;
};

}  // namespace kestrow::battle
