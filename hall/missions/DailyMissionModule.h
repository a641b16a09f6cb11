/*
 * Declares the daily mission screen as a view of cloneable parts and the stack module that drives
 * it. A row, the confirmation panel and a star marker each take their data together with a
 * callback, so a click travels up to the view with the mission or chest id it concerns. From there
 * the proxy is the place for requests, and its events bring the results back. Rows and panel keep
 * copies of a mission, while the view also holds borrowed pointers that end with the proxy's next
 * rebuild. The module hands the scroll position over in a stack context.
 */
#pragma once
// The daily mission screen: the day's missions with their progress and rewards, refreshing a
// mission (with a confirmation panel that can stay away until the next refresh hour), receiving a
// finished one, buying refreshes, and the first two mission-star chests on the star bar.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DailyMission.pb.h"
#include "app/events/TutorialQueryPayloads.h"
#include "app/modules/View.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/mission/DailyMissionData.h"
#include "engine/Handle.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/missions/MissionScreenParts.h"
#include "hall/shell/ResourceApproachItem.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::engine::tween {
class TweenAnimation;
}

namespace kestrow::hall {

// Only pointers to the proxy appear below, so a declaration is enough and the proxy's header stays
// out of this one.
class DailyMissionProxy;

// One row: a mission, or (without one) the tip of the level at which more missions open.
class DailyMissionItem final : public engine::Cloneable<DailyMissionItem, app::EventHandleItem> {
public:
    using MissionAction = std::function<void(const data::DailyMissionData&)>;

    DailyMissionItem() { KESTROW_PATCHABLE_CONSTRUCTOR(DailyMissionItem); }

    engine::Handle<engine::ui::Text> doneBattle;
    engine::Handle<engine::GameObject> doneImage;
    engine::Handle<engine::ui::Text> timesText;
    engine::Handle<engine::GameObject> refreshButton;
    engine::Handle<engine::GameObject> approachButton;
    engine::Handle<engine::GameObject> deliverButton;
    engine::Handle<engine::ui::Text> doneText;
    engine::Handle<engine::ui::Text> approachText;
    engine::Handle<engine::ui::Text> deliverText;
    engine::Handle<engine::GameObject> mask;
    engine::Handle<engine::ui::Slider> progress;
    engine::Handle<ResourceApproachItem> approachItem;
    engine::Handle<ui::GridLayoutGroup> rewardItems;
    engine::Handle<engine::ui::Text> unlockCondition;
    engine::Handle<engine::GameObject> unlockConditionObj;
    engine::Handle<engine::GameObject> commonObj;

    // `mission` null: the tip row. The mission is copied (the proxy rebuilds its records).
    void SetData(const data::DailyMissionData* mission, MissionAction onRefresh, MissionAction onDeliver,
                 std::int32_t showTipsLevel);
    // Progress and state only.
    void ShowUI();
    // Refers to the row's own optional, which is empty on the tip row: test it before reading, and
    // copy the mission if it must outlast the row's next SetData.
    const std::optional<data::DailyMissionData>& GetData() const {
        KESTROW_PATCHABLE(DailyMissionItem, GetData);
        return m_data;
    }
    void OnClickRefresh();
    void OnClickDeliver();

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshProgress();
    void SetMissionState();

    // Being a copy, it doesn't follow the proxy, which rewrites its records in place on refresh,
    // deliver and add-count replies. After such a change the row needs SetData again to hold the
    // new mission.
    std::optional<data::DailyMissionData> m_data;
    MissionAction m_onClickRefreshCallback;
    MissionAction m_onClickDeliverCallback;
};

// The refresh confirmation with its "not again today" toggle.
class DailyMissionBuy final : public engine::Cloneable<DailyMissionBuy, app::EventHandleItem> {
public:
    using ConfirmAction = std::function<void(const data::DailyMissionData&, bool noShowToday)>;

    DailyMissionBuy() { KESTROW_PATCHABLE_CONSTRUCTOR(DailyMissionBuy); }

    engine::Handle<engine::GameObject> buyObj;
    engine::Handle<engine::ui::Toggle> noShowToggle;
    engine::Handle<engine::ui::Text> sureBtnText;
    engine::Handle<engine::ui::Text> cancelBtnText;
    engine::Handle<engine::ui::Text> labelText;
    engine::Handle<engine::ui::Text> needPayText;
    engine::Handle<engine::ui::Text> title;

    // The flag given to `onConfirm` has the opposite sense of the parameter of the proxy's
    // SetNotShowRefreshConfirmBoxToday: there false keeps the box away, here true does.
    void Show(const data::DailyMissionData& mission, ConfirmAction onConfirm);
    void Hide();
    bool isShown() const;
    void OnClickConfirm();
    void OnClickCancel();

protected:
    void Awake() override;

private:
    ConfirmAction m_onClickConfirmCallback;
    // Held by value, because an info reply can destroy the proxy's record while the panel is open
    // and the confirmation still has to hand over a mission.
    std::optional<data::DailyMissionData> m_data;
};

// One chest marker on the star bar, placed at its need's fraction of the bar.
class DailyMissionStarItem final : public engine::Cloneable<DailyMissionStarItem, app::EventHandleItem> {
public:
    using ChestAction = std::function<void(std::int32_t collectionID)>;

    DailyMissionStarItem() { KESTROW_PATCHABLE_CONSTRUCTOR(DailyMissionStarItem); }

    engine::Handle<engine::GameObject> gridImage;
    engine::Handle<engine::ui::Text> numberText;
    engine::Handle<engine::GameObject> alreadyGetImage;
    // Drawn grey while its object is active.
    engine::Handle<engine::GameObject> grey;
    engine::Handle<ui::Image> icon;
    std::vector<engine::Handle<engine::tween::TweenAnimation>> boxGainTrigger;
    engine::Handle<engine::GameObject> canTakeEffectObj;

    // `position` runs from 0 to 1, like the markers of StarProgress. With largest need 50, a chest
    // that needs 20 sits at 0.4 and the largest at 1.
    void SetData(const data::DailyMissionStarCollectionData& collection, float position, ChestAction onClick);
    void OnClick();
    void OnDown();
    void OnUp();
    // Only raises the flag, which starts false; it plays nothing itself.
    void NeedPlayRefresh() {
        KESTROW_PATCHABLE(DailyMissionStarItem, NeedPlayRefresh);
        m_needPlayRefresh = true;
    }
    bool needPlayRefresh() const {
        KESTROW_PATCHABLE(DailyMissionStarItem, needPlayRefresh);
        return m_needPlayRefresh;
    }
    std::int32_t collectionID() const {
        KESTROW_PATCHABLE(DailyMissionStarItem, collectionID);
        return m_collectionID;
    }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::int32_t m_collectionID{0};
    std::shared_ptr<data::ChestData> m_chest;
    ChestAction m_clickCallback;
    bool m_needPlayRefresh{false};
};

class DailyMissionView final : public engine::Cloneable<DailyMissionView, app::View> {
public:
    DailyMissionView() { KESTROW_PATCHABLE_CONSTRUCTOR(DailyMissionView); }

    engine::Handle<ui::GridLayoutGroup> missionLayoutGroup;
    engine::Handle<engine::ui::ScrollRect> missionScroll;
    engine::Handle<engine::ui::Text> remainingRefreshTimesText;
    engine::Handle<engine::ui::Text> collectedStarCountText;
    engine::Handle<engine::ui::Text> cumulativeStarAwardText;
    engine::Handle<engine::ui::Text> weeklyRefreshStar;
    engine::Handle<DailyMissionBuy> buyPanel;
    engine::Handle<engine::ui::Slider> progress;
    // The proxy sorts the chests by rising need, so the first two are the cheapest. The bar is
    // still scaled to the largest need: with needs 20, 50 and 100 these two belong at 0.2 and 0.5.
    engine::Handle<DailyMissionStarItem> starItem1;
    engine::Handle<DailyMissionStarItem> starItem2;
    screen::ToastSink showToast;

    void ResetUI();
    void RefreshUI();
    void SetAllStarItemRefresh();
    // Has the shape of a row's MissionAction: the step before any confirmation, where the proxy's
    // isShowRefreshConfirmMsgBox tells whether the panel is due.
    void RefreshBtnCallBack(const data::DailyMissionData& mission);
    void DeliverBtnCallBack(const data::DailyMissionData& mission);
    // Has the shape of the panel's ConfirmAction: the step after the confirmation, with the
    // toggle's choice.
    void OnClickRefreshMission(const data::DailyMissionData& mission, bool noShowToday);
    void OnGetRewardChest(std::int32_t collectionID);
    void StarItemCallBack(std::int32_t collectionID);
    // The rows by mission id, 0 for the tip row.
    const std::vector<std::int32_t>& missions() const {
        KESTROW_PATCHABLE(DailyMissionView, missions);
        return m_missions;
    }
    float scrollPosition() const;
    void SetScrollPosition(float value);

protected:
    void OnRefresh() override;

private:
    // No pointer to the proxy is kept as a member. Each login registers a new one, so a stored
    // pointer could outlive its object.
    DailyMissionProxy* proxy() const;
    void SetMissionItem();
    void SetMissionBox();
    void ShowUI();

    std::vector<std::int32_t> m_missions;
    // Borrowed from the proxy, in the form sortedMissions() returns. Each info reply or snapshot
    // with missions destroys those records, so the pointers must be fetched again before they are
    // read after one.
    std::vector<const data::DailyMissionData*> m_rows;
};

class DailyMissionModule final : public framework::StackMediator<DailyMissionView> {
public:
    // What survives of the screen while it is off the stack; 0 is the value for a context nobody
    // has filled.
    struct DailyMissionContext final : framework::StackContext {
        float scrollPosition = 0.0f;
    };

    explicit DailyMissionModule(DailyMissionView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(DailyMissionModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<DailyMissionView>, OnInit)
    framework::StackContextPtr GetContext() override;
    // The pointer has the base type, so the scroll position is reached only through a cast to
    // DailyMissionContext.
    void SetContext(const framework::StackContextPtr& context) override;
    // A known currency price opens the price box; its OK buys.
    void OnClickBuyRefresh();
    // Takes the payload the proxy sends last after a chest reward. By then the account is settled
    // and the chest list rebuilt, so a lookup by id finds the new state.
    void OnStarCollectionReceived(const message::DailyMissionStarRewardRep& rep);
    // Takes the payload type of the proxy's second delivery event, which follows the one that
    // carries only the mission id.
    void OnDelivereGetReward(const data::GoodsDataCollection& gains);
    // The step tutorial's question to this screen: the deliver button of the mission `param`.
    void OnTutorialTargetQuery(const app::event::TutorialObjectQuery& query);

protected:
    void OnOpen(const framework::Body& data) override;

private:
    DailyMissionProxy* proxy() const;
};

}  // namespace kestrow::hall
