/*
 * Lets a test play both ends of a connection: it connects through the network manager, puts
 * ready-made messages on a router, and pumps the connection manager by hand. Both managers share
 * one connection manager, so what Inject hands to a router is there when Frame runs the update on
 * the test's own thread.
 */
#pragma once

#include <memory>

#include "RawMessage.pb.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "tests/net/support/FakeConnection.h"

namespace kestrow::testing {

// A network manager over connections without sockets, for dispatch-level tests.
struct NetTestRig {
    NetTestRig()
        : connections(std::make_shared<net::ConnectionManager>()),
          network(std::make_shared<net::NetworkManager>(connections)) {
        connections
            ->RegisterCommonConnection<FakeConnection>(net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
    }

    std::shared_ptr<FakeConnection> Connect(net::EConnection kind) {
        network->Connect(kind, "127.0.0.1", 9000);
        // The cast is unchecked; it holds because the constructor registers FakeConnection as the
        // common connection type.
        return std::static_pointer_cast<FakeConnection>(connections->FindConnection(net::Kind(kind)));
    }

    // Queues a decoded message on the kind's router, as a transport thread would.
    void Inject(net::EConnection kind, int msgType, int requestId, net::MessagePtr body = nullptr,
                int resultType = 0) {
        net::NetInMessage in;
        net::NetworkMessage message;
        message.msgType = msgType;
        message.requestId = requestId;
        message.msgHead.emplace(requestId, msgType, resultType);
        // Without a body only the ids and the head are set, as for a bare result code.
        if (body) {
            message.message = std::move(body);
        }
        in.message = std::move(message);
        connections->GetRouter(net::Kind(kind))->RecvData(std::move(in));
    }

    void Frame() { connections->OnUpdate(); }

    // Declared before network because members initialise in this order and network is built from
    // it.
    std::shared_ptr<net::ConnectionManager> connections;
    std::shared_ptr<net::NetworkManager> network;
};

}  // namespace kestrow::testing
