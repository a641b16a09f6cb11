// Hall battle results (4179) of any content, decoded and handed to the result proxy, then through
// the end screen's showcase over ten real players and both result screens' fills, with the battle
// HUD open from the sample catalogue and templates: every fill, size and position stays finite.
// With the first byte's high bit set, the next two bytes give the result's length and the bytes
// after it are room packets that come late, after the battle's own result (statuses, deaths,
// revivals, shots, as records of a kind, a clock step and a length byte): none waits in the
// server-time queue and no player thaws.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/hud/BattleResultRewardModule.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/PlayerData.h"
#include "tests/battle/hud/HudValuesRoom.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;

struct ResultRoom {
    ResultRoom()
        : content(KESTROW_SAMPLE_CONTENT_DIR),
          room(*engine::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json"),
               content) {
        battle::BattleResultServices services;
        services.ownUid = [] { return std::int64_t{1}; };
        result = std::make_shared<battle::BattleResultProxy>(std::move(services));
        room.facade->RegisterProxy(result);
        end = dynamic_cast<battle::BattleEndModule*>(room.facade->GetController("BattleEnd"));
        rank = dynamic_cast<battle::BattleResultRankModule*>(room.facade->GetController("BattleResultRank"));
        reward =
            dynamic_cast<battle::BattleResultRewardModule*>(room.facade->GetController("BattleResultReward"));
        if (end == nullptr || rank == nullptr || reward == nullptr) {
            std::abort();  // the screens are missing from the sample catalogue
        }
        const std::string path = battle::BattleResultPrefabView::kRowTemplate;
        const auto bytes = content.ReadBytes(path);
        const engine::Asset asset(path, engine::AssetKind::Template,
                                  bytes ? *bytes : std::vector<std::uint8_t>{});
        const engine::GameObject& templ =
            engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
        auto& row = engine::Object::Instantiate(templ, &room.canvas.transform());
        row.SetActive(false);
        rank->innerView()->view->resultRankItemTemplate = row.GetComponent<battle::BattleResultRankItem>();
    }

    engine::ContentFolder content;
    battle::testing::HudValuesRoom room;
    std::shared_ptr<battle::BattleResultProxy> result;
    battle::BattleEndModule* end = nullptr;
    battle::BattleResultRankModule* rank = nullptr;
    battle::BattleResultRewardModule* reward = nullptr;
};

// What a room may still send once it has told the battle's result.
const std::vector<fuzz::Packet>& LatePackets() {
    namespace ids = protocol::ids;
    static const std::vector<fuzz::Packet> s_packets = {
        fuzz::Of<message::SCP_PlayerStatusUpdate>(ids::SCP_PlayerStatusUpdate),
        fuzz::Of<message::SCP_PlayerRevive>(ids::SCP_PlayerRevive),
        fuzz::Of<message::SCP_FireSync>(ids::SCP_FireSync),
        fuzz::Of<message::SCP_PlayerDead>(ids::SCP_PlayerDead),
    };
    return s_packets;
}

// The battle's result as the room's end brings it: every player frozen, the battle over.
void EndBattle(ResultRoom& r) {
    r.room.world->FreezeAllMotion(true);
    r.room.facade->GetProxy<battle::BattleInfoProxy>()->SetBattleEnd();
}

bool AllFrozen(ResultRoom& r) {
    for (const auto& player : r.room.world->playerSubManager().items()) {
        const auto* data =
            player && player->data ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        if (data != nullptr && !data->freezeMotion) {
            return false;
        }
    }
    return true;
}

// The late packets after the result: false when one is held or thaws a player.
bool RunLate(ResultRoom& r, const std::uint8_t* data, std::size_t size) {
    bool held = false;
    fuzz::ForEachRecord(data, size, 0, [&r, &held](const fuzz::Record& record) {
        const auto& packets = LatePackets();
        if (held) {
            return;
        }
        if (record.kind < packets.size()) {
            fuzz::Deliver(*r.room.network, net::EConnection::Gameplay, packets[record.kind].id,
                          packets[record.kind].make, record);
        }
        r.room.Act(battle::testing::HudValuesRoom::Step, record.step());
        held = r.room.session.queue()->TotalPending() != 0 || !AllFrozen(r);
    });
    return !held;
}

// A battle that has not ended, for the next input: a fresh battle record, every player thawed.
void ReopenBattle(ResultRoom& r) {
    r.room.facade->UnRegisterProxy<battle::BattleInfoProxy>();
    battle::BattleInfoServices info;
    info.timeData = std::make_unique<data::BattleTimeData>(r.room.battleClock.timer);
    info.selection = r.room.selection;
    info.battle = r.room.battle->Handle();
    info.inGameplayState = [] { return true; };
    r.room.facade->RegisterProxy(std::make_shared<battle::BattleInfoProxy>(std::move(info)));
    r.room.facade->GetProxy<battle::BattleInfoProxy>()->InitModeData(data::EGameMode::Kill);
    r.room.world->FreezeAllMotion(false);
}

ResultRoom& TheResultRoom() {
    kestrow::fuzz::SilenceLogs();
    static ResultRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& r = TheResultRoom();
    message::BattleResultReply reply;
    if (size == 0) {
        return 0;
    }
    const bool late = (data[0] & 0x80) != 0;
    std::size_t replySize = size - 1;
    std::size_t replyAt = 1;
    if (late) {
        if (size < 3) {
            return 0;
        }
        replySize = std::min<std::size_t>(data[1] | (std::size_t{data[2]} << 8), size - 3);
        replyAt = 3;
    }
    if (!reply.ParseFromArray(data + replyAt, static_cast<int>(replySize))) {
        return 0;
    }
    if (late) {
        EndBattle(r);
    }
    r.result->HandleBattleResultReply(reply);
    if (battle::BattleEndView* view = r.end->innerView()) {
        view->SetContent(static_cast<std::int32_t>(data[0] % 3));
        view->ShowModels();
        view->SetSocres();
    }
    r.room.facade->ShowModule("BattleResultRank");
    r.rank->innerView()->InvalidateNow();
    r.room.facade->ShowModule("BattleResultReward");
    r.reward->innerView()->InvalidateNow();
    r.room.client.engine().Frame();
    const bool heldNothing = !late || RunLate(r, data + replyAt + replySize, size - replyAt - replySize);
    const bool finite = r.room.hud->AllFinite();
    r.room.facade->HideModule("BattleResultReward");
    r.room.facade->HideModule("BattleResultRank");
    r.room.Reset();
    if (late) {
        ReopenBattle(r);
    }
    if (!heldNothing) {
        std::abort();  // a late packet held after the battle's result, or a player thawed by one
    }
    if (!finite || !r.room.hud->AllFinite()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheResultRoom();
    return 0;
}
