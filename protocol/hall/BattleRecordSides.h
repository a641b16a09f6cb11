#pragma once

#include <optional>

#include "Battle.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// The sides of one past battle, as positions in its `teams`: the own team is the first team
// with a player marked isSelf, or the first team when none is marked; the enemy is the first
// other team. The battle's result in the history list is the own team's `result`.
struct BattleRecordSides {
    std::optional<int> own;
    std::optional<int> enemy;
};

BattleRecordSides FindBattleRecordSides(const message::BattleRecordMsg& record);

}  // namespace kestrow::protocol::hall
