#pragma once
// The scoreboard (module "BattleRecord"): both camps' scores and one row per player still in the
// room, the own camp's column beside the enemy's, in the order the scores were first recorded.
// Every update of the running scores redraws it, shown or not, so opening it shows current values.
// Rows are made on demand from the result rank screen's row and kept; surplus rows are hidden.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "battle/session/BattleInfoProxy.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class BattleResultRankItem;

class BattleRecordView final : public engine::Cloneable<BattleRecordView, GameplayView> {
public:
    static constexpr const char* kRowTemplate = "UI/Prefabs/Others/Items/BattleResultRankItem";
    static constexpr std::size_t kReservedRows = 10;

    BattleRecordView();

    engine::Handle<engine::ui::Text> team1Score;
    engine::Handle<engine::ui::Text> team2Score;
    engine::Handle<engine::ui::RectTransform> teamARoot;
    engine::Handle<engine::ui::RectTransform> teamBRoot;
    engine::Handle<BattleResultRankItem> resultRankItemTemplate;
    std::vector<engine::Handle<BattleResultRankItem>> m_teamAItemList;
    std::vector<engine::Handle<BattleResultRankItem>> m_teamBItemList;

    bool IsReady() const override;
    KESTROW_BASE_CALL(GameplayView, IsReady)
    void ShowUI(bool isInBattle);
    void SetResultTitle();
    void ShowScores();

protected:
    void Awake() override;
    // The title follows the mode's scores, which change without a score panel (705).
    void OnUpdate() override;

private:
    void LoadRowTemplate();
    BattleInfoProxy* Info() const;

    // What a row was last filled with: a redraw refills only the rows whose player or score
    // changed, so a running-score update costs one row.
    struct ShownRow {
        bool filled = false;
        int mainPlayerId = 0;
        PlayerScore score;
    };
    static bool SameRow(const ShownRow& shown, const PlayerScore& score, int mainPlayerId);

    std::vector<ShownRow> m_teamAShown;
    std::vector<ShownRow> m_teamBShown;
    // The scores the title shows; none while it shows no mode.
    std::optional<std::pair<std::int32_t, std::int32_t>> m_shownTitle;
    // The row template did not load (its own line says why): the board is ready without rows.
    bool m_rowTemplateMissing{false};
};

class BattleRecordModule final : public HUDMediator<BattleRecordView> {
public:
    explicit BattleRecordModule(BattleRecordView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(BattleRecordModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<BattleRecordView>, OnInit)

    void OnUpdateData();

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::battle
