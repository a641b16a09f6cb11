// What tweens cost per frame: 10,000 tweens running at once (position, scale and shake), next to
// the same moves written by hand in an Update of each object's component, the cheapest way to move
// 10,000 objects every frame. Heap allocations per frame are reported beside the time; the goal
// for a steady set of tweens is none.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tween.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::engine;
namespace tw = kestrow::engine::tween;

constexpr int kCount = 10000;
constexpr double kFrame = 1.0 / 30.0;

// The baseline: a component that ping-pongs its object's position with the same ease.
class HandMover final : public Component {
public:
    float elapsed = 0.0f;

protected:
    void Update() override {
        elapsed += Time::deltaTime();
        const float t = Mathf::PingPong(elapsed, 1.0f);
        const float eased = -t * (t - 2.0f);
        transform().SetLocalPosition(Vector3::LerpUnclamped(Vector3::zero(), Vector3(1, 2, 3), eased));
    }
};

struct Setup {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Engine> engine;
    Setup() {
        EngineConfig config;
        config.clock = clock;
        engine = std::make_unique<Engine>(config);
    }
    void Frame() {
        clock->Advance(kFrame);
        engine->Frame();
    }
};

template <class Body>
void RunFrames(benchmark::State& state, Setup& setup, Body&&) {
    setup.Frame();  // first steps (start values read) happen outside the measured frames
    setup.Frame();
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        setup.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    state.counters["allocs/frame"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_HandWrittenMoves(benchmark::State& state) {
    Setup setup;
    for (int i = 0; i < kCount; ++i) {
        GameObject::Create("mover").AddComponent<HandMover>();
    }
    RunFrames(state, setup, 0);
}
BENCHMARK(BM_HandWrittenMoves)->Unit(benchmark::kMicrosecond);

// Every object moves with a yoyo position tween; state.range(0) picks the mix of kinds.
void BM_Tweens(benchmark::State& state) {
    Setup setup;
    const bool mixed = state.range(0) != 0;
    for (int i = 0; i < kCount; ++i) {
        Transform& t = GameObject::Create("tweened").transform();
        if (!mixed || i % 3 == 0) {
            tw::LocalMove(t, Vector3(1, 2, 3), 1.0f).SetLoops(-1, tw::LoopType::Yoyo);
        } else if (i % 3 == 1) {
            tw::Scale(t, 2.0f, 0.5f).SetEase(tw::Ease::OutBack).SetLoops(-1, tw::LoopType::Restart);
        } else {
            tw::ShakeRotation(t, 1.0f, Vector3(0, 30, 0)).SetLoops(-1);
        }
    }
    RunFrames(state, setup, 0);
}
BENCHMARK(BM_Tweens)->Arg(0)->Arg(1)->ArgName("mixed")->Unit(benchmark::kMicrosecond);

// 1,000 sequences of ten tweens each (10,000 tweens), looping.
void BM_Sequences(benchmark::State& state) {
    Setup setup;
    for (int i = 0; i < kCount / 10; ++i) {
        tw::Sequence seq = tw::NewSequence();
        for (int k = 0; k < 10; ++k) {
            Transform& t = GameObject::Create("step").transform();
            seq.Join(tw::LocalMove(t, Vector3(1, 0, 0), 0.5f));
        }
        seq.SetLoops(-1, tw::LoopType::Yoyo);
    }
    RunFrames(state, setup, 0);
}
BENCHMARK(BM_Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
