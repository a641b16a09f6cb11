// The bar change animation: which bars show, the current bar's tween, the marker's fade, and the
// extension's signed number text and normalised values.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/Fade.h"
#include "ui/SliderEffect.h"
#include "ui/UIText.h"

namespace kestrow::ui {
namespace {

// Wires one effect to three bars of equal size. Only the handles are set here, so fills,
// visibility and alpha come from what a test then does with the effect.
class SliderEffectTest : public engine::ui::testing::UiTest {
protected:
    SliderEffectTest() {
        effect = &Child("Bars", {200, 20}).gameObject().AddComponent<SliderEffect>();
        effect->imgCurrent = engine::Handle<Image>(&Bar("Current"));
        effect->imgIncrease = engine::Handle<Image>(&Bar("Increase"));
        effect->imgDecrease = engine::Handle<Image>(&Bar("Decrease"));
    }
    Image& Bar(const std::string& name) { return Child(name, {200, 20}).gameObject().AddComponent<Image>(); }
    float Fill(const engine::Handle<Image>& bar) { return bar->fillAmount(); }
    bool Shown(const engine::Handle<Image>& bar) { return bar->gameObject().activeSelf(); }
    // Reads through the bar's CanvasGroup without a null check, and Bar() adds no such group
    // itself. Call it only for a marker bar that Play has already shown.
    float Alpha(const engine::Handle<Image>& bar) {
        return bar->GetComponent<engine::ui::CanvasGroup>()->alpha();
    }

    SliderEffect* effect = nullptr;
};

TEST_F(SliderEffectTest, AGainMarksTheNewValueAndFadesWhenTheBarArrives) {
    // On a gain the increase bar jumps to the new value at once and marks the goal, while the
    // current bar starts from the old value and grows towards it.
    effect->Play(0.2f, 0.6f);
    EXPECT_EQ(effect->mode(), SliderMode::Increase);
    EXPECT_FALSE(Shown(effect->imgDecrease));
    EXPECT_TRUE(Shown(effect->imgIncrease));
    EXPECT_FLOAT_EQ(Fill(effect->imgIncrease), 0.6f);
    EXPECT_FLOAT_EQ(Alpha(effect->imgIncrease), 1.0f);
    EXPECT_FLOAT_EQ(Fill(effect->imgCurrent), 0.2f);
    // The bar's tween lasts one second, so this is its midpoint. The sine is about 0.707, which
    // puts the fill near 0.483, well past the linear middle of 0.4.
    harness.StepSeconds(0.5);
    // Sine ease-out halfway: 0.2 + 0.4 × sin(π/4).
    EXPECT_NEAR(Fill(effect->imgCurrent), 0.2f + 0.4f * std::sin(std::numbers::pi_v<float> / 4), 1e-3f);
    EXPECT_FLOAT_EQ(Alpha(effect->imgIncrease), 1.0f) << "the marker waits for the bar";
    harness.StepSeconds(0.5);
    EXPECT_NEAR(Fill(effect->imgCurrent), 0.6f, 1e-5f);
    // The fade begins only when the bar has arrived, at one second. A quarter of a second later
    // the alpha must lie strictly between its two ends.
    harness.StepSeconds(0.25);
    EXPECT_GT(Alpha(effect->imgIncrease), 0.0f);
    EXPECT_LT(Alpha(effect->imgIncrease), 1.0f);
    // Now 0.55 s have passed since the bar arrived, a little more than the half second the fade
    // may take, so rounding in the steps cannot leave a remainder.
    harness.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Alpha(effect->imgIncrease), 0.0f) << "gone within half a second";
}

TEST_F(SliderEffectTest, ALossKeepsTheOldValueOnTheDecreaseBar) {
    // On a loss the roles turn round: the decrease bar holds the old 0.6 while the current bar
    // shrinks to 0.2, and the gap between them shows what was lost.
    effect->Play(0.6f, 0.2f);
    EXPECT_EQ(effect->mode(), SliderMode::Decrease);
    EXPECT_TRUE(Shown(effect->imgDecrease));
    EXPECT_FALSE(Shown(effect->imgIncrease));
    EXPECT_FLOAT_EQ(Fill(effect->imgDecrease), 0.6f);
    harness.StepSeconds(1.0);
    EXPECT_NEAR(Fill(effect->imgCurrent), 0.2f, 1e-5f);
    // One second for the bar and 0.6 s for the fade. The marker ends transparent through its
    // alpha, which is what is checked here, not its active flag.
    harness.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Alpha(effect->imgDecrease), 0.0f);
}

TEST_F(SliderEffectTest, EqualValuesSetTheBarAndStartNothing) {
    // With nothing to animate, the fill is right straight after the call without any time step,
    // and neither marker is left showing.
    effect->Play(0.5f, 0.5f);
    EXPECT_EQ(effect->mode(), SliderMode::None);
    EXPECT_FLOAT_EQ(Fill(effect->imgCurrent), 0.5f);
    EXPECT_FALSE(Shown(effect->imgIncrease));
    EXPECT_FALSE(Shown(effect->imgDecrease));
    EXPECT_FALSE(engine::tween::IsTweening(effect->gameObject()));
}

TEST_F(SliderEffectTest, AMissingMarkerIsLoggedAndTheBarStillRuns) {
    // The capture has to exist before Update, because the message is written while the effect
    // handles the trigger.
    testing::LogCapture log;
    effect->imgIncrease = {};
    // Starts the effect through its fields instead of through Play: the next update sees the flag,
    // clears it so that the effect runs once, and animates towards the value in to.
    effect->trigger = true;
    effect->to = 1.0f;
    Update();
    EXPECT_FALSE(effect->trigger);
    EXPECT_TRUE(log.Contains("increase==null and imgIncrease==null"));
    harness.StepSeconds(1.0);
    // The missing marker costs only the marker: the current bar still reaches its goal in the
    // usual second.
    EXPECT_NEAR(Fill(effect->imgCurrent), 1.0f, 1e-5f);
}

// Adds the extension on top of the bars: a label for gains, one for losses, and a fade group with
// a single FadeAlpha below it, whose state tells whether the group was played in.
class SliderEffectExtendTest : public SliderEffectTest {
protected:
    SliderEffectExtendTest() {
        extend = &Child("Change", {10, 10}).gameObject().AddComponent<SliderEffectExtend>();
        extend->sliderEffect = engine::Handle<SliderEffect>(effect);
        extend->incrText = engine::Handle<engine::ui::Text>(&Label("Gain"));
        extend->decrText = engine::Handle<engine::ui::Text>(&Label("Loss"));
        auto& group = Child("Texts", {10, 10});
        fade = &Child("Fade", {10, 10}, &group).gameObject().AddComponent<FadeAlpha>();
        extend->textFadeGroup = engine::Handle<FadeGroup>(&group.gameObject().AddComponent<FadeGroup>());
        // Runs an update after all handles are wired, so that the tests call Play on components
        // that have already been through one.
        Update();
    }
    Text& Label(const std::string& name) { return Child(name, {100, 20}).gameObject().AddComponent<Text>(); }

    SliderEffectExtend* extend = nullptr;
    FadeAlpha* fade = nullptr;
};

TEST_F(SliderEffectExtendTest, TheSignedDifferenceChoosesTheTextAndTheBarGetsFractions) {
    struct Case {
        float from, to, max;
        const char* gain;  // nullptr: hidden
        const char* loss;
        float barFrom, barTo;
    };
    const Case cases[] = {
        {10, 10.9f, 20, nullptr, nullptr, 0.5f, 0.545f},  // 0.9 truncates to 0: no text
        {10, 7, 20, nullptr, "-3", 0.5f, 0.35f},
        {10, 15, 20, "+5", nullptr, 0.5f, 0.75f},
        {3, 8, 0, "+5", nullptr, 0.0f, 0.0f},  // no maximum: an empty bar, not a division by zero
    };
    // All rows share one extension, so each row also checks that the label of the row before is
    // hidden again: the third row must put away the "-3" of the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        extend->Play(c.from, c.to, c.max);
        EXPECT_EQ(extend->incrText->gameObject().activeSelf(), c.gain != nullptr);
        EXPECT_EQ(extend->decrText->gameObject().activeSelf(), c.loss != nullptr);
        if (c.gain != nullptr) {
            EXPECT_EQ(extend->incrText->text(), c.gain);
        }
        if (c.loss != nullptr) {
            EXPECT_EQ(extend->decrText->text(), c.loss);
        }
        // These are the values handed to the effect, not the bar's present fill: 10 and 7 of 20
        // arrive as 0.5 and 0.35.
        EXPECT_FLOAT_EQ(effect->from, c.barFrom);
        EXPECT_FLOAT_EQ(effect->to, c.barTo);
    }
}

TEST_F(SliderEffectExtendTest, AGivenTextReplacesTheNumberAndTheTextsFadeIn) {
    // The difference, 7 - 10 = -3, still picks the loss label. The given string replaces only what
    // that label says.
    extend->Play(10, 7, 20, std::string("lost"));
    EXPECT_EQ(extend->decrText->text(), "lost");
    EXPECT_FALSE(extend->incrText->gameObject().activeSelf());
    harness.StepSeconds(0.5);
    EXPECT_TRUE(fade->isIn());
    // No difference means no label, so the one shown by the previous call has to be hidden.
    extend->Play(10, 10, 20);
    EXPECT_FALSE(extend->decrText->gameObject().activeSelf());
}

}  // namespace
}  // namespace kestrow::ui
