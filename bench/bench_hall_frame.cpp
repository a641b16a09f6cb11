// The hall's frames on the whole client, logged in at the loopback hall server on a manual clock:
//   BM_EmptyWorldFrame  a frame of an engine whose world holds nothing, the bare engine frame;
//   BM_BareCanvasFrame  a frame of an engine holding one empty canvas, the baseline;
//   BM_SteadyHallFrame  a frame of the hall with home and the top bar open and nothing changing;
//   BM_IdleHallFrame    the same on the device a desktop run reports (`kestrow` on this machine:
//                       the quality its memory gives, so the text glow passes run), the hall a
//                       player's idle client steps;
//   BM_RestedHallFrame  the idle hall's frame after a frame period's sleep, as a paced run meets it:
//                       its caches gone cold and its core woken (the sleep is outside the timing);
//   BM_HomeFirstFrame, BM_ShopFirstFrame  the screen opened (closed before, outside the timing)
//                       and its first frame, from a warm start: its template was loaded and
//                       shown once before.
// Each reports the heap allocations per frame ("allocs") of the main thread.

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "app/modules/Modules.h"
#include "engine/ui/Canvas.h"
#include "framework/registry/GameFacade.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LoopbackHallClient.h"

namespace {

using namespace kestrow;
using kestrow::testing::LoopbackHallClient;

void ReportHallAllocations(benchmark::State& state, std::int64_t allocations) {
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// A client in the hall with home showing, its frames settled.
bool EnterBenchHall(LoopbackHallClient& loopback, bool desktopDevice = false) {
    loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                    .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                    .desktopDevice = desktopDevice});
    const bool entered = loopback.EnterHall([&] { return loopback.Shown(app::Modules::Home); });
    loopback.Frames(120);
    return entered;
}

void BM_EmptyWorldFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    harness.StepFrames(30);
    const kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    ReportHallAllocations(state, allocations.Count());
}
BENCHMARK(BM_EmptyWorldFrame);

void BM_BareCanvasFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    engine::ui::Canvas::Create("UI");
    harness.StepFrames(30);
    const kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    ReportHallAllocations(state, allocations.Count());
}
BENCHMARK(BM_BareCanvasFrame);

// The whole hall at rest, one frame an iteration; `desktop`: the desktop device; `rested`: each
// frame after a frame period's sleep, as the client's loop runs it.
void HallFrames(benchmark::State& state, bool desktop, bool rested) {
    LoopbackHallClient loopback;
    if (!EnterBenchHall(loopback, desktop)) {
        state.SkipWithError("the client did not reach the hall");
        return;
    }
    const kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        if (rested) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::microseconds(33333));
            state.ResumeTiming();
        }
        loopback.Frame();
    }
    ReportHallAllocations(state, allocations.Count());
}

void BM_SteadyHallFrame(benchmark::State& state) {
    HallFrames(state, false, false);
}
BENCHMARK(BM_SteadyHallFrame);

void BM_IdleHallFrame(benchmark::State& state) {
    HallFrames(state, true, false);
}
BENCHMARK(BM_IdleHallFrame);

void BM_RestedHallFrame(benchmark::State& state) {
    HallFrames(state, true, true);
}
BENCHMARK(BM_RestedHallFrame)->Iterations(150);

void FirstFrameOf(benchmark::State& state, const std::string& module) {
    LoopbackHallClient loopback;
    if (!EnterBenchHall(loopback)) {
        state.SkipWithError("the client did not reach the hall");
        return;
    }
    framework::GameFacade& registry = loopback.registry();
    registry.ShowModule(module);  // the warm start: loaded and shown once
    loopback.Frames(30);
    std::int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        registry.HideModule(module);
        loopback.Frames(2);
        state.ResumeTiming();
        const kestrow::testing::AllocationCounter counter;
        registry.ShowModule(module);
        loopback.Frame();
        allocations += counter.Count();
    }
    ReportHallAllocations(state, allocations);
}

void BM_HomeFirstFrame(benchmark::State& state) {
    FirstFrameOf(state, std::string(app::Modules::Home));
}
BENCHMARK(BM_HomeFirstFrame);

void BM_ShopFirstFrame(benchmark::State& state) {
    FirstFrameOf(state, std::string(app::Modules::Shop));
}
BENCHMARK(BM_ShopFirstFrame);

}  // namespace
