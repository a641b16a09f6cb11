// Grid cells that follow their holder, the notch adapter (alone and through the UI roots), and
// the background that covers the virtual screen.

#include <gtest/gtest.h>

#include "app/events/EventNames.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "engine/Device.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/app/ui/UIScaffold.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/ScreenAdapters.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::ui {
namespace {

using engine::Screen;
using engine::Vector2;
using engine::ui::RectTransform;

// Puts the layout, notch and background adapters on real rect transforms, steps the engine, and
// compares the sizes they leave behind. Tests that depend on the screen go through Resize before
// they create an adapter, because an adapter fits itself without being asked once it exists. The
// notch is tried on a bare layer first and then on layers of both UI roots, where the scene
// manager's loading callback drives it.
class ScreenAdaptersTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    testing::RegistryScope registry;

    // Resolution and safe area are both set before the UI config is told to check, so the check
    // sees the new pair together. Leaving out the safe area passes an empty rectangle.
    void Resize(int w, int h, engine::Rect safe = {}) {
        Screen::SetResolution(w, h);
        Screen::SetSafeArea(safe);
        app::UIConfig::CheckUpdateScreenParameters();
    }
};

TEST_F(ScreenAdaptersTest, CellsFollowTheHolderOncePerSizeChange) {
    RectTransform& holder = RectTransform::Create("Viewport");
    holder.SetSizeDelta({1000, 400});
    RectTransform& content = RectTransform::Create("Content", &holder);
    auto& grid = content.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetSpacing({10, 10});
    auto& adapter = content.gameObject().AddComponent<LayoutResolutionAdapter>();
    adapter.fitWidth = true;
    adapter.fitSizeDivCount = 4;
    adapter.fitConstraint = true;
    // The cell is a plain quarter of the holder, 1000 / 4 = 250, with the spacing left out. Four
    // such cells and their gaps would need 1030, which is why the constraint below comes to 3 and
    // not 4.
    harness.Step();
    EXPECT_FLOAT_EQ(grid.cellSize().x, 250.0f);
    EXPECT_EQ(grid.constraintCount(), 3);  // (1000 + 10) / (250 + 10), truncated
    // This size serves as a probe: an adapter that wrote on every frame would replace the 77
    // during the next step.
    grid.SetCellSize({77, 77});
    harness.Step();
    EXPECT_FLOAT_EQ(grid.cellSize().x, 77.0f);  // the holder did not change
    holder.SetSizeDelta({2000, 400});
    harness.Step();
    EXPECT_FLOAT_EQ(grid.cellSize().x, 500.0f);
}

TEST_F(ScreenAdaptersTest, AListLayoutComesBeforeAGridAndCountsColumnsWhenVertical) {
    RectTransform& holder = RectTransform::Create("Viewport");
    holder.SetSizeDelta({1000, 400});
    // The scroll direction is read from the holder's ScrollRect; with horizontal scrolling off the
    // adapter reports itself vertical.
    holder.gameObject().AddComponent<engine::ui::ScrollRect>().horizontal = false;
    RectTransform& content = RectTransform::Create("Content", &holder);
    auto& list = content.gameObject().AddComponent<ListLayoutGroup>();
    list.SetSpacing({10, 10});
    auto& adapter = content.gameObject().AddComponent<LayoutResolutionAdapter>();
    adapter.fitWidth = true;
    adapter.fitSizeDivCount = 4;
    adapter.fitConstraint = true;
    ASSERT_TRUE(adapter.hasLayoutGroup());
    EXPECT_TRUE(adapter.isVertical());
    harness.Step();
    EXPECT_FLOAT_EQ(list.cellSize().x, 250.0f);
    EXPECT_FLOAT_EQ(list.cellSize().y, 100.0f);
    EXPECT_EQ(list.constraintCount(), 3);
}

TEST_F(ScreenAdaptersTest, NotchNarrowsTheLayerByTheAspectDifference) {
    // Both notch cases lose 120 of 2340 pixels along the long side. The portrait case loses them
    // in height, yet it expects the same -130 on x.
    struct Case {
        int w, h;
        engine::Rect safe;
        Vector2 sizeDelta;
    };
    for (const Case& c :
         {Case{2340, 1080, {60, 0, 2220, 1080}, {-130, 0}}, Case{1080, 2340, {0, 60, 1080, 2220}, {-130, 0}},
          Case{2340, 1080, {0, 0, 2340, 1080}, {100, 100}}}) {  // no notch: the size as created
        Resize(c.w, c.h, c.safe);
        RectTransform& layer = RectTransform::Create("Layer");
        auto& notch = layer.gameObject().AddComponent<LiuhaiAdapter>();
        harness.Step();  // fits itself before its first frame
        EXPECT_EQ(layer.sizeDelta(), c.sizeDelta) << c.w << "x" << c.h;
        // Reset sets the size to zero and does not restore the created one: the case without a
        // notch goes from 100 x 100 to zero as well.
        notch.Reset();
        EXPECT_EQ(layer.sizeDelta(), Vector2::zero());
    }
}

TEST_F(ScreenAdaptersTest, LeavingBattleLoadingResetsEveryNotchOfBothRoots) {
    Resize(2340, 1080, {60, 0, 2220, 1080});
    testing::UIScaffold scaffold;
    auto* overlay = scaffold.overlay.layers[0].Get();
    auto* camera = scaffold.camera.layers[0].Get();
    overlay->gameObject().AddComponent<LiuhaiAdapter>();
    camera->gameObject().AddComponent<LiuhaiAdapter>();
    registry.registry().RegisterManager<app::GameSceneManager>(app::GameSceneManager::CreateInstance());
    harness.Step();
    ASSERT_EQ(overlay->sizeDelta(), (Vector2{-130, 0}));

    // The argument decides the direction: false clears the fit on both roots, true applies the
    // -130 again.
    app::GameSceneManager::instance()->OnLoadingStateLeft(false);
    EXPECT_EQ(overlay->sizeDelta(), Vector2::zero());
    EXPECT_EQ(camera->sizeDelta(), Vector2::zero());
    app::GameSceneManager::instance()->OnLoadingStateLeft(true);
    EXPECT_EQ(overlay->sizeDelta(), (Vector2{-130, 0}));
}

TEST_F(ScreenAdaptersTest, BackgroundCoversTheVirtualScreen) {
    // The image keeps 16:9 and grows until it covers. At 2340 x 1080 the width decides, 2340 * 9 /
    // 16 = 1316. At 1024 x 768 the virtual screen is 1920 x 1440, so the height decides, 1440 * 16
    // / 9 = 2560. With useScale the size stays and the scale becomes 1440 / 1080 = 1.3333.
    struct Case {
        int w, h;
        bool useScale;
        Vector2 size;
        float scale;
    };
    for (const Case& c :
         {Case{1920, 1080, false, {1920, 1080}, 1}, Case{2340, 1080, false, {2340, 1316}, 1},
          Case{1024, 768, false, {2560, 1440}, 1}, Case{1024, 768, true, {1920, 1080}, 1.3333334f}}) {
        Resize(c.w, c.h);
        RectTransform& image = RectTransform::Create("Background");
        image.SetSizeDelta({1920, 1080});
        auto& adapter = image.gameObject().AddComponent<BackgroundAdapter>();
        adapter.useScale = c.useScale;
        // Without this the useScale case would start from the 2560 x 1440 that was written while
        // useScale was still off.
        image.SetSizeDelta({1920, 1080});  // enabling adapted it already, by size
        adapter.Adapte();
        EXPECT_EQ(image.sizeDelta(), c.size) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(image.transform().localScale().y, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(image.anchorMin(), (Vector2{0.5f, 0.5f}));
    }
}

}  // namespace
}  // namespace kestrow::ui
