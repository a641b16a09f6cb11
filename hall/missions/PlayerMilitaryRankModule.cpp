/*
 * Draws the level track and its detail panel, and drives both from clicks, server replies and the
 * screen stack. The module writes the selected level and the scroll flags into the view and then
 * asks for a refresh; the setters alone redraw nothing. The view's RefreshUI reads that state,
 * binds panel and track afresh from the player's level list, and scrolls last, since scrolling
 * needs the rows in place. A saved selection comes in through SetContext, is used by OnOpen and is
 * dropped by OnClosed.
 */
#include "hall/missions/PlayerMilitaryRankModule.h"

#include <algorithm>
#include <vector>

#include "GameServerInfos.pb.h"
#include "Player.pb.h"
#include "app/events/EventNames.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/RewardPayloads.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

MainPlayerProxy* RankScreenPlayer(const framework::Context& context) {
    return context.proxy<MainPlayerProxy>();
}

// Copies the player's list into a vector, empty when no player proxy is registered, so callers can
// loop or count without a check of their own.
std::vector<LevelPtr> RankScreenLevels(const framework::Context& context) {
    MainPlayerProxy* player = RankScreenPlayer(context);
    if (player == nullptr) {
        return {};
    }
    const auto list = player->levelList();
    return {list.begin(), list.end()};
}

}  // namespace

void PlayerMilitaryRankView::SetContent(std::int32_t level, LevelPtr selectedLevelData, bool isGoToCanReceive,
                                        bool isScrollToSelected) {
    KESTROW_PATCHABLE(PlayerMilitaryRankView, SetContent, level, selectedLevelData, isGoToCanReceive,
                      isScrollToSelected);
    m_level = level;
    m_selectedLevelData = std::move(selectedLevelData);
    m_isGoToCanReceive = isGoToCanReceive;
    m_isScrollToSelected = isScrollToSelected;
}

void PlayerMilitaryRankView::SetSelected(LevelPtr data) {
    KESTROW_PATCHABLE(PlayerMilitaryRankView, SetSelected, data);
    m_selectedLevelData = std::move(data);
}

void PlayerMilitaryRankView::SetCanReceiveReward(LevelPtr data, bool isGoToCanReceive) {
    KESTROW_PATCHABLE(PlayerMilitaryRankView, SetCanReceiveReward, data, isGoToCanReceive);
    // A null level keeps the stored one and changes only the flag; OnClickGoToReceive relies on
    // this to switch the scroll on after SetRewardData has chosen the level.
    if (data) {
        m_canReceiveReward = std::move(data);
    }
    m_isGoToCanReceive = isGoToCanReceive;
}

void PlayerMilitaryRankView::OnRefresh() {
    RefreshUI();
}

void PlayerMilitaryRankView::RefreshUI() {
    KESTROW_PATCHABLE(PlayerMilitaryRankView, RefreshUI);
    // With no selection the whole refresh is skipped, so the panel, the track and the reward
    // button keep what they last showed.
    if (!m_selectedLevelData) {
        return;
    }
    if (MilitaryLevelPanel* detail = panel.Get()) {
        // The panel gets its proxies before SetData, so they are in place when it takes the level.
        detail->account = context().proxyHandle<MainPlayerProxy>();
        detail->missions = context().proxyHandle<DailyMissionProxy>();
        detail->SetData(m_selectedLevelData);
    }
    const std::vector<LevelPtr> levels = RankScreenLevels(context());
    if (ui::GridLayoutGroup* track = militaryLevels.Get()) {
        track->SetData<MilitaryItem>(&levels, [this](int, MilitaryItem& item, const LevelPtr& entry) {
            // The highlight comes from comparing the entry with the selection, so the selected
            // level must be an entry of this same list to be marked.
            item.SetData(entry, entry == m_selectedLevelData, false,
                         [this](LevelPtr clicked) { OnClickItem(clicked); });
        });
    }
    // An entry that is not in the list gives the list's size, which ScrollToRow then clamps into
    // the track.
    const auto indexOf = [&levels](const LevelPtr& entry) {
        return static_cast<int>(std::find(levels.begin(), levels.end(), entry) - levels.begin());
    };
    const int count = static_cast<int>(levels.size());
    // The two scrolls exclude each other, and going to a reward wins. The selected row is placed
    // offsetCount rows below the top: with an offset of 2, index 5 scrolls to row 3. The flags are
    // not cleared here, so later refreshes scroll again until a click or a setter changes them.
    if (!m_isGoToCanReceive && m_isScrollToSelected) {
        ScrollToRow(indexOf(m_selectedLevelData) - offsetCount, count);
    }
    if (m_isGoToCanReceive && m_canReceiveReward) {
        ScrollToRow(indexOf(m_canReceiveReward), count);
    }
    // Worked out anew from the list on each full refresh, so the button goes away once the last
    // reward has been taken.
    screen::Show(canReceiveObj, std::any_of(levels.begin(), levels.end(), [](const LevelPtr& entry) {
                     return entry && entry->hasRewards();
                 }));
}

// The row's top is brought to the track's top edge, as far as the track's length allows; a target
// above the first row (the selected row among the first ones) keeps the track at its top.
void PlayerMilitaryRankView::ScrollToRow(int row, int count) {
    if (count <= 0) {
        return;
    }
    const int clamped = std::clamp(row, 0, count - 1);
    // Recorded before the parts are looked up, so scrolledRow() tells the wanted row even when the
    // track or scroll rect is missing.
    m_scrolledRow = clamped;
    engine::ui::ScrollRect* scroll = militaryRect.Get();
    engine::ui::RectTransform* content = scroll != nullptr ? scroll->content() : nullptr;
    const ui::GridLayoutGroup* track = militaryLevels.Get();
    if (scroll == nullptr || content == nullptr || track == nullptr) {
        return;
    }
    // The rows just bound are laid out first, so the content has its length.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    // With a top padding of 20, cells of 90 and a spacing of 10, row 3 starts at 20 + 3 * 100 =
    // 320.
    const float rowTop = static_cast<float>(track->padding().top) +
                         static_cast<float>(clamped) * (track->cellSize().y + track->spacing().y);
    const float range = content->rect().height - scroll->viewRect().rect().height;
    // Position 1 is the top and 0 the bottom. A row top of 320 in a range of 640 gives 0.5; a row
    // top beyond the range is clamped to the bottom, and content no longer than the view stays at
    // 1, which also avoids dividing by zero.
    scroll->SetVerticalNormalizedPosition(range > 0.0f ? 1.0f - std::clamp(rowTop / range, 0.0f, 1.0f)
                                                       : 1.0f);
}

void PlayerMilitaryRankView::OnClickItem(LevelPtr data) {
    KESTROW_PATCHABLE(PlayerMilitaryRankView, OnClickItem, data);
    if (!data) {
        return;
    }
    // A level not yet reached only raises the toast; the selection and the scroll flags stay as
    // they were.
    if (!data->isArrived()) {
        screen::ShowToast(showToast, context(), "GENRAL_MILITARY_UI_TIPS");
        return;
    }
    m_selectedLevelData = data;
    if (MilitaryLevelPanel* detail = panel.Get()) {
        detail->SetSlected(data);
    }
    // Both flags are cleared before the refresh, so the track stays where the player has scrolled
    // it instead of jumping to the clicked row.
    m_isGoToCanReceive = false;
    m_isScrollToSelected = false;
    InvalidateNow();
}

void PlayerMilitaryRankModule::OnInit() {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickGoToReceive", [this](framework::UIArgs) { OnClickGoToReceive(); });
    eventObserver()->RegisterT<message::PlayerLevelChestReceiveRep>(
        names::HallPlayer::ON_RECEIVE_CHEST, framework::Callback<const message::PlayerLevelChestReceiveRep&>(
                                                 [this](const message::PlayerLevelChestReceiveRep& reply) {
                                                     // The body holds a pointer to the reply, not a copy,
                                                     // so it must not be kept beyond this call.
                                                     // OnReceiveChest has to cast to exactly this const
                                                     // pointer type.
                                                     OnReceiveChest(framework::Body(&reply));
                                                 }));
    eventObserver()->Register(names::DailyMission::INFO_UPDATE,
                              framework::Callback<>([this] { RefreshUI(); }));
    eventObserver()->RegisterT<data::GoodsDataCollection>(
        names::DailyMission::DELIVERY_RECEIVE_REWARAD,
        framework::Callback<const data::GoodsDataCollection&>(
            [this](const data::GoodsDataCollection& gains) { OnReceiveMission(gains); }));
}

void PlayerMilitaryRankModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    PlayerMilitaryRankView* view = innerView();
    MainPlayerProxy* player = RankScreenPlayer(context());
    if (view == nullptr || player == nullptr) {
        return;
    }
    // Stays null when no entry is the current level; the view then has no selection and its
    // refresh returns early.
    LevelPtr current;
    for (const LevelPtr& entry : player->levelList()) {
        if (entry && entry->isCurrentLevel()) {
            current = entry;
            break;
        }
    }
    MilitaryLevelPanel* detail = view->panel.Get();
    // The saved level is restored only when SetContext brought one and the panel already holds a
    // selection; otherwise the screen opens on the player's current level. Either way the track
    // scrolls to the selection.
    if (!m_stack || !m_stack->data || detail == nullptr || !detail->slected()) {
        view->SetContent(player->data().level(), current, false, true);
    } else {
        view->SetContent(m_stack->data->level(), m_stack->data, false, true);
    }
    view->Invalidate();
}

void PlayerMilitaryRankModule::OnClosed() {
    StackMediator::OnClosed();
    // Dropped so that a later opening without a SetContext call starts from the current level
    // again.
    m_stack.reset();
}

framework::StackContextPtr PlayerMilitaryRankModule::GetContext() {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, GetContext);
    auto context = std::make_shared<Context>();
    if (PlayerMilitaryRankView* view = innerView()) {
        context->data = view->selectedLevelData();
    }
    return context;
}

void PlayerMilitaryRankModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, SetContext, context);
    auto own = std::dynamic_pointer_cast<Context>(context);
    // A context of another screen's type, or a null one, is ignored and leaves the selection
    // alone.
    if (!own) {
        return;
    }
    m_stack = own;
    if (PlayerMilitaryRankView* view = innerView()) {
        view->SetSelected(own->data);
        view->InvalidateNow();
    }
}

void PlayerMilitaryRankModule::OnReceiveMission(const data::GoodsDataCollection& gains) {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, OnReceiveMission, gains);
    // The event can arrive while this screen is not active; the reward dialog is then not shown
    // from here.
    if (!IsActive()) {
        return;
    }
    data::RewardDialog::ShowMission(context(), gains, "");
    RefreshUI();
}

void PlayerMilitaryRankModule::OnReceiveChest(const framework::Body& body) {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, OnReceiveChest, body);
    const auto* reply = std::any_cast<const message::PlayerLevelChestReceiveRep*>(&body);
    PlayerMilitaryRankView* view = innerView();
    MilitaryLevelPanel* detail = view != nullptr ? view->panel.Get() : nullptr;
    // The first test catches a body of another type, the second a null reply inside it. The
    // panel's cached level is needed too, because the chest is looked up by its id rather than by
    // anything in the reply.
    if (reply == nullptr || *reply == nullptr || !IsActive() || detail == nullptr || !detail->cacheData()) {
        return;
    }
    // Without a table row for that level no chest is shown, but the screen is still refreshed.
    if (const auto chest = config::TableChest::Get(detail->cacheData()->id())) {
        data::OpenChest::Show(context(), chest->level, screen::GainsOf((*reply)->gains()));
    }
    RefreshUI();
}

void PlayerMilitaryRankModule::OnClickGoToReceive() {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, OnClickGoToReceive);
    // The level must be chosen first: SetRewardData stores it with the flag off, and the null call
    // below keeps it and turns the flag on.
    SetRewardData();
    if (PlayerMilitaryRankView* view = innerView()) {
        view->SetCanReceiveReward(nullptr, true);
    }
    RefreshUI();
}

void PlayerMilitaryRankModule::SetRewardData() {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, SetRewardData);
    LevelPtr first;
    for (const LevelPtr& entry : RankScreenLevels(context())) {
        // Picks the lowest id that has rewards, whatever the list's order: with rewards on 9 and
        // 4, level 4 is chosen. With none, the view's stored level is left unchanged.
        if (entry && entry->hasRewards() && (!first || entry->id() < first->id())) {
            first = entry;
        }
    }
    if (PlayerMilitaryRankView* view = innerView(); view != nullptr && first) {
        view->SetCanReceiveReward(first, false);
    }
}

void PlayerMilitaryRankModule::RefreshUI() {
    KESTROW_PATCHABLE(PlayerMilitaryRankModule, RefreshUI);
    Invalidate();
}

}  // namespace kestrow::hall
