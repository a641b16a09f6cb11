#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "SCP_SyncTime.pb.h"
#include "engine/Clock.h"
#include "framework/base/Manager.h"
#include "framework/registry/Context.h"
#include "framework/util/DateTime.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::net {

class NetworkManager;

// The client's two estimates of server time, and the interpolation delays of remote entities.
//
// The battle clock: the battle server's seconds since its room began, learnt from a burst of ten
// time-synchronisation round trips after each room join (the fastest round trip wins). The hall
// clock: the hall server's UTC milliseconds from the player login reply, advanced by the local
// clock in whole seconds. The delays only rise through synchronisation replies (and the battle
// ping proxy's adaptation may lower the interpolation delay); they live as long as the timer.
//
// "Now" is the injected monotonic clock (the engine's real time: unscaled, running while
// paused), read as float seconds like the battle's packets carry them. Main thread.
class GameTimer : public framework::Manager<GameTimer> {
public:
    static constexpr int c_syncMaxCount = 10;
    static constexpr float kSyncInterval = 0.1f;
    // The most interpolation delay a reply may announce, in seconds.
    static constexpr float kMaxAnnouncedDelay = 3.0f;

    // The engine's clock unless another is given.
    explicit GameTimer(std::shared_ptr<const engine::IClock> clock = nullptr);

    void OnInit() override {}
    void OnDestroy() override {}
    // Keeps its registry's context, whose network manager the burst sends through.
    void OnAdded(framework::RegistryBase& registry) override;

    // `registry`'s timer (its client's), made on first use.
    static GameTimer& Of(framework::RegistryBase& registry) { return *CreateIn(registry); }
    // The current registry's, made on first use: for the shell and tests.
    static GameTimer& Instance() { return *CreateInstance(); }

    // now - begin + the estimated offset: the battle server's clock.
    float ServerTime() const;
    // Local seconds since the last reset (the battle join).
    float GetTime() const;
    bool IsSync() const { return m_isSync; }
    // The battle join: a new burst starts at the next Update; the old offset holds until the
    // first reply.
    void Reset();
    // One step of the burst (once per frame): sends the next synchronisation request on the
    // battle connection when one is due. The registry's network manager unless another is given.
    void Update(NetworkManager* network = nullptr);
    // A reply counts only when its values are finite and it echoes a time this burst sent; its
    // delay is taken up to kMaxAnnouncedDelay.
    void OnSyncTime(const message::SCP_SyncTime& reply);

    void SetServerTimeStamp(std::int64_t stamp);
    // The hall server's UTC milliseconds, advancing in whole seconds.
    std::int64_t ServerTimeStamp() const;
    framework::DateTime ServerTimeUTC() const;

    float DelayTime() const { return m_delayTime; }
    float MaxDelayTime() const { return m_maxDelayTime; }
    // The battle ping proxy's adaptation of the interpolation delay.
    void SetDelayTime(float seconds) { m_delayTime = seconds; }

    // Requests sent since the last reset (keeps counting past c_syncMaxCount).
    int SyncCount() const { return m_syncCount; }

private:
    float Now() const;
    bool SentInThisBurst(float clientTime) const;

    std::shared_ptr<const engine::IClock> m_clock;
    framework::Context m_context;
    float m_diffFromBattleServerTime = 0;
    float m_nextSendPingLocalTime = 0;
    int m_syncCount = c_syncMaxCount;  // no burst before the first battle join
    bool m_isSync = false;
    float m_minPing = 1000000.0f;
    float m_gameBeginTime = 0;
    float m_delayTime = 0.8f;                         // s_delayTime
    float m_maxDelayTime = 1.0f;                      // s_maxDelayTime
    std::array<float, c_syncMaxCount> m_sentTimes{};  // client times of this burst's requests
    int m_sentCount = 0;
    std::int64_t m_serverTimeStamp = 0;
    float m_serverTimeStampDiff = 0;
};

}  // namespace kestrow::net
