/*
 * Declares list cells, views and mediators that share one pattern. Widgets are public handles, and
 * a cell is filled by SetData from data it is given, while a view pulls its data from the season
 * proxy when refreshed. Clicks travel upwards as callbacks carrying an id or a position, so cells
 * know nothing of requests. The mediators sit above the views: the milestone one listens for claim
 * replies, and the rewards one adds nothing to its base.
 */
#pragma once
// The season's screens: the cup milestones with their claims ("SeasonRankBonus") and the
// profession chooser of an exp milestone, the navigation bar's milestone entrance, the season-end
// rewards ("SeasonRewards").

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Season.pb.h"
#include "app/modules/View.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonLevelData.h"
#include "data/season/SeasonServices.h"
#include "engine/Handle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/missions/MissionScreenParts.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/SeasonDanIcon.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::data {
class ProfessionData;
}

namespace kestrow::hall {

using RankBonus = data::SeasonRankBonusItemData;

// The dan display of a milestone: 0 no reward, 1 between dans, 2 a dan, 3 the first dan of a group.
int MilestoneDanMode(const RankBonus& milestone);

// One row of the milestone list. It keeps just the id and dan mode of its last SetData; everything
// else goes straight into the widgets, so a change in the season shows after the next fill.
class SeasonRankBonusItem final : public engine::Cloneable<SeasonRankBonusItem, app::EventHandleItem> {
public:
    SeasonRankBonusItem() { KESTROW_PATCHABLE_CONSTRUCTOR(SeasonRankBonusItem); }

    // 1 while the reward can be claimed, else 0.
    engine::Handle<ui::RadioBase> canReceiveRadio;
    engine::Handle<engine::GameObject> receivedSign;
    engine::Handle<engine::GameObject> getButtonObj;
    engine::Handle<engine::ui::Text> cupNum;
    // Progress towards the next milestone, from 0 to 1; hidden on the last row.
    engine::Handle<engine::ui::Slider> progressBar;
    // The marker with the player's cups, shown on a row whose stretch up to the next milestone
    // contains them.
    engine::Handle<engine::GameObject> seasonCupObj;
    engine::Handle<engine::ui::Text> seasonCupNum;
    // Takes the dan mode, 0 to 3, as does panelPosRadio.
    engine::Handle<ui::RadioBase> seasonDanRadio;
    engine::Handle<ui::RadioBase> panelPosRadio;
    engine::Handle<engine::GameObject> panelObj;
    // The first of two copies of the dan display; each pair of handles below gets the same
    // content.
    engine::Handle<ui::Image> seasonDanIcon1;
    engine::Handle<ui::Image> seasonDanIcon2;
    engine::Handle<engine::ui::Text> seasonDanName1;
    engine::Handle<engine::ui::Text> seasonDanName2;
    engine::Handle<ui::Image> seasonGroupLevelIcon1;
    engine::Handle<ui::Image> seasonGroupLevelIcon2;
    engine::Handle<ui::RadioBase> rewardTypeRadio;
    // Filled for normal rewards; for other types it keeps its former content behind
    // rewardTypeRadio.
    engine::Handle<GoodsItem> goods;
    engine::Handle<ui::Image> rewardProfessionImage;
    engine::Handle<engine::ui::Text> rewardProfessionName;

    // `next` null for the last milestone. The milestone is read within the call only.
    void SetData(const RankBonus& data, const RankBonus* next, std::function<void(std::int32_t id)> onGet);
    std::int32_t rankData() const {
        KESTROW_PATCHABLE(SeasonRankBonusItem, rankData);
        return m_id;
    }
    int danMode() const {
        KESTROW_PATCHABLE(SeasonRankBonusItem, danMode);
        return m_mode;
    }

private:
    // 0 until the first SetData.
    std::int32_t m_id = 0;
    int m_mode = 0;
};

// One choice in the chooser. It has a face for profession exp and one for ordinary goods, and
// SetData fills the face that fits the goods type.
class ResourceSelectorItem final : public engine::Cloneable<ResourceSelectorItem, app::EventHandleItem> {
public:
    ResourceSelectorItem() { KESTROW_PATCHABLE_CONSTRUCTOR(ResourceSelectorItem); }

    // 2 for profession exp, 0 for other goods, null included.
    engine::Handle<ui::RadioBase> radioType;
    engine::Handle<GoodsItem> goodsItem;
    engine::Handle<engine::GameObject> goodsSelectRadio;
    engine::Handle<ui::Image> professionIcon;
    engine::Handle<engine::ui::Text> professionName;
    engine::Handle<engine::GameObject> professionSelectedRadio;
    engine::Handle<ui::Image> professionExpIcon;
    engine::Handle<engine::ui::Text> professionExpName;
    engine::Handle<engine::ui::Text> professionExpAmount;
    engine::Handle<engine::GameObject> professionExpSelectedRadio;
    // Position in the chooser's list, the value its click callback reports.
    int index = 0;

    void SetData(const data::GoodsPtr& goods, int index, bool isSelected, std::function<void(int)> onClick);
};

// The chooser of an exp milestone: one profession exp per unlocked profession.
class ResourceSelector final : public engine::Cloneable<ResourceSelector, app::EventHandleItem> {
public:
    ResourceSelector() { KESTROW_PATCHABLE_CONSTRUCTOR(ResourceSelector); }

    engine::Handle<ui::GridLayoutGroup> group;
    // 1 once something is selected, else 0.
    engine::Handle<ui::RadioBase> canGetRadio;
    // Receives the position in the list given to SetData, after OnClickGet has checked its range.
    // Set it before showing the chooser, since it stays in place between uses and an old one would
    // claim for another milestone.
    std::function<void(int)> onSelectedCallback;
    // -1 means nothing is selected, and OnClickGet does nothing then.
    int selectedIndex{-1};

    // Replaces the list and selection and shows the chooser; pass -1 to open it without a
    // selection.
    void SetData(std::vector<data::GoodsPtr> goods, int selected);
    void OnClickItem(int index);
    void OnClickGet();
    void OnClickClose();
    bool isShown() const {
        KESTROW_PATCHABLE(ResourceSelector, isShown);
        return gameObject().activeSelf();
    }

protected:
    void Awake() override;

private:
    // Redraws from m_goods and selectedIndex, so set both beforehand.
    void Fill();

    // Held for as long as the chooser may redraw: the grid is given its address, and each click
    // fills the cells from it again.
    std::vector<data::GoodsPtr> m_goods;
};

// The list of milestones with the season's period. It starts claims but doesn't wait for them; the
// module takes the reply and reads cacheItemData() to know which milestone it concerns.
class SeasonRankBonusView final : public engine::Cloneable<SeasonRankBonusView, app::View> {
public:
    SeasonRankBonusView() { KESTROW_PATCHABLE_CONSTRUCTOR(SeasonRankBonusView); }

    engine::Handle<ui::GridLayoutGroup> seasonRankGroup;
    engine::Handle<engine::ui::Text> seasonTime;
    // Used for exp milestones, where the player must name a profession before the claim is sent.
    engine::Handle<ResourceSelector> resourceSelector;

    // Ignored when the season or the milestone can't be found. Otherwise it remembers the id and
    // sends the claim, or opens the chooser first for an exp milestone.
    void OnClickGetButtonItem(std::int32_t milestoneID);
    void ResetUI();
    // The milestone whose claim was asked for last, 0 before any.
    std::int32_t cacheItemData() const {
        KESTROW_PATCHABLE(SeasonRankBonusView, cacheItemData);
        return m_cacheItemData;
    }
    // Null while the season proxy can't be reached; OnRefresh then changes nothing.
    const data::SeasonData* seasonData() const;
    // The item the list was scrolled to (the one before the milestone that matters).
    std::optional<int> scrolledItem() const {
        KESTROW_PATCHABLE(SeasonRankBonusView, scrolledItem);
        return m_scrolledItem;
    }

protected:
    void OnRefresh() override;

private:
    // Overwritten by each click, and already set when the chooser opens, even if the player then
    // closes it without claiming.
    std::int32_t m_cacheItemData{0};
    // Set by ResetUI, cleared by the first refresh that has a season.
    bool m_needScrollToTargetPos{false};
    // Empty until a refresh finds a target with an item before it; later refreshes without one
    // keep the former value.
    std::optional<int> m_scrolledItem;
};

// Links claim replies to the milestone view: it listens from OnInit on, opens the fitting dialog
// while active, and redraws the list in either case.
class SeasonRankBonusModule final : public framework::StackMediator<SeasonRankBonusView> {
public:
    explicit SeasonRankBonusModule(SeasonRankBonusView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(SeasonRankBonusModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<SeasonRankBonusView>, OnInit)
    void OnReceived2ShowEventDialog(const message::SeasonRankBonusReply& reply);
    void RefreshUI();

protected:
    // Asks the view to work out its scroll target again each time the screen opens.
    void OnOpen(const framework::Body& data) override;
};

// The milestone the navigation bar shows: the first claimable, else the next goal, else the last.
// The top bar's season rank bonus entry: the bar reaches it through data/'s entry face.
class SeasonRankBonusEntrance final : public engine::Cloneable<SeasonRankBonusEntrance>,
                                      public data::ISeasonRankBonusEntry {
public:
    SeasonRankBonusEntrance() = default;

    // For normal rewards other than guns; commonGunImage takes the guns.
    engine::Handle<ui::Image> commonImage;
    engine::Handle<ui::Image> commonGunImage;
    engine::Handle<ui::Image> professionIcon;
    engine::Handle<ui::Image> professionExpIcon;
    // Shown with a claimable milestone, and can be hidden on its own by HideRewardEffect().
    engine::Handle<engine::GameObject> rewardEffectObj;
    engine::Handle<engine::GameObject> canReceiveBg;
    engine::Handle<engine::GameObject> cantReceiveBg;

    // Chooses the milestone afresh at each call. Without milestones the widgets stay as they were.
    void SetData() override;
    bool CanReceive() const override;
    void HideRewardEffect() override;
    // Null without milestones.
    static const RankBonus* GetCanReceiveItem(const std::vector<RankBonus>& items);
};

// One reward of the ended season, passing its goods on to the inner cell.
class SeasonRewardItem final : public engine::Cloneable<SeasonRewardItem, app::EventHandleItem> {
public:
    SeasonRewardItem() { KESTROW_PATCHABLE_CONSTRUCTOR(SeasonRewardItem); }

    engine::Handle<GoodsItem> goods;

    void SetData(const data::GoodsPtr& data);
};

// Compares the dan of the season that ended with the one held after the reset, and lists the
// rewards. It only reads the proxy's record and sends nothing.
class SeasonRewardsView final : public engine::Cloneable<SeasonRewardsView, app::View> {
public:
    SeasonRewardsView() { KESTROW_PATCHABLE_CONSTRUCTOR(SeasonRewardsView); }

    engine::Handle<ui::GridLayoutGroup> rewardsGroup;
    engine::Handle<engine::ui::Text> lastSeasonDanName;
    engine::Handle<ui::Image> lastSeasonDanImage;
    engine::Handle<ui::Image> lastSeasonDanGroup;
    engine::Handle<engine::ui::Text> seasonDanName;
    engine::Handle<ui::Image> seasonDanImage;
    engine::Handle<ui::Image> seasonDanGroup;
    engine::Handle<engine::ui::Text> resetNum;
    // With the two images below, a second display of the new dan, beside the rewards.
    engine::Handle<engine::ui::Text> danName;
    engine::Handle<ui::Image> rewardsDan;
    engine::Handle<ui::Image> rewardsDanGroup;
    // Shown when both dans have an id above 1; noDanTips is its opposite, so one of the two is
    // visible.
    engine::Handle<engine::GameObject> hasDanObj;
    engine::Handle<engine::GameObject> noDanTips;

    void RefreshUI();

protected:
    void OnRefresh() override;
};

// Needs no handlers of its own, as the view fills itself on refresh.
class SeasonRewardsModule final : public framework::StackMediator<SeasonRewardsView> {
public:
    explicit SeasonRewardsModule(SeasonRewardsView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(SeasonRewardsModule, view);
    }
};

}  // namespace kestrow::hall
