// A steady battle-like frame of the presentation services: 20 sounds through the periodic check
// (one new sound a frame, each lasting 0.6 s), 200 pooled fire-and-forget effects with expiry and
// the quality cap (seven new a frame), and 50 interval triggers; beside it the empty frame of the
// same engine. Reports the heap allocations per frame.

#include <functional>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "config/table/TableManager.h"
#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "framework/base/RegistryBase.h"
#include "presentation/BattleFacts.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
using engine::Vector3;

// Neither kSounds nor kEffects drives a loop: the load comes from what Frame starts. They state
// the expected ceilings, checked by the static_assert in Measure. Only kTriggers sets how many
// objects are made.
constexpr int kSounds = 20;
constexpr int kEffects = 200;
constexpr int kTriggers = 50;

// The player stands at the origin and the six planes form a box reaching 1000 units each way along
// the axes, so every position Frame uses (x at most 89) lies well inside the view.
struct WholeBattle : presentation::IBattleFacts {
    engine::FrustumPlanes planes;
    WholeBattle() {
        const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (int i = 0; i < 6; ++i) {
            planes[static_cast<std::size_t>(i)] = engine::Plane(normals[i], 1000.0f);
        }
    }
    std::optional<Vector3> MainPlayerPosition() const override { return Vector3(); }
    std::optional<engine::FrustumPlanes> CameraFrustumPlanes() const override { return planes; }
    std::optional<float> BattleElapsedTime() const override { return 0.0f; }
};

template <class T>
void Load(const std::string& json) {
    config::TableManager::LoadOneTableByContent<T>(tools::WriteTableText(json, std::string(T::kName)));
}

// Bit flags, so parts combine with | and kAll is 1 + 2 + 4. A new part needs the next free bit and
// a larger kAll.
enum Parts { kNone = 0, kSoundPart = 1, kEffectPart = 2, kTriggerPart = 4, kAll = 7 };

class Scene {
public:
    // With kNone the constructor stops at once: no manager is created, the pointers stay null and
    // Frame only steps the engine.
    explicit Scene(int parts) : m_parts(parts), m_busy(parts != kNone) {
        if (!m_busy) {
            return;
        }
        // Each row lists its values in column order. The two ids, 1 and 2, are the ones Frame
        // alternates between.
        Load<presentation::TableAudio>(R"({"columns": ["id:int", "name:string", "path:string", "volume:float",
          "pitch:float", "type:int", "minDistance:float", "maxDistance:float", "loop:int", "prioity:int",
          "timeLength:float", "forButton:bool"],
          "rows": [[1, "a", "Audio/a", 1, 1, 0, 5, 80, 0, 1, 0.6, false], [2, "b", "Audio/b", 0.5, 1, 0, 5, 80, 0, 1, 0.6, false]]})");
        Load<presentation::TableEffectCfg>(R"({"columns": ["id:int", "name:string", "prefabPath:string",
          "offsetVector3:vector3", "keepTime:float", "AttachPoint:string", "forward:string", "loop:int",
          "radius:float", "needScale:int", "scaleFactor:float", "preloadInBattle:int"],
          "rows": [[1, "spark", "Fx/spark", [0, 0, 0], 1.0, "", "", 0, 100, 0, 1, 1]]})");
        m_quality = &presentation::QualityManager::CreateInstance();
        auto rules = presentation::QualityConfig::Parse(
            R"({"Android": {}, "androidConfigs": [{"maxP": 200, "pPoolSize": 240}]})");
        m_quality->CheckQuality(*rules);
        m_quality->SetQuality(presentation::Quality::Low, false, false);
        // Current() is dereferenced unchecked, so a registry must already be live here. The
        // harness member is built before this body runs.
        presentation::RegisterBattleFacts(*kestrow::framework::RegistryBase::Current(),
                                          std::make_shared<WholeBattle>());

        m_audio = &presentation::AudioManager::CreateInstance();
        auto clip = std::make_shared<engine::audio::AudioClip>();
        // The loader answers inside the call with one shared clip, so no file access or delayed
        // completion enters the measured frames.
        m_audio->SetClipLoader(
            [clip](const std::string&, std::function<void(presentation::AudioClipPtr)> done) { done(clip); });
        m_particles = &presentation::ParticlesManager::CreateInstance();
        m_template = &engine::GameObject::CreateTemplate("spark");
        m_template->AddComponent<engine::effects::ParticleSystem>().main.playOnAwake = false;
        // The lambda captures this and reads m_template when called, so the template is made first
        // and the Scene must stay at one address while the loader is in use.
        m_particles->SetTemplateLoader(
            [this](const std::string&, std::function<void(engine::Handle<engine::GameObject>)> done) {
                done(m_template);
            });
        m_particles->Init();
        m_particles->PreLoadParticles();
        for (int i = 0; i < ((m_parts & kTriggerPart) != 0 ? kTriggers : 0); ++i) {
            engine::GameObject& object = engine::GameObject::Create("trigger");
            // The object stays inactive until its trigger is configured, so enabling it already
            // sees the chosen interval.
            object.SetActive(false);
            auto& trigger = object.AddComponent<presentation::ParticleTrigger>();
            // Intervals run from 0.25 s to 0.74 s in steps of 0.01 s, which keeps the fifty
            // triggers from all firing on the same frame.
            trigger.intervalTrigger = 0.25f + 0.01f * static_cast<float>(i);
            trigger.onEnableStopParticle = false;
            object.SetActive(true);
        }
        // Warm up: the pools grow, the lists reach their steady size.
        for (int i = 0; i < 120; ++i) {
            // With the effect part on, 120 frames start 840 effects, over four times the cap of
            // 200. This happens before Measure creates its counter.
            Frame();
        }
    }

    void Frame() {
        m_harness.Step();
        if (!m_busy) {
            return;
        }
        ++m_frame;
        if ((m_parts & kSoundPart) != 0) {
            // Ids alternate 2, 1, 2 from the first frame, and x stays within 0 to 39, under the
            // table's maxDistance of 80.
            m_audio->PlayAudio(1 + m_frame % 2, Vector3(static_cast<float>(m_frame % 40), 0, 0));
            m_audio->Update();
        }
        for (int i = 0; i < ((m_parts & kEffectPart) != 0 ? 7 : 0); ++i) {
            // Distances sweep on from frame to frame and wrap at 90: frame 12 gives 84 to 89, then
            // 0. All stay below the table's radius of 100.
            const float distance = static_cast<float>((m_frame * 7 + i) % 90);
            m_particles->PlayParticlesInPool(1, Vector3(distance, 0, 1), Vector3(0, 0, 1));
        }
        // This runs in every busy scene, so the sounds-only and triggers-only figures include its
        // cost too.
        m_particles->Update();
    }

    int playingSounds() const { return m_audio ? static_cast<int>(m_audio->playingAudios().size()) : 0; }
    int playingEffects() const { return m_particles ? m_particles->playingUnmanagedParticles().Count() : 0; }

private:
    // Declared first, the harness is built before the tables and the constructor body, and
    // destroyed after the other members.
    kestrow::testing::EngineHarness m_harness;
    kestrow::testing::TableScope m_tables;
    int m_parts;
    bool m_busy;
    int m_frame = 0;
    presentation::QualityManager* m_quality = nullptr;
    presentation::AudioManager* m_audio = nullptr;
    presentation::ParticlesManager* m_particles = nullptr;
    engine::GameObject* m_template = nullptr;
};

void Measure(benchmark::State& state, int parts) {
    Scene scene(parts);
    // Created after the Scene, so setup and warm-up allocations are left out of the count.
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        scene.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    // Both gauges are snapshots taken after the last frame, not averages, and read 0 for the empty
    // scene.
    state.counters["sounds"] = scene.playingSounds();
    state.counters["effects"] = scene.playingEffects();
    static_assert(kSounds == presentation::AudioManager::k_maxPlayingAudio && kEffects == 200);
}

void BM_PresentationEmptyFrame(benchmark::State& state) {
    Measure(state, kNone);
}
BENCHMARK(BM_PresentationEmptyFrame);

void BM_PresentationBattleFrame(benchmark::State& state) {
    Measure(state, kAll);
}
BENCHMARK(BM_PresentationBattleFrame);

// The three parts of the battle frame alone.
void BM_PresentationSoundsOnly(benchmark::State& state) {
    Measure(state, kSoundPart);
}
BENCHMARK(BM_PresentationSoundsOnly);

void BM_PresentationEffectsOnly(benchmark::State& state) {
    Measure(state, kEffectPart);
}
BENCHMARK(BM_PresentationEffectsOnly);

void BM_PresentationTriggersOnly(benchmark::State& state) {
    Measure(state, kTriggerPart);
}
BENCHMARK(BM_PresentationTriggersOnly);

}  // namespace
