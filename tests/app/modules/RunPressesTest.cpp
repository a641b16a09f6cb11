// The run driver's timed presses: what a press argument reads as, which object a path names and
// what a press says when it comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/RunPresses.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

TEST(RunPresses, APressArgumentIsAPathOfNamesAndATimeOfZeroOrMore) {
    struct Case {
        const char* text;
        bool valid;
        const char* path;
        double seconds;
    };
    const Case cases[] = {
        {"BtnOK@20", true, "BtnOK", 20.0}, {"Home/BtnShop@1.5", true, "Home/BtnShop", 1.5},
        {"Box@1@2", true, "Box@1", 2.0},   {"BtnOK@0", true, "BtnOK", 0.0},
        {"BtnOK", false, "", 0},           {"@3", false, "", 0},
        {"BtnOK@", false, "", 0},          {"BtnOK@-1", false, "", 0},
        {"BtnOK@2s", false, "", 0},        {"Home//BtnOK@1", false, "", 0},
        {"/BtnOK@1", false, "", 0},        {"BtnOK@nan", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto press = ParseTimedPress(c.text);
        ASSERT_EQ(press.has_value(), c.valid);
        if (press) {
            EXPECT_EQ(press->path, c.path);
            EXPECT_DOUBLE_EQ(press->seconds, c.seconds);
        }
    }
}

TEST(RunPresses, APathNamesTheFirstActiveObjectWhoseAncestorsHoldTheOtherNamesInOrder) {
    kestrow::testing::EngineHarness harness;
    auto& home = engine::ui::RectTransform::Create("Home");
    auto& panel = engine::ui::RectTransform::Create("Panel", &home);
    auto& homeOk = engine::ui::RectTransform::Create("BtnOK", &panel);
    auto& box = engine::ui::RectTransform::Create("Box");
    auto& boxOk = engine::ui::RectTransform::Create("BtnOK", &box);

    EXPECT_EQ(FindPressTarget("Home/BtnOK"), &homeOk.gameObject()) << "ancestors need not be the parent";
    EXPECT_EQ(FindPressTarget("Box/BtnOK"), &boxOk.gameObject());
    EXPECT_EQ(FindPressTarget("Panel/Home/BtnOK"), nullptr) << "nearest ancestor last";
    EXPECT_EQ(FindPressTarget("Home/Panel"), &panel.gameObject());
    box.gameObject().SetActive(false);
    EXPECT_EQ(FindPressTarget("Box/BtnOK"), nullptr) << "inactive objects are never pressed";
    EXPECT_EQ(FindPressTarget("Missing"), nullptr);
}

TEST(RunPresses, EachPressSaysWhatItPressedOrThatNothingWasThereAndStaysPendingUntilReleased) {
    kestrow::testing::EngineHarness harness;
    engine::ui::RectTransform::Create("BtnOK");
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    presses.SetPresses({{"BtnGone", 0.0}, {"BtnOK", 0.0}});
    EXPECT_TRUE(presses.pending());
    for (int i = 0; i < 4; ++i) {
        harness.Step();
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("run: --press BtnGone: no active object at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("run: pressed BtnOK at ", 0), 0u) << lines[1];
    EXPECT_FALSE(presses.pending());
}

}  // namespace
}  // namespace kestrow::app
