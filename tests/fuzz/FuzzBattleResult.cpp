// Hall battle results (4179) of any content, decoded and handed to the result proxy, then through
// the end screen's showcase over ten real players and both result screens' fills, with the battle
// HUD open from the sample catalogue and templates: every fill, size and position stays finite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Battle.pb.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/hud/BattleResultRewardModule.h"
#include "tests/battle/hud/HudValuesRoom.h"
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

ResultRoom& TheResultRoom() {
    kestrow::fuzz::SilenceLogs();
    static ResultRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& r = TheResultRoom();
    message::BattleResultReply reply;
    if (size == 0 || !reply.ParseFromArray(data + 1, static_cast<int>(size - 1))) {
        return 0;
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
    const bool finite = r.room.hud->AllFinite();
    r.room.facade->HideModule("BattleResultReward");
    r.room.facade->HideModule("BattleResultRank");
    r.room.Reset();
    if (!finite || !r.room.hud->AllFinite()) {
        std::abort();
    }
    return 0;
}
