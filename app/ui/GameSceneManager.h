#pragma once
// The persistent UI scaffolding: the overlay UI root with its layers, the camera-space root and
// the world-space root, the overlay and 3D UI cameras with their text-glow effects, and the
// shared popup background. It points the canvases at the cameras of the hall and of battle, fits
// the layers to the notch as the loading states are left, and registers modules whose views
// already sit in the scene.

#include <memory>
#include <optional>
#include <string>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/base/Manager.h"
#include "framework/registry/ControllerBase.h"
#include "framework/tasks/Routine.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class LayerComponent;

// The marker of a camera's text-glow effect component (the effect itself comes with the
// effects); the manager only switches it on and off.
class ITextGlowEffect {
public:
    virtual ~ITextGlowEffect() = default;
};

class ITextStyleRoots;

class GameSceneManager : public framework::Manager<GameSceneManager> {
public:
    // The scaffold's object names.
    static constexpr std::string_view kOverlayCamera = "Overlay UI Camera";
    static constexpr std::string_view kUIRoot = "UI Root";
    static constexpr std::string_view kCameraUIRoot = "Camera UI Root";
    static constexpr std::string_view kWorldUIRoot = "World UI Root";
    static constexpr std::string_view kCommonBackground = "CommonBackground";
    static constexpr std::string_view kCamera3D = "3DUI Camera";

    // The quality level the glow follows (0 Low, 1 Middle, 2 High), pushed by the quality manager;
    // nothing while there is none.
    static void SetQualityLevel(framework::RegistryBase& registry, std::optional<int> level);
    // The same for the registry stepping its frame, for callers not handed one yet.
    static void SetQualityLevel(std::optional<int> level);

    // Moves the scaffold template's copy apart: each of its objects to the scene root, kept across
    // scene loads; the empty holder goes.
    static void UnpackScaffold(engine::GameObject& holder);

    void OnInit() override;
    void OnDestroy() override;

    // The registry that holds it, set by whoever registers it: the glow follows that registry's
    // quality level.
    void SetContext(framework::Context context);
    const framework::Context& context() const {
        KESTROW_PATCHABLE(GameSceneManager, context);
        return m_context;
    }

    // Why the scaffold is incomplete (the first object missing), empty when it is whole.
    const std::string& failure() const {
        KESTROW_PATCHABLE(GameSceneManager, failure);
        return m_failure;
    }

    engine::ui::RectTransform* GetUILayer(int index) const;
    engine::ui::RectTransform* Get3DLayer(int index) const;
    engine::ui::RectTransform* UIRootLoading() const {
        KESTROW_PATCHABLE(GameSceneManager, UIRootLoading);
        return GetUILayer(2);
    }
    engine::ui::RectTransform* BackgroundUITransform() const {
        KESTROW_PATCHABLE(GameSceneManager, BackgroundUITransform);
        return Get3DLayer(0);
    }
    engine::ui::RectTransform* CameraUITransform() const {
        KESTROW_PATCHABLE(GameSceneManager, CameraUITransform);
        return Get3DLayer(1);
    }
    engine::GameObject* cameraUIRoot() const {
        KESTROW_PATCHABLE(GameSceneManager, cameraUIRoot);
        return m_cameraUIRoot.Get();
    }

    void EnableTextGlow(bool enable);
    void SetUICamera(engine::Camera* uiCamera, engine::Camera* worldCamera, float distance);
    void ResetCamera();
    void AdaptLiuhai(bool adapt);
    void AdaptLiuhai(LayerComponent* lc, bool adapt);
    void ReloadFontStyle();
    // Told by the entry component when a loading state is left: leaving the hall's loading fits
    // the layers to the notch, leaving a battle's loading resets them.
    void OnLoadingStateLeft(bool hallLoading);

    engine::Handle<engine::GameObject> UIRoot;
    engine::Handle<engine::GameObject> CommonBackground;
    engine::Handle<engine::GameObject> WorldUIRoot;
    engine::Handle<engine::Camera> UICamera3D;
    engine::Handle<engine::Camera> UIOverlayCamera;
    engine::Handle<engine::Component> UI3DEffect;
    engine::Handle<engine::Component> UIOverlayEffect;

private:
    framework::Context m_context;
    std::shared_ptr<ITextStyleRoots> m_styleRoots;  // set in m_context's registry
    engine::Handle<LayerComponent> m_overlayLayers;
    engine::Handle<LayerComponent> m_camera3DLayers;
    engine::Handle<engine::GameObject> m_cameraUIRoot;
    std::string m_failure;
};

}  // namespace kestrow::app
