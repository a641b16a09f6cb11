/*
 * Chooses transport, host and port for a battle connection by trying the room's offers in order of
 * preference, and tells which servers can be pinged.
 */
#include "protocol/hall/BattleEndpoint.h"

namespace kestrow::protocol::hall {
namespace {

// An offer needs both parts; a host with port 0, the proto3 default, is passed over.
bool Offered(const std::string& host, std::int32_t port) {
    return !host.empty() && port >= 1;
}

}  // namespace

BattleEndpoint SelectBattleEndpoint(const message::BattleServerInfo& room) {
    if (Offered(room.kcpip(), room.kcpport())) {
        return {BattleTransport::Kcp, room.kcpip(), room.kcpport()};
    }
    if (Offered(room.udpip(), room.udpport())) {
        return {BattleTransport::ReliableUdp, room.udpip(), room.udpport()};
    }
    // The last resort is not tested with Offered, so its host may be empty or its port 0.
    return TcpBattleEndpoint(room);
}

BattleEndpoint TcpBattleEndpoint(const message::BattleServerInfo& room) {
    return {BattleTransport::Tcp, room.tcpip(), room.tcpport()};
}

bool IsPingable(const message::BattleServer& server) {
    return server.isavailable() && server.udppingport() >= 1;
}

}  // namespace kestrow::protocol::hall
