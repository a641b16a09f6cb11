#pragma once
// A driven run in lockstep with the loopback servers (tests/peers/), over a side channel of one
// line each way per frame and server. Between two frames, once the clock has moved on, the driver
// waits until every web transfer the last frame started has completed and every hall connect it
// began has ended, then tells each server what the last frame sent: the clock's time and, per
// link, the client's port and how many messages it has sent there (on the battle link, the id of
// the last one). The server takes all of it,
// steps once on that time (the battle room steps its room, the hall has answered each message)
// and answers, per link, how many messages it has sent there; the driver waits until the client
// holds each of them. What a frame receives then follows from the frames before it alone, so two
// runs of one seed are one fight on any machine. Every wait counts from a state it can see; its
// guard is only against a hang, and a guard that runs out fails the run.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FrameLoop.h"
#include "shell/run/LockstepLines.h"

namespace kestrow::engine {
class ManualClock;
class WebRequests;
}  // namespace kestrow::engine

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::net {
class NetworkManager;
}

namespace kestrow::app {

class RunLockstep {
public:
    // The servers' side channels ("HOST:PORT"); an empty one is not stepped.
    struct Peers {
        std::string battle;
        std::string hall;
    };
    // KESTROW_LOCKSTEP's form, "battle=HOST:PORT,hall=HOST:PORT" (either may be left out); none
    // for another entry.
    static std::optional<Peers> ParsePeers(std::string_view text);

    static constexpr std::chrono::seconds kGuard{120};

    // Both outlive the driver.
    RunLockstep(net::NetworkManager& network, engine::WebRequests& web,
                std::chrono::milliseconds guard = kGuard);
    ~RunLockstep();
    RunLockstep(const RunLockstep&) = delete;
    RunLockstep& operator=(const RunLockstep&) = delete;

    // Connects to each server's side channel; what failed, none when all are reached.
    std::optional<std::string> Connect(const Peers& peers);
    // The pings in flight (PingProxy's items): while it answers true, an echo is on its way.
    void WatchEchoes(std::function<bool()> awaited) { m_echoesAwaited = std::move(awaited); }
    // Between two frames, before the clock moves on: until every ping's echo has come, so each is
    // stamped with the frame it was sent in (an echo's time is the clock's as it lands).
    std::optional<std::string> BeforeClock();
    // Between two frames, the clock at `now`: what failed (a guard that ran out, a server's
    // failure or a line that does not read), none when the next frame may run.
    std::optional<std::string> BeforeFrame(double now);

private:
    struct Channel;
    std::optional<std::string> SettleWeb();
    std::optional<std::string> SettleHallConnects();
    std::optional<std::string> StepBattle(double now);
    std::optional<std::string> StepHall(double now);
    std::optional<LockstepReply> Exchange(Channel& channel, const LockstepStep& step, std::string& failure);

    net::NetworkManager& m_network;
    engine::WebRequests& m_web;
    std::chrono::milliseconds m_guard;
    std::unique_ptr<Channel> m_battle;
    std::unique_ptr<Channel> m_hall;
    std::int64_t m_battleSent = 0;
    int m_ends = 0;
    std::function<bool()> m_echoesAwaited;
};

// Whether a ping of the registry's ping proxy awaits its echo (RunLockstep::WatchEchoes); the
// registry outlives it.
std::function<bool()> PingEchoesAwaited(framework::GameFacade& registry);

// The driven run's pacing in lockstep: the pings' echoes are waited for, `clock` moves on by the
// time asked and the next frame waits for the servers' step, never for real time; a failed step goes to
// `fail` (the run then ends). Both outlive the sleeper.
engine::Sleeper LockstepSleeper(engine::ManualClock& clock, RunLockstep& lockstep,
                                std::function<void(const std::string&)> fail);

}  // namespace kestrow::app
