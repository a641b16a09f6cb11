/*
 * Looks up the local player through the scene proxy anew on each call, and the player's data
 * through that same lookup.
 */
#include "battle/hud/GameplayView.h"

#include "battle/player/LocalPlayer.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

ILocalPlayer* GameplayView::m_mainPlayer() const {
    KESTROW_PATCHABLE(GameplayView, m_mainPlayer);
    const auto* world = context().proxy<BattleSceneProxy>();
    return world != nullptr ? AsLocalPlayer(world->mainPlayer()) : nullptr;
}

// Null when there is no scene proxy or no local player, so callers check before use.
data::PlayerData* GameplayView::m_playerData() const {
    KESTROW_PATCHABLE(GameplayView, m_playerData);
    const ILocalPlayer* player = m_mainPlayer();
    return player != nullptr ? player->playerData() : nullptr;
}

}  // namespace kestrow::battle
