// Ten remote players' move frames: each frame a pooled move packet of ten entries is decoded
// into pooled move frames, handed to each player's entity with the move-sync event and queued
// there (the oldest of eight dropped), then the world's walks run; beside it the same players
// and walks with no new frames. Reports the heap allocations per frame.

#include <benchmark/benchmark.h>

#include "MsgTypeEnumProto.pb.h"
#include "net/pool/ProtoPoolManager.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow;

constexpr int kPlayers = 10;
constexpr std::size_t kQueued = 8;

class Room {
public:
    Room() {
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1})");
        m_f.players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kPlayers + 1; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            {
                auto* weapon = info.add_weaponlist();
                weapon->set_weaponid(1);
                weapon->set_firerate(10);
            }
            info.set_useweaponid(1);
        }
        m_f.proxy->OnInitPlayerList(reply);
        m_f.proxy->SetSceneLoaded();
        for (int id = 1; id <= kPlayers + 1; ++id) {
            message::SCP_PlayerJoinOther join;
            join.set_playerid(id);
            {
                auto* weapon = join.add_weaponinfo();
                weapon->set_weaponid(1);
                weapon->set_firerate(10);
            }
            join.set_useweaponid(1);
            m_f.proxy->OnNetPlayerJoined(join);
            if (auto* player = m_f.Player(id)) {
                player->ListenToMoves(true, false, kQueued);
            }
        }
    }

    void Frame(bool moving) {
        m_serverTime += 1.0f / 30.0f;
        m_f.serverTime = m_serverTime;
        if (moving) {
            auto packet = net::ProtoPoolManager<message::SCP_MoveSync>::Create(
                m_f.network->Connections().Pools().get());
            for (int id = 2; id <= kPlayers + 1; ++id) {
                auto& info = *packet->add_moveinfolist();
                info.set_playerid(id);
                info.set_clientframeid(++m_frameId);
                info.set_clientservertime(m_serverTime);
                info.set_actmark(1024);
                info.set_rotation(static_cast<float>(m_frameId % 360));
                auto* position = info.mutable_position();
                position->set_x(static_cast<float>(id));
                position->set_z(m_serverTime);
            }
            m_f.proxy->OnMoveSync(*packet);
        }
        m_f.world->UpdateEntities();
        m_f.world->FixedUpdateEntities();
        m_f.world->LateUpdateEntities();
    }
    std::size_t framesMade() const { return m_f.frames->madeCount(); }

private:
    battle::testing::PlayersFixture m_f;
    float m_serverTime = 10;
    std::uint32_t m_frameId = 0;
};

void Measure(benchmark::State& state, bool moving) {
    Room room;
    for (int i = 0; i < 60; ++i) {
        room.Frame(true);  // fill the players' queues and warm the pools
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        room.Frame(moving);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["framesMade"] = static_cast<double>(room.framesMade());
}

void BM_RemotePlayersStillFrame(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_RemotePlayersStillFrame);

void BM_RemotePlayersFrame(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_RemotePlayersFrame);

}  // namespace
