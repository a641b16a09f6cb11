#include "app/ui/GameSceneManager.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/ui/LayerComponent.h"
#include "app/ui/UIFaces.h"
#include "app/ui/UIHelper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

constexpr int kLowQuality = 0;
constexpr int kDefaultGroup = -1;

template <class T>
T* FindOn(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

engine::Component* GlowEffectOn(engine::GameObject* go) {
    return dynamic_cast<engine::Component*>(FindOn<ITextGlowEffect>(go));
}

}  // namespace

void GameSceneManager::SetQualityLevel(std::optional<int> level) {
    KESTROW_PATCHABLE_STATIC(GameSceneManager, SetQualityLevel, level);
    if (UIHelperState::instance() == nullptr && framework::RegistryBase::Current() != nullptr) {
        UIHelperState::CreateInstance();
    }
    if (UIHelperState* state = UIHelperState::instance()) {
        state->qualityLevel = level;
    }
}

void GameSceneManager::UnpackScaffold(engine::GameObject& holder) {
    KESTROW_PATCHABLE_STATIC(GameSceneManager, UnpackScaffold, holder);
    const std::vector<engine::Transform*> children = holder.transform().children();
    for (engine::Transform* child : children) {
        child->SetParent(nullptr, true);
        engine::Object::DontDestroyOnLoad(&child->gameObject());
    }
    engine::Object::DestroyImmediate(&holder);
}

void GameSceneManager::OnInit() {
    KESTROW_PATCHABLE(GameSceneManager, OnInit);
    m_failure.clear();
    auto find = [this](std::string_view name) {
        engine::GameObject* go = engine::GameObject::Find(name);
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
    m_camera3DLayers = FindOn<LayerComponent>(cameraRoot);
    m_overlayLayers = FindOn<LayerComponent>(uiRoot);
}

void GameSceneManager::OnDestroy() {
    KESTROW_PATCHABLE(GameSceneManager, OnDestroy);
}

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
    const UIHelperState* state = UIHelperState::instance();
    const bool on = enable && state != nullptr && state->qualityLevel && *state->qualityLevel != kLowQuality;
    for (const auto& effect : {UI3DEffect, UIOverlayEffect}) {
        if (engine::Component* c = effect.Get()) {
            c->SetEnabled(on);
        }
    }
}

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
            cameraRoot->transform().SetParent(&uiCamera->transform(), true);
        }
    } catch (const std::exception&) {
        // A camera torn down mid-change leaves the canvases as they were.
    }
}

void GameSceneManager::ResetCamera() {
    KESTROW_PATCHABLE(GameSceneManager, ResetCamera);
    if (engine::GameObject* cameraRoot = m_cameraUIRoot.Get()) {
        cameraRoot->transform().SetParent(nullptr, true);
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

void GameSceneManager::OnLoadingStateLeft(bool hallLoading) {
    KESTROW_PATCHABLE(GameSceneManager, OnLoadingStateLeft, hallLoading);
    AdaptLiuhai(m_camera3DLayers.Get(), hallLoading);
    AdaptLiuhai(m_overlayLayers.Get(), hallLoading);
}

void GameSceneManager::ReloadFontStyle() {
    KESTROW_PATCHABLE(GameSceneManager, ReloadFontStyle);
    UIHelper::ReloadFontStyle(UIRoot.Get());
    UIHelper::ReloadFontStyle(m_cameraUIRoot.Get());
    UIHelper::ReloadFontStyle(WorldUIRoot.Get());
    engine::ui::RectTransform* loading = m_overlayLayers ? m_overlayLayers->GetLayer(2) : nullptr;
    UIHelper::ReloadFontStyle(loading != nullptr ? &loading->gameObject() : nullptr);
}

framework::ControllerBase* GameSceneManager::RegisterView(const std::string& module,
                                                          engine::Transform* parent) {
    const ModuleInfoProxy* catalogue = ModuleInfoProxy::instance();
    auto* facade = framework::GameFacade::instance();
    const ModuleInfoProxy::ModuleInfoItem* entry =
        catalogue != nullptr ? catalogue->GetModuleInfo(module) : nullptr;
    if (entry == nullptr || facade == nullptr || parent == nullptr || entry->viewType == nullptr ||
        entry->moduleType == nullptr) {
        return nullptr;
    }
    engine::Transform* at = parent->Find(entry->viewPath);
    framework::ViewBase* view = at != nullptr ? entry->viewType->find(at->gameObject()) : nullptr;
    if (view == nullptr) {
        return nullptr;
    }
    auto controller = std::dynamic_pointer_cast<framework::MediatorBase>(entry->moduleType->make(view));
    if (!controller) {
        return nullptr;
    }
    return facade->RegisterLogicController(module, controller, kDefaultGroup);
}

void GameSceneManager::RegisterModule(const std::string& module, engine::Transform* parent) {
    KESTROW_PATCHABLE_OVERLOAD(
        GameSceneManager,
        static_cast<void (GameSceneManager::*)(const std::string&, engine::Transform*)>(
            &GameSceneManager::RegisterModule),
        "RegisterModuleWithView", module, parent);
    RegisterView(module, parent);
}

framework::Routine GameSceneManager::RegisterModuleAsync(std::string module,
                                                         engine::Handle<engine::Transform> parent) {
    KESTROW_PATCHABLE(GameSceneManager, RegisterModuleAsync, module, parent);
    return RegisterModuleRoutine(std::move(module), std::move(parent));
}

framework::Routine GameSceneManager::RegisterModuleRoutine(std::string module,
                                                           engine::Handle<engine::Transform> parent) {
    framework::ControllerBase* registered = RegisterView(module, parent.Get());
    auto* mediator = dynamic_cast<framework::MediatorBase*>(registered);
    if (mediator == nullptr) {
        co_return;
    }
    const std::weak_ptr<framework::ControllerBase> watch = mediator->weak_from_this();
    while (true) {
        const auto live = watch.lock();
        const auto* m = dynamic_cast<const framework::MediatorBase*>(live.get());
        if (m == nullptr || m->IsReady()) {
            co_return;
        }
        co_yield nullptr;
    }
}

void GameSceneManager::RegisterModule(const std::string& module) {
    KESTROW_PATCHABLE_OVERLOAD(
        GameSceneManager,
        static_cast<void (GameSceneManager::*)(const std::string&)>(&GameSceneManager::RegisterModule),
        "RegisterModule", module);
    const ModuleInfoProxy* catalogue = ModuleInfoProxy::instance();
    auto* facade = framework::GameFacade::instance();
    const ModuleInfoProxy::ModuleInfoItem* entry =
        catalogue != nullptr ? catalogue->GetModuleInfo(module) : nullptr;
    if (entry == nullptr || facade == nullptr || entry->moduleType == nullptr) {
        return;
    }
    if (auto controller = entry->moduleType->make(nullptr)) {
        facade->RegisterLogicController(module, std::move(controller), kDefaultGroup);
    }
}

void GameSceneManager::UnRegisterModule(const std::string& module) {
    KESTROW_PATCHABLE(GameSceneManager, UnRegisterModule, module);
    if (auto* facade = framework::GameFacade::instance()) {
        facade->UnRegisterLogicController(module);
    }
    const ModuleInfoProxy* catalogue = ModuleInfoProxy::instance();
    const ModuleInfoProxy::ModuleInfoItem* entry =
        catalogue != nullptr ? catalogue->GetModuleInfo(module) : nullptr;
    if (entry != nullptr && !entry->viewPath.empty() && catalogue->services().loader != nullptr) {
        catalogue->services().loader->UnloadResouce(entry->viewPath, true, true, true);
    }
}

}  // namespace kestrow::app
