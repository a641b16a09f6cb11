/*
 * Start-up steps that bring up quality, sound, effects and shaders, and the component that keeps
 * them in step with the game state afterwards. The steps that load an asset return a task waiting
 * on a shared flag, which the loader's callback sets; the others do their work at once and return
 * null. QualityStep hands the quality manager queries that read the current game state, and
 * OnStateChanged calls that same manager on every change. AudioAndParticles creates the driver
 * object, which from then on updates the sound and effect managers and clears them.
 */
#include "shell/PresentationSteps.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/rendering/RenderState.h"
#include "engine/templates/TemplateAsset.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/OptionProxy.h"
#include "presentation/PresentationServices.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"
#include "shell/GameManager.h"

namespace kestrow::app {

using namespace presentation;

namespace {

// Built anew on each call from the registry's context; without a registry it works on an empty
// context.
hall::Option PresentationOptions() {
    auto* registry = framework::GameFacade::instance();
    return hall::Option(registry != nullptr ? registry->context() : framework::Context());
}

using framework::TaskPtr;

constexpr std::string_view kShaderVariants = "Preload/ShaderVariants";
constexpr std::string_view kSystemObjects = "Prefabs/System/System";

// A null state matches nothing, and neither does a state whose Id() is empty, since an empty
// optional never equals a value.
bool IsState(const app::AbstractState* state, GameStateId id) {
    return state != nullptr && state->Id() == id;
}

}  // namespace

// Fails the run in two places: at once when a table does not load, or later from the callback when
// StartQuality returns a failure.
TaskPtr QualityStep(StartupRun& run) {
    const auto failures = LoadPresentationTables();
    if (!failures.empty()) {
        // Only the first failure is told: with three broken tables the run's message names one.
        run.Fail(fmt::format("presentation tables: {}", failures.front()));
        return nullptr;
    }
    // Shared because this function returns before the wait ends: the callback and the returned
    // task each keep the flag alive.
    auto arrived = std::make_shared<bool>(false);
    run.services().loader->GetResourceByPathAsync(
        QualityConfig::kPath, [run = run.weak_from_this(), arrived](const app::AsyncResourcePtr& ar) {
            *arrived = true;
            // The callback holds the run weakly, so a reply that comes after the run is gone or no
            // longer alive changes nothing. The flag is set before this check, so the wait ends on
            // every path, failures included.
            auto live = run.lock();
            if (!live || !live->alive()) {
                return;
            }
            // A missing resource becomes an empty optional, and StartQuality decides what that
            // means.
            const auto text = ar ? ar->text() : std::nullopt;
            if (auto failure = StartQuality(*framework::GameFacade::instance(), text,
                                            PresentationOptions().storedQuality(),
                                            [&](std::string_view line) { live->services().Report(line); })) {
                live->Fail(*failure);
                return;
            }
            // The manager may settle on another level than the stored one it was given, so the
            // level in force is written back to the options.
            PresentationOptions().SetQualityDataOnly(QualityManager::instance()->CurrentSetting());
            // Both queries look up the game manager and its state each time they are asked and
            // hold no pointer to a state, so they stay valid across state changes. Before there is
            // a state they answer false.
            QualityManager::instance()->SetInBattleQuery([] {
                const app::GameManager* game = app::GameManager::instance();
                const app::AbstractState* state = game != nullptr ? game->currentGameState() : nullptr;
                return state != nullptr && state->IsBattleOrLoadingBattle();
            });
            QualityManager::instance()->SetInHallQuery([] {
                const app::GameManager* game = app::GameManager::instance();
                const app::AbstractState* state = game != nullptr ? game->currentGameState() : nullptr;
                return IsState(state, GameStateId::MainUI);
            });
        });
    return app::WaitUntil([arrived] { return *arrived; });
}

TaskPtr SystemObjects(StartupRun& run) {
    auto arrived = std::make_shared<bool>(false);
    run.services().loader->GetResourceByPathAsync(kSystemObjects, [arrived](const app::AsyncResourcePtr& ar) {
        *arrived = true;
        // Unlike the quality rules, a missing or unreadable template only logs a warning: the run
        // is not failed and start-up goes on.
        if (!ar || !ar->loadedAsset) {
            engine::LogWarning(
                fmt::format("Startup: {} is missing; the sounds play without it", kSystemObjects));
            return;
        }
        auto& engine = engine::Engine::Current();
        engine::GameObject* source = nullptr;
        try {
            source = &engine::templates::ReadTemplateAsset(*ar->loadedAsset, kSystemObjects,
                                                           engine.templateTypes());
        } catch (const engine::templates::TemplateError& error) {
            engine::LogWarning(
                fmt::format("Startup: {} is not a template: {}", kSystemObjects, error.what()));
            return;
        }
        // The template is read into a live object, copied, and then destroyed at once so that only
        // the copy is left to be found under that name. The name has to be taken from the source
        // before it is destroyed.
        engine::GameObject& objects = engine::Object::Instantiate(*source);
        // Found by its path ("/System/Audio/AudioListener"): the copy keeps the template's name.
        objects.SetName(source->name());
        engine::Object::DestroyImmediate(source);
        objects.SetActive(true);
        engine::Object::DontDestroyOnLoad(&objects);
    });
    return app::WaitUntil([arrived] { return *arrived; });
}

TaskPtr AudioAndParticles(StartupRun& run) {
    // Comes first because the volume lines below need the sound manager to exist.
    StartAudioAndParticles(*framework::GameFacade::instance(), run.services().loader);
    AudioManager::instance()->SetBkgAudioVolume(PresentationOptions().musicVolume());
    AudioManager::instance()->SetSfxAudioVolume(PresentationOptions().sfxVolume());
    engine::GameObject& driver = engine::GameObject::Create("PresentationDriver");
    driver.AddComponent<PresentationDriver>();
    // Kept across scene loads, since the driver has to hear state changes for as long as the
    // client runs.
    engine::Object::DontDestroyOnLoad(&driver);
    return nullptr;
}

TaskPtr ParticlePools(StartupRun&) {
    if (ParticlesManager* particles = ParticlesManager::instance()) {
        particles->Init();
    }
    return nullptr;
}

TaskPtr ShaderWarmUp(StartupRun& run) {
    engine::rendering::ShaderVariantCollection variants{std::string(kShaderVariants)};
    variants.WarmUp();
    run.services().Report(fmt::format("shader variants {} warmed up", variants.name));
    return nullptr;
}

void PresentationDriver::Awake() {
    // Kept in a member so that OnDestroy can unregister the same callback. It captures this, so
    // leaving it registered would let a later state change call into a destroyed component.
    m_onStateChanged = [this](const framework::Body& previous) { OnStateChanged(previous); };
    if (framework::EventManager* events = framework::EventManager::instance()) {
        events->Register(framework::DispatchableKey(app::event::names::GameState::STATE_CHANGED),
                         m_onStateChanged);
    }
}

void PresentationDriver::OnDestroy() {
    if (framework::EventManager* events = framework::EventManager::instance()) {
        events->UnRegister(framework::DispatchableKeyView(app::event::names::GameState::STATE_CHANGED),
                           m_onStateChanged);
    }
}

void PresentationDriver::Update() {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Update();
    }
    if (ParticlesManager* particles = ParticlesManager::instance()) {
        particles->Update();
    }
}

void PresentationDriver::OnApplicationQuit() {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Clear();
    }
}

// The event's body carries the state that was left; the new one is read from the game manager.
// Going from a battle to hall loading, for example, clears effects and sounds first and then
// preloads the loading effect.
void PresentationDriver::OnStateChanged(const framework::Body& previous) {
    const app::GameManager* game = app::GameManager::instance();
    const app::AbstractState* state = game != nullptr ? game->currentGameState() : nullptr;
    QualityManager* quality = QualityManager::instance();
    if (quality != nullptr) {
        quality->UpdateLODLevel();
    }
    // Two null checks follow: the cast gives null when the body holds another type, and the stored
    // pointer can itself be null when there was no earlier state.
    const auto* left = std::any_cast<app::AbstractState*>(&previous);
    const bool leftHallOrBattle =
        left != nullptr && *left != nullptr && (IsState(*left, GameStateId::MainUI) || (*left)->IsBattle());
    if (leftHallOrBattle) {
        if (ParticlesManager* particles = ParticlesManager::instance()) {
            particles->Clear();
        }
        if (AudioManager* audio = AudioManager::instance()) {
            audio->Clear();
        }
    }
    // Placed after the clearing, so leaving the hall or a battle for no state at all still clears
    // the sounds and effects.
    if (state == nullptr) {
        return;
    }
    if (IsState(state, GameStateId::MainUILoading)) {
        if (ParticlesManager* particles = ParticlesManager::instance()) {
            particles->PreloadParticle(ParticlesManager::kEffectWhileLoading);
        }
    }
    if ((IsState(state, GameStateId::MainUI) || state->IsBattle()) && quality != nullptr) {
        quality->ApplyCameraQuality();
    }
}

}  // namespace kestrow::app
