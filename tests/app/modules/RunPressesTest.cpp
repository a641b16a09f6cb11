// The run driver's timed presses: what a press argument reads as, which object a path names, what
// a press says when it comes and which presses a player could not make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/RunPresses.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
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

// A screen of 1920 x 1080 with a button, a banner drawn over its right half, a button off the
// screen and a hidden one: what a player could press and what not.
struct PressScreen {
    PressScreen() {
        auto& canvas = engine::ui::Canvas::Create("UI");
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::StandaloneInputModule>();
        events.AddComponent<engine::ui::EventSystem>();
        Place(canvas.rectTransform(), "BtnOK", {-400.0f, 0.0f}, {200.0f, 100.0f});
        Place(canvas.rectTransform(), "BtnShop", {400.0f, 0.0f}, {200.0f, 100.0f});
        Place(canvas.rectTransform(), "Banner", {500.0f, 0.0f}, {400.0f, 300.0f});
        Place(canvas.rectTransform(), "BtnFar", {1200.0f, 0.0f}, {200.0f, 100.0f});
        Place(canvas.rectTransform(), "BtnHidden", {0.0f, 300.0f}, {200.0f, 100.0f}).SetActive(false);
        engine::ui::Canvas::ForceUpdateCanvases();
    }
    static engine::GameObject& Place(engine::ui::RectTransform& parent, const char* name, engine::Vector2 at,
                                     engine::Vector2 size) {
        auto& rect = engine::ui::RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>();
        return rect.gameObject();
    }
};

TEST(RunPresses, APressAPlayerCouldNotMakeIsRefusedWithItsReason) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    harness.Step();
    const struct {
        const char* path;
        const char* refusal;
    } cases[] = {
        {"BtnOK", ""},
        {"UI/BtnOK", ""},
        {"BtnMissing", "not found"},
        {"BtnHidden", "inactive"},
        {"BtnFar", "outside the canvas"},  // its centre is past the screen's right edge
        {"BtnShop", "covered by Banner"},  // drawn later, so in front
    };
    for (const auto& c : cases) {
        const PressCheck check = CheckPressTarget(c.path);
        EXPECT_EQ(check.refusal, c.refusal) << c.path;
        EXPECT_EQ(check.target != nullptr,
                  std::string_view(c.refusal) != "not found" && std::string_view(c.refusal) != "inactive")
            << c.path;
    }
}

TEST(RunPresses, EachPressSaysWhatItPressedAndARefusedOneEndsTheRunWithItsLine) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    std::vector<std::string> refusals;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    presses.SetOnRefused([&](std::string line) { refusals.push_back(std::move(line)); });
    presses.SetPresses({{"BtnOK", 0.0}, {"BtnFar", 0.0}, {"BtnShop", 0.0}});
    EXPECT_TRUE(presses.pending());
    for (int i = 0; i < 6; ++i) {
        harness.Step();
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("run: pressed BtnOK at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("run: cannot press BtnFar: outside the canvas at ", 0), 0u) << lines[1];
    EXPECT_EQ(refusals, std::vector<std::string>{"cannot press BtnFar: outside the canvas"});
    EXPECT_TRUE(engine::Engine::Current().quitRequested()) << "the run ends at the refused press";
    EXPECT_FALSE(presses.pending()) << "nothing more is pressed";
}

}  // namespace
}  // namespace kestrow::app
