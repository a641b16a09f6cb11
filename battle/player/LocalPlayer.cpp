/*
 * Finds the local-player face by a runtime cast, so a null pointer or any other kind of player
 * gives null, which callers must test for.
 */
#include "battle/player/LocalPlayer.h"

#include "battle/session/PlayerEntity.h"

namespace kestrow::battle {

ILocalPlayer* AsLocalPlayer(PlayerEntity* entity) {
    return dynamic_cast<ILocalPlayer*>(entity);
}

const ILocalPlayer* AsLocalPlayer(const PlayerEntity* entity) {
    return dynamic_cast<const ILocalPlayer*>(entity);
}

ILocalPlayer* AsLocalPlayer(IMainPlayerCtrl* player) {
    return dynamic_cast<ILocalPlayer*>(player);
}

const ILocalPlayer* AsLocalPlayer(const IMainPlayerCtrl* player) {
    return dynamic_cast<const ILocalPlayer*>(player);
}

}  // namespace kestrow::battle
