/*
 * Flies the hook locally while the server's record decides how the flight ends. On the owner's
 * client the argument-free Throw computes start and velocity, reports them and passes them to the
 * other Throw, which resets the flight-back flags. OnUpdate reads the record each frame and either
 * holds the hook at the target's chest or moves it back to startPosition. The rope is drawn after
 * that movement, so its end matches the hook's new place.
 */
#include "battle/combat/HookBehaviour.h"

#include <algorithm>
#include <cmath>

#include "app/util/SceneObjectHelper.h"
#include "battle/combat/SummonedAim.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace kestrow::battle {

using data::battle::EMotionType;
using data::battle::ESummonedState;

void HookBehaviour::Init() {
    m_rope = gameObject().GetComponentInChildren<engine::rendering::LineRenderer>(true);
    if (engine::rendering::LineRenderer* rope = m_rope.Get()) {
        // No points means no visible rope until OnUpdate gives it two ends.
        rope->SetPositionCount(0);
    }
    m_ropeLinkHookNode = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kRopeLinkNode);
    SummonedBehaviourBase::Init();
}

// Keeps the owner in a handle to spare the lookup. Once the handle no longer resolves, the owner
// is looked up again, and the result may be null.
IBattlePlayer* HookBehaviour::ownerPlayer() {
    if (IBattlePlayer* kept = m_ownerPlayer.Get()) {
        return kept;
    }
    IBattlePlayer* owner = OwnerEntity();
    m_ownerPlayer = owner;
    return owner;
}

void HookBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = tableData();
    // Clients that don't control the owner stop here, so a shot is reported once, by its shooter.
    if (!isMainPlayer || !summoned) {
        return;
    }
    const engine::Vector3 start = owner->transform().TransformPoint(
        owner->isSquat() ? summoned->createPosOffsetForSquat : summoned->createPosOffset);
    const SummonedServices* live = services();
    const std::optional<engine::Ray> aim =
        live != nullptr && live->crosshairRay ? live->crosshairRay() : std::nullopt;
    // Without a crosshair ray the shot goes straight ahead from the owner's body.
    const engine::Ray ray = aim ? *aim : engine::Ray(start, owner->transform().forward());
    // Past the thrower's own body, as the knife aims.
    const engine::Vector3 target = SummonedAim::PointPastOwner(ray, *owner, kAimDistance, kCanHitMask);
    // The order matters: LookAt turns the hook from its new position, and the velocity is then
    // taken from the resulting forward direction.
    transform().SetPosition(start);
    transform().LookAt(target);
    m_velocity = transform().forward().normalized() * summoned->throwSpeed;
    SendUseSlot(m_velocity, message::CustomEnum::skill_normal, false,
                message::CustomEnum::motion_type_straightLine);
    Throw(start, m_velocity, EMotionType::straight);
}

void HookBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                          EMotionType motionType) {
    // Remembered as the place where a flight back ends. Clearing both flags lets a hook that has
    // already returned be thrown again.
    startPosition = position;
    m_clientControlBack = false;
    m_clientControlBackFinish = false;
    // A zero velocity has no direction to look along, so the present rotation stays.
    if (velocity.sqrMagnitude() > 0) {
        transform().SetRotation(engine::Quaternion::LookRotation(velocity));
    }
    SummonedBehaviourBase::Throw(position, velocity, motionType);
}

void HookBehaviour::BeginWorking() {
    // The hook keeps its flight: only the work effect plays here.
    const auto& summoned = tableData();
    const SummonedServices* live = services();
    if (!summoned || summoned->workEffect <= 0 || live == nullptr || !live->playEffect) {
        return;
    }
    // The effect may arrive after the hook is gone; the callback therefore goes through a handle
    // instead of a raw this.
    live->playEffect(summoned->workEffect, transform(),
                     [self = engine::Handle<HookBehaviour>(this)](engine::GameObject* effect) {
                         if (HookBehaviour* hook = self.Get(); hook != nullptr && effect != nullptr) {
                             hook->m_installParticles = effect;
                         }
                     });
}

IBattlePlayer* HookBehaviour::TargetPlayer() const {
    const auto* record = itemData();
    BattleSceneProxy* world = World();
    // Player ids start at 1 here; a lower value means that no player was hit.
    if (record == nullptr || world == nullptr || record->targetID < 1) {
        return nullptr;
    }
    auto* target = AsBattlePlayer(world->GetPlayer(record->targetID));
    const SummonedServices* live = services();
    if (target != nullptr && target->IsMainPlayer() && live != nullptr && live->battle.ReplayPlaying()) {
        // The replay shows its copy of the local player.
        target = AsBattlePlayer(world->GetPlayer(BattlePlayerProxy::kReplayCopyId));
    }
    return target;
}

void HookBehaviour::OnUpdate() {
    const auto* record = itemData();
    IBattlePlayer* owner = ownerPlayer();
    if (!m_clientControlBack && record != nullptr) {
        // From the working state on, the position is set by hand, so the body turns kinematic to
        // keep physics from moving it too.
        if (!m_clientControlBackFinish && record->summonedState == ESummonedState::working) {
            if (engine::physics::Rigidbody* rigid = body()) {
                rigid->SetIsKinematic(true);
            }
            // Once set, this flag closes the whole block until the next Throw: a target that
            // arrives later no longer catches the hook.
            if (record->targetID == 0) {
                m_clientControlBack = true;
            }
        }
        // Does not wait for the working state: the hook jumps to the chest as soon as the record
        // names a player, and follows that player each frame.
        if (!m_clientControlBack && record->targetID >= 1) {
            if (IBattlePlayer* target = TargetPlayer(); target != nullptr && owner != nullptr) {
                transform().SetPosition(ChestPosition(*target));
            }
        }
    }
    if (m_clientControlBack && !m_clientControlBackFinish) {
        const engine::Vector3 offset = startPosition - transform().position();
        if (offset.sqrMagnitude() < kBackArrival) {
            m_clientControlBackFinish = true;
        } else {
            const auto& summoned = tableData();
            const float speed = summoned ? summoned->throwSpeed : 0.0f;
            // Capped by the distance left so that the hook can't overshoot: at speed 20 and a
            // frame of 0.05 s the step would be 1, but with 0.4 left it is 0.4. Without a row the
            // speed is 0 and the hook stays put.
            const float step = std::min(speed * engine::Time::deltaTime(), offset.magnitude());
            transform().SetPosition(transform().position() + offset.normalized() * step);
        }
    }
    engine::rendering::LineRenderer* rope = m_rope.Get();
    if (rope != nullptr && owner != nullptr) {
        rope->SetPositionCount(2);
        rope->SetPosition(0, RightHand(*owner).position());
        const engine::Transform* link = m_ropeLinkHookNode.Get();
        // A model without the link node gets the rope's end at the hook's own position.
        rope->SetPosition(1, link != nullptr ? link->position() : transform().position());
    }
}

}  // namespace kestrow::battle
