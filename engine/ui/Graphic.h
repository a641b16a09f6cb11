#pragma once
// Graphics: the drawn UI components. A graphic keeps a colour, a material and a raycast-target
// flag; when marked dirty it rebuilds in the canvas update: OnPopulateMesh fills a vertex helper,
// every enabled mesh modifier on the object rewrites it in component order, and the result lands
// in the graphic's CanvasRenderer, the headless stand-in for what would be drawn. The material
// goes through the object's material modifiers the same way.

#include <memory>

#include "engine/Camera.h"
#include "engine/ui/GraphicAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/VertexHelper.h"

namespace kestrow::engine::ui {

class Canvas;
class Graphic;
class MaskableGraphic;

// Rewrites a graphic's vertices at each rebuild.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

// Swaps the material a graphic draws with.
class IMaterialModifier {
public:
    virtual ~IMaterialModifier() = default;
    virtual MaterialPtr GetModifiedMaterial(const MaterialPtr& baseMaterial) = 0;
};

// Lets a component on a graphic's object or above veto a raycast hit at a screen point.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

// A raycast target that takes the pointer's events itself and passes some of them on to what lies
// below it (an input mask with a hole): whether a press and its click at a screen point go on to
// the targets behind it.
class IPointerPassThrough {
public:
    virtual ~IPointerPassThrough() = default;
    virtual bool PassesPressAt(Vector2 screenPoint) const = 0;
};

// What would reach the screen: the rebuilt mesh, the final material, the tint that cross-fades
// animate, and the rect clipping of RectMask2D parents.
class CanvasRenderer {
public:
    Color GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    float GetAlpha() const { return m_color.a; }
    void SetAlpha(float a) { m_color.a = a; }
    bool cull() const { return m_cull; }
    void SetCull(bool cull) { m_cull = cull; }
    const UIMesh& mesh() const { return m_mesh; }
    UIMesh& mutableMesh() { return m_mesh; }
    int vertexCount() const { return static_cast<int>(m_mesh.vertices.size()); }
    const MaterialPtr& material() const { return m_material; }
    void SetMaterial(MaterialPtr m) { m_material = std::move(m); }
    // The clip rectangle in the root canvas's space, when a RectMask2D clips the graphic.
    bool hasRectClipping() const { return m_hasRectClipping; }
    const Rect& clipRect() const { return m_clipRect; }
    void EnableRectClipping(const Rect& r) {
        m_clipRect = r;
        m_hasRectClipping = true;
    }
    void DisableRectClipping() { m_hasRectClipping = false; }
    void Clear() { m_mesh.Clear(); }

private:
    UIMesh m_mesh;
    MaterialPtr m_material;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    Rect m_clipRect;
    bool m_cull = false;
    bool m_hasRectClipping = false;
};

class Graphic : public UIBehaviour {
public:
    ~Graphic() override;

    const Color& color() const { return m_color; }
    void SetColor(const Color& c);
    // The material set on the graphic, else the default UI material.
    MaterialPtr material() const;
    void SetMaterial(MaterialPtr m);
    virtual MaterialPtr defaultMaterial() const;
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }
    // Whether raycasts consider the graphic at all; enabling registers it again.
    bool raycastRegistered() const { return m_raycastRegistered; }

    RectTransform& rectTransform() const;
    // The nearest canvas, as of the last canvas update (or found now when there was none).
    Canvas* canvas() const;
    // Draw order within its canvas from the last canvas update; -1 when not drawn.
    int depth() const { return m_depth; }
    CanvasRenderer& canvasRenderer() { return m_renderer; }
    const CanvasRenderer& canvasRenderer() const { return m_renderer; }

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    void SetAllDirty() {
        SetLayoutDirty();
        SetVerticesDirty();
        SetMaterialDirty();
    }
    virtual void SetLayoutDirty();
    bool verticesDirty() const { return m_verticesDirty; }
    bool materialDirty() const { return m_materialDirty; }

    // Animate the renderer tint towards `target` over `duration` seconds of game time (real time
    // with ignoreTimeScale). With useAlpha false the alpha is kept, with useRGB false the colour.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isCrossFading() const { return m_fade.active; }

    // Colour as drawn: colour x renderer tint, alpha x canvas group alpha.
    Color renderedColor() const;

    // Raycast test apart from the rect: raycast filters on the object and its ancestors, and
    // canvas groups that do not block raycasts.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    // Canvas update steps.
    void Rebuild(VertexHelper& scratch);
    void StepCrossFade(float deltaTime, float unscaledDeltaTime);
    void SetDrawState(Canvas* canvas, int depth);

protected:
    Graphic() = default;

    virtual void OnPopulateMesh(VertexHelper& vh);
    // The material after the object's material modifiers.
    virtual MaterialPtr materialForRendering();
    virtual void UpdateGeometry(VertexHelper& scratch);
    virtual void UpdateMaterial();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    friend class CanvasUpdateRegistry;
    friend struct GraphicRegistry;

    // The clipping pass asks every graphic each frame; a cast would cost more than the pass.
    virtual const MaskableGraphic* AsMaskable() const { return nullptr; }
    struct Fade {
        Color from;
        Color to;
        float duration = 0.0f;
        float elapsed = 0.0f;
        bool ignoreTimeScale = false;
        bool active = false;
    };
    void StartFade(const Color& target, float duration, bool ignoreTimeScale);

    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    MaterialPtr m_material;
    bool m_raycastTarget = true;
    bool m_raycastRegistered = false;
    bool m_verticesDirty = true;
    bool m_materialDirty = true;
    bool m_inRebuild = false;
    bool m_queuedForRebuild = false;
    bool m_registered = false;
    bool m_fadeQueued = false;
    int m_depth = -1;
    mutable Handle<Canvas> m_canvas;
    mutable Handle<RectTransform> m_rectTransform;
    CanvasRenderer m_renderer;
    Fade m_fade;
};

// Raycast registration of graphics with their canvas: a graphic that never takes touches can leave
// it (it keeps drawing) until it is enabled again.
struct GraphicRegistry {
    static void RegisterGraphicForCanvas(Canvas* canvas, Graphic& graphic);
    static void UnregisterGraphicForCanvas(Canvas* canvas, Graphic& graphic);
};

// A graphic that masks and rect clipping apply to.
class MaskableGraphic : public Graphic {
public:
    bool maskable() const { return m_maskable; }
    void SetMaskable(bool v);

protected:
    MaskableGraphic() = default;
    MaterialPtr materialForRendering() override;

private:
    const MaskableGraphic* AsMaskable() const override { return this; }

    bool m_maskable = true;
};

// Base of components that rewrite the mesh of the graphic on their object.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
public:
    Graphic* graphic() const;

protected:
    BaseMeshEffect() = default;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kestrow::engine::ui
