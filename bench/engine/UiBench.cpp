// What the canvas update costs per frame: 1,000 images in 100 vertical layout groups under one
// canvas. Measured: a steady frame with nothing changed, and a frame in which every group is
// marked for layout and every image changes colour (all layouts and meshes rebuilt). The
// baseline writes the same 1,000 quads into one vertex buffer by hand, the least any UI could do.
// Heap allocations per frame are reported beside the time; the goal for both frames is none.
// A third steady frame adds what a hall holds: one clipping mask over a column and 1,000 more
// images under closed (inactive) screens, which should cost the clipping pass next to nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::engine;
using namespace kestrow::engine::ui;

constexpr int kGroups = 100;
constexpr int kPerGroup = 10;
constexpr double kFrame = 1.0 / 30.0;

struct Scene {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Engine> engine;
    std::vector<VerticalLayoutGroup*> groups;
    std::vector<Image*> images;

    explicit Scene(bool hallLike = false) {
        EngineConfig config;
        config.clock = clock;
        engine = std::make_unique<Engine>(config);
        Canvas& canvas = Canvas::Create("Canvas");
        for (int g = 0; g < kGroups; ++g) {
            RectTransform& column = RectTransform::Create("Column", &canvas.rectTransform());
            column.SetSizeDelta({100.0f, 500.0f});
            auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
            group.SetSpacing(2.0f);
            groups.push_back(&group);
            for (int i = 0; i < kPerGroup; ++i) {
                RectTransform& cell = RectTransform::Create("Cell", &column);
                images.push_back(&cell.gameObject().AddComponent<Image>());
            }
        }
        if (hallLike) {
            groups.front()->gameObject().AddComponent<RectMask2D>();
            for (int g = 0; g < kGroups; ++g) {
                RectTransform& closed = RectTransform::Create("Closed", &canvas.rectTransform());
                for (int i = 0; i < kPerGroup; ++i) {
                    RectTransform& cell = RectTransform::Create("Cell", &closed);
                    cell.gameObject().AddComponent<Image>();
                }
                closed.gameObject().SetActive(false);
            }
        }
        Frame();
        Frame();
    }
    void Frame() {
        clock->Advance(kFrame);
        engine->Frame();
    }
};

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& counter) {
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
    state.counters["allocs/frame"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_HandWrittenQuads(benchmark::State& state) {
    VertexHelper vh;
    Scene scene;  // the same rects to read
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        vh.Clear();
        for (const Image* image : scene.images) {
            const Rect r = image->rectTransform().rect();
            vh.AddQuad(r.min(), r.max(), Vector2::zero(), Vector2::one(), Color32(255, 255, 255, 255));
        }
        benchmark::DoNotOptimize(vh.currentVertCount());
    }
    Report(state, counter);
}
BENCHMARK(BM_HandWrittenQuads)->Unit(benchmark::kMicrosecond);

void BM_SteadyCanvasFrame(benchmark::State& state) {
    Scene scene;
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        scene.Frame();
    }
    Report(state, counter);
}
BENCHMARK(BM_SteadyCanvasFrame)->Unit(benchmark::kMicrosecond);

void BM_SteadyMaskedCanvasFrameWithClosedScreens(benchmark::State& state) {
    Scene scene(true);
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        scene.Frame();
    }
    Report(state, counter);
}
BENCHMARK(BM_SteadyMaskedCanvasFrameWithClosedScreens)->Unit(benchmark::kMicrosecond);

void RebuildEverything(Scene& scene, int frame) {
    const float shade = frame % 2 != 0 ? 1.0f : 0.5f;
    for (Image* image : scene.images) {
        image->SetColor({shade, shade, shade, 1.0f});
    }
    for (VerticalLayoutGroup* group : scene.groups) {
        LayoutRebuilder::MarkLayoutForRebuild(group->rectTransform());
    }
    scene.Frame();
}

void BM_CanvasFrameRebuildingEverything(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    RebuildEverything(scene, frame++);  // the queues grow to their size once, outside the measure
    RebuildEverything(scene, frame++);
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        RebuildEverything(scene, frame++);
    }
    Report(state, counter);
}
BENCHMARK(BM_CanvasFrameRebuildingEverything)->Unit(benchmark::kMicrosecond);

}  // namespace
