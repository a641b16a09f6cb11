/*
 * Places the shield on its owner, scales it to the row's work radius and tints its sphere from its
 * hit points. The local player's Throw() announces the slot use and then runs the three-argument
 * Throw, which sets the scale; DoHurt triggers the tint. Init must have found the sphere node
 * first, or the tint does nothing.
 */
#include "battle/combat/EnergyShieldBehaviour.h"

#include "app/util/SceneObjectHelper.h"

namespace kestrow::battle {

using data::battle::EMotionType;

// Channels are given as 0-255 values divided into the 0-1 range: 56 becomes about 0.22, and the
// alpha of 55 also about 0.22.
const engine::Color EnergyShieldBehaviour::normalColor(56.0f / 255.0f, 164.0f / 255.0f, 240.0f / 255.0f,
                                                       55.0f / 255.0f);
const engine::Color EnergyShieldBehaviour::deathColor(1.0f, 0.0f, 0.0f, 0.5f);

void EnergyShieldBehaviour::Init() {
    SummonedBehaviourBase::Init();
    if (engine::Transform* node = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kSphereNode)) {
        m_sphereInstance = node->gameObject().GetComponent<engine::effects::ParticleSystem>();
    }
}

void EnergyShieldBehaviour::OnUpdate() {
    SummonedBehaviourBase::OnUpdate();
    const SummonedServices* live = services();
    if (live != nullptr && live->battle.BattleEnded()) {
        // The shield is only switched off here, not destroyed. Without services the battle's end
        // cannot be read and it stays visible.
        gameObject().SetActive(false);
    }
}

void EnergyShieldBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    // Only the local player's shield is placed and announced from here; for any other owner, or
    // none, the call just records the flag.
    if (!isMainPlayer) {
        return;
    }
    const engine::Vector3 position = owner->transform().position();
    transform().SetPositionAndRotation(position, owner->transform().rotation());
    SendUseSlot(engine::Vector3::zero(), message::CustomEnum::skill_normal, true,
                message::CustomEnum::motion_type_static);
    Throw(position, engine::Vector3::zero(), EMotionType::normalStaticAndTriggerMove);
}

void EnergyShieldBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                                  EMotionType motionType) {
    if (const auto& summoned = tableData()) {
        // The scale is uniform: a work radius of 3 gives (3, 3, 3). Without a row the object keeps
        // the scale it had.
        transform().SetLocalScale(engine::Vector3::one() * summoned->workRadius);
    }
    SummonedBehaviourBase::Throw(position, velocity, motionType);
}

void EnergyShieldBehaviour::DoHurt(float damage) {
    SummonedBehaviourBase::DoHurt(damage);
    // Comes after the base call, so the tint reads the record as the base left it.
    FadeColor();
}

void EnergyShieldBehaviour::FadeColor() {
    engine::effects::ParticleSystem* sphere = m_sphereInstance.Get();
    const auto* record = itemData();
    if (sphere == nullptr || record == nullptr) {
        return;
    }
    const float share = record->maxHP() > 0 ? record->hp() / record->maxHP() : 0.0f;
    sphere->main.startColor = engine::Color::Lerp(normalColor, deathColor, share);
}

}  // namespace kestrow::battle
