/*
 * Arranges child rects in a row, a column or a grid, and sizes a rect to its own content. The
 * horizontal input step collects the children, and the three later steps (horizontal placement,
 * vertical input, vertical placement) work on that same list, so it has to run first. The input
 * steps store total sizes per axis; the linear groups read them back to share out the space when
 * they place children. Changes to settings, children or dimensions do not move anything directly
 * but mark the rect for a rebuild.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

namespace kestrow::engine::ui {

namespace {
// Position, anchors and size of a child are claimed on both axes, even where the group leaves the
// child's size as it is.
constexpr DrivenTransformProperties kDrivenByGroup =
    DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::AnchoredPositionY |
    DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY |
    DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::AnchorMaxY |
    DrivenTransformProperties::SizeDeltaX | DrivenTransformProperties::SizeDeltaY;

bool IgnoresLayout(const RectTransform& rt) {
    // One enabled ignorer that says yes is enough; disabled ones have no say.
    for (const auto& i : rt.parts().ignorers) {
        if (i.component->isActiveAndEnabled() && i.role->ignoreLayout()) {
            return true;
        }
    }
    return false;
}
}  // namespace

LayoutGroup::~LayoutGroup() {
    // OnDisable clears the flag, so this acts only when the group is destroyed while still
    // registered. The registry may be null here.
    if (m_registered) {
        if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
            registry->UnregisterLayoutGroup(*this);
        }
    }
}

void LayoutGroup::SetPadding(const RectOffset& p) {
    m_padding = p;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    if (m_childAlignment != a) {
        m_childAlignment = a;
        SetDirty();
    }
}

void LayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* child : transform().children()) {
        const GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) {
            continue;
        }
        // Children without a rect transform take no part. The order of the list is the sibling
        // order, which decides the placement.
        if (RectTransform* rt = RectTransformOf(go); rt != nullptr && !IgnoresLayout(*rt)) {
            out.push_back(rt);
        }
    }
}

std::uint64_t LayoutGroup::ChildrenSignature() const {
    // Order matters: a sibling reorder changes the layout too.
    std::uint64_t h = 1469598103934665603ull;
    for (Transform* child : transform().children()) {
        const GameObject& go = child->gameObject();
        if (go.activeInHierarchy()) {
            // The cast through 32 unsigned bits keeps a negative id from filling the upper half
            // with ones. Multiplying after each xor makes the result depend on the position of an
            // id as well as its value.
            h = (h ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(go.GetInstanceID()))) *
                1099511628211ull;
        }
    }
    return h;
}

void LayoutGroup::CheckChildrenChanged() {
    if (!isActiveAndEnabled()) {
        return;
    }
    // Children that ignore the layout are part of the signature too, so adding or removing one
    // also causes a rebuild.
    const std::uint64_t signature = ChildrenSignature();
    if (signature != m_childrenSignature) {
        m_childrenSignature = signature;
        SetDirty();
    }
}

// Goes through the handles and not the raw pointers of m_rectChildren, because a child may have
// been destroyed since the last pass.
void LayoutGroup::ReleaseDrivenChildren() {
    for (const auto& child : m_drivenChildren) {
        if (RectTransform* rt = child.Get()) {
            rt->ClearDriven(this);
        }
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Released before the new collection, so a child that has left the group or now ignores the
    // layout does not stay driven.
    ReleaseDrivenChildren();
    CollectChildren(m_rectChildren);
    m_drivenChildren.resize(m_rectChildren.size());
    for (std::size_t i = 0; i < m_rectChildren.size(); ++i) {
        m_rectChildren[i]->SetDriven(this, kDrivenByGroup);
        m_drivenChildren[i] = m_rectChildren[i];
    }
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The anchor counts row by row, three to a row: value 5 gives column 2 (1.0, right) and row 1
    // (0.5, middle).
    const int a = static_cast<int>(m_childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace = requiredSpaceWithoutPadding +
                                static_cast<float>(axis == 0 ? m_padding.horizontal() : m_padding.vertical());
    const float available = rectTransform().rect().size()[axis];
    // With 200 available, padding of 10 on both sides and 100 required, the surplus is 80, and
    // centring starts at 10 + 40 = 50. The surplus is negative when the content is too large;
    // centred content then spills over both sides equally.
    const float surplus = available - requiredSpace;
    return static_cast<float>(axis == 0 ? m_padding.left : m_padding.top) +
           surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_totalMinSize[axis] = totalMin;
    m_totalPreferredSize[axis] = totalPreferred;
    m_totalFlexibleSize[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Vertical positions are measured downwards from the top edge, so both axes grow from the
    // upper-left corner.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetDirty() {
    if (!isActiveAndEnabled()) {
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnEnable() {
    CanvasUpdateRegistry::Current().RegisterLayoutGroup(*this);
    m_registered = true;
    // Taken here so that the next check does not report the children this rebuild already covers.
    m_childrenSignature = ChildrenSignature();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    ReleaseDrivenChildren();
    m_drivenChildren.clear();
    m_rectChildren.clear();
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterLayoutGroup(*this);
    }
    m_registered = false;
    // Marks the rect directly, since SetDirty does nothing once the group is no longer enabled.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    SetDirty();
}

// ---------------------------------------------------------------- linear

void HorizontalOrVerticalLayoutGroup::SetSpacing(float v) {
    if (m_spacing != v) {
        m_spacing = v;
        SetDirty();
    }
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool v) {
    if (m_childForceExpandWidth != v) {
        m_childForceExpandWidth = v;
        SetDirty();
    }
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool v) {
    if (m_childForceExpandHeight != v) {
        m_childForceExpandHeight = v;
        SetDirty();
    }
}
void HorizontalOrVerticalLayoutGroup::SetChildControlWidth(bool v) {
    if (m_childControlWidth != v) {
        m_childControlWidth = v;
        SetDirty();
    }
}
void HorizontalOrVerticalLayoutGroup::SetChildControlHeight(bool v) {
    if (m_childControlHeight != v) {
        m_childControlHeight = v;
        SetDirty();
    }
}

void HorizontalOrVerticalLayoutGroup::SetReverseOrder(bool v) {
    if (m_reverseOrder != v) {
        m_reverseOrder = v;
        SetDirty();
    }
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis, bool controlSize, bool childForceExpand) const {
    ChildSizes sizes{};
    // A child whose size is not controlled has one fixed size, its size delta, for both minimum
    // and preferred.
    if (!controlSize) {
        sizes.min = child.sizeDelta()[axis];
        sizes.preferred = sizes.min;
        sizes.flexible = 0.0f;
    } else {
        sizes.min = LayoutUtility::GetMinSize(child, axis);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: they get a larger slot but keep their own size inside
    // it.
    if (childForceExpand) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis runs across the line of children: a vertical group on axis 0 gives true,
    // a horizontal group on axis 0 gives false. Across, the largest child decides; along, the
    // sizes add up.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const RectTransform* child : rectChildren()) {
        const ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
        if (alongOtherAxis) {
            totalMin = std::max(s.min + combinedPadding, totalMin);
            totalPreferred = std::max(s.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + m_spacing;
            totalPreferred += s.preferred + m_spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop adds a spacing for each child, one more than there are gaps: three children of 50
    // with spacing 10 give 180, less 10 is 170. An empty group has added none, so none is taken
    // off.
    if (!alongOtherAxis && !rectChildren().empty()) {
        totalMin -= m_spacing;
        totalPreferred -= m_spacing;
    }
    // Keeps the preferred total from falling below the minimum, which the interpolation in
    // SetChildrenAlongAxis relies on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform().rect().size()[axis];
    const bool controlSize = axis == 0 ? m_childControlWidth : m_childControlHeight;
    const bool forceExpand = axis == 0 ? m_childForceExpandWidth : m_childForceExpandHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const float combinedPadding =
        static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
    if (alongOtherAxis) {
        const float inner = size - combinedPadding;
        for (RectTransform* child : rectChildren()) {
            const ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
            // With size 200 and padding of 20 in all, inner is 180. A child that prefers 100 gets
            // 100 if it is not flexible and 180 if it is; one with a minimum of 190 and some
            // flexibility gets 190 and runs into the padding.
            const float required = Mathf::Clamp(inner, s.min, s.flexible > 0.0f ? size : s.preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its slot: 100 in a slot of 180,
                // centred, moves by 40.
                const float offset = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offset);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding().left : padding().top);
    // Alignment only matters when space is left and no child is flexible to take it. The padding
    // is subtracted because GetStartOffset adds it again.
    if (GetTotalFlexibleSize(axis) == 0.0f && GetTotalPreferredSize(axis) < size) {
        pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - combinedPadding);
    }
    float minMaxLerp = 0.0f;
    // Equal totals would divide by zero. Otherwise this tells how far the children get from
    // minimum to preferred: totals of 100 and 200 in a size of 150 give 0.5.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                    (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    float itemFlexibleMultiplier = 0.0f;
    if (size > GetTotalPreferredSize(axis) && GetTotalFlexibleSize(axis) > 0.0f) {
        // Space for one unit of flexibility: size 300, preferred 200 and a flexible total of 2
        // give 50 per unit.
        itemFlexibleMultiplier = (size - GetTotalPreferredSize(axis)) / GetTotalFlexibleSize(axis);
    }
    const auto& children = rectChildren();
    const std::size_t count = children.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Reversing changes only which child comes next; positions still run from the left or top.
        RectTransform* child = children[m_reverseOrder ? count - 1 - k : k];
        const ChildSizes s = GetChildSizes(*child, axis, controlSize, forceExpand);
        // One formula serves both cases: up to the preferred total the multiplier is 0, and beyond
        // it each child has its preferred size and gains its flexible share.
        const float childSize =
            Mathf::Lerp(s.min, s.preferred, minMaxLerp) + s.flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offset = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offset);
        }
        // Moves on by the slot and not by the child's own size, so an uncontrolled child does not
        // shift the ones after it.
        pos += childSize + m_spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Fills the child list that CalcAlongAxis reads, so it has to come first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    // Uses the child list from the horizontal step. The widths are already set by now, so a
    // child's height may depend on them.
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---------------------------------------------------------------- grid

void GridLayoutGroup::SetCellSize(Vector2 v) {
    m_cellSize = v;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 v) {
    m_spacing = v;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    m_startCorner = c;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    m_startAxis = a;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c) {
    m_constraint = c;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int n) {
    // At least 1, because LinesFor divides by this count.
    m_constraintCount = std::max(1, n);
    SetDirty();
}

namespace {
// Lines needed for `count` cells at `perLine` cells a line (the small bias keeps exact quotients).
int LinesFor(int count, int perLine) {
    // 7 cells at 3 a line give 2.33 and so 3 lines; 6 cells give 1.999 and so 2.
    return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(perLine) - 0.001f));
}
// Cells of `cell` with `spacing` between them that fit in `length`; at least 1.
int CellsThatFit(float length, float cell, float spacing) {
    // Cells that take up no length, or a negative one, have no limit by space, and the division
    // below would fail for a sum of 0.
    if (cell + spacing <= 0.0f) {
        return std::numeric_limits<int>::max();
    }
    // The last cell needs no spacing after it, so one spacing is added to the length: cells of 30
    // with spacing 5 in 100 give 105 / 35 = 3. The small bias keeps such an exact fit from
    // rounding down to 2.
    return std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

// Horizontal input: columns. A fixed column count gives that many; a fixed row count the columns
// those rows need; a flexible grid needs one column and prefers a square.
void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns = 0;
    int preferredColumns = 0;
    if (m_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = m_constraintCount;
    } else if (m_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = LinesFor(n, m_constraintCount);
    } else {
        minColumns = 1;
        // The smallest square that holds all cells: 7 children give a root of 2.65 and so 3
        // columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    const float pad = static_cast<float>(padding().horizontal());
    // Takes off the spacing after the last column. The flexible size of -1 means that the grid
    // gives no value, as layout queries skip values below 0.
    SetLayoutInputForAxis(
        pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(minColumns) - m_spacing.x,
        pad + (m_cellSize.x + m_spacing.x) * static_cast<float>(preferredColumns) - m_spacing.x, -1.0f, 0);
}

// Vertical input: rows, for a flexible grid from the columns that fit the current width.
void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows = 0;
    if (m_constraint == Constraint::FixedColumnCount) {
        rows = LinesFor(n, m_constraintCount);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
    } else {
        // Reads the width the rect has now, so the horizontal placement must be done before this
        // step for the row count to match it.
        const float width = rectTransform().rect().width - static_cast<float>(padding().horizontal());
        rows = LinesFor(n, CellsThatFit(width, m_cellSize.x, m_spacing.x));
    }
    const float height = static_cast<float>(padding().vertical()) +
                         (m_cellSize.y + m_spacing.y) * static_cast<float>(rows) - m_spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCells(0);
}
void GridLayoutGroup::SetLayoutVertical() {
    SetCells(1);
}

// The horizontal pass sizes the cells; the vertical pass, with the widths known, places them.
void GridLayoutGroup::SetCells(int axis) {
    const auto& children = rectChildren();
    if (axis == 0) {
        for (RectTransform* child : children) {
            // Both anchors on the parent's upper-left corner make the size delta the actual size
            // of the cell.
            child->SetAnchorMin(Vector2::up());
            child->SetAnchorMax(Vector2::up());
            child->SetSizeDelta(m_cellSize);
        }
        return;
    }
    const int n = static_cast<int>(children.size());
    // Without children the clamps below would have an upper bound of 0 under a lower bound of 1.
    if (n == 0) {
        return;
    }
    const Vector2 size = rectTransform().rect().size();
    int cellsX = 1;
    int cellsY = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        cellsX = m_constraintCount;
        cellsY = n > cellsX ? LinesFor(n, cellsX) : 1;
    } else if (m_constraint == Constraint::FixedRowCount) {
        cellsY = m_constraintCount;
        cellsX = n > cellsY ? LinesFor(n, cellsY) : 1;
    } else {
        cellsX = CellsThatFit(size.x - static_cast<float>(padding().horizontal()), m_cellSize.x, m_spacing.x);
        cellsY = CellsThatFit(size.y - static_cast<float>(padding().vertical()), m_cellSize.y, m_spacing.y);
    }
    // An odd corner value mirrors the columns, and a value of 2 or 3 mirrors the rows.
    const int cornerX = static_cast<int>(m_startCorner) % 2;
    const int cornerY = static_cast<int>(m_startCorner) / 2;
    int cellsPerMainAxis = 0;
    int actualX = 0;
    int actualY = 0;
    if (m_startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellsX;
        // Counts the cells really used and not the ones that would fit, so alignment works on the
        // visible block: 4 children where 5 columns fit use 4.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, LinesFor(n, cellsPerMainAxis));
    } else {
        cellsPerMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, LinesFor(n, cellsPerMainAxis));
    }
    // There is one gap fewer than cells: 3 columns of 30 with spacing 5 need 90 + 10 = 100.
    const Vector2 required(
        static_cast<float>(actualX) * m_cellSize.x + static_cast<float>(actualX - 1) * m_spacing.x,
        static_cast<float>(actualY) * m_cellSize.y + static_cast<float>(actualY - 1) * m_spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        // With 3 cells a line, child 5 lands in column 2 of row 1 when lines run horizontally, and
        // in column 1 of row 2 when they run vertically.
        int x = m_startAxis == Axis::Horizontal ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int y = m_startAxis == Axis::Horizontal ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        if (cornerX == 1) {
            // Mirrored within the used block: of 3 columns, 0 becomes 2. A partly filled last row
            // therefore starts at the right.
            x = actualX - 1 - x;
        }
        if (cornerY == 1) {
            y = actualY - 1 - y;
        }
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (m_cellSize.x + m_spacing.x) * static_cast<float>(x),
                          m_cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_cellSize.y + m_spacing.y) * static_cast<float>(y),
                          m_cellSize.y);
    }
}

// ---------------------------------------------------------------- element and fitter

void LayoutElement::SetIgnoreLayout(bool v) {
    if (m_ignoreLayout != v) {
        m_ignoreLayout = v;
        SetDirty();
    }
}
void LayoutElement::SetLayoutPriority(int v) {
    if (m_layoutPriority != v) {
        m_layoutPriority = v;
        SetDirty();
    }
}
// An unchanged value returns without marking, so setting the same size again costs no rebuild.
void LayoutElement::Set(float& field, float v) {
    if (field != v) {
        field = v;
        SetDirty();
    }
}
void LayoutElement::SetDirty() {
    // Tests only that the object is active, not that this element is enabled, and does nothing on
    // an object without a rect transform.
    if (RectTransform* rt = RectTransformOf(gameObject());
        rt != nullptr && gameObject().activeInHierarchy()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
    if (m_horizontalFit != m) {
        m_horizontalFit = m;
        SetDirty();
    }
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
    if (m_verticalFit != m) {
        m_verticalFit = m;
        SetDirty();
    }
}
void ContentSizeFitter::OnDisable() {
    if (RectTransform* rt = RectTransformOf(gameObject())) {
        // Gives the size back before the rebuild is requested, so the rect no longer counts as
        // driven by this fitter.
        rt->ClearDriven(this);
    }
    SetDirty();
}
void ContentSizeFitter::SetDirty() {
    if (RectTransform* rt = RectTransformOf(gameObject());
        rt != nullptr && gameObject().activeInHierarchy()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
}
void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? m_horizontalFit : m_verticalFit;
    RectTransform* rt = RectTransformOf(gameObject());
    // An unconstrained axis is left as it is, so each axis can be fitted on its own.
    if (rt == nullptr || mode == FitMode::Unconstrained) {
        return;
    }
    rt->SetDriven(this,
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    // Asks the layout elements on this same object, for example a layout group beside the fitter,
    // so their inputs for the axis must have been calculated before.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

}  // namespace kestrow::engine::ui
