#pragma once
// Layout groups: components that size and place the rects of their active children (those with a
// RectTransform that do not ignore layout), and report their own min, preferred and flexible sizes
// to the layout above them.

#include <cstdint>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"

namespace kestrow::engine::ui {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Rows upper, middle, lower; columns left, center, right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    ~LayoutGroup() override;

    const RectOffset& padding() const { return m_padding; }
    void SetPadding(const RectOffset& p);
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor a);

    // The children laid out, as of the last horizontal input pass; read it within a layout pass
    // (a child destroyed since then leaves a stale entry until the next one).
    const std::vector<RectTransform*>& rectChildren() const { return m_rectChildren; }

    // The base collects the children; groups add their sizes.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int layoutPriority() const override { return 0; }

    float GetTotalMinSize(int axis) const { return m_totalMinSize[axis]; }
    float GetTotalPreferredSize(int axis) const { return m_totalPreferredSize[axis]; }
    float GetTotalFlexibleSize(int axis) const { return m_totalFlexibleSize[axis]; }

    // Queues this group's layout for the next canvas update.
    void SetDirty();
    // Marks the layout dirty when the set of active rect children changed since the last check.
    void CheckChildrenChanged();

protected:
    LayoutGroup() = default;

    // 0 at the start (left or top), 0.5 centred, 1 at the end, from the child alignment.
    float GetAlignmentOnAxis(int axis) const;
    // Where content needing `requiredSpaceWithoutPadding` starts: the start padding plus the
    // alignment's share of the room left over.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Places a child `pos` from the left (axis 0) or top (axis 1) edge, with `size` or keeping its own.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    void SetChildAlongAxis(RectTransform& child, int axis, float pos);

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

private:
    void CollectChildren(std::vector<RectTransform*>& out) const;
    void ReleaseDrivenChildren();
    std::uint64_t ChildrenSignature() const;

    RectOffset m_padding;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> m_rectChildren;
    // The same children as handles: the next pass releases the ones it no longer drives, and some
    // may have been destroyed meanwhile.
    std::vector<Handle<RectTransform>> m_drivenChildren;
    Vector2 m_totalMinSize;
    Vector2 m_totalPreferredSize;
    Vector2 m_totalFlexibleSize;
    std::uint64_t m_childrenSignature = 0;
    bool m_registered = false;
};

// A row or a column. Sizes are shared out along the axis as follows: every child gets at least its
// minimum; while the space is below the sum of preferred sizes, each child gets the same fraction
// of the way from its minimum to its preferred size; space beyond the preferred sizes goes to the
// children in proportion to their flexible sizes. Across the axis each child fills the inner space
// within its minimum and (unless flexible) preferred size, placed by the child alignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void SetSpacing(float v);
    bool childForceExpandWidth() const { return m_childForceExpandWidth; }
    void SetChildForceExpandWidth(bool v);
    bool childForceExpandHeight() const { return m_childForceExpandHeight; }
    void SetChildForceExpandHeight(bool v);
    bool childControlWidth() const { return m_childControlWidth; }
    void SetChildControlWidth(bool v);
    bool childControlHeight() const { return m_childControlHeight; }
    void SetChildControlHeight(bool v);

protected:
    HorizontalOrVerticalLayoutGroup() = default;

    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);
    // Lays the children out last first along the layout axis (for a subclass's option).
    bool reverseOrder() const { return m_reverseOrder; }
    void SetReverseOrder(bool v);

private:
    struct ChildSizes {
        float min;
        float preferred;
        float flexible;
    };
    ChildSizes GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                             bool childForceExpand) const;

    float m_spacing = 0.0f;
    bool m_childForceExpandWidth = true;
    bool m_childForceExpandHeight = true;
    bool m_childControlWidth = true;
    bool m_childControlHeight = true;
    bool m_reverseOrder = false;
};

class HorizontalLayoutGroup final : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Cells of one size in rows and columns, filled from a start corner along a start axis.
class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 v);
    Vector2 spacing() const { return m_spacing; }
    void SetSpacing(Vector2 v);
    Corner startCorner() const { return m_startCorner; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return m_startAxis; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return m_constraint; }
    void SetConstraint(Constraint c);
    int constraintCount() const { return m_constraintCount; }
    // At least 1.
    void SetConstraintCount(int n);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCells(int axis);

    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing;
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;
};

// Sizes a rect's layout element values by hand; -1 leaves a value unset.
class LayoutElement : public Cloneable<LayoutElement, UIBehaviour>,
                      public ILayoutElement,
                      public ILayoutIgnorer {
public:
    bool ignoreLayout() const override { return m_ignoreLayout; }
    void SetIgnoreLayout(bool v);
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }
    void SetMinWidth(float v) { Set(m_minWidth, v); }
    void SetPreferredWidth(float v) { Set(m_preferredWidth, v); }
    void SetFlexibleWidth(float v) { Set(m_flexibleWidth, v); }
    void SetMinHeight(float v) { Set(m_minHeight, v); }
    void SetPreferredHeight(float v) { Set(m_preferredHeight, v); }
    void SetFlexibleHeight(float v) { Set(m_flexibleHeight, v); }
    void SetLayoutPriority(int v);

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Set(float& field, float v);
    void SetDirty();

    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_flexibleHeight = -1.0f;
    int m_layoutPriority = 1;
};

// Sizes its own rect to its layout's min or preferred size.
class ContentSizeFitter : public Cloneable<ContentSizeFitter, UIBehaviour>, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit() const { return m_horizontalFit; }
    void SetHorizontalFit(FitMode m);
    FitMode verticalFit() const { return m_verticalFit; }
    void SetVerticalFit(FitMode m);

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(int axis);
    void SetDirty();

    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;
};

}  // namespace kestrow::engine::ui
