/*
 * Keeps the player's metal quota and the countdown to its next refill, and offers both to the data
 * layer through the IMetalQuota interface. New values come by two paths, the reply to
 * MetalLimitRequest and the hall snapshot, and both end in UpdateMetalLimit, which stores them and
 * then announces the change. Update decides when a request is due and leaves the spacing of
 * requests to IntervalSend. The published interface is set in OnInit and withdrawn in OnDestroy.
 */
#include "hall/missions/ChallengeProxy.h"

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/util/IntervalSend.h"
#include "config/constants/CommonConfig.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/ShellFaces.h"

namespace kestrow::hall {
namespace {
namespace ids = protocol::ids;
}  // namespace

ChallengeProxy::ChallengeProxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ChallengeProxy);
    // Built once and kept as a member, so Update hands the same callback to IntervalSend instead
    // of making a new one per frame. It captures this and must not be run after the proxy is gone.
    m_poll = framework::Callback<>([this] { MetalLimitRequest(); });
}

ChallengeProxy::~ChallengeProxy() = default;

void ChallengeProxy::OnInit() {
    KESTROW_PATCHABLE(ChallengeProxy, OnInit);
    HallFeatureProxy::OnInit();
    // This cannot move to the constructor, because shared_from_this works only once a shared_ptr
    // owns the object. The cast goes down to ChallengeProxy first, as the interface is a second
    // base that the framework's base type does not know.
    data::SetMetalQuota(std::static_pointer_cast<const data::IMetalQuota>(
        std::static_pointer_cast<ChallengeProxy>(shared_from_this())));
}

void ChallengeProxy::OnDestroy() {
    KESTROW_PATCHABLE(ChallengeProxy, OnDestroy);
    HallFeatureProxy::OnDestroy();
    // Another proxy may have published itself in the meantime, and its registration has to survive
    // this one's teardown.
    if (data::MetalQuota() == static_cast<const data::IMetalQuota*>(this)) {
        data::SetMetalQuota({});
    }
}

void ChallengeProxy::Update() {
    KESTROW_PATCHABLE(ChallengeProxy, Update);
    HallFeatureProxy::Update();
    const IShellAccount* shell = ShellAccount();
    // A running countdown means the server has nothing new to report yet, so no request is
    // considered until it reaches 0.
    if (shell == nullptr || !shell->isInHall() || m_nextRefreshRemain.remain() > 0.0f) {
        return;
    }
    // A full quota does not refill, so polling stops at the maximum. With a maximum of 100, a
    // quota of 99 still polls, while 100 or more does not.
    if (m_curMetalQuota >= static_cast<std::int64_t>(metalMaxLimit())) {
        return;
    }
    app::IntervalSend::Get(context().registryOrNull()).Do(kPollName, m_poll, kPollInterval, -kPollInterval);
}

const data::ChallengeData& ChallengeProxy::data() const {
    KESTROW_PATCHABLE(ChallengeProxy, data);
    return m_data;
}
const data::ChallengeData& ChallengeProxy::challenge() const {
    KESTROW_PATCHABLE(ChallengeProxy, challenge);
    return m_data;
}
std::int64_t ChallengeProxy::curMetalQuota() const {
    KESTROW_PATCHABLE(ChallengeProxy, curMetalQuota);
    return m_curMetalQuota;
}
void ChallengeProxy::SetCurMetalQuota(std::int64_t value) {
    KESTROW_PATCHABLE(ChallengeProxy, SetCurMetalQuota, value);
    m_curMetalQuota = value;
}
const app::TimeRemain& ChallengeProxy::nextRefreshRemain() const {
    KESTROW_PATCHABLE(ChallengeProxy, nextRefreshRemain);
    return m_nextRefreshRemain;
}
void ChallengeProxy::SetNextRefreshRemain(const app::TimeRemain& value) {
    KESTROW_PATCHABLE(ChallengeProxy, SetNextRefreshRemain, value);
    m_nextRefreshRemain = value;
}
float ChallengeProxy::refreshRemain() const {
    KESTROW_PATCHABLE(ChallengeProxy, refreshRemain);
    return m_nextRefreshRemain.remain();
}
std::int32_t ChallengeProxy::metalMaxLimit() const {
    KESTROW_PATCHABLE(ChallengeProxy, metalMaxLimit);
    return config::CommonConfig::getMedaLimit();
}
std::int32_t ChallengeProxy::metalRecoveryCount() const {
    KESTROW_PATCHABLE(ChallengeProxy, metalRecoveryCount);
    return config::CommonConfig::medalRecoveryAmount();
}

// Both server paths end here. The fields are written before the event goes out, because listeners
// read the quota and the countdown back from this proxy. Without a facade the values are still
// stored and just the event is skipped.
void ChallengeProxy::UpdateMetalLimit(std::int64_t amount, std::int64_t timeRemain) {
    KESTROW_PATCHABLE(ChallengeProxy, UpdateMetalLimit, amount, timeRemain);
    m_curMetalQuota = amount;
    m_nextRefreshRemain.SetRemainMills(timeRemain);
    m_data.SetData();
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(app::event::names::Challenge::INFO_UPDATE);
    }
}

void ChallengeProxy::MetalLimitRequest() {
    KESTROW_PATCHABLE(ChallengeProxy, MetalLimitRequest);
    // The reply applies wherever the player is by then.
    Ask<message::MetalLimitReply>(ids::MetalLimitRequest, message::MetalLimitRequest(), ids::MetalLimitReply,
                                  [this](const message::MetalLimitReply& reply) {
                                      UpdateMetalLimit(reply.curmetalquota(), reply.nextrefreshremaintime());
                                  });
}

void ChallengeProxy::OnSnapshotMetalLimit(const message::SyncInfoReply& reply) {
    KESTROW_PATCHABLE(ChallengeProxy, OnSnapshotMetalLimit, reply);
    // A snapshot without the quota says nothing about it: the quota and its countdown stay.
    if (!reply.has_metallimit()) {
        return;
    }
    const auto& quota = reply.metallimit();
    UpdateMetalLimit(quota.curmetalquota(), quota.nextrefreshremaintime());
}

}  // namespace kestrow::hall
