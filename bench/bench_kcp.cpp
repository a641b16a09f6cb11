// Battle traffic over a simulated link: 60 messages a second of 200 bytes, 10% loss each way,
// 50 ms one-way delay, both ends stepped every 5 ms as the KCP thread does. Beside it, round trips
// per setting (default, normal, fast, battle): one message every 20 ms echoed back over a link of
// 10% loss and 60-125 ms round trips, the compatibility check of the protocol notes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/kcp/Kcp.h"
#include "tests/net/kcp/SimulatedLink.h"
#include "tests/support/CountingAllocator.h"

namespace {

using kestrow::net::kcp::Kcp;
using kestrow::net::kcp::ReceiveStatus;
using kestrow::net::testing::KcpLink;

// Two measurements run on virtual time, so results come from counted milliseconds of a simulated
// link and not from the wall clock. Simulate() pushes a fixed schedule of numbered messages from A
// to B and adds latencies and byte counts to a Run that BM_KcpBattleTrafficLatency keeps across
// iterations and turns into percentiles. BM_KcpRoundTripByMode instead configures both ends from a
// row of kModes and times echoes. In both, the sender writes a number into the payload and the
// receiving side reads it back to work out the elapsed time.
constexpr std::uint32_t kStepMs = 5;
constexpr std::uint32_t kMessageBytes = 200;
constexpr std::uint32_t kMessagesPerSecond = 60;
constexpr std::uint32_t kSeconds = 60;

// Totals pooled over the iterations of one benchmark; Simulate() appends and never clears.
struct Run {
    std::vector<std::uint32_t> latencies;
    std::uint64_t wireBytes = 0;
    std::uint64_t deliveredBytes = 0;
};

void Simulate(std::uint64_t seed, Run& run) {
    KcpLink link({.lossPercent = 10, .minDelayMs = 50, .maxDelayMs = 50}, seed);
    constexpr std::uint32_t kMessages = kMessagesPerSecond * kSeconds;
    std::vector<std::uint8_t> message(kMessageBytes, 0x5A);
    std::vector<std::uint8_t> received(kMessageBytes);

    std::uint32_t sent = 0;
    std::uint32_t delivered = 0;
    // Ends once the 3600 messages are in, or at 120,000 ms: 60 s of sending plus 60 s for late
    // retransmissions. A message that misses the cap leaves no latency sample.
    for (std::uint32_t now = 0; delivered < kMessages && now < (kSeconds + 60) * 1000; now += kStepMs) {
        // Message n is due at n * 1000 / 60 ms, rounded down. Message 1 is due at 16 and goes out
        // in the step at 20, so a step can owe more than one message after rounding; hence a loop.
        while (sent < kMessages && sent * 1000 / kMessagesPerSecond <= now) {
            std::memcpy(message.data(), &sent, sizeof sent);
            link.A().Send(message);
            ++sent;
        }
        link.Step(kStepMs);
        while (link.B().Receive(received).status == ReceiveStatus::Ok) {
            std::uint32_t index = 0;
            std::memcpy(&index, received.data(), sizeof index);
            // Latency runs from the due time, not from the Send() call, so the wait for the next 5
            // ms step counts too. Index 3 was due at 50; read at 105 it gives 55 ms.
            run.latencies.push_back(link.Now() - index * 1000 / kMessagesPerSecond);
            run.deliveredBytes += kMessageBytes;
            ++delivered;
        }
    }
    // Both directions count, so what B sends back is part of the cost.
    run.wireBytes += link.AToB().BytesSent() + link.BToA().BytesSent();
}

// Partially reorders the caller's values but keeps them all, so repeated calls on one vector stay
// valid. The fraction must lie in 0 to 1; the position is cut down to a whole index: 3600 values
// at 0.99 give 3563.01, so index 3563.
double Percentile(std::vector<std::uint32_t>& values, double fraction) {
    // With no values, size() - 1 would wrap around to a huge unsigned number.
    if (values.empty()) {
        return 0;
    }
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

void BM_KcpBattleTrafficLatency(benchmark::State& state) {
    Run run;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        // A new seed per iteration varies the losses, while starting from 1 repeats the same
        // series in the next run.
        Simulate(seed++, run);
    }
    state.counters["p50_ms"] = Percentile(run.latencies, 0.50);
    state.counters["p99_ms"] = Percentile(run.latencies, 0.99);
    state.counters["max_ms"] = Percentile(run.latencies, 1.0);
    state.counters["wire_bytes_per_byte"] =
        run.deliveredBytes == 0
            ? 0.0
            : static_cast<double>(run.wireBytes) / static_cast<double>(run.deliveredBytes);
    state.counters["messages"] = static_cast<double>(run.latencies.size());
}

BENCHMARK(BM_KcpBattleTrafficLatency)->Unit(benchmark::kMillisecond);

struct Mode {
    const char* name;
    int nodelay;
    int intervalMs;
    int fastResend;
    bool noCongestionControl;
};

// The benchmark argument is an index into this table, so the order here decides which row a given
// argument measures.
constexpr Mode kModes[] = {
    {"default", 0, 10, 0, false},
    {"normal", 0, 10, 0, true},
    {"fast", 2, 10, 2, true},
    {"battle", 1, 20, 2, true},
};

// A sends its clock every 20 ms, B echoes each message; A takes the round trip of each echo.
void BM_KcpRoundTripByMode(benchmark::State& state) {
    const Mode& mode = kModes[state.range(0)];
    state.SetLabel(mode.name);
    constexpr std::uint32_t kEchoes = 1000;
    std::vector<std::uint32_t> roundTrips;
    std::uint64_t wireBytes = 0;
    std::uint64_t seed = 1;
    const kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        // Crossing the link both ways takes 30 + 30 to 62 + 62 ms before any retransmission.
        KcpLink link({.lossPercent = 10, .minDelayMs = 30, .maxDelayMs = 62}, seed++);
        for (Kcp* end : {&link.A(), &link.B()}) {
            end->SetNoDelay(mode.nodelay, mode.intervalMs, mode.fastResend, mode.noCongestionControl);
            end->SetWindows(128, 128);
        }
        std::vector<std::uint8_t> message(8);
        std::vector<std::uint8_t> received(64);
        std::uint32_t sent = 0;
        std::uint32_t echoed = 0;
        for (std::uint32_t now = 0; echoed < kEchoes && now < 600'000; now += 1) {
            // A plain if is enough: time moves 1 ms per pass and messages are 20 ms apart.
            if (sent < kEchoes && now >= sent * 20) {
                // Stamped from the link's clock because the arrival below is read from that same
                // clock.
                const std::uint32_t at = link.Now();
                std::memcpy(message.data(), &at, sizeof at);
                link.A().Send(message);
                ++sent;
            }
            link.Step(1);
            while (link.B().Receive(received).status == ReceiveStatus::Ok) {
                // The buffer holds 64 bytes; the span cuts the echo to the 8 that make up a
                // message.
                link.B().Send(std::span(received.data(), message.size()));
            }
            while (link.A().Receive(received).status == ReceiveStatus::Ok) {
                std::uint32_t at = 0;
                std::memcpy(&at, received.data(), sizeof at);
                roundTrips.push_back(link.Now() - at);
                ++echoed;
            }
        }
        wireBytes += link.AToB().BytesSent() + link.BToA().BytesSent();
    }
    double sum = 0;
    for (const std::uint32_t rtt : roundTrips) {
        sum += rtt;
    }
    state.counters["avg_rtt_ms"] = roundTrips.empty() ? 0.0 : sum / static_cast<double>(roundTrips.size());
    state.counters["max_rtt_ms"] =
        roundTrips.empty() ? 0.0 : *std::max_element(roundTrips.begin(), roundTrips.end());
    state.counters["wire_bytes"] = static_cast<double>(wireBytes) / static_cast<double>(state.iterations());
    // The counter starts before the loop, so building the link and buffers and growing roundTrips
    // are included.
    state.counters["allocs"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
    // A value under 1000 means the 600,000 ms cap ended some iteration early.
    state.counters["echoes"] =
        static_cast<double>(roundTrips.size()) / static_cast<double>(state.iterations());
}

// DenseRange includes its upper end, so 0 to 3 covers the four rows of kModes; a new row needs a
// higher bound.
BENCHMARK(BM_KcpRoundTripByMode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
