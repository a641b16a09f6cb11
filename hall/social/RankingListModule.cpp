/*
 * Fills the ranking screen from the season service's data and keeps it in a waiting state until
 * the answer for the chosen ranking arrives. Opening, tapping a tab or restoring a saved context
 * stores the kind in the view with the wait flag set, then asks the service. The reply event
 * clears the flag if its kind matches, and the refresh it triggers reads the ranking from the
 * service and hands the rows to the list. The view's kind and flag are the shared state: the
 * module writes them, and the refresh draws nothing but the tabs while the flag is set. Tapping a
 * listed row opens the profile screen for that player's uid.
 */
#include "hall/social/RankingListModule.h"

#include <array>

#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "config/constants/CommonConfig.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/social/PersonalInfoModule.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

// The medal ranks' looks: sign, background, light.
struct RankLook {
    std::string_view sign;
    std::string_view background;
    std::string_view light;
};
// Indexed by rank minus one, so the order is the ranking order. The array's size is also the upper
// bound of the medal ranks in SetDecorations: a fourth entry would make rank 4 a medal row.
constexpr std::array<RankLook, 3> kMedalLooks = {{
    {"ranking_list_icon_first", "top_rank_bg_decoration_first", "top_rank_decoration_light_first"},
    {"ranking_list_icon_second", "top_rank_bg_decoration_second", "top_rank_decoration_light_second"},
    {"ranking_list_icon_third", "top_rank_bg_decoration_third", "top_rank_decoration_light_third"},
}};
constexpr std::string_view kPlainRankBg = "top_rank_bg";

// The three helpers below skip an empty handle, so a layout that lacks a part still shows the
// rest. This one switches the whole game object that carries the component.
template <class T>
void RankShow(const engine::Handle<T>& part, bool shown) {
    if (T* component = part.Get()) {
        component->gameObject().SetActive(shown);
    }
}
void RankShowObject(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}
void RankSprite(const engine::Handle<ui::Image>& image, std::string_view sprite, bool nativeSize) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(std::string(sprite), nativeSize);
    }
}

}  // namespace

// --- row ---

std::string RankingListPlayerInfoItem::GetDanBg(std::int32_t danGroupId) {
    // Two neighbouring groups share one background through the integer division: groups 1 and 2
    // give "top_rank_stage_1", 3 and 4 give "top_rank_stage_2". Group 0, which SetData passes for
    // a row without a season level, gives "top_rank_stage_0".
    KESTROW_PATCHABLE_STATIC(RankingListPlayerInfoItem, GetDanBg, danGroupId);
    return "top_rank_stage_" + std::to_string((danGroupId + 1) / 2);
}

std::string RankingListPlayerInfoItem::RankText(const data::RankingItemData& itemData,
                                                std::int64_t allPlayers, std::int32_t maxDisplayRankNum) {
    KESTROW_PATCHABLE_STATIC(RankingListPlayerInfoItem, RankText, itemData, allPlayers, maxDisplayRankNum);
    const std::int64_t rank = itemData.rankSort();
    // Without a count the share has no value: the rank is shown.
    if (itemData.isSelf() && rank > maxDisplayRankNum && allPlayers > 0) {
        // Both sides are cast because integer division would give 0 for a rank below the count.
        // Rank 2500 of 10000 gives 0.25, written as a percentage with two decimals.
        return framework::Format("{0:P2}", static_cast<double>(rank) / static_cast<double>(allPlayers));
    }
    return std::to_string(rank);
}

const data::RankingItemData* RankingListPlayerInfoItem::itemData() const {
    KESTROW_PATCHABLE(RankingListPlayerInfoItem, itemData);
    // Points at the row's own copy: null until the first SetData, and overwritten in place by the
    // next one.
    return m_hasData ? &m_itemData : nullptr;
}

void RankingListPlayerInfoItem::SetData(const data::RankingItemData& itemData, std::int64_t allPlayers,
                                        ClickCallback callback) {
    KESTROW_PATCHABLE(RankingListPlayerInfoItem, SetData, itemData, allPlayers, callback);
    // The row keeps a copy, so a later tap does not depend on the caller's item still existing.
    // The steps below read this copy.
    m_itemData = itemData;
    m_hasData = true;
    m_OnClickItemCallBack = std::move(callback);
    RankSprite(playerImage, m_itemData.avatarIcon(), true);
    // The season level can be absent, hence the check before its group is read.
    const auto& level = m_itemData.tableSeasonLevel();
    RankSprite(danBg, GetDanBg(level ? level->group : 0), true);
    RankSprite(countryImage, m_itemData.countryImage(), true);
    ReFreshText(m_itemData, allPlayers);
    SetDecorations(m_itemData.rankSort());
    // The handler reads the stored item at tap time, so a row filled again with another player
    // reports the new one.
    onClick = framework::Callback<>([this] { OnClickItem(); });
}

void RankingListPlayerInfoItem::SetDecorations(std::int64_t rank) {
    // The lower bound matters as much as the upper one: rank 0 would otherwise index the array at
    // -1. Such a rank gets the plain look and its number as text.
    const bool medal = rank >= 1 && rank <= static_cast<std::int64_t>(kMedalLooks.size());
    // The medal sign and the rank number exclude each other. Both branches set the visibility and
    // the background anew, so a row that showed rank 2 before and shows rank 12 now keeps no medal
    // look.
    RankShow(signImage, medal);
    RankShow(sortText, !medal);
    RankShow(highLight, medal);
    if (medal) {
        const RankLook& look = kMedalLooks[static_cast<std::size_t>(rank - 1)];
        RankSprite(signImage, look.sign, true);
        RankSprite(bg, look.background, false);
        RankSprite(highLight, look.light, true);
    } else {
        RankSprite(bg, kPlainRankBg, false);
    }
}

void RankingListPlayerInfoItem::ReFreshText(const data::RankingItemData& itemData, std::int64_t allPlayers) {
    KESTROW_PATCHABLE(RankingListPlayerInfoItem, ReFreshText, itemData, allPlayers);
    engine::ui::SetText(sortText, RankText(itemData, allPlayers, config::CommonConfig::maxDisplayRankNum()));
    // The name is escaped so that markup typed into it is shown as plain characters instead of
    // styling the row.
    engine::ui::SetText(playerNameText, app::EscapeRichText(itemData.playerName()));
    engine::ui::SetText(playerLevelText, framework::Format("{0}{1}", app::LT::GetText("GENRAL_LEVEL_DOT"),
                                                           itemData.playerLevel()));
    engine::ui::SetText(danText, itemData.levelData().name());
    engine::ui::SetText(integralText, std::to_string(itemData.playerCups()));
    RankSprite(danIcon, itemData.levelData().image(), true);
    RankSprite(danGroup, itemData.danGroup(), true);
}

void RankingListPlayerInfoItem::OnClickItem() {
    KESTROW_PATCHABLE(RankingListPlayerInfoItem, OnClickItem);
    // The callback may be empty: the own row is filled with a null one, and a tap on it ends here.
    if (m_OnClickItemCallBack && m_hasData) {
        m_OnClickItemCallBack(m_itemData);
    }
}

// --- tab buttons ---

void RankingListButtonsControlPanel::ShouUI(RankingType type) {
    // The backgrounds and highlights follow the type directly, while the labels change just for
    // the two kinds named below; another value would leave the labels as they were.
    ShowStateUI(type);
    if (type == RankingType::Friends) {
        SetText(true, false);
    } else if (type == RankingType::AllAera) {
        SetText(false, true);
    }
}

void RankingListButtonsControlPanel::ShowStateUI(RankingType type) {
    RankShow(friSelectedBg, type == RankingType::Friends);
    RankShow(friendHighLight, type == RankingType::Friends);
    RankShow(wholeSlectedBg, type == RankingType::AllAera);
    RankShow(wholeHighLight, type == RankingType::AllAera);
}

void RankingListButtonsControlPanel::SetText(bool isFriendRank, bool isAllAeraRank) {
    // Each tab has two label objects, common and selected, and exactly one of the pair is switched
    // on.
    RankShowObject(friendRankCommon, !isFriendRank);
    RankShowObject(friendRankSelected, isFriendRank);
    RankShowObject(allAeraRankCommon, !isAllAeraRank);
    RankShowObject(allAeraRankSelected, isAllAeraRank);
}

// --- view ---

SeasonProxy* RankingListView::season() const {
    KESTROW_PATCHABLE(RankingListView, season);
    return context().proxy<SeasonProxy>();
}

const data::RankingData* RankingListView::shownData() const {
    KESTROW_PATCHABLE(RankingListView, shownData);
    const SeasonProxy* service = season();
    if (service == nullptr) {
        return nullptr;
    }
    // Points into the service's data, not at a copy. A kind other than AllAera reads the friends
    // ranking.
    return rankingType == RankingType::AllAera ? &service->seasonRanking() : &service->friendsRanking();
}

float RankingListView::scrollPosition() const {
    KESTROW_PATCHABLE(RankingListView, scrollPosition);
    const ui::ListLayoutGroup* list = rankingListMiddleContent.Get();
    const engine::ui::ScrollRect* scroll = list != nullptr ? list->GetScrollRect() : nullptr;
    // Without a list or scroll area the answer is 1, the top of the list and the default of
    // RankingListContext.
    return scroll != nullptr ? scroll->verticalNormalizedPosition() : 1.0f;
}

void RankingListView::SetScrollPosition(float position) {
    KESTROW_PATCHABLE(RankingListView, SetScrollPosition, position);
    ui::ListLayoutGroup* list = rankingListMiddleContent.Get();
    if (engine::ui::ScrollRect* scroll = list != nullptr ? list->GetScrollRect() : nullptr) {
        scroll->SetVerticalNormalizedPosition(position);
    }
}

void RankingListView::SetContentType(RankingType type, bool waitForData) {
    KESTROW_PATCHABLE(RankingListView, SetContentType, type, waitForData);
    // Stores the state and draws nothing; the new kind becomes visible with the next refresh.
    m_isWaitForData = waitForData;
    rankingType = type;
}

void RankingListView::OnRefresh() {
    RefreshUI();
}

void RankingListView::ShowList(bool shown) {
    RankShow(rankingListMiddleContent, shown);
    RankShow(mainPlayerAllAera, shown);
}

void RankingListView::RefreshUI() {
    KESTROW_PATCHABLE(RankingListView, RefreshUI);
    const data::RankingData* shown = shownData();
    // The flag is checked as well as the pointer because the service may still hold an earlier
    // answer, which must not pass for the new one.
    if (m_isWaitForData || shown == nullptr) {
        WaitForData();
        return;
    }
    ShowList(true);
    // Taken once and captured by value, so the row binder does not refer to a local of this call.
    // The listed rows and the own row get the same count.
    const std::int64_t count = shown->allPlayers();
    if (ui::ListLayoutGroup* list = rankingListMiddleContent.Get()) {
        list->SetData<RankingListPlayerInfoItem>(
            shown->items(),
            [this, count](int, RankingListPlayerInfoItem& item, const data::RankingItemData& row) {
                item.SetData(row, count,
                             [this](const data::RankingItemData& tapped) { OnClickItemCallBack(tapped); });
            });
    }
    if (RankingListButtonsControlPanel* buttons = buttonControl.Get()) {
        buttons->ShouUI(rankingType);
    }
    if (RankingListPlayerInfoItem* own = mainPlayerAllAera.Get()) {
        // The own row is filled outside the list and gets no callback, so it does not open a
        // profile.
        own->SetData(shown->mainPlayer(), count, nullptr);
    }
    RankShowObject(noRankListHint, shown->items().empty());
}

void RankingListView::WaitForData() {
    KESTROW_PATCHABLE(RankingListView, WaitForData);
    // Hides the list and the own row together, while the tabs already mark the newly chosen kind.
    // The hint for an empty ranking stays off because nothing is known about the rows yet.
    ShowList(false);
    if (RankingListButtonsControlPanel* buttons = buttonControl.Get()) {
        buttons->ShouUI(rankingType);
    }
    RankShowObject(noRankListHint, false);
}

void RankingListView::OnClickItemCallBack(const data::RankingItemData& row) {
    KESTROW_PATCHABLE(RankingListView, OnClickItemCallBack, row);
    if (auto* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(PersonalInfoModule::kModuleId),
                           framework::Body(PersonalInfoModule::OpenData{row.playerUID(), ""}));
    }
}

// --- module ---

void RankingListModule::OnInit() {
    KESTROW_PATCHABLE(RankingListModule, OnInit);
    StackMediator::OnInit();
    eventObserver()->RegisterT<message::Const::RankType>(
        names::Season::RANKING_REPLY,
        framework::Callback<const message::Const::RankType&>::Bind<&RankingListModule::OnRankingReply>(this));
    RegisterUIHandler("OnClickAllAera", [this](framework::UIArgs) { OnClickAllAera(); });
    RegisterUIHandler("OnClickFriends", [this](framework::UIArgs) { OnClickFriends(); });
}

void RankingListModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    // The pointer form of any_cast gives null for an empty body or another type instead of
    // throwing, so opening without a kind falls back to AllAera.
    const auto* asked = std::any_cast<RankingType>(&data);
    const RankingType type = asked != nullptr ? *asked : RankingType::AllAera;
    if (RankingListView* view = innerView()) {
        // The wait is set before the request. In the reverse order, a reply delivered during the
        // request would be undone by the flag and the screen would keep waiting.
        view->SetContentType(type, true);
    }
    RequestForData(type);
}

void RankingListModule::RequestForData(RankingType type) {
    KESTROW_PATCHABLE(RankingListModule, RequestForData, type);
    if (RankingListView* view = innerView()) {
        // The service is reached through the view. Without either one no request goes out and the
        // wait flag stays as it was.
        if (SeasonProxy* service = view->season()) {
            service->RankingRequest(type);
        }
    }
}

// The two enums are compared by their numbers, so RankType and RankingType must keep equal values
// for the same kind.
void RankingListModule::OnRankingReply(const message::Const::RankType& rankType) {
    KESTROW_PATCHABLE(RankingListModule, OnRankingReply, rankType);
    RankingListView* view = innerView();
    // A reply for the other kind (asked before a tab change) leaves the wait for this one.
    if (view == nullptr || static_cast<std::int32_t>(rankType) !=
                               static_cast<std::int32_t>(static_cast<RankingType>(view->rankingType))) {
        return;
    }
    // Keeps the kind and ends the wait; the invalidation after it brings the rows on screen.
    view->SetContentType(view->rankingType, false);
    Invalidate();
}

void RankingListModule::ShowKind(RankingType type) {
    // There is no check for the tab already shown, so tapping it again starts a new wait and a new
    // request.
    if (RankingListView* view = innerView()) {
        view->SetContentType(type, true);
    }
    RequestForData(type);
    Invalidate();
}

void RankingListModule::OnClickAllAera() {
    KESTROW_PATCHABLE(RankingListModule, OnClickAllAera);
    ShowKind(RankingType::AllAera);
}

void RankingListModule::OnClickFriends() {
    KESTROW_PATCHABLE(RankingListModule, OnClickFriends);
    ShowKind(RankingType::Friends);
}

framework::StackContextPtr RankingListModule::GetContext() {
    KESTROW_PATCHABLE(RankingListModule, GetContext);
    // Without a view the context keeps its defaults, position 1 and AllAera, so the caller still
    // gets a usable object.
    auto context = std::make_shared<RankingListContext>();
    if (RankingListView* view = innerView()) {
        context->scrollPosition = view->scrollPosition();
        context->type = view->rankingType;
    }
    return context;
}

void RankingListModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(RankingListModule, SetContext, context);
    StackMediator::SetContext(context);
    RankingListView* view = innerView();
    // The cast gives null for an empty context as well as for one of another type; the view then
    // keeps its present state and no request is made.
    const auto* saved = dynamic_cast<const RankingListContext*>(context.get());
    if (view == nullptr || saved == nullptr) {
        return;
    }
    view->SetScrollPosition(saved->scrollPosition);
    // The context holds the kind and the position but no rows, so a return goes through the same
    // wait and request as an opening.
    view->SetContentType(saved->type, true);
    RequestForData(saved->type);
    view->InvalidateNow();
}

}  // namespace kestrow::hall
