/*
 * Finds the player interface behind a world entity by a checked cast; null gives null.
 */
#include "battle/player/BattlePlayer.h"

namespace kestrow::battle {

IBattlePlayer* AsBattlePlayer(BattleEntity* entity) {
    return dynamic_cast<IBattlePlayer*>(entity);
}

const IBattlePlayer* AsBattlePlayer(const BattleEntity* entity) {
    return dynamic_cast<const IBattlePlayer*>(entity);
}

}  // namespace kestrow::battle
