// The virtual screen's size and rates per screen, and the conversions and bounds built on them.

#include <gtest/gtest.h>

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/Device.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/ui/UIScaffold.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

using engine::Screen;
using engine::Vector2;

// The harness is declared first, so the engine is up before the registry scope begins and goes
// down after it ends.
class UISpaceTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    testing::RegistryScope registry;

    // Setting the resolution does not touch the UI parameters by itself; the check that follows is
    // what recomputes them.
    void Resize(int w, int h) {
        Screen::SetResolution(w, h);
        UIConfig::CheckUpdateScreenParameters();
    }
};

TEST_F(UISpaceTest, VirtualScreenFollowsTheShortSideOfTheDesignFrame) {
    struct Case {
        int w, h;
        float vw, vh;
    };
    // The expected sizes fit one scale, the larger of 1920 / width and 1080 / height. For
    // 2048x1536 that is max(0.9375, 0.703), giving 1920x1440; for 1080x1920 it is 1.7778, giving
    // 1920x3413.33. At 2340x1080 the height ratio of 1 wins, so the width stays 2340.
    for (const Case& c :
         {Case{2340, 1080, 2340, 1080}, Case{1920, 1080, 1920, 1080}, Case{1280, 720, 1920, 1080},
          Case{2048, 1536, 1920, 1440}, Case{1080, 1920, 1920, 3413.33f}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Resize(c.w, c.h);
        EXPECT_NEAR(UIConfig::virtualScreenSize().x, c.vw, 0.01f);
        EXPECT_NEAR(UIConfig::virtualScreenSize().y, c.vh, 0.01f);
        EXPECT_FLOAT_EQ(UIConfig::baseWidth(), UIConfig::virtualScreenSize().x);
    }
}

TEST_F(UISpaceTest, RatesUseTheWidthAndConvertBothWays) {
    Resize(1280, 720);
    EXPECT_FLOAT_EQ(UIConfig::realToVirtualRate(), 1.5f);
    EXPECT_NEAR(UIConfig::virtualToRealRate(), 0.6667f, 1e-4f);
    // 640 * 1.5 = 960 and 360 * 1.5 = 540, the middle of a 1920x1080 virtual screen.
    EXPECT_EQ(UIScreenSpace::FormatToVirtual(Vector2{640, 360}), UIConfig::virtualScreenCenter());
    // The depth of a projection survives the conversion.
    EXPECT_FLOAT_EQ(UIScreenSpace::FormatToVirtual(engine::Vector3{10, 10, 42}).z, 42.0f);
    EXPECT_EQ(UIScreenSpace::FormatToReal(UIScreenSpace::FormatToVirtual(Vector2{100, 50})),
              (Vector2{100, 50}));
}

TEST_F(UISpaceTest, ParametersReadZeroUntilTheFirstCheckAndChangeOnlyWithTheSize) {
    // Has to come before any Resize in the test. With a rate of 0 every converted point collapses
    // to the origin.
    EXPECT_EQ(UIConfig::realToVirtualRate(), 0.0f);
    EXPECT_EQ(UIScreenSpace::FormatToVirtual(Vector2{640, 360}), Vector2::zero());
    Resize(1280, 720);
    Screen::SetResolution(2340, 1080);  // not yet checked
    EXPECT_FLOAT_EQ(UIConfig::realToVirtualRate(), 1.5f);
    UIConfig::CheckUpdateScreenParameters();
    EXPECT_FLOAT_EQ(UIConfig::realToVirtualRate(), 1.0f);
}

TEST_F(UISpaceTest, PointsAreClampedToTheVirtualScreenAndEdgesCountAsInside) {
    Resize(1920, 1080);
    // The clamp works in centre-based coordinates, so the limits are half the virtual size: 1920 /
    // 2 = 960 and 1080 / 2 = 540.
    EXPECT_EQ(UIScreenSpace::CheckPoint({5000, -5000}), (Vector2{960, -540}));
    // Here the origin is a corner, not the centre, so the valid range is 0 to 1920 by 0 to 1080
    // with both ends included. A negative depth is refused even when x and y are inside.
    EXPECT_TRUE(UIScreenSpace::IsWorldToScreenPosInScreen({1920, 1080, 0}));
    EXPECT_TRUE(UIScreenSpace::IsWorldToScreenPosInScreen({0, 0, 0}));
    EXPECT_FALSE(UIScreenSpace::IsWorldToScreenPosInScreen({1920.5f, 10, 1}));
    EXPECT_FALSE(UIScreenSpace::IsWorldToScreenPosInScreen({10, 10, -0.01f}));
}

TEST_F(UISpaceTest, WithoutABattleCameraTheBattleQueriesGiveNeutralAnswers) {
    Resize(1920, 1080);
    EXPECT_FALSE(UIScreenSpace::IsBlocked({1, 2, 3}, -1));
    EXPECT_FALSE(UIScreenSpace::IsPosInCameraForward({0, 0, 10}));
    EXPECT_EQ(UIScreenSpace::WorldToUIPos({1, 2, 3}), engine::Vector3::zero());
    // The hang point of the player is the rectangle's centre.
    EXPECT_EQ(UIScreenSpace::GetHangLerp(), (Vector2{0.5f, 0.5f}));
    // The two axes end differently: y runs to the full 1, while x stops somewhere short of the
    // left edge, above 0.
    const Vector2 clamped = UIScreenSpace::GetHangLerp({-1000, 5000});
    EXPECT_FLOAT_EQ(clamped.y, 1.0f);
    EXPECT_GT(clamped.x, 0.0f);
    EXPECT_LT(clamped.x, 0.5f);
}

TEST_F(UISpaceTest, ScreenDensityFallsBackWhenTheDeviceReportsNone) {
    // The zero has to be set before the first read, because that answer is kept: the later 320 no
    // longer changes it.
    Screen::SetDpi(0.0f);
    EXPECT_FLOAT_EQ(UIConfig::screenDPI(), 480.0f);
    Screen::SetDpi(320.0f);
    EXPECT_FLOAT_EQ(UIConfig::screenDPI(), 480.0f);  // read once per run
}

TEST_F(UISpaceTest, UIPositionsAreMeasuredFromTheUIRootWhereverItsCanvasSits) {
    Resize(1920, 1080);
    testing::UIScaffold scaffold;
    registry.registry().RegisterManager<GameSceneManager>(GameSceneManager::CreateInstance());
    harness.Step();  // the overlay canvas takes its place at the screen's centre
    ASSERT_EQ(scaffold.uiRoot.transform().position(), (engine::Vector3{960, 540, 0}));
    auto& element = engine::ui::RectTransform::Create(
        "Element", engine::ui::RectTransformOf(scaffold.uiRoot.gameObject()));
    element.SetAnchoredPosition({100, 50});
    // The root's centre plus the anchored offset: 960 + 100 and 540 + 50. At 1920x1080 the rate is
    // 1, so no scaling enters the sum.
    EXPECT_EQ(UIScreenSpace::GetUIPosition(element.transform()), (Vector2{1060, 590}));
    EXPECT_FLOAT_EQ(UIScreenSpace::GetUIScale(element.transform()), 1.0f);
}

}  // namespace
}  // namespace kestrow::app
