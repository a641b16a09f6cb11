/*
 * Computes a lock's remaining time and, for a visor lock, looks its target up in the battle scene
 * at each call.
 */
#include "battle/session/LockTargets.h"

#include <algorithm>

#include "battle/session/BattleSceneProxy.h"
#include "config/constants/BattleRoomConfig.h"
#include "data/battle/PlayerData.h"

namespace kestrow::battle {

// Floored at zero: a 3 s lock made at time 10 has 1 s left at 12 and 0 from 13 on. The duration is
// a virtual call, so a visor lock uses its own.
float SkillLockTarget::triggerCD(float gameTime) const {
    return std::max(0.0f, triggerDuration() - elapse(gameTime));
}

PlayerEntity* VisorLockTarget::player() const {
    const auto world = m_world.lock();
    return world != nullptr ? world->GetPlayer(targetId) : nullptr;
}

float VisorLockTarget::triggerDuration() const {
    return static_cast<float>(config::BattleRoomConfig::tacticalVisorLockTime()) * 0.001f;
}

bool VisorLockTarget::hasBuf() const {
    const PlayerEntity* target = player();
    const auto* values =
        target != nullptr ? dynamic_cast<const data::PlayerData*>(target->data.get()) : nullptr;
    return values != nullptr && values->spyMarkMine;
}

}  // namespace kestrow::battle
