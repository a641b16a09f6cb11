/*
 * Keeps a shield in its owner's left hand and takes it through showing, dropping and removal.
 * Drop() marks the shield as dropped and either falls at once or sets a deadline; Fall() detaches
 * it, pushes it away and sets the removal deadline. OnUpdate() polls these deadlines against real
 * time. The dropped flag is never cleared here, so a shield drops once, and later collider
 * refreshes keep the drop state.
 */
#include "battle/combat/RiotShieldBehaviour.h"

#include "app/events/EventNames.h"
#include "app/util/SceneObjectHelper.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

using data::battle::EMotionType;
using data::battle::ESummonedState;

const engine::Vector3 RiotShieldBehaviour::localPosition(0.1215364f, -0.05467929f, 0.03812354f);
const engine::Quaternion RiotShieldBehaviour::localRotateion =
    engine::Quaternion::Euler(engine::Vector3(109.762f, -110.577f, -28.9f));

namespace {

// Without services the clock reads 0.
float RealNow(const SummonedServices* services) {
    return services != nullptr ? services->Realtime() : 0.0f;
}

}  // namespace

IBattlePlayer* RiotShieldBehaviour::Owner() const {
    return OwnerEntity();
}

void RiotShieldBehaviour::ShowRenderers() {
    for (auto* renderer : gameObject().GetComponentsInChildren<engine::rendering::Renderer>(true)) {
        renderer->SetEnabled(true);
    }
}

void RiotShieldBehaviour::Throw() {
    IBattlePlayer* owner = Owner();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    if (!isMainPlayer) {
        return;
    }
    // The position is a placeholder: the overload ignores it and places the shield in the hand.
    Throw(engine::Vector3::zero(), engine::Vector3::zero(), EMotionType::stationary);
    SendUseSlot(engine::Vector3::zero(), message::CustomEnum::skill_active, false,
                message::CustomEnum::motion_type_static);
}

void RiotShieldBehaviour::Throw(const engine::Vector3& /*position*/, const engine::Vector3& velocity,
                                EMotionType /*motionType*/) {
    IBattlePlayer* owner = Owner();
    const bool ownersClient = owner != nullptr && owner->IsMainPlayer();
    if (ownersClient) {
        // The shield was made with its renderers off; its owner sees it at once.
        ShowRenderers();
    }
    if (owner != nullptr) {
        owner->SetRiotShieldDropped(false);
        transform().SetParent(&LeftHand(*owner), false);
        transform().SetLocalPosition(localPosition);
        transform().SetLocalRotation(localRotateion);
    }
    // The base receives the world position the shield has after being attached, not the caller's
    // argument.
    SummonedBehaviourBase::Throw(transform().position(), velocity, EMotionType::stationary);
    // Must come before ResetColliderState(), which returns early while no collider is cached.
    m_collider = gameObject().GetComponentInChildren<engine::physics::Collider>(true);
    if (!ownersClient) {
        // Attached at 20.00, the shield appears on other clients in the first update at or after
        // 20.05.
        m_showAt = RealNow(services()) + kShowDelay;
    }
    ResetColliderState();
}

void RiotShieldBehaviour::ResetColliderState() {
    engine::physics::Collider* collider = m_collider.Get();
    engine::physics::Rigidbody* rigid = body();
    const auto* record = itemData();
    if (record == nullptr || collider == nullptr || rigid == nullptr) {
        return;
    }
    if (m_isDropped) {
        SetDropState();
        return;
    }
    // Only these two states decide the collider: on for working, off for notActive. In another
    // state the collider and body stay as they are.
    if (record->summonedState != ESummonedState::working &&
        record->summonedState != ESummonedState::notActive) {
        return;
    }
    collider->SetEnabled(record->summonedState == ESummonedState::working);
    // A kinematic body follows the hand instead of gravity, and a trigger reports overlaps without
    // pushing what it touches.
    rigid->SetIsKinematic(true);
    collider->isTrigger = true;
}

// Hands the shield over to gravity. With its collider off it falls through the scenery rather than
// landing on it.
void RiotShieldBehaviour::SetDropState() {
    if (engine::physics::Collider* collider = m_collider.Get()) {
        collider->isTrigger = false;
        collider->SetEnabled(false);
    }
    if (engine::physics::Rigidbody* rigid = body()) {
        rigid->SetIsKinematic(false);
        rigid->SetUseGravity(true);
    }
}

void RiotShieldBehaviour::BeginWorking() {
    ResetColliderState();
    SummonedBehaviourBase::BeginWorking();
}

// A deletion only starts the drop; the object itself goes when the removal deadline passes in
// OnUpdate().
void RiotShieldBehaviour::HandleDelete() {
    Drop(false);
}

void RiotShieldBehaviour::Drop(bool isClientCancle) {
    if (m_isDropped) {
        return;
    }
    const SummonedServices* live = services();
    // Stays 0 without tables or a skill row, which makes the shield fall at once.
    float wait = 0;
    if (live != nullptr && live->tables) {
        if (const auto skill = live->tables->Skill(skillID)) {
            wait = skill->castAnimationTimeEvent;
        }
    }
    m_isDropped = true;
    // Only a cancel by the client is reported; a drop that came from a deletion sends nothing.
    if (isClientCancle) {
        if (auto* players = live != nullptr ? live->client.proxy<BattlePlayerProxy>() : nullptr) {
            players->SendCancleUseSkill(Now(), slotID, skillID, data ? data->id : 0);
        }
    }
    app::SceneObjectHelper::ChangeLayer(&gameObject(), kIngoreRaycastLayer, {}, true);
    if (wait <= 0) {
        Fall();
        return;
    }
    // With a wait of 0.4, a drop at 50.0 falls at about 50.4 and is removed at about 53.4.
    m_fallAt = RealNow(live) + wait;
}

void RiotShieldBehaviour::Fall() {
    m_fallAt = -1;
    // Comes before the push below, because a body that is still kinematic does not move by its
    // velocity.
    SetDropState();
    IBattlePlayer* owner = Owner();
    engine::Vector3 push = engine::Vector3::zero();
    if (owner != nullptr) {
        // Normalized before scaling, so the push always has length kPushSpeed: in the owner's axes
        // about (-5.5, -8.3, -0.6), mostly downwards.
        push = owner->transform().TransformDirection(engine::Vector3(-1.0f, -1.5f, -0.1f)).normalized() *
               kPushSpeed;
    }
    // Keeps the world pose, so the shield starts falling from where the hand held it.
    transform().SetParent(nullptr, true);
    // A drop may come before the show delay has run out; the shield must be visible by the time it
    // falls.
    if (owner == nullptr || !owner->IsMainPlayer()) {
        ShowRenderers();
    }
    if (owner != nullptr) {
        owner->SetRiotShieldDropped(true);
    }
    if (engine::physics::Rigidbody* rigid = body()) {
        rigid->SetVelocity(rigid->velocity() + push);
    }
    m_deleteAt = RealNow(services()) + kDeleteDelay;
}

void RiotShieldBehaviour::OnUpdate() {
    const float now = RealNow(services());
    if (m_showAt >= 0 && now >= m_showAt) {
        m_showAt = -1;
        ShowRenderers();
    }
    if (m_fallAt >= 0 && now >= m_fallAt) {
        Fall();
    }
    if (m_deleteAt >= 0 && now >= m_deleteAt) {
        m_deleteAt = -1;
        // Calls the base version by name: this class's HandleDelete() would only reach Drop(),
        // which returns at once for a dropped shield.
        MotionItemBehaviour::HandleDelete();
    }
}

void RiotShieldBehaviour::DoHurt(float damage) {
    const SummonedServices* live = services();
    auto* world = World();
    auto* main = world != nullptr ? AsLocalPlayer(world->mainPlayer()) : nullptr;
    const PlayerActionBehaviour* action = main != nullptr ? main->actionBehaviour() : nullptr;
    // The event goes out only when the local player is using this very shield, matched by its id;
    // the base handles the damage in either case.
    if (action != nullptr && data && action->isUsingRiot() && action->currentUsedSummonedUID() == data->id) {
        if (auto* registry = live != nullptr ? live->client.registryOrNull() : nullptr) {
            registry->SendEvent(app::event::names::Battle::Item::RIOT_HURT, framework::Body(damage));
        }
    }
    SummonedBehaviourBase::DoHurt(damage);
}

}  // namespace kestrow::battle
