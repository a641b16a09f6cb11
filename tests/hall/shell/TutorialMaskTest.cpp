// The tutorial's input mask over real pointer events (an overlay canvas, its raycaster and the
// event system on the manual clock), its cut-out, and the arrow with its four bands.

#include <gtest/gtest.h>

#include <string>

#include "app/events/Payloads.h"
#include "app/modules/RunPresses.h"
#include "app/ui/UIConfig.h"
#include "engine/rendering/Material.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "hall/shell/ArrowHole.h"
#include "hall/shell/TutorialMask.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Screen centre (960, 540) is the canvas centre. A list 400 x 300 at the centre holds two buttons
// side by side (A at the left, B at the right); the mask covers the screen above them.
class TutorialMaskTest : public engine::ui::testing::UiTest {
protected:
    // The order of creation matters: the mask is made after the list, so as the later sibling it
    // lies over the list and takes presses first. A press can reach a button only if the mask lets
    // it through. The closing Update gives the new objects one frame before a test touches them.
    TutorialMaskTest() {
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::StandaloneInputModule>();
        events.AddComponent<engine::ui::EventSystem>();

        list = &Child("List", {400, 300});
        list->gameObject().AddComponent<engine::ui::Image>();
        scroll = &list->gameObject().AddComponent<engine::ui::ScrollRect>();
        // With the anchors set below, the width of 0 means as wide as the list. The height of 1000
        // in a 300 high list leaves 700 to scroll, so the tests' drags of up to 100 stay within
        // the range.
        content = &Child("Content", {0, 1000}, list);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->horizontal = false;
        // 50 below the content's top: its centre lies 500 below the top.
        buttonA = &AddButton("A", {-100, 450}, clicksA);
        buttonB = &AddButton("B", {100, 450}, clicksB);

        // The anchors at both corners and a size of 0 stretch the mask over the whole canvas, so
        // points outside the list are covered too.
        RectTransform& maskRect = Child("Mask", {0, 0});
        maskRect.SetAnchorMin({0, 0});
        maskRect.SetAnchorMax({1, 1});
        maskRect.gameObject().AddComponent<engine::ui::Image>().SetColor({0, 0, 0, 0.6f});
        mask = &maskRect.gameObject().AddComponent<TutorialMask>();
        Update();
    }
    // The listener keeps a reference to the counter, so pass a member of the fixture and not a
    // local of the test.
    RectTransform& AddButton(const std::string& name, Vector2 at, int& clicks) {
        RectTransform& rt = Child(name, {150, 100}, content);
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<engine::ui::Image>();
        rt.gameObject().AddComponent<engine::ui::Button>().onClick().AddListener([&clicks] { ++clicks; });
        return rt;
    }
    // Points the mask at the whole list, as a step that lets the player use it.
    void AimAtList(bool click, bool drag) {
        // With false as the last argument the hole serves whatever control lies under the finger,
        // not just the target itself. That is how aiming at the list opens the way to its buttons.
        mask->enableClick = click;
        mask->enableDrag = drag;
        mask->SetTarget(list, nullptr, false);
    }
    // Down, Move and Up send one event for finger 1 and run a frame, so a tap is a press and a
    // release seen in two separate frames.
    void Down(Vector2 p) {
        harness.input().TouchDown(1, p);
        Update();
    }
    void Move(Vector2 p) {
        harness.input().TouchMove(1, p);
        Update();
    }
    void Up(Vector2 p) {
        harness.input().TouchUp(1, p);
        Update();
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    // Starts at 0 and grows as an upward drag scrolls the list.
    float ListY() const { return content->anchoredPosition().y; }

    kestrow::testing::LogCapture log;
    RectTransform* list = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RectTransform* buttonA = nullptr;
    RectTransform* buttonB = nullptr;
    int clicksA = 0;
    int clicksB = 0;
    TutorialMask* mask = nullptr;
};

// Buttons A and B sit 50 pixels below the list's top at x 860 and 1060.
constexpr Vector2 kMaskPointA{860, 640};
// The list's top is at 540 + 150 = 690, and the button's centre 50 below it at 640; x is 960 +
// 100.
constexpr Vector2 kMaskPointB{1060, 640};
// The list spans 760 to 1160 by 390 to 690. Even the square around its circle, 250 to each side of
// the centre, begins at 710 by 290, so this point is outside both.
constexpr Vector2 kMaskOutside{200, 200};

// Half the diagonal of a 200 x 100 target is the root of 100² + 50², about 111.8. The square
// reaches that far from the canvas centre on each side, so it is larger than the target.
TEST_F(TutorialMaskTest, TheCutOutIsTheSquareAroundTheTargetsCircleAndIsLoggedOnce) {
    RectTransform& target = Child("Target", {200, 100});
    mask->followOnUpdate = true;
    mask->SetTarget(&target, nullptr, false);
    const engine::Vector4 v = engine::rendering::Shader::GetGlobalVector(TutorialMask::kMinMaxProperty);
    EXPECT_NEAR(v.x, -111.8f, 0.01f);
    EXPECT_NEAR(v.y, -111.8f, 0.01f);
    EXPECT_NEAR(v.z, 111.8f, 0.01f);
    EXPECT_NEAR(v.w, 111.8f, 0.01f);
    // Following re-measures every frame; only a change is logged again.
    Update();
    Update();
    EXPECT_EQ(log.CountContaining("tutorial mask: over Target at (860,490)-(1060,590)"), 1u);

    // No target: no hole.
    mask->SetTarget(nullptr, nullptr, false);
    // The maximum of -1 lies below the minimum of 0, so no point can be inside the rectangle.
    EXPECT_EQ(engine::rendering::Shader::GetGlobalVector(TutorialMask::kMinMaxProperty),
              (engine::Vector4{0, 0, -1, -1}));
    EXPECT_EQ(mask->targetForShow(), nullptr);
}

TEST_F(TutorialMaskTest, AClickInsideTheHoleReachesTheControlOnceAndOutsideNothing) {
    AimAtList(true, false);
    Tap(kMaskOutside);
    EXPECT_EQ(clicksA, 0);
    Tap(kMaskPointA);
    EXPECT_EQ(clicksA, 1) << "a control that takes clicks is not submitted as well";
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(mask->clickPointObject(), nullptr) << "the click releases its target";
}

TEST_F(TutorialMaskTest, WithClicksOffADragInsideTheHoleScrollsTheListAndClicksNothing) {
    AimAtList(false, true);
    Down(kMaskPointA);
    // The press lands on button A, but the scroll rect sits on the list above it in the hierarchy,
    // so the drag goes to that object.
    EXPECT_EQ(mask->firstDragPointerObject(), &list->gameObject()) << "the list is the finger's drag target";
    Move(kMaskPointA + Vector2{0, 40});
    Move(kMaskPointA + Vector2{0, 100});
    Up(kMaskPointA + Vector2{0, 100});
    // The finger travels 100; the looser bound leaves room for the part of the path used up before
    // the scrolling starts.
    EXPECT_GT(ListY(), 50.0f) << "the list scrolled";
    EXPECT_FALSE(scroll->dragging()) << "the list heard the drag end";
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(mask->firstDragPointerObject(), nullptr) << "the release frees the drag target";
}

TEST_F(TutorialMaskTest, EveryPressChoosesItsClickTargetAnew) {
    // A press on A with clicks off is never clicked, so nothing cleared its click target; once
    // clicks pass, a tap on B must reach B.
    AimAtList(false, true);
    Down(kMaskPointA);
    Move(kMaskPointA + Vector2{0, 60});
    Up(kMaskPointA + Vector2{0, 60});
    mask->enableClick = true;
    mask->enableDrag = false;
    // If the list followed the whole 60, B's centre is now at 700 and its lower edge at 650, so
    // the fixed point at 640 would miss it. On an overlay canvas the position is in screen pixels
    // and can be tapped as it is.
    const engine::Vector3 b = buttonB->transform().position();  // where the scroll left it
    Tap({b.x, b.y});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 1);
}

// All cases run on one mask. Each sets the click and follow flags and the target again and resets
// the counter, so no case leans on the one before.
TEST_F(TutorialMaskTest, PressesPassOnlyWhereAHoleIsOpenAndToTheTouchTargetItself) {
    struct Case {
        const char* name;
        bool removeTarget;
        bool onlyTouchTarget;
        bool follow;
        bool clicks;
        int clicksA;
    };
    const Case cases[] = {
        {"an open hole passes", false, false, false, true, 1},
        {"clicks and drags off: nothing passes", false, false, false, false, 0},
        // The cut-out is gone, so no invisible hole may pass presses.
        {"a removed target closes the hole", true, false, false, true, 0},
        // Without a remembered touch target there is nothing a hit could be.
        {"only the touch target, none remembered", false, true, false, true, 0},
        {"only the touch target, the target itself hit", false, true, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicksA = 0;
        mask->enableClick = c.clicks;
        mask->followOnUpdate = c.follow;
        // The last two cases differ only in followOnUpdate: with it the mask remembers button A as
        // the touch target and the tap passes, without it the tap is stopped.
        mask->SetTarget(buttonA, nullptr, c.onlyTouchTarget);
        if (c.removeTarget) {
            // The hole is opened first and then closed, so the case shows that removal takes
            // effect and not merely that a mask without a target blocks.
            mask->SetTarget(nullptr, nullptr, false);
        }
        Tap(kMaskPointA);
        EXPECT_EQ(clicksA, c.clicksA);
    }
}

TEST_F(TutorialMaskTest, ASecondFingerGetsNoDragTargetUnlessAllowed) {
    AimAtList(false, true);
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        mask->enableSecondDrag = allowed;
        Down(kMaskPointA);
        harness.input().TouchDown(2, kMaskPointB);
        Update();
        EXPECT_EQ(mask->secondDragPointerObject() != nullptr, allowed);
        // Both releases fall into one frame, since the second finger's is sent without an Update
        // and the first finger's Up runs it.
        harness.input().TouchUp(2, kMaskPointB);
        Up(kMaskPointA);
        // Puts the mask back to no pointers, shown by the finger id of -1, so the second pass
        // begins like the first.
        mask->ClearAllPointer();
        EXPECT_EQ(mask->firstDragFinger(), -1);
    }
}

// An empty refusal means the press would arrive; otherwise the text names the object in the way.
// The two refusals have different causes: first a hole with clicks off, then clicks on without a
// hole.
TEST_F(TutorialMaskTest, ARunsPressGoesThroughTheHoleOnlyWhileClicksPass) {
    AimAtList(true, false);
    EXPECT_EQ(app::CheckPressTarget("A").refusal, "");
    mask->enableClick = false;
    EXPECT_EQ(app::CheckPressTarget("A").refusal, "covered by Mask");
    mask->enableClick = true;
    mask->SetTarget(nullptr, nullptr, false);
    EXPECT_EQ(app::CheckPressTarget("A").refusal, "covered by Mask");
}

// A cut-out set on the shared default material would reach the other graphics drawn with it, so
// the mask needs a material of its own. That material refers to the global vector by name, the
// same one SetTarget writes.
TEST_F(TutorialMaskTest, TheMaskCutsItsHoleWithItsOwnMaterial) {
    const engine::ui::Material* material = mask->graphic()->material().get();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(mask->graphic()->material(), mask->graphic()->defaultMaterial()) << "not the shared one";
    EXPECT_EQ(material->cutOutGlobal, TutorialMask::kMinMaxProperty);
}

class ArrowHoleTest : public engine::ui::testing::UiTest {};

TEST_F(ArrowHoleTest, TheBandsFrameTheTargetAndTheArrowSitsAboveIt) {
    // The expected sizes below hold only for a base width of 1920.
    ASSERT_EQ(app::UIConfig::baseWidth(), 1920.0f);
    RectTransform& target = Child("Target", {100, 40});
    RectTransform& frame = Child("Rects", {0, 0});
    engine::GameObject& holder = engine::GameObject::Create("ArrowHole");
    ArrowHole& hole = holder.AddComponent<ArrowHole>();
    hole.rects = &frame.gameObject();
    RectTransform* bands[4];
    for (int i = 0; i < 4; ++i) {
        // The bands start at 10 x 10, so the sizes checked later can come only from ShowArrow.
        bands[i] = &Child("Band" + std::to_string(i), {10, 10}, &frame);
    }
    hole.rect0 = bands[0];
    hole.rect1 = bands[1];
    hole.rect2 = bands[2];
    hole.rect3 = bands[3];
    // The arrow hangs on the canvas and not on the frame, so switching the frame off does not hide
    // it.
    hole.arrowAnim = &Child("Arrow", {50, 50});

    app::event::ArrowParameter p;
    p.rectTransform = &target;
    p.isUseArrowMask = true;
    hole.ShowArrow(p);
    EXPECT_TRUE(frame.gameObject().activeSelf());
    // The side bands share what the target leaves of the width: (1920 - 100) / 2 = 910. The other
    // two are as wide as the target and share the height: (1080 - 40) / 2 = 520.
    EXPECT_FLOAT_EQ(bands[0]->rect().width, 910.0f);
    EXPECT_FLOAT_EQ(bands[1]->rect().width, 910.0f);
    EXPECT_FLOAT_EQ(bands[2]->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(bands[2]->rect().height, 520.0f);
    EXPECT_FLOAT_EQ(bands[3]->rect().height, 520.0f);
    // The target's top edge is 20 above the centre, so the arrow's position is 100 above that
    // edge.
    EXPECT_TRUE(engine::ui::testing::Near({0, 120}, hole.arrowAnim->anchoredPosition()));

    p.isUseArrowMask = false;
    hole.ShowArrow(p);
    EXPECT_FALSE(frame.gameObject().activeSelf());
}

}  // namespace
}  // namespace kestrow::hall
