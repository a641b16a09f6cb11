/*
 * Fills the detail of one past battle from a RecordBattleData. SetContent starts the work: for
 * each team it collects pointers to the player rows, sizes the list's cells by the number of rows,
 * and has the list call BattleInfoItem::SetData for a row. RefreshUI then writes the totals and
 * the mode, which do not depend on the lists. The isTeammate flag of a column picks the blue or
 * red artwork for its rows. Absent teams and unset image or list handles are skipped, so a partly
 * filled record still draws.
 */
#include "hall/social/ShowBattleInfoPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/text/EscapeRichText.h"
#include "config/rows/SeasonRows.h"

namespace kestrow::hall {

namespace {

void DetailShow(const engine::Handle<ui::Image>& image, bool shown) {
    if (ui::Image* part = image.Get()) {
        part->gameObject().SetActive(shown);
    }
}
void DetailSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* part = image.Get()) {
        part->SetSprite(sprite, true);
    }
}
void DetailNumber(const engine::Handle<engine::ui::Text>& text, std::int32_t value) {
    engine::ui::SetText(text, std::to_string(value));
}

// A missing team gives an empty vector, which SetContent treats as a team of no players. The loop
// takes each row by reference because its address is what gets stored.
std::vector<const data::RecordPlayerData*> DetailRows(const data::RecordTeamData* team) {
    std::vector<const data::RecordPlayerData*> rows;
    if (team != nullptr) {
        rows.reserve(team->players().size());
        for (const data::RecordPlayerData& row : team->players()) {
            rows.push_back(&row);
        }
    }
    return rows;
}

}  // namespace

void BattleInfoItem::SetData(const data::RecordPlayerData& data, bool isTeammate) {
    KESTROW_PATCHABLE(BattleInfoItem, SetData, data, isTeammate);
    // Rows are reused for different players, so the background and the MVP tag are switched off as
    // well as on. Their sprites are chosen only when they will be seen.
    DetailShow(selfBG, data.isSelf());
    if (data.isSelf()) {
        DetailSprite(selfBG, isTeammate ? "battle_record_blue_bg_self" : "battle_record_red_bg_self");
    }
    DetailShow(mvpImage, data.isMvp());
    if (data.isMvp()) {
        DetailSprite(mvpImage, isTeammate ? "icon_mvp_tag" : "icon_mvp_tag_1");
    }
    engine::ui::SetText(playerName, app::EscapeRichText(data.playerName()));
    DetailNumber(killNum, data.killNum());
    DetailNumber(deathNum, data.deadNum());
    DetailNumber(assistNum, data.assistsNum());
    // A danId without a row in the season level table falls back to kNoDanIcon, so a reused row
    // cannot keep the previous player's icon.
    const auto dan = config::TableSeasonLevel::Get(data.danId());
    DetailSprite(danIcon, dan != nullptr ? dan->icon : std::string(kNoDanIcon));
}

ui::ListLayoutGroup& ShowBattleInfoPanel::SetFlexibleTemplate(engine::GameObject& root, int minHeight,
                                                              int maxCount, int count, int deltaHeight) {
    KESTROW_PATCHABLE_STATIC(ShowBattleInfoPanel, SetFlexibleTemplate, root, minHeight, maxCount, count,
                             deltaHeight);
    auto* list = root.GetComponent<ui::ListLayoutGroup>();
    if (list == nullptr) {
        list = &root.AddComponent<ui::ListLayoutGroup>();
    }
    // A team larger than the panel is made for keeps the smallest cells instead of shrinking them.
    const int missing = std::max(0, maxCount - count);
    const engine::Vector2 cell = list->cellSize();
    // With the panel's values 50, 6 and 5, four players give 50 + 5 * 2 = 60, no players give 80,
    // and eight players still give 50 because missing is held at 0. The width is carried over.
    list->SetCellSize({cell.x, static_cast<float>(minHeight + deltaHeight * missing)});
    return *list;
}

void ShowBattleInfoPanel::SetContent(const data::RecordBattleData& data) {
    KESTROW_PATCHABLE(ShowBattleInfoPanel, SetContent, data);
    const struct {
        const engine::Handle<ui::ListLayoutGroup>& root;
        const data::RecordTeamData* team;
        bool isTeammate;
    } columns[] = {{teammateRoot, data.myTeam(), true}, {enemyRoot, data.enemyTeam(), false}};
    for (const auto& column : columns) {
        ui::ListLayoutGroup* list = column.root.Get();
        // An unset root skips that team's column only; the other column and the totals below are
        // still drawn.
        if (list == nullptr) {
            continue;
        }
        const std::vector<const data::RecordPlayerData*> rows = DetailRows(column.team);
        ui::ListLayoutGroup& flexible = SetFlexibleTemplate(list->gameObject(), kMinHeight, kMaxCount,
                                                            static_cast<int>(rows.size()), kDeltaHeight);
        const bool isTeammate = column.isTeammate;
        flexible.SetData<BattleInfoItem>(
            rows, [isTeammate](int, BattleInfoItem& item, const data::RecordPlayerData* const& row) {
                item.SetData(*row, isTeammate);
            });
    }
    RefreshUI(data);
}

void ShowBattleInfoPanel::RefreshUI(const data::RecordBattleData& data) {
    KESTROW_PATCHABLE(ShowBattleInfoPanel, RefreshUI, data);
    const data::RecordTeamData* mine = data.myTeam();
    const data::RecordTeamData* enemy = data.enemyTeam();
    // Under rule id 1 the figure is the team's totalKill, under other rules its killScore. Both
    // sides use the same choice, and an absent team counts as 0.
    const bool summed = data.roomRuleId() == 1;
    const auto total = [summed](const data::RecordTeamData* team) {
        return team == nullptr ? 0 : summed ? team->totalKill() : team->killScore();
    };
    DetailNumber(blueTeamTotalKillNum, total(mine));
    DetailNumber(redTeamTotalKillNum, total(enemy));
    DetailSprite(battleModeImage, data.battleMode());
    engine::ui::SetText(battleModeText, data.modeName());
}

}  // namespace kestrow::hall
