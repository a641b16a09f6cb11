#pragma once
// The result reward screen (module "BattleResultReward"), after a season battle's rank screen: the
// outcome, the cups won or lost, the account's level and exp gain, the battle's drops, the fund
// gained and the metal gained against the quota. Its continue goes home.

#include <cstdint>

#include "Common.pb.h"
#include "app/events/EventNames.h"
#include "battle/hud/GameplayView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/registry/UIMediator.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class SeasonData;
}

namespace kestrow::battle {

class BattleResultProxy;

// A gain line of the drops: the currency's icon, name and amount; hidden without a positive
// amount.
class DropItem final : public engine::Cloneable<DropItem> {
public:
    DropItem() = default;

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> nameText;
    engine::Handle<engine::ui::Text> amountText;

    // None hides the line.
    void SetData(const message::GainModel* gain);
};

// The level, exp, drops, fund and metal of one drop count.
class NormalPanel final : public engine::Cloneable<NormalPanel> {
public:
    NormalPanel() = default;

    engine::Handle<ui::Image> playerIcon;
    engine::Handle<engine::ui::Text> militaryLevelName;
    engine::Handle<engine::ui::Text> addExpText;
    engine::Handle<engine::GameObject> maxLevelTips;
    engine::Handle<ui::SimpleSlider> expProgress;
    engine::Handle<engine::ui::Text> exp;
    engine::Handle<engine::GameObject> commonLevelObj;
    engine::Handle<engine::ui::Text> originAddMetalText;
    engine::Handle<engine::ui::Text> addFund;
    engine::Handle<engine::ui::Text> refreshTip;
    engine::Handle<engine::GameObject> alreadyMaxObj;
    engine::Handle<engine::ui::Text> totalAddMetal;
    engine::Handle<engine::GameObject> dropsObj;
    engine::Handle<DropItem> dropDiamond;
    engine::Handle<DropItem> dropFund;
    engine::Handle<engine::ui::Text> metalLimit;
    engine::Handle<engine::ui::Text> curMetal;
    engine::Handle<engine::ui::Text> curMetal_Zero;

    void SetData(const BattleResultProxy& result, const data::SeasonData& season);
};

class BattleResultProfessionPanel final : public engine::Cloneable<BattleResultProfessionPanel> {
public:
    BattleResultProfessionPanel() = default;

    engine::Handle<engine::ui::Text> increaseCups;
    engine::Handle<engine::ui::Text> removeCups;
    engine::Handle<ui::Image> professionIcon;
    engine::Handle<engine::GameObject> offSeasonMetalLock;
    engine::Handle<engine::GameObject> offSeasonTips;
    engine::Handle<NormalPanel> noneGains;
    engine::Handle<NormalPanel> oneGain;
    engine::Handle<NormalPanel> normalGains;

    // The panel of the drop count; more than two drops use the two-drop panel.
    void SetPanel(const BattleResultProxy& result, const data::SeasonData& season);
};

class BattleResultRewardView final : public engine::Cloneable<BattleResultRewardView, GameplayView> {
public:
    BattleResultRewardView() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleResultRewardView); }

    engine::Handle<BattleResultProfessionPanel> professionPanel;
    engine::Handle<ui::RadioObjects> winLoseDrawRadio;

    void OnRefresh() override;
    KESTROW_BASE_CALL(GameplayView, OnRefresh)
    void OnUpdate() override;
    KESTROW_BASE_CALL(GameplayView, OnUpdate)
};

class BattleResultRewardModule final : public framework::UIMediator<BattleResultRewardView> {
public:
    static constexpr auto kRefreshTimeEvent = app::event::names::Season::BATTLE_RESULT_REWARD_REFRESH_TIME;

    explicit BattleResultRewardModule(BattleResultRewardView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(BattleResultRewardModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<BattleResultRewardView>, OnInit)
    void OnRefresh();
    void OnClickContinue();

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::battle
