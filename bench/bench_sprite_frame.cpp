// A steady UI frame of pooled sprites: 200 images shown through the sprite atlas service, some
// of them waiting on atlas loads still under way, beside an empty frame. Reports the allocations
// per steady frame (goal 0).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/CountingAllocator.h"
#include "ui/Image.h"

namespace {

using kestrow::engine::GameObject;

constexpr int kImages = 200;
constexpr int kWaiting = 20;  // of the 200, on atlases whose loads have not answered

struct SpriteScene {
    kestrow::testing::SpriteRig rig;
    std::vector<kestrow::ui::Image*> images;

    explicit SpriteScene(int count) {
        std::vector<std::string> index;
        std::vector<std::string> shown;
        for (int i = 0; i < 50; ++i) {
            const std::string name = "icon_" + std::to_string(i);
            index.push_back("g" + std::to_string(i) + "." + name + ".common.8.8");
            shown.push_back(name);
        }
        index.push_back("w1.far_a.far.8.8");
        index.push_back("w2.far_b.later.8.8");
        rig.WriteIndex(index);
        rig.WriteAtlas("common", 512, 512, shown);
        rig.Start();
        for (int i = 0; i < count; ++i) {
            GameObject& go = GameObject::Create("Icon");
            go.AddComponent<kestrow::engine::ui::RectTransform>();
            images.push_back(&go.AddComponent<kestrow::ui::Image>());
        }
        for (int i = 0; i < count - kWaiting && i < count; ++i) {
            images[static_cast<std::size_t>(i)]->SetSprite(shown[static_cast<std::size_t>(i) % shown.size()],
                                                           false);
        }
        rig.harness.Step();  // the adapters start and ask
        rig.Frame();         // common arrives
        // The rest wait on atlases whose loads stay under way: the loader is not stepped again.
        for (int i = count - kWaiting; i >= 0 && i < count; ++i) {
            images[static_cast<std::size_t>(i)]->SetSprite(i % 2 == 0 ? "far_a" : "far_b", false);
        }
        Frame();
        Frame();
    }

    void Frame() {
        rig.harness.Step();
        rig.proxy().Update();
        // Tweeners and fades step here once they exist.
    }
};

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_SpriteFrameEmpty(benchmark::State& state) {
    SpriteScene scene(0);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
    Report(state, allocations);
}
BENCHMARK(BM_SpriteFrameEmpty);

void BM_SpriteFramePooledImages(benchmark::State& state) {
    SpriteScene scene(kImages);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.images.data());
    }
    benchmark::DoNotOptimize(scene.rig.proxy().PendingLoadCount());
    Report(state, allocations);
}
BENCHMARK(BM_SpriteFramePooledImages);

// The tweeners and fades frame goes here: BM_SpriteFrameTweens.

}  // namespace
