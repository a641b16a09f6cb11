/*
 * Checks canvas scaling, placement, sorting, group blending, update timing and draw order on a
 * small scene built in code. The tests with a fixture share its `canvas`, hang child rects under
 * it and add components to them. Placement, meshes and depths are read after Update() has run a
 * frame, while sorting and group results are read straight after the setters. Where a test needs a
 * settled scene, it runs two frames before making its change, so the next frame shows the effect
 * of that change alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/Camera.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui::testing {
namespace {

using CanvasTest = UiTest;

// The scale is a blend of two ratios, screen width over reference width and screen height over
// reference height, with match 0 taking the width and 1 the height. Blending their logarithms
// keeps opposite changes balanced: at 3840 x 540 the ratios are 2 and 0.5, whose logs cancel to
// give 1, where a plain average would give 1.25.
TEST(CanvasScalerTest, MatchWidthOrHeightBlendsInLogSpace) {
    struct Case {
        Vector2 screen;
        float match;
        CanvasScaler::ScreenMatchMode mode;
        float factor;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // The reference is 1920 x 1080, so a 2340 x 1080 screen has ratios 1.21875 and 1. Expand takes
    // the smaller ratio and Shrink the larger, whatever the match value is.
    const Case cases[] = {
        {{1920, 1080}, 0.0f, M::MatchWidthOrHeight, 1.0f},
        {{3840, 2160}, 0.5f, M::MatchWidthOrHeight, 2.0f},
        {{2340, 1080}, 1.0f, M::MatchWidthOrHeight, 1.0f},  // wide phone, height matched
        {{2340, 1080}, 0.0f, M::MatchWidthOrHeight, 1.21875f},
        {{3840, 540}, 0.5f, M::MatchWidthOrHeight, 1.0f},  // 2 x wider, 2 x lower: log halfway is 1
        {{2340, 1080}, 0.0f, M::Expand, 1.0f},
        {{2340, 1080}, 0.0f, M::Shrink, 1.21875f},
    };
    for (const Case& c : cases) {
        CanvasScaler scaler;
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1920, 1080};
        scaler.matchWidthOrHeight = c.match;
        scaler.screenMatchMode = c.mode;
        EXPECT_NEAR(c.factor, scaler.ScaleFactorFor(c.screen), 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(CanvasTest, RootCanvasFollowsTheScreenAndItsScaler) {
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    scaler.matchWidthOrHeight = 1.0f;
    // The height is matched, so the extra width of the phone screen leaves the factor at 1 and
    // widens the canvas instead. The rect is centred on its pivot, hence the left edge at -1170.
    Screen::SetResolution(2340, 1080);
    Update();
    EXPECT_FLOAT_EQ(1.0f, canvas.scaleFactor());
    EXPECT_TRUE(NearRect({-1170, -540, 2340, 1080}, canvas.rectTransform().rect()));
    // Half the screen gives half the factor, and the rect is the screen size divided by the
    // factor: 1170 / 0.5 = 2340. Layout units therefore stay the same while the transform's scale
    // shrinks them to pixels and its position moves to the new screen centre.
    Screen::SetResolution(1170, 540);
    Update();
    EXPECT_FLOAT_EQ(0.5f, canvas.scaleFactor());
    EXPECT_TRUE(NearRect({-1170, -540, 2340, 1080}, canvas.rectTransform().rect()));
    EXPECT_TRUE(Near({585, 270}, Vector2(canvas.transform().position())));
    EXPECT_FLOAT_EQ(0.5f, canvas.transform().localScale().x);
}

// A nested canvas is placed as a root once nothing above it is a canvas any more: after the
// frames have settled, its outer canvas turned off, or the canvas moved out from under it.
TEST_F(CanvasTest, ANestedCanvasIsPlacedOnceItBecomesARoot) {
    Screen::SetResolution(1920, 1080);
    RectTransform& innerRect = Child("inner", {100, 100});
    Canvas& inner = innerRect.gameObject().AddComponent<Canvas>();
    RectTransform& movedRect = Child("moved", {100, 100});
    movedRect.gameObject().AddComponent<Canvas>();
    // Both nested canvases must first keep their authored 100 x 100 rects through two frames, so
    // that a later full-screen rect can come only from the change of role.
    Update();
    Update();
    ASSERT_TRUE(NearRect({-50, -50, 100, 100}, innerRect.rect()));
    ASSERT_FALSE(inner.isRootCanvas());

    // Moving one canvas out makes it a root and gives it the whole 1920 x 1080 screen. The other
    // still has an enabled canvas above it and must keep its own size.
    movedRect.transform().SetParent(nullptr, false);
    Update();
    EXPECT_TRUE(NearRect({-960, -540, 1920, 1080}, movedRect.rect()));
    EXPECT_TRUE(NearRect({-50, -50, 100, 100}, innerRect.rect()));

    // The parent link stays in place here. Disabling the outer canvas is enough to make the inner
    // one a root, so placement has to look at enabled canvases and not just at the hierarchy.
    canvas.SetEnabled(false);
    Update();
    EXPECT_TRUE(NearRect({-960, -540, 1920, 1080}, innerRect.rect()));
}

TEST_F(CanvasTest, CameraCanvasFacesItsCameraAtThePlaneDistance) {
    Camera* camera = Camera::main();
    ASSERT_NE(nullptr, camera);
    camera->orthographic = true;
    // The orthographic size is half the height of the view, so 5 gives the 10 world units used
    // below.
    camera->orthographicSize = 5.0f;
    Canvas& cameraCanvas = Canvas::Create("Camera UI", RenderMode::ScreenSpaceCamera);
    cameraCanvas.SetWorldCamera(camera);
    cameraCanvas.SetPlaneDistance(100.0f);
    Update();
    EXPECT_TRUE(cameraCanvas.transform().position() == Vector3(0, 0, 100));
    // The canvas's 1080 units span the camera's 10 world units.
    EXPECT_NEAR(10.0f / 1080.0f, cameraCanvas.transform().localScale().y, 1e-6f);
    EXPECT_EQ(camera, cameraCanvas.eventCamera());
    // The fixture's canvas has no camera to cast from, and having a main camera in the scene must
    // not change that.
    EXPECT_EQ(nullptr, canvas.eventCamera());
}

TEST_F(CanvasTest, NestedCanvasesSortByTheirRootUnlessTheyOverride) {
    canvas.SetSortingOrder(3);
    RectTransform& panel = Child("panel", {100, 100});
    Canvas& nested = panel.gameObject().AddComponent<Canvas>();
    RectTransform& leaf = Child("leaf", {10, 10}, &panel);
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&canvas, &nested.rootCanvas());
    // Without an override the nested canvas reports its root's order, 3, and not a value of its
    // own.
    EXPECT_EQ(3, nested.sortingOrder());
    EXPECT_EQ(&nested, Canvas::GetNearest(leaf.gameObject()));
    nested.SetOverrideSorting(true);
    nested.SetSortingOrder(7);
    EXPECT_EQ(7, nested.sortingOrder());
    EXPECT_EQ(&nested, &nested.sortingCanvas());
    // A disabled canvas is passed over in the search upwards, so the leaf's nearest canvas becomes
    // the root.
    nested.SetEnabled(false);
    EXPECT_EQ(&canvas, Canvas::GetNearest(leaf.gameObject()));
}

TEST_F(CanvasTest, CanvasGroupsMultiplyUntilOneIgnoresItsParents) {
    RectTransform& outer = Child("outer", {100, 100});
    RectTransform& inner = Child("inner", {50, 50}, &outer);
    RectTransform& leaf = Child("leaf", {10, 10}, &inner);
    auto& outerGroup = outer.gameObject().AddComponent<CanvasGroup>();
    auto& innerGroup = inner.gameObject().AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    outerGroup.interactable = false;
    outerGroup.blocksRaycasts = false;
    // Alpha is the product of the groups on the way up, 0.5 x 0.5 = 0.25, while one group that
    // refuses interaction or raycasts is enough to refuse it for everything below.
    EXPECT_FLOAT_EQ(0.25f, CanvasGroup::GroupAlpha(leaf.gameObject()));
    EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(leaf.gameObject()));
    EXPECT_FALSE(CanvasGroup::GroupsAllowRaycast(leaf.gameObject()));
    // The walk now ends at the inner group, whose own alpha still counts. The outer group's 0.5
    // and its two refusals no longer reach the leaf.
    innerGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(0.5f, CanvasGroup::GroupAlpha(leaf.gameObject()));
    EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(leaf.gameObject()));
    EXPECT_TRUE(CanvasGroup::GroupsAllowRaycast(leaf.gameObject()));
    innerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(0.5f, CanvasGroup::GroupAlpha(leaf.gameObject()));
}

// A change made in LateUpdate is drawn in the same frame: the canvas update runs after it.
class Recolour final : public Component {
public:
    // Must be set before the second LateUpdate, which uses it without a null check.
    Graphic* target = nullptr;
    int frames = 0;

protected:
    void LateUpdate() override {
        // Waiting for the second frame lets the first one build the mesh in its old colour, so red
        // vertices prove a rebuild and not a first build.
        if (++frames == 2) {
            target->SetColor(Color::red());
        }
    }
};

TEST_F(CanvasTest, CanvasUpdateRunsAfterLateUpdateInTheSameFrame) {
    RectTransform& rt = Child("image", {10, 10});
    Image& image = rt.gameObject().AddComponent<Image>();
    rt.gameObject().AddComponent<Recolour>().target = &image;
    Update();  // Start
    Update();  // LateUpdate recolours; the canvas update rebuilds
    ASSERT_EQ(4, image.canvasRenderer().vertexCount());
    EXPECT_TRUE(image.canvasRenderer().mesh().vertices[0].color == Color32(255, 0, 0, 255));
    // A flag still set here would mean the rebuild had been left for a later frame.
    EXPECT_FALSE(image.verticesDirty());
}

TEST_F(CanvasTest, DrawOrderFollowsTheHierarchy) {
    RectTransform& a = Child("a", {10, 10});
    RectTransform& b = Child("b", {10, 10});
    RectTransform& a1 = Child("a1", {10, 10}, &a);
    Image& ia = a.gameObject().AddComponent<Image>();
    Image& ib = b.gameObject().AddComponent<Image>();
    Image& ia1 = a1.gameObject().AddComponent<Image>();
    Update();
    // Depth counts graphics parent first, then children, then the next sibling. So a1 comes before
    // b although it was created after it.
    EXPECT_EQ(0, ia.depth());
    EXPECT_EQ(1, ia1.depth());
    EXPECT_EQ(2, ib.depth());
    b.transform().SetAsFirstSibling();
    Update();
    EXPECT_EQ(0, ib.depth());
    a.gameObject().SetActive(false);
    Update();
    // Deactivating a parent takes its children out of the drawing too, and -1 marks a graphic with
    // no place in the order.
    EXPECT_EQ(-1, ia1.depth());
}

// A settled order is kept across frames that change nothing; each change below, made after a
// settled frame, shows in the next one.
TEST_F(CanvasTest, DrawOrderFollowsEachChangeAfterASettledFrame) {
    // Holds references to objects that are destroyed at the end of each case, so a Scene must not
    // be kept beyond its own loop pass.
    struct Scene {
        RectTransform& a;
        RectTransform& a1;
        RectTransform& b;
        RectTransform& empty;  // holds no graphic of its own
        Image& ia;
        Image& ia1;
        Image& ib;
        Image& ic;       // below `empty`
        Canvas& nested;  // on a1, disabled at first
    };
    struct Case {
        const char* change;
        std::function<void(Scene&)> apply;
        std::array<int, 4> depths;  // ia, ia1, ib, ic
        bool ia1OnNested;
    };
    // The starting order is a, a1, b, c, with `empty` taking no number. A moved object goes behind
    // its new siblings, which is why b lands after c in "reparent". Disabling one graphic closes
    // the gap but leaves its child drawn, and a graphic added to `empty` takes 3 and pushes c to
    // 4. Enabling the nested canvas changes which canvas a1 belongs to, but no depth.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, {0, 1, 2, 3}, false},
        {"sibling order", [](Scene& s) { s.b.transform().SetAsFirstSibling(); }, {1, 2, 0, 3}, false},
        {"reparent", [](Scene& s) { s.b.transform().SetParent(&s.empty.transform()); }, {0, 1, 3, 2}, false},
        {"reparent last",
         [](Scene& s) { s.a.transform().SetParent(&s.empty.transform()); },
         {2, 3, 0, 1},
         false},
        {"empty parent deactivated",
         [](Scene& s) { s.empty.gameObject().SetActive(false); },
         {0, 1, 2, -1},
         false},
        {"graphic disabled", [](Scene& s) { s.ia.SetEnabled(false); }, {-1, 0, 1, 2}, false},
        {"nested canvas enabled", [](Scene& s) { s.nested.SetEnabled(true); }, {0, 1, 2, 3}, true},
        {"graphic added", [](Scene& s) { s.empty.gameObject().AddComponent<Image>(); }, {0, 1, 2, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        RectTransform& a = Child("a", {10, 10});
        RectTransform& a1 = Child("a1", {10, 10}, &a);
        RectTransform& b = Child("b", {10, 10});
        RectTransform& empty = Child("empty", {10, 10});
        RectTransform& leaf = Child("c", {10, 10}, &empty);
        // The braces fill the members in declaration order, so this list must follow the struct
        // when either one changes.
        Scene s{a,
                a1,
                b,
                empty,
                a.gameObject().AddComponent<Image>(),
                a1.gameObject().AddComponent<Image>(),
                b.gameObject().AddComponent<Image>(),
                leaf.gameObject().AddComponent<Image>(),
                a1.gameObject().AddComponent<Canvas>()};
        s.nested.SetEnabled(false);
        // Two unchanged frames let the order settle before the change, so a kept order that misses
        // the change would show up in the next frame.
        Update();
        Update();
        c.apply(s);
        Update();
        EXPECT_EQ(c.depths, (std::array<int, 4>{s.ia.depth(), s.ia1.depth(), s.ib.depth(), s.ic.depth()}));
        EXPECT_EQ(c.ia1OnNested ? &s.nested : &canvas, s.ia1.canvas());
        // Each case starts from an empty canvas. `empty` goes last because a or b may have become
        // its child, and destroying it first would take them along before the loop reaches them.
        for (RectTransform* rt : {&a, &b, &empty}) {
            Object::DestroyImmediate(&rt->gameObject());
        }
    }
}

}  // namespace
}  // namespace kestrow::engine::ui::testing
