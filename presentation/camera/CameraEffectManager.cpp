/*
 * Sets up and switches the tactical visor look on the battle camera. Awake finds or adds the two
 * effect components, gives them their fixed values, takes the starting state from the battle facts
 * and then listens for the visor events. Showing enables both effects and starts a tween that
 * lowers the grain through UpdateIntensity; closing disables them. m_isShowTacticalVisorEffect is
 * the state they share, and teardown removes the event handlers and kills the tween.
 */
#include "presentation/camera/CameraEffectManager.h"
#include "app/events/EventNames.h"

#include "framework/registry/GameFacade.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/events/EventManager.h"
#include "presentation/BattleFacts.h"

namespace kestrow::presentation {

namespace {

constexpr auto kTurnOnVisorEvent = app::event::names::Battle::Message::mainPlayerTurnOnTacticalVisor;
constexpr auto kTurnOffVisorEvent = app::event::names::Battle::Message::mainPlayerTurnOffTacticalVisor;

// Reuses an effect the object already carries, so a camera that comes with one does not end up
// with two.
template <class T>
T& FindOrAddEffect(engine::GameObject& go) {
    if (T* found = go.GetComponent<T>()) {
        return *found;
    }
    return go.AddComponent<T>();
}

}  // namespace

void CameraEffectManager::Awake() {
    if (auto* camera = GetComponent<engine::Camera>()) {
        camera->backgroundColor = engine::Color(0, 0, 0, 0);
    }
    m_tacticalVisorColorCorrection = FindOrAddEffect<engine::rendering::NoiseAndScratches>(gameObject());
    m_tacticalVisorVignette =
        FindOrAddEffect<engine::rendering::VignetteAndChromaticAberration>(gameObject());
    m_tacticalVisorVignette->SetEnabled(false);
    // Needs both handles filled, since it dereferences them unchecked.
    InitTacticalEffectValue();
    // The events report only changes, so a camera made while the visor is already on has to ask
    // for the state. Without battle facts it starts closed.
    const IBattleFacts* battle = BattleFactsOf(framework::ContextOf(*this).registryOrNull());
    if (battle != nullptr && battle->MainPlayerUsingTacticalVisor()) {
        ShowTacticalVisor();
    } else {
        CloseTacticalVisor();
    }
    if (auto* events = framework::ContextOf(*this).events()) {
        events->Register(framework::DispatchableKey(kTurnOffVisorEvent),
                         framework::Callback<>::Bind<&CameraEffectManager::CloseTacticalVisor>(this));
        events->Register(framework::DispatchableKey(kTurnOnVisorEvent),
                         framework::Callback<>::Bind<&CameraEffectManager::ShowTacticalVisor>(this));
        // Set only when a bus was there, so teardown unregisters only what was registered.
        m_registered = true;
    }
    SingletonBehaviour::Awake();
}

// Overwrites whatever values a reused component had. Of these settings only grainIntensityMax
// changes later, when the tween runs.
void CameraEffectManager::InitTacticalEffectValue() {
    auto& grain = *m_tacticalVisorColorCorrection;
    grain.grainIntensityMin = 0.0f;
    grain.grainIntensityMax = 0.5f;
    grain.grainSize = 11.2f;
    grain.scratchIntensityMin = 0.0f;
    grain.scratchIntensityMax = 0.0f;
    grain.scratchFPS = 1.0f;
    grain.scratchJitter = 0.01f;
    grain.grainTexture = kGrainTexture;
    grain.scratchTexture = kScratchTexture;
    grain.shaderRGB = "Hidden/Noise Shader RGB";
    grain.shaderYUV = "Hidden/Noise Shader YUV";
    auto& vignette = *m_tacticalVisorVignette;
    vignette.intensity = 0.23f;
    vignette.chromaticAberration = 30.0f;
    vignette.blur = 0.0f;
    vignette.vignetteShader = "Hidden/Vignetting";
    vignette.separableBlurShader = "Hidden/SeparableBlur";
    vignette.chromAberrationShader = "Hidden/ChromaticAberration";
}

void CameraEffectManager::ShowTacticalVisor() {
    m_isShowTacticalVisorEffect = true;
    if (auto* grain = m_tacticalVisorColorCorrection.Get()) {
        grain->SetEnabled(true);
        // A second show starts the fade again from the strong grain.
        m_grainTween.Kill();
        float value = kGrainFrom;
        // The getter holds a copy of the start value and the setter does the real work. The setter
        // captures a handle rather than a bare this, so an update that comes after the component
        // is gone finds null and does nothing.
        m_grainTween = engine::tween::To([value] { return value; },
                                         [handle = engine::Handle<CameraEffectManager>(this)](float v) {
                                             if (auto* self = handle.Get()) {
                                                 self->UpdateIntensity(v);
                                             }
                                         },
                                         kGrainTo, kGrainFadeTime);
    }
    if (auto* vignette = m_tacticalVisorVignette.Get()) {
        vignette->SetEnabled(true);
    }
}

void CameraEffectManager::UpdateIntensity(float val) {
    // Closing does not kill the tween, so its remaining updates still arrive and are dropped here.
    if (m_isShowTacticalVisorEffect) {
        if (auto* grain = m_tacticalVisorColorCorrection.Get()) {
            grain->grainIntensityMax = val;
        }
    }
}

// Leaves the tween running; the next show or the teardown kills it. Calling this when already
// closed changes nothing.
void CameraEffectManager::CloseTacticalVisor() {
    m_isShowTacticalVisorEffect = false;
    if (auto* grain = m_tacticalVisorColorCorrection.Get()) {
        grain->SetEnabled(false);
    }
    if (auto* vignette = m_tacticalVisorVignette.Get()) {
        vignette->SetEnabled(false);
    }
}

void CameraEffectManager::OnDestroy() {
    OnDestory();
}

// May run more than once: m_registered is cleared first, so a second call skips the unregistering.
void CameraEffectManager::OnDestory() {
    if (m_registered) {
        m_registered = false;
        if (auto* events = framework::ContextOf(*this).events()) {
            // The callback is built anew from the same method and object as in Awake; both must
            // match for the bus to find the handler.
            events->UnRegister(framework::DispatchableKey(kTurnOffVisorEvent).View(),
                               framework::Callback<>::Bind<&CameraEffectManager::CloseTacticalVisor>(this));
            events->UnRegister(framework::DispatchableKey(kTurnOnVisorEvent).View(),
                               framework::Callback<>::Bind<&CameraEffectManager::ShowTacticalVisor>(this));
        }
    }
    m_grainTween.Kill();
    SingletonBehaviour::OnDestory();
}

}  // namespace kestrow::presentation
