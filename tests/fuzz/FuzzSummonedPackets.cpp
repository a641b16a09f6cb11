// Random sequences of decoded summoned-object packets (creations, explosions, statuses, ends, move
// frames, shots, fired objects, flames, and the room's lists at the load end and a reconnect)
// through the combat desk into a world of four real players: every summoned object in the world
// has its record, the world keeps its caps, the move-frame managers follow live records only, and
// the queues stay bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_FireSummoned.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_SpoutFlames.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/player/PlayerFactory.h"
#include "battle/session/GamePlayProxy.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

constexpr int kPlayers = 4;

using fuzz::Of;
using fuzz::Packet;

const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_SummonedCreate>(ids::SCP_SummonedCreate),
        Of<message::SCP_SummonedExplode>(ids::SCP_SummonedExplode),
        Of<message::SCP_MotionStatusUpdate>(ids::SCP_MotionStatusUpdate),
        Of<message::SCP_SummonedDead>(ids::SCP_SummonedDead),
        Of<message::SCP_BatteryRobotMoveSync>(ids::SCP_BatteryRobotMoveSync),
        Of<message::SCP_FireSync>(ids::SCP_FireSync),
        Of<message::SCP_FireSummoned>(ids::SCP_FireSummoned),
        Of<message::SCP_SpoutFlames>(ids::SCP_SpoutFlames),
        Of<message::SCP_PlayerJoinLoadEnd>(ids::SCP_PlayerJoinLoadEnd),
        Of<message::SCP_ReconnectBattle>(ids::SCP_ReconnectBattle),
    };
    return s_packets;
}

// Summoned rows 1 to 13, one per item type, each with a model; the players' proxy's room, its world
// rebuilt with the real player factory and summoned world.
struct SummonedRoom : battle::testing::PlayersFixture {
    SummonedRoom() {
        fuzz::SilenceLogs();
        for (int type = 1; type <= 13; ++type) {
            auto summoned = std::make_shared<config::TableSummoned>();
            summoned->id = type;
            summoned->itemType = type;
            summoned->motionId = type;
            summoned->installType = type % 2;
            summoned->stayTime = 3000;
            auto motion = std::make_shared<config::TableMotion>();
            motion->id = type;
            motion->prefabPath = "summoned/" + std::to_string(type);
            motion->explosionEffect = 5;
            const battle::SummonedRow row = battle::SummonedRow::From(std::move(summoned), std::move(motion));
            tables->summoned[type] = row;
            assets->AddTemplate(row.motionPrefabPath).AddComponent<engine::physics::Rigidbody>();
        }
        assets->AddTemplate(battle::PlayerFactory::kTemplatePath);
        resources->AddGun(1);

        // The client's own summoned and player services; the tables, the clocks, the guns and the
        // display are the room's.
        auto summoned = std::make_shared<battle::SummonedServices>(*summonedServices);
        summoned->tables = tables;
        summoned->realtime = [this] { return serverTime; };

        auto services = MakeRoomPlayerServices();
        services->resources = resources;
        services->tables = tables;
        services->makeDisplay = [](battle::PlayerCtrlBase& player, const battle::PlayerResources&) {
            auto display = std::make_unique<battle::testing::RecordingDisplay>();
            display->holder = &player.transform();
            return display;
        };
        auto replay = session.replay();
        services->summoned = std::make_shared<battle::SummonedWorld>(
            [this] { return world.get(); }, assets, summoned, [replay] { return replay.get(); });
        // The client's own local player services; the clock and the guns' kick are the room's.
        auto local = MakeRoomLocalServices();

        battle::BattleSceneServices scene;
        scene.playerFactory = std::make_unique<battle::PlayerFactory>(assets, services, local);
        scene.playerData = players.shared_from_this();
        scene.assets = assets;
        scene.deltaTime = [] { return 1.0f / 30.0f; };
        scene.battle = battle->Handle();
        world = std::make_shared<battle::BattleSceneProxy>(std::move(scene));
        facade->RegisterProxy(world);
        session.Install(*network, world);
        facade->RegisterProxy(std::make_shared<battle::GamePlayProxy>(battle->Handle()));
        facade->RegisterProxy(std::make_shared<battle::CombatSyncProxy>(
            battle::CombatSyncProxy::Services{session.replay(), summoned, session.queue()}));
    }

    // Four players in the room, the local one first.
    void Fill() {
        players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kPlayers; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_teamside(1 + id % 2);
            auto& weapon = *info.add_weaponlist();
            weapon.set_weaponid(1);
            weapon.set_firerate(10);
            info.set_useweaponid(1);
        }
        proxy->OnInitPlayerList(reply);
        proxy->SetSceneLoaded();
        for (int id = 1; id <= kPlayers; ++id) {
            world->InstantiatePlayer(id, nullptr);
        }
        resources->AnswerAll();
    }

    void Check() {
        for (const auto& item : world->summonSubManager().items()) {
            // An object in the world without its record was made from nothing.
            if (item && item->data && world->GetSummonedData(item->data->id) == nullptr) {
                std::abort();
            }
        }
        if (static_cast<int>(world->summonedDataCount()) > battle::BattleSceneProxy::kMaxSummoned ||
            world->summonSubManager().items().size() > world->summonedDataCount()) {
            std::abort();
        }
        const auto& queue = *session.queue();
        if (queue.TotalPending() > queue.QueueCount() * battle::RoomFrameMgr::kMaxFramesPerPlayer ||
            queue.ItemFrameManagerCount() > static_cast<int>(world->summonedDataCount())) {
            std::abort();
        }
    }

    std::shared_ptr<battle::testing::FakePlayerResources> resources =
        std::make_shared<battle::testing::FakePlayerResources>();
    std::shared_ptr<battle::testing::FakePlayerTables> tables =
        std::make_shared<battle::testing::FakePlayerTables>();
    std::shared_ptr<battle::testing::FakeAssets> assets = std::make_shared<battle::testing::FakeAssets>();
};

SummonedRoom& TheRoom() {
    static SummonedRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SummonedRoom& room = TheRoom();
    room.Fill();
    room.serverTime = 0;
    // Kinds past the packets step the clock and walk the world (the queues and the move frames
    // run there).
    fuzz::ForEachRecord(data, size, 0, [&room](const fuzz::Record& record) {
        const auto& packets = Packets();
        if (record.kind >= packets.size()) {
            room.serverTime += record.step();
            room.Frame();
            room.world->UpdateEntities();
            room.world->FixedUpdateEntities();
        } else {
            fuzz::Deliver(*room.network, net::EConnection::Gameplay, packets[record.kind].id,
                          packets[record.kind].make, record);
        }
        room.Check();
    });
    room.serverTime += 1000;
    room.Frame();
    room.world->UpdateEntities();
    room.Check();
    // Back to an empty room for the next input.
    room.session.queue()->Destroy();
    room.world->RemoveAllSummoned();
    room.world->ClearAll(true);
    room.players.ClearAllPlayerData(true);
    room.Frame();
    room.client.engine().Frame();
    room.ClearSent();
    room.log.lines.clear();
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    TheRoom();
    return 0;
}
