/*
 * Moves a placed object along the path held by parabolMove, by elapsed time instead of physics. On
 * the owner's client the argument-free Throw reports both ends of the path and then runs the other
 * Throw, which prepares collider, body and particles. OnUpdate sets the pose until installation is
 * over, while BeginInstall and BeginWorking fire the animator's triggers ahead of the base steps.
 */
#include "battle/combat/InstructmentBehaviour.h"

#include <algorithm>

#include "battle/combat/SummonedAim.h"
#include "engine/Object.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"

namespace kestrow::battle {

using data::battle::EMotionType;
using data::battle::ESummonedState;

void InstructmentBehaviour::OnInit() {
    SummonedBehaviourBase::OnInit();
    m_animator = gameObject().GetComponentInChildren<engine::animation::Animator>(true);
}

void InstructmentBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto* record = itemData();
    if (!isMainPlayer || record == nullptr) {
        return;
    }
    SendUseSlot(
        SummonedAim::PlacementRecord(*record, parabolMove.beginPosition(), parabolMove.beginRotation(),
                                     parabolMove.endPosition(), parabolMove.endRotation()),
        nullptr);
    // The base gets only the starting point, with zero velocity, because OnUpdate does all the
    // moving.
    Throw(parabolMove.beginPosition(), engine::Vector3::zero(), EMotionType::stationary);
}

void InstructmentBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                                  EMotionType motionType) {
    SummonedBehaviourBase::Throw(position, velocity, motionType);
    if (auto* collider = gameObject().GetComponentInChildren<engine::physics::Collider>(true)) {
        // As a trigger on a kinematic body without gravity, the object neither pushes others nor
        // drifts off the pose OnUpdate writes.
        collider->isTrigger = true;
    }
    if (engine::physics::Rigidbody* rigid = body()) {
        rigid->SetIsKinematic(true);
        rigid->SetUseGravity(false);
    }
    ChangeLayer();
    for (auto* particles : gameObject().GetComponentsInChildren<engine::effects::ParticleSystem>()) {
        // Looping keeps the particles running instead of ending after one cycle.
        particles->main.loop = true;
        particles->Play(false);
    }
}

void InstructmentBehaviour::BeginInstall() {
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->SetTrigger(kInstallTrigger);
    }
    SummonedBehaviourBase::BeginInstall();
}

void InstructmentBehaviour::BeginWorking() {
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->SetTrigger(kWorkTrigger);
    }
    SummonedBehaviourBase::BeginWorking();
}

void InstructmentBehaviour::DoHurt(float damage) {
    SummonedBehaviourBase::DoHurt(damage);
}

void InstructmentBehaviour::HandleDelete() {
    if (engine::GameObject* effect = instructEffect.Get()) {
        engine::Object::Destroy(effect);
    }
    // With the handle cleared, a repeated call finds no effect to destroy.
    instructEffect = nullptr;
    SummonedBehaviourBase::HandleDelete();
}

void InstructmentBehaviour::OnUpdate() {
    const auto* record = itemData();
    const SummonedServices* live = services();
    if (record == nullptr || !row() || live == nullptr) {
        return;
    }
    if (record->summonedState == ESummonedState::notActive ||
        record->summonedState == ESummonedState::installing) {
        // The pose is computed from the total time since createTime, not added up per frame, so a
        // slow or skipped frame causes no drift. In later states it is no longer written and the
        // object rests where it was last put.
        const float passed =
            SummonedAim::PassedTime(Now(), record->createTime, OwnedByMainPlayer(), live->battle.DelayTime());
        transform().SetPositionAndRotation(parabolMove.GetCurrentPosition(passed),
                                           parabolMove.GetCurrentRotateion(passed));
    }
    if (live->battle.BattleEnded()) {
        // Only hidden at the end of the battle; the effect is destroyed in HandleDelete.
        gameObject().SetActive(false);
    }
}

}  // namespace kestrow::battle
