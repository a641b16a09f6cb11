#pragma once
// The rectangle of a UI object, placed relative to its parent's rectangle by anchors, a pivot, an
// anchored position and a size delta. It sits beside the object's Transform: the anchored position
// is the Transform's local position measured from the anchor reference point, so moving either
// moves both. A change of size, anchors or pivot keeps every child's anchored position and moves
// the children's local positions to match.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/UIBehaviour.h"

namespace kestrow::engine::ui {

class Canvas;
class Graphic;
class IMaterialModifier;
class IMeshModifier;
class ILayoutController;
class ILayoutElement;
class ILayoutGroup;
class ILayoutIgnorer;

// The UI roles of the components on one object, found once per change of its component list (a
// cast per component per lookup costs more than the layout and rebuild work it serves). Callers
// still check that a component is enabled when they use it.
struct UiParts {
    template <class T>
    struct Role {
        Component* component;
        T* role;
    };
    struct Element {
        Component* component;
        ILayoutElement* element;
        ILayoutIgnorer* ignorer;  // the same component as an ignorer, if it is one
    };
    std::vector<Element> layoutElements;
    std::vector<Role<ILayoutController>> selfControllers;
    // Controllers that are not self controllers (layout groups among them).
    std::vector<Role<ILayoutController>> controllers;
    std::vector<Role<ILayoutGroup>> groups;
    std::vector<Role<ILayoutIgnorer>> ignorers;
    // Every UI behaviour but the RectTransform itself.
    std::vector<UIBehaviour*> behaviours;
    std::vector<Graphic*> graphics;
    std::vector<Canvas*> canvases;
    std::vector<Role<IMeshModifier>> meshModifiers;
    std::vector<Role<IMaterialModifier>> materialModifiers;
};

// Properties a layout controls; the editor-facing record of who drives a rect.
enum class DrivenTransformProperties : std::uint32_t {
    None = 0,
    AnchoredPositionX = 1u << 1,
    AnchoredPositionY = 1u << 2,
    AnchorMinX = 1u << 8,
    AnchorMinY = 1u << 9,
    AnchorMaxX = 1u << 10,
    AnchorMaxY = 1u << 11,
    SizeDeltaX = 1u << 12,
    SizeDeltaY = 1u << 13,
    PivotX = 1u << 14,
    PivotY = 1u << 15,
};
inline constexpr DrivenTransformProperties operator|(DrivenTransformProperties a,
                                                     DrivenTransformProperties b) {
    return static_cast<DrivenTransformProperties>(static_cast<std::uint32_t>(a) |
                                                  static_cast<std::uint32_t>(b));
}
inline constexpr bool HasAny(DrivenTransformProperties set, DrivenTransformProperties bits) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(bits)) != 0;
}

class RectTransform final : public Cloneable<RectTransform, UIBehaviour> {
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;

    // A new active object on the UI layer with a RectTransform, under `parent` when given.
    static RectTransform& Create(std::string name, RectTransform* parent = nullptr);

    Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(Vector2 v);
    Vector2 pivot() const { return m_pivot; }
    void SetPivot(Vector2 v);
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    // Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // In the object's own space: the pivot is at (0, 0).
    Rect rect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Size along an axis, keeping the anchors (the size delta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's RectTransform, or nullptr for a root of the UI.
    RectTransform* parentRect() const;
    // rect() and anchoredPosition() against a parent rect already known: a walk down the tree hands
    // each node its parent's rect instead of climbing to the root for every node.
    Rect RectWithin(const Rect& parentRect) const;
    Vector2 AnchoredPositionWithin(const Rect& parentRect) const;

    // The roles of the components on this object.
    const UiParts& parts() const;

    // Layouts record what they drive; a driver that stops clears its record.
    void SetDriven(const Object* driver, DrivenTransformProperties properties);
    void ClearDriven(const Object* driver);
    DrivenTransformProperties drivenProperties() const { return m_driven; }
    const Object* drivenByObject() const { return m_drivenBy.Get(); }

private:
    template <class Mutate>
    void Change(Mutate&& mutate);
    Rect ParentRectOrZero() const;
    Rect RectIn(Vector2 parentSize) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    void PlaceAt(const Rect& parentRect, Vector2 anchored);
    void RectChanged();
    void ParentRectChanged(const Rect& oldParent, const Rect& newParent);

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    mutable UiParts m_parts;
    mutable std::uint32_t m_partsVersion = 0;
    mutable bool m_partsValid = false;
    DrivenTransformProperties m_driven = DrivenTransformProperties::None;
    Handle<Object> m_drivenBy;
    // Parent lookup cache: valid while the transform's parent is still `m_cachedParent`.
    mutable const Transform* m_cachedParent = nullptr;
    mutable Handle<RectTransform> m_cachedParentRect;
};

// The RectTransform of a component's object, or nullptr.
RectTransform* RectTransformOf(const GameObject& go);

}  // namespace kestrow::engine::ui
