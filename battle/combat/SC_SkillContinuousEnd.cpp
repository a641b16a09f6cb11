/*
 * Puts a slot back to the normal cast type through a single weapons call, once the local player is
 * known to have that slot.
 */
#include "battle/combat/SC_SkillContinuousEnd.h"

#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "data/battle/PlayerData.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

SC_SkillContinuousEnd::SC_SkillContinuousEnd(framework::Context client, std::weak_ptr<ReplayManager> replay)
    : m_world(std::move(client), std::move(replay)) {}

void SC_SkillContinuousEnd::ProcessMsg() {
    if (!msg) {
        return;
    }
    ILocalPlayer* main = m_world.mainPlayer();
    const data::PlayerData* own = main != nullptr ? main->playerData() : nullptr;
    // A null main gives a null own, so main needs no test of its own below. A missing player and
    // an unknown slot share this log line.
    if (own == nullptr || own->GetSlotInfo(msg->slotid()) == nullptr) {
        framework::LogComponent::LogException(
            nullptr, "SCP_SkillContinuousEnd: the local player has no slot {0}; ignored", msg->slotid());
        return;
    }
    main->weapons().SetSkillCastType(msg->slotid(), data::battle::SkillCastType::skill_normal,
                                     msg->lastcasttime(), msg->continuouslastcasttime());
}

}  // namespace kestrow::battle
