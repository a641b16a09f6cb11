/*
 * Small components for screens: sorting depth, raycasting, z scaling, repeated items and copying
 * another rect's size. They share no state, but a depth that UIDepth writes to a canvas is also
 * what a UIRaycaster on that canvas reports as its priority. Most do their setup in Awake or Start
 * and then react to setters or compare values every frame.
 */
#include "ui/UIComponents.h"

#include "app/ui/UIConfig.h"
#include "app/ui/UITransforms.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/VertexHelper.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- UIDepth

UIDepth::UIDepth() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIDepth);
}

void UIDepth::Awake() {
    // Taken once, as the value ResetDepth goes back to; a depth set before this point becomes the
    // original.
    m_originalDepth = depth;
}

void UIDepth::Start() {
    if (auto* particle = gameObject().GetComponent<IUIParticleItem>()) {
        // Sorting is applied when the effect reports that it has loaded. Refresh reads `depth` at
        // that moment, so a SetDepth made while waiting is kept. The handle covers an object
        // destroyed before the effect arrives.
        particle->OnEffectLoaded([self = engine::Handle<UIDepth>(this)] {
            if (UIDepth* live = self.Get()) {
                live->Refresh();
            }
        });
        return;
    }
    Refresh();
}

void UIDepth::SetDepth(int value) {
    KESTROW_PATCHABLE(UIDepth, SetDepth, value);
    depth = value;
    Refresh();
}

void UIDepth::ResetDepth() {
    KESTROW_PATCHABLE(UIDepth, ResetDepth);
    if (depth == m_originalDepth) {
        return;
    }
    depth = m_originalDepth;
    Refresh();
}

void UIDepth::Refresh() {
    if (!isParticle) {
        // The canvas is added if the object has none, and it must override sorting for its own
        // order to count instead of its parent's.
        auto& canvas = app::UITransforms::GetOrAddComponent<engine::ui::Canvas>(gameObject());
        canvas.SetOverrideSorting(true);
        canvas.SetSortingOrder(depth);
        return;
    }
    int index = 0;
    for (auto* renderer : gameObject().GetComponentsInChildren<engine::rendering::Renderer>(false)) {
        if (renderer->enabled()) {
            // Enabled renderers get consecutive orders to keep their sequence: at depth 10, three
            // of them take 10, 11 and 12. A disabled one uses up no number.
            renderer->sortingOrder = depth + index++;
        }
    }
}

// --- UIRaycaster

UIRaycaster::UIRaycaster() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIRaycaster);
}

int UIRaycaster::sortOrderPriority() const {
    KESTROW_PATCHABLE(UIRaycaster, sortOrderPriority);
    const engine::ui::Canvas* c = canvas();
    return c != nullptr ? c->sortingOrder() : GraphicRaycaster::sortOrderPriority();
}

engine::Camera* UIRaycaster::eventCamera() const {
    KESTROW_PATCHABLE(UIRaycaster, eventCamera);
    // A separate flag marks the lookup as done, so a null camera is remembered too. The camera is
    // asked for once, and a later change on the canvas is not picked up.
    if (!m_cameraTaken) {
        m_targetCamera = GraphicRaycaster::eventCamera();
        m_cameraTaken = true;
    }
    return m_targetCamera.Get();
}

void UIRaycaster::Raycast(const engine::ui::PointerEventData& eventData,
                          std::vector<engine::ui::RaycastResult>& results) {
    KESTROW_PATCHABLE(UIRaycaster, Raycast, eventData, results);
    GraphicRaycaster::Raycast(eventData, results);
    // Runs after the base raycast, so the callback receives the hits already added to the results.
    if (raycastCallback) {
        raycastCallback(eventData, results, *this);
    }
}

// --- UIZAdapter

UIZAdapter::UIZAdapter() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIZAdapter);
}

void UIZAdapter::Awake() {
    m_rawZ = transform().localPosition().z;
}

void UIZAdapter::LateUpdate() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // The z is worked out again only when the screen size differs from the last one seen.
    if (w == m_lastW && h == m_lastH) {
        return;
    }
    m_lastW = w;
    m_lastH = h;
    engine::Vector3 p = transform().localPosition();
    // Scaled from the z stored in Awake, not the current one, so repeated size changes do not add
    // up: with a raw z of -300, a base height of 1440 gives -400 and 1080 gives -300 again.
    p.z = app::UIConfig::baseHeight() / 1080.0f * m_rawZ;
    transform().SetLocalPosition(p);
}

// --- UIRepeat

UIRepeat::UIRepeat() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIRepeat);
}

void UIRepeat::Awake() {
    engine::GameObject* templ = templateObject.Get();
    if (templ == nullptr) {
        return;
    }
    // Hidden until Refresh shows it as an item; a template that is only copied stays hidden.
    templ->SetActive(false);
    // Only a direct child can serve as an item itself. It then becomes item 0, so a count of 3
    // needs just two copies.
    if (templ->transform().parent() != &transform()) {
        useTemplate = false;
    } else if (useTemplate) {
        m_items.emplace_back(templ);
    }
}

void UIRepeat::SetRepeatCount(int count) {
    KESTROW_PATCHABLE(UIRepeat, SetRepeatCount, count);
    m_repeatCount = count;
    Refresh();
}

void UIRepeat::Refresh() {
    KESTROW_PATCHABLE(UIRepeat, Refresh);
    engine::GameObject* templ = templateObject.Get();
    // Items are added when too few exist and are not destroyed when the count falls; the surplus
    // is hidden below and used again later. Without a template no copies are made, but existing
    // items are still arranged.
    while (templ != nullptr && static_cast<int>(m_items.size()) < m_repeatCount) {
        engine::GameObject& copy = engine::Object::Instantiate(*templ);
        engine::Transform* child = &copy.transform();
        app::UITransforms::SetParent(&transform(), std::span<engine::Transform* const>(&child, 1));
        m_items.emplace_back(&copy);
    }
    // Centres the row on the origin: with a count of 3 and a space of (100, 0) it starts at -100
    // and the items stand at -100, 0 and 100; with 2 they stand at -50 and 50.
    const engine::Vector2 start = align == ChildAlignment::Center
                                      ? space * (-(static_cast<float>(m_repeatCount) - 1.0f) / 2.0f)
                                      : engine::Vector2{};
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        engine::GameObject* item = m_items[i].Get();
        // A destroyed item keeps its slot, so the others do not move up and its place stays empty.
        if (item == nullptr) {
            continue;
        }
        // Compared as signed numbers, so a count of zero or less hides every item.
        if (static_cast<int>(i) >= m_repeatCount) {
            item->SetActive(false);
            continue;
        }
        item->SetActive(true);
        const float n = static_cast<float>(i);
        engine::Vector2 at;
        switch (align) {
            case ChildAlignment::Left:
                at = space * n;
                break;
            case ChildAlignment::Right:
                at = space * -n;
                break;
            case ChildAlignment::Center:
                at = start + space * n;
                break;
        }
        item->transform().SetLocalPosition({at.x, at.y, 0.0f});
    }
}

void UIRepeat::RemapReferences(const engine::InstantiateMap& map) {
    templateObject = map.Remap(templateObject);
    for (auto& item : m_items) {
        item = map.Remap(item);
    }
}

// --- ResizeByRectTransform

ResizeByRectTransform::ResizeByRectTransform() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ResizeByRectTransform);
}

engine::ui::RectTransform* ResizeByRectTransform::selfRect() {
    KESTROW_PATCHABLE(ResizeByRectTransform, selfRect);
    if (!m_selfRect) {
        m_selfRect = engine::ui::RectTransformOf(gameObject());
    }
    return m_selfRect.Get();
}

void ResizeByRectTransform::Start() {
    engine::ui::RectTransform* target = targetRectTransform.Get();
    engine::ui::RectTransform* self = selfRect();
    if (target == nullptr || self == nullptr) {
        return;
    }
    // Size delta and anchored position are measured against anchors and pivot, so these must match
    // before Update copies the numbers across.
    self->SetPivot(target->pivot());
    self->SetAnchorMin(target->anchorMin());
    self->SetAnchorMax(target->anchorMax());
}

void ResizeByRectTransform::Update() {
    engine::ui::RectTransform* target = targetRectTransform.Get();
    engine::ui::RectTransform* self = selfRect();
    if (target == nullptr || self == nullptr) {
        return;
    }
    // Written only on a difference, so a target at rest causes no changes here.
    if (!(self->sizeDelta() == target->sizeDelta())) {
        self->SetSizeDelta(target->sizeDelta());
    }
    if (isResetPos && !(self->anchoredPosition() == target->anchoredPosition())) {
        self->SetAnchoredPosition(target->anchoredPosition());
    }
}

void ResizeByRectTransform::RemapReferences(const engine::InstantiateMap& map) {
    targetRectTransform = map.Remap(targetRectTransform);
    // Dropped so that selfRect() finds the rect of this object again instead of keeping one
    // carried over from the source of the copy.
    m_selfRect = nullptr;
}

// --- the rest

NonDrawingGraphic::NonDrawingGraphic() {
    KESTROW_PATCHABLE_CONSTRUCTOR(NonDrawingGraphic);
}

void NonDrawingGraphic::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    // An empty mesh draws nothing, while the object remains a graphic to the UI system.
    vh.Clear();
}

void DontDestory::Start() {
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void UIRoot::Start() {
    // Null until Start has run, and afterwards too if the object has no canvas.
    m_canvas = gameObject().GetComponent<engine::ui::Canvas>();
}

}  // namespace kestrow::ui
