/*
 * Runs two reward screens, the month's login calendar and the seven-day bonus, on data held by
 * LoginBonusProxy. A module sends clicks to the proxy and listens for its events; a list event
 * invalidates the screen, and the view's OnRefresh reads the proxy again. The calendar also has a
 * waiting state, entered on opening and left when the list event arrives. When a receive reply
 * comes in, the module closes its screen if it is active and shows what was gained.
 */
#include "hall/missions/BonusModules.h"

#include <array>
#include <cmath>

#include "app/events/EventNames.h"
#include "app/text/LT.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Time.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/LoginBonusProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

// May be null, so the callers in this file test the result before using it.
LoginBonusProxy* ScreenBonuses(const framework::Context& context) {
    return context.proxy<LoginBonusProxy>();
}

// A chest opens in the chest screen with its level; anything else in the reward dialog.
void ShowBonusGains(const framework::Context& context, const data::GoodsPtr& reward,
                    const google::protobuf::RepeatedPtrField<message::GainModel>& gains) {
    data::GoodsDataCollection goods = screen::GainsOf(gains);
    // The reply lists the gains but the chest level comes from the day's reward. A null reward,
    // when today's entry is not found, falls through to the dialog.
    if (reward && reward->goodsType() == data::GoodsType::CHEST) {
        data::OpenChest::Show(context, reward->level(), std::move(goods));
    } else {
        data::RewardDialog::Show(context, std::move(goods), data::RewardDialog::kDefaultTitle,
                                 data::RewardDialog::kDefaultSubtitle);
    }
}

void FillBonusGoods(const engine::Handle<GoodsItem>& cell, const data::GoodsPtr& reward) {
    if (GoodsItem* item = cell.Get()) {
        item->SetData(reward);
    }
}

}  // namespace

// --- the month's calendar ---

void LoginBonusItem::SetData(const data::LoginBonusItemData& data) {
    KESTROW_PATCHABLE(LoginBonusItem, SetData, data);
    // An empty callback makes a click on a day do nothing; receiving goes through the module's
    // OnClickReceive handler.
    onClick = framework::Callback<>([] {});
    FillBonusGoods(goods, data.reward());
    const std::string dayName = data.title();  // outlives the argument that views it
    const std::array<framework::FormatArg, 1> day{framework::FormatArg(dayName)};
    screen::Text(title, app::LT::GetText("DAILY_MONTHLY_BONUS_DAYN", day));
    // If today is day 5 and already received, it shows the highlight and the received tag but no
    // mask. A received day 3 shows the tag and the mask, and an unreceived day 7 shows none of the
    // three.
    screen::Show(selectedImage, data.isOnDay());
    screen::Show(receivedTag, data.isReceived());
    screen::Show(mask, data.isReceived() && !data.isOnDay());
}

void LoginBonusView::SetContent(bool isWaitForData, bool needScrollToToday) {
    KESTROW_PATCHABLE(LoginBonusView, SetContent, isWaitForData, needScrollToToday);
    // Stores the flags and draws nothing; they take effect at the next OnRefresh.
    m_isWaitForData = isWaitForData;
    m_needScrollToToday = needScrollToToday;
}

void LoginBonusView::OnRefresh() {
    LoginBonusProxy* proxy = ScreenBonuses(context());
    // While waiting, the list and both buttons are hidden and the counters reset, so values from
    // an earlier opening are not taken for current ones.
    if (m_isWaitForData || proxy == nullptr) {
        resetLeft.clear();
        signedDays = 0;
        totalDays = kWaitingTotalDays;
        screen::ShowPart(listGroup, false);
        screen::Show(receiveBtn, false);
        screen::Show(hasReceivedBtn, false);
        return;
    }
    const data::LoginBonusData& bonus = proxy->loginBonus();
    // Dividing by 24 and 3600 turns seconds into days. The cast drops the fraction and one is
    // added, so a started day counts: 216000 gives 2.5 and shows 3, and 3600 on the last day shows
    // 1.
    const float days = bonus.refreshRemain().remain() / 24.0f / 3600.0f;
    const std::array<framework::FormatArg, 1> left{framework::FormatArg(static_cast<std::int32_t>(days) + 1)};
    resetLeft = app::LT::GetText("DAILY_MONTHLY_BONUS_NDAY", left);
    signedDays = bonus.signedDays();
    totalDays = bonus.totalDays();
    // Kept as well as shown, so that OnUpdate has the displayed text to compare with.
    m_countdown = bonus.nextBonusRemain().timeText();
    screen::Text(nextDayLeft, m_countdown);
    screen::ShowPart(listGroup, true);
    if (ui::GridLayoutGroup* calendar = listGroup.Get()) {
        calendar->SetData<LoginBonusItem>(
            &bonus.items(),
            [](int, LoginBonusItem& item, const data::LoginBonusItemData& day) { item.SetData(day); });
    }
    // The two buttons are opposites, so one of them is visible once data is there.
    screen::Show(receiveBtn, bonus.hasBonusToday());
    screen::Show(hasReceivedBtn, !bonus.hasBonusToday());
    if (m_needScrollToToday) {
        ScrollToToday();
        // Cleared after use, so a refresh for another reason does not move the player back to
        // today.
        m_needScrollToToday = false;
    }
}

void LoginBonusView::ScrollToToday() {
    KESTROW_PATCHABLE(LoginBonusView, ScrollToToday);
    LoginBonusProxy* proxy = ScreenBonuses(context());
    const data::LoginBonusItemData* today = proxy != nullptr ? proxy->loginBonus().todayBonus() : nullptr;
    // With no entry for today, m_scrolledDay keeps its earlier value.
    if (today == nullptr) {
        return;
    }
    const auto& items = proxy->loginBonus().items();
    // Subtracting the start of the array turns the pointer into a zero-based index: the fifth
    // entry gives 4. This holds only while todayBonus() points into the same array that items()
    // returns.
    m_scrolledDay = static_cast<int>(today - items.data());
}

void LoginBonusView::OnUpdate() {
    // Lets one frame in kCountdownFrames through, and none while waiting, when there is no
    // countdown to show.
    if (m_isWaitForData || engine::Time::frameCount() % kCountdownFrames != 0) {
        return;
    }
    if (LoginBonusProxy* proxy = ScreenBonuses(context())) {
        // The text is set only when the second changed: the countdown allocates nothing else.
        std::string next = proxy->loginBonus().nextBonusRemain().timeText();
        if (next != m_countdown) {
            // The new text is moved into the member first and shown from there, since next is no
            // longer usable after the move.
            m_countdown = std::move(next);
            screen::Text(nextDayLeft, m_countdown);
        }
    }
}

void LoginBonusModule::OnInit() {
    KESTROW_PATCHABLE(LoginBonusModule, OnInit);
    UIMediator::OnInit();
    RegisterUIHandler("OnClickReceive", [this](framework::UIArgs) { OnClickReceive(); });
    // The receive event carries the server's reply, which holds the gains to show; the list event
    // below carries nothing, and its handler leads the view back to the proxy.
    eventObserver()->RegisterT<message::LoginBonusReceiveReply>(
        names::LoginBonusEvent::LOGIN_BONUS_RECEIVED,
        framework::Callback<const message::LoginBonusReceiveReply&>(
            [this](const message::LoginBonusReceiveReply& reply) { OnBonusReceived(reply); }));
    eventObserver()->Register(names::LoginBonusEvent::LOGIN_BONUS_LIST_REFRESH,
                              framework::Callback<>([this] { OnListRefresh(); }));
}

void LoginBonusModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    if (LoginBonusView* view = innerView()) {
        // The waiting state is set before the request goes out. The other way round, a list event
        // raised during the request would be overwritten and the screen would stay waiting.
        view->SetContent(true, false);
    }
    RequestForData();
}

void LoginBonusModule::RequestForData() {
    KESTROW_PATCHABLE(LoginBonusModule, RequestForData);
    if (LoginBonusProxy* proxy = ScreenBonuses(context())) {
        proxy->RefreshLoginBonus();
    }
}

void LoginBonusModule::OnListRefresh() {
    KESTROW_PATCHABLE(LoginBonusModule, OnListRefresh);
    if (LoginBonusView* view = innerView()) {
        // Ends the wait and asks for a scroll, so a list event that arrives while the screen is
        // open brings it back to today too.
        view->SetContent(false, true);
    }
    Invalidate();
}

void LoginBonusModule::OnClickReceive() {
    KESTROW_PATCHABLE(LoginBonusModule, OnClickReceive);
    LoginBonusProxy* proxy = ScreenBonuses(context());
    const data::LoginBonusItemData* today = proxy != nullptr ? proxy->loginBonus().todayBonus() : nullptr;
    // A day already received, or no entry for today, is ignored without a message. A non-null
    // today also proves that proxy is non-null.
    if (today != nullptr && !today->isReceived()) {
        proxy->ReceiveLoginBonus(today->id());
    }
}

void LoginBonusModule::OnBonusReceived(const message::LoginBonusReceiveReply& reply) {
    KESTROW_PATCHABLE(LoginBonusModule, OnBonusReceived, reply);
    // A reply that arrives when the screen is not active opens no reward window and only
    // invalidates. Otherwise this screen is closed before the chest screen or dialog is opened.
    if (IsActive()) {
        Close();
        LoginBonusProxy* proxy = ScreenBonuses(context());
        const data::LoginBonusItemData* today = proxy != nullptr ? proxy->loginBonus().todayBonus() : nullptr;
        ShowBonusGains(context(), today != nullptr ? today->reward() : nullptr, reply.gains());
    }
    Invalidate();
}

// --- the seven days ---

void SevenDaysBonusItem::SetData(const data::SevenDaysBonusItemData& data) {
    const bool today = data.isOnDay();
    // Today and the other days use separate titles and backgrounds. One set is shown and the other
    // hidden on each call, so a reused cell keeps nothing of its former state.
    screen::ShowPart(selectedTitle, today);
    screen::Show(selectedTitleBg, today);
    screen::Show(selectedObj, today);
    screen::ShowPart(title, !today);
    screen::Show(normalTitleBg, !today);
    screen::Text(today ? selectedTitle : title, data.title());
    // A past day gets the mask plus either the received or the missed mark. Today gets the
    // received mark once taken, without the mask. A coming day, neither overdue nor today, gets
    // none of them.
    screen::Show(mask, data.isOverdue());
    screen::Show(receivedObj, (data.isOverdue() || today) && data.isReceived());
    screen::Show(notReceiveObj, data.isOverdue() && !data.isReceived());
    // The group takes a collection, so the single reward is wrapped in one. Without a reward the
    // group is left as it was.
    if (GoodsItemGroup* holder = goodsIns.Get(); holder != nullptr && data.reward()) {
        data::GoodsDataCollection one;
        one.Add(data.reward());
        holder->SetData(&one);
    }
    FillBonusGoods(goods, data.reward());
}

void SevenDaysBonusView::OnRefresh() {
    LoginBonusProxy* proxy = ScreenBonuses(context());
    if (proxy == nullptr) {
        return;
    }
    const data::SevenDaysBonusData& bonus = proxy->sevenDaysBonus();
    screen::Show(receivedBtn, !bonus.hasBonusToday());
    screen::Show(notReceivedBtn, bonus.hasBonusToday());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Slots count from 0 and days from 1, so items[0] shows day 1 and items[6] shows day 7.
        // The order in which the cells are assigned therefore decides which day they show.
        const auto day = static_cast<std::int32_t>(i + 1);
        const data::SevenDaysBonusItemData* entry = bonus.GetItemByDay(day);
        // A missing day is logged and its cell keeps what it had; the loop goes on with the
        // remaining days.
        if (entry == nullptr) {
            framework::LogComponent::LogException("SevenDaysBonus", "SevenDaysBonusItem is null on Day {0}",
                                                  day);
            continue;
        }
        if (SevenDaysBonusItem* cell = items[i].Get()) {
            cell->SetData(*entry);
        }
    }
}

void SevenDaysBonusModule::OnInit() {
    KESTROW_PATCHABLE(SevenDaysBonusModule, OnInit);
    UIMediator::OnInit();
    RegisterUIHandler("OnClickReceive", [this](framework::UIArgs) { OnClickReceive(); });
    eventObserver()->Register(names::LoginBonusEvent::SEVEN_DAYS_BONUS_LIST_REFRESH,
                              framework::Callback<>([this] { OnDataChanged(); }));
    eventObserver()->RegisterT<message::SevenDaysBonusReceiveReply>(
        names::LoginBonusEvent::SEVEN_DAYS_BONUS_RECEIVED,
        framework::Callback<const message::SevenDaysBonusReceiveReply&>(
            [this](const message::SevenDaysBonusReceiveReply& msg) { OnReceived(msg); }));
}

void SevenDaysBonusModule::OnDataChanged() {
    KESTROW_PATCHABLE(SevenDaysBonusModule, OnDataChanged);
    // The view holds no copy of the data, so a redraw is enough to pick up the change.
    Invalidate();
}

void SevenDaysBonusModule::OnClickReceive() {
    KESTROW_PATCHABLE(SevenDaysBonusModule, OnClickReceive);
    LoginBonusProxy* proxy = ScreenBonuses(context());
    if (proxy == nullptr) {
        return;
    }
    const data::SevenDaysBonusData& bonus = proxy->sevenDaysBonus();
    // Tested before today's entry, so an event that has ended gives its own message whether or not
    // an entry for today exists.
    if (bonus.isOutOfDate()) {
        screen::ShowToast(showToast, context(), "EVENT_END");
        return;
    }
    const data::SevenDaysBonusItemData* today = bonus.todayBonus();
    if (today == nullptr) {
        return;
    }
    // An entry already received gives a toast here and sends no request, whereas the calendar
    // stays silent in the same case.
    if (!today->isReceived()) {
        proxy->ReceiveSevenDaysBonus(today->id());
    } else {
        screen::ShowToast(showToast, context(), "DAILYMISSION_ALREADYRECEIVED");
    }
}

void SevenDaysBonusModule::OnReceived(const message::SevenDaysBonusReceiveReply& msg) {
    KESTROW_PATCHABLE(SevenDaysBonusModule, OnReceived, msg);
    // Works as in LoginBonusModule::OnBonusReceived: the gains are shown if the screen is still
    // active, and the redraw is asked for in either case.
    if (IsActive()) {
        Close();
        LoginBonusProxy* proxy = ScreenBonuses(context());
        const data::SevenDaysBonusItemData* today =
            proxy != nullptr ? proxy->sevenDaysBonus().todayBonus() : nullptr;
        ShowBonusGains(context(), today != nullptr ? today->reward() : nullptr, msg.gains());
    }
    Invalidate();
}

}  // namespace kestrow::hall
