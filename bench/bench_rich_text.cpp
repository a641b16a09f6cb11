// A steady UI frame: 50 rich texts with three inline images each (15 of them revealed by a
// running typewriter, so their tags are found and their images placed again at every step), 15
// running marquees and 50 mesh effects (ten kinds, five of each) whose graphics rebuild every
// frame, beside an empty frame of the same engine. Reports the allocations per steady frame (goal
// 0: tags are found in place, image slots reused, the effects' scratch lists come from their
// pools and the vertex buffers keep their capacity).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/CountingAllocator.h"
#include "ui/TextEffects.h"
#include "ui/UIText.h"
#include "ui/visuals/Gradients.h"
#include "ui/visuals/ShapeEffects.h"

namespace {

namespace ui = kestrow::ui;
namespace eui = kestrow::engine::ui;
using kestrow::engine::Color;
using kestrow::engine::GameObject;
using kestrow::ui::MarqueeText;
using kestrow::ui::Text;
using kestrow::ui::TyperEffect;

constexpr int kRichTexts = 50;
constexpr int kTypewriters = 15;  // of the 50
constexpr int kMarquees = 15;
constexpr int kMeshEffects = 50;

struct FrameScene {
    kestrow::testing::SpriteRig rig;
    kestrow::engine::ui::Canvas* canvas = nullptr;
    std::vector<Text*> texts;
    std::vector<TyperEffect*> typers;
    std::vector<std::string> typed;
    std::vector<eui::Graphic*> meshGraphics;

    FrameScene() {
        std::vector<std::string> index;
        std::vector<std::string> sprites;
        for (int i = 0; i < 3; ++i) {
            sprites.push_back(fmt::format("inline_icon_{}", i));
            index.push_back(fmt::format("g{}.{}.common.32.32", i, sprites.back()));
        }
        rig.WriteIndex(index);
        rig.WriteAtlas("common", 64, 64, sprites);
        rig.Start();
        canvas = &kestrow::engine::ui::Canvas::Create("Canvas");
    }

    Text& AddText(const std::string& value, float width) {
        auto& rect = kestrow::engine::ui::RectTransform::Create("Label", &canvas->rectTransform());
        rect.SetSizeDelta({width, 40});
        Text& text = rect.gameObject().AddComponent<Text>();
        text.SetFontSize(20);
        text.SetRaycastTarget(false);
        text.SetText(value);
        return text;
    }

    void Frame() {
        for (eui::Graphic* g : meshGraphics) {
            g->SetVerticesDirty();
        }
        for (std::size_t i = 0; i < typers.size(); ++i) {
            if (!typers[i]->isRunning()) {
                typers[i]->StartTweenString(typed[i]);
            }
        }
        rig.harness.Step();
        rig.Frame();
    }
};

void AddRichTextWork(FrameScene& scene) {
    for (int i = 0; i < kRichTexts; ++i) {
        const std::string value = fmt::format(
            "Gain <quad name=inline_icon_0 /> {} and <quad name=inline_icon_1 width=1.5 /> or "
            "<quad name=inline_icon_2 size=24 />",
            i);
        Text& text = scene.AddText(value, 600);
        scene.texts.push_back(&text);
        if (i < kTypewriters) {
            auto& typer = text.gameObject().AddComponent<TyperEffect>();
            typer.m_timeSpace = 0.05f;
            scene.typers.push_back(&typer);
            scene.typed.push_back(value);
        }
    }
    for (int i = 0; i < kMarquees; ++i) {
        Text& text = scene.AddText(fmt::format("A news line much wider than its view, number {}", i), 200);
        auto& marquee = text.gameObject().AddComponent<MarqueeText>();
        marquee.viewWidth = 200.0f;
        marquee.startDelay = 0.2f;
        marquee.endDelay = 0.2f;
        marquee.moveSpeed = 120.0f;
    }
}

eui::SpritePtr FrameSprite() {
    auto s = std::make_shared<eui::Sprite>();
    s->name = "frame";
    s->rect = {0, 0, 40, 40};
    s->border = {10, 10, 10, 10};
    s->textureName = "atlas";
    s->textureSize = {64, 64};
    return s;
}

// One row a kind of mesh effect: it adds the effect (and sets up the image it needs).
using AddEffect = void (*)(GameObject& go, eui::Image& image);
constexpr std::array<AddEffect, 10> kMeshEffectKinds = {
    [](GameObject& go, eui::Image&) {
        go.AddComponent<ui::Gradient>().SetVertical(Color::red(), Color::blue());
    },
    [](GameObject& go, eui::Image& image) {
        image.SetType(eui::Image::Type::Sliced);
        go.AddComponent<ui::GradientMultiPoint>().ratioColors = {{0.3f, Color::green()},
                                                                 {0.7f, Color::yellow()}};
    },
    [](GameObject& go, eui::Image&) { go.AddComponent<ui::GradientCircle>().smoothCount = 2; },
    [](GameObject& go, eui::Image&) {
        go.AddComponent<ui::SpaceTile>().tileSpace = {5, 5};
    },
    [](GameObject& go, eui::Image& image) {
        image.SetSprite(nullptr);
        go.AddComponent<ui::RemoveCenter>();
    },
    [](GameObject& go, eui::Image&) { go.AddComponent<ui::MirrorEffect>(); },
    [](GameObject& go, eui::Image&) { go.AddComponent<ui::TriangleCircleTileEffect>().count = 12; },
    [](GameObject& go, eui::Image&) {
        go.AddComponent<ui::UILineRendererEffect>().SetPoints(
            {{0, 0}, {40, 30}, {80, 0}, {120, 30}, {160, 0}});
    },
    [](GameObject& go, eui::Image&) { go.AddComponent<ui::TessellationEffect>().SetFineness(4); },
    [](GameObject& go, eui::Image&) { go.AddComponent<ui::TiledSliceEffect>(); },
};

// Images under the canvas, each with one mesh effect, cycling through the kinds; the frame marks
// their graphics for a rebuild.
void AddMeshEffects(FrameScene& scene) {
    const eui::SpritePtr sprite = FrameSprite();
    for (int i = 0; i < kMeshEffects; ++i) {
        eui::RectTransform& rt = eui::RectTransform::Create("Effect", &scene.canvas->rectTransform());
        rt.SetSizeDelta({200, 100});
        auto& image = rt.gameObject().AddComponent<eui::Image>();
        image.SetSprite(sprite);
        kMeshEffectKinds[static_cast<std::size_t>(i) % kMeshEffectKinds.size()](rt.gameObject(), image);
        scene.meshGraphics.push_back(&image);
    }
}

void Run(benchmark::State& state, bool withWork) {
    FrameScene scene;
    if (withWork) {
        AddRichTextWork(scene);
        AddMeshEffects(scene);
    }
    // Every list, slot, tween and mesh at its steady size: several typewriter and marquee cycles.
    for (int i = 0; i < 600; ++i) {
        scene.Frame();
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_RichTextFrameEmpty(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_RichTextFrameEmpty);

void BM_RichTextFrame(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_RichTextFrame);

}  // namespace
