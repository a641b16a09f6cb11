/*
 * Keeps a local copy of one timed activity in step with the server. Data arrives by two paths, the
 * hall snapshot and the reply to a refresh request, and both end in UpdateData, which stores it,
 * passes the ticket count to the account and announces the change. Update polls the stored
 * countdowns and asks for new data, through a named throttle, once the current phase's countdown
 * has run out. m_waitForReply and m_retryPause hold that polling back while a request is open and
 * after one that failed.
 */
#include "hall/shop/ActivityProxy.h"

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/util/IntervalSend.h"
#include "engine/Log.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {

namespace {

namespace ids = protocol::ids;
using State = data::ActivityData::ActivityState;

}  // namespace

ActivityProxy::ActivityProxy(std::weak_ptr<MainPlayerProxy> account) : m_account(std::move(account)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(ActivityProxy, m_account);
    m_refresh = framework::Callback<>([this] { RefreshActivity(); });
}

ActivityProxy::~ActivityProxy() = default;

void ActivityProxy::OnInit() {
    KESTROW_PATCHABLE(ActivityProxy, OnInit);
    HallFeatureProxy::OnInit();
    m_data = std::make_unique<data::ActivityData>();
    // A flag left on from an earlier request would stop Update at its first test, so it is cleared
    // together with the new, empty data.
    m_waitForReply = false;
    // Needs the proxy to be owned by a shared_ptr already, which is why the registration is here
    // and not in the constructor.
    data::SetActivityState(std::static_pointer_cast<const data::IActivityState>(
        std::static_pointer_cast<ActivityProxy>(shared_from_this())));
}

void ActivityProxy::OnDestroy() {
    KESTROW_PATCHABLE(ActivityProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Withdraws the registration only while it still names this object; one made since by another
    // proxy stays.
    if (app::FindFace<const data::IActivityState>() == static_cast<const data::IActivityState*>(this)) {
        data::SetActivityState({});
    }
}

void ActivityProxy::Update() {
    KESTROW_PATCHABLE(ActivityProxy, Update);
    HallFeatureProxy::Update();
    if (!m_data->isInit() || m_waitForReply || m_retryPause.remain() > 0.0f) {
        return;
    }
    // Each phase looks at its own countdown only: in state On an expired offRemain means nothing,
    // and a state other than On or Off is never due.
    const bool due = (m_data->state() == State::On && m_data->onRemain().remain() <= 0.0f) ||
                     (m_data->state() == State::Off && m_data->offRemain().remain() <= 0.0f);
    if (due) {
        app::IntervalSend::Get(context().registryOrNull())
            .Do(kRefreshName, m_refresh, kRefreshInterval, -kRefreshInterval);
    }
}

void ActivityProxy::OnSnapshotActivity(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(ActivityProxy, OnSnapshotActivity, reply);
    // A snapshot without the activity leaves the data as it was.
    if (reply.has_deatheliminationwarinfo()) {
        UpdateData(reply.deatheliminationwarinfo());
    }
}

void ActivityProxy::RefreshActivity() {
    KESTROW_PATCHABLE(ActivityProxy, RefreshActivity);
    // Set before the send: were a handler to run inside SendNetworkMessage, setting it afterwards
    // would leave it on with no request left to clear it.
    m_waitForReply = true;
    const message::GetDeathEliminationWarInfoRequest request;
    // Every end of the request clears the flag, so a lost reply does not end the refreshes.
    SendNetworkMessage(Request<message::GetDeathEliminationWarInfoReply>{
        .serverType = EConnection::Gateway,
        .requestProto = ids::GetDeathEliminationWarInfoRequest,
        .msg = request,
        .responseProto = ids::GetDeathEliminationWarInfoReply,
        .handler =
            [this](std::shared_ptr<message::GetDeathEliminationWarInfoReply> reply) {
                // A reply that UpdateData drops still counts as replied, so no retry pause follows
                // and only the throttle spaces the next request.
                UpdateData(*reply);
                OnRefreshEnded(true);
            },
        .showTimeout = false,
        .timeout = kRequestTimeout,
        .timeOutHandler = [this] { OnRefreshEnded(false); },
        .refusalHandler = [this](int) { OnRefreshEnded(false); }});
}

void ActivityProxy::OnRefreshEnded(bool replied) {
    m_waitForReply = false;
    if (!replied) {
        m_retryPause.SetRemain(kRetryPause);
    }
}

void ActivityProxy::UpdateData(const message::GetDeathEliminationWarInfoReply& reply) {
    KESTROW_PATCHABLE(ActivityProxy, UpdateData, reply);
    // One negative countdown rejects the whole reply: with 5000 and -1 neither data nor tickets
    // change and no event goes out. Zero is accepted.
    if (reply.activitybreakremaintime() < 0 || reply.activityendremaintime() < 0) {
        engine::LogWarning(fmt::format("Activity: reply with countdowns {} and {} ms dropped",
                                       reply.activitybreakremaintime(), reply.activityendremaintime()));
        return;
    }
    m_data->SetData(reply);
    if (auto account = m_account.lock()) {
        account->SetEventTicket(reply.activityticketcount());
    } else {
        engine::LogWarning("Activity: no own account for the event tickets");
    }
    // Comes last, so that listeners read the new data and ticket count. It is also sent when the
    // account is gone.
    Announce(app::event::names::ActivityEvent::ACTIVITY_REFRESH);
}

const data::ActivityData& ActivityProxy::data() const {
    KESTROW_PATCHABLE(ActivityProxy, data);
    // The reference ends with the next OnInit, which replaces the object behind it.
    return *m_data;
}

bool ActivityProxy::hasActivity() const {
    KESTROW_PATCHABLE(ActivityProxy, hasActivity);
    return m_data->hasActivity();
}

bool ActivityProxy::waitForReply() const {
    KESTROW_PATCHABLE(ActivityProxy, waitForReply);
    return m_waitForReply;
}

}  // namespace kestrow::hall
