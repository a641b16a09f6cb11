/*
 * Ends a battle on screen without result panels: it logs the outcome for the local player's camp,
 * has the player show its end view and starts a delayed return to the hall. The delayed step holds
 * weak handles, so it does nothing once the battle or the states are gone.
 */
#include "shell/BattleEndStandIn.h"

#include <fmt/format.h>

#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"

namespace kestrow::app {

BattleEndStandIn::BattleEndStandIn(framework::Context client, GameStatesHandle states)
    : m_client(std::move(client)), m_states(std::move(states)) {}

// The world, the player and its data may each be missing; the camp then counts as 0 and the
// outcome is still logged.
void BattleEndStandIn::Show(std::int32_t winTeam) {
    auto* world = m_client.proxy<battle::BattleSceneProxy>();
    battle::PlayerEntity* local = world != nullptr ? world->mainPlayer() : nullptr;
    const auto* own = local != nullptr ? local->playerData() : nullptr;
    const auto outcome =
        battle::ResultOutcome(winTeam, own != nullptr ? static_cast<std::int32_t>(own->camp()) : 0);
    engine::LogInfo(fmt::format("Battle end: {} (winning camp {}); back to the hall in {} s",
                                battle::BattleOutcomeName(outcome), winTeam, kBackToHallSeconds));
    // The end view shows the local player: its machines rest and one last frame goes out.
    if (local != nullptr) {
        local->DisplayInBattleEndView();
    }
    auto* registry = m_client.registryOrNull();
    if (registry == nullptr) {
        return;
    }
    // Only this battle's end leads out: the world it ended in must still be the one played.
    std::weak_ptr<battle::BattleSceneProxy> battle = registry->GetProxyHandle<battle::BattleSceneProxy>();
    // The world's handle expires when its battle is released, so a player who left within the 3
    // seconds, perhaps into another battle, is not pulled out.
    registry->StartTask(
        framework::Task::Seconds(kBackToHallSeconds, framework::Callback<>([states = m_states, battle] {
                                     auto live = states.lock();
                                     if (live != nullptr && !battle.expired() && live->isInBattle()) {
                                         live->ReturnToHallFromBattle(false);
                                     }
                                 })));
}

}  // namespace kestrow::app
