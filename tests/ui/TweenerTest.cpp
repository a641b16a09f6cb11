// The easing curves by number, the tweener's repeat styles and the slider tween.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/ui/TweenMethodLibrary.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"
#include "ui/Controls.h"
#include "ui/Tweener.h"

namespace kestrow::ui {
namespace {

using app::TweenerMethod;
using app::TweenMethodLibrary;

// The curves are numbered 0 to 40, and the loops cast each number to the enum. A new curve needs
// this count raised, and also the literal 41 in the list of unknown curves below, which is the
// first number past the end.
constexpr int kCurveCount = 41;

// b is the start value, c the signed change and d the duration, so the curves run from 3 to 3 - 8
// = -5. A falling range also catches a curve that loses the sign of c.
TEST(TweenMethodLibraryTest, EveryCurveStartsAtBAndEndsAtBPlusC) {
    const float b = 3.0f;
    const float c = -8.0f;
    const float d = 2.0f;
    for (int i = 0; i < kCurveCount; ++i) {
        const auto method = static_cast<TweenerMethod>(i);
        SCOPED_TRACE(i);
        const float start = TweenMethodLibrary::Evaluate(method, 0.0f, b, c, d);
        if (method == TweenerMethod::ElasticEaseIn) {
            // The offset is c × 2^-10 × 1/2 = c / 2048, so the curve starts at 3 + 8/2048 =
            // 3.00390625 and would fail the tight check used for the others.
            EXPECT_FLOAT_EQ(start, b - c / 2048.0f);  // its wave is at one half there
        } else if (method == TweenerMethod::ElasticEaseInOut) {
            EXPECT_NEAR(start, b, 0.0001f * std::abs(c));
        } else {
            EXPECT_NEAR(start, b, 1e-5f);
        }
        EXPECT_NEAR(TweenMethodLibrary::Evaluate(method, d, b, c, d), b + c, 1e-5f);
    }
    // At the middle the same elastic offset appears for half the change, (c / 2) / 2048 = c /
    // 4096: 3 - 4 + 8/4096 = -0.998046875.
    EXPECT_FLOAT_EQ(TweenMethodLibrary::ElasticEaseOutIn(d / 2.0f, b, c, d), b + c / 2.0f - c / 4096.0f);
}

TEST(TweenMethodLibraryTest, KnownMidpoints) {
    struct Case {
        TweenerMethod method;
        float t;
        float expected;
    };
    // With start 0, change 1 and duration 1 the values can be worked by hand. QuadEaseOutIn at
    // 0.25 is half of an ease-out at 0.5: 0.75 / 2 = 0.375. QuartEaseInOut at 0.25 is 0.5^4 / 2 =
    // 0.03125, and ExpoEaseIn at 0.5 is 2^-5, the same number. BackEaseIn is negative because it
    // first dips below its start.
    const Case cases[] = {
        {TweenerMethod::QuadEaseOutIn, 0.25f, 0.375f},    {TweenerMethod::Linear, 0.3f, 0.3f},
        {TweenerMethod::QuadEaseIn, 0.5f, 0.25f},         {TweenerMethod::CubicEaseOut, 0.5f, 0.875f},
        {TweenerMethod::QuartEaseInOut, 0.25f, 0.03125f}, {TweenerMethod::ExpoEaseIn, 0.5f, 0.03125f},
        {TweenerMethod::SineEaseInOut, 0.5f, 0.5f},       {TweenerMethod::BounceEaseOut, 0.5f, 0.765625f},
        {TweenerMethod::BackEaseIn, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_NEAR(TweenMethodLibrary::Evaluate(c.method, c.t, 0.0f, 1.0f, 1.0f), c.expected, 1e-5f);
    }
}

TEST(TweenMethodLibraryTest, TimeIsClampedUnknownCurvesAreLinearAndZeroDurationEnds) {
    for (int i = 0; i < kCurveCount; ++i) {
        SCOPED_TRACE(i);
        const auto method = static_cast<TweenerMethod>(i);
        EXPECT_NEAR(TweenMethodLibrary::Evaluate(method, 1.5f, 0.0f, 1.0f, 1.0f), 1.0f, 1e-5f);
        // Only finiteness is asked for before the start, since not every curve begins exactly at
        // b: ElasticEaseIn is off by c / 2048 there.
        EXPECT_TRUE(std::isfinite(TweenMethodLibrary::Evaluate(method, -0.5f, 0.0f, 1.0f, 1.0f)));
        // With a duration of 0 the end value wins even at time 0: 2 + 5 = 7, with no division by
        // d.
        EXPECT_FLOAT_EQ(TweenMethodLibrary::Evaluate(method, 0.0f, 2.0f, 5.0f, 0.0f), 7.0f);
    }
    // The circular curve takes the root of 1 - t², which is 1 - 2.25 = -1.25 here, hence NaN.
    EXPECT_TRUE(std::isnan(TweenMethodLibrary::CircEaseIn(1.5f, 0.0f, 1.0f, 1.0f)))
        << "the bare curve has no value past its end; Evaluate clamps";
    for (int unknown : {-1, 41, 1000}) {
        EXPECT_FLOAT_EQ(
            TweenMethodLibrary::Evaluate(static_cast<TweenerMethod>(unknown), 0.25f, 0.0f, 4.0f, 1.0f), 1.0f);
    }
}

TEST(TweenerTest, OnceStopsAtItsEndWithOneFinish) {
    Tweener tween(TweenerMethod::QuadEaseIn, Tweener::Style::Once);
    int finished = 0;
    tween.onFinished.push_back([&] { ++finished; });
    tween.Begin(0.0f, 2.0f, 1.0f);
    tween.ActiveUpdate(0.6f);
    // QuadEaseIn at 0.6 of the way: 2 × 0.6² = 0.72.
    EXPECT_FLOAT_EQ(tween.GetCurrentValue(), 0.72f);
    tween.ActiveUpdate(0.6f);
    EXPECT_TRUE(tween.m_isStopped);
    // The time keeps its overshoot, 0.6 + 0.6 = 1.2, and is not cut to the duration; reading the
    // value does the clamping. Once stopped, a further update neither adds time nor calls the
    // finish callbacks again.
    EXPECT_FLOAT_EQ(tween.time, 1.2f);
    EXPECT_FLOAT_EQ(tween.GetCurrentValue(), 2.0f) << "past the end reads the end value";
    tween.ActiveUpdate(0.6f);
    EXPECT_FLOAT_EQ(tween.time, 1.2f);
    EXPECT_EQ(finished, 1);

    Tweener idle(TweenerMethod::Linear, Tweener::Style::Once);
    idle.onFinished.push_back([&] { ++finished; });
    idle.ActiveUpdate(0.0f);  // never begun: duration 0
    EXPECT_TRUE(idle.m_isStopped);
    EXPECT_EQ(finished, 2);
}

TEST(TweenerTest, LoopSubtractsOneDurationPerUpdate) {
    Tweener tween(TweenerMethod::Linear, Tweener::Style::Loop);
    int finished = 0;
    tween.onFinished.push_back([&] { ++finished; });
    tween.Begin(0.0f, 1.0f, 1.0f);
    // One update takes off one duration and reports one finish, however far it overshoots: 2.5 - 1
    // = 1.5. The rest is worked off by later updates, even one with no time of its own: 1.5 - 1 =
    // 0.5.
    tween.ActiveUpdate(2.5f);
    EXPECT_FLOAT_EQ(tween.time, 1.5f);
    EXPECT_EQ(finished, 1);
    tween.ActiveUpdate(0.0f);
    EXPECT_FLOAT_EQ(tween.time, 0.5f);
    EXPECT_EQ(finished, 2);
    EXPECT_FLOAT_EQ(tween.GetCurrentValue(), 0.5f);
}

TEST(TweenerTest, PingPongSwapsAtEachEndAndResetAndBeginRestoreTheFirstDirection) {
    Tweener tween(TweenerMethod::Linear, Tweener::Style::PingPong);
    std::vector<float> ends;
    // Records the start value as the callback sees it. The first entry is 1, not 0, so the ends
    // are swapped before the callbacks run.
    tween.onFinished.push_back([&] { ends.push_back(tween.from); });
    tween.onFinished.push_back([&] {
        if (ends.size() == 1) {
            // The list grows while it is being called, and the new callback must still run in this
            // round. A push_back can move the vector's elements, so iterators or references held
            // across the call would dangle. The size test adds it just once.
            tween.onFinished.push_back([&] { ends.push_back(-1.0f); });  // joins this round
        }
    });
    tween.Begin(0.0f, 1.0f, 1.0f);
    tween.ActiveUpdate(1.0f);
    EXPECT_TRUE(tween.isGoBack());
    EXPECT_FLOAT_EQ(tween.from, 1.0f);
    EXPECT_FLOAT_EQ(tween.to, 0.0f);
    // The way back starts at time 0 with the ends swapped, so a quarter of it reads 1 - 0.25 =
    // 0.75.
    tween.ActiveUpdate(0.25f);
    EXPECT_FLOAT_EQ(tween.GetCurrentValue(), 0.75f);
    tween.ActiveUpdate(0.75f);
    EXPECT_FALSE(tween.isGoBack());
    EXPECT_FLOAT_EQ(tween.from, 0.0f);
    EXPECT_EQ(ends, (std::vector<float>{1.0f, -1.0f, 0.0f, -1.0f}));

    tween.ActiveUpdate(1.0f);
    ASSERT_TRUE(tween.isGoBack());
    // Reset() in the middle of a way back must also undo the swap, or the next run would start
    // from 1.
    tween.Reset();
    EXPECT_FALSE(tween.isGoBack());
    EXPECT_FLOAT_EQ(tween.from, 0.0f);
    EXPECT_FLOAT_EQ(tween.to, 1.0f);

    tween.ActiveUpdate(1.0f);
    ASSERT_TRUE(tween.isGoBack());
    tween.Begin(2.0f, 3.0f, 1.0f);
    EXPECT_FALSE(tween.isGoBack());
    EXPECT_FLOAT_EQ(tween.from, 3.0f);
    EXPECT_FLOAT_EQ(tween.to, 2.0f);
}

TEST(TweenerTest, AnUnknownCurveEasesLinearly) {
    Tweener tween(static_cast<TweenerMethod>(99), Tweener::Style::Once);
    // The unknown number is replaced when the tweener is built, so method() already reports
    // Linear. The value is then 10 × 0.5 / 2 = 2.5.
    EXPECT_EQ(tween.method(), TweenerMethod::Linear);
    tween.Begin(0.0f, 10.0f, 2.0f);
    tween.ActiveUpdate(0.5f);
    EXPECT_FLOAT_EQ(tween.GetCurrentValue(), 2.5f);
}

TEST(TweenSliderTest, StepsPlayInTurnEachFromItsOwnOldValue) {
    testing::EngineHarness harness;
    engine::GameObject& bar = engine::GameObject::Create("Bar");
    bar.AddComponent<engine::ui::RectTransform>().SetSizeDelta({100.0f, 10.0f});
    engine::GameObject& fill = engine::GameObject::Create("Fill", &bar.transform());
    auto& image = fill.AddComponent<engine::ui::Image>();
    auto& slider = bar.AddComponent<SimpleSlider>();
    slider.targetGraphic = engine::Handle<engine::ui::Image>(&image);
    auto& tween = bar.AddComponent<TweenSlider>();
    // Each call gives an old and a new value. The second waits its turn and does not replace the
    // first, which is still short of 0.5 after 0.19 s.
    tween.SetSlider(0.0f, 0.5f);
    tween.SetSlider(0.2f, 0.4f);
    harness.StepSeconds(0.19);
    EXPECT_GT(slider.value(), 0.2f);
    EXPECT_LT(slider.value(), 0.5f);
    // At 0.21 s in total the second step has just begun near its own 0.2. Had it gone on from the
    // first step's end, the slider would still be near 0.5.
    harness.StepSeconds(0.02);
    EXPECT_LT(slider.value(), 0.3f) << "the second step starts from its own old value";
    harness.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
}

}  // namespace
}  // namespace kestrow::ui
