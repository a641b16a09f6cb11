/*
 * Finds the own and enemy team of a past battle in two passes over its teams, the second depending
 * on the index the first settled.
 */
#include "protocol/hall/BattleRecordSides.h"

#include <algorithm>

namespace kestrow::protocol::hall {

BattleRecordSides FindBattleRecordSides(const message::BattleRecordMsg& record) {
    BattleRecordSides sides;
    const int count = record.teams_size();
    if (count == 0)
        return sides;
    // Set before the search, as the fallback and so that the dereference below always has a value.
    sides.own = 0;
    for (int i = 0; i < count; ++i) {
        const auto& players = record.teams(i).records();
        if (std::any_of(players.begin(), players.end(),
                        [](const message::BattleRecordPlayerMsg& p) { return p.isself(); })) {
            sides.own = i;
            break;
        }
    }
    for (int i = 0; i < count; ++i) {
        // With own at 1 the enemy is 0; a single team leaves enemy empty.
        if (i != *sides.own) {
            sides.enemy = i;
            break;
        }
    }
    return sides;
}

}  // namespace kestrow::protocol::hall
