// A 1,000-entry recycling list and a 1,000-entry culled grid scrolled up and down for a second of
// frames (30), beside the same scene standing still. Each frame is a whole engine frame: the
// scroll views report, the layouts move and rebind their lines, the canvas update runs. Reports
// the allocations per steady frame (goal 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "ui/layouts/GridLayoutGroupNew.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace {

using kestrow::engine::GameObject;
using kestrow::engine::Vector2;
using kestrow::engine::ui::RectTransform;
using kestrow::engine::ui::ScrollRect;

// A list and a grid show the same thousand integers through clones of one row template, and their
// contents are moved by the same offset. ScrollScene builds both and runs warm-up frames in its
// constructor, so the benchmarks start counting allocations on a scene that has already scrolled.
// One benchmark then steps the engine without moving anything; the other calls Scroll(), which
// sets both positions before the frame runs. The bind callbacks add to a shared counter, which
// shows how much rebinding the scrolling caused.
constexpr int kEntries = 1000;
constexpr int kFramesPerSecond = 30;

struct Row : kestrow::engine::Cloneable<Row> {
    // Written by the bind callbacks; -1 marks a row that has not been bound yet.
    int shown = -1;
};

struct ScrollScene {
    kestrow::testing::EngineHarness harness;
    // Set by View() through its reference parameter; the scene does not own these objects.
    RectTransform* listContent = nullptr;
    RectTransform* gridContent = nullptr;
    std::vector<int> data;
    // Binds of list and grid together, counted from construction on; a measurement must subtract
    // its starting value.
    long long bound = 0;
    float y = 0.0f;
    // Units per frame, negative while scrolling back. At 37, a list cell of 100 passes in just
    // under three frames.
    float step = 37.0f;

    static RectTransform& View(RectTransform& canvas, const char* name, Vector2 size, RectTransform*& content,
                               float contentHeight) {
        RectTransform& view = RectTransform::Create(name, &canvas);
        view.SetSizeDelta(size);
        auto& scroll = view.gameObject().AddComponent<ScrollRect>();
        scroll.horizontal = false;
        // Without inertia the scroll view adds no motion of its own, so the offset set by Scroll()
        // decides what is visible.
        scroll.inertia = false;
        scroll.movementType = ScrollRect::MovementType::Clamped;
        content = &RectTransform::Create("Content", &view);
        // Anchors and pivot share one corner, so an anchored position of {0, 0} puts that corner
        // of the content on the same corner of the view, and y is the scrolled distance.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({size.x, contentHeight});
        scroll.SetContent(content);
        return view;
    }

    ScrollScene() {
        for (int i = 0; i < kEntries; ++i) {
            data.push_back(i);
        }
        auto& canvas = kestrow::engine::ui::Canvas::Create("Canvas");
        GameObject& templ = GameObject::CreateTemplate("Row");
        templ.AddComponent<RectTransform>();
        Row& row = templ.AddComponent<Row>();

        View(canvas.rectTransform(), "List", {400, 600}, listContent, 100.0f * kEntries);
        auto& list = listContent->gameObject().AddComponent<kestrow::ui::ListLayoutGroup>();
        list.SetCellSize({400, 100});
        list.SetConstraintCount(1);
        // The callback captures this, so the scene must stay at its address while the layouts
        // live.
        list.SetData<Row>(row, data, [this](int index, Row& r, int) {
            r.shown = index;
            ++bound;
        });

        // Four columns make 250 lines of 100, a content height of 25,000.
        View(canvas.rectTransform(), "Grid", {400, 600}, gridContent, 100.0f * kEntries / 4);
        auto& grid = gridContent->gameObject().AddComponent<kestrow::ui::GridLayoutGroupNew>();
        grid.SetConstraint(kestrow::ui::GridLayoutGroupNew::Constraint::FixedColumnCount);
        grid.SetConstraintCount(4);
        grid.SetData<Row>(row, data, [this](int index, Row& r, int) {
            r.shown = index;
            ++bound;
        });
        // A first pass up and down brings every list and queue to its steady capacity.
        for (int i = 0; i < 4 * kFramesPerSecond; ++i) {
            Scroll();
        }
    }

    void Scroll() {
        y += step;
        // Turning at 20,000 keeps the 600-high view inside the grid's 25,000. From 19,980 the next
        // step gives 20,017; step becomes -37 and y falls by 74 to 19,943, one step back from
        // where it was. At the lower end, -37 becomes 37 the same way.
        if (y > 20000.0f || y < 0.0f) {
            step = -step;
            y += 2 * step;
        }
        listContent->SetAnchoredPosition({0, y});
        gridContent->SetAnchoredPosition({0, y});
        // Runs after both moves, so list and grid respond within the same frame.
        harness.Step();
    }
};

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations,
            int framesPerIteration) {
    state.counters["allocs/frame"] = static_cast<double>(allocations.Count()) /
                                     (static_cast<double>(state.iterations()) * framesPerIteration);
}

void BM_ListLayoutStillFrames(benchmark::State& state) {
    // The 120 warm-up frames leave both contents at y = 4440, where they stay for this benchmark.
    ScrollScene scene;
    // Created after the scene, which keeps construction and warm-up out of the count.
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerSecond; ++i) {
            scene.harness.Step();
        }
    }
    Report(state, allocations, kFramesPerSecond);
}
BENCHMARK(BM_ListLayoutStillFrames)->Unit(benchmark::kMillisecond);

void BM_ListLayoutScrollASecond(benchmark::State& state) {
    ScrollScene scene;
    kestrow::testing::AllocationCounter allocations;
    // Taken after the constructor, whose own binds would otherwise inflate the rate.
    const long long boundBefore = scene.bound;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerSecond; ++i) {
            scene.Scroll();
        }
        benchmark::DoNotOptimize(scene.bound);
    }
    Report(state, allocations, kFramesPerSecond);
    // Lines that came into view, list and grid together: the work the frames did.
    state.counters["binds/frame"] = static_cast<double>(scene.bound - boundBefore) /
                                    (static_cast<double>(state.iterations()) * kFramesPerSecond);
}
BENCHMARK(BM_ListLayoutScrollASecond)->Unit(benchmark::kMillisecond);

}  // namespace
