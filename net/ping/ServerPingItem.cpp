/*
 * Runs ping rounds from the per-frame Update: open a socket, send one message per interval, wait
 * for late echoes, close, then fold the round's totals into a window of kept rounds. The main
 * thread writes send times and the receive completion writes receive times into one array of
 * atomics, while a lock guards the socket and the epoch. SetData has to come before StartPing,
 * which leaves the schedule untouched when there is no server.
 */
#include "net/ping/ServerPingItem.h"

#include <asio/bind_allocator.hpp>
#include <asio/ip/udp.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "net/connection/HandlerMemory.h"

namespace kestrow::net {
namespace {

// Marks a time slot as unset, so that a clock reading of 0 remains a valid time.
constexpr std::int64_t kNone = -1;
constexpr int kTimeSlots = PingMessages::MAX_PING_MESSAGES * 2;

std::int64_t Milliseconds(const engine::IClock& clock) {
    return std::llround(clock.Now() * 1000.0);
}

bool ValidIndex(int index) {
    return index >= 0 && index < PingMessages::MAX_PING_MESSAGES;
}

}  // namespace

// The part of an item that the receive completions share. The lock orders every socket call
// and the epoch (which changes with each open and close) against the completions, so a close
// on the main thread never races a receive being re-armed, and an echo of a closed round is
// never recorded in the next one.
struct ServerPingItem::Receiver : std::enable_shared_from_this<Receiver> {
    Receiver(std::shared_ptr<const PingMessages> table, asio::io_context& context,
             std::shared_ptr<const engine::IClock> time)
        : messages(std::move(table)), clock(std::move(time)), socket(context) {
        for (auto& t : times) {
            // A slot left at 0 would read as a message already sent or answered at time 0. Relaxed
            // order is enough because no other thread can see the object yet.
            t.store(kNone, std::memory_order_relaxed);
        }
    }

    // Each round's first receive is started on the main thread: its operation takes a block of
    // the receiver's own memory, so a round allocates nothing once the first has run.
    void StartReceive(std::uint64_t forEpoch) {
        // The caller holds the lock. The completion owns a reference to the Receiver, so the
        // buffer and the socket outlive an item destroyed while a receive is pending.
        socket.async_receive(asio::buffer(buffer),
                             asio::bind_allocator(HandlerAllocator<void>(receiveMemory),
                                                  [self = shared_from_this(), forEpoch](
                                                      const asio::error_code& error, std::size_t count) {
                                                      self->OnReceive(forEpoch, error, count);
                                                  }));
    }

    void OnReceive(std::uint64_t forEpoch, const asio::error_code& error, std::size_t count) {
        engine::MutexLock guard(lock);
        // A round opened at epoch 5 leaves its receive carrying 5; closing makes the epoch 6, so a
        // completion that runs late is dropped even if the next round's socket is already open.
        if (forEpoch != epoch || !socket.is_open() || error) {
            return;  // closed, or a failed receive: this round hears nothing more
        }
        // The buffer holds 25 bytes. If all 25 are filled, the first 24 are still scanned as three
        // messages and the datagram also counts as malformed.
        const std::size_t kept = std::min(count, kReceiveLength);
        const EchoScan scan =
            ScanEchoes(*messages, std::span<const std::uint8_t>(buffer.data(), kept), [this](int index) {
                auto& received = times[static_cast<std::size_t>(2 * index + 1)];
                // Message 3 uses slots 6 and 7. The send slot is checked first: Update stamps it
                // before sending, so a genuine echo always finds it set.
                if (times[static_cast<std::size_t>(2 * index)].load(std::memory_order_acquire) == kNone) {
                    unknown.fetch_add(1, std::memory_order_relaxed);  // never sent in this round
                } else if (received.load(std::memory_order_acquire) != kNone) {
                    // A repeat leaves the first receive time alone, so it cannot lengthen the
                    // measured round trip.
                    duplicated.fetch_add(1, std::memory_order_relaxed);
                } else {
                    received.store(Milliseconds(*clock), std::memory_order_release);
                    accepted.fetch_add(1, std::memory_order_relaxed);
                }
            });
        // Adds the pieces that match no message to those counted above, which match a message not
        // yet sent.
        unknown.fetch_add(static_cast<std::uint64_t>(scan.unknown), std::memory_order_relaxed);
        if (scan.malformed || count > kReceiveLength) {
            malformed.fetch_add(1, std::memory_order_relaxed);
        }
        // Re-armed only after the scan, because the next receive writes into the same buffer.
        StartReceive(forEpoch);
    }

    const std::shared_ptr<const PingMessages> messages;
    const std::shared_ptr<const engine::IClock> clock;

    const std::shared_ptr<HandlerMemory> receiveMemory = std::make_shared<HandlerMemory>();
    engine::Mutex lock;
    asio::ip::udp::socket socket;
    // Guarded by the lock. It is compared only for equality, so extra increments do no harm.
    std::uint64_t epoch = 0;
    // One byte more than three messages, so an oversized datagram shows as one.
    std::array<std::uint8_t, kReceiveLength + 1> buffer{};

    // Message i: send time at 2i, receive time at 2i + 1.
    std::array<std::atomic<std::int64_t>, kTimeSlots> times;
    // These tallies order no other data, so relaxed access is enough. They run on across rounds.
    std::atomic<std::uint64_t> accepted{0};
    std::atomic<std::uint64_t> duplicated{0};
    std::atomic<std::uint64_t> unknown{0};
    std::atomic<std::uint64_t> malformed{0};
};

ServerPingItem::ServerPingItem(std::shared_ptr<const PingMessages> messages, asio::io_context& context,
                               std::shared_ptr<const engine::IClock> clock)
    : m_receiver(std::make_shared<Receiver>(std::move(messages), context, std::move(clock))) {}

ServerPingItem::~ServerPingItem() {
    // Closing makes a pending receive complete; it then finds a changed epoch and returns without
    // touching the times.
    CloseSocket();
}

void ServerPingItem::StartPing(float interval, int count, float messageWaitTime, float groupInterval,
                               int maxGroupSize) {
    // Drops a round still in progress without recording it, before its slots are cleared below.
    CloseSocket();
    m_enabled = true;
    if (!m_data) {
        return;
    }
    ResetParams();
    // At zero, the first Update with a positive dt goes below zero and opens a round at once.
    m_groupRestTime = 0;
    m_maxWaitTime = messageWaitTime;
    m_interval = interval;
    // Counted from round start to round start. Ten messages 0.1 s apart take about 0.9 s to send,
    // and that has to fit in groupInterval; otherwise Update starts the next round over the
    // unfinished one, whose results are discarded.
    m_groupTime = messageWaitTime + groupInterval;
    m_maxGroupSize = std::max(0, maxGroupSize);
    // One slot extra, because EndRound adds the new round before it removes the oldest.
    m_pingGroup.reserve(static_cast<std::size_t>(m_maxGroupSize) + 1);
    ResetPing();
    m_count = std::clamp(count, 0, PingMessages::MAX_PING_MESSAGES);
}

void ServerPingItem::Update(float dt) {
    if (!m_enabled) {
        return;
    }
    // Counts down even without an open socket, so a failed connect or send is tried again when the
    // next round is due.
    m_groupRestTime -= dt;
    if (m_groupRestTime < 0) {
        ResetParams();
        ResetPing();  // what an abandoned round left
        Connect();
        m_groupRestTime = m_groupTime;
    }
    if (!IsConnected()) {
        return;
    }
    if (m_currentIndex < m_count) {
        m_nextTime -= dt;
        // ResetParams leaves this at zero, so the first message goes out in the frame that
        // connects. At most one message is sent per frame, so an interval shorter than a frame
        // stretches to the frame's length.
        if (m_nextTime <= 0) {
            // The time first: an echo may arrive before the send returns. It stands also when
            // the send fails: the message then counts as lost.
            Send(m_currentIndex);
            SendDatagram(m_currentIndex);
            m_nextTime = m_interval;
            // Set again with each send, but counted down only after the last one, so the wait runs
            // from the final message.
            m_restTime = m_maxWaitTime;
            ++m_currentIndex;
        }
        return;
    }
    m_restTime -= dt;
    if (m_restTime < 0) {
        EndRound();
    }
}

void ServerPingItem::EndRound() {
    // Closed before the totals are taken: the new epoch turns completions away, so no receive time
    // changes while the round is summed.
    CloseSocket();
    TotalPing round;
    CollectPingStatus(round, true);
    m_pingGroup.push_back(round);
    // With a maximum of 3, the fourth round makes the size 4 and the oldest goes. With 0, the new
    // round is removed at once and the sum stays empty.
    if (m_pingGroup.size() > static_cast<std::size_t>(m_maxGroupSize)) {
        m_pingGroup.erase(m_pingGroup.begin());
    }
    m_cachedPing = {};
    for (const auto& kept : m_pingGroup) {
        AddTotalPing(m_cachedPing, kept);
    }
    ResetPing();
}

ServerPingItem::TotalPing ServerPingItem::GetPing() const {
    // A finished round is already part of the cached sum, so the slots are read only while a round
    // is open.
    if (!IsConnected()) {
        return m_cachedPing;
    }
    TotalPing total = m_cachedPing;
    TotalPing round;
    CollectPingStatus(round, false);
    AddTotalPing(total, round);
    return total;
}

void ServerPingItem::Reset(bool setTimeout) {
    CloseSocket();
    m_data.reset();
    // Update does nothing from here until StartPing. Without setTimeout, GetPing keeps returning
    // the last totals.
    m_enabled = false;
    if (setTimeout) {
        ResetPing();
        m_cachedPing = {};
    }
}

void ServerPingItem::ResetPing() {
    for (auto& t : m_receiver->times) {
        t.store(kNone, std::memory_order_release);
    }
}

void ServerPingItem::ResetParams() {
    m_currentIndex = 0;
    m_nextTime = 0;
    m_restTime = 0;
}

bool ServerPingItem::IsConnected() const {
    engine::MutexLock guard(m_receiver->lock);
    return m_receiver->socket.is_open();
}

bool ServerPingItem::AwaitsEcho() const {
    if (!IsConnected()) {
        return false;
    }
    for (int i = 0; i < m_currentIndex; ++i) {
        if (IsStarted(i) && !IsReceived(i)) {
            return true;
        }
    }
    return false;
}

void ServerPingItem::Connect() {
    CloseSocket();
    if (!m_data) {
        return;
    }
    asio::error_code error;
    // Accepts numeric IPv4 or IPv6 addresses only; a host name is not looked up and ends in the
    // warning below.
    const auto address = asio::ip::make_address(m_data->ip(), error);
    if (error) {
        engine::LogWarning("Ping: not an address: \"" + m_data->ip() + "\"");
        return;
    }
    const asio::ip::udp::endpoint endpoint(address, static_cast<unsigned short>(m_data->udppingport()));
    Receiver& receiver = *m_receiver;
    engine::MutexLock guard(receiver.lock);
    receiver.socket.open(endpoint.protocol(), error);
    if (!error) {
        // Connecting a UDP socket sends nothing. It fixes the peer, so sends need no endpoint and
        // the system passes on only datagrams from that server.
        receiver.socket.connect(endpoint, error);
    }
    if (error) {
        engine::LogWarning("Ping: cannot open a socket to " + m_data->ip() + ": " + error.message());
        // Leaves IsConnected false, so Update sends nothing until the next round is due.
        receiver.socket.close(error);
        return;
    }
    ++receiver.epoch;
    receiver.StartReceive(receiver.epoch);
}

void ServerPingItem::CloseSocket() {
    Receiver& receiver = *m_receiver;
    engine::MutexLock guard(receiver.lock);
    if (receiver.socket.is_open()) {
        asio::error_code ignored;
        receiver.socket.close(ignored);
    }
    ++receiver.epoch;
}

void ServerPingItem::SendDatagram(int index) {
    const auto message = m_receiver->messages->Message(index);
    if (message.empty()) {
        return;
    }
    Receiver& receiver = *m_receiver;
    engine::MutexLock guard(receiver.lock);
    asio::error_code error;
    receiver.socket.send(asio::buffer(message.data(), message.size()), 0, error);
    if (error) {
        receiver.socket.close(error);  // the round is abandoned; the next one opens a new socket
        // Done here with the lock already held, as in CloseSocket, so the pending receive
        // completes with an old epoch and is ignored.
        ++receiver.epoch;
    }
}

// Only stamps the time; SendDatagram does the network part.
void ServerPingItem::Send(int index) {
    if (ValidIndex(index)) {
        m_receiver->times[static_cast<std::size_t>(2 * index)].store(Milliseconds(*m_receiver->clock),
                                                                     std::memory_order_release);
    }
}

void ServerPingItem::Receive(int index) {
    if (ValidIndex(index)) {
        m_receiver->times[static_cast<std::size_t>(2 * index + 1)].store(Milliseconds(*m_receiver->clock),
                                                                         std::memory_order_release);
    }
}

std::optional<std::int64_t> ServerPingItem::SendTime(int index) const {
    if (!ValidIndex(index)) {
        return std::nullopt;
    }
    const std::int64_t t =
        m_receiver->times[static_cast<std::size_t>(2 * index)].load(std::memory_order_acquire);
    return t == kNone ? std::nullopt : std::optional(t);
}

std::optional<std::int64_t> ServerPingItem::ReceiveTime(int index) const {
    if (!ValidIndex(index)) {
        return std::nullopt;
    }
    const std::int64_t t =
        m_receiver->times[static_cast<std::size_t>(2 * index + 1)].load(std::memory_order_acquire);
    return t == kNone ? std::nullopt : std::optional(t);
}

// A 0 can also be a real round trip of under a millisecond, so IsLost, not this value, tells
// whether an echo came.
std::int32_t ServerPingItem::Ping(int index) const {
    const auto sent = SendTime(index);
    const auto received = ReceiveTime(index);
    return sent && received ? static_cast<std::int32_t>(*received - *sent) : 0;
}

// Only sent is set to zero here; the other fields are added to, so callers pass a fresh total.
// Round trips of 40, 55 and 50 ms give sent 3, ping 145 and jitter 15 + 5 = 20.
void ServerPingItem::CollectPingStatus(TotalPing& total, bool calcLoss) const {
    total.sent = 0;
    std::int64_t previous = -1;
    for (int i = 0; i < m_count; ++i) {
        if (!IsStarted(i)) {
            continue;
        }
        std::int64_t roundTrip = Ping(i);
        if (IsLost(i)) {
            if (!calcLoss) {
                continue;
            }
            ++total.dropped;
            roundTrip = TIME_OUT_PING;
        }
        ++total.sent;
        total.ping += roundTrip;
        // The starting -1 means there is no earlier round trip to compare with; a round trip of 0
        // does count as one.
        if (previous >= 0) {
            total.jitter += std::llabs(previous - roundTrip);
        }
        previous = roundTrip;
    }
}

// Sums only: ping and jitter are totals, not averages.
void ServerPingItem::AddTotalPing(TotalPing& a, const TotalPing& b) {
    a.sent += b.sent;
    a.dropped += b.dropped;
    a.ping += b.ping;
    a.jitter += b.jitter;
}

ServerPingItem::EchoCounters ServerPingItem::Counters() const {
    const Receiver& receiver = *m_receiver;
    // Four separate loads, so a datagram handled meanwhile may show in one count and not yet in
    // another.
    return {receiver.accepted.load(std::memory_order_relaxed),
            receiver.duplicated.load(std::memory_order_relaxed),
            receiver.unknown.load(std::memory_order_relaxed),
            receiver.malformed.load(std::memory_order_relaxed)};
}

}  // namespace kestrow::net
