// A steady UI frame with 100 tweeners stepped by their owners and 100 alpha fades under way,
// beside an empty frame of the same engine. Reports the allocations per steady frame (goal 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GameObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "ui/Fade.h"
#include "ui/Tweener.h"

namespace {

using kestrow::engine::GameObject;
using kestrow::ui::FadeAlpha;
using kestrow::ui::Tweener;

// Runs the same Frame over two versions of one scene, so the gap between the two benchmarks is
// what the tweeners and fades add to a bare engine step. The constructor does the filling and
// warming. Each benchmark creates its allocation counter after the scene, which keeps the set-up
// out of the reported figure.
constexpr int kTweeners = 100;
constexpr int kFades = 100;

struct TweenScene {
    // Declared first, so it is destroyed after the lists, whose fade pointers refer to objects
    // made while it runs.
    kestrow::testing::EngineHarness harness;
    std::vector<Tweener> tweeners;
    std::vector<FadeAlpha*> fades;
    float sum = 0.0f;

    explicit TweenScene(bool populated) {
        if (populated) {
            tweeners.reserve(kTweeners);
            for (int i = 0; i < kTweeners; ++i) {
                // Cycles through the method values 0 to 40; i = 41 starts again at 0, so 100
                // tweeners use each value at least twice.
                const auto method = static_cast<kestrow::app::TweenerMethod>(i % 41);
                tweeners.emplace_back(method, i % 2 == 0 ? Tweener::Style::PingPong : Tweener::Style::Loop);
                // The last argument runs from 0.5 for i = 0 to 1.49 for i = 99, so no two tweeners
                // share it.
                tweeners.back().Begin(0.0f, 1.0f, 0.5f + 0.01f * static_cast<float>(i));
            }
            for (int i = 0; i < kFades; ++i) {
                auto& fade = GameObject::Create("Faded").AddComponent<FadeAlpha>();
                fade.fadeInDuration = 1.0e6f;  // under way for the whole run
                fades.push_back(&fade);
            }
            // The new components get one engine frame before FadeIn is called on them.
            harness.Step();
            for (FadeAlpha* fade : fades) {
                fade->FadeIn();
            }
        }
        harness.Step();  // every record and list at its steady size
    }

    void Frame() {
        for (Tweener& tween : tweeners) {
            // Tweeners are plain values here, not components, so the engine step below does not
            // advance them.
            tween.ActiveUpdate(static_cast<float>(kestrow::testing::EngineHarness::kFrame));
            sum += tween.GetCurrentValue();
        }
        harness.Step();
    }
};

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_SpriteFrameTweensEmpty(benchmark::State& state) {
    TweenScene scene(false);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
    }
    Report(state, allocations);
}
BENCHMARK(BM_SpriteFrameTweensEmpty);

void BM_SpriteFrameTweensAndFades(benchmark::State& state) {
    TweenScene scene(true);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.sum);
    }
    Report(state, allocations);
}
BENCHMARK(BM_SpriteFrameTweensAndFades);

}  // namespace
