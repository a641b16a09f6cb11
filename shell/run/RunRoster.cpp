#include "shell/run/RunRoster.h"

#include <fmt/format.h>

#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

void RunRoster::Watch(const framework::Context& client, const Report& report) {
    // A reconnect under way has its start time; the room's answer clears it.
    const auto* session = client.proxy<battle::GamePlayLoginProxy>();
    const bool reconnecting = session != nullptr && session->connectTime() >= 0;
    if (reconnecting != m_reconnecting) {
        m_reconnecting = reconnecting;
        // A window closes as well when the room is given up: only a session still on says "back".
        if (reconnecting) {
            report("battle: link to the room lost, reconnecting");
        } else if (session != nullptr) {
            report(session->linkGivenUp() ? "battle: link to the room given up" : "battle: back in the room");
        }
    }
    const auto* world = client.proxy<battle::BattleSceneProxy>();
    // A world on its way out (the battle's end) loses everyone at once: nobody left then.
    if (world == nullptr || world->mainPlayer() == nullptr) {
        return;
    }
    for (int id = 1; id <= kMostPlayerId; ++id) {
        const battle::PlayerEntity* player = world->GetPlayer(id);
        const auto* values =
            player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        if (values != nullptr) {
            m_known[id] = values->name();
            continue;
        }
        if (const auto it = m_known.find(id); it != m_known.end()) {
            report(fmt::format("battle: player {} ({}) left the room", it->second, id));
            m_known.erase(it);
        }
    }
}

}  // namespace kestrow::app
