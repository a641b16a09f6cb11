// The staggered entrance: the delay each child takes from its position, the group hidden until
// the children's motions are set up, the optional wait with every child at scale zero, and the
// children left out.

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "ui/widgets/FlappyGroup.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

class FlappyGroupTest : public ::testing::Test {
protected:
    // The group is created inactive, so children and settings can be put in place before the
    // entrance runs. Activating it is what starts the motion.
    FlappyGroupTest() : root(RectTransform::Create("Group")) { root.gameObject().SetActive(false); }

    RectTransform& ChildAt(Vector2 position) {
        RectTransform& child = RectTransform::Create("Child", &root);
        child.SetAnchoredPosition(position);
        return child;
    }
    static float Alpha(const RectTransform& rect) {
        const auto* group = rect.gameObject().GetComponent<CanvasGroup>();
        // -1 stands for a child without a CanvasGroup. It is outside the range of an alpha, so the
        // checks below cannot mistake a missing group for a hidden child.
        return group != nullptr ? group->alpha() : -1.0f;
    }

    testing::EngineHarness harness;
    RectTransform& root;
};

TEST_F(FlappyGroupTest, TheDelayRunsAcrossXAgainstY) {
    FlappyGroup& group = root.gameObject().AddComponent<FlappyGroup>();
    struct Case {
        FlappyType type;
        Vector2 position;
        float delay;
    };
    // A fade or scale takes x / 5000 - y / 5000: (500, 250) gives 0.1 - 0.05 = 0.05 s. A motion
    // along x uses the y part alone, so (1000, -500) gives 0.1 s, and a motion along y uses the x
    // part alone, 0.2 s.
    for (const Case& c :
         {Case{FlappyType::Fade, {1000, 0}, 0.2f}, Case{FlappyType::Fade, {0, 500}, -0.1f},
          Case{FlappyType::Scale, {500, 250}, 0.05f}, Case{FlappyType::PositionX, {1000, -500}, 0.1f},
          Case{FlappyType::PositionY, {1000, -500}, 0.2f}}) {
        group.flappyType = c.type;
        EXPECT_NEAR(group.RawDelay(c.position), c.delay, 1e-6f) << c.position.x << "," << c.position.y;
    }
    // The offset is added to the position first: 1000 - 1000 leaves x at 0, hence no delay.
    group.offset = {-1000, 0};
    group.flappyType = FlappyType::Fade;
    EXPECT_NEAR(group.RawDelay({1000, 0}), 0.0f, 1e-6f);
}

TEST_F(FlappyGroupTest, ChildrenFadeInAsAWaveOnceTheGroupShows) {
    RectTransform& late = ChildAt({1000, 0});   // 0.2 s
    RectTransform& middle = ChildAt({500, 0});  // 0.1 s
    RectTransform& early = ChildAt({0, 500});   // negative: at once
    RectTransform& skipped = ChildAt({0, 0});
    skipped.gameObject().SetActive(false);
    root.gameObject().AddComponent<FlappyGroup>();
    root.gameObject().SetActive(true);
    const CanvasGroup& whole = *root.gameObject().GetComponent<CanvasGroup>();

    harness.Step(0.05);
    EXPECT_FLOAT_EQ(whole.alpha(), 0);  // one frame, then two frame ends
    harness.Step(0.05);
    EXPECT_FLOAT_EQ(whole.alpha(), 1);
    EXPECT_FLOAT_EQ(Alpha(late), 0);
    // Five frames, or 0.25 s, have now passed. The child without a delay is done, the one with 0.1
    // s is partway, and the one with 0.2 s has not begun to show.
    harness.StepFrames(3, 0.05);
    EXPECT_FLOAT_EQ(Alpha(early), 1);
    EXPECT_GT(Alpha(middle), 0);
    EXPECT_LT(Alpha(middle), 1);
    EXPECT_FLOAT_EQ(Alpha(late), 0);
    harness.StepFrames(4, 0.05);
    EXPECT_FLOAT_EQ(Alpha(late), 1);
    // A child that is inactive when the group starts is left out altogether and does not even get
    // a FlappyItem.
    EXPECT_EQ(skipped.gameObject().GetComponent<FlappyItem>(), nullptr);
}

TEST_F(FlappyGroupTest, AGroupDelayCanHoldEveryChildAtScaleZero) {
    RectTransform& child = ChildAt({0, 0});
    FlappyGroup& group = root.gameObject().AddComponent<FlappyGroup>();
    group.delay = 1.0f;
    group.delayHideAll = true;
    group.flappyType = FlappyType::PositionX;
    group.positionFrom = -300;
    group.positionTo = 0;
    group.duration = 0.5f;
    root.gameObject().SetActive(true);
    // 9 frames of 0.1 s make 0.9 s, still within the group's delay of 1 s. Two more pass it, and
    // the child's scale is back to 1.
    harness.StepFrames(9, 0.1);
    EXPECT_FLOAT_EQ(child.transform().localScale().x, 0);
    harness.StepFrames(2, 0.1);
    EXPECT_FLOAT_EQ(child.transform().localScale().x, 1);
    // At about 1.3 s the child is still on its way from -300 to 0; the last 6 frames bring the
    // time to 1.9 s, well past the 0.5 s motion.
    harness.StepFrames(2, 0.1);
    EXPECT_LT(child.anchoredPosition().x, -50);  // sliding in from its start
    harness.StepFrames(6, 0.1);
    EXPECT_FLOAT_EQ(child.anchoredPosition().x, 0);
}

}  // namespace
}  // namespace kestrow::ui
