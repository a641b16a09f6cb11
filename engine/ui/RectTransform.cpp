/*
 * Computes UI rectangles on demand from anchors, pivot, size delta and the parent's rectangle;
 * only the Transform's local position is stored as a result. Setters that can alter the rectangle
 * go through Change, which keeps the anchored position, then passes the old and new rectangles
 * down through ParentRectChanged. Behaviours hear of a change only after the children below have
 * been placed. Component roles and the parent lookup are cached, and both caches are checked on
 * every use.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace kestrow::engine::ui {

RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject& go = GameObject::Create(std::move(name), parent != nullptr ? &parent->transform() : nullptr);
    go.SetLayer(LayerMask::kUI);
    return go.AddComponent<RectTransform>();
}

RectTransform* RectTransformOf(const GameObject& go) {
    // A UI object is made with its RectTransform right after its Transform.
    if (go.componentCount() > 1) {
        auto& second = go.GetComponentAt(1);
        // RectTransform is final, so an exact type match misses no subclass, and a failed match
        // costs only the scan below.
        if (&typeid(second) == &typeid(RectTransform)) {
            return static_cast<RectTransform*>(&second);
        }
    }
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        if (auto* rt = dynamic_cast<RectTransform*>(&go.GetComponentAt(i)); rt != nullptr) {
            return rt;
        }
    }
    return nullptr;
}

// The lists are refilled in place when the component version moves on, so a reference or iterator
// into them must not be held across a call that may add or remove components. The valid flag
// covers the first call, when the stored version 0 could equal the object's own.
const UiParts& RectTransform::parts() const {
    const GameObject& go = gameObject();
    if (m_partsValid && m_partsVersion == go.componentVersion()) {
        return m_parts;
    }
    UiParts& p = m_parts;
    p.layoutElements.clear();
    p.selfControllers.clear();
    p.controllers.clear();
    p.groups.clear();
    p.ignorers.clear();
    p.behaviours.clear();
    p.graphics.clear();
    p.canvases.clear();
    p.meshModifiers.clear();
    p.materialModifiers.clear();
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (&c == this) {
            continue;
        }
        // Looked up first because it is stored with the layout element too, which lets a reader of
        // the elements see whether the same component can ask to be ignored.
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(&c);
        if (auto* element = dynamic_cast<ILayoutElement*>(&c)) {
            p.layoutElements.push_back({&c, element, ignorer});
        }
        if (ignorer != nullptr) {
            p.ignorers.push_back({&c, ignorer});
        }
        if (auto* controller = dynamic_cast<ILayoutController*>(&c)) {
            (dynamic_cast<ILayoutSelfController*>(&c) != nullptr ? p.selfControllers : p.controllers)
                .push_back({&c, controller});
        }
        if (auto* group = dynamic_cast<ILayoutGroup*>(&c)) {
            p.groups.push_back({&c, group});
        }
        if (auto* behaviour = dynamic_cast<UIBehaviour*>(&c)) {
            p.behaviours.push_back(behaviour);
        }
        if (auto* graphic = dynamic_cast<Graphic*>(&c)) {
            p.graphics.push_back(graphic);
        }
        if (auto* canvas = dynamic_cast<Canvas*>(&c)) {
            p.canvases.push_back(canvas);
        }
        if (auto* modifier = dynamic_cast<IMeshModifier*>(&c)) {
            p.meshModifiers.push_back({&c, modifier});
        }
        if (auto* modifier = dynamic_cast<IMaterialModifier*>(&c)) {
            p.materialModifiers.push_back({&c, modifier});
        }
    }
    m_partsVersion = go.componentVersion();
    m_partsValid = true;
    return m_parts;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (parent == nullptr) {
        return nullptr;
    }
    // An empty handle falls through to a new search. A parent without a RectTransform is therefore
    // searched on each call, and one added to it later is found.
    if (parent == m_cachedParent) {
        if (RectTransform* cached = m_cachedParentRect.Get()) {
            return cached;
        }
    }
    RectTransform* found = RectTransformOf(parent->gameObject());
    m_cachedParent = parent;
    m_cachedParentRect = found;
    return found;
}

Rect RectTransform::ParentRectOrZero() const {
    const RectTransform* parent = parentRect();
    // Without a parent rectangle the anchors span nothing, so the size is the size delta alone.
    return parent != nullptr ? parent->rect() : Rect();
}

Rect RectTransform::RectIn(Vector2 parentSize) const {
    // The anchors take a share of the parent and the size delta is added to it. In a 400 by 300
    // parent, x anchors 0 to 1, y anchors both 0.5 and size delta (-20, 50) give 380 by 50; with a
    // centred pivot the rect starts at (-190, -25).
    const Vector2 size = Vector2::Scale(parentSize, m_anchorMax - m_anchorMin) + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    return RectWithin(ParentRectOrZero());
}

Rect RectTransform::RectWithin(const Rect& parentRect) const {
    return RectIn(parentRect.size());
}

// The point of the parent's rect, in the parent's space, that the anchored position is measured from:
// the anchors' rectangle interpolated by the pivot.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // For a parent spanning x -200 to 200, anchors 0 to 1 and pivot 0.25 give anchor 0.25 and so x
    // -100.
    const Vector2 anchor = m_anchorMin + Vector2::Scale(m_anchorMax - m_anchorMin, m_pivot);
    return parentRect.position() + Vector2::Scale(parentRect.size(), anchor);
}

Vector2 RectTransform::anchoredPosition() const {
    return AnchoredPositionWithin(ParentRectOrZero());
}

Vector2 RectTransform::AnchoredPositionWithin(const Rect& parentRect) const {
    const Vector3 local = transform().localPosition();
    return Vector2(local.x, local.y) - AnchorReference(parentRect);
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 p = anchoredPosition();
    return {p.x, p.y, transform().localPosition().z};
}

void RectTransform::PlaceAt(const Rect& parentRect, Vector2 anchored) {
    const Vector2 p = AnchorReference(parentRect) + anchored;
    const Vector3 local = transform().localPosition();
    // An unchanged position is not written again, which spares the Transform a needless update; z
    // is kept.
    if (local.x != p.x || local.y != p.y) {
        transform().SetLocalPosition({p.x, p.y, local.z});
    }
}

template <class Mutate>
void RectTransform::Change(Mutate&& mutate) {
    // The anchored position and old rectangle must be read before mutate runs, since both depend
    // on the fields it changes. Mutate may also edit the anchored position. With both anchors at
    // one point, moving the pivot from 0.5 to 0 on a 100 wide rect leaves the local position alone
    // and shifts the rectangle from -50..50 to 0..100.
    const Rect parentRect = ParentRectOrZero();
    Vector2 anchored = Vector2(transform().localPosition()) - AnchorReference(parentRect);
    const Rect before = RectIn(parentRect.size());
    mutate(anchored);
    PlaceAt(parentRect, anchored);
    const Rect after = RectIn(parentRect.size());
    // A change of position alone ends here: children move with the Transform, and their rectangles
    // do not depend on it.
    if (!(before == after)) {
        for (Transform* child : transform().children()) {
            if (RectTransform* c = RectTransformOf(child->gameObject())) {
                c->ParentRectChanged(before, after);
            }
        }
        RectChanged();
    }
}

void RectTransform::ParentRectChanged(const Rect& oldParent, const Rect& newParent) {
    // The ancestor already has its new size, so the anchored position can only be recovered from
    // the old rectangle passed in. A child anchored to the right edge at local x 190 in a parent
    // spanning -200 to 200 has anchored x -10; when the parent grows to -300..300 it moves to 290.
    const Vector2 anchored = Vector2(transform().localPosition()) - AnchorReference(oldParent);
    const Rect before = RectIn(oldParent.size());
    PlaceAt(newParent, anchored);
    const Rect after = RectIn(newParent.size());
    // A child whose anchors meet in a point keeps its size, so the descent stops there.
    if (!(before == after)) {
        for (Transform* child : transform().children()) {
            if (RectTransform* c = RectTransformOf(child->gameObject())) {
                c->ParentRectChanged(before, after);
            }
        }
        RectChanged();
    }
}

void RectTransform::RectChanged() {
    // Index loop: a behaviour may add components (and so refresh the list) while it is told.
    for (std::size_t i = 0; i < parts().behaviours.size(); ++i) {
        UIBehaviour* behaviour = parts().behaviours[i];
        if (behaviour->isActiveAndEnabled()) {
            behaviour->OnRectTransformDimensionsChange();
        }
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Change([&](Vector2&) { m_anchorMin = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Change([&](Vector2&) { m_anchorMax = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    Change([&](Vector2&) { m_pivot = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Change([&](Vector2&) { m_sizeDelta = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Needs no Change, because neither the size nor the pivot is touched.
    PlaceAt(ParentRectOrZero(), v);
}
void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    const Vector2 p = AnchorReference(ParentRectOrZero()) + Vector2(v.x, v.y);
    transform().SetLocalPosition({p.x, p.y, v.z});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::one() - m_pivot);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and holds the upper-right one. With size delta 100, pivot 0.5
    // and anchored 0, going from -50 to -30 is a shift of 20: the size delta becomes 80, anchored
    // becomes 10, and the upper offset stays 10 + 40 = 50.
    Change([&](Vector2& anchored) {
        const Vector2 shift = v - (anchored - Vector2::Scale(m_sizeDelta, m_pivot));
        m_sizeDelta -= shift;
        anchored += Vector2::Scale(shift, Vector2::one() - m_pivot);
    });
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Change([&](Vector2& anchored) {
        // The shift must be taken before the size delta changes, as it is measured from the old
        // corner.
        const Vector2 shift = v - (anchored + Vector2::Scale(m_sizeDelta, Vector2::one() - m_pivot));
        m_sizeDelta += shift;
        anchored += Vector2::Scale(shift, m_pivot);
    });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    for (auto& c : corners) {
        c = toWorld.MultiplyPoint3x4(c);
    }
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Vector2 parentSize = ParentRectOrZero().size();
    // In a 400 wide parent with anchors 0 to 1, a size of 300 needs a size delta of -100.
    Change([&](Vector2&) { m_sizeDelta[i] = size - parentSize[i] * (m_anchorMax[i] - m_anchorMin[i]); });
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Change([&](Vector2& anchored) {
        m_anchorMin[i] = anchor;
        m_anchorMax[i] = anchor;
        m_sizeDelta[i] = size;
        // The pivot is placed so that the near edge lands on the inset. For the top edge with
        // inset 10, size 50 and pivot 0.5, anchored y is -10 - 25 = -35, which puts the upper side
        // 10 below the parent's.
        anchored[i] = fromEnd ? -inset - size * (1.0f - m_pivot[i]) : inset + size * m_pivot[i];
    });
}

void RectTransform::SetDriven(const Object* driver, DrivenTransformProperties properties) {
    m_drivenBy = Handle<Object>(const_cast<Object*>(driver));
    m_driven = properties;
}

void RectTransform::ClearDriven(const Object* driver) {
    // Only the recorded driver may clear the record, so one that was since replaced by another
    // SetDriven leaves the newer record intact.
    if (m_drivenBy.Get() == driver) {
        m_drivenBy.Reset();
        m_driven = DrivenTransformProperties::None;
    }
}

}  // namespace kestrow::engine::ui
