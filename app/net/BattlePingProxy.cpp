/*
 * Measures the local player's one-way ping with per-frame probes, keeps the latest ping of each
 * player, and derives playback delays from them. AddFrameStart notes the time and sends a probe;
 * the reply comes back through PingOperator to OnPlayerPing, which tells the player's own replies
 * from other players' pings. Update then settles the answered and expired probes at intervals and
 * reports the result. Pings in the player table and m_ping are whole milliseconds, while
 * m_lastfPin, m_avaragePing and the timer's delays are seconds. The timer is set up in OnInit,
 * which must run before the delay methods.
 */
#include "app/net/BattlePingProxy.h"

#include <algorithm>
#include <cmath>

#include "CSP_Ping.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "config/format/FormatHelper.h"
#include "engine/ui/Text.h"
#include "framework/pool/RecycleObjectPool.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"

#include "net/pool/BattlePools.h"

namespace kestrow::app {
namespace ids = protocol::ids;

namespace {

// x raised to the next multiple of 0.05 above it (a value on a multiple goes up a full step).
float NextDelayStep(float x) {
    // For example 0.12 is 2.4 steps, floored to 2 and raised to 3, giving 0.15.
    return (std::floor(x / 0.05f) + 1.0f) * 0.05f;
}

std::int64_t Microseconds(double seconds) {
    return std::llround(seconds * 1'000'000.0);
}

}  // namespace

// Runs each received ping as soon as it is dispatched: pings are not ordered by server time.
class BattlePingProxy::PingOperator final : public net::IPacketOP {
public:
    // The weak pointer keeps a registered operator from holding the proxy alive; a ping that
    // arrives after the proxy is gone is dropped.
    explicit PingOperator(std::weak_ptr<framework::ProxyBase> owner) : m_owner(std::move(owner)) {}
    int proto() const override { return m_proto; }
    void setProto(int proto) override { m_proto = proto; }
    void SetMessage(const net::MessagePtr& message, int) override { m_message = message; }
    void ProcessMsg() override {
        // Takes the message out first, so the operator holds none once it has run.
        const net::MessagePtr message = std::move(m_message);
        m_message.reset();
        const auto* ping = dynamic_cast<const message::SCP_Ping*>(message.get());
        if (auto owner = m_owner.lock(); owner && ping != nullptr) {
            // The cast holds because OnInit, which creates the operator, passes this proxy as its
            // owner.
            static_cast<BattlePingProxy&>(*owner).OnPlayerPing(*ping);
        }
    }

private:
    std::weak_ptr<framework::ProxyBase> m_owner;
    net::MessagePtr m_message;
    int m_proto = 0;
};

BattlePingProxy::BattlePingProxy(std::shared_ptr<net::GameTimer> timer,
                                 std::shared_ptr<const engine::IClock> clock)
    : m_timer(std::move(timer)),
      m_clock(clock ? std::move(clock) : engine::CurrentClock()),
      m_fluencyColor(config::FormatHelper::ParseColor("#00FF00")),
      m_delayColor(config::FormatHelper::ParseColor("#FFFF00")),
      m_busyColor(config::FormatHelper::ParseColor("#EE4000")),
      m_blockColor(config::FormatHelper::ParseColor("#FF0000")) {
    // Room to avoid early reallocations, not a limit on waiting probes.
    m_frameInfoDic.reserve(256);
    KESTROW_PATCHABLE_CONSTRUCTOR(BattlePingProxy, timer, clock);
}

BattlePingProxy::~BattlePingProxy() = default;

void BattlePingProxy::OnInit() {
    KESTROW_PATCHABLE(BattlePingProxy, OnInit);
    Proxy::OnInit();
    // The delay methods use the timer without a null check, so one is made here when the
    // constructor got none.
    if (!m_timer) {
        m_timer = net::GameTimer::CreateIn(context().registry());
    }
    net::NetworkManager* network = GetNetworkManager();
    m_pingPool =
        net::InstallBattlePingPool(network != nullptr ? network->Connections().Pools().get() : nullptr);
    RegisterBattleNetworkOperator(ids::SCP_Ping, std::make_shared<PingOperator>(weak_from_this()));
}

std::optional<std::int64_t> BattlePingProxy::LocalPlayerId() const {
    auto players = m_players.lock();
    return players ? players->LocalPlayerId() : std::nullopt;
}

// Has three answers, and callers treat the unknown one differently: Update reports a ping only on
// a definite true, while DynamicAjustDelayTime stops only on a definite false.
std::optional<bool> BattlePingProxy::MainPlayerAlive() const {
    auto players = m_players.lock();
    return players ? players->MainPlayerAlive() : std::nullopt;
}

void BattlePingProxy::SendPing(std::int32_t ping, std::int64_t frame) {
    auto& packet = framework::RecycleObjectPool<message::CSP_Ping>::Get();  // this frame's scratch
    // Both fields are set on each send, since a reused packet may still carry earlier values. A
    // probe has ping 0 and its frame id; a report has the ping and frame 0.
    packet.set_ping(ping);
    packet.set_frame(frame);
    SendNetworkMessage(EConnection::Gameplay, ids::CSP_Ping, packet);
}

void BattlePingProxy::AddFrameStart(std::int64_t frameId) {
    KESTROW_PATCHABLE(BattlePingProxy, AddFrameStart, frameId);
    const bool waiting = std::any_of(m_frameInfoDic.begin(), m_frameInfoDic.end(),
                                     [frameId](const ClientFrameInfo& f) { return f.frameId == frameId; });
    // A frame still in the list keeps its first start time and is not probed twice; once Update
    // has settled it, the same id may be probed again.
    if (waiting) {
        return;
    }
    // Recorded before sending, so that the reply finds its entry.
    m_frameInfoDic.push_back({frameId, Now(), 0, false});
    SendPing(0, frameId);
}

void BattlePingProxy::OnPlayerPing(const message::SCP_Ping& ping) {
    KESTROW_PATCHABLE(BattlePingProxy, OnPlayerPing, ping);
    // While the local id is unknown, each ping is filed in the player table, and no probe is
    // marked as answered.
    if (const auto local = LocalPlayerId(); local && *local == ping.playeruid()) {
        AddFrameReply(ping.frame());
    } else {
        AddPlayerPing(ping.playeruid(), ping.ping());
    }
}

void BattlePingProxy::AddFrameReply(std::int64_t frameId) {
    KESTROW_PATCHABLE(BattlePingProxy, AddFrameReply, frameId);
    // A reply to a frame no longer in the list, such as one that expired, changes nothing.
    for (auto& frame : m_frameInfoDic) {
        if (frame.frameId == frameId) {
            frame.framReplyTime = Now();
            frame.isReplied = true;
            return;
        }
    }
}

void BattlePingProxy::AddPlayerPing(std::int64_t playerId, std::int32_t ping) {
    KESTROW_PATCHABLE(BattlePingProxy, AddPlayerPing, playerId, ping);
    m_otherPlayerPing[playerId] = ping;
}

void BattlePingProxy::SendMainPlayerPing(std::int32_t ping) {
    KESTROW_PATCHABLE(BattlePingProxy, SendMainPlayerPing, ping);
    SendPing(ping, 0);
    if (const auto local = LocalPlayerId()) {
        // The player's own ping sits in the same table as the others', which is where
        // getMainPlayerPing reads it.
        m_otherPlayerPing[*local] = ping;
    }
}

// The delays are summed in whole microseconds so that, say, 80 ms and 120 ms give exactly
// 50 ms one way: a sum of float seconds would truncate to 49.
void BattlePingProxy::Update() {
    KESTROW_PATCHABLE(BattlePingProxy, Update);
    const double now = Now();
    if (m_frameInfoDic.empty() || now - m_lastPrintTime < kEvaluationInterval) {
        return;
    }
    m_lastPrintTime = now;
    std::int64_t sum = 0;
    int count = 0;
    // Sums and removes in one pass, so each probe counts once. An unanswered probe stays until it
    // is older than kProbeExpiry and then counts with its age as the delay, so lost packets raise
    // the ping.
    std::erase_if(m_frameInfoDic, [&](const ClientFrameInfo& frame) {
        const double elapsed = now - frame.framClientTime;
        if (!frame.isReplied && elapsed <= kProbeExpiry) {
            return false;  // for a later evaluation
        }
        sum += Microseconds(frame.isReplied ? frame.delay() : elapsed);
        ++count;
        return true;
    });
    // With no settled probe the last value is used again, which also avoids dividing by zero.
    // Delays of 90 ms and 151 ms sum to 241000, average 120500 and halve to 60250 microseconds:
    // value becomes 0.06025 s and m_ping, cut to whole milliseconds, 60.
    const std::int64_t oneWayUs = count > 0 ? sum / count / 2 : Microseconds(m_lastfPin);
    const float value = static_cast<float>(static_cast<double>(oneWayUs) / 1'000'000.0);
    // Starts the average at the measured value rather than letting it climb from 0; later changes
    // are smoothed in DynamicAjustDelayTime.
    if (m_lastfPin == 0) {
        m_avaragePing = value;
    }
    m_lastfPin = value;
    m_ping = static_cast<std::int32_t>(oneWayUs / 1000);
    if (MainPlayerAlive() == true) {
        SendMainPlayerPing(m_ping);
    }
}

std::int32_t BattlePingProxy::getPlayerPing(std::int64_t playerId) const {
    KESTROW_PATCHABLE(BattlePingProxy, getPlayerPing, playerId);
    const auto it = m_otherPlayerPing.find(playerId);
    // An unknown player also gives 0, so callers cannot tell that from a measured 0.
    return it != m_otherPlayerPing.end() ? it->second : 0;
}

float BattlePingProxy::getMainPlayerPing(bool useSecond) const {
    KESTROW_PATCHABLE(BattlePingProxy, getMainPlayerPing, useSecond);
    const auto local = LocalPlayerId();
    const float ms = local ? static_cast<float>(getPlayerPing(*local)) : 0.0f;
    return useSecond ? ms * 0.001f : ms;
}

float BattlePingProxy::GetPlayerDynamicDelayTime(std::int64_t playerId) const {
    KESTROW_PATCHABLE(BattlePingProxy, GetPlayerDynamicDelayTime, playerId);
    const auto it = m_otherPlayerPing.find(playerId);
    if (it == m_otherPlayerPing.end()) {
        return m_timer->DelayTime();
    }
    // The table's milliseconds are turned into seconds before adding. An average of 0.05 and a
    // ping of 80 give 0.05 + 0.08 + 0.1 = 0.23, which steps up to 0.25 if the maximum allows; the
    // result is then held to the timer's current delay.
    const float x =
        std::min(m_avaragePing + static_cast<float>(it->second) * 0.001f + 0.1f, m_timer->MaxDelayTime());
    return std::min(m_timer->DelayTime(), NextDelayStep(x));
}

float BattlePingProxy::DynamicAjustDelayTime(float fPin) {
    KESTROW_PATCHABLE(BattlePingProxy, DynamicAjustDelayTime, fPin);
    // While the player is dead, neither the average nor the timer changes and the input comes
    // straight back.
    if (MainPlayerAlive() == false) {
        return fPin;
    }
    // Each sample moves the average by an eighth of the difference: from 0.05, a sample of 0.09
    // gives 0.055. Twice that plus 0.05 is 0.16, so the delay is set to 0.2, provided the maximum
    // is not below 0.16.
    m_avaragePing += (fPin - m_avaragePing) * 0.125f;
    const float x = std::min(m_avaragePing * 2.0f + 0.05f, m_timer->MaxDelayTime());
    m_timer->SetDelayTime(NextDelayStep(x));
    return m_avaragePing;
}

std::string BattlePingProxy::GetStrPing(std::int32_t iPing) {
    KESTROW_PATCHABLE_STATIC(BattlePingProxy, GetStrPing, iPing);
    // Whole-number division drops the rest: 999 gives "999ms" and 1500 gives "1s".
    return iPing >= 1000 ? framework::Format("{0}s", iPing / 1000) : framework::Format("{0}ms", iPing);
}

engine::Color BattlePingProxy::GetPingColor(std::int32_t iPing) const {
    KESTROW_PATCHABLE(BattlePingProxy, GetPingColor, iPing);
    // Each bound belongs to the better colour, and the checks rely on the three limits being in
    // rising order.
    if (iPing <= GOOD_PING) {
        return m_fluencyColor;
    }
    if (iPing <= BAD_PING) {
        return m_delayColor;
    }
    return iPing <= WORST_PING ? m_busyColor : m_blockColor;
}

void BattlePingProxy::SetPingColor(engine::ui::Text* text, std::int32_t iPing) const {
    KESTROW_PATCHABLE(BattlePingProxy, SetPingColor, text, iPing);
    if (text != nullptr) {
        text->SetColor(GetPingColor(iPing));
    }
}

}  // namespace kestrow::app
