#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "SCP_Ping.pb.h"
#include "app/base/Proxy.h"
#include "engine/Clock.h"
#include "engine/Math.h"
#include "net/clock/GameTimer.h"
#include "net/pool/ProtoPool.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::engine::ui {
class Text;
}

namespace kestrow::app {

// One move frame sent and awaiting its ping echo. Times are seconds of the monotonic clock.
struct ClientFrameInfo {
    std::int64_t frameId = 0;
    double framClientTime = 0;
    double framReplyTime = 0;
    bool isReplied = false;
    double delay() const { return framReplyTime - framClientTime; }
};

// What the battle ping proxy asks of the running battle. The battle session provides it and
// owns it; until it does (and once it is gone) there is no local player and no main player.
class IBattlePingPlayers {
public:
    virtual ~IBattlePingPlayers() = default;
    // The local player's room-local id while the battle's player data exists.
    virtual std::optional<std::int64_t> LocalPlayerId() const = 0;
    // Whether the battle scene's main player is alive; none without a scene or a main player.
    virtual std::optional<bool> MainPlayerAlive() const = 0;
};

// The local player's latency to the battle server, and the latencies the other players report.
// Each move frame is followed by a ping probe carrying its id; once a second the answered (or
// expired) probes become the one-way delay, published as `Ping` and reported to the server
// while the player lives. It offers the render delay of each remote player, an adaptation of
// the global interpolation delay, and the text and colour of a ping value. One per battle.
// Main thread.
class BattlePingProxy : public Proxy {
public:
    static constexpr std::int32_t FULL_PING = 20;
    static constexpr std::int32_t GOOD_PING = 80;
    static constexpr std::int32_t BAD_PING = 200;
    static constexpr std::int32_t WORST_PING = 1000;
    // A probe without an answer counts, with its age, once it is older than this.
    static constexpr double kProbeExpiry = 3.0;
    static constexpr double kEvaluationInterval = 1.0;

    // Its registry's game timer (taken when it is registered) and the engine's clock unless others
    // are given.
    explicit BattlePingProxy(std::shared_ptr<net::GameTimer> timer = nullptr,
                             std::shared_ptr<const engine::IClock> clock = nullptr);
    ~BattlePingProxy() override;

    void OnInit() override;
    void Update() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    KESTROW_BASE_CALL(framework::ProxyBase, Update)

    // The battle's view of its players, held weakly.
    void SetBattlePlayers(std::weak_ptr<IBattlePingPlayers> players) {
        KESTROW_PATCHABLE(BattlePingProxy, SetBattlePlayers, players);
        m_players = std::move(players);
    }

    // The local player calls this for each move frame it sends.
    void AddFrameStart(std::int64_t frameId);
    void OnPlayerPing(const message::SCP_Ping& ping);
    void AddFrameReply(std::int64_t frameId);
    void AddPlayerPing(std::int64_t playerId, std::int32_t ping);
    void SendMainPlayerPing(std::int32_t ping);

    std::int32_t getPlayerPing(std::int64_t playerId) const;
    // Milliseconds, or seconds with `useSecond`.
    float getMainPlayerPing(bool useSecond) const;
    // The render delay of a remote player, seconds.
    float GetPlayerDynamicDelayTime(std::int64_t playerId) const;
    // Moves the running average towards `fPin` (one-way delay, seconds) and sets the global
    // interpolation delay from it; the average, or `fPin` unchanged while the player is dead.
    float DynamicAjustDelayTime(float fPin);

    // "2s" from 1000 ms on, else "999ms".
    static std::string GetStrPing(std::int32_t iPing);
    // The colour a ping value is shown in: up to 80 ms fluent, up to 200 delayed, up to 1000
    // busy, beyond that blocked.
    engine::Color GetPingColor(std::int32_t iPing) const;
    // Colours the text by GetPingColor (nothing without a text).
    void SetPingColor(engine::ui::Text* text, std::int32_t iPing) const;

    // The local player's one-way delay, milliseconds.
    std::int32_t Ping() const {
        KESTROW_PATCHABLE(BattlePingProxy, Ping);
        return m_ping;
    }
    std::size_t WaitingFrames() const {
        KESTROW_PATCHABLE(BattlePingProxy, WaitingFrames);
        return m_frameInfoDic.size();
    }
    float AveragePing() const {
        KESTROW_PATCHABLE(BattlePingProxy, AveragePing);
        return m_avaragePing;
    }

private:
    class PingOperator;

    double Now() const { return m_clock->Now(); }
    std::optional<std::int64_t> LocalPlayerId() const;
    std::optional<bool> MainPlayerAlive() const;
    void SendPing(std::int32_t ping, std::int64_t frame);

    std::shared_ptr<net::GameTimer> m_timer;
    std::shared_ptr<const engine::IClock> m_clock;
    std::weak_ptr<IBattlePingPlayers> m_players;
    std::shared_ptr<net::ProtoPool<message::SCP_Ping>> m_pingPool;

    // Waiting probes in sending order; reused, so a warm battle allocates nothing per probe.
    std::vector<ClientFrameInfo> m_frameInfoDic;
    std::unordered_map<std::int64_t, std::int32_t> m_otherPlayerPing;
    double m_lastPrintTime = 0;
    float m_lastfPin = 0;
    float m_avaragePing = 0;
    std::int32_t m_ping = 0;

    engine::Color m_fluencyColor;
    engine::Color m_delayColor;
    engine::Color m_busyColor;
    engine::Color m_blockColor;
};

}  // namespace kestrow::app
