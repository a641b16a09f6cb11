// The battle-server session's share of one battle frame: the registry's frame with the session
// (its clock-synchronisation step), the battle ping (one probe per frame, evaluated each second)
// and the connection health (heartbeats) over a battle connection that takes every message and
// keeps none; beside it the same registry frame without them. Reports the heap allocations per
// frame in the steady state.

#include <benchmark/benchmark.h>

#include <memory>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "app/net/BattlePingProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "bench/BenchDropConnection.h"
#include "engine/Clock.h"
#include "framework/pool/RecycleObjectPool.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/health/ConnectionProxy.h"
#include "net/manager/NetworkManager.h"
#include "shell/Client.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kapp = ::kestrow::app;
namespace kbattle = ::kestrow::battle;
namespace knet = ::kestrow::net;

using SessionBenchConnection = ::kestrow::bench::BenchDropConnection;

struct SessionStatesForBench final : kapp::IGameStates {
    bool isInBattleOrLoadingBattle() const override { return true; }
    bool isInHall() const override { return false; }
    bool isInBattle() const override { return true; }
    void ReturnToLogin() override {}
    void ChangeGameState(kapp::GameStateId, bool, bool) override {}
    std::optional<kapp::GameStateId> currentStateId() const override { return kapp::GameStateId::Gameplay; }
    void ReturnToHallFromBattle(bool) override {}
};

class SessionBenchRoom {
public:
    explicit SessionBenchRoom(bool withSession) {
        auto& connections = m_network->Connections();
        connections.RegisterCommonConnection<SessionBenchConnection>(knet::Config::HAS_HEAD)
            .RegisterCommonMsgSerializer<knet::ProtobufMsgSerializer>();
        connections.RegisterConnection<SessionBenchConnection>(knet::Kind(knet::EConnection::Gameplay),
                                                               knet::Config::HAS_HEAD);
        m_network->Connect(knet::EConnection::Gameplay, "127.0.0.1", 9001);
        if (!withSession) {
            return;
        }
        auto session = std::make_shared<kbattle::GamePlayLoginProxy>(
            m_states, [](const kestrow::protocol::hall::BattleEndpoint&) {});
        m_facade->RegisterProxy(session);
        message::BattleServerInfo room;
        room.set_tcpip("127.0.0.1");
        room.set_tcpport(9001);
        session->ConnectGamePlay(room, false);
        session->OnConnected();
        message::SCP_PlayerJoinRoom joined;
        joined.set_result(true);
        joined.set_playerid(1);
        joined.add_playerinfolist()->set_playerid(1);
        session->OnPlayerJoined(joined);
        m_ping = std::make_shared<kapp::BattlePingProxy>();
        m_facade->RegisterProxy(m_ping);
        m_facade->RegisterProxy(std::make_shared<knet::ConnectionProxy>(m_network.get()));
    }

    void Frame() {
        m_clock->Advance(1.0 / 30.0);
        // As the entry component's frame does first: this frame's scratch messages start afresh.
        kestrow::framework::RecycleObjectPoolUtility::Reset();
        if (m_ping) {
            m_ping->AddFrameStart(++m_frameId);
        }
        m_facade->Update();
    }

private:
    std::shared_ptr<kestrow::engine::ManualClock> m_clock =
        std::make_shared<kestrow::engine::ManualClock>(50.0);
    kapp::Client m_client{[this] {
        kestrow::engine::EngineConfig config;
        config.clock = m_clock;
        return config;
    }()};
    kestrow::framework::GameFacade* m_facade = &m_client.registry();
    std::shared_ptr<knet::NetworkManager> m_network = knet::NetworkManager::sharedInstance();
    std::shared_ptr<SessionStatesForBench> m_states = std::make_shared<SessionStatesForBench>();
    std::shared_ptr<kapp::BattlePingProxy> m_ping;
    std::int64_t m_frameId = 0;
};

void MeasureSessionFrame(benchmark::State& state, bool withSession) {
    SessionBenchRoom room(withSession);
    for (int i = 0; i < 300; ++i) {
        room.Frame();  // the clock burst, the first ping evaluations, the pools warm
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        room.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_BareSessionFrame(benchmark::State& state) {
    MeasureSessionFrame(state, false);
}
BENCHMARK(BM_BareSessionFrame);

void BM_BattleSessionFrame(benchmark::State& state) {
    MeasureSessionFrame(state, true);
}
BENCHMARK(BM_BattleSessionFrame);

}  // namespace
