/*
 * Sorts a battle start's first two teams into own side and enemy by looking for the player's uid
 * in team 0.
 */
#include "protocol/hall/MatchTeams.h"

#include <algorithm>

namespace kestrow::protocol::hall {

MatchSides SplitMatchTeams(const message::BattleStartInfoPush& push, std::int64_t ownHallUid) {
    MatchSides sides;
    const int count = push.teams_size();
    if (count == 0) {
        sides.noTeams = true;
        return sides;
    }
    const auto& first = push.teams(0).players();
    const bool ownInFirst = std::any_of(first.begin(), first.end(), [&](const message::MatchPlayerInfo& p) {
        return p.playeruid() == ownHallUid;
    });
    // With a single team this stays empty, so one side has no team: the enemies if the player is
    // in team 0, otherwise the teammates.
    const std::optional<int> second = count > 1 ? std::optional<int>(1) : std::nullopt;
    if (ownInFirst) {
        sides.teammates = 0;
        sides.enemies = second;
    } else {
        sides.teammates = second;
        sides.enemies = 0;
    }
    return sides;
}

}  // namespace kestrow::protocol::hall
