// The small image effects: fill flashes, blinking, the joystick's look, the running arrow light,
// the fill that mirrors another control, and the kit library's fades and flicker removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/ui/MeshEffectFixture.h"
#include "ui/UIHelper.h"
#include "ui/effects/EntranceEffects.h"
#include "ui/visuals/ImageEffects.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::Vector3;
using fixture::MeshEffectTest;

// Seconds per manual frame. The expected values are counted in these steps: 5 frames are a quarter
// of a one-second effect, 10 frames its middle and 20 its end.
constexpr double kStep = 0.05;

// A bar and its highlight, the bar empty.
class FillFlashTest : public MeshEffectTest {
protected:
    engine::ui::Image& bar = MakeImage({100, 10});
    engine::ui::Image& high = MakeImage({100, 10});
    // The bar starts empty so that a later jump to 1 is a real crossing from below. A bar that was
    // already full would give the effects nothing to react to.
    FillFlashTest() { bar.SetFillAmount(0.0f); }
};

using KWFilledFlickerTest = FillFlashTest;

TEST_F(KWFilledFlickerTest, FlashRisesToFullAtHalfTimeAndFallsBack) {
    auto& flash = bar.gameObject().AddComponent<KWFilledFlicker>();
    flash.fillTarget = &bar;
    flash.highTarget = &high;
    flash.flickerTime = 1.0f;
    // One frame passes with the bar empty, and the highlight must be at alpha 0 before anything
    // has completed.
    Update();
    EXPECT_FLOAT_EQ(high.color().a, 0.0f);
    bar.SetFillAmount(1.0f);
    struct Sample {
        int frames;  // since the bar completed
        float alpha;
    };
    // Frames add up from row to row, so alpha is read 0.25, 0.5, 1 and 1.25 s after the bar is
    // filled. With a flickerTime of 1 that is half way up, the peak, the end, and a last look that
    // shows the flash does not repeat.
    const Sample samples[] = {{5, 0.5f}, {5, 1.0f}, {10, 0.0f}, {5, 0.0f}};
    for (const Sample& s : samples) {
        harness.StepFrames(s.frames, kStep);
        EXPECT_NEAR(high.color().a, s.alpha, 1e-4f);
    }
}

TEST_F(KWFilledFlickerTest, OnlyCrossingTheThresholdTriggers) {
    auto& flash = bar.gameObject().AddComponent<KWFilledFlicker>();
    flash.fillTarget = &bar;
    flash.highTarget = &high;
    flash.flickerTime = 1.0f;
    // Going from 0 to 0.9995 is itself a crossing and starts a flash, although the bar is not
    // quite full.
    bar.SetFillAmount(0.9995f);
    // 30 frames are 1.5 s, longer than the 1 s flash, so any alpha seen after this would have to
    // come from a new one.
    harness.StepFrames(30, kStep);  // that flash runs out
    bar.SetFillAmount(1.0f);
    harness.StepFrames(5, kStep);
    EXPECT_FLOAT_EQ(high.color().a, 0.0f) << "0.9995 to 1 stays above 0.999";
    bar.SetFillAmount(0.5f);
    // This frame lets the bar be seen at 0.5. Without it the fill would read 1 at both
    // neighbouring frames and the drop would fall between them.
    harness.Step(kStep);
    bar.SetFillAmount(1.0f);
    harness.StepFrames(5, kStep);
    EXPECT_NEAR(high.color().a, 0.5f, 1e-4f) << "dropping below and back flashes again";
}

using ImageFilledFadeTest = FillFlashTest;

// Alpha runs from 1 to 0 while the scale runs from 1 to 5, both over flickerTime. At 0.5 s of 1 s
// that gives alpha 0.5 and scale 1 + 4 x 0.5 = 3.
TEST_F(ImageFilledFadeTest, FadesOutWhileGrowingToFive) {
    auto& fade = bar.gameObject().AddComponent<ImageFilledFade>();
    fade.fillTarget = &bar;
    fade.highTarget = &high;
    fade.flickerTime = 1.0f;
    Update();
    bar.SetFillAmount(1.0f);
    harness.StepFrames(10, kStep);
    EXPECT_NEAR(high.color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(high.transform().localScale().x, 3.0f, 1e-4f);
    // These 12 frames bring the time to 1.1 s, just past the end. The highlight is then invisible
    // and back at scale one, ready for the next flash, not left at five.
    harness.StepFrames(12, kStep);
    EXPECT_FLOAT_EQ(high.color().a, 0.0f);
    EXPECT_EQ(high.transform().localScale(), Vector3::one());
}

class FlickerTest : public MeshEffectTest {};

TEST_F(FlickerTest, BlinksLowAndHighThenStaysShown) {
    engine::GameObject& go = engine::GameObject::Create("Blink");
    // The object stays inactive until delayMaxTime is set, so the blinking starts on activation
    // with the wait already switched off.
    go.SetActive(false);
    auto& flicker = go.AddComponent<Flicker>();
    flicker.delayMaxTime = 0.0f;  // no random wait
    go.SetActive(true);
    ASSERT_NE(flicker.canvasGroup(), nullptr);
    std::vector<float> seen{flicker.canvasGroup()->alpha()};
    // The half step shifts the later samples to 0.075, 0.125, 0.175 s and so on. They fall between
    // the multiples of 0.05 s, so rounding at a change of phase cannot decide what is read.
    harness.Step(0.025);  // sample halfway through each step
    seen.push_back(flicker.canvasGroup()->alpha());
    for (int i = 0; i < 5; ++i) {
        harness.Step(kStep);
        seen.push_back(flicker.canvasGroup()->alpha());
    }
    // The first 0 is read on activation and the second at 0.025 s. Then come 0.8, 0, 0.8, 0 at
    // 0.05 s intervals, and at 0.275 s the alpha is 1, where the blinking has ended.
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 0.8f, 0, 0.8f, 0, 1}));
}

TEST_F(FlickerTest, RemoveFlickerStopsItAndShowsTheObject) {
    engine::ui::RectTransform& panel = Child("Panel", {10, 10});
    engine::ui::RectTransform& row = Child("Row", {10, 10}, &panel);
    row.gameObject().SetActive(false);
    auto& flicker = row.gameObject().AddComponent<Flicker>();
    flicker.delayMaxTime = 0.0f;
    row.gameObject().SetActive(true);
    // 0.075 s lands in the first bright phase, so the removal below interrupts a blink that is
    // still going on.
    harness.Step(0.075);
    ASSERT_FLOAT_EQ(flicker.canvasGroup()->alpha(), 0.8f);
    // The group is fetched while the Flicker still exists, because the component is gone by the
    // time the alpha is read again.
    engine::ui::CanvasGroup* group = flicker.canvasGroup();
    // The call is made on the parent panel and has to reach the Flicker on its child row. The
    // alpha must be 1 at once, with no frame in between, while the component's absence is checked
    // after some frames have passed.
    UIHelper::RemoveFlicker(panel.transform());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    harness.StepFrames(4, kStep);
    EXPECT_EQ(row.gameObject().GetComponent<Flicker>(), nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "the blinking does not go on";
}

class ImageFillBindTest : public MeshEffectTest {};

TEST_F(ImageFillBindTest, FillFollowsTheSourceWithinItsOffsets) {
    struct Case {
        float offsetMin;
        float offsetMax;
        float source;
        float fill;
    };
    // The fill stays between offsetMin and 1 + offsetMax. In the second row a full source gives 1
    // - 0.2 = 0.8, and in the third an empty one gives 0.1. In the last row 0.5 is the middle of
    // both 0 to 1 and 0.2 to 0.8, so it is unchanged.
    const Case cases[] = {
        {0, 0, 0.3f, 0.3f}, {0, -0.2f, 1, 0.8f}, {0.1f, 0, 0, 0.1f}, {0.2f, -0.2f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        engine::ui::Image& source = MakeImage({10, 10});
        engine::ui::Image& own = MakeImage({10, 10});
        auto& bind = own.gameObject().AddComponent<ImageFillBind>();
        bind.bind = &source;
        bind.offsetMin = c.offsetMin;
        bind.offsetMax = c.offsetMax;
        source.SetFillAmount(c.source);
        Update();
        EXPECT_NEAR(own.fillAmount(), c.fill, 1e-5f) << c.offsetMin << " " << c.offsetMax << " " << c.source;
    }
}

// The joystick's side of the effect, as a later joystick implements it.
class StickDouble : public engine::Cloneable<StickDouble>, public IJoystickState {
public:
    // Both fields are set directly by the test, so press and push can change between frames
    // without any touch input.
    bool down = false;
    Vector2 v;
    bool isDown() const override { return down; }
    Vector2 value() const override { return v; }
};

class JoystickEffectTest : public MeshEffectTest {};

TEST_F(JoystickEffectTest, PressedLookAndArrowFollowTheStick) {
    engine::ui::RectTransform& pad = Child("Pad", {200, 200});
    auto& stick = pad.gameObject().AddComponent<StickDouble>();
    auto& zone = Child("Zone", {200, 200}, &pad).gameObject().AddComponent<MultiStateImage>();
    engine::ui::RectTransform& arrow = Child("Arrow", {20, 20}, &pad);
    engine::GameObject& pressed = Child("Pressed", {10, 10}, &pad).gameObject();
    pressed.SetActive(false);
    auto& effect = pad.gameObject().AddComponent<JoystickEffect>();
    effect.zone = &zone;
    effect.arrowTrans = &arrow;
    effect.pressedObj = &pressed;
    Update();
    EXPECT_EQ(zone.state(), MultiStateImage::State::Normal);
    EXPECT_EQ(arrow.transform().localScale(), Vector3::zero()) << "no push: no arrow";
    stick.down = true;
    // A push of 0.3 is enough for the pressed look but not for the arrow, while the 0.8 used next
    // shows it. The arrow's limit therefore lies between the two and is separate from the pressed
    // state.
    stick.v = {0.3f, 0.0f};
    Update();
    EXPECT_EQ(zone.state(), MultiStateImage::State::Pressed);
    EXPECT_TRUE(pressed.activeSelf());
    EXPECT_EQ(arrow.transform().localScale(), Vector3::zero()) << "below the arrow's share of a full push";
    stick.v = {0.0f, 0.8f};
    Update();
    EXPECT_EQ(arrow.transform().localScale(), Vector3::one());
    // The arrow sits 100 from the centre, half of the 200 that pad and zone both measure. Scaled
    // by the push of 0.8 it would be at 80, so the push gives the direction and not the distance.
    EXPECT_TRUE(engine::ui::testing::Near({0, 100}, arrow.anchoredPosition()));
    // The arrow's downward axis points along the push.
    const Vector3 down = arrow.transform().localRotation() * Vector3(0, -1, 0);
    // The push is straight up, so the arrow's own (0, -1) has to come out as (0, 1), which is a
    // half turn.
    EXPECT_NEAR(down.y, 1.0f, 1e-5f);
    stick.down = false;
    Update();
    EXPECT_FALSE(pressed.activeSelf());
}

class ImageArrowMoveTest : public MeshEffectTest {};

TEST_F(ImageArrowMoveTest, LightRunsFromTheLastArrowToTheFirstAndWraps) {
    engine::ui::RectTransform& strip = Child("Strip", {100, 20});
    auto& image = strip.gameObject().AddComponent<Image>();
    image.SetPooled(false);
    // The qualified call uses the engine's setter and bypasses Image's own, which is why the
    // sprite handler is called by hand further down, once the arrows are attached.
    image.engine::ui::Image::SetSprite(MakeSprite(20, 20));
    image.SetType(engine::ui::Image::Type::Tiled);
    auto& arrows = strip.gameObject().AddComponent<ImageArrowMove>();
    arrows.moveColor = engine::Color::red();
    image.OnSetSpriteHandler();  // the atlas service's delivery
    std::vector<int> lit{arrows.curSegmentIndex()};
    for (int i = 0; i < 6; ++i) {
        // Each step is slightly longer than the 0.06 s interval, so the light moves exactly one
        // arrow per frame and the indexes can be listed one by one.
        harness.Step(0.07);  // one arrow (0.06 s) a frame
        lit.push_back(arrows.curSegmentIndex());
    }
    EXPECT_EQ(lit, (std::vector<int>{5, 4, 3, 2, 1, 0, 5})) << "5 is past the strip: nothing lit";
    harness.Step(0.07);
    const auto stream = Stream(image);
    // Tiles of 20 fill the strip of 100 five times, at six vertices a tile. The extra step above
    // moved the light from 5 to 4, so the red vertices are those from 4 x 6 = 24 on.
    ASSERT_EQ(stream.size(), 30u);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const bool inFourth = i >= 24;
        EXPECT_EQ(stream[i].color == engine::Color32(engine::Color::red()), inFourth) << i;
    }
}

class ChangeColorTest : public MeshEffectTest {};

TEST_F(ChangeColorTest, TintsTheGraphicsFoundOnFirstEnable) {
    engine::ui::RectTransform& row = Child("Row", {100, 20});
    auto& icon = Child("Icon", {10, 10}, &row).gameObject().AddComponent<engine::ui::Image>();
    icon.SetColor(engine::Color(1, 1, 1, 0.5f));
    engine::GameObject& hidden = Child("Hidden", {10, 10}, &row).gameObject();
    auto& badge = hidden.AddComponent<engine::ui::Image>();
    badge.SetColor(engine::Color(0, 1, 0, 1));
    hidden.SetActive(false);
    // The position of this line matters: icon and badge exist already and are remembered, while
    // the image created next comes too late to be tinted.
    auto& tint = row.gameObject().AddComponent<ChangeColor>();
    auto& late = Child("Late", {10, 10}, &row).gameObject().AddComponent<engine::ui::Image>();
    tint.SetColor(engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The tint multiplies channel by channel, alpha included: (1, 1, 1, 0.5) times (0.5, 0.5, 0.5,
    // 1) is (0.5, 0.5, 0.5, 0.5).
    EXPECT_EQ(icon.color(), engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(badge.color(), engine::Color(0, 0.5f, 0, 1)) << "inactive ones included";
    EXPECT_EQ(late.color(), engine::Color::white()) << "added after the first enable";
    // White multiplies by one and so restores the starting colours. Had the tint been applied to
    // the already tinted icon, it would have stayed at 0.5.
    tint.SetColor(engine::Color::white());
    EXPECT_EQ(icon.color(), engine::Color(1, 1, 1, 0.5f)) << "always from the remembered colours";
}

class SpriteFrameAnimatorTest : public MeshEffectTest {};

TEST_F(SpriteFrameAnimatorTest, CrossFadeWeightStaysWithinAFrame) {
    auto& first = Child("A", {10, 10}).gameObject().AddComponent<Image>();
    auto& second = Child("B", {10, 10}).gameObject().AddComponent<Image>();
    engine::GameObject& holder = Child("Anim", {10, 10}).gameObject();
    auto& anim = holder.AddComponent<SpriteFrameAnimator>();
    anim.img1 = &first;
    anim.img2 = &second;
    anim.Init({"one"});
    // 0.3 serves as a marker: if a single name started a cross-fade, the alpha would move away
    // from it within these frames.
    first.SetAlpha(0.3f);
    harness.StepFrames(5, kStep);
    EXPECT_FLOAT_EQ(first.color().a, 0.3f) << "one name does nothing";
    anim.Init({"one", "two", "three"});
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        harness.Step(kStep);
        // The two alphas are complementary in every frame, so what one image loses the other
        // gains.
        EXPECT_NEAR(first.color().a + second.color().a, 1.0f, 1e-5f);
        highest = std::max(highest, second.color().a);
    }
    // Over 40 frames, or 2 s, the second image peaks between 0.4 and 0.5. The fade gets well under
    // way but does not reach an even mix.
    EXPECT_LT(highest, 0.5f);
    EXPECT_GT(highest, 0.4f);
}

class RectArcFillTest : public MeshEffectTest {};

TEST_F(RectArcFillTest, CapRunsOnTheArcAndTheBarFollowsItsChord) {
    engine::ui::RectTransform& corner = Child("Corner", {200, 20});
    auto& bar = corner.gameObject().AddComponent<Image>();
    auto& cap = Child("Cap", {10, 10}, &corner).gameObject().AddComponent<Image>();
    auto& arc = corner.gameObject().AddComponent<RectArcFill>();
    arc.topImage = &cap;
    arc.angleFrom = 0.0f;
    arc.angleTo = 90.0f;
    arc.radius = 100.0f;
    arc.rectSize = 200.0f;
    arc.topZRotOffset = 10.0f;
    arc.fillAmount = 1.0f;
    Update();
    // arc.fillAmount and the bar's own fill are different measures: a full arc of 90 degrees
    // leaves the bar at half, because its chord covers 100 of the 200 in rectSize.
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 1e-5f) << "sin 45 x 200 x cos 45 over 200";
    const Vector3 at = cap.transform().localPosition();
    EXPECT_NEAR(at.x, 100.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    // The cap turns with the arc, 90 degrees at full fill, plus the 10 of topZRotOffset.
    EXPECT_NEAR(cap.transform().localEulerAngles().z, 100.0f, 1e-3f);
    arc.fillAmount = 0.0f;
    Update();
    EXPECT_NEAR(bar.fillAmount(), 0.0f, 1e-5f);
}

class UIImageFlashingTest : public MeshEffectTest {};

TEST_F(UIImageFlashingTest, PulsesBetweenFullAndTheTargetAlpha) {
    engine::ui::Image& image = MakeImage({10, 10});
    auto& flashing = image.gameObject().AddComponent<UIImageFlashing>();
    flashing.flashingImage = &image;
    flashing.Init();
    flashing.SetTargetAlpha(0.2f);
    flashing.StartFlashing();
    // The flashing starts from alpha 0, which is neither end of the pulse. The target of 0.2 is
    // read 2 s later and full alpha 2 s after that.
    EXPECT_FLOAT_EQ(image.color().a, 0.0f);
    harness.StepSeconds(2.0, kStep);
    EXPECT_NEAR(image.color().a, 0.2f, 1e-3f) << "the tweener's far end";
    harness.StepSeconds(2.0, kStep);
    EXPECT_NEAR(image.color().a, 1.0f, 1e-3f) << "and back";
    flashing.StopFlashing(0.7f);
    // Half a second more shows that the alpha handed to StopFlashing holds and that no tween goes
    // on changing it.
    harness.StepSeconds(0.5, kStep);
    EXPECT_FLOAT_EQ(image.color().a, 0.7f);
}

class UIFadeTest : public MeshEffectTest {};

TEST_F(UIFadeTest, FadesATextOutKeepingItsColour) {
    engine::ui::RectTransform& rt = Child("Label", {100, 20});
    auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
    auto& fade = rt.gameObject().AddComponent<UIFade>();
    fade.BeginFade(0.5f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(text.color().a, 1.0f);
    harness.StepSeconds(0.25, kStep);
    EXPECT_NEAR(text.color().a, 0.5f, 1e-4f);
    // The fade writes the whole colour and not just the alpha. The text was white when BeginFade
    // ran, so it ends as (1, 1, 1, 0) and the red is lost.
    text.SetColor(engine::Color::red());  // overwritten by the fade's captured colour
    harness.StepSeconds(0.25, kStep);
    EXPECT_EQ(text.color(), engine::Color(1, 1, 1, 0));
    EXPECT_FALSE(fade.isRunning());
}

TEST_F(UIFadeTest, StartStatesByTarget) {
    struct Case {
        const char* what;
        bool graphic;
        bool group;
        float time, from, to;
        // Read straight after BeginFade, before any frame. A running fade shows its start alpha
        // here, and one that does not run already shows its end.
        float alphaAtOnce;
        bool running;
    };
    const Case cases[] = {
        {"a zero time jumps to the end", true, false, 0.0f, 0.0f, 1.0f, 1.0f, false},
        {"a negative time too", true, false, -1.0f, 1.0f, 0.0f, 0.0f, false},
        {"equal alphas do not run", true, false, 1.0f, 0.4f, 0.4f, 0.4f, false},
        {"a canvas group fades when there is no graphic", false, true, 1.0f, 0.0f, 1.0f, 0.0f, true},
        {"nothing to fade", false, false, 1.0f, 0.0f, 1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        engine::GameObject& go = Child(c.what, {10, 10}).gameObject();
        auto* image = c.graphic ? &go.AddComponent<engine::ui::Image>() : nullptr;
        auto* group = c.group ? &go.AddComponent<engine::ui::CanvasGroup>() : nullptr;
        auto& fade = go.AddComponent<UIFade>();
        fade.BeginFade(c.time, c.from, c.to);
        EXPECT_EQ(fade.isRunning(), c.running) << c.what;
        // With neither an image nor a group the expected value stands in for the alpha, so for
        // that row isRunning is the real check.
        const float alpha =
            image != nullptr ? image->color().a : (group != nullptr ? group->alpha() : c.alphaAtOnce);
        EXPECT_FLOAT_EQ(alpha, c.alphaAtOnce) << c.what;
    }
}

TEST_F(UIFadeTest, HelperFadesAddTheFadeOnDemand) {
    engine::ui::RectTransform& rt = Child("Tip", {100, 20});
    auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
    UIHelper::SetTexFadeShow(0.2f, text, "NO_SUCH_KEY", {});
    ASSERT_NE(rt.gameObject().GetComponent<UIFade>(), nullptr);
    // The text has to be invisible before the first frame, or it would flash up at full alpha
    // ahead of the fade.
    EXPECT_FLOAT_EQ(text.color().a, 0.0f);
    harness.StepSeconds(0.2, kStep);
    EXPECT_FLOAT_EQ(text.color().a, 1.0f);
    UIHelper::FadeDisapear(rt.gameObject(), 0.2f);
    EXPECT_EQ(rt.gameObject().GetComponents<UIFade>().size(), 1u) << "the same fade is reused";
    harness.StepSeconds(0.2, kStep);
    EXPECT_FLOAT_EQ(text.color().a, 0.0f);
}

}  // namespace
}  // namespace kestrow::ui
