/*
 * Wires up the UI scaffold found by object name and keeps handles to its cameras, canvas roots and
 * layer sets, which the later calls act on. OnInit fills those handles, so layer lookup, camera
 * binding, notch adaptation, glow and font reloads depend on it having run. SetContext supplies
 * the registry through which glow reads the quality level and the language service reaches the UI
 * roots; OnDestroy withdraws that registration. SetUICamera and ResetCamera form a pair that hangs
 * the camera-space root under a camera and takes it off again.
 */
#include "app/ui/GameSceneManager.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "app/text/ITextStyleRoots.h"
#include "app/ui/LayerComponent.h"
#include "app/ui/UIFaces.h"
#include "app/ui/UIHelperState.h"
#include "app/ui/UITransforms.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

// Level 0 keeps the text glow off; see EnableTextGlow.
constexpr int kLowQuality = 0;

// Passes null through, so lookups can be chained on scaffold objects that were not found.
template <class T>
T* FindOn(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

// ITextGlowEffect is looked up as an interface, so a dynamic_cast crosses to the component side,
// whose enabled flag EnableTextGlow switches. A null lookup stays null through the cast.
engine::Component* GlowEffectOn(engine::GameObject* go) {
    return dynamic_cast<engine::Component*>(FindOn<ITextGlowEffect>(go));
}

// The UI roots the language service restyles, answered by the manager.
class SceneTextStyleRoots final : public ITextStyleRoots {
public:
    // Holds a plain reference, valid only while the manager lives; that is why OnDestroy takes
    // this object out of the registry.
    explicit SceneTextStyleRoots(GameSceneManager& scenes) : m_scenes(scenes) {}
    void ReloadFontStyle() override { m_scenes.ReloadFontStyle(); }

private:
    GameSceneManager& m_scenes;  // owns this
};

}  // namespace

void GameSceneManager::SetQualityLevel(framework::RegistryBase& registry, std::optional<int> level) {
    // The cast picks the overload, and the slot name differs from the other overload's so that the
    // two can be told apart.
    KESTROW_PATCHABLE_STATIC_OVERLOAD(GameSceneManager,
                                      static_cast<void (*)(framework::RegistryBase&, std::optional<int>)>(
                                          &GameSceneManager::SetQualityLevel),
                                      "SetQualityLevelIn", registry, level);
    UIHelperState::MakeIn(registry).qualityLevel = level;
}

// Without a current helper state the level is dropped, not remembered. Storing a level does not
// touch the glow effects; EnableTextGlow reads it the next time it is called.
void GameSceneManager::SetQualityLevel(std::optional<int> level) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        GameSceneManager, static_cast<void (*)(std::optional<int>)>(&GameSceneManager::SetQualityLevel),
        "SetQualityLevel", level);
    if (UIHelperState* state = CurrentUIHelperState()) {
        state->qualityLevel = level;
    }
}

void GameSceneManager::SetContext(framework::Context context) {
    KESTROW_PATCHABLE(GameSceneManager, SetContext, context);
    // The context must be stored first, since the registration below takes its registry from the
    // member.
    m_context = std::move(context);
    m_styleRoots = std::make_shared<SceneTextStyleRoots>(*this);
    SetTextStyleRoots(m_context.registryOrNull(), m_styleRoots);
}

// Turns the holder's children into root objects that outlive scene loads, then removes the emptied
// holder.
void GameSceneManager::UnpackScaffold(engine::GameObject& holder) {
    KESTROW_PATCHABLE_STATIC(GameSceneManager, UnpackScaffold, holder);
    // A copy of the list, because SetParent takes each child out of the holder while the loop
    // runs.
    const std::vector<engine::Transform*> children = holder.transform().children();
    for (engine::Transform* child : children) {
        child->SetParent(nullptr, true);
        engine::Object::DontDestroyOnLoad(&child->gameObject());
    }
    // Must come after the loop: children still attached would be destroyed together with the
    // holder.
    engine::Object::DestroyImmediate(&holder);
}

void GameSceneManager::OnInit() {
    KESTROW_PATCHABLE(GameSceneManager, OnInit);
    m_failure.clear();
    auto find = [this](std::string_view name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        // Only the first missing name is kept as the failure. The search goes on, so with two
        // objects missing the message names the earlier one and whatever exists is still wired.
        if (go == nullptr && m_failure.empty()) {
            m_failure = fmt::format("the UI scaffold object \"{}\" is missing", name);
        }
        return go;
    };
    engine::GameObject* overlayCamera = find(kOverlayCamera);
    engine::GameObject* uiRoot = find(kUIRoot);
    engine::GameObject* cameraRoot = find(kCameraUIRoot);
    engine::GameObject* worldRoot = find(kWorldUIRoot);
    engine::GameObject* background = find(kCommonBackground);
    engine::GameObject* camera3D = find(kCamera3D);

    UIOverlayCamera = FindOn<engine::Camera>(overlayCamera);
    UIRoot = uiRoot;
    m_cameraUIRoot = cameraRoot;
    WorldUIRoot = worldRoot;
    CommonBackground = background;
    UICamera3D = FindOn<engine::Camera>(camera3D);
    UI3DEffect = GlowEffectOn(camera3D);
    UIOverlayEffect = GlowEffectOn(overlayCamera);
    for (engine::GameObject* keep : {overlayCamera, worldRoot, camera3D}) {
        if (keep != nullptr) {
            engine::Object::DontDestroyOnLoad(keep);
        }
    }
    // The camera-space layers are read from the camera UI root, not from the 3D camera object,
    // despite the similar names.
    m_camera3DLayers = FindOn<LayerComponent>(cameraRoot);
    m_overlayLayers = FindOn<LayerComponent>(uiRoot);
}

void GameSceneManager::OnDestroy() {
    KESTROW_PATCHABLE(GameSceneManager, OnDestroy);
    // Withdraws only its own registration; if another manager has registered its roots in the
    // meantime, those stay in place.
    if (m_styleRoots != nullptr && TextStyleRoots(m_context.registryOrNull()) == m_styleRoots.get()) {
        SetTextStyleRoots(m_context.registryOrNull(), {});
    }
    m_styleRoots.reset();
}

// A missing layer component and an index without a layer end the same way: a warning and a null
// result, which callers must check.
engine::ui::RectTransform* GameSceneManager::GetUILayer(int index) const {
    KESTROW_PATCHABLE(GameSceneManager, GetUILayer, index);
    const LayerComponent* layers = m_overlayLayers.Get();
    engine::ui::RectTransform* layer = layers != nullptr ? layers->GetLayer(index) : nullptr;
    if (layer == nullptr) {
        engine::LogWarning(fmt::format("no overlay UI layer {}", index));
    }
    return layer;
}

engine::ui::RectTransform* GameSceneManager::Get3DLayer(int index) const {
    KESTROW_PATCHABLE(GameSceneManager, Get3DLayer, index);
    const LayerComponent* layers = m_camera3DLayers.Get();
    engine::ui::RectTransform* layer = layers != nullptr ? layers->GetLayer(index) : nullptr;
    if (layer == nullptr) {
        engine::LogWarning(fmt::format("no camera-space UI layer {}", index));
    }
    return layer;
}

void GameSceneManager::EnableTextGlow(bool enable) {
    KESTROW_PATCHABLE(GameSceneManager, EnableTextGlow, enable);
    const UIHelperState* state = m_context.get<UIHelperState>();
    // Glow needs the request, a helper state and a set level other than 0. With enable true, an
    // unset level or 0 gives off and 1 gives on; with enable false it is off at any level.
    const bool on = enable && state != nullptr && state->qualityLevel && *state->qualityLevel != kLowQuality;
    for (const auto& effect : {UI3DEffect, UIOverlayEffect}) {
        if (engine::Component* c = effect.Get()) {
            c->SetEnabled(on);
        }
    }
}

// A null UI camera changes nothing. The distance applies to the camera-space canvas alone, and the
// world canvas falls back to the UI camera when no world camera is given.
void GameSceneManager::SetUICamera(engine::Camera* uiCamera, engine::Camera* worldCamera, float distance) {
    KESTROW_PATCHABLE(GameSceneManager, SetUICamera, uiCamera, worldCamera, distance);
    if (uiCamera == nullptr) {
        return;
    }
    try {
        engine::GameObject* cameraRoot = m_cameraUIRoot.Get();
        if (auto* canvas = FindOn<engine::ui::Canvas>(cameraRoot)) {
            canvas->SetWorldCamera(uiCamera);
            canvas->SetPlaneDistance(distance);
        }
        if (auto* world = FindOn<engine::ui::Canvas>(WorldUIRoot.Get())) {
            world->SetWorldCamera(worldCamera != nullptr ? worldCamera : uiCamera);
        }
        if (cameraRoot != nullptr) {
            // From here the camera-space root moves with the camera and shares its lifetime until
            // ResetCamera detaches it.
            cameraRoot->transform().SetParent(&uiCamera->transform(), true);
        }
    } catch (const std::exception&) {
        // A camera torn down mid-change leaves the canvases as they were.
    }
}

// Call before the camera given to SetUICamera is destroyed, or the root goes with it as its child.
void GameSceneManager::ResetCamera() {
    KESTROW_PATCHABLE(GameSceneManager, ResetCamera);
    if (engine::GameObject* cameraRoot = m_cameraUIRoot.Get()) {
        cameraRoot->transform().SetParent(nullptr, true);
        // Marked again once it is a root object, so that it outlives the next scene load.
        engine::Object::DontDestroyOnLoad(cameraRoot);
    }
}

void GameSceneManager::AdaptLiuhai(bool adapt) {
    KESTROW_PATCHABLE_OVERLOAD(GameSceneManager,
                               static_cast<void (GameSceneManager::*)(bool)>(&GameSceneManager::AdaptLiuhai),
                               "AdaptLiuhai", adapt);
    AdaptLiuhai(m_camera3DLayers.Get(), adapt);
    AdaptLiuhai(m_overlayLayers.Get(), adapt);
}

// Layers that are gone or carry no notch adapter are passed over; the others are adapted or reset
// according to the flag.
void GameSceneManager::AdaptLiuhai(LayerComponent* lc, bool adapt) {
    KESTROW_PATCHABLE_OVERLOAD(
        GameSceneManager,
        static_cast<void (GameSceneManager::*)(LayerComponent*, bool)>(&GameSceneManager::AdaptLiuhai),
        "AdaptLiuhaiLayers", lc, adapt);
    if (lc == nullptr) {
        return;
    }
    for (const auto& layer : lc->layers) {
        engine::ui::RectTransform* rect = layer.Get();
        INotchAdapter* adapter = rect != nullptr ? rect->gameObject().GetComponent<INotchAdapter>() : nullptr;
        if (adapter == nullptr) {
            continue;
        }
        if (adapt) {
            adapter->Adapt();
        } else {
            adapter->Reset();
        }
    }
}

// Leaving the hall's loading adapts both layer sets to the notch; leaving any other loading resets
// them.
void GameSceneManager::OnLoadingStateLeft(bool hallLoading) {
    KESTROW_PATCHABLE(GameSceneManager, OnLoadingStateLeft, hallLoading);
    AdaptLiuhai(m_camera3DLayers.Get(), hallLoading);
    AdaptLiuhai(m_overlayLayers.Get(), hallLoading);
}

// Reached from the language service through SceneTextStyleRoots. Roots that no longer exist are
// handed on as null.
void GameSceneManager::ReloadFontStyle() {
    KESTROW_PATCHABLE(GameSceneManager, ReloadFontStyle);
    UITransforms::ReloadFontStyle(UIRoot.Get());
    UITransforms::ReloadFontStyle(m_cameraUIRoot.Get());
    UITransforms::ReloadFontStyle(WorldUIRoot.Get());
    // Asks the component directly instead of GetUILayer, so a missing layer 2 logs no warning
    // here.
    engine::ui::RectTransform* loading = m_overlayLayers ? m_overlayLayers->GetLayer(2) : nullptr;
    UITransforms::ReloadFontStyle(loading != nullptr ? &loading->gameObject() : nullptr);
}

}  // namespace kestrow::app
