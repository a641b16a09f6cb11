// The text and colour effects on the manual clock: the marquee cycle, the typewriter's steps and
// its vertex stream, the widest text and the rectangle that fits it, and the colour fade.

#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/EngineHarness.h"
#include "ui/TextEffects.h"
#include "ui/UIText.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;

// At font size 20 the default font makes every glyph 10 wide and every line 20 high.
class TextEffectFixture : public engine::ui::testing::UiTest {
protected:
    // The default label is 1000 wide, room for 100 glyphs on one line, so a test that depends on
    // the label's own width passes a size. The widths quoted in the tests rest on the font size
    // set here: 30 letters make 300, "abcdef" makes 60.
    Text& MakeText(std::string_view value, Vector2 size = {1000, 40}) {
        auto& rect = Child("Label", size);
        Text& text = rect.gameObject().AddComponent<Text>();
        text.SetFontSize(20);
        text.SetText(value);
        return text;
    }
    float X(const Text& text) { return text.rectTransform().anchoredPosition().x; }
};

using MarqueeTextTest = TextEffectFixture;

// Both marquee tests agree on an end position of 200 minus the text width: 300 gives -100 here and
// 400 gives -200 in the next test. The steps add up along one cycle, so changing one of them
// shifts the checks after it.
TEST_F(MarqueeTextTest, AWideTextScrollsToItsEndWaitsAndStartsAgain) {
    Text& text = MakeText(std::string(30, 'm'));  // 300 wide
    auto& marquee = text.gameObject().AddComponent<MarqueeText>();
    Update();  // the first frame sees the text and starts the cycle, which already moves with it
    EXPECT_EQ(marquee.endPos(), Vector2(-100, 0));
    // Update() has already spent one frame of the one-second delay, so that frame is taken off to
    // land right where the move begins.
    harness.StepSeconds(1.0 - testing::EngineHarness::kFrame);  // the start delay
    EXPECT_NEAR(X(text), 0.0f, 1e-3f);
    harness.StepSeconds(50.0 / 30.0);
    EXPECT_NEAR(X(text), -50.0f, 0.5f) << "linear at 30 units a second";
    harness.StepSeconds(50.0 / 30.0);
    EXPECT_NEAR(X(text), -100.0f, 1e-3f) << "100 units in 100/30 s";
    harness.StepSeconds(0.9);
    EXPECT_NEAR(X(text), -100.0f, 1e-3f) << "waits a second at the end";
    // 0.9 + 0.2 = 1.1 s passes the one-second wait, so the text is back at 0 about 0.1 s into the
    // next start delay. The 0.8 s that follow still fall inside that delay, and a further second
    // leaves roughly 0.9 s of movement.
    harness.StepSeconds(0.2);
    EXPECT_NEAR(X(text), 0.0f, 1e-3f) << "then jumps back and waits again";
    harness.StepSeconds(0.8);
    EXPECT_NEAR(X(text), 0.0f, 1e-3f);
    harness.StepSeconds(1.0);
    EXPECT_LT(X(text), -1.0f) << "and moves again";
}

TEST_F(MarqueeTextTest, ANewTextRestartsAtOnceAndAZeroSpeedJumpsToTheEnd) {
    Text& text = MakeText(std::string(30, 'm'));
    auto& marquee = text.gameObject().AddComponent<MarqueeText>();
    Update();
    // One second of delay and about one of movement put the text near -30, so the return to 0
    // below cannot be mistaken for a label that had not moved yet.
    harness.StepSeconds(2.0);
    ASSERT_LT(X(text), -1.0f);
    text.SetText(std::string(40, 'm'));
    Update();
    EXPECT_NEAR(X(text), 0.0f, 1e-3f);
    EXPECT_EQ(marquee.endPos(), Vector2(-200, 0));

    marquee.moveSpeed = 0.0f;
    marquee.ResetMove();
    // 1.05 s ends just past the start delay and well inside the wait at the end, so the instant
    // move is seen at -200 before the jump back.
    harness.StepSeconds(1.05);
    EXPECT_NEAR(X(text), -200.0f, 1e-3f) << "no division by zero: the move takes no time";
}

using TyperEffectTest = TextEffectFixture;

TEST_F(TyperEffectTest, OneMoreCharacterPerIntervalSixStreamVerticesEach) {
    Text& text = MakeText("");
    auto& typer = text.gameObject().AddComponent<TyperEffect>();
    Update();
    typer.StartTweenString("abcde");
    Update();
    EXPECT_EQ(text.canvasRenderer().vertexCount(), 0) << "nothing before the first step";
    // Frames of 0.06 s: a step every second frame, each more than 0.1 s after the last.
    for (int shown = 1; shown <= 5; ++shown) {
        SCOPED_TRACE(shown);
        // Two frames add 0.12 s and one only 0.06 s, so each pass gives exactly one step. The six
        // vertices of a character are two separate triangles.
        harness.StepFrames(2, 0.06);
        EXPECT_EQ(typer.shownCount(), shown);
        EXPECT_EQ(text.canvasRenderer().vertexCount(), shown * 6);
        EXPECT_TRUE(typer.isRunning());
    }
    // The run still counts as running when the fifth character appears. It takes one more interval
    // to end it, and the count stays at 5 × 6 = 30.
    harness.StepFrames(2, 0.06);
    EXPECT_FALSE(typer.isRunning()) << "the sixth step ends the run";
    EXPECT_EQ(text.canvasRenderer().vertexCount(), 30);
}

TEST_F(TyperEffectTest, AStoppedTypewriterKeepsWhatItShowed) {
    Text& text = MakeText("");
    auto& typer = text.gameObject().AddComponent<TyperEffect>();
    Update();
    typer.StartTweenString("<b>x</b>");  // markup counts
    // Four frames make two steps, so two characters of the raw string and 2 × 6 = 12 vertices are
    // out when the run is stopped. The six frames after the stop would be enough for three more
    // steps.
    harness.StepFrames(4, 0.06);
    typer.StopTweenString();
    harness.StepFrames(6, 0.06);
    EXPECT_EQ(typer.shownCount(), 2);
    EXPECT_EQ(text.canvasRenderer().vertexCount(), 12);
}

using TweenTextTest = TextEffectFixture;

TEST_F(TweenTextTest, TheNewStringArrivesAfterTheIntervalAndTheDuration) {
    Text& text = MakeText("before");
    auto& tween = text.gameObject().AddComponent<TweenText>();
    tween.StartTweenString("AFTER");
    // The three checks fall at 0.45, 1.45 and 2.65 s. The middle one asks only that the final
    // string has not arrived, which leaves the half-done text open.
    harness.StepSeconds(0.45);
    EXPECT_EQ(text.text(), "before") << "waits the interval";
    harness.StepSeconds(1.0);
    EXPECT_NE(text.text(), "AFTER") << "under way";
    harness.StepSeconds(1.2);
    EXPECT_EQ(text.text(), "AFTER");
}

using AutoResizeTest = TextEffectFixture;

TEST_F(AutoResizeTest, TheWidthFollowsTheTextButNotBelowTheMinimum) {
    Text& text = MakeText("abcdef", {200, 40});  // 60 wide
    auto& background = Child("Background", {10, 10});
    auto& resize = background.gameObject().AddComponent<AutoResize>();
    resize.referText = engine::Handle<engine::ui::Text>(&text);
    resize.minWidth = 100.0f;
    resize.sizeOffset = {8, 4};
    resize.isSetPos = false;
    Update();
    // The minimum applies before the offset: max(60, 100) + 8 = 108. With the offset added first
    // the width would be 100.
    EXPECT_EQ(background.sizeDelta(), Vector2(108, 10)) << "horizontal: the height is kept";
    text.SetText(std::string(15, 'a'));
    resize.stretchType = AutoResize::StretchType::Both;
    // ForceUpdate() resizes within the call, so no frame is stepped. 15 letters make 150, above
    // the minimum, hence 150 + 8 = 158; Both also sets the height, one line of 20 + 4 = 24.
    resize.ForceUpdate();
    EXPECT_EQ(background.sizeDelta(), Vector2(158, 24));
}

TEST_F(AutoResizeTest, ALeftAlignedTextPlacesTheRectangleAtItsLeftEdge) {
    Text& text = MakeText("abcdef", {200, 40});
    // The label is 200 wide and centred on 50, so its left edge is at -50. The text covers 60 from
    // there, which puts its middle at -20, where the background is centred.
    text.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    text.rectTransform().SetAnchoredPosition({50, 30});
    auto& background = Child("Background", {10, 10});
    auto& resize = background.gameObject().AddComponent<AutoResize>();
    resize.referText = engine::Handle<engine::ui::Text>(&text);
    Update();
    // x = 50 + 60/2 - 0.5 × 200; y keeps only the offset (0) plus (0.5 - 0.5) × 40.
    EXPECT_EQ(background.anchoredPosition(), Vector2(-20, 0));
}

using GetMaxWidthTextTest = TextEffectFixture;

TEST_F(GetMaxWidthTextTest, TheWidestActiveTextWinsAndEmptyTextsYieldNone) {
    auto& root = Child("Root", {10, 10});
    auto add = [&](std::string_view value) -> Text& {
        auto& rect = Child("Label", {100, 40}, &root);
        Text& text = rect.gameObject().AddComponent<Text>();
        text.SetFontSize(20);
        text.SetText(value);
        return text;
    };
    Text& shortText = add("ab");
    Text& hidden = add("abcdefgh");
    Text& wide = add("abcd");
    // At 80 wide the hidden text would beat the 40 of "abcd", so the result shows that it is
    // skipped.
    hidden.gameObject().SetActive(false);
    auto& finder = Child("Finder", {10, 10}).gameObject().AddComponent<GetMaxWidthText>();
    finder.targetRoot = engine::Handle<engine::Transform>(&root.transform());
    finder.FindTexts();
    EXPECT_EQ(finder.maxWidthText(), &wide) << "inactive texts are ignored";

    // FindTexts() is not called again: the texts found before are judged by their present content.
    // The hidden one still holds eight letters and yet does not step in.
    shortText.SetText("");
    wide.SetText("");
    EXPECT_EQ(finder.maxWidthText(), nullptr);
    auto& background = Child("Background", {10, 10});
    auto& resize = background.gameObject().AddComponent<AutoResize>();
    resize.isUseMaxWidthText = true;
    resize.maxWidthText = engine::Handle<GetMaxWidthText>(&finder);
    Update();
    EXPECT_EQ(background.sizeDelta(), Vector2(10, 10)) << "no text: nothing done";
}

using KWGraphicColorTest = TextEffectFixture;

TEST_F(KWGraphicColorTest, AlphaFadesTowardsTheTargetAndAZeroDurationStays) {
    auto& image = Child("Image", {10, 10}).gameObject().AddComponent<engine::ui::Image>();
    auto& fade = image.gameObject().AddComponent<KWGraphicColor>();
    fade.graphic = engine::Handle<engine::ui::Graphic>(&image);
    image.SetColor({0.2f, 0.2f, 0.2f, 1.0f});
    Update();
    EXPECT_FLOAT_EQ(image.color().r, 0.2f) << "untouched until the first lerp or reset";

    fade.ResetColor({1, 0, 0, 1});
    EXPECT_EQ(image.color(), engine::Color(1, 0, 0, 1));
    fade.LerpAlpha(0.5f, 0.5f);
    // Half of the duration has passed: 1 + (0.5 - 1) × 0.5 = 0.75. The next step runs 0.25 s past
    // the end, where alpha must rest at the target and not overshoot.
    harness.StepSeconds(0.25);
    EXPECT_NEAR(image.color().a, 0.75f, 1e-4f);
    harness.StepSeconds(0.5);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(image.color().r, 1.0f);

    // Unlike the marquee at zero speed, a fade of zero duration does not jump to its target: blue
    // never shows, and the alpha left by the earlier fade stays.
    fade.LerpColor({0, 0, 1, 1}, 0.0f);
    harness.StepSeconds(0.5);
    EXPECT_EQ(image.color(), engine::Color(1, 0, 0, 0.5f)) << "a zero duration does not move";
}

}  // namespace
}  // namespace kestrow::ui
