// A steady UI frame: 200 images shown through the sprite atlas service, some of them waiting on
// atlas loads still under way, 100 tweeners stepped by their owners and 100 alpha fades under
// way, beside an empty frame of the same engine; each half alone shows which one costs what.
// Reports the allocations per steady frame (goal 0).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "ui/Fade.h"
#include "ui/Tweener.h"
#include "ui/UIImage.h"

namespace {

using kestrow::engine::GameObject;
using kestrow::ui::FadeAlpha;
using kestrow::ui::Tweener;

constexpr int kImages = 200;
constexpr int kWaiting = 20;  // of the 200, on atlases whose loads have not answered
constexpr int kTweeners = 100;
constexpr int kFades = 100;

struct FrameScene {
    kestrow::testing::SpriteRig rig;
    std::vector<kestrow::ui::Image*> images;
    std::vector<Tweener> tweeners;
    std::vector<FadeAlpha*> fades;
    float sum = 0.0f;

    FrameScene(bool withImages, bool withMotion) {
        std::vector<std::string> index;
        std::vector<std::string> shown;
        for (int i = 0; i < 50; ++i) {
            const std::string name = fmt::format("icon_{}", i);
            index.push_back(fmt::format("g{}.{}.common.8.8", i, name));
            shown.push_back(name);
        }
        index.push_back("w1.far_a.far.8.8");
        index.push_back("w2.far_b.later.8.8");
        rig.WriteIndex(index);
        rig.WriteAtlas("common", 512, 512, shown);
        rig.Start();
        if (withImages) {
            AddImages(shown);
        }
        if (withMotion) {
            AddMotion();
        }
        Frame();
        Frame();  // every record and list at its steady size
    }

    void AddImages(const std::vector<std::string>& shown) {
        for (int i = 0; i < kImages; ++i) {
            GameObject& go = GameObject::Create("Icon");
            go.AddComponent<kestrow::engine::ui::RectTransform>();
            images.push_back(&go.AddComponent<kestrow::ui::Image>());
        }
        for (int i = 0; i < kImages - kWaiting; ++i) {
            images[static_cast<std::size_t>(i)]->SetSprite(shown[static_cast<std::size_t>(i) % shown.size()],
                                                           false);
        }
        rig.harness.Step();  // the adapters start and ask
        rig.Frame();         // common arrives
        // The rest wait on atlases whose loads stay under way: the loader is not stepped again.
        for (int i = kImages - kWaiting; i < kImages; ++i) {
            images[static_cast<std::size_t>(i)]->SetSprite(i % 2 == 0 ? "far_a" : "far_b", false);
        }
    }

    void AddMotion() {
        tweeners.reserve(kTweeners);
        for (int i = 0; i < kTweeners; ++i) {
            const auto method = static_cast<kestrow::app::TweenerMethod>(i % 41);
            tweeners.emplace_back(method, i % 2 == 0 ? Tweener::Style::PingPong : Tweener::Style::Loop);
            tweeners.back().Begin(0.0f, 1.0f, 0.5f + 0.01f * static_cast<float>(i));
        }
        for (int i = 0; i < kFades; ++i) {
            auto& fade = GameObject::Create("Faded").AddComponent<FadeAlpha>();
            fade.fadeInDuration = 1.0e6f;  // under way for the whole run
            fades.push_back(&fade);
        }
        rig.harness.Step();
        for (FadeAlpha* fade : fades) {
            fade->FadeIn();
        }
    }

    void Frame() {
        for (Tweener& tween : tweeners) {
            tween.ActiveUpdate(static_cast<float>(kestrow::testing::EngineHarness::kFrame));
            sum += tween.GetCurrentValue();
        }
        rig.harness.Step();
        rig.proxy().Update();
    }
};

void Run(benchmark::State& state, bool withImages, bool withMotion) {
    FrameScene scene(withImages, withMotion);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.sum);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(scene.rig.proxy().PendingLoadCount());
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_SpriteFrameEmpty(benchmark::State& state) {
    Run(state, false, false);
}
BENCHMARK(BM_SpriteFrameEmpty);

void BM_SpriteFrameSteady(benchmark::State& state) {
    Run(state, true, true);
}
BENCHMARK(BM_SpriteFrameSteady);

void BM_SpriteFramePooledImages(benchmark::State& state) {
    Run(state, true, false);
}
BENCHMARK(BM_SpriteFramePooledImages);

void BM_SpriteFrameTweensAndFades(benchmark::State& state) {
    Run(state, false, true);
}
BENCHMARK(BM_SpriteFrameTweensAndFades);

}  // namespace
