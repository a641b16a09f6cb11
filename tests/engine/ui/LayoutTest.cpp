// Layout results for given sizes, paddings and alignments: the linear groups, the grid, layout
// elements, the content size fitter, and when a layout rebuilds.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui {
namespace {

using testing::NearRect;

// A child's rect in its parent's rect, measured from the parent's upper-left corner (y down), so
// tables read like the layout: x, y from the top, width, height.
Rect PlacedInParent(const RectTransform& child) {
    // Positions are measured from the parent's pivot and rects from their own pivot, so both have
    // to be added up. Example: in a 200 x 100 parent with a centre pivot, a 10 x 10 child centred
    // at (-91, 43) gives left = -91 - 5 + 100 = 4 and top = 50 - (43 + 5) = 2. Scale and rotation
    // are left out, so this holds for plain children only.
    const Rect parent = child.parentRect()->rect();
    const Rect own = child.rect();
    const Vector3 p = child.transform().localPosition();
    const float left = p.x + own.xMin() - parent.xMin();
    const float top = parent.yMax() - (p.y + own.yMax());
    return {left, top, own.width, own.height};
}

class LayoutTest : public testing::UiTest {
protected:
    template <class Group>
    Group& MakeGroup(Vector2 size) {
        RectTransform& rt = Child("Group", size);
        return rt.gameObject().AddComponent<Group>();
    }
    // A child with a layout element giving min and preferred (and flexible) widths and heights.
    RectTransform& Item(LayoutGroup& group, float min, float preferred, float flexible = -1.0f) {
        // The start size of 5 x 5 differs from the sizes the tests expect, so a child that the
        // layout did not touch stands out. The same numbers go to width and height. A flexible
        // value of -1 means that the element has no say.
        RectTransform& rt = Child("Item" + std::to_string(items.size()), {5, 5}, &group.rectTransform());
        auto& e = rt.gameObject().AddComponent<LayoutElement>();
        e.SetMinWidth(min);
        e.SetPreferredWidth(preferred);
        e.SetFlexibleWidth(flexible);
        e.SetMinHeight(min);
        e.SetPreferredHeight(preferred);
        e.SetFlexibleHeight(flexible);
        items.push_back(&rt);
        return rt;
    }
    // Bare pointers, used for numbering the names. Tests that destroy their group in a loop clear
    // the list at the start of each case, because the old entries point to objects that are gone.
    std::vector<RectTransform*> items;
};

TEST_F(LayoutTest, LinearDefaultsControlAndExpandEverything) {
    auto& h = MakeGroup<HorizontalLayoutGroup>({100, 100});
    EXPECT_TRUE(h.childControlWidth());
    EXPECT_TRUE(h.childControlHeight());
    EXPECT_TRUE(h.childForceExpandWidth());
    EXPECT_TRUE(h.childForceExpandHeight());
    EXPECT_EQ(h.spacing(), 0.0f);
}

// Horizontal rows of two children (min, preferred, flexible) in a group of a given width: the sizes
// go from min to preferred by one shared fraction, then the rest by flexible weight.
TEST_F(LayoutTest, HorizontalSharesWidthFromMinThroughPreferredToFlexible) {
    struct Case {
        const char* what;
        float width;
        float flexA, flexB;
        float xA, wA, xB, wB;
    };
    // Children: A min 10 preferred 30, B min 20 preferred 60; spacing 0, no force-expand.
    const Case cases[] = {
        {"below the minimum: minimums", 20, -1, -1, 0, 10, 10, 20},
        {"halfway from min to preferred", 60, -1, -1, 0, 20, 20, 40},
        {"room to spare, no flexible: preferred, left", 200, -1, -1, 0, 30, 30, 60},
        {"beyond preferred: flexible 1 and 2", 150, 1, 2, 0, 50, 50, 100},
        {"only B flexible takes all the rest", 150, -1, 1, 0, 30, 30, 120},
    };
    // Minimums add up to 30 and preferred sizes to 90. At width 60 the fraction is (60 - 30) / (90
    // - 30) = 0.5, so A gets 10 + 10 = 20 and B 20 + 20 = 40. At 150 there are 60 to spare:
    // weights 1 and 2 add 20 and 40, giving 50 and 100. With only B flexible, it gets 60 + 60 =
    // 120.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        items.clear();
        auto& group = MakeGroup<HorizontalLayoutGroup>({c.width, 40});
        // With force-expand on, each child would count as flexible by at least 1, and the cases
        // without flexible sizes would fill the row.
        group.SetChildForceExpandWidth(false);
        RectTransform& a = Item(group, 10, 30, c.flexA);
        RectTransform& b = Item(group, 20, 60, c.flexB);
        // Runs the layout at once for this group, without a frame, so the rects can be read on the
        // next line.
        LayoutRebuilder::ForceRebuildLayoutImmediate(group.rectTransform());
        // Height is still force-expanded, so both children fill the 40, although their preferred
        // heights are 30 and 60.
        EXPECT_TRUE(NearRect({c.xA, 0, c.wA, 40}, PlacedInParent(a)));
        EXPECT_TRUE(NearRect({c.xB, 0, c.wB, 40}, PlacedInParent(b)));
        Object::DestroyImmediate(&group.gameObject());
    }
}

TEST_F(LayoutTest, StartOffsetFollowsPaddingAndAlignmentWhenNothingFlexes) {
    struct Case {
        TextAnchor alignment;
        float x0;  // first child's left edge; the row is 10 + 5 + 20 + 5 + 30 = 70 wide
        float y;   // top edge of the 10-high first child in a 100-high group
    };
    // Middle: the row of 70 in the inner width of 188 leaves 118, so it starts at 4 + 59 = 63, and
    // the first child sits at 2 + 85 / 2 = 44.5. Lower right: 200 - 8 - 70 = 122 and 100 - 3 - 10
    // = 87.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 4, 2},
        {TextAnchor::MiddleCenter, 4 + (200 - 12 - 70) * 0.5f, 2 + (100 - 5 - 10) * 0.5f},
        {TextAnchor::LowerRight, 200 - 8 - 70, 100 - 3 - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        items.clear();
        auto& group = MakeGroup<HorizontalLayoutGroup>({200, 100});
        // Expansion must be off both ways, or the children would use up the spare room and the
        // alignment would have nothing to place.
        group.SetChildForceExpandWidth(false);
        group.SetChildForceExpandHeight(false);
        group.SetSpacing(5);
        // Left, right, top, bottom, all different, so that a mixed-up side would show in the
        // expected offsets.
        group.SetPadding({4, 8, 2, 3});
        group.SetChildAlignment(c.alignment);
        RectTransform& first = Item(group, 10, 10);
        RectTransform& second = Item(group, 20, 20);
        RectTransform& third = Item(group, 30, 30);
        LayoutRebuilder::ForceRebuildLayoutImmediate(group.rectTransform());
        EXPECT_TRUE(NearRect({c.x0, c.y, 10, 10}, PlacedInParent(first)));
        // One child and one gap on: 10 + 5. The third follows after 20 + 5 more, at 40.
        EXPECT_NEAR(PlacedInParent(second).x, c.x0 + 15, 1e-3);
        EXPECT_NEAR(PlacedInParent(third).x, c.x0 + 40, 1e-3);
        Object::DestroyImmediate(&group.gameObject());
    }
}

TEST_F(LayoutTest, GroupReportsTotalsAlongAndAcrossItsAxis) {
    auto& v = MakeGroup<VerticalLayoutGroup>({100, 100});
    v.SetSpacing(4);
    // Left and right add up to 3, top and bottom to 7.
    v.SetPadding({1, 2, 3, 4});
    // The first item has the larger preferred size and the second the larger minimum. Across the
    // axis the two maxima therefore come from different children: 20 from the second and 30 from
    // the first.
    Item(v, 10, 30, 2);
    Item(v, 20, 25, -1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(v.rectTransform());
    // Along (vertical): padding 7 + sizes + one spacing; force-expand gives the second flexible 1.
    EXPECT_FLOAT_EQ(v.minHeight(), 7 + 10 + 20 + 4);
    EXPECT_FLOAT_EQ(v.preferredHeight(), 7 + 30 + 25 + 4);
    // The first item's 2 plus the second's 1, which force-expand puts in place of its -1. Across
    // the axis the larger of the two counts and not the sum, hence 2 for the width.
    EXPECT_FLOAT_EQ(v.flexibleHeight(), 3);
    // Across (horizontal): padding 3 + the largest child.
    EXPECT_FLOAT_EQ(v.minWidth(), 3 + 20);
    EXPECT_FLOAT_EQ(v.preferredWidth(), 3 + 30);
    EXPECT_FLOAT_EQ(v.flexibleWidth(), 2);
}

TEST_F(LayoutTest, VerticalPlacesFromTheTopAndFillsTheWidth) {
    auto& v = MakeGroup<VerticalLayoutGroup>({80, 300});
    v.SetChildForceExpandHeight(false);
    v.SetSpacing(10);
    // The top padding of 20 places the first child. The second starts at 20 + 30 + 10 = 60. The
    // inner width is 80 - 5 - 5 = 70.
    v.SetPadding({5, 5, 20, 0});
    RectTransform& a = Item(v, 30, 30);
    RectTransform& b = Item(v, 40, 40);
    LayoutRebuilder::ForceRebuildLayoutImmediate(v.rectTransform());
    // Width: force-expand makes the children flexible across, so each fills the inner 70.
    EXPECT_TRUE(NearRect({5, 20, 70, 30}, PlacedInParent(a)));
    EXPECT_TRUE(NearRect({5, 60, 70, 40}, PlacedInParent(b)));
}

TEST_F(LayoutTest, WithoutSizeControlChildrenKeepTheirSizeAndAreAlignedInTheirSlot) {
    auto& h = MakeGroup<HorizontalLayoutGroup>({300, 100});
    // The group now reads the children's own rects and only moves them. The widths of 40 and 60
    // make a row of 100, which starts at (300 - 100) / 2 = 100. Each child is centred by its own
    // height: (100 - 20) / 2 = 40 and (100 - 50) / 2 = 25.
    h.SetChildControlWidth(false);
    h.SetChildControlHeight(false);
    h.SetChildForceExpandWidth(false);
    h.SetChildForceExpandHeight(false);
    h.SetChildAlignment(TextAnchor::MiddleCenter);
    RectTransform& a = Child("A", {40, 20}, &h.rectTransform());
    RectTransform& b = Child("B", {60, 50}, &h.rectTransform());
    LayoutRebuilder::ForceRebuildLayoutImmediate(h.rectTransform());
    EXPECT_TRUE(NearRect({100, 40, 40, 20}, PlacedInParent(a)));
    EXPECT_TRUE(NearRect({140, 25, 60, 50}, PlacedInParent(b)));
}

TEST_F(LayoutTest, ChildrenThatAreInactiveOrIgnoreLayoutTakeNoSlot) {
    auto& h = MakeGroup<HorizontalLayoutGroup>({300, 50});
    h.SetChildForceExpandWidth(false);
    RectTransform& a = Item(h, 10, 10);
    RectTransform& b = Item(h, 20, 20);
    RectTransform& c = Item(h, 30, 30);
    Update();
    // All three take part: 10 + 20 lie before the third. Each step below takes one child out, and
    // the third moves left by just that child's width.
    EXPECT_NEAR(PlacedInParent(c).x, 30, 1e-3);

    b.gameObject().SetActive(false);
    Update();  // the canvas update sees the change of children
    EXPECT_NEAR(PlacedInParent(c).x, 10, 1e-3);

    b.gameObject().SetActive(true);
    // Unlike an inactive object, this child stays active. It only gives up its slot, so b moves to
    // 0 and c to 20.
    a.gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Update();
    EXPECT_NEAR(PlacedInParent(b).x, 0, 1e-3);
    EXPECT_NEAR(PlacedInParent(c).x, 20, 1e-3);
    // The group's list holds just the children that take part in the layout, so a is missing from
    // it although it is still a child.
    EXPECT_EQ(h.rectChildren().size(), 2u);
}

TEST_F(LayoutTest, ADestroyedChildLeavesTheLayoutAtTheNextUpdate) {
    auto& h = MakeGroup<HorizontalLayoutGroup>({300, 50});
    h.SetChildForceExpandWidth(false);
    RectTransform& a = Item(h, 10, 10);
    RectTransform& b = Item(h, 20, 20);
    Update();
    EXPECT_EQ(b.drivenByObject(), &h);
    // The child is still there during the next frame and goes at its end. The frame after that is
    // the first whose layout can do without it, hence two updates.
    Object::Destroy(&a.gameObject());
    Update();  // destroyed at the end of this frame
    Update();
    ASSERT_EQ(h.rectChildren().size(), 1u);
    EXPECT_NEAR(PlacedInParent(b).x, 0, 1e-3);
}

TEST_F(LayoutTest, PropertyChangesRebuildInTheNextCanvasUpdate) {
    auto& h = MakeGroup<HorizontalLayoutGroup>({300, 50});
    h.SetChildForceExpandWidth(false);
    Item(h, 10, 10);
    RectTransform& b = Item(h, 20, 20);
    Update();
    // Only marks the layout for a rebuild. The position read next is still the old 10, and the
    // canvas update then gives 10 + 7 = 17.
    h.SetSpacing(7);
    EXPECT_NEAR(PlacedInParent(b).x, 10, 1e-3);  // not yet
    Update();
    EXPECT_NEAR(PlacedInParent(b).x, 17, 1e-3);
    // A change on a child's element has to reach the group above it, since the group sets the
    // width. The row is 300 wide, so the full preferred 50 fits.
    b.gameObject().GetComponent<LayoutElement>()->SetPreferredWidth(50);
    Update();
    EXPECT_NEAR(b.rect().width, 50, 1e-3);
}

TEST_F(LayoutTest, NestedGroupsSizeInnerGroupsFromTheirChildren) {
    auto& outer = MakeGroup<VerticalLayoutGroup>({200, 400});
    outer.SetChildForceExpandHeight(false);
    // Starts at 5 x 5, so its final size can only come from the outer group. Its height is asked
    // from the inner group, which needs its own children's sizes first: 5 + 5 of padding and the
    // taller preferred height of 45 make 55.
    RectTransform& row = Child("Row", {5, 5}, &outer.rectTransform());
    auto& inner = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    inner.SetPadding({0, 0, 5, 5});
    inner.SetChildForceExpandHeight(false);  // else the row is flexible and takes the whole column
    Item(inner, 10, 30);
    Item(inner, 10, 45);
    Update();
    EXPECT_TRUE(NearRect({0, 0, 200, 55}, PlacedInParent(row)));
}

TEST_F(LayoutTest, GridPlacesCellsFromTheStartCornerAlongTheStartAxis) {
    struct Case {
        const char* what;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        std::vector<Vector2> cells;  // upper-left corners of the five cells
    };
    const Case cases[] = {
        {"upper left, rows",
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}}},
        {"upper right, rows",
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {{110, 0}, {0, 0}, {110, 60}, {0, 60}, {110, 120}}},
        {"lower left, columns",
         GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Vertical,
         {{0, 120}, {0, 60}, {0, 0}, {110, 120}, {110, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The group fits its cells exactly: two columns are 2 * 100 + 10 = 210 wide and three rows
        // 3 * 50 + 2 * 10 = 170 high. No room is left over, so the child alignment plays no part.
        auto& grid = MakeGroup<GridLayoutGroup>({210, 170});
        grid.SetCellSize({100, 50});
        grid.SetSpacing({10, 10});
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.axis);
        grid.SetConstraint(c.axis == GridLayoutGroup::Axis::Horizontal
                               ? GridLayoutGroup::Constraint::FixedColumnCount
                               : GridLayoutGroup::Constraint::FixedRowCount);
        // The fixed count belongs to the start axis: two columns when filling by rows, three rows
        // when filling by columns. Five cells make a 2 x 3 grid either way, with one place empty
        // at the end.
        grid.SetConstraintCount(c.axis == GridLayoutGroup::Axis::Horizontal ? 2 : 3);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 5; ++i) {
            // Cells start at 1 x 1, so a size of 100 x 50 shows that the grid sets it.
            cells.push_back(&Child("Cell", {1, 1}, &grid.rectTransform()));
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid.rectTransform());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_TRUE(NearRect({c.cells[i].x, c.cells[i].y, 100, 50}, PlacedInParent(*cells[i])))
                << "cell " << i;
        }
        EXPECT_FLOAT_EQ(grid.preferredWidth(), 210);
        EXPECT_FLOAT_EQ(grid.preferredHeight(), 170);
        Object::DestroyImmediate(&grid.gameObject());
    }
}

TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthHoldsAndCentresThem) {
    // Three columns need 3 * 100 + 2 * 10 = 320 and four would need 430, so 350 holds three. The
    // 30 left over puts the first cell at 15 and the third at 15 + 2 * 110 = 235.
    auto& grid = MakeGroup<GridLayoutGroup>({350, 200});
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 10});
    grid.SetChildAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(&Child("Cell", {1, 1}, &grid.rectTransform()));
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid.rectTransform());
    // Three columns (320 wide) centred in 350, the fourth cell on the second row.
    EXPECT_TRUE(NearRect({15, 0, 100, 50}, PlacedInParent(*cells[0])));
    EXPECT_TRUE(NearRect({235, 0, 100, 50}, PlacedInParent(*cells[2])));
    EXPECT_TRUE(NearRect({15, 60, 100, 50}, PlacedInParent(*cells[3])));
    // Two rows and one gap: 50 + 10 + 50. The group's own height of 200 plays no part.
    EXPECT_FLOAT_EQ(grid.preferredHeight(), 110);
}

TEST_F(LayoutTest, HighestPriorityElementAnswersAndPreferredIsAtLeastMin) {
    RectTransform& rt = Child("Sized", {10, 10});
    auto& low = rt.gameObject().AddComponent<LayoutElement>();
    low.SetPreferredWidth(80);
    low.SetMinWidth(30);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 80);
    auto& high = rt.gameObject().AddComponent<LayoutElement>();
    // The higher priority wins although its 20 is smaller than the other's 80. It sets no minimum,
    // so that question passes on to the element below.
    high.SetLayoutPriority(2);
    high.SetPreferredWidth(20);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 30);  // 20, raised to the min of 30
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), 30);        // only the low one gives a min
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rt), 0);    // nobody gives one
}

TEST_F(LayoutTest, ContentSizeFitterSizesARectToItsLayout) {
    auto& v = MakeGroup<VerticalLayoutGroup>({120, 10});
    v.SetPadding({0, 0, 6, 4});
    v.SetSpacing(2);
    // Sits on the same object as the group: the group reports how much room its children want, and
    // the fitter writes that into the rect.
    auto& fitter = v.gameObject().AddComponent<ContentSizeFitter>();
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Item(v, 10, 20);
    Item(v, 10, 30);
    Update();
    EXPECT_FLOAT_EQ(v.rectTransform().rect().height, 6 + 20 + 2 + 30 + 4);
    EXPECT_FLOAT_EQ(v.rectTransform().rect().width, 120);  // unconstrained
    // The fitted axis is marked as driven, which tells that its size comes from a layout
    // component.
    EXPECT_TRUE(HasAny(v.rectTransform().drivenProperties(), DrivenTransformProperties::SizeDeltaY));

    // The width now comes from the largest minimum among the children, which is 10, with no side
    // padding. The rect shrinks from 120 to that.
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    Update();
    EXPECT_FLOAT_EQ(v.rectTransform().rect().width, 10);
}

}  // namespace
}  // namespace kestrow::engine::ui
