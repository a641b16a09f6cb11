#pragma once
// Row widgets of past-battle records: a row with one side per team, the side's player info, and a
// title with the battle's mode and both teams' kills. No screen of the client lists them yet.

#include "app/modules/View.h"
#include "data/battle/RecordData.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class BattleRecordPlayerInfo final : public engine::Cloneable<BattleRecordPlayerInfo, app::EventHandleItem> {
public:
    BattleRecordPlayerInfo() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleRecordPlayerInfo); }

    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> playerIcon;
    engine::Handle<ui::Image> danIcon;
    engine::Handle<ui::Image> mvpImage;
    engine::Handle<ui::Image> selfImage;
    engine::Handle<engine::ui::Text> playerNameText;
    engine::Handle<engine::ui::Text> killNumText;
    engine::Handle<engine::ui::Text> deathNumText;
    engine::Handle<engine::ui::Text> assistNumText;

    void SetData(const data::RecordPlayerData& data, bool isMyTeam);
};

class BattleRecordItem final : public engine::Cloneable<BattleRecordItem, app::EventHandleItem> {
public:
    BattleRecordItem() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleRecordItem); }

    engine::Handle<engine::Transform> cacheTransform;
    engine::Handle<BattleRecordPlayerInfo> teamAPlayerinfo;
    engine::Handle<BattleRecordPlayerInfo> teamBPlayerinfo;

    // The width of a side's background for the row at `rank`.
    static int SideWidth(bool isMyTeam, int rank);
    void SetPlayerinfoData(const data::RecordPlayerData& data, bool isMyTeam, int rank);
};

class BattleRecordTittlePanel final
    : public engine::Cloneable<BattleRecordTittlePanel, app::EventHandleItem> {
public:
    BattleRecordTittlePanel() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleRecordTittlePanel); }

    engine::Handle<ui::Image> battleModeIcon;
    engine::Handle<engine::ui::Text> battleModeText;
    engine::Handle<engine::ui::Text> blueTeamkillNumText;
    engine::Handle<engine::ui::Text> orangeTeamKillNumText;

    void SetData(const data::RecordBattleData& data);
};

}  // namespace kestrow::hall
