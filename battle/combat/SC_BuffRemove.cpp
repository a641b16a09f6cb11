/*
 * Queues a buff removal under its player until the packet's server time, then passes it to that
 * player's buff behaviour. The player is looked up when the removal runs, not when it arrives, so
 * one who left in between ends in the warning.
 */
#include "battle/combat/SC_BuffRemove.h"

#include <fmt/format.h>

#include "battle/player/BattlePlayer.h"
#include "battle/player/PlayerBuffs.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Log.h"

namespace kestrow::battle {

SC_BuffRemove::SC_BuffRemove(framework::Context client) : m_client(std::move(client)) {}

void SC_BuffRemove::ProcessMsg() {
    if (msg) {
        AddPendingFrame(msg->servertime(), msg->playeruid(), false);
    }
}

void SC_BuffRemove::DoExecute(const std::shared_ptr<const message::SCP_BuffRemove>& removal) {
    if (!removal) {
        return;
    }
    auto* world = m_client.proxy<BattleSceneProxy>();
    auto* player = world != nullptr ? AsBattlePlayer(world->GetPlayer(removal->playeruid())) : nullptr;
    if (player == nullptr) {
        engine::LogWarning(
            fmt::format("Battle: buff {} removal for player {}, who is not in the battle; ignored",
                        removal->buffid(), removal->playeruid()));
        return;
    }
    // The engine reports an instance the player does not carry.
    if (IPlayerBuffBehaviour* buffs = player->buffBehaviour()) {
        // Skill, buff and caster ids go together to name the instance. A player without a buff
        // behaviour is passed over with no line.
        buffs->RemoveBuff(removal->skillid(), removal->buffid(), removal->castplayeruid());
    }
}

}  // namespace kestrow::battle
