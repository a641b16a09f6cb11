#pragma once

#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "GameServerInfos.pb.h"
#include "app/base/Proxy.h"
#include "engine/Clock.h"
#include "net/ping/PingMessages.h"
#include "net/ping/ServerPingItem.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/BattleServerPingSlots.h"

namespace asio {
class io_context;
}
namespace kestrow::net {
class AsioService;
}

namespace kestrow::app {

// Measures every battle server of the hall's latest list in the background, so that the
// matchmaking can report how well the client reaches each one. Item i follows server i of the
// list that the player login reply and the server-list pushes hand out; items are added when a
// longer list arrives and never removed.
class PingProxy : public Proxy {
public:
    using ServerList = google::protobuf::RepeatedPtrField<message::BattleServer>;

    // Round timing of every item: ten messages 0.1 s apart, a 1 s wait for echoes, a new round
    // every 6 s, the last five rounds kept.
    static constexpr float kInterval = 0.1f;
    static constexpr int kCount = 10;
    static constexpr float kMessageWaitTime = 1.0f;
    static constexpr float kGroupInterval = 5.0f;
    static constexpr int kMaxGroupSize = 5;

    // The network's socket threads (the connection manager's of the registry it is registered in;
    // registering throws without one), the engine's clock and fresh random messages unless others
    // are given.
    explicit PingProxy(asio::io_context* context = nullptr,
                       std::shared_ptr<const engine::IClock> clock = nullptr,
                       std::shared_ptr<const net::PingMessages> messages = nullptr);
    ~PingProxy() override;

    void OnInit() override;
    // Steps every enabled item by the frame's delta time.
    void Update() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    KESTROW_BASE_CALL(framework::ProxyBase, Update)

    void Update(float dt);
    void UpdatePingList(const ServerList& serverList);
    // Every item stops and forgets its server until the next list arrives.
    void StopPings();
    const std::vector<std::unique_ptr<net::ServerPingItem>>& GetPingList() const {
        KESTROW_PATCHABLE(PingProxy, GetPingList);
        return m_serverPingItems;
    }
    // Every item as the match rules read it: its server (none while idle) and its totals.
    std::vector<protocol::hall::PingSlot> PingSlots() const;
    // One line per item with a server: its address, then
    // "Sent : {0}, Ping : {1} ms, Loss : {2}, Jitter : {3} ms".
    std::vector<std::string> OnDebugUI() const;

private:
    void OnPlayerLoginReply(net::NetMsgRouter& router, net::NetworkMessage& msg);
    void OnServerListChanged(net::NetMsgRouter& router, net::NetworkMessage& msg);

    // The given threads, else the connection manager's, found when registered.
    asio::io_context& Sockets() const;

    asio::io_context* m_givenSockets;
    std::shared_ptr<net::AsioService> m_sockets;  // held while the items' sockets live
    std::shared_ptr<const engine::IClock> m_clock;
    std::shared_ptr<const net::PingMessages> m_messages;
    protocol::hall::BattleServerPingSlots m_slots;
    std::vector<std::unique_ptr<net::ServerPingItem>> m_serverPingItems;
};

}  // namespace kestrow::app
