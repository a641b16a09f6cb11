#include "net/kcp/Kcp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kestrow::net::kcp {

namespace {

constexpr std::int32_t kNoDelayMinRto = 30;
constexpr std::int32_t kNormalMinRto = 100;
constexpr std::int32_t kMaxRto = 60000;
constexpr std::uint32_t kMinInterval = 10;
constexpr std::uint32_t kMaxInterval = 5000;
constexpr std::uint32_t kProbeInitialWait = 7000;
constexpr std::uint32_t kProbeMaxWait = 120000;
constexpr std::uint32_t kMinSlowStartThreshold = 2;
// A message of this many fragments or more could never complete at a peer whose receive window
// is the standard one, whatever our own window is.
constexpr std::uint32_t kMaxFragmentsAtAnyPeer = Kcp::kDefaultReceiveWindow;
// After this many transmissions only its timer resends a segment.
constexpr std::uint32_t kFastResendTransmissionLimit = 5;
constexpr std::uint32_t kMaxWindowField = 0xFFFF;
// A flush sends every queued acknowledgement, so between two flushes a well-behaved peer
// causes far fewer than this; beyond it a flood is forcing repeats on us, and the peer
// resends anything whose acknowledgement we drop.
constexpr std::size_t kAcksPerWindowSegment = 4;

// Sequence numbers and clocks compare by their wrapping distance.
constexpr std::int32_t Diff(std::uint32_t later, std::uint32_t earlier) {
    return static_cast<std::int32_t>(later - earlier);
}

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint8_t* Write32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
    return p + 4;
}

bool IsKnownCommand(std::uint8_t cmd) {
    return cmd >= Kcp::Push && cmd <= Kcp::WindowTell;
}

}  // namespace

Kcp::Kcp(std::uint32_t conversation, Output output) : m_conv(conversation), m_output(std::move(output)) {
    m_congestionWindow = 1;
    m_congestionBytes = m_mss;
    m_datagram.reserve(m_mtu);
}

SendResult Kcp::Send(std::span<const std::uint8_t> message) {
    const std::size_t count = message.size() <= m_mss ? 1 : (message.size() + m_mss - 1) / m_mss;
    if (count >= kMaxFragmentsAtAnyPeer) {
        return SendResult::TooLarge;
    }
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t len = std::min<std::size_t>(m_mss, message.size() - offset);
        Segment seg;
        seg.frg = static_cast<std::uint8_t>(count - i - 1);
        seg.data.assign(message.begin() + static_cast<std::ptrdiff_t>(offset),
                        message.begin() + static_cast<std::ptrdiff_t>(offset + len));
        offset += len;
        m_sendQueue.push_back(std::move(seg));
    }
    return SendResult::Ok;
}

Kcp::Head Kcp::ReadHead(const std::uint8_t* p) {
    return Head{Read32(p),     p[4],           p[5],           Read16(p + 6),
                Read32(p + 8), Read32(p + 12), Read32(p + 16), Read32(p + 20)};
}

InputResult Kcp::Validate(std::span<const std::uint8_t> datagram) const {
    if (datagram.size() < kOverhead) {
        return InputResult::TooShort;
    }
    // Bytes after the last segment too few for a head are ignored, not refused.
    for (std::size_t offset = 0; datagram.size() - offset >= kOverhead;) {
        const Head head = ReadHead(datagram.data() + offset);
        if (head.conv != m_conv) {
            return InputResult::BadConversation;
        }
        if (!IsKnownCommand(head.cmd)) {
            return InputResult::BadCommand;
        }
        if (head.len > datagram.size() - offset - kOverhead) {
            return InputResult::BadLength;
        }
        if (head.cmd == Push && head.frg >= m_receiveWindow) {
            return InputResult::BadFragment;
        }
        // The peer can neither have received nor acknowledge what we never sent; applying
        // such a segment would discard data still in flight.
        if (Diff(head.una, m_sendNext) > 0 || (head.cmd == Ack && Diff(head.sn, m_sendNext) >= 0)) {
            return InputResult::BadSequence;
        }
        offset += kOverhead + head.len;
    }
    return InputResult::Ok;
}

InputResult Kcp::Input(std::span<const std::uint8_t> datagram) {
    if (const InputResult verdict = Validate(datagram); verdict != InputResult::Ok) {
        return verdict;
    }
    const std::uint32_t unaBefore = m_sendUna;
    bool sawAck = false;
    std::uint32_t highestAcked = 0;
    std::uint32_t highestAckedTs = 0;  // the ts echoed by the acknowledgement of highestAcked

    for (std::size_t offset = 0; datagram.size() - offset >= kOverhead;) {
        const std::uint8_t* p = datagram.data() + offset;
        const Head head = ReadHead(p);
        offset += kOverhead + head.len;

        m_remoteWindow = head.wnd;
        DropAcknowledgedBelow(head.una);

        switch (head.cmd) {
            case Ack: {
                const std::int32_t rtt = Diff(m_current, head.ts);
                if (rtt >= 0) {
                    SampleRoundTrip(rtt);
                }
                DropAcknowledged(head.sn);
                // A later sn counts only when its echoed send time is not earlier either: an
                // acknowledgement of an older transmission says nothing about what was skipped.
                if (!sawAck || (Diff(head.sn, highestAcked) > 0 && Diff(head.ts, highestAckedTs) >= 0)) {
                    highestAcked = head.sn;
                    highestAckedTs = head.ts;
                    sawAck = true;
                }
                break;
            }
            case Push:
                if (Diff(head.sn, m_receiveNext + m_receiveWindow) < 0) {
                    if (m_acks.size() < kAcksPerWindowSegment * m_receiveWindow) {
                        m_acks.push_back({head.sn, head.ts});
                    }
                    if (Diff(head.sn, m_receiveNext) >= 0) {
                        StorePush(head, p + kOverhead);
                    }
                }
                break;
            case WindowAsk:
                m_tellWindow = true;
                break;
            default:  // a window tell carries nothing beyond its wnd
                break;
        }
    }

    if (sawAck) {
        CountSkipped(highestAcked, highestAckedTs);
    }
    if (Diff(m_sendUna, unaBefore) > 0) {
        GrowCongestionWindow();
    }
    return InputResult::Ok;
}

void Kcp::RefreshSendUna() {
    m_sendUna = m_sendBuffer.empty() ? m_sendNext : m_sendBuffer.front().sn;
}

void Kcp::DropAcknowledgedBelow(std::uint32_t una) {
    while (!m_sendBuffer.empty() && Diff(m_sendBuffer.front().sn, una) < 0) {
        m_sendBuffer.pop_front();
    }
    RefreshSendUna();
}

void Kcp::DropAcknowledged(std::uint32_t sn) {
    if (Diff(sn, m_sendUna) < 0 || Diff(sn, m_sendNext) >= 0) {
        return;
    }
    const auto it = std::find_if(m_sendBuffer.begin(), m_sendBuffer.end(),
                                 [sn](const Segment& seg) { return Diff(seg.sn, sn) >= 0; });
    if (it != m_sendBuffer.end() && it->sn == sn) {
        m_sendBuffer.erase(it);
    }
    RefreshSendUna();
}

void Kcp::CountSkipped(std::uint32_t highestAcked, std::uint32_t ackedTs) {
    if (Diff(highestAcked, m_sendUna) < 0 || Diff(highestAcked, m_sendNext) >= 0) {
        return;
    }
    for (Segment& seg : m_sendBuffer) {
        if (Diff(seg.sn, highestAcked) >= 0) {
            break;
        }
        // A segment sent again after the acknowledged one went out is still in flight.
        if (Diff(ackedTs, seg.ts) >= 0) {
            ++seg.fastAck;
        }
    }
}

void Kcp::SampleRoundTrip(std::int32_t rtt) {
    // 64-bit arithmetic: a stale timestamp can make a sample close to 2^31.
    const std::int64_t sample = rtt;
    if (m_srtt == 0) {
        m_srtt = rtt;
        m_rttVar = rtt / 2;
    } else {
        const std::int64_t delta = std::llabs(sample - m_srtt);
        m_rttVar = static_cast<std::int32_t>((3 * static_cast<std::int64_t>(m_rttVar) + delta) / 4);
        m_srtt = static_cast<std::int32_t>((7 * static_cast<std::int64_t>(m_srtt) + sample) / 8);
        m_srtt = std::max(m_srtt, 1);
    }
    const std::int64_t rto =
        m_srtt + std::max<std::int64_t>(m_interval, 4 * static_cast<std::int64_t>(m_rttVar));
    m_rto = static_cast<std::int32_t>(std::clamp<std::int64_t>(rto, m_minRto, kMaxRto));
}

void Kcp::StorePush(const Head& head, const std::uint8_t* data) {
    // Search from the back: segments mostly arrive in order.
    auto it = m_receiveBuffer.end();
    while (it != m_receiveBuffer.begin()) {
        const auto prev = std::prev(it);
        if (prev->sn == head.sn) {
            return;  // already held
        }
        if (Diff(prev->sn, head.sn) < 0) {
            break;
        }
        it = prev;
    }
    Segment seg;
    seg.cmd = Push;
    seg.frg = head.frg;
    seg.sn = head.sn;
    seg.data.assign(data, data + head.len);
    m_receiveBuffer.insert(it, std::move(seg));
    MoveReadyToQueue();
}

void Kcp::MoveReadyToQueue() {
    while (!m_receiveBuffer.empty() && m_receiveBuffer.front().sn == m_receiveNext &&
           m_receiveQueue.size() < m_receiveWindow) {
        m_receiveQueue.push_back(std::move(m_receiveBuffer.front()));
        m_receiveBuffer.pop_front();
        ++m_receiveNext;
    }
}

void Kcp::GrowCongestionWindow() {
    if (m_noCongestionControl || m_congestionWindow >= m_remoteWindow) {
        return;
    }
    if (m_congestionWindow < m_slowStartThreshold) {
        ++m_congestionWindow;
        m_congestionBytes += m_mss;
    } else {
        m_congestionBytes = std::max(m_congestionBytes, m_mss);
        m_congestionBytes += m_mss * m_mss / m_congestionBytes + m_mss / 16;
        if ((m_congestionWindow + 1) * m_mss <= m_congestionBytes) {
            m_congestionWindow = (m_congestionBytes + m_mss - 1) / m_mss;
        }
    }
    if (m_congestionWindow > m_remoteWindow) {
        m_congestionWindow = m_remoteWindow;
        m_congestionBytes = m_remoteWindow * m_mss;
    }
}

std::optional<std::size_t> Kcp::PeekSize() const {
    std::size_t total = 0;
    for (const Segment& seg : m_receiveQueue) {
        total += seg.data.size();
        if (seg.frg == 0) {
            return total;
        }
    }
    return std::nullopt;
}

ReceiveResult Kcp::Receive(std::span<std::uint8_t> buffer) {
    const std::optional<std::size_t> size = PeekSize();
    if (!size) {
        return {ReceiveStatus::NoMessage, 0};
    }
    if (buffer.size() < *size) {
        return {ReceiveStatus::BufferTooSmall, *size};
    }
    const bool wasFull = m_receiveQueue.size() >= m_receiveWindow;
    std::size_t offset = 0;
    for (bool last = false; !last;) {
        Segment& seg = m_receiveQueue.front();
        last = seg.frg == 0;
        std::copy(seg.data.begin(), seg.data.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
        offset += seg.data.size();
        m_receiveQueue.pop_front();
    }
    MoveReadyToQueue();
    // The peer stopped sending when our window closed; tell it at once that it reopened
    // rather than leaving it to its slow window probe.
    if (wasFull && m_receiveQueue.size() < m_receiveWindow) {
        m_tellWindow = true;
    }
    return {ReceiveStatus::Ok, *size};
}

void Kcp::SetNoDelay(int nodelay, int intervalMs, int fastResend, bool noCongestionControl) {
    m_nodelay = std::clamp(nodelay, 0, 2);
    m_minRto = m_nodelay != 0 ? kNoDelayMinRto : kNormalMinRto;
    m_interval = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::max(intervalMs, 0)), kMinInterval,
                                           kMaxInterval);
    m_fastResend = static_cast<std::uint32_t>(std::max(fastResend, 0));
    m_noCongestionControl = noCongestionControl;
}

bool Kcp::SetMtu(std::uint32_t mtu) {
    if (mtu <= kOverhead) {
        return false;
    }
    m_mtu = mtu;
    m_mss = mtu - kOverhead;
    m_congestionBytes = std::max(m_congestionBytes, m_mss);
    m_datagram.reserve(m_mtu);
    return true;
}

void Kcp::SetWindows(std::uint32_t sendWindow, std::uint32_t receiveWindow) {
    if (sendWindow > 0) {
        m_sendWindow = sendWindow;
    }
    if (receiveWindow > 0) {
        m_receiveWindow = std::clamp(receiveWindow, kDefaultReceiveWindow, kMaxWindowField);
    }
}

void Kcp::Update(std::uint32_t nowMs) {
    m_current = nowMs;
    if (!m_updated) {
        m_updated = true;
        m_nextFlush = nowMs;
    }
    std::int32_t late = Diff(nowMs, m_nextFlush);
    if (late >= 10000 || late < -10000) {  // the clock jumped: start the schedule afresh
        m_nextFlush = nowMs;
        late = 0;
    }
    if (late >= 0) {
        m_nextFlush += m_interval;
        if (Diff(nowMs, m_nextFlush) >= 0) {
            m_nextFlush = nowMs + m_interval;
        }
        Flush();
    }
}

std::uint32_t Kcp::DueIn(std::uint32_t nowMs) const {
    if (!m_updated) {
        return 0;
    }
    const std::int32_t early = Diff(m_nextFlush, nowMs);
    if (early <= 0 || early >= 10000) {  // due, or a clock jump that the next Update restarts
        return 0;
    }
    return std::min(static_cast<std::uint32_t>(early), m_interval);
}

std::uint32_t Kcp::SendWindowNow() const {
    const std::uint32_t window = std::min(m_sendWindow, m_remoteWindow);
    return m_noCongestionControl ? window : std::min(window, m_congestionWindow);
}

bool Kcp::FlushOpenedWindow() {
    if (!m_updated || !m_heldByWindow || Diff(m_sendNext, m_sendUna + SendWindowNow()) >= 0) {
        return false;
    }
    Flush();
    return true;
}

std::uint16_t Kcp::FreeWindow() const {
    const std::size_t queued = m_receiveQueue.size();
    return queued < m_receiveWindow ? static_cast<std::uint16_t>(m_receiveWindow - queued) : 0;
}

void Kcp::Flush() {
    const std::uint16_t wnd = FreeWindow();

    for (const PendingAck& ack : m_acks) {
        EmitHeadOnly(Ack, ack.ts, ack.sn);
    }
    m_acks.clear();

    if (m_remoteWindow == 0) {
        if (m_probeWait == 0) {
            m_probeWait = kProbeInitialWait;
            m_probeAt = m_current + m_probeWait;
        } else if (Diff(m_current, m_probeAt) >= 0) {
            m_probeWait = std::min(m_probeWait + m_probeWait / 2, kProbeMaxWait);
            m_probeAt = m_current + m_probeWait;
            m_askWindow = true;
        }
    } else {
        m_probeWait = 0;
        m_probeAt = 0;
    }
    if (m_askWindow) {
        EmitHeadOnly(WindowAsk, 0, 0);
    }
    if (m_tellWindow) {
        EmitHeadOnly(WindowTell, 0, 0);
    }
    m_askWindow = false;
    m_tellWindow = false;

    const std::uint32_t window = SendWindowNow();
    while (!m_sendQueue.empty() && Diff(m_sendNext, m_sendUna + window) < 0) {
        Segment seg = std::move(m_sendQueue.front());
        m_sendQueue.pop_front();
        seg.sn = m_sendNext++;
        m_sendBuffer.push_back(std::move(seg));
    }
    m_heldByWindow = !m_sendQueue.empty();

    const std::uint32_t resendAfter = m_fastResend > 0 ? m_fastResend : UINT32_MAX;
    bool timedOut = false;
    bool fastResent = false;
    for (Segment& seg : m_sendBuffer) {
        bool send = false;
        if (seg.transmissions == 0) {
            send = true;
            seg.rto = static_cast<std::uint32_t>(m_rto);
            // Without no-delay the first deadline has an eighth to spare, so an acknowledgement
            // that is merely a little late does not count as a loss.
            seg.resendAt = m_current + seg.rto + (m_nodelay == 0 ? seg.rto / 8 : 0);
        } else if (Diff(m_current, seg.resendAt) >= 0) {
            send = true;
            seg.rto = std::min<std::uint32_t>(seg.rto + TimeoutGrowth(seg.rto), kMaxRto);
            seg.resendAt = m_current + seg.rto;
            timedOut = true;
        } else if (seg.fastAck >= resendAfter && seg.transmissions < kFastResendTransmissionLimit) {
            send = true;
            seg.fastAck = 0;
            seg.resendAt = m_current + seg.rto;
            fastResent = true;
        }
        if (send) {
            ++seg.transmissions;
            seg.ts = m_current;
            seg.wnd = wnd;
            seg.una = m_receiveNext;
            Emit(seg);
            if (seg.transmissions >= kDeadLinkTransmissions) {
                m_dead = true;
            }
        }
    }
    EndDatagram();

    if (!m_noCongestionControl) {
        // A flush that both timed out and fast-resent halves the window once, from the size it
        // had when this flush began.
        if (timedOut) {
            m_slowStartThreshold = std::max(window / 2, kMinSlowStartThreshold);
            m_congestionWindow = 1;
            m_congestionBytes = m_mss;
        } else if (fastResent) {
            const std::uint32_t inFlight = m_sendNext - m_sendUna;
            m_slowStartThreshold = std::max(inFlight / 2, kMinSlowStartThreshold);
            m_congestionWindow = m_slowStartThreshold + resendAfter;
            m_congestionBytes = m_congestionWindow * m_mss;
        }
    }
}

std::uint32_t Kcp::TimeoutGrowth(std::uint32_t segmentRto) const {
    switch (m_nodelay) {
        case 0:  // doubles at least
            return std::max(segmentRto, static_cast<std::uint32_t>(m_rto));
        case 1:  // x1.5
            return segmentRto / 2;
        default:  // half of the connection's current estimate
            return static_cast<std::uint32_t>(m_rto) / 2;
    }
}

void Kcp::Emit(const Segment& seg) {
    if (!m_datagram.empty() && m_datagram.size() + kOverhead + seg.data.size() > m_mtu) {
        EndDatagram();
    }
    const std::size_t start = m_datagram.size();
    m_datagram.resize(start + kOverhead + seg.data.size());
    std::uint8_t* p = Write32(m_datagram.data() + start, m_conv);
    *p++ = seg.cmd;
    *p++ = seg.frg;
    *p++ = static_cast<std::uint8_t>(seg.wnd);
    *p++ = static_cast<std::uint8_t>(seg.wnd >> 8);
    p = Write32(p, seg.ts);
    p = Write32(p, seg.sn);
    p = Write32(p, seg.una);
    p = Write32(p, static_cast<std::uint32_t>(seg.data.size()));
    if (!seg.data.empty()) {
        std::memcpy(p, seg.data.data(), seg.data.size());
    }
}

void Kcp::EmitHeadOnly(std::uint8_t cmd, std::uint32_t ts, std::uint32_t sn) {
    Segment seg;
    seg.cmd = cmd;
    seg.wnd = FreeWindow();
    seg.ts = ts;
    seg.sn = sn;
    seg.una = m_receiveNext;
    Emit(seg);
}

void Kcp::EndDatagram() {
    if (m_datagram.empty()) {
        return;
    }
    if (m_output) {
        m_output(std::span<const std::uint8_t>(m_datagram.data(), m_datagram.size()));
    }
    m_datagram.clear();
}

}  // namespace kestrow::net::kcp
