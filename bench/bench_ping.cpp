// One battle-server ping round (ten datagrams, each echoed by a loopback ping port, then the
// round's totals) through the measuring item, next to the same ten round trips on a plain
// connected UDP socket. Heap allocations per round are reported beside the time.
#include <benchmark/benchmark.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include <array>
#include <memory>
#include <thread>

#include "engine/Clock.h"
#include "net/ping/PingMessages.h"
#include "net/ping/ServerPingItem.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/UdpEchoPeer.h"
#include "tests/support/CountingAllocator.h"

namespace {

using kestrow::testing::AllocationCounter;

void ReportAllocations(benchmark::State& state, const AllocationCounter& counter) {
    state.counters["allocs_per_round"] =
        benchmark::Counter(static_cast<double>(counter.Count()), benchmark::Counter::kAvgIterations);
}

// Every message sent in the round has its echo.
bool AllAnswered(const kestrow::net::ServerPingItem& item) {
    for (int i = 0; i < kestrow::net::PingMessages::MAX_PING_MESSAGES; ++i) {
        if (item.IsStarted(i) && !item.IsReceived(i)) {
            return false;
        }
    }
    return true;
}

void BM_PingRound(benchmark::State& state) {
    kestrow::testing::UdpEchoPeer peer;
    peer.SetAutoEcho(true);
    asio::io_context io;
    auto work = asio::make_work_guard(io);
    std::thread thread([&io] { io.run(); });
    auto clock = std::make_shared<kestrow::engine::ManualClock>();
    kestrow::net::ServerPingItem item(std::make_shared<const kestrow::net::PingMessages>(), io, clock);
    message::BattleServer server;
    server.set_ip(peer.Address());
    server.set_udppingport(peer.Port());
    item.SetData(server);
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    item.Update(0.1f);  // the first round opens its socket and sends its first message
    AllocationCounter counter(AllocationCounter::Scope::AllThreads);
    // One iteration is one round period of 6 s in frames of 0.1 s: ten sends, each after the
    // echoes of those before, the wait for late echoes, the totals, the idle frames.
    for (auto _ : state) {
        for (int frame = 0; frame < 60; ++frame) {
            kestrow::testing::PumpUntil([] {}, [&] { return !item.IsConnected() || AllAnswered(item); });
            clock->Advance(0.1);
            item.Update(0.1f);
        }
        benchmark::DoNotOptimize(item.GetPing());
    }
    ReportAllocations(state, counter);
    item.Reset(true);
    work.reset();
    io.stop();
    thread.join();
}
BENCHMARK(BM_PingRound)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: ten blocking round trips of 8 bytes on a connected socket.
void BM_PlainUdpTenRoundTrips(benchmark::State& state) {
    kestrow::testing::UdpEchoPeer peer;
    peer.SetAutoEcho(true);
    asio::io_context io;
    asio::ip::udp::socket socket(io);
    socket.open(asio::ip::udp::v4());
    socket.connect({asio::ip::make_address(peer.Address()), static_cast<unsigned short>(peer.Port())});
    std::array<std::uint8_t, 8> out{1, 2, 3, 4, 5, 6, 7, 8};
    std::array<std::uint8_t, 24> in{};
    AllocationCounter counter(AllocationCounter::Scope::AllThreads);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            socket.send(asio::buffer(out));
            benchmark::DoNotOptimize(socket.receive(asio::buffer(in)));
        }
    }
    ReportAllocations(state, counter);
}
BENCHMARK(BM_PlainUdpTenRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
