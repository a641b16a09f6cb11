// The layout binders and animated widgets on the manual clock: a popup pushed back inside the
// screen, rectangles following another's position and size, preset positions by reward count,
// the segmented progress bar, the rolled number, the gliding element and the raised display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/UIConfig.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/rendering/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/widgets/AnimatedWidgets.h"
#include "ui/widgets/LayoutBinders.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// The virtual screen is 1920 x 1080 and, with no UI root, world x 0 is its centre (960).
class WidgetsTest : public ::testing::Test {
protected:
    // The members below are constructed before this body runs, so the harness is already up. The
    // resolution is set first because the UI configuration then takes its screen parameters from
    // it.
    WidgetsTest() {
        engine::Screen::SetResolution(1920, 1080);
        app::UIConfig::CheckUpdateScreenParameters();
    }
    testing::EngineHarness harness;
    testing::RegistryScope registry;
};

using BoundInScreenTest = WidgetsTest;

TEST_F(BoundInScreenTest, APopupOutsideTheMarginsIsPushedBackInside) {
    struct Case {
        Vector2 uiPosition;
        Vector2 size;
        Vector2 shift;
    };
    // The margin is 30 and the position is the popup's centre. In the first row the left edge is
    // at 100 - 200 = -100, so it moves by 130. In the last row the left edge at -40 moves by 70 to
    // 30, although the right edge then ends at 2030.
    const Case cases[] = {
        {{100, 540}, {400, 100}, {130, 0}},    // left edge to 30
        {{1850, 540}, {400, 100}, {-160, 0}},  // right edge to 1890
        {{960, 20}, {400, 100}, {0, 60}},      // bottom edge to 30
        {{960, 540}, {400, 100}, {0, 0}},
        {{960, 540}, {2000, 100}, {70, 0}},  // wider than the screen: the left margin wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.uiPosition.x << "," << c.uiPosition.y);
        RectTransform& popup = RectTransform::Create("Popup");
        popup.SetSizeDelta(c.size);
        // Turns a position counted from the screen's corner into an offset from its centre, which
        // is what the anchored position of this rootless popup means.
        const Vector2 start = c.uiPosition - Vector2{960, 540};
        popup.SetAnchoredPosition(start);
        popup.gameObject().AddComponent<BoundInScreen>();
        harness.Step();
        EXPECT_EQ(popup.anchoredPosition(), start + c.shift);
        harness.Step();  // nothing moved since: no second push
        EXPECT_EQ(popup.anchoredPosition(), start + c.shift);
        // Each row builds its own popup, so the old one is removed before the next.
        engine::Object::Destroy(&popup.gameObject());
    }
}

TEST_F(BoundInScreenTest, AWaitOfFramesDelaysTheCheck) {
    RectTransform& popup = RectTransform::Create("Popup");
    popup.SetSizeDelta({400, 100});
    popup.SetAnchoredPosition({-860, 0});
    // The object is inactive while the component is added, so the wait of two frames is set before
    // the component wakes.
    popup.gameObject().SetActive(false);
    popup.gameObject().AddComponent<BoundInScreen>().waitFramesDoBound = 2;
    popup.gameObject().SetActive(true);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(popup.anchoredPosition().x, -860);
    // The third frame does the check: the left edge at 100 - 200 = -100 goes to 30, which is a
    // move of 130 from -860 to -730.
    harness.Step();
    EXPECT_FLOAT_EQ(popup.anchoredPosition().x, -730);
}

using RectTransformSizeBindTest = WidgetsTest;

TEST_F(RectTransformSizeBindTest, TheSourceFollowsTheTargetsFollowedDimensions) {
    RectTransform& target = RectTransform::Create("Target");
    target.SetSizeDelta({150, 40});
    RectTransform& self = RectTransform::Create("Self");
    self.SetSizeDelta({10, 10});
    auto& bind = self.gameObject().AddComponent<RectTransformSizeBind>();
    bind.target = &target;
    bind.offset = {20, 0};
    harness.Step();
    // The target's size plus the offset: 150 + 20 = 170 and 40 + 0 = 40.
    EXPECT_EQ(self.sizeDelta(), (Vector2{170, 40}));
    bind.width = false;
    bind.min = {0, 60};
    target.SetSizeDelta({300, 50});
    harness.Step();
    // The width is no longer followed and keeps 170 although the target grew to 300. The height
    // would be 50 and is raised to the minimum of 60.
    EXPECT_EQ(self.sizeDelta(), (Vector2{170, 60}));

    auto& follow = self.gameObject().AddComponent<RectTransformPosBind>();
    target.SetAnchoredPosition({12, 34});
    harness.Step();  // no target yet: nothing
    // This also shows that the size binder, still active on the same object, leaves the position
    // alone.
    EXPECT_EQ(self.anchoredPosition(), Vector2::zero());
    follow.target = &target;
    harness.Step();
    EXPECT_EQ(self.anchoredPosition(), (Vector2{12, 34}));
}

TEST_F(RectTransformSizeBindTest, TheAdapterPicksAPositionByRewardCount) {
    RectTransform& rect = RectTransform::Create("Rewards");
    auto& adapter = rect.gameObject().AddComponent<RectTransPosAdaptar>();
    adapter.normalPos = {1, 0, 0};
    adapter.singleReward = {2, 0, 0};
    adapter.noneReward = {3, 0, 0};
    // Each pair is a count and the x it should select. The presets are picked by exact count, so 5
    // lands on noneReward just as 0 does, not on normalPos.
    for (auto [count, x] : {std::pair{2, 1.0f}, {1, 2.0f}, {0, 3.0f}, {5, 3.0f}}) {
        const float before = rect.anchoredPosition().x;
        adapter.SetCount(count);
        EXPECT_FLOAT_EQ(rect.anchoredPosition().x, before);  // the count alone moves nothing
        adapter.SetPos();
        EXPECT_FLOAT_EQ(rect.anchoredPosition().x, x) << count;
    }
}

using AnimateProgressBarTest = WidgetsTest;

TEST_F(AnimateProgressBarTest, TheBarFillsSegmentBySegmentTowardTheTarget) {
    GameObject& go = GameObject::Create("Bar");
    auto& bar = go.AddComponent<AnimateProgressBar>();
    std::vector<int> updates;
    bar.onUpdate = [&](int value) { updates.push_back(value); };
    // The steps are the upper ends of the segments: 0 to 100, then 100 to 300.
    bar.valueStep = {100, 300};
    bar.SetStartValue(0);
    bar.SetTargetValue(200);
    harness.StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(bar.currentValue(), 100);
    // The value is the filled part of the current segment, not of the whole bar. Exactly at 100
    // the first segment counts as finished, so it reads 0 rather than 1.
    EXPECT_FLOAT_EQ(bar.value(), 0);  // the start of the second segment
    harness.StepFrames(4, 0.25);
    EXPECT_FLOAT_EQ(bar.currentValue(), 200);
    // Within the second segment this is (200 - 100) / (300 - 100).
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    harness.StepFrames(4, 0.25);  // the target holds
    // Twelve frames ran but only eight updates came, 25 per quarter second; a bar standing on its
    // target reports nothing more.
    EXPECT_EQ(updates, (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200}));

    bar.valueStep.clear();
    harness.Step();
    // With the list empty there is no segment length to divide by, so the bar answers full.
    EXPECT_FLOAT_EQ(bar.value(), 1);  // no segments: full
}

using JumpingTextTest = WidgetsTest;

TEST_F(JumpingTextTest, TheRollEndsOnTheWholeNumberBelowAndQueuedRollsFollow) {
    GameObject& go = GameObject::Create("Score");
    auto& text = go.AddComponent<app::GameText>();
    auto& roll = go.AddComponent<JumpingText>();
    roll.SetText(0, 37.9f);
    EXPECT_FLOAT_EQ(roll.delta(), 37.9f);
    harness.StepSeconds(2.1);
    // The fraction is cut off, not rounded: 37.9 would otherwise show as 38.
    EXPECT_EQ(text.text(), "37");

    roll.SetText(37.9f, 50);
    harness.StepSeconds(1.0);
    roll.SetText(50, 60);  // waits behind the running roll
    harness.StepSeconds(1.05);
    // The first roll has now had 2.05 seconds and ends on its own target, so the queued one did
    // not cut it short. The queued roll gets its own two seconds next.
    EXPECT_EQ(text.text(), "50");
    harness.StepSeconds(2.0);
    EXPECT_EQ(text.text(), "60");
}

using KWItemMoveTest = WidgetsTest;

TEST_F(KWItemMoveTest, MovesAddUpFromThePreviousTargetAndTheGlideSettlesThere) {
    GameObject& go = GameObject::Create("Item");
    // The place is set before the component is added, since the first target is counted from where
    // the item stands.
    go.transform().SetLocalPosition({10, 5, 0});
    auto& move = go.AddComponent<KWItemMove>();
    harness.Step();
    move.Move({100, 0});
    move.Move({100, 0});
    // The second move adds to the target of the first: 10 + 100 + 100 = 210. Counted from the
    // item's present place it would be 110.
    EXPECT_EQ(move.targetPos(), (Vector2{210, 5}));
    harness.Step();
    const float early = go.transform().localPosition().x;
    EXPECT_GT(early, 10);
    // 110 is half of the way from 10 to 210, so one frame must cover less than that.
    EXPECT_LT(early, 110);  // it starts slowly from where it was
    harness.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 210);
    // MoveTo takes an absolute position, unlike Move, which adds to the target.
    move.MoveTo({0, 0});
    harness.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 0);
}

using ItemDisplayAniamtionTest = WidgetsTest;

TEST_F(ItemDisplayAniamtionTest, TheDisplayRisesAfterItsDelayAndFadesThroughItsRenderer) {
    // Runs once with a renderer and once without, because the rise must work even when there is
    // nothing to fade.
    for (const bool withRenderer : {true, false}) {
        SCOPED_TRACE(withRenderer);
        GameObject& go = GameObject::Create("Display");
        // Kept inactive until the delays and heights are set, so waking sees the final values.
        go.SetActive(false);
        auto* renderer = withRenderer ? &go.AddComponent<engine::rendering::MeshRenderer>() : nullptr;
        auto& display = go.AddComponent<ItemDisplayAniamtion>();
        display.positionAnimationDelay = 0.5f;
        display.startCoordinateY = -10;
        display.endCoordinateY = 10;
        display.alphaAnimationDelay = 0.25f;
        go.SetActive(true);
        harness.StepFrames(2, 0.2);
        // Only 0.4 of the 0.5 seconds of delay have passed. The height is still the object's own
        // 0, so the start of -10 is not applied during the wait.
        EXPECT_FLOAT_EQ(go.transform().localPosition().y, 0);  // still waiting
        harness.StepFrames(8, 0.2);
        EXPECT_FLOAT_EQ(go.transform().localPosition().y, 10);
        if (renderer != nullptr) {
            engine::rendering::MaterialPropertyBlock block;
            renderer->GetPropertyBlock(block);
            // The fade is written to the renderer's property block, so it is read back from there.
            EXPECT_FLOAT_EQ(block.GetFloat("_Alpha"), 1);
        }
    }
}

}  // namespace
}  // namespace kestrow::ui
