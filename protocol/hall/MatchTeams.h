#pragma once

#include <cstdint>
#include <optional>

#include "Battle.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// Which of a battle start's teams are the own side and the enemy, as positions in its
// `teams`. Only the first two teams count, and the own player is looked for in the first
// team alone: found, teammates are team 0 and enemies team 1; not found, teammates are
// team 1 and enemies team 0. A side without a team reads empty.
struct MatchSides {
    std::optional<int> teammates;
    std::optional<int> enemies;
    bool noTeams = false;  // the push named no team at all: a server error worth logging
};

MatchSides SplitMatchTeams(const message::BattleStartInfoPush& push, std::int64_t ownHallUid);

}  // namespace kestrow::protocol::hall
