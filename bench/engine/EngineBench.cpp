// What the engine layer costs per frame: one frame of 10,000 components that update.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

using namespace kestrow::engine;

class Spinner final : public Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 90.0f * 0.0333f; }
    void FixedUpdate() override { angle *= 0.999f; }
};

void BM_FrameOfUpdatingComponents(benchmark::State& state) {
    auto clock = std::make_shared<ManualClock>();
    EngineConfig config;
    config.clock = clock;
    Engine engine(config);
    const auto count = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    for (int i = 0; i < count / perObject; ++i) {
        GameObject& go = GameObject::Create("spinner");
        for (int c = 0; c < perObject; ++c) {
            go.AddComponent<Spinner>();
        }
    }
    clock->Advance(1.0 / 30.0);
    engine.Frame();  // Start runs here, outside the measured frames
    for (auto _ : state) {
        clock->Advance(1.0 / 30.0);
        engine.Frame();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// 10,000 components, one per object and ten per object.
BENCHMARK(BM_FrameOfUpdatingComponents)->Args({10000, 1})->Args({10000, 10})->Unit(benchmark::kMicrosecond);

}  // namespace
