#pragma once
// A registry with the network manager over connections without sockets, for the game's
// network proxies. Frames are stepped by hand on the engine's manual clock.

#include <memory>

#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/manager/InstallNetworking.h"
#include "net/manager/NetworkManager.h"
#include "tests/net/support/FakeConnection.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {

class NetProxyFixture {
public:
    NetProxyFixture() {
        clock->Set(100.0);
        framework::GameFacade::CreateInstance(net::InstallNetworking());
        facade = framework::GameFacade::instance();
        network = net::NetworkManager::CreateInstance();
        network->Connections()
            .RegisterCommonConnection<FakeConnection>(net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
    }
    ~NetProxyFixture() {
        framework::GameFacade::DestroyInstance();
        net::NetworkManager::DestroyInstance();
        net::ConnectionManager::DestroyInstance();
        framework::EventManager::DestroyInstance();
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

    EngineHarness harness;  // its manual clock is the network's
    std::shared_ptr<engine::ManualClock> clock =
        std::static_pointer_cast<engine::ManualClock>(harness.engine().clock());
    framework::GameFacade* facade = nullptr;
    std::shared_ptr<net::NetworkManager> network;
};

}  // namespace kestrow::testing
