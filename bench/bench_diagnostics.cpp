// The diagnostics' cost on an idle frame: the debug overlay hidden while battle code makes its 20
// debug draws a frame, and the version overlay hidden, against the same engine frame bare.
// Goal: no allocation a frame, within 5 us of the bare frame.
#include <benchmark/benchmark.h>

#include "app/ui/DebugUI.h"
#include "diagnostics/VersionInfo.h"
#include "engine/GameObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"

namespace {

using namespace kestrow;

void ReportAllocations(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_BareEngineFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    harness.StepFrames(3);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_BareEngineFrame);

void BM_DiagnosticsIdleFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    engine::GameObject::Create("DebugUI").AddComponent<app::DebugUI>();
    auto& version = engine::GameObject::Create("VersionInfo").AddComponent<diagnostics::VersionInfo>();
    version.SetServices({});
    harness.StepFrames(3);
    const engine::Color red{1, 0, 0, 1};
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            app::DebugUI::DrawCircle(app::TCircle(100, 100, 20), red);
            app::DebugUI::DrawRect(app::TRect(100, 100, 40, 40), red, "aim");
            app::DebugUI::DrawLine({0, 0}, {10, 10}, red);
            app::DebugUI::DrawEllipse(app::TEllipse(50, 50, 20, 10), red, "lock");
        }
        benchmark::DoNotOptimize(app::DebugUI::IsShow());
        harness.Step();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_DiagnosticsIdleFrame);

}  // namespace
