// The sprite-use audit: uses counted per panel path, the texture folder's pictures listed once,
// the report most used first and only while the debug overlay shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#if KESTROW_DEVELOPER_TOOLS

#include "app/ui/DebugUI.h"
#include "app/ui/SpriteUseRecorder.h"
#include "diagnostics/SpriteUseAudit.h"
#include "engine/GameObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"
#include "ui/space/PerspectiveLayer.h"

namespace kestrow::diagnostics {
namespace {

// Builds a small panel tree and a folder of picture files, records sprite uses against them, and
// checks the paths, the counts and the report. The audit takes a sprite's bare name and the
// transform that shows it, and the report joins those uses to the files in the folder. The report
// stays empty until the debug overlay is shown.
TEST(SpriteUseAuditTest, PathsStartBelowThePanelRootAndCountUses) {
    kestrow::testing::EngineHarness harness;
    auto& root = engine::GameObject::Create("UIRoot");
    auto& panel = engine::GameObject::Create("Shop", &root.transform());
    // This component marks the panel root, so the icon's path holds neither "UIRoot" nor "Shop".
    panel.AddComponent<ui::PerspectiveLayer>();
    auto& list = engine::GameObject::Create("List", &panel.transform());
    auto& icon = engine::GameObject::Create("Icon", &list.transform());
    EXPECT_EQ(SpriteUseAudit::GetStackName(&icon.transform()), "List/Icon/");
    EXPECT_EQ(SpriteUseAudit::GetStackName(&root.transform()), "UIRoot/") << "no panel root above";
    EXPECT_EQ(SpriteUseAudit::GetStackName(nullptr), "");

    kestrow::testing::TempFolder folder;
    for (const char* file :
         {"Shop/coin.png", "Shop/gem.png", "Hall/bg.png", "gunUpgrade/old.png", "Hall/notes.txt"}) {
        std::filesystem::create_directories((folder.path() / file).parent_path());
        std::ofstream(folder.path() / file) << "png";
    }
    SpriteUseAudit audit(folder.path());
    // Three uses of gem on two paths: two at "List/Icon/" and one at "List/". Coin has one use on
    // one path.
    audit.StaticSpriteUse("gem", &icon.transform());
    audit.StaticSpriteUse("gem", &icon.transform());
    audit.StaticSpriteUse("gem", &list.transform());
    audit.StaticSpriteUse("coin", &icon.transform());
    EXPECT_EQ(audit.spriteUseSt().at("gem").at("List/Icon/"), 2);
    EXPECT_TRUE(audit.CheckSpriteObsolete("old", nullptr));
    EXPECT_FALSE(audit.CheckSpriteObsolete("gem", nullptr));

    auto& overlay = engine::GameObject::Create("DebugUI").AddComponent<app::DebugUI>();
    // The uses are already recorded here, so the empty result comes from the hidden overlay alone.
    EXPECT_TRUE(audit.PrintUnusedSprites().empty()) << "silent while the overlay is hidden";
    overlay.SetShow(true);
    const auto report = audit.PrintUnusedSprites();
    // Five files less the text file leave four. The assert guards the indexing up to 3 below.
    ASSERT_EQ(report.size(), 4u) << "every picture, the text file left out";
    // The number after a picture counts its paths, not its uses: gem was used three times but
    // shows 2.
    EXPECT_EQ(report[0].ToString(), "Shop/gem.png (2)");
    // The path's own number does count uses. "List/Icon/" stands second, after "List/", though it
    // was used more.
    EXPECT_EQ(report[0].pathCounters[1].ToString(), "List/Icon/ (2)");
    EXPECT_EQ(report[1].ToString(), "Shop/coin.png (1)");
    // A picture without uses stays in the report, at the end and with no paths.
    EXPECT_TRUE(report[3].pathCounters.empty());
}

}  // namespace
}  // namespace kestrow::diagnostics

#endif
