/*
 * Carries a graphic from a changed property to the mesh and material its renderer holds. Setters
 * mark the vertices or the material dirty and queue the graphic with the CanvasUpdateRegistry;
 * Rebuild then redoes the marked parts and clears their flags. Enabling registers the graphic and
 * marks everything dirty, which makes up for marks ignored while it was inactive. Cross-fades run
 * beside this: they change only the renderer's tint, so a fade step needs no rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"

namespace kestrow::engine::ui {

Graphic::~Graphic() {
    // The registry must drop a graphic it still lists or has queued; TryCurrent is used because
    // there may be no registry by then.
    if (m_registered || m_queuedForRebuild) {
        if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
            registry->UnregisterGraphic(*this);
        }
    }
}

void Graphic::SetColor(const Color& c) {
    if (m_color.r == c.r && m_color.g == c.g && m_color.b == c.b && m_color.a == c.a) {
        return;
    }
    // The colour is written into the vertices, so a new one needs a new mesh.
    m_color = c;
    SetVerticesDirty();
}

MaterialPtr Graphic::material() const {
    return m_material ? m_material : defaultMaterial();
}

void Graphic::SetMaterial(MaterialPtr m) {
    if (m_material == m) {
        return;
    }
    m_material = std::move(m);
    SetMaterialDirty();
}

MaterialPtr Graphic::defaultMaterial() const {
    return CanvasUpdateRegistry::Current().defaultMaterial();
}

RectTransform& Graphic::rectTransform() const {
    RectTransform* rt = m_rectTransform.Get();
    if (rt == nullptr) {
        rt = RectTransformOf(gameObject());
        if (rt == nullptr) {
            rt = &gameObject().AddComponent<RectTransform>();
        }
        m_rectTransform = rt;
    }
    return *rt;
}

Canvas* Graphic::canvas() const {
    Canvas* c = m_canvas.Get();
    // The cached canvas counts only while the graphic has a draw depth; at -1, the value OnDisable
    // sets, the canvas is looked up afresh.
    if (c == nullptr || m_depth < 0) {
        c = Canvas::GetNearest(gameObject());
    }
    return c;
}

void Graphic::SetDrawState(Canvas* canvas, int depth) {
    if (m_canvas.Get() != canvas) {
        m_canvas = canvas;
    }
    m_depth = depth;
}

void Graphic::SetVerticesDirty() {
    if (!isActiveAndEnabled()) {
        return;
    }
    m_verticesDirty = true;
    // A modifier that marks the graphic dirty while UpdateGeometry runs must not queue it again,
    // or each rebuild could ask for the next.
    if (!m_inRebuild) {
        CanvasUpdateRegistry::Current().QueueGraphicRebuild(*this);
    }
}

void Graphic::SetMaterialDirty() {
    if (!isActiveAndEnabled()) {
        return;
    }
    m_materialDirty = true;
    if (!m_inRebuild) {
        CanvasUpdateRegistry::Current().QueueGraphicRebuild(*this);
    }
}

void Graphic::SetLayoutDirty() {
    if (!isActiveAndEnabled()) {
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas*, Graphic& graphic) {
    graphic.m_raycastRegistered = true;
}
void GraphicRegistry::UnregisterGraphicForCanvas(Canvas*, Graphic& graphic) {
    graphic.m_raycastRegistered = false;
}

void Graphic::OnEnable() {
    m_raycastRegistered = true;
    CanvasUpdateRegistry::Current().RegisterGraphic(*this);
    m_verticesDirty = false;
    m_materialDirty = false;
    SetAllDirty();
}

void Graphic::OnDisable() {
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterGraphic(*this);
    }
    m_depth = -1;
    m_renderer.Clear();
    // Marked directly because SetLayoutDirty does nothing for a graphic that is not active and
    // enabled.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnRectTransformDimensionsChange() {
    SetVerticesDirty();
}

void Graphic::Rebuild(VertexHelper& scratch) {
    m_inRebuild = true;
    if (m_verticesDirty) {
        UpdateGeometry(scratch);
        m_verticesDirty = false;
    }
    if (m_materialDirty) {
        UpdateMaterial();
        m_materialDirty = false;
    }
    m_inRebuild = false;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Rect r = rectTransform().rect();
    vh.AddQuad(r.min(), r.max(), Vector2::zero(), Vector2::one(), Color32(m_color));
}

void Graphic::UpdateGeometry(VertexHelper& scratch) {
    scratch.Clear();
    OnPopulateMesh(scratch);
    // Index loop over the roles: a modifier may add components, which refreshes the list.
    const RectTransform& rt = rectTransform();
    for (std::size_t i = 0; i < rt.parts().meshModifiers.size(); ++i) {
        const auto& m = rt.parts().meshModifiers[i];
        if (m.component->isActiveAndEnabled()) {
            m.role->ModifyMesh(scratch);
        }
    }
    scratch.FillMesh(m_renderer.mutableMesh());
}

MaterialPtr Graphic::materialForRendering() {
    MaterialPtr current = material();
    const RectTransform& rt = rectTransform();
    for (std::size_t i = 0; i < rt.parts().materialModifiers.size(); ++i) {
        const auto& m = rt.parts().materialModifiers[i];
        if (m.component->isActiveAndEnabled()) {
            // Each enabled modifier receives the material the one before it returned, so the list
            // order matters.
            current = m.role->GetModifiedMaterial(current);
        }
    }
    return current;
}

void Graphic::UpdateMaterial() {
    m_renderer.SetMaterial(materialForRendering());
}

void Graphic::StartFade(const Color& target, float duration, bool ignoreTimeScale) {
    // A zero duration would divide by zero in StepCrossFade, so the tint jumps to the target; an
    // inactive graphic jumps too.
    if (duration <= 0.0f || !isActiveAndEnabled()) {
        m_renderer.SetColor(target);
        m_fade.active = false;
        return;
    }
    // Starts from the tint held now, so a fade that interrupts another goes on without a jump.
    m_fade = Fade{m_renderer.GetColor(), target, duration, 0.0f, ignoreTimeScale, true};
    CanvasUpdateRegistry::Current().QueueCrossFade(*this);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) {
        return;
    }
    const Color current = m_renderer.GetColor();
    Color goal = target;
    if (!useRGB) {
        goal = Color(current.r, current.g, current.b, target.a);
    } else if (!useAlpha) {
        goal.a = current.a;
    }
    // Being at the goal is a reason to stop only when no fade runs; a running one would carry the
    // tint away again and has to be replaced.
    if (goal == current && !m_fade.active) {
        return;
    }
    StartFade(goal, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The white is a filler: with useRGB false only the alpha is taken.
    CrossFadeColor(Color(1.0f, 1.0f, 1.0f, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::StepCrossFade(float deltaTime, float unscaledDeltaTime) {
    if (!m_fade.active) {
        return;
    }
    m_fade.elapsed += m_fade.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    const float t = Mathf::Clamp01(m_fade.elapsed / m_fade.duration);
    // Alpha going from 1 to 0 over 0.2 seconds stands at 0.75 after 0.05 seconds; the clamp on t
    // makes a long last frame end on the target.
    m_renderer.SetColor(Color::Lerp(m_fade.from, m_fade.to, t));
    if (t >= 1.0f) {
        m_fade.active = false;
    }
}

Color Graphic::renderedColor() const {
    Color c = m_color * m_renderer.GetColor();
    c.a *= CanvasGroup::GroupAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            Component& c = go.GetComponentAt(i);
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(&c);
            // One enabled filter that refuses the point, on the object or an ancestor, ends the
            // search; disabled ones have no say.
            if (filter != nullptr && c.isActiveAndEnabled() &&
                !filter->IsRaycastLocationValid(screenPoint, eventCamera)) {
                return false;
            }
        }
    }
    return CanvasGroup::GroupsAllowRaycast(gameObject());
}

void MaskableGraphic::SetMaskable(bool v) {
    if (m_maskable == v) {
        return;
    }
    m_maskable = v;
    SetMaterialDirty();
}

MaterialPtr MaskableGraphic::materialForRendering() {
    MaterialPtr base = Graphic::materialForRendering();
    if (!m_maskable) {
        return base;
    }
    // The stencil is applied last, to whatever the object's modifiers made of the material.
    return Mask::ApplyStencil(*this, base);
}

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}

void BaseMeshEffect::OnEnable() {
    // UpdateGeometry skips disabled modifiers, so the mesh must be rebuilt when an effect is
    // switched on and again when it is switched off.
    if (Graphic* g = graphic()) {
        g->SetVerticesDirty();
    }
}

void BaseMeshEffect::OnDisable() {
    if (Graphic* g = graphic()) {
        g->SetVerticesDirty();
    }
}

}  // namespace kestrow::engine::ui
