/*
 * Asks the battle clock, the local player's action state and its data in turn, and answers true,
 * meaning the player may not act, at the first that forbids it; a source that is absent forbids
 * nothing, so with none of them the answer is false.
 */
#include "battle/player/PlayerFrozen.h"

#include "battle/player/MainPlayerParts.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

bool IsMainPlayerFrozen(const framework::Context& client) {
    if (const auto* info = client.proxy<BattleInfoProxy>()) {
        const data::BattleTimeData& time = info->timeData();
        switch (time.state()) {
            case data::EBattleTimeState::READY:
            case data::EBattleTimeState::END:
                return true;
            case data::EBattleTimeState::WAITTING:
                // Waiting freezes the player only once the elapsed value is above -1: at -0.5 it
                // is frozen, at -3 the later checks decide.
                if (time.elapse() > -1) {
                    return true;
                }
                break;
            default:
                break;
        }
    }
    const auto* world = client.proxy<BattleSceneProxy>();
    const auto* player =
        world != nullptr ? dynamic_cast<const IMainPlayerCtrl*>(world->mainPlayer()) : nullptr;
    const MainPlayerState* state = player != nullptr ? player->mainPlayerState() : nullptr;
    if (state != nullptr && state->actionStateType() == EActionState::PlaySaving) {
        return true;
    }
    const auto* players = client.get<data::GameDataManager>();
    const data::PlayerData* own = players != nullptr ? players->mainPlayerData() : nullptr;
    return own != nullptr && !own->canMotion();
}

}  // namespace kestrow::battle
