/*
 * Tells who left a battle by comparing the players present now with the names remembered from
 * earlier calls.
 */
#include "shell/RunRoster.h"

#include <fmt/format.h>

#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

void RunRoster::Watch(const framework::Context& client, const Report& report) {
    const auto* world = client.proxy<battle::BattleSceneProxy>();
    // A world on its way out (the battle's end) loses everyone at once: nobody left then.
    if (world == nullptr || world->mainPlayer() == nullptr) {
        return;
    }
    for (int id = 1; id <= kMostPlayerId; ++id) {
        const battle::PlayerEntity* player = world->GetPlayer(id);
        const auto* values =
            player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        // The name is stored while the player is present, because the entity can no longer supply
        // it afterwards. Data of another type counts as absent.
        if (values != nullptr) {
            m_known[id] = values->name();
            continue;
        }
        // If id 3 was stored as "Bo" and is now absent, "player Bo (3) left the room" is reported;
        // erasing the entry keeps the next call silent.
        if (const auto it = m_known.find(id); it != m_known.end()) {
            report(fmt::format("battle: player {} ({}) left the room", it->second, id));
            m_known.erase(it);
        }
    }
}

}  // namespace kestrow::app
