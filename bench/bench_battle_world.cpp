// A steady battle frame of the world registry: ten players, each with a pooled drop-state packet
// a frame queued through its packet operator and run by the server-time queue, the frame,
// physics-step and late walks over the players and ten drops, and the conquer mode's update;
// beside it the same walks with no entity and no packet; and a frame of 64 summoned objects
// (turret robots with move frames and shots, flying grenades, mines, seeker mines with move
// frames). Reports the heap allocations per frame.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_ItemDropChangeState.pb.h"
#include "battle/combat/SC_AttackSync.h"
#include "battle/combat/SC_BatteryRobotMoveSync.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/combat/SummonedFactory.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/BattleSession.h"
#include "config/table/TableManager.h"
#include "engine/physics/Rigidbody.h"
#include "net/clock/GameTimer.h"
#include "net/manager/PacketOp.h"
#include "shell/BattleWorld.h"
#include "shell/Client.h"
#include "tests/battle/BattleClock.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FixedFrameTime.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
using battle::testing::FakePlayerFactory;
using battle::testing::FakePlayerRegistry;

constexpr int kPlayers = 10;
constexpr int kDrops = 10;

// Scene, info and drop proxies sit in a client registry, with a battle session on top. With busy
// false the same proxies are built but no player, drop or packet, so the difference between the
// two benchmarks is the cost of the entities and their messages.
class Battle {
public:
    explicit Battle(bool busy) {
        // The benchmark library may run a benchmark function several times while it settles the
        // iteration count, and each run builds a new Battle. The table manager is process-wide and
        // is not destroyed here, so a later run finds it and just loads the table again.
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
        // The reference is taken before the pointer is moved into the services. The move hands
        // over ownership but leaves the factory at the same address, so AnswerAll can still be
        // called on it below.
        auto made = std::make_unique<FakePlayerFactory>(m_players);
        FakePlayerFactory& factory = *made;
        battle::BattleSceneServices services;
        services.playerFactory = std::move(made);
        services.playerData = m_players;
        services.assets = m_assets;
        // The frame times hold addresses of this object's own fields, one more reason why Battle
        // must stay where it was built.
        m_frameTimes.times().deltaTime = &m_frameSeconds;
        m_frameTimes.times().fixedDeltaTime = &m_fixedSeconds;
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
        info.battle = m_battle->Handle();
        info.modeContext.players = m_players;
        info.inGameplayState = [] { return true; };
        m_facade.RegisterProxy(std::make_shared<battle::BattleInfoProxy>(std::move(info)));
        // Borrowed pointer: the registry holds the proxy, so this is good until the destructor
        // unregisters it.
        m_info = m_facade.GetProxy<battle::BattleInfoProxy>();
        battle::BattleDropServices drops;
        drops.assets = m_assets;
        drops.selection = m_selection;
        drops.battle = m_battle->Handle();
        m_facade.RegisterProxy(std::make_shared<battle::BattleDropProxy>(std::move(drops)));
        auto* dropProxy = m_facade.GetProxy<battle::BattleDropProxy>();
        // The name must equal the modelPath of the single table row above, and the template has to
        // be there before the drops are preloaded.
        m_assets->AddTemplate("Box");
        dropProxy->PreloadAllItemDrop(nullptr);
        // An empty battle leaves m_operator null and m_packets empty. Frame touches the operator
        // only inside its loop over the packets, so the null pointer is never followed.
        if (!busy) {
            return;
        }
        // Ids run from 1 to 10 and the camps alternate by parity: player 1 gets camp value 2,
        // player 2 gets 1, player 3 gets 2 again.
        for (int id = 1; id <= kPlayers; ++id) {
            m_players->Add(id, static_cast<data::ECamp>(1 + id % 2), id == 1);
            m_world->InstantiatePlayer(id, nullptr);
        }
        factory.AnswerAll();
        // Drops take ids 100 to 109, all from table row 1, spaced one unit apart along x. The
        // packets and the operator's last callback rely on this id range.
        for (int id = 0; id < kDrops; ++id) {
            dropProxy->CreateItem(100 + id, 1, {static_cast<float>(id), 0, 0}, engine::Vector3::one(),
                                  battle::DropWayEnum::drop_normal, battle::ESuppliesState::active, 0);
        }
        // The callbacks handle a message, read its server time and derive a number from its drop
        // id: 100 gives 1 and 109 gives 10, the same range as the player ids. The handler captures
        // the drop proxy as a raw pointer, so no message may be handled once that proxy is
        // unregistered.
        m_operator = std::make_shared<net::SC_CommonNetPacketOp<message::SCP_ItemDropChangeState>>(
            [dropProxy](const message::SCP_ItemDropChangeState& m) { dropProxy->OnItemDropChanged(m); },
            [](const message::SCP_ItemDropChangeState& m) { return m.servertime(); }, nullptr,
            [](const message::SCP_ItemDropChangeState& m) { return m.dropid() - 100 + 1; });
        m_operator->SetNetwork(m_facade.GetManagerHandle<net::NetworkManager>());
        // One packet per drop is made here and kept for the whole run. Frame rewrites just the
        // server time, so the benchmark itself creates no messages while measuring.
        for (int i = 0; i < kPlayers; ++i) {
            auto packet = std::make_shared<message::SCP_ItemDropChangeState>();
            packet->set_dropid(100 + i);
            packet->set_dropstate(message::CustomEnum::item_active);
            m_packets.push_back(packet);
        }
    }
    // Proxies go in the reverse order of their registration, and the session, which was installed
    // over the scene proxy, is cleaned up before that proxy leaves. The client is a member, so the
    // registry is still alive throughout this body.
    ~Battle() {
        m_facade.UnRegisterProxy<battle::BattleDropProxy>();
        m_facade.UnRegisterProxy<battle::BattleInfoProxy>();
        m_session.CleanUp();
        m_facade.UnRegisterProxy<battle::BattleSceneProxy>();
    }

    // Messages come before the walks, so what they change is there for the same frame's updates.
    // Neither the manual clock nor the engine is stepped here; time moves through m_serverTime and
    // the fixed frame times.
    void Frame() {
        m_serverTime += 1.0f / 30.0f;
        for (const auto& packet : m_packets) {
            // The vector stores the base message pointer. The unchecked cast holds because the
            // constructor pushes just this one packet type; another type added there would need
            // its own handling here.
            static_cast<message::SCP_ItemDropChangeState&>(*packet).set_servertime(m_serverTime);
            m_operator->SetMessage(packet, 0);
            m_operator->ProcessMsg();
        }
        m_world->UpdateEntities();
        m_world->FixedUpdateEntities();
        m_world->LateUpdateEntities();
        m_info->Update();
    }
    // Messages still waiting in the session's queue. A value that grows with the iteration count
    // would mean frames leave work behind, and the allocation figure would then not describe a
    // steady state.
    int pending() const { return m_session.queue()->TotalPending(); }
    // Players plus supplies: 10 + 10 = 20 for a busy battle whose entities were all made, 0 for
    // the empty one.
    std::size_t entities() const {
        return m_world->playerSubManager().items().size() + m_world->suppliesManager().items().size();
    }

private:
    // Static because it runs in the initialiser of m_client, when most members do not exist yet;
    // it uses nothing but its argument.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        return config;
    }

    // Declaration order matters from here on: the client's initialiser copies this pointer, the
    // registry reference comes from the client, and the members below are built from that
    // registry. Destruction runs the other way, so the client outlives what depends on it.
    std::shared_ptr<engine::ManualClock> m_clock = std::make_shared<engine::ManualClock>(50.0);
    app::Client m_client{OnClock(m_clock)};
    framework::GameFacade& m_facade = m_client.registry();
    // The world steps a thirtieth of a second a frame and a physics step of 0.02 s, whatever the clock moved.
    float m_frameSeconds = 1.0f / 30.0f;
    float m_fixedSeconds = 0.02f;
    kestrow::testing::FrameTimeScope m_frameTimes{m_facade};
    std::shared_ptr<FakePlayerRegistry> m_players = std::make_shared<FakePlayerRegistry>();
    std::shared_ptr<battle::testing::FakeAssets> m_assets = std::make_shared<battle::testing::FakeAssets>();
    std::shared_ptr<data::BattleSelection> m_selection = std::make_shared<data::BattleSelection>();
    float m_serverTime = 10;
    // Reads m_serverTime while being initialised, so that field must stay declared above. The
    // session below refers to this context and must stay declared after it, to be destroyed first.
    std::unique_ptr<battle::BattleContext> m_battle = app::MakeBattleContext(
        m_facade.context(), std::make_shared<battle::testing::TestBattleClock>(m_serverTime));
    battle::BattleSession m_session{*m_battle};
    std::shared_ptr<battle::BattleSceneProxy> m_world;
    battle::BattleInfoProxy* m_info = nullptr;
    std::shared_ptr<net::SC_CommonNetPacketOp<message::SCP_ItemDropChangeState>> m_operator;
    std::vector<net::MessagePtr> m_packets;
};

// Builds the battle, runs it until its containers have grown, and starts counting after that, so
// setup and first-use allocations stay out of the result.
void Measure(benchmark::State& state, bool busy) {
    Battle battle(busy);
    for (int i = 0; i < 30; ++i) {
        battle.Frame();  // warm the pools and the queues
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        battle.Frame();
    }
    // The right side of the assignment is evaluated first, so the count is read before the counter
    // map allocates its new entry. The division is safe because the loop above has run by then.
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

// --- summoned objects ---

constexpr int kSummoned = 64;
// Object i has uid 5000 + i, so the uids run from 5000 to 5063, and the packets address their
// objects by the same sum.
constexpr int kFirstUid = 5000;
// A turret's or seeker mine's move frame every third frame (0.1 s), a turret's shot every 15th.
constexpr int kMoveEvery = 3;
constexpr int kShotEvery = 15;

// Keeps 64 objects of four kinds alive in the scene proxy and feeds them prepared packets. An
// object's index decides everything about it: index modulo 4 picks its kind, and the index also
// gives its uid, its place on x and its packets.
class SummonedBattle {
public:
    SummonedBattle() {
        battle::BattleSceneServices services;
        services.playerFactory = std::make_unique<FakePlayerFactory>(m_players);
        services.playerData = m_players;
        services.assets = m_assets;
        m_frameTimes.times().deltaTime = &m_frameSeconds;
        m_frameTimes.times().fixedDeltaTime = &m_fixedSeconds;
        m_world = std::make_shared<battle::BattleSceneProxy>(std::move(services));
        m_facade.RegisterProxy(m_world);
        m_session.Install(*net::NetworkManager::instance(), m_world);
        // Every object belongs to player 2 and every shot hits player 1, so owner and target stand
        // on different teams.
        m_players->Add(1, data::ECamp::TeamA, true);
        m_players->Add(2, data::ECamp::TeamB, false);

        using data::battle::ESummoned;
        // The order of the rows is a contract with Frame, which tests i % 4 to tell who moves and
        // who shoots: 0 is a turret, 1 a grenade, 2 a mine, 3 a seeker mine. With 64 objects there
        // are 16 of each.
        const struct {
            int id;
            ESummoned type;
            float gravity;
        } rows[] = {{601, ESummoned::BatteryRobot, 0},
                    {101, ESummoned::Grenade, 1},
                    {201, ESummoned::Mine, 0},
                    {701, ESummoned::PathfindingMine, 0}};
        for (const auto& r : rows) {
            auto summoned = std::make_shared<config::TableSummoned>();
            summoned->id = r.id;
            summoned->itemType = static_cast<int>(r.type);
            summoned->motionId = r.id;
            summoned->stayTime = 600000;
            auto motion = std::make_shared<config::TableMotion>();
            motion->id = r.id;
            motion->gravityFactor = r.gravity;
            // Both the summoned row and its motion use the same id, which is also the map key. The
            // key is taken from r and not from the pointers, which are moved away in this
            // statement.
            m_tables->summoned[r.id] = battle::SummonedRow::From(std::move(summoned), std::move(motion));
        }
        auto shared = std::make_shared<battle::SummonedServices>();
        shared->client = m_facade.context();
        shared->tables = m_tables;
        shared->battle = m_battle->Handle();
        // A pointer and not a value, so readers see each step that Frame adds to m_serverTime.
        m_frameTimes.times().realtime = &m_serverTime;
        m_services = shared;
        // Copies m_services and takes the session's queue, so it has to come after both the
        // assignment above and the session's Install.
        m_frameOp = std::make_shared<battle::SC_BatteryRobotMoveSync>(
            m_facade.context(), m_session.replay(),
            battle::SummonedPacketServices{m_services, m_session.queue()});
        m_shotOp = std::make_shared<battle::SC_AttackSync>(m_facade.context());
        // Both operators are held as net::IPacketOP, which gives the braced list a single pointer
        // type to loop over.
        for (auto* op : {m_frameOp.get(), m_shotOp.get()}) {
            op->SetNetwork(m_facade.GetManagerHandle<net::NetworkManager>());
        }
        m_frameOp->setProto(protocol::ids::SCP_BatteryRobotMoveSync);
        m_shotOp->setProto(protocol::ids::SCP_FireSync);

        // Make reads the tables and the services, so this loop must follow their setup. For
        // example, i = 5 makes uid 5005 from row 1, a grenade.
        for (int i = 0; i < kSummoned; ++i) {
            Make(kFirstUid + i, rows[i % 4].id, rows[i % 4].type);
        }
        // Each object gets a move and a shot packet, though 32 objects move and 16 shoot. The
        // spare ones let Frame index both vectors directly by object. The unchanging parts of a
        // shot are filled in here, and Frame adds the server time.
        for (int i = 0; i < kSummoned; ++i) {
            m_move.push_back(std::make_shared<message::SCP_BatteryRobotMoveSync>());
            m_shot.push_back(std::make_shared<message::SCP_FireSync>());
            auto& shot = static_cast<message::SCP_FireSync&>(*m_shot.back());
            shot.set_fireobjectuid(kFirstUid + i);
            shot.set_firesourcetype(message::CustomEnum::summoned);
            auto* hit = shot.add_hitinfolst();
            hit->set_type(message::CustomEnum::player);
            hit->set_objectuid(1);
            hit->set_ishit(true);
        }
    }
    // The session was installed over the scene proxy, so it is cleaned up while that proxy is
    // still registered.
    ~SummonedBattle() {
        m_session.CleanUp();
        m_facade.UnRegisterProxy<battle::BattleSceneProxy>();
    }

    // Delivers the frame's packets first, then walks the objects. The load repeats every 15
    // frames: 32 move packets arrive together on every third frame, while the shots are spread
    // out.
    void Frame() {
        ++m_frame;
        m_serverTime += 1.0f / 30.0f;
        for (int i = 0; i < kSummoned; ++i) {
            const bool moves = i % 4 == 0 || i % 4 == 3;
            if (moves && m_frame % kMoveEvery == 0) {
                auto& move = static_cast<message::SCP_BatteryRobotMoveSync&>(*m_move[i]);
                move.set_servertime(m_serverTime);
                move.set_itemuid(kFirstUid + i);
                move.set_summonedtype(i % 4 == 0 ? message::CustomEnum::battery
                                                 : message::CustomEnum::seekerBoom);
                // Shifts x a little so that consecutive move frames differ: object 4 is at 4.33 on
                // frame 33 and 4.36 on frame 36. The modulo keeps the offset below one unit, at
                // the price of a jump back, from 0.99 on frame 99 to 0.02 on frame 102. The nested
                // message is created on first use, which falls in the warm-up.
                move.mutable_bodyposition()->set_x(static_cast<float>(i) +
                                                   0.01f * static_cast<float>(m_frame % 100));
                move.mutable_bodydirection()->set_z(1);
                Arrive(*m_frameOp, m_move[i]);
            }
            // Staggers the turrets by index: turret 4 fires when the frame modulo 15 is 4, turret
            // 16 when it is 1. The 16 turrets cover all 15 remainders, with 0 and 60 sharing
            // remainder 0, so each frame carries one shot and every fifteenth carries two.
            if (i % 4 == 0 && m_frame % kShotEvery == i % kShotEvery) {
                static_cast<message::SCP_FireSync&>(*m_shot[i]).set_servertime(m_serverTime);
                Arrive(*m_shotOp, m_shot[i]);
            }
        }
        m_world->UpdateEntities();
        m_world->FixedUpdateEntities();
        m_world->LateUpdateEntities();
    }
    // Expected to stay at 64. A smaller number after the loop means objects left the scene, and
    // the allocations per frame then belong to a lighter load.
    std::size_t objects() const { return m_world->summonSubManager().items().size(); }
    int managers() const { return m_session.queue()->ItemFrameManagerCount(); }

private:
    // The two steps of a packet's arrival: the operator is given its message, then told to process
    // it. They must stay paired, since the next arrival replaces the message.
    static void Arrive(net::IPacketOP& op, const net::MessagePtr& message) {
        op.SetMessage(message, 0);
        op.ProcessMsg();
    }
    // Builds one object in the order its parts depend on each other: the model, the data record
    // known to the scene, the behaviour, then services, Init and Throw.
    void Make(int uid, int row, data::battle::ESummoned type) {
        engine::GameObject& model = engine::GameObject::Create("summoned" + std::to_string(uid));
        // Grenades are the one kind thrown along a path, so they alone get a body, added before
        // the behaviour is created on the model.
        if (type == data::battle::ESummoned::Grenade) {
            model.AddComponent<engine::physics::Rigidbody>();
        }
        // Throws std::out_of_range if the row is missing from the tables. The reference points
        // into m_tables, which must not drop the row while it is in use here.
        const battle::SummonedRow& summonedRow = m_tables->summoned.at(row);
        auto record = battle::PlayerSummoned::NewRecord(type);
        record->id = uid;
        record->ownerPlayerID = 2;
        record->summonedTableID = row;
        record->summonedState = data::battle::ESummonedState::working;
        record->isLastTimeCosting = true;
        record->lifeTime = 600;
        m_world->AddSummonedData(record);
        // Objects stand in a line at z = 5, one unit apart: uid 5010 is at (10, 0, 5).
        const engine::Vector3 at(static_cast<float>(uid - kFirstUid), 0, 5);
        battle::SummonedBehaviourBase* behaviour = battle::SummonedFactory::GetSummonedBehaviour(
            summonedRow, type, record, model, engine::Quaternion::identity(), at, at,
            engine::Quaternion::identity(), 0);
        behaviour->SetServices(m_services);
        behaviour->Init(summonedRow.motionPrefabPath, record);
        const bool flies = type == data::battle::ESummoned::Grenade;
        // The throw vector and the motion type are chosen by the same flag and must agree: a
        // grenade gets (0, 8, 4) with a parabola, the rest a default vector and stationary motion.
        behaviour->Throw(engine::Quaternion::identity(), at,
                         flies ? engine::Vector3(0, 8, 4) : engine::Vector3(),
                         flies ? data::battle::EMotionType::parabola : data::battle::EMotionType::stationary);
    }

    std::shared_ptr<engine::ManualClock> m_clock = std::make_shared<engine::ManualClock>(50.0);
    // The lambda runs while the object is still being built and may read just the members declared
    // above it, here m_clock.
    app::Client m_client{[this] {
        engine::EngineConfig config;
        config.clock = m_clock;
        return config;
    }()};
    framework::GameFacade& m_facade = m_client.registry();
    // The world steps a thirtieth of a second a frame and a physics step of 0.02 s, whatever the clock moved.
    float m_frameSeconds = 1.0f / 30.0f;
    float m_fixedSeconds = 0.02f;
    kestrow::testing::FrameTimeScope m_frameTimes{m_facade};
    std::shared_ptr<FakePlayerRegistry> m_players = std::make_shared<FakePlayerRegistry>();
    std::shared_ptr<battle::testing::FakeAssets> m_assets = std::make_shared<battle::testing::FakeAssets>();
    std::shared_ptr<battle::testing::FakePlayerTables> m_tables =
        std::make_shared<battle::testing::FakePlayerTables>();
    std::shared_ptr<const battle::SummonedServices> m_services;
    float m_serverTime = 10;
    // Raised before it is used, so the first frame is number 1 and the first move packets arrive
    // on frame 3.
    int m_frame = 0;
    std::unique_ptr<battle::BattleContext> m_battle = app::MakeBattleContext(
        m_facade.context(), std::make_shared<battle::testing::TestBattleClock>(m_serverTime));
    battle::BattleSession m_session{*m_battle};
    std::shared_ptr<battle::BattleSceneProxy> m_world;
    std::shared_ptr<net::IPacketOP> m_frameOp;
    std::shared_ptr<net::IPacketOP> m_shotOp;
    std::vector<net::MessagePtr> m_move;
    std::vector<net::MessagePtr> m_shot;
};

void BM_SummonedFrame(benchmark::State& state) {
    SummonedBattle battle;
    // Sixty frames hold four full 15-frame cycles, so each turret has fired 4 times and each
    // moving object has had 20 move packets before counting starts.
    for (int i = 0; i < 60; ++i) {
        battle.Frame();  // warm the pools, the queues and the frame managers
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        battle.Frame();
    }
    // An average over busy and quiet frames; it evens out when the iterations cover many 15-frame
    // cycles.
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(battle.objects());
    state.counters["frameManagers"] = battle.managers();
}
BENCHMARK(BM_SummonedFrame);

}  // namespace
