/*
 * Holds a client run in step with up to two servers: each frame it swaps one line each way with a
 * server, then blocks until the client's own counters show that what the server sent has come in.
 * LockstepSleeper ties this to the frame loop by calling BeforeClock, advancing the clock and
 * calling BeforeFrame. BeforeFrame lets web transfers and hall connects end, then steps the battle
 * and the hall through Exchange, which writes and reads over a Channel. StepBattle leaves in
 * m_ends the number StepHall passes on, so their order matters. Failures travel up as optional
 * texts, where none means success.
 */
#include "shell/run/RunLockstep.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/net/PingProxy.h"
#include "engine/Clock.h"
#include "engine/WebRequest.h"
#include "framework/registry/GameFacade.h"
#include "net/connection/ConnectionBase.h"
#include "net/manager/EConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/ping/ServerPingItem.h"
#include "net/router/NetMsgRouter.h"

namespace kestrow::app {

namespace {

using lockstep::Number;

// Polls `done` until it holds or `guard` has run out; false then.
bool Until(const std::function<bool()>& done, std::chrono::milliseconds guard,
           const std::function<void()>& step = nullptr) {
    // Measured in real time, because the run's own clock stands still while this loop waits and
    // could never end it.
    const auto deadline = std::chrono::steady_clock::now() + guard;
    for (;;) {
        if (step) {
            step();
        }
        // Tested before the deadline, so a state that came true during the last sleep still counts
        // and a guard of zero still gets one try.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

constexpr net::EConnection kHallLinks[] = {net::EConnection::Account, net::EConnection::Gateway};

}  // namespace

// Empty text gives two empty addresses, and a kind named twice keeps its last address. A trailing
// comma passes because nothing is left to read after it, while a doubled comma makes an entry
// without '=' and is refused.
std::optional<RunLockstep::Peers> RunLockstep::ParsePeers(std::string_view text) {
    Peers peers;
    while (!text.empty()) {
        // Without a comma, find gives npos; the minimum turns that into the text's length, so the
        // last entry runs to the end.
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string_view entry = text.substr(0, comma);
        text.remove_prefix(std::min(comma + 1, text.size()));
        const std::size_t equals = entry.find('=');
        const std::string_view kind = entry.substr(0, equals);
        if (equals == std::string_view::npos || entry.size() == equals + 1 ||
            (kind != "battle" && kind != "hall")) {
            return std::nullopt;
        }
        (kind == "battle" ? peers.battle : peers.hall) = std::string(entry.substr(equals + 1));
    }
    return peers;
}

// One server's side channel: a blocking loopback socket, read with a guard.
struct RunLockstep::Channel {
    std::string name;
    // Stays -1 until Open makes a socket, so the destructor knows whether there is anything to
    // close.
    int socket = -1;
    // Bytes received but not yet handed out. One recv may bring half a line or several, so the
    // rest must be kept between calls to Line.
    std::string buffered;

    ~Channel() {
        if (socket >= 0) {
            ::close(socket);
        }
    }

    // Returns what went wrong, none once connected. The host must be a numeric IPv4 address, since
    // inet_pton looks up no names.
    std::optional<std::string> Open(const std::string& address) {
        const std::size_t colon = address.rfind(':');
        int port = 0;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // The missing colon has to be tested first: npos + 1 wraps to 0, and the whole address
        // would then be read as the port. The range test keeps the later cast honest, as 70000
        // would otherwise become port 4464.
        if (colon == std::string::npos || !Number(std::string_view(address).substr(colon + 1), port) ||
            port < 1 || port > 65535 ||
            ::inet_pton(AF_INET, address.substr(0, colon).c_str(), &to.sin_addr) != 1) {
            return name + "'s side channel '" + address + "' is not HOST:PORT";
        }
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
            return name + "'s side channel " + address + " cannot be reached";
        }
        // Each frame waits for the answer to one short line, so the kernel must not hold small
        // writes back to gather more. The result is ignored because only speed depends on it.
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        return std::nullopt;
    }

    bool Send(const std::string& line) {
        const std::string out = line + "\n";
        std::size_t done = 0;
        // A send may take only part of the line, so the loop goes on from the first byte not yet
        // taken.
        while (done < out.size()) {
            // With MSG_NOSIGNAL a closed peer shows up as a failed send instead of a SIGPIPE that
            // would end the process.
            const ssize_t n = ::send(socket, out.data() + done, out.size() - done, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next line, none when the channel closed or the guard ran out.
    std::optional<std::string> Line(std::chrono::milliseconds guard) {
        // One deadline covers the whole line, so bytes that trickle in do not extend the wait.
        const auto deadline = std::chrono::steady_clock::now() + guard;
        for (;;) {
            // The buffer is searched before the time is checked, so a line that has already
            // arrived is returned even when the guard is used up.
            if (const std::size_t end = buffered.find('\n'); end != std::string::npos) {
                std::string line = buffered.substr(0, end);
                buffered.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // What is left is cut to whole milliseconds, so less than one counts as run out. This
            // also keeps a negative timeout from poll, which would wait without end.
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd waiting{socket, POLLIN, 0};
            // A timeout and an interrupted poll both go back to the top, where the deadline
            // decides.
            if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char bytes[4096];
            const ssize_t n = ::recv(socket, bytes, sizeof(bytes), 0);
            // Zero means the peer has closed; an unfinished line in the buffer is not handed out.
            if (n <= 0) {
                return std::nullopt;
            }
            buffered.append(bytes, static_cast<std::size_t>(n));
        }
    }
};

RunLockstep::RunLockstep(net::NetworkManager& network, engine::WebRequests& web,
                         std::chrono::milliseconds guard)
    : m_network(network), m_web(web), m_guard(guard) {}

// Defined here because the header only declares Channel, and unique_ptr needs the complete type to
// delete it.
RunLockstep::~RunLockstep() = default;

// The battle server is tried first, and the first failure ends the attempt. An empty address
// leaves its channel null, which StepBattle and StepHall take as nothing to step. After a failure
// the channel may be set but not connected, so the caller must not go on to step.
std::optional<std::string> RunLockstep::Connect(const Peers& peers) {
    const auto open = [](std::unique_ptr<Channel>& channel, const char* name,
                         const std::string& address) -> std::optional<std::string> {
        if (address.empty()) {
            return std::nullopt;
        }
        channel = std::make_unique<Channel>();
        channel->name = name;
        return channel->Open(address);
    };
    if (auto failure = open(m_battle, "the battle server", peers.battle)) {
        return failure;
    }
    return open(m_hall, "the hall server", peers.hall);
}

std::optional<std::string> RunLockstep::BeforeFrame(double now) {
    // Connects settle before the servers are stepped because StepHall leaves out a link whose
    // local port is still 0.
    for (const auto& step : {&RunLockstep::SettleWeb, &RunLockstep::SettleHallConnects}) {
        if (auto failure = (this->*step)()) {
            return failure;
        }
    }
    // The battle first: a room end it tells the hall is then among what the hall answers for.
    if (auto failure = StepBattle(now)) {
        return failure;
    }
    return StepHall(now);
}

std::optional<std::string> RunLockstep::BeforeClock() {
    // The function itself is tested first, since calling an empty std::function throws; without
    // WatchEchoes there is nothing to wait for.
    if (m_echoesAwaited && m_echoesAwaited() && !Until([&] { return !m_echoesAwaited(); }, m_guard)) {
        return std::string("a ping's echo did not come");
    }
    return std::nullopt;
}

// Until runs m_web.Step on each pass, because no frame runs during the wait that could move the
// transfers on.
std::optional<std::string> RunLockstep::SettleWeb() {
    if (m_web.inFlight() == 0) {
        return std::nullopt;
    }
    // The frame polls each transfer's end; here they all end before it, whatever their speed.
    if (!Until([&] { return m_web.inFlight() == 0; }, m_guard, [&] { m_web.Step(); })) {
        return std::to_string(m_web.inFlight()) + " web transfers did not finish";
    }
    return std::nullopt;
}

std::optional<std::string> RunLockstep::SettleHallConnects() {
    for (const auto kind : kHallLinks) {
        const auto connection = m_network.FindConnection(kind);
        if (!connection) {
            continue;
        }
        // A connect under way shows its port once it has reached its server, or closes.
        const auto settled = [&] { return connection->Closed() || connection->Link().localPort != 0; };
        // Each link gets the full guard. A closed link counts as settled, so a connect that ended
        // in a close is no failure here.
        if (!settled() && !Until(settled, m_guard)) {
            return std::string("the ") + net::ToString(kind) + " connect did not end";
        }
    }
    return std::nullopt;
}

// Gives the reply, or none with `failure` filled in. A reply that carries the server's own failure
// text is turned into none as well, so callers only see replies they can count on.
std::optional<LockstepReply> RunLockstep::Exchange(Channel& channel, const LockstepStep& step,
                                                   std::string& failure) {
    if (!channel.Send(FormatLockstepStep(step))) {
        failure = channel.name + "'s side channel closed";
        return std::nullopt;
    }
    const auto line = channel.Line(m_guard);
    if (!line) {
        failure = channel.name + " did not answer the step at " + std::to_string(step.now) + " s";
        return std::nullopt;
    }
    auto reply = ParseLockstepReply(*line);
    if (!reply) {
        failure = channel.name + "'s answer does not read: " + *line;
        return std::nullopt;
    }
    if (!reply->failure.empty()) {
        failure = channel.name + ": " + reply->failure;
        return std::nullopt;
    }
    return reply;
}

std::optional<std::string> RunLockstep::StepBattle(double now) {
    if (!m_battle) {
        return std::nullopt;
    }
    // Stays null without a connected battle link; the server is still stepped then, with a count
    // of 0, but no messages are waited for. The shared pointer keeps the router alive through the
    // exchange.
    std::shared_ptr<net::NetMsgRouter> router;
    if (const auto link = m_network.FindConnection(net::EConnection::Gameplay); link && link->Connected()) {
        router = link->Router();
    }
    LockstepStep step{now, 0, {}};
    // Numbering starts at 1: nothing sent yet below it.
    step.links.emplace_back(0, router ? std::max(0, router->NextRequestId() - 1) : 0);
    // Read before the exchange, because messages can land ahead of the reply; a count taken
    // afterwards would include them and the wait would ask for them twice.
    const std::int64_t held = router ? router->ReceivedTotal() : 0;
    std::string failure;
    const auto reply = Exchange(*m_battle, step, failure);
    if (!reply) {
        return failure;
    }
    m_ends = reply->ends;
    // The server reports a running total, so the difference from the last one is what this step
    // sent. With 100 before, 103 now and 40 held, the wait is for a received total of 43. An empty
    // list keeps the old total and waits for nothing.
    const std::int64_t sent = reply->sent.empty() ? m_battleSent : reply->sent.front().second;
    const std::int64_t answers = sent - m_battleSent;
    // Stored even without a router, so messages counted while there was no link are not expected
    // from a later one.
    m_battleSent = sent;
    if (router && answers > 0 && !Until([&] { return router->ReceivedTotal() >= held + answers; }, m_guard)) {
        return std::to_string(held + answers - router->ReceivedTotal()) + " of the battle room's " +
               std::to_string(answers) + " messages at " + std::to_string(now) + " s did not come";
    }
    return std::nullopt;
}

std::optional<std::string> RunLockstep::StepHall(double now) {
    if (!m_hall) {
        return std::nullopt;
    }
    // The links the client holds now, each once (the account connection may go on as the gateway).
    std::vector<std::shared_ptr<net::ConnectionBase>> links;
    LockstepStep step{now, m_ends, {}};
    for (const auto kind : kHallLinks) {
        auto connection = m_network.FindConnection(kind);
        if (!connection || !connection->Connected()) {
            continue;
        }
        const int port = connection->Link().localPort;
        // Both kinds can give the same connection object, and comparing the shared pointers keeps
        // it from being told to the server twice.
        if (port == 0 || std::find(links.begin(), links.end(), connection) != links.end()) {
            continue;
        }
        links.push_back(connection);
        // Counted, not numbered: a connection that goes on as the gateway numbers anew from 1.
        step.links.emplace_back(port, connection->Link().sent);
    }
    std::string failure;
    const auto reply = Exchange(*m_hall, step, failure);
    if (!reply) {
        return failure;
    }
    // Each count is tried against every held link; one with another port passes at once, so only
    // the matching link is waited for. Counts here are totals per link: 12 sent with 10 received
    // waits for two more.
    for (const auto& [port, count] : reply->sent) {
        for (const auto& connection : links) {
            // A link the client has left since takes nothing more.
            const auto arrived = [&, port = port, count = count] {
                // Fetched again on each try, because the port and the count can change during the
                // wait.
                const auto link = connection->Link();
                return link.localPort != port || link.received >= count;
            };
            if (!Until(arrived, m_guard)) {
                return std::to_string(count - connection->Link().received) + " of the hall's " +
                       std::to_string(count) + " messages on link " + std::to_string(port) + " at " +
                       std::to_string(now) + " s did not come";
            }
        }
    }
    return std::nullopt;
}

// The proxy is looked up on every call, so the function can be made before the proxy is
// registered. Until then it answers false, and BeforeClock does not wait.
std::function<bool()> PingEchoesAwaited(framework::GameFacade& registry) {
    return [&registry] {
        const auto* ping = registry.GetProxy<PingProxy>();
        if (ping == nullptr) {
            return false;
        }
        const auto& items = ping->GetPingList();
        return std::any_of(items.begin(), items.end(),
                           [](const auto& item) { return item && item->AwaitsEcho(); });
    };
}

engine::Sleeper LockstepSleeper(engine::ManualClock& clock, RunLockstep& lockstep,
                                std::function<void(const std::string&)> fail) {
    return [&clock, &lockstep, fail = std::move(fail), failed = false](double seconds) mutable {
        // A pause of zero or less steps no server. After a failure the clock is no longer advanced
        // either, and `fail` is not called again.
        if (seconds <= 0.0 || failed) {
            return;
        }
        auto failure = lockstep.BeforeClock();
        // The clock moves on even when an echo failed to come, but BeforeFrame is then skipped and
        // the first failure is the one told. From 1.00 s, a pause of 0.02 steps the servers at
        // 1.02.
        clock.Advance(seconds);
        if (!failure) {
            failure = lockstep.BeforeFrame(clock.Now());
        }
        if (failure) {
            failed = true;
            fail(*failure);
        }
    };
}

}  // namespace kestrow::app
