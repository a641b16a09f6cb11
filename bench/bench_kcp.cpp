// Battle traffic over a simulated link: 60 messages a second of 200 bytes, 10% loss each way,
// 50 ms one-way delay, both ends stepped every 5 ms as the KCP thread does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/kcp/Kcp.h"
#include "tests/net/kcp/SimulatedLink.h"

namespace {

using kestrow::net::kcp::Kcp;
using kestrow::net::kcp::ReceiveStatus;
using kestrow::net::testing::KcpLink;

constexpr std::uint32_t kStepMs = 5;
constexpr std::uint32_t kMessageBytes = 200;
constexpr std::uint32_t kMessagesPerSecond = 60;
constexpr std::uint32_t kSeconds = 60;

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
    for (std::uint32_t now = 0; delivered < kMessages && now < (kSeconds + 60) * 1000; now += kStepMs) {
        while (sent < kMessages && sent * 1000 / kMessagesPerSecond <= now) {
            std::memcpy(message.data(), &sent, sizeof sent);
            link.A().Send(message);
            ++sent;
        }
        link.Step(kStepMs);
        while (link.B().Receive(received).status == ReceiveStatus::Ok) {
            std::uint32_t index = 0;
            std::memcpy(&index, received.data(), sizeof index);
            run.latencies.push_back(link.Now() - index * 1000 / kMessagesPerSecond);
            run.deliveredBytes += kMessageBytes;
            ++delivered;
        }
    }
    run.wireBytes += link.AToB().BytesSent() + link.BToA().BytesSent();
}

double Percentile(std::vector<std::uint32_t>& values, double fraction) {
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

}  // namespace
