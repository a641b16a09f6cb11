// The late frame's UI work: the screen check, 200 queued shows and hides applied, and 50 touch
// listeners in a pinch, beside an empty frame. Reports the allocations per steady frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/ui/UIConfig.h"
#include "app/ui/UIShowQueue.h"
#include "engine/GameObject.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/UIEventListener.h"

namespace {

using kestrow::engine::GameObject;
using kestrow::engine::Vector2;
using kestrow::ui::PointerEventData;
using kestrow::ui::UITouchListener;

// Drives the UI calls directly instead of stepping the engine, so the measured time holds the
// screen check, the show queue and the drag handlers without the rest of a frame. The constructor
// builds the objects, puts two fingers down on each listener and runs one warming Frame. Later
// frames alternate through flip, so the work repeats with a period of two and nothing drifts over
// a long run.
constexpr int kShows = 200;
constexpr int kListeners = 50;

struct LateUiScene {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    std::vector<GameObject*> shown;
    std::vector<UITouchListener*> listeners;
    PointerEventData first, second;
    float zoom = 0.0f;
    bool flip = false;

    LateUiScene() {
        for (int i = 0; i < kShows; ++i) {
            shown.push_back(&GameObject::Create("Shown"));
        }
        for (int i = 0; i < kListeners; ++i) {
            auto& touch = GameObject::Create("Pad").AddComponent<UITouchListener>();
            // The handler captures this, so the scene must stay at one address while its listeners
            // are in use.
            touch.onFingerScroll = [this](float f) { zoom += f; };
            listeners.push_back(&touch);
        }
        first.pointerId = 1;
        first.position = {0, 0};
        second.pointerId = 2;
        second.position = {100, 50};
        // Both pointers go down on each listener before the first drag, since a pinch needs two
        // fingers.
        for (UITouchListener* touch : listeners) {
            touch->OnPointerDown(first);
            touch->OnPointerDown(second);
        }
        kestrow::app::UIConfig::CheckUpdateScreenParameters();
        Frame();  // the queue and the listeners reach their steady capacity
    }

    void Frame() {
        kestrow::app::UIConfig::CheckUpdateScreenParameters();
        flip = !flip;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // With flip true the even objects get true and the odd ones false; the next frame
            // swaps them, so each request is the opposite of that object's last one.
            kestrow::app::UIShowQueue::ShowTransform(shown[i]->transform(), (i % 2 == 0) == flip);
        }
        // The second finger moves from (100, 50) to (110, 55) and back, while the first stays at
        // (0, 0), so the distance between them changes on each frame.
        second.delta = flip ? Vector2{10, 5} : Vector2{-10, -5};
        second.position = second.position + second.delta;
        for (UITouchListener* touch : listeners) {
            touch->OnDrag(second);
        }
        kestrow::app::UIShowQueue::UpdateShowTransform();
    }
};

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// Builds the full scene as well, so both benchmarks run with the same objects alive, but its loop
// makes just the screen check.
void BM_LateUiFrameEmpty(benchmark::State& state) {
    LateUiScene scene;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        kestrow::app::UIConfig::CheckUpdateScreenParameters();
        benchmark::ClobberMemory();
    }
    Report(state, allocations);
}
BENCHMARK(BM_LateUiFrameEmpty);

void BM_LateUiFrameShowsAndPinch(benchmark::State& state) {
    LateUiScene scene;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.zoom);
    }
    Report(state, allocations);
}
BENCHMARK(BM_LateUiFrameShowsAndPinch);

}  // namespace
