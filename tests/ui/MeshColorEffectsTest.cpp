// The mesh effect helpers, the colour effects, the text glow mesh and the fill-follow bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/ui/MeshEffectFixture.h"
#include "ui/visuals/EffectHelper.h"
#include "ui/visuals/Gradients.h"
#include "ui/visuals/ImageFillAmountGradient.h"
#include "ui/visuals/TextGlow.h"

namespace kestrow::ui {
namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using fixture::MeshEffectTest;

TEST(EffectHelperTest, ShortAndLongListsComeFromTheirOwnPools) {
    auto small = EffectHelper::GetListFromPool(64);
    // Makes the list non-empty, so that finding it empty later proves that it was cleared. The raw
    // address is saved next because the owning pointer is moved away on release.
    small->resize(3);
    VertexList* const smallList = small.get();
    EffectHelper::ReleaseToPool(64, std::move(small));
    // Asked for while the small list lies idle, so a different address shows that 65 does not draw
    // on the pool that serves 64.
    auto big = EffectHelper::GetListFromPool(65);
    EXPECT_NE(big.get(), smallList) << "65 is past the threshold";
    auto again = EffectHelper::GetListFromPool(1);
    EXPECT_EQ(again.get(), smallList) << "the small pool hands its idle list back";
    EXPECT_TRUE(again->empty()) << "cleared when given back";
    // A list goes back to the pool its requested size names.
    VertexList* const bigList = big.get();
    EffectHelper::ReleaseToPool(65, std::move(big));
    EffectHelper::ReleaseToPool(1, std::move(again));
    // Both lists are idle at this point, so getting the big one back shows that 1000 goes to the
    // same pool as 65. The size selects a pool; it need not equal the size used at release.
    auto fromBig = EffectHelper::GetListFromPool(1000);
    EXPECT_EQ(fromBig.get(), bigList);
    EffectHelper::ReleaseToPool(1000, std::move(fromBig));
}

class GradientTest : public MeshEffectTest {};

TEST_F(GradientTest, VerticalGivesBottomAndTopTheirColoursExactly) {
    engine::ui::Image& image = MakeImage({100, 50});
    auto& gradient = image.gameObject().AddComponent<Gradient>();
    const Color top(1, 0, 0, 1);
    const Color bottom(0, 0, 1, 0.5f);
    gradient.SetVertical(top, bottom);
    Update();
    const auto& verts = image.canvasRenderer().mesh().vertices;
    ASSERT_EQ(verts.size(), 4u);
    // The quad is centred on the origin and 50 units high, so its corners lie at y = 25 and y =
    // -25 and the sign is enough to pick the expected colour. The bottom's alpha of 0.5 shows that
    // alpha is carried over too.
    for (const auto& v : verts) {
        EXPECT_EQ(v.color, Color32(v.position.y > 0 ? top : bottom)) << v.position.y;
    }
}

TEST_F(GradientTest, WithoutOverrideTheGradientTintsTheImage) {
    engine::ui::Image& image = MakeImage({100, 50});
    image.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    auto& gradient = image.gameObject().AddComponent<Gradient>();
    gradient.overrideTargetColor = false;
    gradient.SetHorizontal(Color::white(), Color(1, 0, 0, 1));
    Update();
    for (const auto& v : image.canvasRenderer().mesh().vertices) {
        // The tint is a product per channel: white times the image's grey gives 0.5 grey on the
        // left, and red times the same grey gives (0.5, 0, 0) on the right.
        EXPECT_EQ(v.color, Color32(v.position.x < 0 ? Color(0.5f, 0.5f, 0.5f, 1) : Color(0.5f, 0, 0, 1)));
    }
}

class GradientCircleTest : public MeshEffectTest {};

TEST_F(GradientCircleTest, WedgesFollowSmoothCountAndFill) {
    struct Case {
        int smoothCount;
        float fill;
        int wedges;  // full steps plus the closing wedge
    };
    // A full step spans 45 / smoothCount degrees, and as many are made as fit into fill * 360. For
    // smoothCount 4 and fill 0.25 that is 90 / 11.25 = 8. The closing wedge is added even when the
    // steps already fill the angle exactly, hence the + 1 in the cases without a remainder.
    const Case cases[] = {
        {2, 1.0f, 16 + 1}, {1, 1.0f, 8 + 1},
        {1, 0.5f, 4 + 1},  {1, 0.3f, 2 + 1},  // 108 degrees: two 45-degree steps, then the wedge to 108
        {4, 0.25f, 8 + 1},
    };
    for (const Case& c : cases) {
        engine::ui::Image& image = MakeImage({100, 100});
        image.SetFillAmount(c.fill);
        image.gameObject().AddComponent<GradientCircle>().smoothCount = c.smoothCount;
        Update();
        EXPECT_EQ(Triangles(image), c.wedges) << "smooth " << c.smoothCount << " fill " << c.fill;
        // Removed at once, so that the next case starts without this image in the scene.
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

TEST_F(GradientCircleTest, FanStartsAtTheBottomMiddleAndTurnsClockwise) {
    engine::ui::Image& image = MakeImage({100, 100});
    auto& circle = image.gameObject().AddComponent<GradientCircle>();
    circle.from = Color::black();
    circle.to = Color::white();
    Update();
    const auto stream = Stream(image);
    // The first triangle is stored as rim start, centre, rim end. The rim follows the square's
    // outline and not a circle: the point at 45 degrees is (-50, -50), about 70.7 from the centre,
    // while the start is 50 away. This is an ASSERT because the lines below index into the stream.
    ASSERT_GE(stream.size(), 6u);
    EXPECT_TRUE(engine::ui::testing::Near({0, -50}, {stream[0].position.x, stream[0].position.y}));
    EXPECT_TRUE(engine::ui::testing::Near({0, 0}, {stream[1].position.x, stream[1].position.y})) << "centre";
    EXPECT_TRUE(engine::ui::testing::Near({-50, -50}, {stream[2].position.x, stream[2].position.y}))
        << "45 degrees is the bottom-left corner";
    EXPECT_EQ(stream[0].color, Color32(Color::black()));
}

TEST_F(GradientCircleTest, NoFillLeavesTheMeshAlone) {
    engine::ui::Image& image = MakeImage({100, 100});
    image.SetFillAmount(0.0f);
    image.gameObject().AddComponent<GradientCircle>();
    Update();
    // Four vertices are the plain quad. With a fill of zero not even the closing wedge is built.
    EXPECT_EQ(image.canvasRenderer().vertexCount(), 4);
}

class GradientMultiPointTest : public MeshEffectTest {
protected:
    // A nine-slice 100 units square, borders of 20, lower-left at the origin.
    engine::ui::Image& NineSlice() {
        // With the lower-left corner at the origin, x reads directly as the distance from the left
        // edge, so the borders cut the image at x = 20 and x = 80.
        engine::ui::Image& image = MakeImage({100, 100}, {0, 0});
        image.SetSprite(MakeSprite(100, 100, {20, 20, 20, 20}));
        image.SetType(engine::ui::Image::Type::Sliced);
        return image;
    }
};

TEST_F(GradientMultiPointTest, StopRatiosAreClampedAndStoredBack) {
    engine::ui::Image& image = MakeImage({100, 100});
    auto& effect = image.gameObject().AddComponent<GradientMultiPoint>();
    // The stops are deliberately out of order, and two sit on the very ends. The rebuild in Update
    // pulls 0 up to 0.01 and 1 down to 0.99 and writes the results into this same list, where the
    // entries keep their given places.
    effect.ratioColors = {{0.0f, Color::red()}, {1.0f, Color::blue()}, {0.5f, Color::green()}};
    Update();
    EXPECT_FLOAT_EQ(effect.ratioColors[0].ratio, 0.01f);
    EXPECT_FLOAT_EQ(effect.ratioColors[1].ratio, 0.99f);
    EXPECT_FLOAT_EQ(effect.ratioColors[2].ratio, 0.5f);
    EXPECT_EQ(effect.rc0.color, Color::red());
    EXPECT_EQ(effect.rc1.color, Color::blue());
    // A single quad with three stops: two rows of five, four cells.
    EXPECT_EQ(Triangles(image), 8);
}

TEST_F(GradientMultiPointTest, NineSliceStopsLieWithinTheCentreColumn) {
    engine::ui::Image& image = NineSlice();
    auto& effect = image.gameObject().AddComponent<GradientMultiPoint>();
    // The centre column runs from 20 to 80, so the stop falls at 20 + 0.25 * 60 = 35. Measured
    // over the whole width it would be at 25.
    effect.ratioColors = {{0.25f, Color::red()}};
    Update();
    EXPECT_TRUE(effect.isSliced);
    std::set<float> xs;
    for (const auto& v : Stream(image)) {
        xs.insert(v.position.x);
        if (v.position.x == 35.0f) {
            EXPECT_EQ(v.color, Color32(Color::red())) << "a stop keeps its colour";
        }
    }
    EXPECT_EQ(xs, (std::set<float>{0, 20, 35, 80, 100}))
        << "a quarter of the centre column, not of the width";
    EXPECT_EQ(Triangles(image), 4 * 3 * 2) << "five columns and four rows of vertices";
}

TEST_F(GradientMultiPointTest, OverrideFlagTintsEdgesButNeverStops) {
    for (const bool flag : {true, false}) {
        engine::ui::Image& image = NineSlice();
        image.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
        auto& effect = image.gameObject().AddComponent<GradientMultiPoint>();
        effect.overrideTargetColor = flag;
        // A single white stop leaves the gradient white throughout, so any grey in the result can
        // come only from the image's colour. The stop lies at 20 + 0.5 * 60 = 50.
        effect.ratioColors = {{0.5f, Color::white()}};
        Update();
        for (const auto& v : Stream(image)) {
            const bool stop = v.position.x == 50.0f;
            // The flag works the other way round from Gradient's: here true brings the image's
            // grey into the vertices outside the stop, while in Gradient it is false that mixes in
            // the image's colour. The stop column stays white for both values.
            const Color expected = stop || !flag ? Color::white() : Color(0.5f, 0.5f, 0.5f, 1);
            EXPECT_EQ(v.color, Color32(expected)) << "flag " << flag << " x " << v.position.x;
        }
        engine::Object::DestroyImmediate(&image.gameObject());
    }
}

TEST_F(GradientMultiPointTest, OtherLayoutsAreLeftAlone) {
    engine::ui::Image& image = NineSlice();
    // Without the centre the sprite has eight quads, or 16 triangles. The same number after Update
    // means that no stop column was inserted.
    image.SetFillCenter(false);  // eight quads: the corners cannot be told apart
    image.gameObject().AddComponent<GradientMultiPoint>().ratioColors = {{0.5f, Color::red()}};
    Update();
    EXPECT_EQ(Triangles(image), 16);
}

class TextGlowTest : public MeshEffectTest {};

TEST_F(TextGlowTest, GlowMeshGrowsEveryGlyphAndLeavesTheTextAlone) {
    engine::ui::RectTransform& rt = Child("label", {400, 100});
    auto& text = rt.gameObject().AddComponent<engine::ui::Text>();
    text.SetText("ab");
    text.SetFontSize(20);
    Update();
    // Taken before the glow is added, as the baseline both for the grown mesh and for the check
    // that the text itself did not move.
    const auto plain = Stream(text);
    auto& glow = rt.gameObject().AddComponent<TextGlow>();
    glow.SetExpand(2.0f);
    glow.SetGlowColor(Color::yellow());
    Update();
    ASSERT_NE(glow.glowMesh(), nullptr);
    const auto& mesh = *glow.glowMesh();
    ASSERT_EQ(mesh.vertices.size(), plain.size());
    ASSERT_EQ(plain.size(), 12u) << "two glyphs";
    // Upper-left, upper-right, lower-right, lower-right, lower-left, upper-left.
    const float out[6][2] = {{-2, 2}, {2, 2}, {2, -2}, {2, -2}, {-2, -2}, {-2, 2}};
    // Six vertices make up one glyph, so i % 6 names the corner. Vertex 8 is the third of the
    // second glyph, a lower-right corner, and must move by (2, -2). The triangle indices simply
    // count up, since the mesh shares no vertices between triangles.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_FLOAT_EQ(mesh.vertices[i].x, plain[i].position.x + out[i % 6][0]) << i;
        EXPECT_FLOAT_EQ(mesh.vertices[i].y, plain[i].position.y + out[i % 6][1]) << i;
        EXPECT_EQ(mesh.colors[i], Color32(Color::yellow()));
        EXPECT_EQ(mesh.triangles[i], static_cast<int>(i));
    }
    // Read again with the glow in place: the growth must go into the glow's own mesh and leave the
    // text's vertices where they were.
    const auto after = Stream(text);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(after[i].position, plain[i].position);
    }
    ASSERT_NE(glow.glowRenderer(), nullptr);
    EXPECT_FALSE(glow.glowRenderer()->enabled()) << "only the glow camera draws it";
}

class ImageFillAmountGradientTest : public MeshEffectTest {};

TEST_F(ImageFillAmountGradientTest, FollowsATargetAtASteadyRateAndReportsEachFrame) {
    engine::ui::Image& target = MakeImage({100, 10});
    engine::ui::Image& own = MakeImage({100, 10});
    auto& follow = own.gameObject().AddComponent<ImageFillAmountGradient>();
    follow.targetImg = &target;
    // The duration is the time for the whole range from 0 to 1, not for one movement, so the bar
    // moves by 1 / 2 = 0.5 per second however far away the target is.
    follow.duration = 2.0f;
    int starts = 0;
    int dones = 0;
    follow.StartChange = [&](ImageFillAmountGradient&) { ++starts; };
    follow.ChangeDone = [&](ImageFillAmountGradient&) { ++dones; };
    // Called after the target, the duration and the handlers are set. It also switches the image
    // to the Filled type, without which a fill amount would not show.
    follow.Init();
    EXPECT_EQ(own.type(), engine::ui::Image::Type::Filled);
    target.SetFillAmount(0.5f);
    // Ten frames of 0.05 seconds make 0.5 seconds, so the bar drops by 0.25, from 1 to 0.75,
    // halfway to the target.
    harness.StepFrames(10, 0.05);
    EXPECT_NEAR(own.fillAmount(), 0.75f, 1e-4f);
    EXPECT_EQ(starts, 10) << "every frame of the movement restarts from what is shown";
    EXPECT_EQ(dones, 0);
    // Ten more frames cover the remaining 0.25, and the other two leave room for rounding. That is
    // why the number of settled frames is checked as at least 1, and its growth is then measured
    // exactly over three further frames.
    harness.StepFrames(12, 0.05);
    EXPECT_NEAR(own.fillAmount(), 0.5f, 1e-4f);
    const int settledFrames = dones;
    EXPECT_GE(settledFrames, 1);
    harness.StepFrames(3, 0.05);
    EXPECT_EQ(dones, settledFrames + 3) << "settled: once per frame";
    // A new target mid-way continues from the value shown.
    target.SetFillAmount(1.0f);
    // Four frames are 0.2 seconds, a rise of 0.1 from the 0.5 shown, so the bar neither jumps to
    // the new target nor starts over from 1.
    harness.StepFrames(4, 0.05);
    EXPECT_NEAR(own.fillAmount(), 0.6f, 1e-4f);
}

}  // namespace
}  // namespace kestrow::ui
