/*
 * Sizes and places root canvases for their render mode, answers which canvas, sorting order and
 * camera apply to a UI object, and folds canvas groups into one alpha or permission. Canvases
 * enter the update registry when enabled and leave it when disabled or destroyed. On a root's
 * placement, a scaler on the same object first sets the scale factor, which the rect size and
 * transform scale are then derived from. The lookups walk up the parent chain afresh on every call
 * and cache nothing, so reparenting or disabling a canvas shows in the next query.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <utility>

#include "engine/Device.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace kestrow::engine::ui {

namespace {
template <class T>
T* EnabledOn(const GameObject& go) {
    // Tests only the component's own enabled flag, whereas VisitGroups asks for
    // isActiveAndEnabled. With several matches on one object, the first in component order wins.
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (auto* typed = dynamic_cast<T*>(&c); typed != nullptr && c.enabled()) {
            return typed;
        }
    }
    return nullptr;
}
}  // namespace

Canvas::~Canvas() {
    // TryCurrent may yield null, so a canvas can be destroyed when there is no registry. After
    // OnDisable this is a second unregister of the same canvas.
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterCanvas(*this);
    }
}

Canvas& Canvas::Create(std::string name, RenderMode mode, RectTransform* parent) {
    RectTransform& rt = RectTransform::Create(std::move(name), parent);
    Canvas& canvas = rt.gameObject().AddComponent<Canvas>();
    canvas.SetRenderMode(mode);
    return canvas;
}

Canvas* Canvas::GetNearest(const GameObject& go) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = EnabledOn<Canvas>(t->gameObject())) {
            return c;
        }
    }
    return nullptr;
}

void Canvas::ForceUpdateCanvases() {
    CanvasUpdateRegistry::Current().PerformUpdate();
}

void Canvas::OnEnable() {
    CanvasUpdateRegistry::Current().RegisterCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterCanvas(*this);
    }
}

RenderMode Canvas::renderMode() const {
    return m_renderMode;
}

float Canvas::scaleFactor() const {
    return m_scaleFactor;
}

void Canvas::SetScaleFactor(float f) {
    // The floor keeps the division by the scale factor in UpdateRootPlacement finite when 0 or a
    // negative value is passed.
    m_scaleFactor = std::max(f, 0.0001f);
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent because GetNearest also looks at the object it is given and
    // would find this canvas itself.
    const Transform* parent = transform().parent();
    return parent == nullptr || GetNearest(parent->gameObject()) == nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // Walks to the top without stopping at the first hit, so the last canvas found, the outermost
    // enabled one, wins. Objects without a canvas in between don't end the search.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = EnabledOn<Canvas>(t->gameObject())) {
            root = c;
        }
    }
    return *root;
}

Canvas& Canvas::sortingCanvas() {
    if (m_overrideSorting) {
        return *this;
    }
    const Transform* parent = transform().parent();
    Canvas* above = parent != nullptr ? GetNearest(parent->gameObject()) : nullptr;
    // Recursion climbs until a canvas overrides sorting or has no enabled canvas above it.
    // sortingOrder makes the same climb, so the two must change together.
    return above != nullptr ? above->sortingCanvas() : *this;
}

int Canvas::sortingOrder() const {
    if (m_overrideSorting) {
        return m_sortingOrder;
    }
    const Transform* parent = transform().parent();
    Canvas* above = parent != nullptr ? GetNearest(parent->gameObject()) : nullptr;
    return above != nullptr ? above->sortingOrder() : m_sortingOrder;
}

Camera* Canvas::eventCamera() const {
    // The outermost canvas decides the mode and camera; a nested canvas's own settings are ignored
    // here.
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (Canvas* c = EnabledOn<Canvas>(t->gameObject())) {
            root = c;
        }
    }
    if (root->m_renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    if (root->m_renderMode == RenderMode::ScreenSpaceCamera) {
        return root->worldCamera();
    }
    // Only world-space roots fall back to the main camera. A camera-mode root without one returns
    // null above, matching its overlay-style placement in UpdateRootPlacement.
    Camera* camera = root->worldCamera();
    return camera != nullptr ? camera : Camera::main();
}

void Canvas::UpdateRootPlacement() {
    // Must run before the size is computed, which divides by the factor set here.
    if (auto* scaler = EnabledOn<CanvasScaler>(gameObject())) {
        scaler->Apply(*this);
    }
    if (m_renderMode == RenderMode::WorldSpace) {
        return;
    }
    RectTransform& rt = rectTransform();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector2 size = screen / m_scaleFactor;
    // With both anchors at one point, sizeDelta is the full size of the rect, whatever the
    // parent's size. Here and below, a value is written only when it differs.
    if (rt.anchorMin() != Vector2::zero()) {
        rt.SetAnchorMin(Vector2::zero());
    }
    if (rt.anchorMax() != Vector2::zero()) {
        rt.SetAnchorMax(Vector2::zero());
    }
    if (rt.sizeDelta() != size) {
        rt.SetSizeDelta(size);
    }
    if (rt.pivot() != Vector2(0.5f, 0.5f)) {
        rt.SetPivot({0.5f, 0.5f});
    }
    Transform& t = transform();
    const Camera* camera = m_renderMode == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (camera == nullptr) {
        // One world unit per pixel, the screen's lower-left corner at the origin.
        const Vector3 position(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
        if (t.position() != position) {
            t.SetPosition(position);
        }
        if (t.rotation() != Quaternion::identity()) {
            t.SetRotation(Quaternion::identity());
        }
        // Undoes the division in the rect size. A 1920x1080 screen at factor 2 gives a 960x540
        // rect, scaled by 2 and centred at (960, 540), so it spans 0 to 1920 and 0 to 1080.
        const Vector3 scale(m_scaleFactor, m_scaleFactor, m_scaleFactor);
        if (t.localScale() != scale) {
            t.SetLocalScale(scale);
        }
        return;
    }
    // Facing the camera at the plane distance, filling its view.
    const Transform& ct = camera->transform();
    // World height the camera sees: twice the half-height when orthographic, else the height of
    // the view cone at the plane distance.
    const float viewHeight =
        camera->orthographic ? camera->orthographicSize * 2.0f
                             : 2.0f * m_planeDistance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // World size of one canvas unit. A view height of 10 on a 1000-pixel-high screen at factor 2
    // gives 0.02; the rect is 500 units high, and 500 * 0.02 fills the 10. A zero screen height
    // would divide by zero, so it uses 1.
    const float perUnit = screen.y > 0.0f ? viewHeight / screen.y * m_scaleFactor : 1.0f;
    const Vector3 position = ct.position() + ct.forward() * m_planeDistance;
    if (t.position() != position) {
        t.SetPosition(position);
    }
    if (t.rotation() != ct.rotation()) {
        t.SetRotation(ct.rotation());
    }
    const Vector3 scale(perUnit, perUnit, perUnit);
    if (t.localScale() != scale) {
        t.SetLocalScale(scale);
    }
}

// ---------------------------------------------------------------- scaler

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    // Keeps zero or negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float wx = screenSize.x / referenceResolution.x;
    const float hy = screenSize.y / referenceResolution.y;
    // For a 1600x600 screen and an 800x600 reference the ratios are 2 and 1. Expand takes 1, so
    // the canvas is 1600x600 units, never smaller than the reference; Shrink takes 2, giving
    // 800x300, never larger. Matching at 0.5 gives about 1.41.
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(wx, hy);
        case ScreenMatchMode::Shrink:
            return std::max(wx, hy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blend in log space, so matching halfway between a doubled width and a halved height gives 1.
    const float logWidth = std::log2(wx);
    const float logHeight = std::log2(hy);
    const float blended = logWidth + (logHeight - logWidth) * Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, blended);
}

void CanvasScaler::Apply(Canvas& canvas) const {
    if (canvas.renderMode() == RenderMode::WorldSpace) {
        return;
    }
    canvas.SetScaleFactor(
        ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}));
    canvas.SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

// ---------------------------------------------------------------- groups

namespace {
// Visits the enabled groups on the object and above until one ignores its parents.
template <class Visit>
void VisitGroups(const GameObject& go, Visit&& visit) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        bool stop = false;
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component& c = o.GetComponentAt(i);
            if (auto* g = dynamic_cast<CanvasGroup*>(&c); g != nullptr && c.isActiveAndEnabled()) {
                // A visitor returning false ends the whole walk at once, including other groups on
                // this object.
                if (!visit(*g)) {
                    return;
                }
                stop = stop || g->ignoreParentGroups;
            }
        }
        // Checked after all components, so every enabled group on the object counts even if the
        // first one ignores its parents.
        if (stop) {
            return;
        }
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& go) {
    float alpha = 1.0f;
    VisitGroups(go, [&](const CanvasGroup& g) {
        // Alphas of 0.5 on the object and 0.5 on its parent give 0.25, or 0.5 if the object's
        // group ignores parents. No group leaves 1.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& go) {
    bool allowed = true;
    VisitGroups(go, [&](const CanvasGroup& g) {
        allowed = g.interactable;
        // The first refusal ends the walk, so a later group can't overwrite it with true. Without
        // groups the answer stays true.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsAllowRaycast(const GameObject& go) {
    bool allowed = true;
    VisitGroups(go, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace kestrow::engine::ui
