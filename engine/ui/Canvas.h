#pragma once
// Canvases: the root of a drawn UI tree. A root canvas sizes its rect to the screen (divided by the
// scale factor) and, for the screen-space modes, places itself: overlay canvases have one world unit
// per pixel with the origin at the lower-left of the screen; camera canvases face their camera at
// the plane distance and fill its view. World canvases are placed by their owner. A canvas below
// another canvas is nested: it draws in its root's order unless it overrides sorting.

#include <string>

#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace kestrow::engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Cloneable<Canvas, UIBehaviour> {
public:
    Canvas() = default;
    ~Canvas() override;

    // A new object on the UI layer with a RectTransform and a Canvas.
    static Canvas& Create(std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                          RectTransform* parent = nullptr);
    // The first enabled canvas on the object or its ancestors, or nullptr.
    static Canvas* GetNearest(const GameObject& go);
    // Runs the canvas update now (layout, then graphics) instead of waiting for the frame's.
    static void ForceUpdateCanvases();

    RenderMode renderMode() const;
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    Camera* worldCamera() const { return m_worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { m_worldCamera = camera; }
    float planeDistance() const { return m_planeDistance; }
    void SetPlaneDistance(float d) { m_planeDistance = d; }
    // Canvas units to screen pixels; kept at least 0.0001.
    float scaleFactor() const;
    void SetScaleFactor(float f);
    float referencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float v) { m_referencePixelsPerUnit = v; }

    // A nested canvas without override sorting reports its root's order.
    int sortingOrder() const;
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool v) { m_overrideSorting = v; }

    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The canvas whose order its graphics sort by: itself when root or overriding, else the parent's.
    Canvas& sortingCanvas();
    // The camera that turns screen points into this canvas's space: none for overlay canvases (and
    // for camera canvases without a camera).
    Camera* eventCamera() const;

    // Called by the canvas update for root canvases: size the rect and place the canvas.
    void UpdateRootPlacement();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> m_worldCamera;
    float m_planeDistance = 100.0f;
    float m_scaleFactor = 1.0f;
    float m_referencePixelsPerUnit = 100.0f;
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
};

// The scale rule of a root canvas, applied at every canvas update.
class CanvasScaler : public Cloneable<CanvasScaler, UIBehaviour> {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // for ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, in between a blend in log space.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The canvas scale factor for a screen of this size.
    float ScaleFactorFor(Vector2 screenSize) const;
    void Apply(Canvas& canvas) const;
};

// Alpha and interaction for a subtree. Groups multiply down the tree until one ignores its parents.
class CanvasGroup final : public Cloneable<CanvasGroup, UIBehaviour> {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float a) { m_alpha = Mathf::Clamp01(a); }
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the enabled groups' alphas on the object and above.
    static float GroupAlpha(const GameObject& go);
    // False when an enabled group on the object or above is not interactable.
    static bool GroupsAllowInteraction(const GameObject& go);
    // False when an enabled group on the object or above does not block raycasts (the object is
    // then invisible to raycasts).
    static bool GroupsAllowRaycast(const GameObject& go);

private:
    float m_alpha = 1.0f;
};

}  // namespace kestrow::engine::ui
