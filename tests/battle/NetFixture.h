#pragma once

// The client's own root on a manual clock with a battle connection that has no socket: packets
// are fed as framed bytes, decoded into the pooled messages and dispatched through the router
// and the network manager in the next frame. A world registry with the handed doubles lives in
// its registry, with the battle's context on a battle clock the test sets (no delays unless it
// sets them).

#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "battle/session/BattleSceneProxy.h"
#include "engine/GameObject.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/manager/NetworkManager.h"
#include "shell/BattleWorld.h"
#include "shell/Client.h"
#include "tests/battle/BattleClock.h"
#include "tests/battle/BattleFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/net/support/FakeConnection.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {

class NetFixture {
public:
    NetFixture() {
        auto& connections = network->Connections();
        connections
            .RegisterCommonConnection<kestrow::testing::FakeConnection>(net::Config::HAS_HEAD |
                                                                        net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
        for (auto kind : {net::EConnection::Gameplay, net::EConnection::Gateway}) {
            connections.RegisterConnection<kestrow::testing::FakeConnection>(
                net::Kind(kind), net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS);
            network->Connect(kind, "127.0.0.1", 9001);
        }
        auto made = std::make_unique<FakePlayerFactory>(players);
        factory = made.get();
        BattleSceneServices services;
        services.playerFactory = std::move(made);
        services.playerData = players;
        services.assets = assets;
        frameTimes.times().deltaTime = &frameSeconds;
        services.battle = battle->Handle();
        worldShared = std::make_shared<BattleSceneProxy>(std::move(services));
        facade->RegisterProxy(worldShared);
        world = worldShared.get();
    }
    ~NetFixture() { facade->UnRegisterProxy<BattleSceneProxy>(); }

    // The framed packet on the connection of `kind`; it is dispatched by the next Frame.
    void Feed(int id, const google::protobuf::Message& body,
              net::EConnection kind = net::EConnection::Gameplay) {
        const std::string bytes = body.SerializeAsString();
        auto frame = kestrow::testing::LoopbackPeer::Frame(id, 0, {bytes.begin(), bytes.end()}, 0);
        auto connection = network->Connections().FindConnection(net::Kind(kind));
        std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->Feed(frame);
    }
    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        facade->Update();
    }
    FakePlayer& Join(int id, data::ECamp camp, bool main = false) {
        players->Add(id, camp, main);
        world->InstantiatePlayer(id, nullptr);
        factory->AnswerAll();
        return *static_cast<FakePlayer*>(world->GetPlayer(id));
    }
    std::vector<kestrow::testing::FakeConnection::Sent> Sent() const {
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gameplay));
        return std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->SentMessages();
    }

    // Forgets what the client sent on both connections so far.
    void ClearSent() {
        for (auto kind : {net::EConnection::Gameplay, net::EConnection::Gateway}) {
            auto connection = network->Connections().FindConnection(net::Kind(kind));
            std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->ClearSent();
        }
    }

    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        return config;
    }

    std::shared_ptr<engine::ManualClock> manualClock = std::make_shared<engine::ManualClock>(50.0);
    app::Client client{OnClock(manualClock)};
    engine::ManualClock& clock = *manualClock;
    framework::GameFacade* facade = &client.registry();
    // The world steps a thirtieth of a second a frame, whatever the clock moved.
    float frameSeconds = 1.0f / 30.0f;
    kestrow::testing::FrameTimeScope frameTimes{*facade};
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    data::testing::RecordingLogger& log =
        engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>();
    std::shared_ptr<FakePlayerRegistry> players = std::make_shared<FakePlayerRegistry>();
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    FakePlayerFactory* factory = nullptr;
    float serverTime = 0;
    std::shared_ptr<TestBattleClock> clockEdge = std::make_shared<TestBattleClock>(serverTime);
    std::unique_ptr<BattleContext> battle = app::MakeBattleContext(facade->context(), clockEdge);
    std::shared_ptr<BattleSceneProxy> worldShared;
    BattleSceneProxy* world = nullptr;
};

}  // namespace kestrow::battle::testing
