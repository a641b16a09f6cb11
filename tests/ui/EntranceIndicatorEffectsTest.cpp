// The entrance, slide-in and indicator effects on the tweening library, stepped on the manual
// clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/ui/MeshEffectFixture.h"
#include "ui/Controls.h"
#include "ui/effects/EntranceEffects.h"
#include "ui/effects/IndicatorEffects.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::Vector3;
using fixture::MeshEffectTest;

// Compares by distance, with a tolerance of 0.001, since a tweened position is a computed float
// and may miss its target by a rounding error.
bool Near3(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude() < 1e-3f;
}

class TweenInOutTest : public MeshEffectTest {
protected:
    TweenInOut& Flyer(EaseOutDirection direction, Vector2 origin) {
        engine::ui::RectTransform& rt = Child("Flyer", {10, 10});
        rt.SetAnchoredPosition(origin);
        // The object is inactive while the component is added and set up, so the direction and the
        // starting position are in place when it is activated. Flying in without flying out first
        // depends on values taken at that moment.
        rt.gameObject().SetActive(false);
        auto& flyer = rt.gameObject().AddComponent<TweenInOut>();
        flyer.easeOut = direction;
        rt.gameObject().SetActive(true);
        return flyer;
    }
};

TEST_F(TweenInOutTest, LeftFliesOutAThousandAndBackAfterTheDelay) {
    TweenInOut& flyer = Flyer(EaseOutDirection::Left, {0, 0});
    engine::Transform& t = flyer.transform();
    flyer.SetFlyingOut();
    harness.StepSeconds(0.5);
    EXPECT_TRUE(Near3(t.localPosition(), {-1000, 0, 0}));
    // Put back home by hand, so that finding it at -1000 one frame after SetFlyingIn can only come
    // from the fly-in itself.
    t.SetLocalPosition({0, 0, 0});
    flyer.SetFlyingIn();
    harness.Step();
    EXPECT_TRUE(Near3(t.localPosition(), {-1000, 0, 0})) << "put out at once";
    harness.StepSeconds(0.45);
    EXPECT_TRUE(Near3(t.localPosition(), {-1000, 0, 0})) << "still waiting out the delay";
    // The waiting and the flight together end within about 1.05 s of SetFlyingIn: one frame, then
    // 0.45 s at the far position, then at most 0.6 s more.
    harness.StepSeconds(0.6);
    EXPECT_TRUE(Near3(t.localPosition(), {0, 0, 0}));
}

TEST_F(TweenInOutTest, OtherScalesTheOriginAndAnEarlyFlyInStartsFromTheWakeTarget) {
    TweenInOut& out = Flyer(EaseOutDirection::Other, {2, 1});
    out.SetFlyingOut();
    // The origin (2, 1) is multiplied by 500, giving 1000 and 500. The value can be read right
    // after the call, before a frame has run.
    EXPECT_EQ(out.outPos(), Vector3(1000, 500, 0));
    harness.StepSeconds(0.5);
    EXPECT_TRUE(Near3(out.transform().localPosition(), {1000, 500, 0}));
    TweenInOut& early = Flyer(EaseOutDirection::Other, {2, 1});
    early.SetFlyingIn();
    harness.Step();
    // This one never flew out, so it starts from the target set at wake, (500, 500), and not from
    // the (1000, 500) that SetFlyingOut works out for the same origin.
    EXPECT_TRUE(Near3(early.transform().localPosition(), {500, 500, 0}));
    harness.StepSeconds(1.1);
    EXPECT_TRUE(Near3(early.transform().localPosition(), {2, 1, 0}));
}

TEST_F(TweenInOutTest, NoneNeverMoves) {
    TweenInOut& still = Flyer(EaseOutDirection::None, {7, 3});
    still.SetFlyingOut();
    harness.StepSeconds(0.6);
    EXPECT_TRUE(Near3(still.transform().localPosition(), {7, 3, 0}));
    // With no direction the out position is the origin itself, so flying out has nowhere to go.
    EXPECT_EQ(still.outPos(), Vector3(7, 3, 0));
}

class TweenEffectAdaptarTest : public MeshEffectTest {
protected:
    // Four items with canvas groups, then the adapter (enabled once they are awake).
    TweenEffectAdaptar& Row(bool scale, bool fade) {
        engine::ui::RectTransform& row = Child("Row", {400, 100});
        // The row stays inactive until the options are set and the list is filled. If it were
        // active from the start, the adapter would be enabled with no items to hide.
        row.gameObject().SetActive(false);
        auto& adapter = row.gameObject().AddComponent<TweenEffectAdaptar>();
        adapter.openScale = scale;
        adapter.openFade = fade;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& item = Child("Item", {50, 50}, &row).gameObject();
            item.AddComponent<engine::ui::CanvasGroup>();
            adapter.items.emplace_back(&item.AddComponent<TweenEffectItem>());
        }
        row.gameObject().SetActive(true);
        return adapter;
    }
};

TEST_F(TweenEffectAdaptarTest, ItemsStartAtGrowingGaps) {
    TweenEffectAdaptar& adapter = Row(true, true);
    for (const auto& item : adapter.items) {
        // Checked before PlayAll: enabling the adapter is enough to bring the items to scale and
        // alpha zero.
        EXPECT_EQ(item->transform().localScale(), Vector3::zero()) << "items start hidden";
        EXPECT_FLOAT_EQ(item->canvasGroup()->alpha(), 0.0f);
    }
    adapter.PlayAll();
    const double dt = 0.01;
    // -1 marks an item that has not begun to grow, so just the first frame with a scale above zero
    // is recorded for it.
    std::vector<double> started(4, -1.0);
    // 120 frames of 0.01 s make 1.2 s, enough for the last item, which starts at 0.9 s, to reach
    // full size and alpha.
    for (int frame = 1; frame <= 120; ++frame) {
        harness.Step(dt);
        for (std::size_t i = 0; i < 4; ++i) {
            if (started[i] < 0 && adapter.items[i]->transform().localScale().x > 0.0f) {
                started[i] = frame * dt;
            }
        }
    }
    // The gaps grow by 0.1 s each time: 0.2, then 0.3, then 0.4, which puts the starts at 0, 0.2,
    // 0.5 and 0.9 s.
    const double expected[4] = {0.0, 0.2, 0.5, 0.9};
    for (std::size_t i = 0; i < 4; ++i) {
        // Growth shows one frame after the start, so item 1 is expected at 0.2 + 0.01 = 0.21 s.
        // The tolerance is one frame either way, and the factor 1.01 leaves room for rounding.
        EXPECT_NEAR(started[i], expected[i] + dt, dt * 1.01) << "item " << i;
        EXPECT_EQ(adapter.items[i]->transform().localScale(), Vector3::one());
        EXPECT_FLOAT_EQ(adapter.items[i]->canvasGroup()->alpha(), 1.0f);
    }
}

TEST_F(TweenEffectAdaptarTest, WithNeitherOptionAllItemsAppearTogether) {
    TweenEffectAdaptar& adapter = Row(false, false);
    adapter.PlayAll();
    // Sampled early, while the items are still growing. Equal values at the end of the motion
    // would prove nothing about a common start.
    harness.StepSeconds(0.05, 0.01);
    const float first = adapter.items[0]->transform().localScale().x;
    EXPECT_GT(first, 0.0f);
    for (const auto& item : adapter.items) {
        EXPECT_FLOAT_EQ(item->transform().localScale().x, first);
        EXPECT_FLOAT_EQ(item->canvasGroup()->alpha(), adapter.items[0]->canvasGroup()->alpha());
    }
}

class UITweenSlideInTest : public MeshEffectTest {};

TEST_F(UITweenSlideInTest, JumpsToTheOffsetThenSlidesHome) {
    engine::ui::RectTransform& rt = Child("Panel", {10, 10});
    rt.SetAnchoredPosition({30, 40});
    rt.gameObject().SetActive(false);
    auto& slide = rt.gameObject().AddComponent<UITweenSlideIn>();
    slide.fromPosition = {-500, 0};
    rt.gameObject().SetActive(true);
    // The resting position is taken on activation, before the jump to the offset, and is where the
    // slide has to end.
    EXPECT_EQ(slide.m_rawPosition(), Vector2(30, 40));
    harness.Step(0.01);
    EXPECT_TRUE(engine::ui::testing::Near({-500, 0}, rt.anchoredPosition()));
    harness.StepSeconds(0.51, 0.01);
    EXPECT_TRUE(engine::ui::testing::Near({30, 40}, rt.anchoredPosition()));
}

class UISlideInTest : public MeshEffectTest {};

TEST_F(UISlideInTest, EveryEnableSlidesInFromTheOffset) {
    engine::ui::RectTransform& rt = Child("Panel", {10, 10});
    rt.SetAnchoredPosition({30, 40});
    rt.gameObject().SetActive(false);
    auto& slide = rt.gameObject().AddComponent<UISlideIn>();
    slide.fromPosition = {0, -300};
    // The second round shows that the jump happens on each enable and that the resting position
    // survives it. If the offset were taken for home, the second slide would not end at (30, 40).
    for (int round = 0; round < 2; ++round) {
        rt.gameObject().SetActive(true);
        // No frame has run since the activation, so the jump must happen within SetActive.
        // Otherwise the panel could be seen at its resting place for a frame.
        EXPECT_TRUE(engine::ui::testing::Near({0, -300}, rt.anchoredPosition())) << "round " << round;
        // At 0.25 s the panel is strictly between the offset and its home, which rules out a plain
        // jump; 0.3 s later, at 0.55 s, it has arrived.
        harness.StepSeconds(0.25, 0.01);
        EXPECT_GT(rt.anchoredPosition().y, -300.0f);
        EXPECT_LT(rt.anchoredPosition().y, 40.0f);
        harness.StepSeconds(0.3, 0.01);
        EXPECT_TRUE(engine::ui::testing::Near({30, 40}, rt.anchoredPosition()));
        rt.gameObject().SetActive(false);
    }
}

class UITweenFloatOutTest : public MeshEffectTest {};

TEST_F(UITweenFloatOutTest, RisesFadesAndReturnsOnceForEachActivation) {
    engine::ui::RectTransform& rt = Child("Plus", {100, 20});
    auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
    engine::GameObject& condition = engine::GameObject::Create("Condition");
    // The condition starts inactive so that activating it below is what sets off the float.
    condition.SetActive(false);
    auto& floatOut = rt.gameObject().AddComponent<UITweenFloatOut>();
    floatOut.conditionObj = &condition;
    const float y0 = rt.transform().position().y;
    condition.SetActive(true);
    harness.Step(0.05);
    EXPECT_TRUE(floatOut.isLoop);
    // The checks fall at about 1.05, 2.05 and 3.05 s, just after each one-second phase: fade in
    // without rising, rise by 20, then return to the start.
    harness.StepSeconds(1.0, 0.05);
    EXPECT_NEAR(text.color().a, 1.0f, 1e-3f) << "full alpha after the first second";
    EXPECT_NEAR(rt.transform().position().y, y0, 1e-3f) << "the first rise is 0";
    harness.StepSeconds(1.0, 0.05);
    EXPECT_NEAR(rt.transform().position().y, y0 + 20.0f, 1e-3f);
    harness.StepSeconds(1.0, 0.05);
    EXPECT_FALSE(floatOut.isLoop);
    // The effect switches its own condition off at the end. With the condition left active, the
    // float would be triggered again.
    EXPECT_FALSE(condition.activeSelf()) << "so it does not start again by itself";
    EXPECT_NEAR(rt.transform().position().y, y0, 1e-3f);
    EXPECT_EQ(text.color(), engine::Color::white());
    // Only the condition is switched off; the floating object itself stays active, with its
    // position and colour restored.
    EXPECT_TRUE(rt.gameObject().activeSelf());
}

class UITopFillEffectTest : public MeshEffectTest {};

TEST_F(UITopFillEffectTest, MarkerSitsAtTheEdgeWhileTheBarMovesThenHides) {
    engine::ui::RectTransform& bar = Child("Bar", {400, 20});
    auto& fill = Child("Fill", {400, 20}, &bar).gameObject().AddComponent<Image>();
    auto& slider = bar.gameObject().AddComponent<SimpleSlider>();
    slider.targetGraphic = &fill;
    // Given a value before the effect exists, so that this first change is not taken for a
    // movement of the bar.
    slider.Set(0.2f);
    auto& icon = Child("Icon", {20, 20}, &bar).gameObject().AddComponent<Image>();
    auto& effect = bar.gameObject().AddComponent<UITopFillEffect>();
    effect.fillSlider = &slider;
    effect.topIcon = &icon;
    effect.posOffset = {0, 5};
    effect.SetEnabled(false);  // enabled again now that it has a bar and a marker
    effect.SetEnabled(true);
    Update();
    EXPECT_EQ(icon.transform().localScale(), Vector3::zero()) << "hidden while the bar rests";
    // A jump from 0.2 to 0.5 is large enough to show the marker, and one frame later it sits at
    // the edge of the fill, moved by posOffset.
    slider.Set(0.5f);
    harness.Step(0.05);
    EXPECT_EQ(icon.transform().localScale(), Vector3::one());
    EXPECT_TRUE(engine::ui::testing::Near({0, 5}, icon.rectTransform().anchoredPosition()));
    // This brings the time since the change to 0.05 + 0.4 = 0.45 s, still inside the 0.5 s hold.
    // The next 0.2 s make it 0.65 s, past the hold and the further 0.1 s.
    harness.StepSeconds(0.4, 0.05);
    EXPECT_EQ(icon.transform().localScale(), Vector3::one()) << "0.5 s after the last change";
    harness.StepSeconds(0.2, 0.05);
    EXPECT_EQ(icon.transform().localScale(), Vector3::zero()) << "and 0.1 s more";
    // A bar that creeps by less than the step never shows the marker.
    for (int i = 0; i < 20; ++i) {
        // Each frame adds 0.005, and over 20 frames the bar goes from 0.5 to 0.6. The marker must
        // stay hidden although the total is 0.1, so the changes are judged frame by frame and not
        // added up.
        slider.Set(0.5f + 0.005f * static_cast<float>(i + 1));
        harness.Step(0.05);
        EXPECT_EQ(icon.transform().localScale(), Vector3::zero());
    }
}

class UITweenShakeTest : public MeshEffectTest {};

TEST_F(UITweenShakeTest, ShakesEverySecondWhileItsConditionsHold) {
    engine::ui::RectTransform& rt = Child("Bell", {10, 10});
    engine::GameObject& condition = engine::GameObject::Create("Condition");
    auto& shake = rt.gameObject().AddComponent<UITweenShake>();
    shake.conditionObjs = {engine::Handle<engine::GameObject>(&condition)};
    // The checks fall at 0.9, 1.1, 1.3 and 1.8 s: before the first trigger, just after it, in
    // mid-shake, and after the shake but before a second one is due at 2 s.
    harness.StepSeconds(0.9, 0.05);
    EXPECT_FALSE(engine::tween::IsTweening(rt.transform()));
    harness.StepSeconds(0.2, 0.05);
    EXPECT_TRUE(engine::tween::IsTweening(rt.transform())) << "the first trigger after 1 s";
    harness.StepSeconds(0.2, 0.05);
    // The y component of the rotation is zero at rest, so any clear value, of either sign, means
    // the object is turned.
    EXPECT_GT(std::abs(rt.transform().localRotation().y), 1e-3f) << "turned about y mid-shake";
    harness.StepSeconds(0.5, 0.05);
    EXPECT_NEAR(rt.transform().localRotation().y, 0.0f, 1e-3f) << "back where it began, the shake over";
    condition.SetActive(false);
    shake.StopTrigger();
    // 1.2 s is longer than the one-second period, so a trigger that ignored the condition would
    // have fired by now.
    harness.StepSeconds(1.2, 0.05);
    EXPECT_FALSE(engine::tween::IsTweening(rt.transform())) << "an inactive condition keeps it still";
}

class TweenBreathTest : public MeshEffectTest {};

TEST_F(TweenBreathTest, AlternatesWithoutStackingChains) {
    engine::GameObject& go = Child("Glow", {10, 10}).gameObject();
    auto& group = go.AddComponent<engine::ui::CanvasGroup>();
    auto& breath = go.AddComponent<TweenBreath>();
    breath.breathInterval = 100.0f;  // no restart within the test
    // The second call comes with no frame in between, while the first chain is still alive. This
    // is the case in which two chains could end up driving the same alpha.
    breath.BreathIn();
    breath.BreathIn();  // the first chain is replaced, not doubled
    harness.StepSeconds(1.0, 0.05);
    EXPECT_NEAR(group.alpha(), 1.0f, 1e-3f);
    harness.StepSeconds(1.0, 0.05);
    EXPECT_NEAR(group.alpha(), 0.0f, 1e-3f) << "down again after the next second";
    // Kill returns how many tweens it ended on the group. Two chains in step would give the same
    // alpha values as one, so the count is what exposes stacking.
    EXPECT_EQ(engine::tween::Kill(group), 1) << "one chain alive";
}

}  // namespace
}  // namespace kestrow::ui
