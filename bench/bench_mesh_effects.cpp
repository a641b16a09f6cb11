// A steady UI frame in which 50 mesh effects (ten kinds, five of each) rebuild their graphics,
// beside an empty frame of the same engine and canvas. Reports the allocations per steady frame
// (goal 0: the effects' scratch lists come from their pools and the vertex buffers keep their
// capacity).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "ui/visuals/Gradients.h"
#include "ui/visuals/ShapeEffects.h"

namespace {

namespace ui = kestrow::ui;
namespace eui = kestrow::engine::ui;
using kestrow::engine::Color;
using kestrow::engine::Vector2;

constexpr int kMeshEffects = 50;

eui::SpritePtr FrameSprite() {
    auto s = std::make_shared<eui::Sprite>();
    s->name = "frame";
    s->rect = {0, 0, 40, 40};
    s->border = {10, 10, 10, 10};
    s->textureName = "atlas";
    s->textureSize = {64, 64};
    return s;
}

// Adds `count` images under `parent`, each with one mesh effect, cycling through ten kinds; the
// graphics go to `graphics` so a frame can mark them for a rebuild. Shared by the UI frame
// benchmarks that join mesh effects with other UI work.
void AddMeshEffects(eui::RectTransform& parent, int count, std::vector<eui::Graphic*>& graphics) {
    const eui::SpritePtr sprite = FrameSprite();
    for (int i = 0; i < count; ++i) {
        eui::RectTransform& rt = eui::RectTransform::Create("Effect", &parent);
        rt.SetSizeDelta({200, 100});
        auto& image = rt.gameObject().AddComponent<eui::Image>();
        image.SetSprite(sprite);
        kestrow::engine::GameObject& go = rt.gameObject();
        switch (i % 10) {
            case 0:
                go.AddComponent<ui::Gradient>().SetVertical(Color::red(), Color::blue());
                break;
            case 1:
                image.SetType(eui::Image::Type::Sliced);
                go.AddComponent<ui::GradientMultiPoint>().ratioColors = {{0.3f, Color::green()},
                                                                         {0.7f, Color::yellow()}};
                break;
            case 2:
                go.AddComponent<ui::GradientCircle>().smoothCount = 2;
                break;
            case 3:
                go.AddComponent<ui::SpaceTile>().tileSpace = {5, 5};
                break;
            case 4:
                image.SetSprite(nullptr);
                go.AddComponent<ui::RemoveCenter>();
                break;
            case 5:
                go.AddComponent<ui::MirrorEffect>();
                break;
            case 6: {
                auto& fan = go.AddComponent<ui::TriangleCircleTileEffect>();
                fan.count = 12;
                break;
            }
            case 7:
                go.AddComponent<ui::UILineRendererEffect>().SetPoints(
                    {{0, 0}, {40, 30}, {80, 0}, {120, 30}, {160, 0}});
                break;
            case 8:
                go.AddComponent<ui::TessellationEffect>().SetFineness(4);
                break;
            default:
                go.AddComponent<ui::TiledSliceEffect>();
                break;
        }
        graphics.push_back(&image);
    }
}

struct MeshEffectScene {
    kestrow::testing::EngineHarness harness;
    eui::Canvas& canvas = eui::Canvas::Create("Canvas");
    std::vector<eui::Graphic*> graphics;

    explicit MeshEffectScene(bool withEffects) {
        if (withEffects) {
            AddMeshEffects(canvas.rectTransform(), kMeshEffects, graphics);
        }
        Frame();
        Frame();  // every list and buffer at its steady size
    }

    void Frame() {
        for (eui::Graphic* g : graphics) {
            g->SetVerticesDirty();
        }
        harness.Step();
    }
};

void Run(benchmark::State& state, bool withEffects) {
    MeshEffectScene scene(withEffects);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_MeshEffectFrameEmpty(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_MeshEffectFrameEmpty);

void BM_MeshEffectFrame(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_MeshEffectFrame);

}  // namespace
