/*
 * Locates the sides of a scoreboard and derives the outcome from them. FindBattleResultSides first
 * turns the player's uid into a team id, then runs FirstTeam with different predicates;
 * BattleResultWinState compares the win flags of the two sides it found.
 */
#include "protocol/hall/BattleResultSides.h"

#include <algorithm>

namespace kestrow::protocol::hall {
namespace {

bool HoldsPlayer(const message::BattleResultTeamScore& team, std::int64_t uid) {
    const auto& players = team.playerscores();
    return std::any_of(players.begin(), players.end(),
                       [&](const message::BattleResultPlayerScore& p) { return p.playeruid() == uid; });
}

// Returns the position of the first match in scoreboard order, or empty when nothing matches or
// there are no entries.
template <typename Predicate>
std::optional<int> FirstTeam(const message::BattleResultScore& score, Predicate matches) {
    for (int i = 0; i < score.teamscore_size(); ++i) {
        if (matches(score.teamscore(i)))
            return i;
    }
    return std::nullopt;
}

}  // namespace

BattleResultSides FindBattleResultSides(const message::BattleResultScore& score, std::int64_t ownHallUid) {
    BattleResultSides sides;
    if (const auto own = FirstTeam(score, [&](const auto& team) { return HoldsPlayer(team, ownHallUid); })) {
        sides.ownTeamFound = true;
        sides.ownTeamId = score.teamscore(*own).teamid();
    }
    // Read only after the uid search, since both sides depend on it. If teams 1 and 2 both lack
    // the uid, the id stays 0: teammate is empty and enemy is position 0.
    const auto id = sides.ownTeamId;
    sides.teammate = FirstTeam(score, [&](const auto& team) { return team.teamid() == id; });
    sides.enemy = FirstTeam(score, [&](const auto& team) { return team.teamid() != id; });
    sides.teamA = FirstTeam(score, [](const auto& team) { return team.teamid() == 1; });
    sides.teamB = FirstTeam(score, [](const auto& team) { return team.teamid() == 2; });
    return sides;
}

EWinState BattleResultWinState(const message::BattleResultScore* score, std::int64_t ownHallUid) {
    if (score == nullptr)
        return EWinState::Draw;
    const auto sides = FindBattleResultSides(*score, ownHallUid);
    if (!sides.teammate && !sides.enemy)
        return EWinState::Draw;
    // Exactly one side is present here, as the case with neither has already returned. The
    // dereferences below rely on both checks.
    if (!sides.teammate || !sides.enemy)
        return EWinState::Win;
    const bool ownWin = score->teamscore(*sides.teammate).iswin();
    const bool enemyWin = score->teamscore(*sides.enemy).iswin();
    if (ownWin == enemyWin)
        return EWinState::Draw;
    return ownWin ? EWinState::Win : EWinState::Lose;
}

}  // namespace kestrow::protocol::hall
