// Random sequences of decoded room, drop and mode packets through the battle proxies' packet
// operators into the world registry and the server-time queue, on a moving battle clock: no
// entity is lost or left listed under another id, and the queues stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleReadyBegin.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_ChangeState.pb.h"
#include "SCP_ItemDropChangeState.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSession.h"
#include "battle/session/GamePlayProxy.h"
#include "tests/battle/NetFixture.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

using fuzz::Of;
using fuzz::Packet;

// Kinds 0 to 9 index this list. The next two values add and remove a player and the rest move the
// clock; all are counted from packets.size(), so a new entry shifts them.
const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_PlayerJoinLoadEnd>(ids::SCP_PlayerJoinLoadEnd),
        Of<message::SCP_ReconnectBattle>(ids::SCP_ReconnectBattle),
        Of<message::SCP_ItemDropped>(ids::SCP_ItemDropped),
        Of<message::SCP_ItemDropDelete>(ids::SCP_ItemDropDelete),
        Of<message::SCP_ItemDropChangeState>(ids::SCP_ItemDropChangeState),
        Of<message::SCP_RoomStatusUpdate>(ids::SCP_RoomStatusUpdate),
        Of<message::SCP_PlayerJoinOther>(ids::SCP_PlayerJoinOther),
        Of<message::SCP_BattleScorePanel>(ids::SCP_BattleScorePanel),
        Of<message::SCP_BattleReadyBegin>(ids::SCP_BattleReadyBegin),
        Of<message::SCP_ChangeState>(ids::SCP_ChangeState),
    };
    return s_packets;
}

// The first input byte picks an entry by remainder: 8 gives index 2, Resource. The constructor
// builds a room rule from each entry, so a mode added here gets its rule too.
constexpr data::EGameMode kModes[] = {data::EGameMode::Kill,          data::EGameMode::Conflict,
                                      data::EGameMode::Resource,      data::EGameMode::Conquer,
                                      data::EGameMode::AttackDefense, data::EGameMode::PickWeapon};

// One client with the battle's proxies for the whole run.
struct World : battle::testing::NetFixture {
    World() {
        fuzz::SilenceLogs();
        if (config::TableManager::instance() == nullptr) {
            config::TableManager::CreateInstance();
        }
        data::testing::DataFixture::Load<config::TableBattleDrop>(
            R"(["id:int", "name:string", "nameId:string", "type:int", "subType:int", "lastTime:int", "effectId:int",
                "airDropValue:int", "airDropRate:int", "deadDropValue:int", "deadDropRate:int", "modelPath:string",
                "audioPath:int", "battleHintImageId:string", "skillId:int", "itemKey:int", "itemValue:int",
                "itemFoundation:int"])",
            R"({"id": 1, "type": 2, "modelPath": "Box"}, {"id": 2, "type": 3, "modelPath": "Box"})");
        assets->AddTemplate("Box");
        // One room rule of ten zone vectors for each mode a run may choose.
        std::string rules;
        for (const data::EGameMode mode : kModes) {
            // The comma goes in front of each object but the first, and the mode's number serves
            // as both row id and modeID.
            rules += (rules.empty() ? "" : ", ") + std::string(R"({"id": )") +
                     std::to_string(static_cast<int>(mode)) + R"(, "mapID": 1, "modeID": )" +
                     std::to_string(static_cast<int>(mode)) + R"(, "AreaZoneInfo": [)" + kZones + "]}";
        }
        data::testing::DataFixture::Load<config::TableRoomRule>(data::testing::columns::kTableRoomRule,
                                                                rules);
        clockEdge->mainPlayerDelay = 0.1f;
        session.Install(*network, worldShared);
        battle::BattleInfoServices info;
        info.timeData = std::make_unique<data::BattleTimeData>(clock.timer);
        // Both proxies are given this same selection, so the mode set at the start of an input
        // reaches them without registering them again.
        info.selection = selection;
        info.battle = battle->Handle();
        info.modeContext.players = players;
        info.inGameplayState = [] { return true; };
        // The services hold a unique_ptr, so they can only be moved into the proxy.
        facade->RegisterProxy(std::make_shared<battle::BattleInfoProxy>(std::move(info)));
        battle::BattleDropServices drops;
        drops.assets = assets;
        drops.selection = selection;
        drops.replay = session.replay();
        drops.battle = battle->Handle();
        facade->RegisterProxy(std::make_shared<battle::BattleDropProxy>(std::move(drops)));
        facade->GetProxy<battle::BattleDropProxy>()->PreloadAllItemDrop(nullptr);
        facade->RegisterProxy(std::make_shared<battle::GamePlayProxy>(battle->Handle()));
    }

    template <class T>
    static void CheckListed(const battle::BattleSceneProxy& world, const T& items) {
        // Walks from the list to the map, not back, and passes over null items and those without
        // data. An item whose data id became 8 while the map still keeps it under 7 is caught
        // here.
        for (const auto& item : items) {
            if (item && item->data && world.GetEntity(item->data->id) != item.Get()) {
                std::abort();  // listed, but the map names another entity or none
            }
        }
    }
    void Check() {
        CheckListed(*world, world->suppliesManager().items());
        CheckListed(*world, world->playerSubManager().items());
        const auto& queue = *session.queue();
        // The bound is on the sum over the queues, not on each one. With no queues it is 0, so a
        // single pending frame aborts.
        if (queue.TotalPending() > queue.QueueCount() * battle::RoomFrameMgr::kMaxFramesPerPlayer) {
            std::abort();
        }
    }

    static constexpr const char* kZones =
        "[1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], [1, 1, 1], "
        "[1, 1, 1]";

    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    data::testing::ManualBattleClock clock;
    battle::BattleSession session{*battle};
};

// Taken down at exit before the registry's slot, as the client's own teardown does.
World& TheWorld() {
    static World s_world;
    return s_world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    if (size < 1) {
        return 0;
    }
    const data::EGameMode mode = kModes[data[0] % std::size(kModes)];
    w.selection->SetData(data::ECompetition::Normal, mode, 1);
    w.selection->Refresh();
    w.facade->GetProxy<battle::BattleInfoProxy>()->InitModeData(mode);
    // The previous input ended by pushing the clock on by 1000. Starting from 0 makes the times in
    // a run depend on its own records alone.
    w.serverTime = 0;
    fuzz::ForEachRecord(data, size, 1, [&w](const fuzz::Record& record) {
        const std::uint8_t kind = record.kind;
        const std::uint8_t* bytes = record.bytes;
        const std::size_t length = record.length;
        const auto& packets = Packets();
        // Tested first, so that the last branch can index packets with a kind known to be below
        // 10. Kinds 12 to 255 all advance time.
        if (kind >= packets.size() + 2) {
            w.serverTime += record.step();
            w.world->UpdateEntities();
        } else if (kind == packets.size()) {
            // Ids stay within 0 to 15 so that records often meet the same player. Byte 23 gives id
            // 7 and camp 1; an empty record gives id 1, the one id for which Add's last argument
            // is true.
            const int id = length > 0 ? bytes[0] % 16 : 1;
            w.players->Add(id, static_cast<data::ECamp>(id % 3), id == 1);
            w.world->InstantiatePlayer(id, nullptr);
            // Passes false when the second byte is a multiple of 4, such as 8, and true for 9 or
            // when there is no second byte.
            w.factory->AnswerAll(length < 2 || bytes[1] % 4 != 0);
        } else if (kind == packets.size() + 1) {
            // Ids are formed as they are when adding, so a removal can hit a player made earlier.
            // The flag depends on whether a second byte is present, not on its value.
            w.world->RemovePlayer(length > 0 ? bytes[0] % 16 : 1, length > 1);
        } else if (!fuzz::Deliver(*w.network, net::EConnection::Gameplay, packets[kind].id,
                                  packets[kind].make, record)) {
            return;
        }
        w.Check();
    });
    // A long last step gives anything still waiting for a later time its turn before the final
    // check.
    w.serverTime += 1000;
    w.world->UpdateEntities();
    w.Check();
    // Back to an empty room for the next input.
    w.session.queue()->Destroy();
    w.facade->GetProxy<battle::BattleDropProxy>()->Clear(false);
    w.world->ClearAll(true);
    w.Frame();
    w.client.engine().Frame();
    // Log lines would otherwise pile up from input to input.
    w.log.lines.clear();
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // libFuzzer calls this once before the first input, so no input bears the cost of building the
    // world.
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheWorld();
    return 0;
}
