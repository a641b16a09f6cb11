/*
 * Turns the masks above a graphic into a stencil material and hands rect masks to the canvas
 * update registry. A mask that is enabled, disabled or has its graphic shown or hidden marks
 * materials dirty, while ApplyStencil counts the depth afresh on each call by walking up the
 * parents. Rect masks clip nothing here: they register on enable and unregister on disable or
 * destruction. A mask that is not in effect lets raycasts through.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::engine::ui {

namespace {
void DirtyMaterialsBelow(const Transform& root) {
    for (Graphic* g : root.gameObject().GetComponentsInChildren<Graphic>()) {
        g->SetMaterialDirty();
    }
}
}  // namespace

void Mask::SetShowMaskGraphic(bool v) {
    if (m_showMaskGraphic == v) {
        return;
    }
    m_showMaskGraphic = v;
    if (Graphic* g = graphic()) {
        g->SetMaterialDirty();
    }
}

bool Mask::MaskEnabled() const {
    const Graphic* g = graphic();
    return isActiveAndEnabled() && g != nullptr && g->isActiveAndEnabled();
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!MaskEnabled()) {
        return true;
    }
    const RectTransform* rt = RectTransformOf(gameObject());
    return rt == nullptr || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

void Mask::OnEnable() {
    DirtyBelow();
}
void Mask::OnDisable() {
    DirtyBelow();
}
void Mask::DirtyBelow() {
    DirtyMaterialsBelow(transform());
}

MaterialPtr Mask::ApplyStencil(const Graphic& graphic, const MaterialPtr& base) {
    int depth = 0;
    bool writesColor = true;
    // The walk starts at the graphic's own object, so a mask graphic counts itself: below one
    // enabled mask it gets depth 2, where a plain graphic gets 1.
    for (const Transform* t = &graphic.transform(); t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            if (auto* mask = dynamic_cast<Mask*>(&go.GetComponentAt(i));
                mask != nullptr && mask->MaskEnabled()) {
                ++depth;
                if (t == &graphic.transform() && !mask->showMaskGraphic()) {
                    writesColor = false;
                }
            }
        }
        // Masks do not reach across a canvas that sorts on its own.
        auto* canvas = go.GetComponent<Canvas>();
        // Tested after this object's masks are counted, so a mask on the canvas object itself
        // still applies.
        if (canvas != nullptr && canvas->enabled() && (canvas->overrideSorting() || canvas->isRootCanvas())) {
            break;
        }
    }
    if (depth == 0 && writesColor) {
        return base;
    }
    return CanvasUpdateRegistry::Current().MaskedMaterial(base, depth, writesColor);
}

// OnDisable clears m_registered, so this acts only on a mask destroyed while still registered; the
// registry may be gone by then.
RectMask2D::~RectMask2D() {
    if (m_registered) {
        if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
            registry->UnregisterRectMask(*this);
        }
    }
}

void RectMask2D::OnEnable() {
    CanvasUpdateRegistry::Current().RegisterRectMask(*this);
    m_registered = true;
}

void RectMask2D::OnDisable() {
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterRectMask(*this);
    }
    m_registered = false;
    // Graphics below lose their clipping at the next canvas update.
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) {
        return true;
    }
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

// Takes the axis-aligned box around the four corners, so a rotated rect grows: at equal scale, a
// 100 by 100 square turned 45 degrees gives about 141 by 141.
Rect RectInSpace(const RectTransform& rect, const Transform& space) {
    const auto corners = rect.GetWorldCorners();
    const Matrix4x4 toSpace = space.worldToLocalMatrix();
    Vector2 lo(Mathf::Infinity, Mathf::Infinity);
    Vector2 hi(Mathf::NegativeInfinity, Mathf::NegativeInfinity);
    for (const Vector3& c : corners) {
        const Vector3 p = toSpace.MultiplyPoint3x4(c);
        lo = Vector2::Min(lo, Vector2(p.x, p.y));
        hi = Vector2::Max(hi, Vector2(p.x, p.y));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace kestrow::engine::ui
