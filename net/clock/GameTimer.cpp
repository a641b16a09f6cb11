#include "net/clock/GameTimer.h"

#include <algorithm>
#include <cmath>

#include "CSP_SyncTime.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_SyncTime.pb.h"

#include "net/manager/NetworkManager.h"

namespace kestrow::net {

GameTimer::GameTimer(std::shared_ptr<const engine::IClock> clock)
    : m_clock(clock ? std::move(clock) : engine::CurrentClock()) {}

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
    m_minPing = 10000.0f;
    m_isSync = false;
}

void GameTimer::Update(NetworkManager* network) {
    const float now = Now();
    if (now <= m_nextSendPingLocalTime) {
        return;
    }
    if (m_syncCount++ > c_syncMaxCount - 1) {
        return;
    }
    m_nextSendPingLocalTime = now + kSyncInterval;
    if (network == nullptr) {
        network = NetworkManager::instance();
    }
    if (network != nullptr) {
        message::CSP_SyncTime request;
        request.set_clienttime(now);
        network->SendMsg(EConnection::Gameplay, protocol::ids::CSP_SyncTime, request);
    }
}

void GameTimer::OnSyncTime(const message::SCP_SyncTime& reply) {
    const float t = Now();
    m_delayTime = std::max(reply.delaytime(), m_delayTime);
    m_maxDelayTime = m_delayTime;
    const float half = (t - reply.clienttime()) * 0.5f;
    if (!(half < m_minPing)) {
        return;
    }
    m_minPing = half;
    m_isSync = true;
    m_diffFromBattleServerTime = half + reply.servertime() - (Now() - m_gameBeginTime);
}

void GameTimer::SetServerTimeStamp(std::int64_t stamp) {
    m_serverTimeStampDiff = Now();
    m_serverTimeStamp = stamp;
}

std::int64_t GameTimer::ServerTimeStamp() const {
    const auto seconds = static_cast<std::int64_t>(std::trunc(Now() - m_serverTimeStampDiff));
    return m_serverTimeStamp + 1000 * seconds;
}

framework::DateTime GameTimer::ServerTimeUTC() const {
    return framework::DateTime::FromUnixMilliseconds(ServerTimeStamp());
}

}  // namespace kestrow::net
