// A steady UI frame of rich texts: 50 texts with three inline images each (15 of them revealed by
// a running typewriter, so their tags are found and their images placed again at every step) and
// 15 running marquees, beside an empty frame of the same engine. Reports the allocations per
// steady frame (goal 0: tags are found in place and image slots reused).
// The frame is built by AddRichTextWork; further steady work joins it as functions of its own.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/CountingAllocator.h"
#include "ui/Text.h"
#include "ui/TextEffects.h"

namespace {

using kestrow::engine::GameObject;
using kestrow::ui::MarqueeText;
using kestrow::ui::Text;
using kestrow::ui::TyperEffect;

constexpr int kRichTexts = 50;
constexpr int kTypewriters = 15;  // of the 50
constexpr int kMarquees = 15;

struct FrameScene {
    kestrow::testing::SpriteRig rig;
    kestrow::engine::ui::Canvas* canvas = nullptr;
    std::vector<Text*> texts;
    std::vector<TyperEffect*> typers;
    std::vector<std::string> typed;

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

void Run(benchmark::State& state, bool withWork) {
    FrameScene scene;
    if (withWork) {
        AddRichTextWork(scene);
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
