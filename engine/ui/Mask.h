#pragma once
// Masks. A Mask clips the graphics below it to the shape of the graphic on its object: headless,
// the shape is that graphic's rect, and masked graphics draw with a material whose stencil depth
// counts the masks above them. A RectMask2D clips the graphics below it to its rect without a
// stencil: the canvas update gives each one the intersection of the rects of its RectMask2D
// ancestors (in the root canvas's space) and culls those entirely outside. Both refuse raycasts
// outside their rect for everything below them.

#include "engine/ui/Graphic.h"

namespace kestrow::engine::ui {

class Mask : public Cloneable<Mask, UIBehaviour>, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool v);
    Graphic* graphic() const { return GetComponent<Graphic>(); }
    // Enabled, with an enabled graphic on the same object.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

    // The material `graphic` draws with under the masks above it (and its own, for a mask graphic).
    static MaterialPtr ApplyStencil(const Graphic& graphic, const MaterialPtr& base);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void DirtyBelow();
    bool m_showMaskGraphic = true;
};

class RectMask2D : public Cloneable<RectMask2D, UIBehaviour>, public ICanvasRaycastFilter {
public:
    RectMask2D() = default;
    ~RectMask2D() override;

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_registered = false;
};

// The bounds of a rect transform's rect in the space of `space` (the root canvas's transform).
Rect RectInSpace(const RectTransform& rect, const Transform& space);

}  // namespace kestrow::engine::ui
