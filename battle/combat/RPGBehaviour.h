#pragma once
// The rocket: a rocket gun's shell that flies straight from the muzzle and hides on its first
// contact or when its flight time runs out; the flying knife, a skill's blade thrown straight at
// the point under the crosshair. The server's explosion brings the effect and the removal.

#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/physics/Collision.h"

namespace kestrow::battle {

class RPGBehaviour : public SummonedBehaviourBase, public engine::physics::ICollisionReceiver {
public:
    void Init() override;
    using SummonedBehaviourBase::Init;
    void Throw() override;
    using SummonedBehaviourBase::Throw;
    void OnFixedUpdate() override;
    void OnCollisionEnter(const engine::physics::Collision& contact) override;
};

class FlyKnifeBehaviour final : public RPGBehaviour {
public:
    // Layers 0, 4, 8, 10 and 19: what the knife's aim ray may stop at.
    static constexpr int kAimMask = 525585;
    static constexpr float kAimDistance = 1000.0f;

    void Throw() override;
    using RPGBehaviour::Throw;
};

// A thrown object that becomes a burning field: once working its mesh hides behind the work
// effect.
class FireSeaBehaviour final : public SummonedBehaviourBase {
public:
    void BeginWorking() override;
};

}  // namespace kestrow::battle
