// A steady battle frame of the world registry: ten players, each with a pooled drop-state packet
// a frame queued through its packet operator and run by the server-time queue, the frame,
// physics-step and late walks over the players and ten drops, and the conquer mode's update;
// beside it the same walks with no entity and no packet. Reports the heap allocations per frame.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_ItemDropChangeState.pb.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/BattleSession.h"
#include "config/table/TableManager.h"
#include "net/clock/GameTimer.h"
#include "net/manager/PacketOp.h"
#include "shell/Client.h"
#include "tests/battle/BattleFakes.h"
#include "tests/support/CountingAllocator.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
using battle::testing::FakePlayerFactory;
using battle::testing::FakePlayerRegistry;

constexpr int kPlayers = 10;
constexpr int kDrops = 10;

class Battle {
public:
    explicit Battle(bool busy) {
        if (config::TableManager::instance() == nullptr) {
            config::TableManager::CreateInstance();
        }
        config::TableManager::LoadOneTableByContent<config::TableBattleDrop>(tools::WriteTableText(
            R"({"columns": ["id:int", "name:string", "nameId:string", "type:int", "subType:int", "lastTime:int",
                "effectId:int", "airDropValue:int", "airDropRate:int", "deadDropValue:int", "deadDropRate:int",
                "modelPath:string", "audioPath:int", "battleHintImageId:string", "skillId:int", "itemKey:int",
                "itemValue:int", "itemFoundation:int"],
                "rows": [{"id": 1, "type": 2, "modelPath": "Box"}]})",
            "TableBattleDrop"));
        auto made = std::make_unique<FakePlayerFactory>(m_players);
        FakePlayerFactory& factory = *made;
        battle::BattleSceneServices services;
        services.playerFactory = std::move(made);
        services.playerData = m_players;
        services.assets = m_assets;
        services.deltaTime = [] { return 1.0f / 30.0f; };
        services.fixedDeltaTime = [] { return 0.02f; };
        m_world = std::make_shared<battle::BattleSceneProxy>(std::move(services));
        m_facade.RegisterProxy(m_world);
        m_session.Install(*net::NetworkManager::instance(), m_world);
        data::testing::SelectRoomRule(
            *m_selection, data::EGameMode::Conquer,
            R"("AreaZoneInfo": [[1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1],
                                                          [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1]])");
        battle::BattleInfoServices info;
        info.timeData = std::make_unique<data::BattleTimeData>(m_facade.GetManagerHandle<net::GameTimer>());
        info.selection = m_selection;
        info.modeContext.serverTime = [this] { return m_serverTime; };
        info.modeContext.players = m_players;
        info.inGameplayState = [] { return true; };
        m_facade.RegisterProxy(std::make_shared<battle::BattleInfoProxy>(std::move(info)));
        m_info = m_facade.GetProxy<battle::BattleInfoProxy>();
        battle::BattleDropServices drops;
        drops.assets = m_assets;
        drops.selection = m_selection;
        drops.serverTime = [this] { return m_serverTime; };
        m_facade.RegisterProxy(std::make_shared<battle::BattleDropProxy>(std::move(drops)));
        auto* dropProxy = m_facade.GetProxy<battle::BattleDropProxy>();
        m_assets->AddTemplate("Box");
        dropProxy->PreloadAllItemDrop(nullptr);
        if (!busy) {
            return;
        }
        for (int id = 1; id <= kPlayers; ++id) {
            m_players->Add(id, static_cast<data::ECamp>(1 + id % 2), id == 1);
            m_world->InstantiatePlayer(id, nullptr);
        }
        factory.AnswerAll();
        for (int id = 0; id < kDrops; ++id) {
            dropProxy->CreateItem(100 + id, 1, {static_cast<float>(id), 0, 0}, engine::Vector3::one(),
                                  battle::DropWayEnum::drop_normal, battle::ESuppliesState::active, 0);
        }
        m_operator = std::make_shared<net::SC_CommonNetPacketOp<message::SCP_ItemDropChangeState>>(
            [dropProxy](const message::SCP_ItemDropChangeState& m) { dropProxy->OnItemDropChanged(m); },
            [](const message::SCP_ItemDropChangeState& m) { return m.servertime(); }, nullptr,
            [](const message::SCP_ItemDropChangeState& m) { return m.dropid() - 100 + 1; });
        m_operator->SetNetwork(m_facade.GetManagerHandle<net::NetworkManager>());
        for (int i = 0; i < kPlayers; ++i) {
            auto packet = std::make_shared<message::SCP_ItemDropChangeState>();
            packet->set_dropid(100 + i);
            packet->set_dropstate(message::CustomEnum::item_active);
            m_packets.push_back(packet);
        }
    }
    ~Battle() {
        m_facade.UnRegisterProxy<battle::BattleDropProxy>();
        m_facade.UnRegisterProxy<battle::BattleInfoProxy>();
        m_session.CleanUp();
        m_facade.UnRegisterProxy<battle::BattleSceneProxy>();
    }

    void Frame() {
        m_serverTime += 1.0f / 30.0f;
        for (const auto& packet : m_packets) {
            static_cast<message::SCP_ItemDropChangeState&>(*packet).set_servertime(m_serverTime);
            m_operator->SetMessage(packet, 0);
            m_operator->ProcessMsg();
        }
        m_world->UpdateEntities();
        m_world->FixedUpdateEntities();
        m_world->LateUpdateEntities();
        m_info->Update();
    }
    int pending() const { return m_session.queue()->TotalPending(); }
    std::size_t entities() const {
        return m_world->playerSubManager().items().size() + m_world->suppliesManager().items().size();
    }

private:
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        return config;
    }

    std::shared_ptr<engine::ManualClock> m_clock = std::make_shared<engine::ManualClock>(50.0);
    app::Client m_client{OnClock(m_clock)};
    framework::GameFacade& m_facade = m_client.registry();
    std::shared_ptr<FakePlayerRegistry> m_players = std::make_shared<FakePlayerRegistry>();
    std::shared_ptr<battle::testing::FakeAssets> m_assets = std::make_shared<battle::testing::FakeAssets>();
    std::shared_ptr<data::BattleSelection> m_selection = std::make_shared<data::BattleSelection>();
    float m_serverTime = 10;
    battle::BattleSession m_session{
        battle::BattleSession::Sources{[this] { return m_serverTime; }, [] { return 0.0f; }}};
    std::shared_ptr<battle::BattleSceneProxy> m_world;
    battle::BattleInfoProxy* m_info = nullptr;
    std::shared_ptr<net::SC_CommonNetPacketOp<message::SCP_ItemDropChangeState>> m_operator;
    std::vector<net::MessagePtr> m_packets;
};

void Measure(benchmark::State& state, bool busy) {
    Battle battle(busy);
    for (int i = 0; i < 30; ++i) {
        battle.Frame();  // warm the pools and the queues
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        battle.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["entities"] = static_cast<double>(battle.entities());
    state.counters["pending"] = battle.pending();
}

void BM_BattleWorldEmptyFrame(benchmark::State& state) {
    Measure(state, false);
}
BENCHMARK(BM_BattleWorldEmptyFrame);

void BM_BattleWorldFrame(benchmark::State& state) {
    Measure(state, true);
}
BENCHMARK(BM_BattleWorldFrame);

}  // namespace
