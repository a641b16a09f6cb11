// Random sequences of decoded skill packets (buffs and their removal, cancelled objects,
// continuous ends, slot uses and slot updates) through the battle proxies' operators into a world
// of ten real players whose slot uses make riot shields: every player keeps finite values, every
// summoned object in the world has its record, and the queues stay bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BuffRemove.pb.h"
#include "SCP_CancelSkill.pb.h"
#include "SCP_SkillContinuousEnd.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "SCP_UseSlot.pb.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/player/PlayerFactory.h"
#include "battle/session/GamePlayProxy.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

constexpr int kPlayers = 10;
// Skill 1 holds riot shield 8; skill 2 makes nothing.
constexpr int kShieldSkill = 1;
constexpr int kShieldRow = 8;

using fuzz::Of;
using fuzz::Packet;

const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_SkillSynchronization>(ids::SCP_SkillSynchronization),
        Of<message::SCP_BuffRemove>(ids::SCP_BuffRemove),
        Of<message::SCP_CancelSkill>(ids::SCP_CancelSkill),
        Of<message::SCP_SkillContinuousEnd>(ids::SCP_SkillContinuousEnd),
        Of<message::SCP_UseSlot>(ids::SCP_UseSlot),
        Of<message::SCP_UpdateSlotInfo>(ids::SCP_UpdateSlotInfo),
    };
    return s_packets;
}

// The players' proxy's room, its world rebuilt with the real player factory and summoned world.
struct SkillRoom : battle::testing::PlayersFixture {
    SkillRoom() {
        fuzz::SilenceLogs();
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1}, {"id": 2})");
        data::testing::DataFixture::Load<config::TableSkill>(
            data::testing::columns::kTableSkill,
            R"({"id": 1, "summonedId": 8, "castEffect": 3, "castAnimationTimeEvent": 300, "buffID": [11]},
               {"id": 2, "buffID": [12]})");
        data::testing::DataFixture::Load<config::TableSkillBuff>(
            data::testing::columns::kTableSkillBuff,
            R"({"id": 11, "buffDisplayRule": 0, "lastTime": 3000}, {"id": 12, "buffDisplayRule": 1})");
        for (int gun : {1, 2}) {
            resources->AddGun(gun);
        }
        assets->AddTemplate(battle::PlayerFactory::kTemplatePath);
        assets->AddTemplate("summoned/riot").AddComponent<engine::physics::Rigidbody>();
        battle::SummonedRow shield;
        shield.id = kShieldRow;
        shield.itemType = data::battle::ESummoned::RiotShield;
        shield.motionPrefabPath = "summoned/riot";
        tables->summoned[kShieldRow] = shield;
        battle::SkillLook look;
        look.id = kShieldSkill;
        look.summonedId = kShieldRow;
        look.castAnimationTimeEvent = 0.3f;
        tables->skills[kShieldSkill] = look;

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
        services->summoned =
            std::make_shared<battle::SummonedWorld>([this] { return world.get(); }, assets, summoned);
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
        facade->RegisterProxy(
            std::make_shared<battle::CombatSyncProxy>(battle::CombatSyncProxy::Services{session.replay()}));
    }

    // Ten players in the room, the local one first, each with two slots of the two skills.
    void Fill() {
        players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kPlayers; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_teamside(1 + id % 2);
            auto& weapon = *info.add_weaponlist();
            weapon.set_weaponid(1 + id % 2);
            weapon.set_firerate(10);
            info.set_useweaponid(1 + id % 2);
            for (int slot : {1, 2}) {
                auto& record = *info.add_slotinfo();
                record.set_slotid(slot);
                record.set_skillid(slot);
                record.set_num(3);
                record.set_state(message::CustomEnum::slot_state_normal);
            }
        }
        proxy->OnInitPlayerList(reply);
        proxy->SetSceneLoaded();
        for (int id = 1; id <= kPlayers; ++id) {
            world->InstantiatePlayer(id, nullptr);
        }
        resources->AnswerAll();
    }

    void Check() {
        for (const auto& player : world->playerSubManager().items()) {
            if (!player || !player->data) {
                continue;
            }
            const auto* values = players.GetPlayerData(player->data->id);
            if (player->data.get() != values || !std::isfinite(values->hp())) {
                std::abort();
            }
        }
        for (const auto& item : world->summonSubManager().items()) {
            // An object in the world without its record was made from nothing.
            if (item && item->data && world->GetSummonedData(item->data->id) == nullptr) {
                std::abort();
            }
        }
        const auto& queue = *session.queue();
        if (queue.TotalPending() > queue.QueueCount() * battle::RoomFrameMgr::kMaxFramesPerPlayer) {
            std::abort();
        }
    }

    std::shared_ptr<battle::testing::FakePlayerResources> resources =
        std::make_shared<battle::testing::FakePlayerResources>();
    std::shared_ptr<battle::testing::FakePlayerTables> tables =
        std::make_shared<battle::testing::FakePlayerTables>();
    std::shared_ptr<battle::testing::FakeAssets> assets = std::make_shared<battle::testing::FakeAssets>();
};

SkillRoom& TheRoom() {
    static SkillRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SkillRoom& room = TheRoom();
    room.Fill();
    room.serverTime = 0;
    // Kinds past the packets step the clock and walk the world (the shields' timers run there).
    fuzz::ForEachRecord(data, size, 0, [&room](const fuzz::Record& record) {
        const auto& packets = Packets();
        if (record.kind >= packets.size()) {
            room.serverTime += record.step();
            room.Frame();
            room.world->UpdateEntities();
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
