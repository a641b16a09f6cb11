#pragma once
// The detail of one past battle on the profile's records tab: both teams' rows in recycling lists
// whose cells grow as a team has fewer players, the team totals, and the battle's mode.

#include <string>

#include "app/modules/View.h"
#include "data/battle/RecordData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

// One player's row of the detail.
class BattleInfoItem final : public engine::Cloneable<BattleInfoItem, app::EventHandleItem> {
public:
    static constexpr std::string_view kNoDanIcon = "icon_season_level_copper";

    BattleInfoItem() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleInfoItem); }

    engine::Handle<ui::Image> selfBG;
    engine::Handle<ui::Image> danIcon;
    engine::Handle<ui::Image> mvpImage;
    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<engine::ui::Text> killNum;
    engine::Handle<engine::ui::Text> deathNum;
    engine::Handle<engine::ui::Text> assistNum;

    void SetData(const data::RecordPlayerData& data, bool isTeammate);
};

class ShowBattleInfoPanel final : public engine::Cloneable<ShowBattleInfoPanel, app::EventHandleItem> {
public:
    // A full team's cell height, the team size it is made for, and what each missing row adds.
    static constexpr int kMinHeight = 50;
    static constexpr int kMaxCount = 6;
    static constexpr int kDeltaHeight = 5;

    ShowBattleInfoPanel() { KESTROW_PATCHABLE_CONSTRUCTOR(ShowBattleInfoPanel); }

    engine::Handle<ui::ListLayoutGroup> teammateRoot;
    engine::Handle<ui::ListLayoutGroup> enemyRoot;
    engine::Handle<engine::ui::Text> blueTeamTotalKillNum;
    engine::Handle<engine::ui::Text> redTeamTotalKillNum;
    engine::Handle<ui::Image> battleModeImage;
    engine::Handle<engine::ui::Text> battleModeText;

    void SetContent(const data::RecordBattleData& data);
    // The root's recycling list (added when missing) with cells minHeight + deltaHeight per row
    // short of maxCount high; never lower than minHeight.
    static ui::ListLayoutGroup& SetFlexibleTemplate(engine::GameObject& root, int minHeight, int maxCount,
                                                    int count, int deltaHeight);
    void RefreshUI(const data::RecordBattleData& data);
};

}  // namespace kestrow::hall
