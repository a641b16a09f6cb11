/*
 * Draws the mail screen and turns its buttons into requests to the mail service. Server events end
 * in an invalidation, and OnRefresh then takes a new sorted list, repairs the selection, reports
 * the shown mail as read and redraws the list and content. The selected mail, m_curMail, ties it
 * together: opening, row clicks and a restored stack context set it, while the single receive and
 * delete buttons act on it. Redraws and frame polling run often, so the list request and the read
 * request are each held back by kRequestInterval.
 */
#include "hall/social/MailModule.h"

#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/util/TimeTool.h"
#include "config/constants/CommonConfig.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/shell/GoodsItem.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

// Rows: has rewards, read, reward waiting → sprite. A mail without rewards ignores the last.
struct MailIconRow {
    bool hasReward;
    bool read;
    bool rewardWaiting;
    std::string_view sprite;
};
// With the last column ignored for mails without rewards, the six rows cover every combination of
// the three flags. A read mail whose reward still waits matches the fifth row and gets
// icon_mail_close_read_with_reward.
constexpr MailIconRow kMailIcons[] = {
    {false, true, false, "icon_mail_open"},
    {false, false, false, "icon_mail_close"},
    {true, false, false, "icon_mail_close_with_reward"},
    {true, false, true, "icon_mail_close_with_reward"},
    {true, true, true, "icon_mail_close_read_with_reward"},
    {true, true, false, "icon_mail_open_with_reward"},
};

void ShowObject(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

// The one clock for all request stamps; the intervals are differences of two of its values, so a
// stamp from another clock would break them.
float MailNow() {
    return engine::Time::realtimeSinceStartup();
}

}  // namespace

// --- row ---

std::string_view MailTitleItem::IconOf(const data::MailData& mail) {
    KESTROW_PATCHABLE_STATIC(MailTitleItem, IconOf, mail);
    const bool hasReward = mail.hasReward();
    for (const MailIconRow& row : kMailIcons) {
        if (row.hasReward == hasReward && row.read == mail.isRead() &&
            (!hasReward || row.rewardWaiting == mail.isRewardNotReceived())) {
            return row.sprite;
        }
    }
    // The table matches every combination, so this is reached only if a row is removed or changed.
    return kMailIcons[1].sprite;
}

void MailTitleItem::SetData(const MailPtr& mail, bool isSelected, ClickCallback callback) {
    KESTROW_PATCHABLE(MailTitleItem, SetData, mail, isSelected, callback);
    // A null mail leaves the row exactly as it was, including its earlier click handler.
    if (!mail) {
        return;
    }
    gameObject().SetName(framework::Format("mail_{0}", mail->id()));
    engine::ui::SetText(title, app::EscapeRichText(mail->title()));
    engine::ui::SetText(date, app::TimeTool::DateString(app::TimeTool::ToDateTime(mail->createTime())));
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(std::string(IconOf(*mail)), true);
    }
    ShowObject(selcetedObj, isSelected);
    // The handler keeps its own copy of the mail pointer, so a click passes on the mail this row
    // was drawn with. An empty callback makes the click do nothing.
    onClick = framework::Callback<>([mail, callback = std::move(callback)] {
        if (callback) {
            callback(mail);
        }
    });
}

// --- view ---

MailProxy* MailView::proxy() const {
    KESTROW_PATCHABLE(MailView, proxy);
    return context().proxy<MailProxy>();
}

const MailView::MailPtr& MailView::curMail() const {
    KESTROW_PATCHABLE(MailView, curMail);
    return m_curMail;
}

const MailProxy::SortedMails& MailView::sortedMails() const {
    KESTROW_PATCHABLE(MailView, sortedMails);
    // Stands in until the first OnRefresh fills m_sortedMails; it is static because the method
    // returns a reference.
    static const MailProxy::SortedMails kNone;
    return m_sortedMails ? *m_sortedMails : kNone;
}

// True while a read request for this mail is younger than kRequestInterval. An older entry no
// longer counts, so a request that brought no change can be sent again.
bool MailView::IsReadPending(std::int64_t mailID) const {
    KESTROW_PATCHABLE(MailView, IsReadPending, mailID);
    const auto it = m_readSent.find(mailID);
    return it != m_readSent.end() && MailNow() - it->second < kRequestInterval;
}

// Selects by id and does not redraw. When the lookup finds nothing the selection becomes null, and
// the next OnRefresh falls back to the first sorted mail.
void MailView::SetContent(std::int64_t mailID) {
    KESTROW_PATCHABLE(MailView, SetContent, mailID);
    MailProxy* mails = proxy();
    m_curMail = mails != nullptr ? mails->GetMail(mailID) : nullptr;
}

void MailView::ResetUI() {
    KESTROW_PATCHABLE(MailView, ResetUI);
    InvalidateNow();
    if (m_curMail) {
        if (ui::ListLayoutGroup* list = listGroup.Get()) {
            if (engine::ui::ScrollRect* scroll = list->GetScrollRect()) {
                scroll->SetVerticalNormalizedPosition(1.0f);
            }
        }
    }
    // Opening asks at once whatever the last request was.
    m_lastListRequest = -kRequestInterval;
    // Resetting the stamp only lifts the throttle: the elapsed time becomes now +
    // kRequestInterval, which is never below the interval. A request still needs a reason found by
    // this check.
    CheckRefreshData();
}

// Uses the proxy without a null check, so callers must have checked it, as CheckRefreshData does.
// Calls within the interval are dropped, not queued.
void MailView::RequestMails() {
    if (MailNow() - m_lastListRequest < kRequestInterval) {
        return;
    }
    m_lastListRequest = MailNow();
    proxy()->SendReqestMails();
}

void MailView::CheckRefreshData() {
    KESTROW_PATCHABLE(MailView, CheckRefreshData);
    MailProxy* mails = proxy();
    if (mails == nullptr) {
        return;
    }
    // Mails the server counts but the client does not hold: a total of 12 with 9 held gives 3 and
    // asks for the list. The cast keeps the subtraction signed, so holding more than the total
    // gives a negative number and no request.
    const std::int32_t serverCount =
        mails->totalMailCount() - static_cast<std::int32_t>(mails->GetAll().size());
    if (serverCount > 0 || mails->existOverdueMail()) {
        RequestMails();
    }
}

void MailView::OnRefresh() {
    MailProxy* mails = proxy();
    if (mails == nullptr) {
        return;
    }
    m_sortedMails = mails->GetAllSorted();
    // The selection is checked by id against the service, because a mail may have been deleted
    // since the last draw.
    const bool held = m_curMail && mails->GetMail(m_curMail->id()) != nullptr;
    if ((!m_curMail || !held) && mails->totalMailCount() > 0) {
        // The total can be positive while no mail has been loaded yet; the selection is then null
        // and RefreshContent hides the content.
        m_curMail = m_sortedMails->empty() ? nullptr : m_sortedMails->front();
    }
    // Forget requests whose mails are read or gone.
    std::erase_if(m_readSent, [mails](const auto& entry) {
        const auto mail = mails->GetMail(entry.first);
        return !mail || mail->isRead();
    });
    // Showing a mail is what marks it read. The stamp stops the following redraws from sending the
    // same request while the mail still counts as unread.
    if (m_curMail && !m_curMail->isRead() && !IsReadPending(m_curMail->id())) {
        m_readSent[m_curMail->id()] = MailNow();
        mails->SendMailRead(m_curMail->id());
    }
    // Goes by the server's total, not by the mails held, so the screen does not switch to its
    // empty state while the list is still loading.
    const bool any = mails->totalMailCount() > 0;
    if (ui::RadioObjects* radio = mailPanelRadio.Get()) {
        radio->Radio(any);
    }
    if (!any) {
        return;
    }
    if (ui::RadioObjects* radio = receiveAllRadio.Get()) {
        radio->Radio(mails->existNotReceviedMail());
    }
    RefreshMailList();
    RefreshContent();
}

void MailView::RefreshMailList() {
    KESTROW_PATCHABLE(MailView, RefreshMailList);
    ui::ListLayoutGroup* list = listGroup.Get();
    if (list == nullptr || !m_sortedMails) {
        return;
    }
    list->SetData<MailTitleItem>(*m_sortedMails, [this](int, MailTitleItem& item, const MailPtr& mail) {
        // The highlight compares pointers, not ids, so it needs m_curMail to be the same object as
        // the one in the sorted list.
        item.SetData(mail, mail == m_curMail, [this](const MailPtr& clicked) { OnClockMailItem(clicked); });
    });
}

// Runs on every update, so it rebuilds the text only when the day count or the mail changes. Going
// from 3 days to 2 rewrites it once.
void MailView::SetDeleteHint() {
    if (!m_curMail) {
        return;
    }
    const int days = m_curMail->remain().days();
    if (days == m_shownDays && m_curMail->id() == m_shownDaysMail) {
        return;
    }
    m_shownDays = days;
    m_shownDaysMail = m_curMail->id();
    engine::ui::SetText(deleteHint, app::LT::GetText("MAIL_DELETE_DAYS", {framework::FormatArg(days)}));
}

void MailView::RefreshContent() {
    KESTROW_PATCHABLE(MailView, RefreshContent);
    MailProxy* mails = proxy();
    if (!m_curMail || mails == nullptr) {
        ShowObject(contentObj, false);
        return;
    }
    ShowObject(contentObj, true);
    engine::ui::SetText(title, app::EscapeRichText(m_curMail->title()));
    engine::ui::SetText(content, app::EscapeRichText(m_curMail->content()));
    engine::ui::SetText(notRead, std::to_string(mails->notReadMailCount()));
    engine::ui::SetText(total, "/" + std::to_string(mails->totalMailCount()));
    // No remaining day count from zero up equals -1, so the next call writes the hint even for the
    // same mail and day.
    m_shownDays = -1;
    SetDeleteHint();
    engine::ui::SetText(
        mailCountHint,
        app::LT::GetText("MAIL_SAVE_DAYS", {framework::FormatArg(config::CommonConfig::mailMaxNum())}));
    if (m_curMail->hasReward()) {
        ShowObject(rewardObj, true);
        if (ui::RadioObjects* radio = receiveRadio.Get()) {
            radio->Radio(m_curMail->isRewardNotReceived());
        }
        RefreshContentRewards();
    } else {
        ShowObject(rewardObj, false);
    }
}

void MailView::RefreshContentRewards() {
    KESTROW_PATCHABLE(MailView, RefreshContentRewards);
    ui::GridLayoutGroup* grid = rewardGroup.Get();
    if (grid == nullptr || !m_curMail) {
        return;
    }
    const std::vector<data::GoodsPtr> rewards = m_curMail->rewards();
    grid->SetData<GoodsItem>(&rewards,
                             [](int, GoodsItem& item, const data::GoodsPtr& goods) { item.SetData(goods); });
}

// Only moves the selection; the redraw it asks for sends the read request if the mail is unread.
void MailView::OnClockMailItem(const MailPtr& mail) {
    KESTROW_PATCHABLE(MailView, OnClockMailItem, mail);
    m_curMail = mail;
    Invalidate();
}

void MailView::OnUpdate() {
    app::View::OnUpdate();
    SetDeleteHint();
    // Polls on every tenth frame for missing or overdue mails; RequestMails limits how often that
    // leads to a request.
    if (engine::Time::frameCount() % 10 == 0) {
        CheckRefreshData();
    }
}

// --- module ---

void MailModule::OnInit() {
    KESTROW_PATCHABLE(MailModule, OnInit);
    StackMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    for (std::string_view name :
         {names::MailEvent::MAIL_READ, names::MailEvent::MAIL_DELETE, names::MailEvent::INFO_UPDATE}) {
        observer->Register(name, framework::Callback<>::Bind<&MailModule::OnDataChanged>(this));
    }
    // This reply has its own handler because its gains must be shown; the three events above only
    // need a redraw.
    observer->RegisterT<message::MailRewardReceiveReply>(
        names::MailEvent::REWARD_RECEIVED,
        framework::Callback<const message::MailRewardReceiveReply&>::Bind<&MailModule::OnReceived>(this));
    RegisterUIHandler("OnClickReceive", [this](framework::UIArgs) { OnClickReceive(); });
    RegisterUIHandler("OnClickDelete", [this](framework::UIArgs) { OnClickDelete(); });
    RegisterUIHandler("OnClickReceiveAll", [this](framework::UIArgs) { OnClickReceiveAll(); });
    RegisterUIHandler("OnClickDeleteAll", [this](framework::UIArgs) { OnClickDeleteAll(); });
}

void MailModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (MailView* view = innerView()) {
        // Clears the old selection before ResetUI redraws, otherwise the screen would reopen on
        // the mail selected last time.
        view->SetContent(-1);
        view->ResetUI();
    }
}

void MailModule::OnDataChanged() {
    KESTROW_PATCHABLE(MailModule, OnDataChanged);
    Invalidate();
}

void MailModule::OnReceived(const message::MailRewardReceiveReply& reply) {
    KESTROW_PATCHABLE(MailModule, OnReceived, reply);
    // Flattens the reply into one collection for a single dialog: two beans with 2 and 3 gains
    // make five Add calls.
    data::GoodsDataCollection goods;
    for (const message::RewardBean& bean : reply.gains()) {
        for (const message::GainModel& gain : bean.gains()) {
            goods.Add(&gain);
        }
    }
    data::RewardDialog::ShowReward(context(), std::move(goods));
    Invalidate();
}

void MailModule::OnClickReceive() {
    KESTROW_PATCHABLE(MailModule, OnClickReceive);
    MailView* view = innerView();
    MailProxy* mails = view != nullptr ? view->proxy() : nullptr;
    if (mails != nullptr && view->curMail() && view->curMail()->isRewardNotReceived()) {
        mails->SendReceiveReward(view->curMail()->id());
    }
}

void MailModule::OnClickDelete() {
    KESTROW_PATCHABLE(MailModule, OnClickDelete);
    MailView* view = innerView();
    MailProxy* mails = view != nullptr ? view->proxy() : nullptr;
    // A mail is deleted only once it is read and has no reward waiting; otherwise the click sends
    // nothing.
    if (mails != nullptr && view->curMail() && view->curMail()->isRead() &&
        !view->curMail()->isRewardNotReceived()) {
        mails->SendDelete(view->curMail()->id());
    }
}

void MailModule::OnClickReceiveAll() {
    KESTROW_PATCHABLE(MailModule, OnClickReceiveAll);
    MailView* view = innerView();
    MailProxy* mails = view != nullptr ? view->proxy() : nullptr;
    if (mails != nullptr && mails->existNotReceviedMail()) {
        mails->SendReceiveRewardAll();
    }
}

void MailModule::OnClickDeleteAll() {
    KESTROW_PATCHABLE(MailModule, OnClickDeleteAll);
    MailView* view = innerView();
    MailProxy* mails = view != nullptr ? view->proxy() : nullptr;
    if (mails == nullptr || mails->totalMailCount() <= 0) {
        return;
    }
    // Deleting every mail cannot be undone: the player confirms first.
    app::event::MessageBox::Show(
        context(), app::LT::GetText(kDeleteAllTitle), app::LT::GetText(kDeleteAllText),
        app::event::EMessageBoxStyle::OKCancelClose,
        app::event::MessageBox::ResultCallback([context = context()](app::event::MessageBoxResult result) {
            if (result.result != app::event::EMessageBoxResult::OK) {
                return;
            }
            if (MailProxy* live = context.proxy<MailProxy>()) {
                live->SendDeleteAll();
            }
        }));
}

// Saves only the id, not the mail, so restoring looks it up afresh. Without a selection, mailId
// keeps its default.
framework::StackContextPtr MailModule::GetContext() {
    KESTROW_PATCHABLE(MailModule, GetContext);
    auto context = std::make_shared<Context>();
    if (MailView* view = innerView(); view != nullptr && view->curMail()) {
        context->mailId = view->curMail()->id();
    }
    return context;
}

void MailModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(MailModule, SetContext, context);
    StackMediator::SetContext(context);
    MailView* view = innerView();
    // The cast gives null for a missing context or one of another type, and the current selection
    // then stays.
    const auto* saved = dynamic_cast<const Context*>(context.get());
    if (view == nullptr || saved == nullptr) {
        return;
    }
    // Must precede the redraw, which draws the selection it finds and replaces it with the first
    // mail if the saved one is gone.
    view->SetContent(saved->mailId);
    view->InvalidateNow();
}

}  // namespace kestrow::hall
