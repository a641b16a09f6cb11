#pragma once
// The grenade: a body its owner throws along the camera's aim. The owner's client computes and
// reports the throw and flies the body; other clients fly it from the server's start values; the
// server's explosion ends it. Bouncing grenades slow on each contact, others hide on their first.

#include <vector>

#include "battle/combat/SummonedBehaviourBase.h"
#include "config/rows/BattleRows.h"
#include "engine/Handle.h"
#include "engine/physics/Collision.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

class GrenadeBehaviour : public SummonedBehaviourBase, public engine::physics::ICollisionReceiver {
public:
    static constexpr int kPlayerLayer = 9;
    static constexpr int kMainPlayerLayer = 12;

    void Init() override;
    using SummonedBehaviourBase::Init;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& speed,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;

    // The landing point of a throw: the predicted path's last point, zero without a path.
    engine::Vector3 GetTargetPosition(const engine::Vector3& throwPosition,
                                      const engine::Vector3& velocityVector,
                                      const config::TableMotion& tableMotion);
    // The first contact with another body, and each physics step of a lasting one.
    void OnCollisionEnter(const engine::physics::Collision& contact) override;
    void OnCollisionStay(const engine::physics::Collision& contact) override;

    const engine::Vector3& targetPosition() const { return m_targetPosition; }

    engine::Handle<engine::rendering::TrailRenderer> trail;
    float trailTime = 0;

private:
    static bool OnPlayerLayer(const engine::GameObject* object);

    engine::Vector3 m_targetPosition;
    // The predicted path's scratch, kept for its capacity.
    std::vector<engine::Vector3> m_path;
};

}  // namespace kestrow::battle
