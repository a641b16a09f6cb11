#pragma once

#include <cstdint>
#include <span>

#include <google/protobuf/repeated_ptr_field.h>

#include "BattleMatch.pb.h"
#include "GameServerInfos.pb.h"
#include "Team.pb.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/BattleServerPingSlots.h"

namespace kestrow::protocol::hall {

// The map of a match request that names none.
inline constexpr std::int32_t kNoMap = -1;

// What the player asks to play.
struct MatchChoice {
    message::GlobalConst_BattleMode competition = message::GlobalConst::BattleMode_unknown;
    std::int32_t roomType = 0;  // game mode, numbered as GlobalConst.RoomType
    std::int32_t mapId = kNoMap;
};

// Fills the match request from scratch: the choice, the id of the login's default battle
// server (left empty when the index is not within the login's list) and one ping report per
// slot holding a server. Whether to send it at all is the quality gate's call.
void FillPlayerJoinBattle(message::PlayerJoinBattle& request, const MatchChoice& choice,
                          const google::protobuf::RepeatedPtrField<message::BattleServer>& loginServers,
                          std::int32_t defaultServerIndex, std::span<const PingSlot> slots);

// Fills a squad ready (or cancel-ready) request from scratch; the reports go with both,
// and no quality gate applies.
void FillTeamPlayerReadyRequest(message::TeamPlayerReadyRequest& request, bool isReady,
                                std::span<const PingSlot> slots);

}  // namespace kestrow::protocol::hall
