/*
 * Keeps the server's state of the monthly login bonus and the seven-day bonus, and tells the rest
 * of the hall when it changes. Data arrives by a requested list, by the hall snapshot or by a
 * claim's reply; lists and snapshots share the UpdateInfo methods. Each path stores the new state
 * first, then sends the event, then sets or removes the red dot, so listeners read current values.
 * Update asks again for a list whose timer has run out, and OnInit publishes the object as the
 * sign-in bonus service until OnDestroy withdraws it.
 */
#include "hall/missions/LoginBonusProxy.h"

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/modules/Modules.h"
#include "app/util/IntervalSend.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/Reddot.h"
#include "hall/shell/ShellFaces.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using app::Modules;

// Without an event dispatcher in the context the red dot change is dropped; the stored bonus data
// is unaffected.
void SendBonusReddot(const framework::Context& context, framework::EventId<framework::Body> event,
                     std::string_view module, std::int32_t count) {
    if (auto* events = context.events()) {
        SendReddotEvent(*events, event, Reddot::Single(module, count));
    }
}

// A template so that the gains of both claim replies can be credited through the same account
// call.
template <class Gains>
void GainAll(const framework::Context& context, const Gains& gains) {
    if (auto* account = context.proxy<MainPlayerProxy>()) {
        account->Gain(gains);
    }
}

}  // namespace

LoginBonusProxy::LoginBonusProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(LoginBonusProxy);
    // Built once and kept as members because Update hands them to the throttle again and again
    // while a timer is run out.
    m_refreshLoginBonus = framework::Callback<>([this] { RefreshLoginBonus(); });
    m_refreshSevenDays = framework::Callback<>([this] { RefreshSevenDaysBonus(); });
}

LoginBonusProxy::~LoginBonusProxy() = default;

void LoginBonusProxy::OnInit() {
    KESTROW_PATCHABLE(LoginBonusProxy, OnInit);
    HallFeatureProxy::OnInit();
    // shared_from_this works only once a shared_ptr owns the object, so this belongs here and not
    // in the constructor. The pointer is first cast down to LoginBonusProxy, since the service
    // interface is a separate base that cannot be reached directly from the other one.
    data::SetSignInBonuses(std::static_pointer_cast<const data::ISignInBonuses>(
        std::static_pointer_cast<LoginBonusProxy>(shared_from_this())));
}

void LoginBonusProxy::OnDestroy() {
    KESTROW_PATCHABLE(LoginBonusProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Withdraws the service only if it is still this object. If a newer proxy has already
    // published itself, the late teardown of the old one must not clear it.
    if (data::SignInBonuses() == static_cast<const data::ISignInBonuses*>(this)) {
        data::SetSignInBonuses({});
    }
}

// Outside the hall, or without an account, nothing is polled; a timer that ran out meanwhile is
// noticed on the first Update back in the hall.
void LoginBonusProxy::Update() {
    KESTROW_PATCHABLE(LoginBonusProxy, Update);
    HallFeatureProxy::Update();
    const IShellAccount* shell = ShellAccount();
    if (shell == nullptr || !shell->isInHall()) {
        return;
    }
    // A finished week is not asked for again, even though its timer may stand at zero. While the
    // week runs, the condition holds on every Update until a reply brings a new timer, so the
    // request must go through the throttle.
    if (!m_sevenDaysBonus.isOutOfDate() && m_sevenDaysBonus.remain().remain() <= 0.0f) {
        app::IntervalSend::Get(context().registryOrNull())
            .Do(kSevenDaysPoll, m_refreshSevenDays, kPollInterval, -kPollInterval);
    }
    // At the 1st both timers run out together: still one request, the throttle's.
    if (m_loginBonus.refreshRemain().remain() <= 0.0f || m_loginBonus.nextBonusRemain().remain() <= 0.0f) {
        // Uses its own key, so the login bonus and the seven-day bonus are throttled apart from
        // each other.
        app::IntervalSend::Get(context().registryOrNull())
            .Do(kLoginBonusPoll, m_refreshLoginBonus, kPollInterval, -kPollInterval);
    }
}

const data::LoginBonusData& LoginBonusProxy::loginBonus() const {
    KESTROW_PATCHABLE(LoginBonusProxy, loginBonus);
    return m_loginBonus;
}
const data::SevenDaysBonusData& LoginBonusProxy::sevenDaysBonus() const {
    KESTROW_PATCHABLE(LoginBonusProxy, sevenDaysBonus);
    return m_sevenDaysBonus;
}

void LoginBonusProxy::RefreshLoginBonus() {
    KESTROW_PATCHABLE(LoginBonusProxy, RefreshLoginBonus);
    Ask<message::LoginBonusListReply>(
        ids::LoginBonusListRequest, message::LoginBonusListRequest(), ids::LoginBonusListReply,
        [this](const message::LoginBonusListReply& reply) { UpdateInfoLoginBonus(reply); });
}

// Reached from the list reply and from the hall snapshot. The red dot is set from the state just
// stored, so SetData has to come first: 1 while today's bonus is open, 0 once it is taken.
void LoginBonusProxy::UpdateInfoLoginBonus(const message::LoginBonusListReply& reply) {
    KESTROW_PATCHABLE(LoginBonusProxy, UpdateInfoLoginBonus, reply);
    m_loginBonus.SetData(reply.receivedcount(), reply.istodayreceived());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(names::LoginBonusEvent::LOGIN_BONUS_LIST_REFRESH);
    }
    SendBonusReddot(context(), names::Reddot::SET, Modules::LoginBonus, m_loginBonus.hasBonusToday() ? 1 : 0);
}

void LoginBonusProxy::ReceiveLoginBonus(std::int32_t id) {
    KESTROW_PATCHABLE(LoginBonusProxy, ReceiveLoginBonus, id);
    Ask<message::LoginBonusReceiveReply>(
        ids::LoginBonusReceiveRequest, message::LoginBonusReceiveRequest(), ids::LoginBonusReceiveReply,
        [this](const message::LoginBonusReceiveReply& reply) { OnLoginBonusReceiveReply(reply); });
}

// The reply carries the new count and today's flag, so the calendar is brought up to date without
// asking for the list again. Gains are credited before the event, so a listener that opens a
// reward display already sees the new balance.
void LoginBonusProxy::OnLoginBonusReceiveReply(const message::LoginBonusReceiveReply& reply) {
    KESTROW_PATCHABLE(LoginBonusProxy, OnLoginBonusReceiveReply, reply);
    m_loginBonus.SetData(reply.receivedcount(), reply.istodayreceived());
    GainAll(context(), reply.gains());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<message::LoginBonusReceiveReply>(names::LoginBonusEvent::LOGIN_BONUS_RECEIVED,
                                                            reply);
    }
    SendBonusReddot(context(), names::Reddot::REMOVE, Modules::LoginBonus, 1);
}

void LoginBonusProxy::RefreshSevenDaysBonus() {
    KESTROW_PATCHABLE(LoginBonusProxy, RefreshSevenDaysBonus);
    Ask<message::SevenDaysBonusListReply>(
        ids::SevenDaysBonusListRequest, message::SevenDaysBonusListRequest(), ids::SevenDaysBonusListReply,
        [this](const message::SevenDaysBonusListReply& reply) { UpdateInfoSevenDaysBonus(reply); });
}

void LoginBonusProxy::UpdateInfoSevenDaysBonus(const message::SevenDaysBonusListReply& reply) {
    KESTROW_PATCHABLE(LoginBonusProxy, UpdateInfoSevenDaysBonus, reply);
    m_sevenDaysBonus.SetData(reply);
    auto* facade = context().registryOrNull();
    if (facade != nullptr) {
        facade->SendEvent(names::LoginBonusEvent::SEVEN_DAYS_BONUS_LIST_REFRESH);
    }
    // An ended week gives 0 even if a day in it still counts as unclaimed.
    SendBonusReddot(context(), names::Reddot::SET, Modules::SevenDaysBonus,
                    !m_sevenDaysBonus.isOutOfDate() && m_sevenDaysBonus.hasBonusToday() ? 1 : 0);
    // Sent last, so a tutorial step waiting for this reply continues only after the data, the
    // screen event and the red dot are done.
    if (facade != nullptr) {
        facade->SendEventT<std::int32_t>(names::BattleTutorialEvent::RECEIVE_MESSAGE,
                                         ids::SevenDaysBonusListReply);
    }
}

// Unlike the login bonus claim, this one sends the id, and the reply's id decides which entry is
// marked.
void LoginBonusProxy::ReceiveSevenDaysBonus(std::int32_t id) {
    KESTROW_PATCHABLE(LoginBonusProxy, ReceiveSevenDaysBonus, id);
    message::SevenDaysBonusReceiveRequest request;
    request.set_id(id);
    Ask<message::SevenDaysBonusReceiveReply>(
        ids::SevenDaysBonusReceiveRequest, request, ids::SevenDaysBonusReceiveReply,
        [this](const message::SevenDaysBonusReceiveReply& reply) { OnSevenDaysBonusReceiveReply(reply); });
}

void LoginBonusProxy::OnSevenDaysBonusReceiveReply(const message::SevenDaysBonusReceiveReply& reply) {
    KESTROW_PATCHABLE(LoginBonusProxy, OnSevenDaysBonusReceiveReply, reply);
    // Marks just the one entry the server confirmed; the rest of the week stays as the last list
    // gave it.
    m_sevenDaysBonus.SetReceived(reply.id());
    GainAll(context(), reply.gains());
    if (auto* facade = context().registryOrNull()) {
        facade->SendEventT<message::SevenDaysBonusReceiveReply>(
            names::LoginBonusEvent::SEVEN_DAYS_BONUS_RECEIVED, reply);
    }
    SendBonusReddot(context(), names::Reddot::REMOVE, Modules::SevenDaysBonus, 1);
}

void LoginBonusProxy::OnSnapshotLoginBonus(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(LoginBonusProxy, OnSnapshotLoginBonus, reply);
    // An absent month is not a month at day 1: what was held stays, and so does its red dot.
    if (reply.has_loginbonusinfo()) {
        UpdateInfoLoginBonus(reply.loginbonusinfo());
    }
}

void LoginBonusProxy::OnSnapshotSevenDaysBonus(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(LoginBonusProxy, OnSnapshotSevenDaysBonus, reply);
    // An absent week is not an ended one: no red dot and no tutorial notice from it.
    if (reply.has_sevendaysbonusinfo()) {
        UpdateInfoSevenDaysBonus(reply.sevendaysbonusinfo());
    }
}

}  // namespace kestrow::hall
