#pragma once

#include <cstdint>
#include <string>

#include "GameServerInfos.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

enum class BattleTransport { Kcp, ReliableUdp, Tcp };

struct BattleEndpoint {
    BattleTransport transport = BattleTransport::Tcp;
    std::string host;
    std::int32_t port = 0;

    friend bool operator==(const BattleEndpoint&, const BattleEndpoint&) = default;
};

// Where the battle connection first goes: KCP when the room offers a KCP
// address and port, else reliable UDP when it offers that, else TCP.
BattleEndpoint SelectBattleEndpoint(const message::BattleServerInfo& room);

// A battle connection opened again before it ever connected falls back to TCP.
BattleEndpoint TcpBattleEndpoint(const message::BattleServerInfo& room);

// Only available servers with a ping port are pinged.
bool IsPingable(const message::BattleServer& server);

}  // namespace kestrow::protocol::hall
