// Decoded mode records (in the room snapshot 80, the room status 81 and a reconnect's snapshot 43),
// drop changes and removals (66, 22), the hand-in replies (92, 90, 93), carried points (95) and the
// destructible objects' packets (87, 88), in any order, through the battle state proxy, the mode
// data, the drops', players' and destructibles' receivers and the open mode HUD of a fixture rule
// per mode, over a room of ten real players: every fill, size and position on the HUD stays
// finite and the mode data's fills stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SCP_CancelRecoveryResource.pb.h"
#include "SCP_DestructibleItemDead.pb.h"
#include "SCP_DestructibleItemStatusUpdate.pb.h"
#include "SCP_ItemDropChangeState.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerResourcePointUpdate.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_RecoveryResource.pb.h"
#include "SCP_RecoveryResourceOver.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/DestructibleItemProxy.h"
#include "data/battle/ZoneModeData.h"
#include "tests/battle/hud/HudValuesRoom.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;
namespace modeIds = ::kestrow::protocol::ids;
using fuzz::Of;
using fuzz::Packet;

// A record's kind is an index into this list, so 0 picks SCP_PlayerJoinLoadEnd and 10 picks
// SCP_DestructibleItemDead. Reordering or inserting entries changes what saved inputs mean;
// appending keeps the existing kinds in place.
const std::vector<Packet>& ModePackets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_PlayerJoinLoadEnd>(modeIds::SCP_PlayerJoinLoadEnd),
        Of<message::SCP_RoomStatusUpdate>(modeIds::SCP_RoomStatusUpdate),
        Of<message::SCP_ReconnectBattle>(modeIds::SCP_ReconnectBattle),
        Of<message::SCP_ItemDropDelete>(modeIds::SCP_ItemDropDelete),
        Of<message::SCP_ItemDropChangeState>(modeIds::SCP_ItemDropChangeState),
        Of<message::SCP_CancelRecoveryResource>(modeIds::SCP_CancelRecoveryResource),
        Of<message::SCP_RecoveryResource>(modeIds::SCP_RecoveryResource),
        Of<message::SCP_RecoveryResourceOver>(modeIds::SCP_RecoveryResourceOver),
        Of<message::SCP_PlayerResourcePointUpdate>(modeIds::SCP_PlayerResourcePointUpdate),
        Of<message::SCP_DestructibleItemStatusUpdate>(modeIds::SCP_DestructibleItemStatusUpdate),
        Of<message::SCP_DestructibleItemDead>(modeIds::SCP_DestructibleItemDead),
    };
    return s_packets;
}

// One rule per mode on map 1, some with empty arrays and zero lengths on purpose.
struct ModeRule {
    data::EGameMode mode;
    // A piece of a JSON object without its braces, pasted after "modeID" when the row is built. It
    // must hold at least one field and no trailing comma, or the whole table's text is malformed.
    const char* fields;
};
// The first input byte modulo the length of this array picks the rule: with six entries, byte 8
// gives index 2, the Conflict rule.
constexpr ModeRule kModeRules[] = {
    {data::EGameMode::Time, R"("time": 300)"},
    {data::EGameMode::Kill, R"("maxKills": 0)"},
    {data::EGameMode::Conflict,
     R"("unlockConflictTime": [], "overtimeConflict": 0, "scoreTimeForLastPoint": 0,
        "AreaZoneInfo": [[0, 0, 10], [8, 2, 8], [0, 0, 1], [0, 1, 0], [1, 0, 0]])"},
    {data::EGameMode::Resource,
     R"("recoveryTime": 0, "resourceModeTime": [0, 12, 12, 12],
        "AreaZoneInfo": [[0, 0, 0], [8, 4, 8], [0, 0, 1], [0, 1, 0], [1, 0, 0]])"},
    {data::EGameMode::AttackDefense,
     R"("overtimeConflict": 0, "AreaZoneInfo": [[0, 0, 10], [8, 3, 8], [0, 0, 1], [0, 1, 0], [1, 0, 0]])"},
    {data::EGameMode::Conquer, R"("conquerPoint": 0, "AreaZoneInfo": [])"},
};

// Called while the room member is being initialised, so logging is already silenced when the
// room's own constructor starts.
std::string ModeHudCatalogue() {
    fuzz::SilenceLogs();
    return *engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json");
}

struct ModeRoom {
    ModeRoom() {
        // The drop proxy gets the room's own assets, selection, replay and battle handle, so it
        // works on the same state as the rest of the room.
        battle::BattleDropServices drops;
        drops.assets = room.assets;
        drops.selection = room.selection;
        drops.replay = room.session.replay();
        drops.battle = room.battle->Handle();
        room.facade->RegisterProxy(std::make_shared<battle::BattleDropProxy>(std::move(drops)));
        room.facade->RegisterProxy(std::make_shared<battle::DestructibleItemProxy>());
        // Every mode's rule on map 1 in one table, read once: the input picks among them.
        std::string rules;
        // Each rule becomes one row whose id is also its mode number, which keeps the ids apart.
        // The Time rule, for example, ends as mapID 1, its own number as id and modeID, and
        // "time": 300. The separator is empty only for the first row.
        for (const ModeRule& rule : kModeRules) {
            const std::string mode = std::to_string(static_cast<int>(rule.mode));
            rules += (rules.empty() ? "" : ", ") + std::string(R"({"id": )") + mode +
                     R"(, "mapID": 1, "modeID": )" + mode + ", " + rule.fields + "}";
        }
        data::testing::DataFixture::Load<config::TableRoomRule>(data::testing::columns::kTableRoomRule,
                                                                rules);
    }

    // Switches the shared room to another rule. The module shown for the previous input is hidden
    // first, while its name is still in m_module; the name is empty only before a first module has
    // been recorded.
    void Enter(const ModeRule& rule) {
        if (!m_module.empty()) {
            room.facade->HideModule(m_module);
        }
        // The selection is set to the new mode and map 1, the map of the fixture rows, before the
        // mode data is created for that mode.
        room.selection->SetData(data::ECompetition::Normal, rule.mode, 1);
        room.selection->Refresh();
        auto* info = room.facade->GetProxy<battle::BattleInfoProxy>();
        info->InitModeData(rule.mode);
        const float now = room.battleClock.timer->ServerTime();
        // The 60 second span starts at the current server time, not at zero, because the clock
        // keeps moving forward from one input to the next.
        info->timeData().Init(now, now + 60, true);
        m_module = info->currentModeModule();
        // A mode whose module has no controller in the facade runs without a mode HUD; its packets
        // and mode data are still exercised.
        if (room.facade->GetController(m_module) != nullptr) {
            room.facade->ShowModule(m_module);
        }
    }

    // Moves the server time and the battle clock by the same step before the room acts, so that
    // the frame runs at the new time on both.
    void Frame(float step) {
        room.serverTime += step;
        room.battleClock.clock->Advance(step);
        room.Act(battle::testing::HudValuesRoom::Step, 0);
    }

    // Only the resource mode's data has a fill to check here. For other modes, or with no mode
    // data at all, the cast gives null and the answer is true.
    bool ModeFillsFinite() const {
        const auto* info = room.facade->GetProxy<battle::BattleInfoProxy>();
        const auto* resource = dynamic_cast<const data::ResourceModeData*>(info->curModeData());
        return resource == nullptr || std::isfinite(resource->curStateFill());
    }

    // Declared before room because members are initialised in declaration order and the room's
    // constructor is handed this folder.
    engine::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
    battle::testing::HudValuesRoom room{ModeHudCatalogue(), content};
    std::string m_module;
};

// One room serves the whole process, as building it loads content and tables. Each input therefore
// has to enter its mode and reset the room afterwards.
ModeRoom& TheModeRoom() {
    static ModeRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    ModeRoom& w = TheModeRoom();
    // The size check above guarantees this first byte. The records start at offset 1, so the mode
    // choice is not read again as part of a record.
    w.Enter(kModeRules[data[0] % std::size(kModeRules)]);
    fuzz::ForEachRecord(data, size, 1, [&w](const fuzz::Record& record) {
        const auto& packets = ModePackets();
        // A kind past the end of the list delivers no packet but still runs a frame, so an input
        // can let time pass between packets.
        if (record.kind < packets.size()) {
            fuzz::Deliver(*w.room.network, net::EConnection::Gameplay, packets[record.kind].id,
                          packets[record.kind].make, record);
        }
        w.Frame(record.step());
        // Checked after every frame, so an abort points at the record that caused the bad value
        // and not at a later one.
        if (!w.room.hud->AllFinite() || !w.ModeFillsFinite()) {
            std::abort();  // a fill, size or position that is not finite
        }
    });
    // The reset also changes what the HUD shows, so its values are checked once more afterwards.
    w.room.Reset();
    if (!w.room.hud->AllFinite()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    // Builds the room before the first input, so its cost does not fall on that input, and after
    // the schedule has been taken from the arguments.
    TheModeRoom();
    return 0;
}
