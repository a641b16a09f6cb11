#pragma once

// A deterministic lossy datagram link between two KCP endpoints, stepped by the caller's clock.

#include <array>
#include <cstdint>
#include <queue>
#include <span>
#include <vector>

#include "net/kcp/Kcp.h"

namespace kestrow::net::testing {

// Seeded generator with the same sequence on every platform (the standard library's
// distributions differ between implementations).
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough in [0, bound) for the small bounds of a test.
    std::uint32_t Below(std::uint32_t bound) {
        return bound == 0 ? 0 : static_cast<std::uint32_t>(Next() % bound);
    }
    bool Percent(std::uint32_t percent) { return Below(100) < percent; }

private:
    std::uint64_t m_state;
};

struct LinkSettings {
    std::uint32_t lossPercent = 0;
    std::uint32_t minDelayMs = 10;
    std::uint32_t maxDelayMs = 10;  // a spread above minDelayMs reorders datagrams
    std::uint32_t duplicatePercent = 0;
};

// One direction of the link.
class SimulatedPipe {
public:
    SimulatedPipe(LinkSettings settings, std::uint64_t seed) : m_settings(settings), m_rng(seed) {}

    void Send(std::span<const std::uint8_t> datagram, std::uint32_t now) {
        ++m_datagramsSent;
        m_bytesSent += datagram.size();
        CountCommands(datagram);
        const int copies = m_rng.Percent(m_settings.duplicatePercent) ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            if (m_rng.Percent(m_settings.lossPercent)) {
                continue;
            }
            const std::uint32_t delay =
                m_settings.minDelayMs + m_rng.Below(m_settings.maxDelayMs - m_settings.minDelayMs + 1);
            m_inFlight.push({now + delay, m_order++, {datagram.begin(), datagram.end()}});
        }
    }

    // Datagrams due by `now`, earliest first. Times are compared by wrapping distance.
    template <typename Sink>
    void DeliverDue(std::uint32_t now, Sink&& sink) {
        while (!m_inFlight.empty() && static_cast<std::int32_t>(now - m_inFlight.top().at) >= 0) {
            Datagram next = m_inFlight.top();
            m_inFlight.pop();
            sink(std::span<const std::uint8_t>(next.bytes));
        }
    }

    std::uint64_t DatagramsSent() const { return m_datagramsSent; }
    std::uint64_t BytesSent() const { return m_bytesSent; }
    // Segments of each command carried so far (including lost copies).
    std::uint64_t Segments(std::uint8_t cmd) const { return m_commands[cmd]; }

private:
    struct Datagram {
        std::uint32_t at;
        std::uint64_t order;
        std::vector<std::uint8_t> bytes;
    };
    struct Later {
        bool operator()(const Datagram& a, const Datagram& b) const {
            const auto d = static_cast<std::int32_t>(a.at - b.at);
            return d != 0 ? d > 0 : a.order > b.order;
        }
    };

    void CountCommands(std::span<const std::uint8_t> datagram) {
        for (std::size_t off = 0; datagram.size() - off >= kcp::Kcp::kOverhead;) {
            const std::uint8_t* p = datagram.data() + off;
            ++m_commands[p[4]];
            const std::uint32_t len =
                p[20] | p[21] << 8 | p[22] << 16 | static_cast<std::uint32_t>(p[23]) << 24;
            off += kcp::Kcp::kOverhead + len;
            if (off > datagram.size()) {
                break;
            }
        }
    }

    LinkSettings m_settings;
    SplitMix m_rng;
    std::priority_queue<Datagram, std::vector<Datagram>, Later> m_inFlight;
    std::uint64_t m_order = 0;
    std::uint64_t m_datagramsSent = 0;
    std::uint64_t m_bytesSent = 0;
    std::array<std::uint64_t, 256> m_commands{};
};

// Two endpoints with the battle connection's settings, joined by a simulated link. Each step
// delivers what is due, then updates both ends, as the socket and KCP threads would.
class KcpLink {
public:
    KcpLink(LinkSettings settings, std::uint64_t seed, std::uint32_t startMs = 0, std::uint32_t convA = 10,
            std::uint32_t convB = 10)
        : m_now(startMs),
          m_aToB(settings, seed * 2 + 1),
          m_bToA(settings, seed * 2 + 2),
          m_a(convA, [this](std::span<const std::uint8_t> d) { m_aToB.Send(d, m_now); }),
          m_b(convB, [this](std::span<const std::uint8_t> d) { m_bToA.Send(d, m_now); }) {
        for (kcp::Kcp* end : {&m_a, &m_b}) {
            end->SetNoDelay(1, 20, 2, true);
            end->SetMtu(1400);
        }
    }

    KcpLink(const KcpLink&) = delete;
    KcpLink& operator=(const KcpLink&) = delete;

    void Step(std::uint32_t ms) {
        m_now += ms;
        m_aToB.DeliverDue(m_now, [this](std::span<const std::uint8_t> d) { m_b.Input(d); });
        m_bToA.DeliverDue(m_now, [this](std::span<const std::uint8_t> d) { m_a.Input(d); });
        m_a.Update(m_now);
        m_b.Update(m_now);
    }

    kcp::Kcp& A() { return m_a; }
    kcp::Kcp& B() { return m_b; }
    const SimulatedPipe& AToB() const { return m_aToB; }
    const SimulatedPipe& BToA() const { return m_bToA; }
    std::uint32_t Now() const { return m_now; }

private:
    std::uint32_t m_now;
    SimulatedPipe m_aToB;
    SimulatedPipe m_bToA;
    kcp::Kcp m_a;
    kcp::Kcp m_b;
};

}  // namespace kestrow::net::testing
