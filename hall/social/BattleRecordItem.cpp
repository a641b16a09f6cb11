/*
 * Fills one row of a past battle and the title above it from record data. BattleRecordItem shows
 * one player per row: it picks the side by team, hides the other side, places the row by rank and
 * sizes the background, then BattleRecordPlayerInfo fills in pictures, name and counts. The image
 * helpers skip a handle that resolves to nothing, so a layout may leave such parts out.
 */
#include "hall/social/BattleRecordItem.h"

#include <string>

#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "config/rows/SeasonRows.h"
#include "engine/ui/RectTransform.h"
#include "framework/text/Format.h"

namespace kestrow::hall {

namespace {

void RecordRowShow(const engine::Handle<ui::Image>& image, bool shown) {
    if (ui::Image* part = image.Get()) {
        part->gameObject().SetActive(shown);
    }
}
void RecordRowSprite(const engine::Handle<ui::Image>& image, const std::string& sprite,
                     bool nativeSize = true) {
    if (ui::Image* part = image.Get()) {
        part->SetSprite(sprite, nativeSize);
    }
}
void RecordRowCount(const engine::Handle<engine::ui::Text>& text, std::string_view key, std::int32_t value) {
    engine::ui::SetText(text, framework::Format("{0} {1}", app::LT::GetText(key), value));
}

}  // namespace

void BattleRecordPlayerInfo::SetData(const data::RecordPlayerData& data, bool isMyTeam) {
    KESTROW_PATCHABLE(BattleRecordPlayerInfo, SetData, data, isMyTeam);
    RecordRowShow(selfImage, data.isSelf());
    RecordRowShow(mvpImage, data.isMvp());
    if (const auto dan = config::TableSeasonLevel::Get(data.danId())) {
        RecordRowSprite(danIcon, dan->icon);
    }
    RecordRowSprite(playerIcon, data.avatarIcon());
    // Player names are free text, so they are escaped before a rich text label can read markup in
    // them.
    engine::ui::SetText(playerNameText, app::EscapeRichText(data.playerName()));
    RecordRowCount(killNumText, "RANKING_KILL", data.killNum());
    RecordRowCount(deathNumText, "MY_RANKING_DEATH_TIMES", data.deadNum());
    RecordRowCount(assistNumText, "MY_BATTLE_STATISTICS_ASSISTS", data.assistsNum());
    // The row sizes the background by its rank.
    RecordRowSprite(bg, isMyTeam ? "battle_record_item_bg_blue" : "battle_record_item_bg_red", false);
}

// Own rows narrow as the rank grows and enemy rows widen by the same step. The division is on
// integers and drops the fraction: rank 0 gives 760 and 650, rank 1 gives 751 and 659, rank 6
// gives 705 for both. A pair of equal rank thus adds up to 1410.
int BattleRecordItem::SideWidth(bool isMyTeam, int rank) {
    KESTROW_PATCHABLE_STATIC(BattleRecordItem, SideWidth, isMyTeam, rank);
    return isMyTeam ? 760 - (110 * rank) / 12 : (110 * rank) / 12 + 650;
}

void BattleRecordItem::SetPlayerinfoData(const data::RecordPlayerData& data, bool isMyTeam, int rank) {
    KESTROW_PATCHABLE(BattleRecordItem, SetPlayerinfoData, data, isMyTeam, rank);
    BattleRecordPlayerInfo* shown = (isMyTeam ? teamAPlayerinfo : teamBPlayerinfo).Get();
    if (BattleRecordPlayerInfo* other = (isMyTeam ? teamBPlayerinfo : teamAPlayerinfo).Get()) {
        other->gameObject().SetActive(false);
    }
    engine::Transform* row = cacheTransform.Get();
    if (row == nullptr) {
        row = &transform();
    }
    // Rows stack downwards 102 units apart, so rank 3 sits at y -306. The row is placed even when
    // its side turns out to be missing below.
    row->SetLocalPosition({isMyTeam ? -25.0f : 0.0f, -102.0f * static_cast<float>(rank), 0.0f});
    if (shown == nullptr) {
        return;
    }
    shown->gameObject().SetActive(true);
    if (ui::Image* background = shown->bg.Get()) {
        if (auto* rect = background->gameObject().GetComponent<engine::ui::RectTransform>()) {
            // Only the width follows the rank; the height stays as laid out. SetData later sets
            // this background's sprite without its native size, which would otherwise undo the
            // width.
            rect->SetSizeDelta({static_cast<float>(SideWidth(isMyTeam, rank)), rect->sizeDelta().y});
        }
    }
    shown->SetData(data, isMyTeam);
}

void BattleRecordTittlePanel::SetData(const data::RecordBattleData& data) {
    KESTROW_PATCHABLE(BattleRecordTittlePanel, SetData, data);
    // The battle's own mode, not one fixed mode for every record.
    RecordRowSprite(battleModeIcon, data.battleMode());
    engine::ui::SetText(battleModeText, data.modeName());
    const data::RecordTeamData* mine = data.teammateRecord();
    const data::RecordTeamData* enemy = data.enemyRecord();
    // A battle without a record for a team counts as 0 kills for it.
    engine::ui::SetText(blueTeamkillNumText, std::to_string(mine != nullptr ? mine->totalKill() : 0));
    engine::ui::SetText(orangeTeamKillNumText, std::to_string(enemy != nullptr ? enemy->totalKill() : 0));
}

}  // namespace kestrow::hall
