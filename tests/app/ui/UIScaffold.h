/*
 * Builds three canvases, a background object, two camera objects and the layer rectangles in the
 * current scene, and exposes them for tests to inspect. Member initialisers create the objects
 * first, then the constructor body adds cameras, glow components and layers. The members are
 * references into the scene, so the struct owns nothing and has to be built while an engine is
 * there to hold the objects.
 */
#pragma once
// The persistent UI scaffold as the scene holds it: the six named objects, three overlay layers
// and two camera-space layers.

#include <string>

#include "app/ui/GameSceneManager.h"
#include "app/ui/LayerComponent.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::testing {

// A text-glow effect stand-in.
class GlowEffect : public engine::Cloneable<GlowEffect>, public app::ITextGlowEffect {};

struct UIScaffold {
    engine::ui::Canvas& uiRoot = engine::ui::Canvas::Create("UI Root");
    engine::ui::Canvas& cameraRoot =
        engine::ui::Canvas::Create("Camera UI Root", engine::ui::RenderMode::ScreenSpaceCamera);
    engine::ui::Canvas& worldRoot =
        engine::ui::Canvas::Create("World UI Root", engine::ui::RenderMode::WorldSpace);
    engine::GameObject& background = engine::GameObject::Create("CommonBackground");
    engine::GameObject& overlayCamera = engine::GameObject::Create("Overlay UI Camera");
    engine::GameObject& camera3D = engine::GameObject::Create("3DUI Camera");
    // Members initialise in declaration order, so the canvas references used here have to stay
    // declared above.
    app::LayerComponent& overlay = uiRoot.gameObject().AddComponent<app::LayerComponent>();
    app::LayerComponent& camera = cameraRoot.gameObject().AddComponent<app::LayerComponent>();

    explicit UIScaffold(int overlayLayers = 3) {
        overlayCamera.AddComponent<engine::Camera>();
        overlayCamera.AddComponent<GlowEffect>();
        camera3D.AddComponent<engine::Camera>();
        camera3D.AddComponent<GlowEffect>();
        // The default of 3 gives Layer0 to Layer2 in list order; 0 leaves the overlay list empty.
        for (int i = 0; i < overlayLayers; ++i) {
            overlay.layers.emplace_back(&engine::ui::RectTransform::Create(
                "Layer" + std::to_string(i), engine::ui::RectTransformOf(uiRoot.gameObject())));
        }
        for (int i = 0; i < 2; ++i) {
            camera.layers.emplace_back(&engine::ui::RectTransform::Create(
                "Layer3D" + std::to_string(i), engine::ui::RectTransformOf(cameraRoot.gameObject())));
        }
    }

    // Looked up again on each call and returned as the component base type.
    engine::Component* glow3D() const { return camera3D.GetComponent<GlowEffect>(); }
    engine::Component* glowOverlay() const { return overlayCamera.GetComponent<GlowEffect>(); }
};

}  // namespace kestrow::testing
