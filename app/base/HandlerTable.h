#pragma once
// A proxy's packet handlers as one table of (id, member) rows, registered by one walk in its
// OnInit. Adding a packet is adding a row:
//
//     static const HandlerRow<MyProxy> kHandlers[] = {
//         {ids::SCP_Joined, &MyProxy::OnJoined},                        // battle, at dispatch
//         {net::EConnection::Gateway, ids::StartPush, &MyProxy::OnPush},  // another connection
//         {ids::SCP_Dropped, &MyProxy::OnDropped, kAtServerTime},       // at its server time
//         HandlerRow<MyProxy>::Operator<SC_Heartbeat>(ids::SCP_Heartbeat),
//     };
//     RegisterHandlers(*this, kHandlers);
//
// Rows are walked in order, so a table registers exactly what the same calls in that order did.

#include <functional>
#include <memory>
#include <span>
#include <type_traits>

#include "app/base/Proxy.h"
#include "net/manager/EConnection.h"
#include "net/manager/IPacketOP.h"

namespace kestrow::app {

// Queues a battle packet at its `servertime()` instead of running it at dispatch.
struct AtServerTime {};
inline constexpr AtServerTime kAtServerTime{};

// `kConnection` is where a row that names none is handled: the battle connection unless the table
// says otherwise (the hall's tables are on the gateway, GatewayRow).
template <class Self, net::EConnection kConnection = net::EConnection::Gameplay>
class HandlerRow {
public:
    template <class T>
    using Handler = void (Self::*)(const T&);
    using OperatorMaker = std::shared_ptr<net::IPacketOP> (Self::*)();

    // On the table's connection, run at dispatch.
    template <class T>
    HandlerRow(int id, Handler<T> handler) : HandlerRow(kConnection, id, handler) {}

    // On `connection`, run at dispatch.
    template <class T>
    HandlerRow(net::EConnection connection, int id, Handler<T> handler)
        : m_register([connection, id, handler](Self& self) {
              self.template RegisterNetworkHandler<T>(connection, id,
                                                      [&self, handler](const T& m) { (self.*handler)(m); });
          }) {}

    // On the battle connection, queued at the packet's server time; `immediate` (when given)
    // picks the packets that run at dispatch all the same, and the queued ones go under `player`
    // (-1: under none).
    template <class T>
    HandlerRow(int id, Handler<T> handler, AtServerTime, bool (Self::*immediate)(const T&) const = nullptr,
               int player = -1)
        : m_register([id, handler, immediate, player](Self& self) {
              typename net::SC_CommonNetPacketOp<T>::Immediate isImmediate;
              if (immediate != nullptr) {
                  isImmediate = [&self, immediate](const T& m) { return (self.*immediate)(m); };
              }
              typename net::SC_CommonNetPacketOp<T>::PlayerId playerId;
              if (player != -1) {
                  playerId = [player](const T&) { return player; };
              }
              self.template RegisterBattleNetworkHandler<T>(
                  id, [&self, handler](const T& m) { (self.*handler)(m); },
                  [](const T& m) { return m.servertime(); }, std::move(isImmediate), std::move(playerId));
          }) {}

    // A packet operator on the battle connection, made by the proxy when the table is walked.
    HandlerRow(int id, OperatorMaker make)
        : m_register([id, make](Self& self) { self.RegisterBattleNetworkOperator(id, (self.*make)()); }) {}

    // A packet operator made from the proxy (when it takes one) or from nothing.
    template <class Op>
    static HandlerRow Operator(int id) {
        return HandlerRow(id, std::function<void(Self&)>([id](Self& self) {
                              if constexpr (std::is_constructible_v<Op, Self&>) {
                                  self.RegisterBattleNetworkOperator(id, std::make_shared<Op>(self));
                              } else {
                                  self.RegisterBattleNetworkOperator(id, std::make_shared<Op>());
                              }
                          }));
    }

    void Register(Self& self) const { m_register(self); }

private:
    HandlerRow(int, std::function<void(Self&)> registration) : m_register(std::move(registration)) {}

    std::function<void(Self&)> m_register;
};

// A table whose rows are on the gateway unless a row names another connection.
template <class Self>
using GatewayRow = HandlerRow<Self, net::EConnection::Gateway>;

template <class Self, net::EConnection kConnection>
void RegisterHandlers(Self& self, std::span<const HandlerRow<Self, kConnection>> rows) {
    static_assert(std::is_base_of_v<app::Proxy, Self>, "handler tables belong to proxies");
    for (const auto& row : rows) {
        row.Register(self);
    }
}

template <class Self, net::EConnection kConnection, std::size_t N>
void RegisterHandlers(Self& self, const HandlerRow<Self, kConnection> (&rows)[N]) {
    RegisterHandlers(self, std::span<const HandlerRow<Self, kConnection>>(rows));
}

}  // namespace kestrow::app
