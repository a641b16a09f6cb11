/*
 * Estimates battle time from timed round trips and hall time from a single stamp. Reset opens a
 * burst, Update sends its requests and records their send times, and OnSyncTime accepts only
 * replies that echo one of those times. Among them, a faster round trip replaces the offset that
 * ServerTime adds.
 */
#include "net/clock/GameTimer.h"

#include <algorithm>
#include <cmath>

#include "CSP_SyncTime.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_SyncTime.pb.h"

#include "framework/registry/GameFacade.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::net {

GameTimer::GameTimer(std::shared_ptr<const engine::IClock> clock)
    : m_clock(clock ? std::move(clock) : engine::CurrentClock()) {}

void GameTimer::OnAdded(framework::RegistryBase& registry) {
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
    }
}

float GameTimer::Now() const {
    return static_cast<float>(m_clock->Now());
}

float GameTimer::ServerTime() const {
    return Now() - m_gameBeginTime + m_diffFromBattleServerTime;
}

float GameTimer::GetTime() const {
    return Now() - m_gameBeginTime;
}

void GameTimer::Reset() {
    m_gameBeginTime = Now();
    m_syncCount = 0;
    // Raised again so that the first reply of a new battle can beat the previous battle's best.
    m_minPing = 10000.0f;
    m_isSync = false;
    m_sentCount = 0;
}

void GameTimer::Update(NetworkManager* network) {
    const float now = Now();
    if (now <= m_nextSendPingLocalTime) {
        return;
    }
    // Counts 0 to 9 pass, giving ten sends, so the index into the ten send times stays in range.
    if (m_syncCount++ > c_syncMaxCount - 1) {
        return;
    }
    m_nextSendPingLocalTime = now + kSyncInterval;
    m_sentTimes[static_cast<std::size_t>(m_sentCount++)] = now;
    if (network == nullptr) {
        network = m_context.get<NetworkManager>();
    }
    if (network != nullptr) {
        message::CSP_SyncTime request;
        request.set_clienttime(now);
        network->SendMsg(EConnection::Gameplay, protocol::ids::CSP_SyncTime, request);
    }
}

bool GameTimer::SentInThisBurst(float clientTime) const {
    const auto end = m_sentTimes.begin() + m_sentCount;
    // Exact float equality works because the request carried the very value stored here.
    return std::find(m_sentTimes.begin(), end, clientTime) != end;
}

void GameTimer::OnSyncTime(const message::SCP_SyncTime& reply) {
    // A forged, stale or damaged reply would move every battle timer.
    if (!std::isfinite(reply.clienttime()) || !std::isfinite(reply.servertime()) ||
        !std::isfinite(reply.delaytime()) || !SentInThisBurst(reply.clienttime())) {
        return;
    }
    const float t = Now();
    // Applied before the round-trip test, so slower replies can raise the delay too; an announced
    // 9 counts as 3.
    m_delayTime = std::max(std::min(reply.delaytime(), kMaxAnnouncedDelay), m_delayTime);
    m_maxDelayTime = m_delayTime;
    const float half = (t - reply.clienttime()) * 0.5f;
    if (half < 0.0f || !(half < m_minPing)) {
        return;
    }
    m_minPing = half;
    m_isSync = true;
    // Sent at 20.0, received at 20.2, begin 19.0, server time 5.0: the offset is 0.1 + 5.0 - 1.2 =
    // 3.9, so ServerTime gives 5.1.
    m_diffFromBattleServerTime = half + reply.servertime() - (Now() - m_gameBeginTime);
}

void GameTimer::SetServerTimeStamp(std::int64_t stamp) {
    m_serverTimeStampDiff = Now();
    m_serverTimeStamp = stamp;
}

std::int64_t GameTimer::ServerTimeStamp() const {
    // 2.9 seconds elapsed add 2000 ms.
    const auto seconds = static_cast<std::int64_t>(std::trunc(Now() - m_serverTimeStampDiff));
    return m_serverTimeStamp + 1000 * seconds;
}

framework::DateTime GameTimer::ServerTimeUTC() const {
    return framework::DateTime::FromUnixMilliseconds(ServerTimeStamp());
}

}  // namespace kestrow::net
