/*
 * Runs the daily mission screen: mission rows, the confirmation for swapping a mission, two chest
 * markers along a star bar, and the mediator that ties them to events. The screen draws from
 * DailyMissionProxy, and clicks travel from a row or marker through callbacks to the view, which
 * asks the proxy to act. Nothing is redrawn from the click itself. The proxy's events reach the
 * module, which invalidates the view, and the view then rebuilds its rows, markers and texts from
 * the proxy. Rows and the confirmation panel keep copies of mission data, so they do not depend on
 * the proxy's records staying in place.
 */
#include "hall/missions/DailyMissionModule.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SeasonRows.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/StringTools.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/MainPlayerProxy.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using data::MissionState;

// Frames between two progress redraws of a row. At 60 frames per second this gives six redraws a
// second.
constexpr int kMissionProgressFrames = 10;

// The proxy is looked up again at each use and may be null, so callers test the result before
// acting on it.
DailyMissionProxy* ScreenMissions(const framework::Context& context) {
    return context.proxy<DailyMissionProxy>();
}

// Without a player proxy the star count is 0, which draws as an empty bar.
std::int64_t OwnMissionStars(const framework::Context& context) {
    const MainPlayerProxy* player = context.proxy<MainPlayerProxy>();
    return player != nullptr ? player->data().missionStar() : 0;
}

}  // namespace

// --- one row ---

void DailyMissionItem::Awake() {
    // Handlers are found by these strings, which the compiler cannot check against whatever raises
    // them. Renaming a method does not rename its key.
    RegisterHandlers<DailyMissionItem>({
        {"OnClickRefresh", &DailyMissionItem::OnClickRefresh},
        {"OnClickDeliver", &DailyMissionItem::OnClickDeliver},
    });
}

// A null mission turns the row into the notice that names the level at which more missions unlock.
// That branch returns before any callback or mission is stored. Otherwise the row takes its own
// copy of the mission and draws from that copy until the next call.
void DailyMissionItem::SetData(const data::DailyMissionData* mission, MissionAction onRefresh,
                               MissionAction onDeliver, std::int32_t showTipsLevel) {
    KESTROW_PATCHABLE(DailyMissionItem, SetData, mission, onRefresh, onDeliver, showTipsLevel);
    screen::Show(unlockConditionObj, mission == nullptr);
    screen::Show(commonObj, mission != nullptr);
    if (mission == nullptr) {
        const std::array<framework::FormatArg, 1> level{framework::FormatArg(showTipsLevel)};
        screen::Text(unlockCondition, app::LT::GetText("DAILYMISSION_UNLOCK", level));
        return;
    }
    m_onClickRefreshCallback = std::move(onRefresh);
    m_onClickDeliverCallback = std::move(onDeliver);
    // The copy must be made before the reward grid is filled, because the grid is given a pointer
    // to the goods list inside m_data and not to the caller's record.
    m_data = *mission;
    if (ui::GridLayoutGroup* grid = rewardItems.Get()) {
        grid->SetData<GoodsItem>(
            &m_data->reward().goods(),
            [](int, GoodsItem& item, const data::GoodsPtr& goods) { item.SetData(goods); });
    }
    ShowUI();
}

void DailyMissionItem::ShowUI() {
    KESTROW_PATCHABLE(DailyMissionItem, ShowUI);
    RefreshProgress();
    SetMissionState();
}

// The frame count is shared, so rows redraw together on frames 10, 20, 30 and so on. Just the bar
// and its text are refreshed here; buttons and state marks change when SetData runs again.
void DailyMissionItem::Update() {
    // Time missions count up on screen between server messages.
    if (engine::Time::frameCount() % kMissionProgressFrames == 0) {
        RefreshProgress();
    }
}

void DailyMissionItem::RefreshProgress() {
    // Update can run before a mission has been set, and on a row that shows the unlock notice.
    if (!m_data) {
        return;
    }
    // A finished mission shows a full bar and a fixed text, whatever its counts are.
    if (m_data->isFinished()) {
        screen::Fill(progress, 1.0f);
        screen::Text(timesText, app::LT::GetText("DAILYMISSION_FINISHED"));
        return;
    }
    // With 3 of 12 done, the bar fills to 0.25 and the text reads [3/12]. Both counts are cast to
    // float before dividing, since whole-number division would give 0 until the mission was
    // complete.
    const std::int64_t done = m_data->finishedCount();
    const std::int32_t total = m_data->totalMissionCount();
    screen::Fill(progress, static_cast<float>(done) / static_cast<float>(total));
    const std::array<framework::FormatArg, 2> counts{framework::FormatArg(done), framework::FormatArg(total)};
    screen::Text(timesText, framework::StringTools::FormatStr("[{0}/{1}]", counts));
}

// Reads m_data without a test, so a mission must be set first. The state picks what the player can
// do: InProgress offers the approach and, if the mission allows it, the refresh; Finish offers
// delivery; Done offers neither and shows the mask and the done image instead.
void DailyMissionItem::SetMissionState() {
    const MissionState state = m_data->state();
    screen::Text(doneBattle, m_data->title());
    screen::Show(mask, state == MissionState::Done);
    screen::Show(refreshButton, state == MissionState::InProgress && m_data->canRefresh());
    screen::Show(approachButton, m_data->hasApproach() && state == MissionState::InProgress);
    // The approach record is read only inside this test, since a mission without an approach has
    // none to take an id from.
    if (m_data->hasApproach()) {
        screen::Text(approachText, app::LT::GetText("GENRAL_APPROACH"));
        if (ResourceApproachItem* approach = approachItem.Get()) {
            approach->SetData(m_data->tableApproach()->id, nullptr, nullptr);
        }
    }
    screen::Show(deliverButton, state == MissionState::Finish);
    screen::Text(deliverText, app::LT::GetText("DAILYMISSION_RECEIVE"));
    screen::Show(doneImage, state == MissionState::Done);
    screen::Text(doneText, app::LT::GetText("DAILYMISSION_BONUS_RECEIVE"));
}

// The row changes nothing itself. It hands its copy of the mission to the view's callback, and a
// click before a mission or callback is set does nothing.
void DailyMissionItem::OnClickRefresh() {
    KESTROW_PATCHABLE(DailyMissionItem, OnClickRefresh);
    if (m_data && m_onClickRefreshCallback) {
        m_onClickRefreshCallback(*m_data);
    }
}

void DailyMissionItem::OnClickDeliver() {
    KESTROW_PATCHABLE(DailyMissionItem, OnClickDeliver);
    if (m_data && m_onClickDeliverCallback) {
        m_onClickDeliverCallback(*m_data);
    }
}

// --- the refresh confirmation ---

void DailyMissionBuy::Awake() {
    RegisterHandlers<DailyMissionBuy>({
        {"OnClickConfirm", &DailyMissionBuy::OnClickConfirm},
        {"OnClickCancel", &DailyMissionBuy::OnClickCancel},
    });
}

// Keeps a copy of the mission, because the row that asked may be rebuilt for another mission while
// the panel is open. The confirm callback then still acts on the mission the player picked.
void DailyMissionBuy::Show(const data::DailyMissionData& mission, ConfirmAction onConfirm) {
    KESTROW_PATCHABLE(DailyMissionBuy, Show, mission, onConfirm);
    screen::Show(buyObj, true);
    // Clears a tick left from the last time the panel was open, and does so without raising the
    // toggle's change event.
    if (engine::ui::Toggle* toggle = noShowToggle.Get()) {
        toggle->SetIsOnWithoutNotify(false);
    }
    m_onClickConfirmCallback = std::move(onConfirm);
    m_data = mission;
    screen::Text(needPayText, app::LT::GetText("DAILYMISSION_REFFRESH"));
    screen::Text(sureBtnText, app::LT::GetText("GENRAL_CONFIRM"));
    screen::Text(cancelBtnText, app::LT::GetText("GENRAL_CANCEL"));
    screen::Text(labelText, app::LT::GetText("DAILYMISSION_REFFRESH_HINT"));
    screen::Text(title, app::LT::GetText("GENRAL_REFRESH"));
}

void DailyMissionBuy::Hide() {
    KESTROW_PATCHABLE(DailyMissionBuy, Hide);
    screen::Show(buyObj, false);
}

bool DailyMissionBuy::isShown() const {
    KESTROW_PATCHABLE(DailyMissionBuy, isShown);
    const engine::GameObject* panel = buyObj.Get();
    return panel != nullptr && panel->activeSelf();
}

// Confirming does not close the panel here; the callback the view passed in does that. A missing
// toggle counts as not ticked.
void DailyMissionBuy::OnClickConfirm() {
    KESTROW_PATCHABLE(DailyMissionBuy, OnClickConfirm);
    if (!m_onClickConfirmCallback || !m_data) {
        return;
    }
    const engine::ui::Toggle* toggle = noShowToggle.Get();
    m_onClickConfirmCallback(*m_data, toggle != nullptr && toggle->isOn());
}

void DailyMissionBuy::OnClickCancel() {
    KESTROW_PATCHABLE(DailyMissionBuy, OnClickCancel);
    Hide();
}

// --- one chest marker ---

void DailyMissionStarItem::Awake() {
    RegisterHandlers<DailyMissionStarItem>({
        {"OnDown", &DailyMissionStarItem::OnDown},
        {"OnUp", &DailyMissionStarItem::OnUp},
    });
    // The press and release handlers are found by name, while the click comes through this
    // callback member.
    onClick = framework::Callback<>([this] { OnClick(); });
}

// Plays the gain animation if one was asked for since the last enable. The flag is cleared first,
// so one request plays once and later enables stay still.
void DailyMissionStarItem::OnEnable() {
    EventHandleItem::OnEnable();
    if (!m_needPlayRefresh) {
        return;
    }
    m_needPlayRefresh = false;
    for (const auto& tween : boxGainTrigger) {
        if (engine::tween::TweenAnimation* animation = tween.Get()) {
            animation->DORestart();
        }
    }
}

// Fills the marker from one chest and places it at position, a fraction of the parent's height.
// The id is kept for the click and the chest for the tip and icons, so the collection itself need
// not outlive the call.
void DailyMissionStarItem::SetData(const data::DailyMissionStarCollectionData& collection, float position,
                                   ChestAction onClick) {
    KESTROW_PATCHABLE(DailyMissionStarItem, SetData, collection, position, onClick);
    using State = data::DailyMissionStarCollectionData::CollectionState;
    m_collectionID = collection.id();
    m_chest = collection.chest();
    m_clickCallback = std::move(onClick);
    const std::array<framework::FormatArg, 1> need{framework::FormatArg(collection.needStar())};
    screen::Text(numberText, framework::StringTools::FormatStr("{0}", need));
    screen::Show(gridImage, true);
    screen::Show(alreadyGetImage, false);
    const std::string chestIcon = m_chest ? m_chest->icon() : std::string();
    // Finish is the state that switches on the claim effect. InProgress uses the same closed icon
    // under the grey cover, and Done swaps in the opened one.
    switch (collection.state()) {
        case State::Done:
            screen::Show(alreadyGetImage, true);
            screen::Sprite(icon, m_chest ? m_chest->openedIcon() : std::string(), true);
            screen::Show(canTakeEffectObj, false);
            break;
        case State::Finish:
            screen::Show(grey, false);
            screen::Sprite(icon, chestIcon);
            screen::Show(canTakeEffectObj, true);
            break;
        case State::InProgress:
            screen::Show(grey, true);
            screen::Sprite(icon, chestIcon);
            screen::Show(canTakeEffectObj, false);
            break;
        case State::None:
            break;
    }
    // Setting the lower and upper y anchors to the same value pins the marker to one height: 0.5
    // puts it halfway up the parent. The x anchors are read first and written back unchanged.
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        engine::Vector2 min = rect->anchorMin();
        engine::Vector2 max = rect->anchorMax();
        min.y = position;
        max.y = position;
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
    }
}

void DailyMissionStarItem::OnClick() {
    KESTROW_PATCHABLE(DailyMissionStarItem, OnClick);
    if (m_clickCallback) {
        m_clickCallback(m_collectionID);
    }
}

// The tip stays up while the marker is held down. It needs a chest to describe, whereas OnUp
// closes the tips without asking for one.
void DailyMissionStarItem::OnDown() {
    KESTROW_PATCHABLE(DailyMissionStarItem, OnDown);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>(); tips != nullptr && m_chest) {
        tips->Show(m_chest);
    }
}

void DailyMissionStarItem::OnUp() {
    KESTROW_PATCHABLE(DailyMissionStarItem, OnUp);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Close();
    }
}

// --- the screen ---

DailyMissionProxy* DailyMissionView::proxy() const {
    return ScreenMissions(context());
}

void DailyMissionView::OnRefresh() {
    RefreshUI();
}

// Rebuilds the screen from the proxy's current data and keeps nothing from the last pass, so an
// event handler just has to invalidate the view.
void DailyMissionView::RefreshUI() {
    KESTROW_PATCHABLE(DailyMissionView, RefreshUI);
    SetMissionItem();
    SetMissionBox();
    ShowUI();
}

// Called when the screen opens. A confirmation left open from the last visit is closed first, as
// it would refer to a mission chosen back then, and the redraw is forced at once.
void DailyMissionView::ResetUI() {
    KESTROW_PATCHABLE(DailyMissionView, ResetUI);
    if (DailyMissionBuy* panel = buyPanel.Get()) {
        panel->Hide();
    }
    InvalidateNow();
}

// Builds the row list from the sorted missions, keeping those of the daily type and adding one
// null entry for the unlock notice. The notice stands before the first Done mission. With an
// active mission A, a done mission B and a tips level of 5, the rows are A, notice, B and the ids
// are those of A, 0, B.
void DailyMissionView::SetMissionItem() {
    m_rows.clear();
    m_missions.clear();
    DailyMissionProxy* missions = proxy();
    if (missions == nullptr) {
        return;
    }
    const std::int32_t tipsLevel = missions->showTipsLevel();
    // A level of 0 means there is nothing to announce, so the notice counts as placed from the
    // start and is never added.
    bool tipPlaced = tipsLevel == 0;
    for (const data::DailyMissionData* mission : missions->sortedMissions()) {
        if (mission->type() != data::MissionType::DailyMission) {
            continue;
        }
        if (!tipPlaced && mission->state() == MissionState::Done) {
            m_rows.push_back(nullptr);
            tipPlaced = true;
        }
        m_rows.push_back(mission);
    }
    // No Done mission was met, so the notice goes at the end of the list.
    if (!tipPlaced) {
        m_rows.push_back(nullptr);
    }
    // The id list runs parallel to the rows, with 0 standing for the unlock notice.
    for (const data::DailyMissionData* row : m_rows) {
        m_missions.push_back(row != nullptr ? row->id() : 0);
    }
    if (ui::GridLayoutGroup* list = missionLayoutGroup.Get()) {
        list->SetData<DailyMissionItem>(
            &m_rows,
            [this, tipsLevel](int, DailyMissionItem& item, const data::DailyMissionData* const& mission) {
                // The callbacks receive the row's own copy of the mission, so they hold no pointer
                // into m_rows or the proxy.
                item.SetData(
                    mission, [this](const data::DailyMissionData& m) { RefreshBtnCallBack(m); },
                    [this](const data::DailyMissionData& m) { DeliverBtnCallBack(m); }, tipsLevel);
            });
    }
    // The rows hold copies: the proxy's records may be replaced before the next redraw.
    m_rows.clear();
}

// Puts the chests with the smallest star needs on the two markers, at heights that match the scale
// of the star bar.
void DailyMissionView::SetMissionBox() {
    DailyMissionProxy* missions = proxy();
    if (missions == nullptr) {
        return;
    }
    const StarProgress bar = missions->starProgress();
    const float ratio = config::CommonConfig::dailyMissionMaxCollectionStarCountRatio();
    // Pointers are sorted here, so the order of the proxy's own collection is left alone.
    std::vector<const data::DailyMissionStarCollectionData*> chests;
    for (const auto& chest : missions->starCollections()) {
        chests.push_back(chest.get());
    }
    // The stable sort keeps chests with equal needs in the proxy's order, so they do not trade
    // markers between redraws.
    std::stable_sort(chests.begin(), chests.end(),
                     [](const auto* a, const auto* b) { return a->needStar() < b->needStar(); });
    const std::array<engine::Handle<DailyMissionStarItem>*, 2> markers{&starItem1, &starItem2};
    const auto click = [this](std::int32_t id) { OnGetRewardChest(id); };
    for (std::size_t i = 0; i < markers.size(); ++i) {
        DailyMissionStarItem* marker = markers[i]->Get();
        if (marker == nullptr) {
            continue;
        }
        // Without a chest that needs a star there is no bar to place markers on.
        if (bar.markers.empty() || i >= chests.size()) {
            // Two cases meet here. With no bar the marker is switched off; with a bar but no chest
            // for this index it keeps its current active state.
            marker->gameObject().SetActive(!bar.markers.empty() && marker->gameObject().activeSelf());
            continue;
        }
        marker->gameObject().SetActive(true);
        // A negative need is raised to 0, which puts the marker at the bottom of the bar. With a
        // ratio of 0.8 and a largest need of 20, a chest that needs 10 stars sits at 0.4 and one
        // that needs 20 at 0.8.
        const float need = static_cast<float>(std::max(chests[i]->needStar(), 0));
        const float most = static_cast<float>(missions->maxCollectionNeedStar());
        marker->SetData(*chests[i], ratio * (need / most), click);
    }
}

void DailyMissionView::ShowUI() {
    DailyMissionProxy* missions = proxy();
    if (missions == nullptr) {
        return;
    }
    const std::int64_t stars = OwnMissionStars(context());
    const std::array<framework::FormatArg, 1> own{framework::FormatArg(stars)};
    screen::Text(collectedStarCountText, framework::StringTools::FormatStr("{0}", own));
    screen::Text(weeklyRefreshStar,
                 app::LT::GetText("DAILYMISSION_REWARD_WEEKLY_REFRESH_ATTATION_TO_COLLECT"));
    screen::Text(cumulativeStarAwardText, app::LT::GetText("DAILYMISSION_CUMULATIVE_STAR_AWARD"));
    // The fill uses the same ratio and largest need as the markers in SetMissionBox, so it reaches
    // a marker exactly when the player has the stars for it. With a ratio of 0.8 and a largest
    // need of 20, 15 stars fill 0.6 of the bar and 20 fill 0.8. Change both places together.
    const std::int32_t most = missions->maxCollectionNeedStar();
    const float ratio = config::CommonConfig::dailyMissionMaxCollectionStarCountRatio();
    // No chest needs a star: an empty bar rather than a division by zero.
    screen::Fill(progress, most > 0 ? ratio * (static_cast<float>(stars) / static_cast<float>(most)) : 0.0f);
    // The argument views its text: the text lives until the format is done.
    const std::string label = app::LT::GetText("DAILYMISSION_REMIANING_REFRESH_TIMES");
    const std::array<framework::FormatArg, 2> left{framework::FormatArg(label),
                                                   framework::FormatArg(missions->refreshPoint())};
    screen::Text(remainingRefreshTimesText, framework::StringTools::FormatStr("{0}{1}", left));
}

// This just leaves a request on the markers; the animation plays when a marker is next enabled.
void DailyMissionView::SetAllStarItemRefresh() {
    KESTROW_PATCHABLE(DailyMissionView, SetAllStarItemRefresh);
    for (const auto* marker : {&starItem1, &starItem2}) {
        if (DailyMissionStarItem* item = marker->Get()) {
            item->NeedPlayRefresh();
        }
    }
}

// A refresh passes two gates. Without a refresh point the player gets a toast and nothing is sent.
// Then, if the confirmation is still wanted and the panel exists, the request waits for the
// player's answer; otherwise it goes out straight away.
void DailyMissionView::RefreshBtnCallBack(const data::DailyMissionData& mission) {
    KESTROW_PATCHABLE(DailyMissionView, RefreshBtnCallBack, mission);
    DailyMissionProxy* missions = proxy();
    if (missions == nullptr) {
        return;
    }
    if (missions->refreshPoint() < 1) {
        screen::ShowToast(showToast, context(), "DAILYMISSION_NO_REFRESH_POINT");
        return;
    }
    if (missions->isShowRefreshConfirmMsgBox()) {
        if (DailyMissionBuy* panel = buyPanel.Get()) {
            panel->Show(mission, [this](const data::DailyMissionData& m, bool noShowToday) {
                OnClickRefreshMission(m, noShowToday);
            });
            return;
        }
    }
    missions->RefreshMission(mission.id());
}

// The mission passed in belongs to the confirmation panel. Hiding the panel just switches its
// object off, so the reference stays valid to the end. The panel closes even when no proxy is
// found.
void DailyMissionView::OnClickRefreshMission(const data::DailyMissionData& mission, bool noShowToday) {
    KESTROW_PATCHABLE(DailyMissionView, OnClickRefreshMission, mission, noShowToday);
    if (DailyMissionProxy* missions = proxy()) {
        missions->RefreshMission(mission.id());
        if (noShowToday) {
            missions->SetNotShowRefreshConfirmBoxToday(false);
        }
    }
    if (DailyMissionBuy* panel = buyPanel.Get()) {
        panel->Hide();
    }
}

// The mission's state is not tested here; the row shows its deliver button in the Finish state
// alone.
void DailyMissionView::DeliverBtnCallBack(const data::DailyMissionData& mission) {
    KESTROW_PATCHABLE(DailyMissionView, DeliverBtnCallBack, mission);
    if (DailyMissionProxy* missions = proxy()) {
        missions->DeliverMission(mission.id());
    }
}

// The marker passes an id and the chest is looked up again, since the marker's picture may be
// older than the proxy's data. A chest that is unknown or not in the Finish state sends no
// request, which also covers a second click after the state has moved to Done.
void DailyMissionView::OnGetRewardChest(std::int32_t collectionID) {
    KESTROW_PATCHABLE(DailyMissionView, OnGetRewardChest, collectionID);
    using State = data::DailyMissionStarCollectionData::CollectionState;
    DailyMissionProxy* missions = proxy();
    const auto* chest = missions != nullptr ? missions->GetStarCollection(collectionID) : nullptr;
    if (chest != nullptr && chest->state() == State::Finish) {
        missions->ReceiveStarCollectionReward(collectionID);
    }
}

// Answers with a toast where the chest cannot be claimed, telling a taken chest from one still
// short of stars. A claimable chest goes on to OnGetRewardChest, which checks the state once more.
void DailyMissionView::StarItemCallBack(std::int32_t collectionID) {
    KESTROW_PATCHABLE(DailyMissionView, StarItemCallBack, collectionID);
    using State = data::DailyMissionStarCollectionData::CollectionState;
    DailyMissionProxy* missions = proxy();
    const auto* chest = missions != nullptr ? missions->GetStarCollection(collectionID) : nullptr;
    if (chest == nullptr) {
        return;
    }
    switch (chest->state()) {
        case State::Done:
            screen::ShowToast(showToast, context(), "DAILYMISSION_ALREADY_GET_CHEST");
            break;
        case State::InProgress:
            screen::ShowToast(showToast, context(), "DAILYMISSION_CANNOT_GET_CHEST");
            break;
        case State::Finish:
            OnGetRewardChest(collectionID);
            break;
        case State::None:
            break;
    }
}

// Gives 0 when there is no scroll view, so GetContext has a value to save in that case too.
float DailyMissionView::scrollPosition() const {
    KESTROW_PATCHABLE(DailyMissionView, scrollPosition);
    const engine::ui::ScrollRect* scroll = missionScroll.Get();
    return scroll != nullptr ? scroll->verticalNormalizedPosition() : 0.0f;
}

void DailyMissionView::SetScrollPosition(float value) {
    KESTROW_PATCHABLE(DailyMissionView, SetScrollPosition, value);
    if (engine::ui::ScrollRect* scroll = missionScroll.Get()) {
        scroll->SetVerticalNormalizedPosition(value);
    }
}

// --- the module ---

DailyMissionProxy* DailyMissionModule::proxy() const {
    return ScreenMissions(context());
}

// Answers the tutorial's request for a mission's deliver button. The query is the return path: the
// button is written into it for the sender to read.
void DailyMissionModule::OnTutorialTargetQuery(const app::event::TutorialObjectQuery& query) {
    KESTROW_PATCHABLE(DailyMissionModule, OnTutorialTargetQuery, query);
    const DailyMissionView* view = innerView();
    // The event is shared between modules, so a query meant for another one is ignored without a
    // log entry.
    if (query.targetModuleID != app::Modules::DailyMission || view == nullptr) {
        return;
    }
    for (const DailyMissionItem* item : view->gameObject().GetComponentsInChildren<DailyMissionItem>(true)) {
        // Rows without a mission are passed over. The id is compared as decimal text, so mission 7
        // matches "7" but not "07".
        const auto& mission = item->GetData();
        if (mission && std::to_string(mission->id()) == query.param) {
            query.TargetGameObj = item->deliverButton;
            return;
        }
    }
    engine::LogError(fmt::format("Can not find mission with ID = {0}", query.param));
}

// Registers the buy handler and the event handlers. Plain data changes just invalidate the screen,
// while the two reward events have handlers of their own because they also open a dialog.
void DailyMissionModule::OnInit() {
    KESTROW_PATCHABLE(DailyMissionModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickBuyRefresh", [this](framework::UIArgs) { OnClickBuyRefresh(); });
    framework::IEventObserver& bus = *eventObserver();
    const framework::Callback<> redraw([this] { Invalidate(); });
    bus.Register(names::DailyMission::REFRESH_COUNT_UPDATE, redraw);
    bus.Register(names::DailyMission::INFO_UPDATE, redraw);
    // These two events carry a mission id, so they need a callback of that type, although the
    // redraw covers the whole screen and ignores the id.
    const framework::Callback<const std::int32_t&> redrawFor([this](const std::int32_t&) { Invalidate(); });
    bus.RegisterT<std::int32_t>(names::DailyMission::REFRESH, redrawFor);
    bus.RegisterT<std::int32_t>(names::DailyMission::DELIVERY, redrawFor);
    bus.RegisterT<app::event::TutorialObjectQuery>(
        names::BattleTutorialEvent::GET_GO_IN_MODULE,
        framework::Callback<const app::event::TutorialObjectQuery&>::Bind<
            &DailyMissionModule::OnTutorialTargetQuery>(this));
    bus.RegisterT<data::GoodsDataCollection>(
        names::DailyMission::DELIVERY_RECEIVE_REWARAD,
        framework::Callback<const data::GoodsDataCollection&>(
            [this](const data::GoodsDataCollection& gains) { OnDelivereGetReward(gains); }));
    bus.RegisterT<message::DailyMissionStarRewardRep>(
        names::DailyMission::STAR_COLLECTION_RECEIVE_REWARD,
        framework::Callback<const message::DailyMissionStarRewardRep&>(
            [this](const message::DailyMissionStarRewardRep& rep) { OnStarCollectionReceived(rep); }));
}

void DailyMissionModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (DailyMissionView* view = innerView()) {
        view->ResetUI();
    }
}

// Saves the scroll position for SetContext to restore. Without a view the context keeps its
// default.
framework::StackContextPtr DailyMissionModule::GetContext() {
    KESTROW_PATCHABLE(DailyMissionModule, GetContext);
    auto context = std::make_shared<DailyMissionContext>();
    if (DailyMissionView* view = innerView()) {
        context->scrollPosition = view->scrollPosition();
    }
    return context;
}

void DailyMissionModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(DailyMissionModule, SetContext, context);
    StackMediator::SetContext(context);
    // A null context, or one made by another kind of module, fails the cast and leaves the list
    // where it is.
    if (const auto own = std::dynamic_pointer_cast<DailyMissionContext>(context)) {
        if (DailyMissionView* view = innerView()) {
            view->SetScrollPosition(own->scrollPosition);
        }
    }
}

void DailyMissionModule::OnDelivereGetReward(const data::GoodsDataCollection& gains) {
    KESTROW_PATCHABLE(DailyMissionModule, OnDelivereGetReward, gains);
    // A reply can arrive after the player has left. The dialog is then not raised over another
    // screen, and the skipped redraw costs nothing, because OnOpen forces one.
    if (!IsActive()) {
        return;
    }
    data::RewardDialog::Show(context(), gains, "MISSION_COMPLETED_TITLE", "DAILYMISSION_REWARD");
    Invalidate();
}

// Shows the opened chest with its gains. The reply names the star collection, whose table row
// gives the chest id, whose row in turn gives the level the dialog needs. If either row is
// missing, the dialog is skipped and the rest still runs.
void DailyMissionModule::OnStarCollectionReceived(const message::DailyMissionStarRewardRep& rep) {
    KESTROW_PATCHABLE(DailyMissionModule, OnStarCollectionReceived, rep);
    using State = data::DailyMissionStarCollectionData::CollectionState;
    DailyMissionProxy* missions = proxy();
    if (!IsActive() || missions == nullptr) {
        return;
    }
    const auto row = config::TableDailyMissionStarCollection::Get(rep.id());
    const auto chest = row ? config::TableChest::Get(row->chestId) : nullptr;
    if (chest) {
        data::OpenChest::Show(context(), chest->level, screen::GainsOf(rep.gains()));
    }
    const auto& collections = missions->starCollections();
    // Looks at the proxy's collections as they stand after the claim. If none is Done, the markers
    // are asked to play their gain animation at the next enable; one taken chest is enough to
    // prevent that.
    const bool anyTaken = std::any_of(collections.begin(), collections.end(),
                                      [](const auto& c) { return c->state() == State::Done; });
    if (!anyTaken) {
        if (DailyMissionView* view = innerView()) {
            view->SetAllStarItemRefresh();
        }
    }
}

// The price is known only as a currency amount; without one nothing is offered, so no box can
// ask for a price of 0.
void DailyMissionModule::OnClickBuyRefresh() {
    KESTROW_PATCHABLE(DailyMissionModule, OnClickBuyRefresh);
    DailyMissionProxy* missions = proxy();
    if (missions == nullptr) {
        return;
    }
    // The first entry alone is used as the price. The tests run from left to right, so an empty
    // list or a null entry is caught before its type is read.
    const auto& cost = missions->buyRefreshPointCost().goods();
    if (cost.empty() || cost.front() == nullptr || cost.front()->goodsType() != data::GoodsType::CURRENCY) {
        framework::LogComponent::LogException("DailyMission",
                                              "buying refreshes refused: no currency price is known");
        return;
    }
    const std::array<framework::FormatArg, 1> gain{framework::FormatArg(missions->nextGainRefreshPoint())};
    // The answer comes later, and the module may be gone by then. A weak pointer neither keeps it
    // alive nor dangles, and an OK that arrives too late buys nothing.
    std::weak_ptr<framework::ControllerBase> self = weak_from_this();
    app::event::MessageBox::Show(
        context(), "DAILYMISSION_COSTDIAMONO_TITTLE", app::LT::GetText("DAILYMISSION_COSTDIAMONO", gain),
        cost.front()->id(), cost.front()->amount(),
        app::event::MessageBox::ResultCallback([self](app::event::MessageBoxResult result) {
            const auto alive = self.lock();
            if (result.result != app::event::EMessageBoxResult::OK || alive == nullptr) {
                return;
            }
            // The proxy is looked up anew through the living module, because the pointer fetched
            // before the box opened may no longer be valid.
            if (DailyMissionProxy* live = ScreenMissions(alive->context())) {
                live->BuyRefreshCount();
            }
        }));
}

}  // namespace kestrow::hall
