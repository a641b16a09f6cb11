#pragma once
// A registry with the network manager over connections without sockets, for the game's
// network proxies, on a root of its own. Frames are stepped by hand on the engine's manual clock.

#include <memory>

#include "framework/registry/GameFacade.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/manager/NetworkManager.h"
#include "shell/Client.h"
#include "tests/net/support/FakeConnection.h"

namespace kestrow::testing {

class NetProxyFixture {
public:
    NetProxyFixture() {
        network->Connections()
            .RegisterCommonConnection<FakeConnection>(net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
    }
    NetProxyFixture(const NetProxyFixture&) = delete;
    NetProxyFixture& operator=(const NetProxyFixture&) = delete;

    // The kind over a connection without a socket.
    std::shared_ptr<FakeConnection> Connect(net::EConnection kind) {
        network->Connections().RegisterConnection<FakeConnection>(net::Kind(kind),
                                                                  net::NetworkFactory::kKeepConfigure);
        network->Connect(kind, "127.0.0.1", 9000);
        return std::static_pointer_cast<FakeConnection>(
            network->Connections().FindConnection(net::Kind(kind)));
    }
    int SentCount(const FakeConnection& connection, int msgType) const {
        int n = 0;
        for (const auto& sent : connection.SentMessages()) {
            n += sent.msgType == msgType ? 1 : 0;
        }
        return n;
    }
    // Hands a decoded message to the handlers of (kind, its id), as the dispatch does.
    void Deliver(net::EConnection kind, int msgType, net::MessagePtr body) {
        net::NetworkMessage msg;
        msg.msgType = msgType;
        msg.message = std::move(body);
        network->HandleMsg(kind, msg);
    }

    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        return config;
    }

    // A small root of the fixture's own: engine, registry and network on a manual clock.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(100.0);
    app::Client client{OnClock(clock)};
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
};

}  // namespace kestrow::testing
