/*
 * Pins down how anchors, pivot, size delta and anchored position turn into a rect in a control's
 * own space and a local position in its parent's. Each test builds a small tree through the
 * fixture, sets the layout inputs, then compares the getters with numbers worked out by hand.
 * Later tests use the same placement for screen-point hits, driven properties and moving a whole
 * tree under a new parent. Parent spaces here have their origin at the pivot, so a centred 400 x
 * 200 parent runs from (-200, -100) to (200, 100).
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/ui/RectParenting.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui::testing {
namespace {

using RectTransformTest = UiTest;

// A 400 x 200 parent at the canvas centre; the child's placement from anchors, pivot, position, size.
TEST_F(RectTransformTest, AnchorsAndPivotGiveTheRectAndLocalPosition) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect rect;            // in the child's own space
        // This is where the pivot lands, not the middle of the rect: the two agree only when the
        // pivot is (0.5, 0.5).
        Vector2 localCenter;  // child's local position in the parent's space
    };
    // Size is the anchor span times the parent's size plus sizeDelta, and the rect starts at minus
    // pivot times size. "stretched" gives 400 - 20 = 380 by 200 - 40 = 160, starting at (-190,
    // -80). The local position is the anchor point plus the anchored position: "lower-left anchor"
    // gives (-200 + 10, -100 + 20) = (-190, -80).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"lower-left anchor",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-50, -25, 100, 50},
         {-190, -80}},
        {"pivot at corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {0, -50, 100, 50}, {-195, 95}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {0, 0}},
        {"stretched across, pivot right",
         {0, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {0, 0},
         {0, 30},
         {-400, -15, 400, 30},
         {200, 0}},
    };
    RectTransform& parent = Child("parent", {400, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& rt = Child(c.what, {0, 0}, &parent);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchored);
        EXPECT_TRUE(NearRect(c.rect, rt.rect()));
        EXPECT_TRUE(Near(c.localCenter, Vector2(rt.transform().localPosition())));
        EXPECT_TRUE(Near(c.anchored, rt.anchoredPosition()));
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndStretchesChildren) {
    RectTransform& parent = Child("parent", {400, 200});
    RectTransform& stretched = Child("stretched", {-20, -20}, &parent);
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    RectTransform& corner = Child("corner", {10, 10}, &stretched);
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-5, -5});

    // The resize comes after both descendants are placed, so the new size has to reach the
    // grandchild through the stretched child.
    parent.SetSizeDelta({600, 300});

    // 600 - 20 = 580 wide and 300 - 20 = 280 high, centred on the pivot. Its upper-right corner is
    // then (290, 140), and the corner control's offset of (-5, -5) from there gives (285, 135).
    EXPECT_TRUE(NearRect({-290, -140, 580, 280}, stretched.rect()));
    EXPECT_TRUE(Near({-5, -5}, corner.anchoredPosition()));
    EXPECT_TRUE(Near({285, 135}, Vector2(corner.transform().localPosition())));
    // Moving the transform moves the anchored position with it.
    corner.transform().SetLocalPosition({0, 0, 0});
    EXPECT_TRUE(Near({-290, -140}, corner.anchoredPosition()));
}

// A walk down the tree hands each node its parent's rect: what it reads must be what the getters read.
TEST_F(RectTransformTest, AParentsRectHandedDownGivesTheChildsOwnRectAndPlace) {
    RectTransform& parent = Child("parent", {400, 200});
    RectTransform& stretched = Child("stretched", {-20, -20}, &parent);
    stretched.SetAnchorMin({0.25f, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetPivot({0, 1});
    RectTransform& corner = Child("corner", {10, 10}, &stretched);
    corner.SetAnchorMin({1, 0.5f});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-5, 7});

    // The off-centre pivot makes this rect start at (0, -180) with size 280 x 180, so it is not
    // symmetric about its origin. The width is 0.75 * 400 - 20.
    const Rect walked = stretched.RectWithin(parent.rect());
    EXPECT_TRUE(NearRect(stretched.rect(), walked));
    EXPECT_TRUE(Near(stretched.anchoredPosition(), stretched.AnchoredPositionWithin(parent.rect())));
    // The walked rect is passed on, not a fresh stretched.rect(), so the second level depends on
    // the first one's result as it does in a real walk.
    EXPECT_TRUE(NearRect(corner.rect(), corner.RectWithin(walked)));
    EXPECT_TRUE(Near({-5, 7}, corner.AnchoredPositionWithin(walked)));
}

TEST_F(RectTransformTest, OffsetsEdgesAndSizeWithAnchors) {
    RectTransform& parent = Child("parent", {400, 200});
    RectTransform& rt = Child("rt", {100, 100}, &parent);
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({1, 1});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    // Read after both setters, so this also shows that setting the upper offset leaves the lower
    // one alone.
    EXPECT_TRUE(Near({10, 20}, rt.offsetMin()));
    EXPECT_TRUE(Near({-30, -40}, rt.offsetMax()));
    // Width is 400 - 10 - 30 = 360 and height 200 - 20 - 40 = 140; the centred pivot puts the
    // start at (-180, -70).
    EXPECT_TRUE(NearRect({-180, -70, 360, 140}, rt.rect()));

    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    EXPECT_FLOAT_EQ(1.0f, rt.anchorMin().y);
    EXPECT_FLOAT_EQ(1.0f, rt.anchorMax().y);
    EXPECT_FLOAT_EQ(50.0f, rt.rect().height);
    // The top edge sits 15 below the parent's top (parent top is +100 in its space).
    EXPECT_NEAR(85.0f, rt.transform().localPosition().y + rt.rect().yMax(), 1e-3f);

    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 7, 30);
    // Adding the local position carries the edge from the rect's own space into the parent's: -200
    // + 7 = -193.
    EXPECT_NEAR(-193.0f, rt.transform().localPosition().x + rt.rect().xMin(), 1e-3f);

    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_FLOAT_EQ(80.0f, rt.rect().width);
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInPixels) {
    RectTransform& rt = Child("button", {200, 100});
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({100, 50});
    // The order is lower left, upper left, upper right, lower right.
    const auto corners = rt.GetWorldCorners();
    EXPECT_TRUE(Near({100, 50}, Vector2(corners[0])));
    EXPECT_TRUE(Near({100, 150}, Vector2(corners[1])));
    EXPECT_TRUE(Near({300, 150}, Vector2(corners[2])));
    EXPECT_TRUE(Near({300, 50}, Vector2(corners[3])));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {150, 60}, nullptr));
    // One pixel left of the edge at x = 100, with y well inside, so x alone decides.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {99, 60}, nullptr));
    // The result is measured from the pivot, here the lower-left corner: (110 - 100, 70 - 50).
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {110, 70}, nullptr);
    ASSERT_TRUE(local.has_value());
    EXPECT_TRUE(Near({10, 20}, *local));
}

// A control hidden by scale zero (its own or a parent's) is no touch target anywhere: undoing the
// scale would put every point on its pivot, inside the rectangle.
TEST_F(RectTransformTest, ARectangleScaledToNothingContainsNoPoint) {
    RectTransform& parent = Child("panel", {400, 400});
    RectTransform& rt = RectTransform::Create("button", &parent);
    rt.SetSizeDelta({100, 100});
    // Taken before any scaling, because a zero scale collapses the corners this is computed from.
    const Vector2 centre(rt.GetWorldCorners()[0].x + 50, rt.GetWorldCorners()[0].y + 50);
    const Vector2 far = centre + Vector2{300, 300};
    // Without this hit at full scale, the misses below could pass merely because the point was
    // wrong.
    ASSERT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre, nullptr));
    for (RectTransform* hidden : {&rt, &parent}) {
        hidden->transform().SetLocalScale({0, 0, 1});
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, centre, nullptr))
            << hidden->name();
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, far, nullptr)) << hidden->name();
        // Restored so that the second pass tests the parent's zero scale alone.
        hidden->transform().SetLocalScale({1, 1, 1});
    }
}

TEST_F(RectTransformTest, DrivenPropertiesAreClearedByTheirDriver) {
    RectTransform& rt = Child("rt", {10, 10});
    rt.SetDriven(&canvas, DrivenTransformProperties::SizeDeltaX);
    EXPECT_EQ(&canvas, rt.drivenByObject());
    rt.ClearDriven(&rt);  // another object does not clear it
    EXPECT_TRUE(HasAny(rt.drivenProperties(), DrivenTransformProperties::SizeDeltaX));
    rt.ClearDriven(&canvas);
    EXPECT_EQ(nullptr, rt.drivenByObject());
}

// A tree built with no parent rectangle (as a template is read) and then moved under a 400 x 200
// rect: a plain SetParent leaves the corner control at the centre; keeping anchors puts it in its
// corner, and a stretched child between them takes the new size.
TEST_F(RectTransformTest, MovingATreeUnderAParentKeepsItsAnchoredPlaces) {
    RectTransform& parent = Child("Parent", {400, 200});
    for (const bool keep : {false, true}) {
        // Both passes need a fresh tree, since reparenting changes the anchored positions being
        // compared.
        RectTransform& root = RectTransform::Create("Root");
        root.SetAnchorMin({0, 0});
        root.SetAnchorMax({1, 1});
        root.SetSizeDelta({0, 0});
        RectTransform& panel = RectTransform::Create("Panel", &root);
        panel.SetAnchorMin({0, 0});
        panel.SetAnchorMax({1, 1});
        panel.SetSizeDelta({-20, -20});
        RectTransform& corner = RectTransform::Create("Corner", &panel);
        corner.SetAnchorMin({1, 1});
        corner.SetAnchorMax({1, 1});
        corner.SetSizeDelta({20, 10});
        corner.SetAnchoredPosition({-15, -10});
        if (keep) {
            SetParentKeepingAnchors(root.transform(), &parent.transform());
        } else {
            root.transform().SetParent(&parent.transform(), false);
        }
        // The corner's own local position is relative to the panel, so its world position is
        // brought into the parent's space instead.
        const Vector3 inParent = parent.transform().InverseTransformPoint(corner.transform().position());
        SCOPED_TRACE(keep ? "keeping anchors" : "plain");
        EXPECT_EQ(corner.anchoredPosition() == Vector2(-15, -10), keep);
        // With no parent rect the panel is -20 x -20, so its upper-right anchor point lies at
        // (-10, -10) and the corner sits at (-10 - 15, -10 - 10) = (-25, -20). The plain move
        // keeps that spot; keeping anchors measures from the resized panel's corner at (190, 90),
        // giving (175, 80).
        EXPECT_NEAR(inParent.x, keep ? 200 - 10 - 15 : -25, 1e-3);
        EXPECT_NEAR(inParent.y, keep ? 100 - 10 - 10 : -20, 1e-3);
        // Holds in both passes: stretching follows the new parent either way, and only the
        // anchored places differ.
        EXPECT_EQ(panel.rect().size(), Vector2(380, 180));
        Object::Destroy(&root.gameObject());
    }
}

}  // namespace
}  // namespace kestrow::engine::ui::testing
