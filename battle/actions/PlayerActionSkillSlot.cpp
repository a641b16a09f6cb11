/*
 * Hands out ids for the objects a player's casts make, and remembers the latest.
 */
#include "battle/actions/PlayerActionSkillSlot.h"

namespace kestrow::battle {

std::int32_t PlayerActionSkillSlot::NextSummonedUID(std::int32_t playerID) {
    // For player 20000 the ids run from 20001 to 29999, then start again at 20001.
    const std::int32_t uid = playerID + (m_summonedIndex % 9999) + 1;
    m_summonedIndex += 1;
    m_usedSummonedUID = uid;
    return uid;
}

}  // namespace kestrow::battle
