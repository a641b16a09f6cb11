/*
 * Keeps one ping item for each battle server the client is told about and steps them frame by
 * frame. Server lists come in through two gateway handlers, the login reply and the list push, and
 * both end in UpdatePingList, which matches the list to slots and then starts, retargets or stops
 * the item with the same index. Update drives the enabled items; PingSlots and OnDebugUI only read
 * them. OnInit must run before a list needs new items, unless a socket context was given to the
 * constructor.
 */
#include "app/net/PingProxy.h"

#include <fmt/format.h>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/base/Errors.h"
#include "framework/text/Format.h"
#include "net/connection/AsioService.h"
#include "net/connection/ConnectionManager.h"

namespace kestrow::app {
namespace ids = protocol::ids;

PingProxy::PingProxy(asio::io_context* context, std::shared_ptr<const engine::IClock> clock,
                     std::shared_ptr<const net::PingMessages> messages)
    : m_givenSockets(context),
      m_clock(clock ? std::move(clock) : engine::CurrentClock()),
      m_messages(messages ? std::move(messages) : std::make_shared<const net::PingMessages>()) {
    // Room for twenty pointers is not a limit: the vector can grow past it, and the items
    // themselves stay in place because it holds them by unique_ptr.
    m_serverPingItems.reserve(20);
    KESTROW_PATCHABLE_CONSTRUCTOR(PingProxy, context, clock, messages);
}

PingProxy::~PingProxy() = default;

void PingProxy::OnInit() {
    KESTROW_PATCHABLE(PingProxy, OnInit);
    Proxy::OnInit();
    // A context given to the constructor wins, and the registry is then not asked for a connection
    // manager at all.
    if (m_givenSockets == nullptr && !m_sockets) {
        auto* connections = context().get<net::ConnectionManager>();
        if (connections == nullptr) {
            throw framework::InvalidOperationError(
                "PingProxy needs the registry's connection manager or a context");
        }
        // Shared ownership keeps the socket service alive for the items, which receive only a
        // reference to its context. The member is declared before the item vector, so the items
        // are destroyed first.
        m_sockets = connections->Factory().Sockets();
    }
    RegisterNetworkHandler(EConnection::Gateway, ids::GameNotifyClientBattleServerListStateChanged,
                           MsgHandler::Bind<&PingProxy::OnServerListChanged>(this));
    RegisterNetworkHandler(EConnection::Gateway, ids::PlayerLoginReply,
                           MsgHandler::Bind<&PingProxy::OnPlayerLoginReply>(this));
}

void PingProxy::OnServerListChanged(net::NetMsgRouter& router, net::NetworkMessage& msg) {
    KESTROW_PATCHABLE(PingProxy, OnServerListChanged, router, msg);
    if (const auto* push = msg.As<message::GameNotifyClientBattleServerListStateChanged>()) {
        UpdatePingList(push->battleserver());
    }
}

// Only a successful login hands out a list to measure; a refused one may carry anything.
void PingProxy::OnPlayerLoginReply(net::NetMsgRouter& router, net::NetworkMessage& msg) {
    KESTROW_PATCHABLE(PingProxy, OnPlayerLoginReply, router, msg);
    if (const auto* reply = msg.As<message::PlayerLoginReply>(); reply != nullptr && reply->result() == 0) {
        UpdatePingList(reply->battleserverlist());
    }
}

void PingProxy::UpdatePingList(const ServerList& serverList) {
    KESTROW_PATCHABLE(PingProxy, UpdatePingList, serverList);
    // Too long a list is reported, not refused: it still goes to Apply below. The cast is needed
    // because protobuf's size() is a signed int.
    if (static_cast<std::size_t>(serverList.size()) > protocol::hall::BattleServerPingSlots::kMaxSlots) {
        engine::LogWarning(fmt::format(
            "Ping: the battle-server list has {} entries; the {} past the first {} "
            "are not measured",
            serverList.size(),
            static_cast<std::size_t>(serverList.size()) - protocol::hall::BattleServerPingSlots::kMaxSlots,
            protocol::hall::BattleServerPingSlots::kMaxSlots));
    }
    const auto changes = m_slots.Apply(serverList);
    // Sockets() runs only when an item has to be added, so a list that fits the existing items
    // never reaches its throw. With two items and five changes, three items are made.
    while (m_serverPingItems.size() < changes.size()) {
        m_serverPingItems.push_back(std::make_unique<net::ServerPingItem>(m_messages, Sockets(), m_clock));
    }
    for (std::size_t i = 0; i < changes.size(); ++i) {
        net::ServerPingItem& item = *m_serverPingItems[i];
        if (const auto* server = m_slots.Server(i)) {
            item.SetData(*server);
            // A running item just receives the server's data; StartPing is called only for an idle
            // one, so a repeated list does not start it a second time.
            if (!item.enabled()) {
                item.StartPing(kInterval, kCount, kMessageWaitTime, kGroupInterval, kMaxGroupSize);
            }
        } else if (item.enabled()) {
            item.Reset(true);
        }
    }
}

asio::io_context& PingProxy::Sockets() const {
    if (m_givenSockets != nullptr) {
        return *m_givenSockets;
    }
    if (!m_sockets) {
        throw framework::InvalidOperationError(
            "PingProxy needs the registry's connection manager or a context");
    }
    return m_sockets->Context();
}

void PingProxy::StopPings() {
    KESTROW_PATCHABLE(PingProxy, StopPings);
    // An empty list takes the same path as a received one, so the slots and the items are cleared
    // together and stay in step.
    UpdatePingList(ServerList());
}

void PingProxy::Update() {
    // The two overloads are registered under different names, "Update" and "UpdateBy", so that
    // each can be told apart.
    KESTROW_PATCHABLE_OVERLOAD(PingProxy, static_cast<void (PingProxy::*)()>(&PingProxy::Update), "Update");
    Update(engine::Time::deltaTime());
}

void PingProxy::Update(float dt) {
    KESTROW_PATCHABLE_OVERLOAD(PingProxy, static_cast<void (PingProxy::*)(float)>(&PingProxy::Update),
                               "UpdateBy", dt);
    for (const auto& item : m_serverPingItems) {
        if (item->enabled()) {
            item->Update(dt);
        }
    }
}

std::vector<protocol::hall::PingSlot> PingProxy::PingSlots() const {
    KESTROW_PATCHABLE(PingProxy, PingSlots);
    std::vector<protocol::hall::PingSlot> slots;
    slots.reserve(m_serverPingItems.size());
    for (const auto& item : m_serverPingItems) {
        // The server is passed as a pointer into the item's data, not as a copy, so use the result
        // before the next list changes that data.
        slots.push_back({item->data() ? &*item->data() : nullptr, item->GetPing()});
    }
    return slots;
}

std::vector<std::string> PingProxy::OnDebugUI() const {
    KESTROW_PATCHABLE(PingProxy, OnDebugUI);
    std::vector<std::string> rows;
    for (const auto& item : m_serverPingItems) {
        // Idle items give no row, so a row's position need not equal its item's index.
        if (!item->data()) {
            continue;
        }
        const auto ping = item->GetPing();
        rows.push_back(item->data()->ip() + " " +
                       framework::Format("Sent : {0}, Ping : {1} ms, Loss : {2}, Jitter : {3} ms", ping.sent,
                                         ping.AvgPing(), ping.Loss(), ping.AvgJitter()));
    }
    return rows;
}

}  // namespace kestrow::app
