#pragma once

#include <cstdint>
#include <optional>

#include "Battle.pb.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/WinState.h"

namespace kestrow::protocol::hall {

// The sides of a battle result's scoreboard, as positions in its `teamScore`.
struct BattleResultSides {
    // The first team whose players hold the own hall uid; 0 when none does.
    std::int32_t ownTeamId = 0;
    bool ownTeamFound = false;    // false: the caller logs "not find mainPlayerCamp"
    std::optional<int> teammate;  // first entry with ownTeamId
    std::optional<int> enemy;     // first entry with another team id
    std::optional<int> teamA;     // first entry with team id 1
    std::optional<int> teamB;     // first entry with team id 2
};

BattleResultSides FindBattleResultSides(const message::BattleResultScore& score, std::int64_t ownHallUid);

// The outcome the result title shows. Both sides present: a draw when their isWin flags
// agree, a win when only the own side's is set, else a loss. Only one side present: a win.
// No scoreboard, or one without either side: a draw.
EWinState BattleResultWinState(const message::BattleResultScore* score, std::int64_t ownHallUid);

}  // namespace kestrow::protocol::hall
