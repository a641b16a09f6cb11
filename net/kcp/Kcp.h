#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kestrow::net::kcp {

// Why a datagram given to Kcp::Input was taken or dropped. A dropped datagram leaves the
// state untouched: it is checked whole before any of its segments is applied.
enum class InputResult {
    Ok,
    TooShort,         // shorter than one segment head
    BadConversation,  // a segment of another conversation
    BadCommand,       // a command byte that is none of push, ack, window ask, window tell
    BadLength,        // a length running past the end of the datagram
    BadFragment,      // a fragment index that could never fit the receive window
    BadSequence,      // acknowledges or claims receipt of data never sent
};

enum class SendResult {
    Ok,
    TooLarge,  // needs 128 fragments or more: more than a peer's standard receive window holds
};

enum class ReceiveStatus {
    Ok,
    NoMessage,       // no complete message waiting
    BufferTooSmall,  // the next message is larger than the buffer; nothing was consumed
};

struct ReceiveResult {
    ReceiveStatus status;
    std::size_t size;  // bytes of the message (also when the buffer was too small)
};

// One end of a KCP conversation: a plain state machine with no threads or clocks of its own.
// The owner feeds datagrams to Input, messages to Send, and calls Update with a millisecond
// clock; finished datagrams leave through the output callback, only from inside Update. The
// callback must neither throw nor call back into the object that invoked it.
// Not thread-safe: the owner serialises every call (one lock around the object is enough).
class Kcp {
public:
    using Output = std::function<void(std::span<const std::uint8_t> datagram)>;

    static constexpr std::uint32_t kOverhead = 24;
    static constexpr std::uint32_t kDefaultMtu = 1400;
    static constexpr std::uint32_t kDefaultSendWindow = 32;
    static constexpr std::uint32_t kDefaultReceiveWindow = 128;
    static constexpr std::uint32_t kDeadLinkTransmissions = 20;

    enum Command : std::uint8_t { Push = 81, Ack = 82, WindowAsk = 83, WindowTell = 84 };

    Kcp(std::uint32_t conversation, Output output);

    Kcp(const Kcp&) = delete;
    Kcp& operator=(const Kcp&) = delete;

    // Queues one message, split into fragments when larger than one segment.
    SendResult Send(std::span<const std::uint8_t> message);

    // Takes one datagram of one or more whole segments.
    InputResult Input(std::span<const std::uint8_t> datagram);

    // Advances the clock (ms, wrapping) and flushes when an interval has passed.
    void Update(std::uint32_t nowMs);
    // Milliseconds from nowMs until an Update does anything: 0 when one is due (or none came yet),
    // at most the interval. Incoming datagrams and sends are taken at any time and go out at that
    // flush, so a caller may sleep until then.
    std::uint32_t DueIn(std::uint32_t nowMs) const;

    // After an Input: flushes at once when the last flush left sends queued for want of window
    // and acknowledgements have opened it since, rather than at the next interval (whose clock
    // may stand still while the peer waits for exactly those sends). True when it flushed.
    bool FlushOpenedWindow();

    // Size of the next complete message, none while no message is complete.
    std::optional<std::size_t> PeekSize() const;

    // Copies out the next complete message.
    ReceiveResult Receive(std::span<std::uint8_t> buffer);

    // nodelay 0, 1 or 2 (any non-zero value: the short minimum timeout; 2: timeouts grow by half
    // the current estimate); interval clamped to 10..5000 ms; fastResend 0 turns fast resend off.
    void SetNoDelay(int nodelay, int intervalMs, int fastResend, bool noCongestionControl);

    // False (and nothing changed) for an MTU that leaves no room for data.
    bool SetMtu(std::uint32_t mtu);

    // The receive window never drops below the default, so a peer's largest message always fits.
    void SetWindows(std::uint32_t sendWindow, std::uint32_t receiveWindow);

    std::uint32_t Conversation() const { return m_conv; }
    std::uint32_t Mtu() const { return m_mtu; }
    std::uint32_t Mss() const { return m_mss; }
    std::uint32_t Interval() const { return m_interval; }
    // Some segment went out kDeadLinkTransmissions times without being acknowledged.
    bool IsDead() const { return m_dead; }
    // Messages and fragments not yet acknowledged by the peer.
    std::size_t PendingSegments() const { return m_sendQueue.size() + m_sendBuffer.size(); }
    // The congestion state (segments), for diagnostics.
    std::uint32_t CongestionWindow() const { return m_congestionWindow; }
    std::uint32_t SlowStartThreshold() const { return m_slowStartThreshold; }

private:
    struct Segment {
        std::uint8_t cmd = Push;
        std::uint8_t frg = 0;
        std::uint16_t wnd = 0;
        std::uint32_t ts = 0;
        std::uint32_t sn = 0;
        std::uint32_t una = 0;
        std::uint32_t resendAt = 0;
        std::uint32_t rto = 0;
        std::uint32_t fastAck = 0;
        std::uint32_t transmissions = 0;
        std::vector<std::uint8_t> data;
    };

    struct Head {
        std::uint32_t conv;
        std::uint8_t cmd;
        std::uint8_t frg;
        std::uint16_t wnd;
        std::uint32_t ts;
        std::uint32_t sn;
        std::uint32_t una;
        std::uint32_t len;
    };

    static Head ReadHead(const std::uint8_t* p);
    InputResult Validate(std::span<const std::uint8_t> datagram) const;

    void DropAcknowledgedBelow(std::uint32_t una);
    void DropAcknowledged(std::uint32_t sn);
    void CountSkipped(std::uint32_t highestAcked, std::uint32_t ackedTs);
    // How much a segment's timeout grows when it expires, by the no-delay setting.
    std::uint32_t TimeoutGrowth(std::uint32_t segmentRto) const;
    void RefreshSendUna();
    void SampleRoundTrip(std::int32_t rtt);
    void StorePush(const Head& head, const std::uint8_t* data);
    void MoveReadyToQueue();
    void GrowCongestionWindow();

    void Flush();
    std::uint32_t SendWindowNow() const;
    std::uint16_t FreeWindow() const;
    void Emit(const Segment& seg);
    void EmitHeadOnly(std::uint8_t cmd, std::uint32_t ts, std::uint32_t sn);
    void EndDatagram();

    std::uint32_t m_conv;
    Output m_output;

    std::uint32_t m_mtu = kDefaultMtu;
    std::uint32_t m_mss = kDefaultMtu - kOverhead;

    std::uint32_t m_sendUna = 0;  // oldest unacknowledged sequence number
    std::uint32_t m_sendNext = 0;
    std::uint32_t m_receiveNext = 0;

    std::uint32_t m_sendWindow = kDefaultSendWindow;
    std::uint32_t m_receiveWindow = kDefaultReceiveWindow;
    std::uint32_t m_remoteWindow = kDefaultReceiveWindow;
    std::uint32_t m_congestionWindow = 0;
    std::uint32_t m_congestionBytes = 0;
    std::uint32_t m_slowStartThreshold = 2;
    bool m_noCongestionControl = false;

    std::int32_t m_srtt = 0;
    std::int32_t m_rttVar = 0;
    std::int32_t m_rto = 200;
    std::int32_t m_minRto = 100;

    int m_nodelay = 0;  // 0, 1 or 2
    std::uint32_t m_interval = 100;
    std::uint32_t m_fastResend = 0;

    std::uint32_t m_current = 0;
    std::uint32_t m_nextFlush = 0;
    bool m_updated = false;
    bool m_heldByWindow = false;  // the last flush left sends queued for want of window

    std::uint32_t m_probeAt = 0;
    std::uint32_t m_probeWait = 0;
    bool m_askWindow = false;   // send a window ask at the next flush
    bool m_tellWindow = false;  // send a window tell at the next flush

    bool m_dead = false;

    std::deque<Segment> m_sendQueue;
    std::deque<Segment> m_sendBuffer;     // sent, waiting for acknowledgement, ordered by sn
    std::deque<Segment> m_receiveBuffer;  // out of order, inside the window, ordered by sn
    std::deque<Segment> m_receiveQueue;   // in order, waiting for Receive

    struct PendingAck {
        std::uint32_t sn;
        std::uint32_t ts;
    };
    std::vector<PendingAck> m_acks;

    std::vector<std::uint8_t> m_datagram;
};

}  // namespace kestrow::net::kcp
