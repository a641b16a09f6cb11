/*
 * Writes a match request and a squad ready request, both rebuilt from empty and both ending with
 * the ping slots handed to AppendPingReports.
 */
#include "protocol/hall/MatchRequests.h"

namespace kestrow::protocol::hall {

void FillPlayerJoinBattle(message::PlayerJoinBattle& request, const MatchChoice& choice,
                          const google::protobuf::RepeatedPtrField<message::BattleServer>& loginServers,
                          std::int32_t defaultServerIndex, std::span<const PingSlot> slots) {
    // Without this, a reused message would keep the battle server id of an earlier call whenever
    // the index falls outside the list: with 3 servers, indexes 0 to 2 set it and 3 leaves it
    // unset.
    request.Clear();
    request.set_battlemode(choice.competition);
    request.set_roomtype(choice.roomType);
    request.set_mapid(choice.mapId);
    // A negative index names no server either; it is never used to read the list.
    if (defaultServerIndex >= 0 && defaultServerIndex < loginServers.size())
        request.set_battleserverid(loginServers[defaultServerIndex].id());
    AppendPingReports(slots, request.mutable_battleserverindexandpinglist());
}

void FillTeamPlayerReadyRequest(message::TeamPlayerReadyRequest& request, bool isReady,
                                std::span<const PingSlot> slots) {
    request.Clear();
    request.set_isready(isReady);
    AppendPingReports(slots, request.mutable_battleserverindexandpinglist());
}

}  // namespace kestrow::protocol::hall
