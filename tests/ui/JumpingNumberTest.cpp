// The counted number and the dotted waiting text on the manual clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineHarness.h"
#include "ui/widgets/JumpingNumber.h"

namespace kestrow::ui {
namespace {

using engine::Color;
using engine::GameObject;

class JumpingNumberTest : public ::testing::Test {
protected:
    // The texts shown frame by frame until the count ends, repeats collapsed.
    std::vector<std::string> Count(JumpingNumber& counter, const app::GameText& text) {
        // Seeded with the text already on show, so the start value set by Play is the first entry
        // even if the first step changes it.
        std::vector<std::string> shown{text.text()};
        // The limit of 100 frames keeps a count that does not end from hanging the test; the
        // comparison with the expected list would fail instead.
        for (int frame = 0; frame < 100 && counter.jumping; ++frame) {
            harness.Step();
            // Several frames can show the same whole number, so a text is recorded when it differs
            // from the last one.
            if (shown.back() != text.text()) {
                shown.push_back(text.text());
            }
        }
        return shown;
    }
    testing::EngineHarness harness;
};

TEST_F(JumpingNumberTest, ValuesOnTheWayAreTruncatedAndTheCountEndsOnTheTarget) {
    struct Case {
        int from, to;
        std::vector<std::string> shown;
        Color end;
    };
    // The end colour tells the direction: green for a rise, red for a fall, and white when start
    // and target are equal, where no other number appears.
    const Case cases[] = {
        {0, 10, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, Color::green()},
        {10, 0, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}, Color::red()},
        {5, 5, {"5"}, Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        GameObject& go = GameObject::Create("Number");
        auto& text = go.AddComponent<app::GameText>();
        // The static Play gets just the text and puts the counter on its object itself, since
        // nothing else here adds the one fetched on the next line.
        JumpingNumber::Play(&text, c.from, c.to, 0.5f, "{0}");
        auto& counter = *go.GetComponent<JumpingNumber>();
        EXPECT_EQ(text.color(), Color::white());  // at rest until the first step
        EXPECT_EQ(Count(counter, text), c.shown);
        EXPECT_EQ(text.color(), c.end);
        EXPECT_FLOAT_EQ(counter.currentNumber(), static_cast<float>(c.to));
    }
}

TEST_F(JumpingNumberTest, AFormatWrapsEveryValueAndAMissingTextDoesNothing) {
    GameObject& go = GameObject::Create("Number");
    auto& text = go.AddComponent<app::GameText>();
    auto& counter = go.AddComponent<JumpingNumber>();
    counter.format = "x{0}!";
    harness.Step();
    counter.Play(0, 2);
    EXPECT_EQ(text.text(), "x0!");
    harness.StepSeconds(1.0);
    EXPECT_EQ(text.text(), "x2!");
    JumpingNumber::Play(nullptr, 0, 1, 1.0f, "{0}");  // nothing to count on
}

TEST(TextWithDotMoveTest, TheDotsCycleEveryTwoSecondsAndKeepTheTextsWidth) {
    testing::EngineHarness harness;
    GameObject& go = GameObject::Create("Waiting");
    auto& text = go.AddComponent<app::GameText>();
    auto& dots = go.AddComponent<TextWithDotMove>();
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        // Two frames of 0.25 s make half a second per sample, so four samples cover one 2 s cycle
        // and eight show it twice. Spaces fill every state up to three characters.
        harness.StepFrames(2, 0.25);
        shown.push_back(text.text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{".  ", ".. ", "...", "   ", ".  ", ".. ", "...", "   "}));

    // Disabled and enabled again: the cycle goes on where it was.
    harness.StepFrames(2, 0.25);
    dots.SetEnabled(false);
    dots.SetEnabled(true);
    EXPECT_EQ(text.text(), ".  ");
    // A cycle begun anew would show one dot after half a second, as the first sample did. Two dots
    // prove that it went on.
    harness.StepFrames(2, 0.25);
    EXPECT_EQ(text.text(), ".. ");
}

TEST(TextWithDotMoveTest, NoDotsLeavesTheTextAlone) {
    testing::EngineHarness harness;
    GameObject& go = GameObject::Create("Waiting");
    go.SetActive(false);
    auto& text = go.AddComponent<app::GameText>();
    auto& dots = go.AddComponent<TextWithDotMove>();
    // Both settings are made while the object is inactive, so they are in place when it is first
    // enabled.
    dots.count = 0;
    dots.emptyWithWhiteSpace = false;
    go.SetActive(true);
    // Set after activation, so a later write by the component would show. The 3 s that follow are
    // longer than a full cycle.
    text.SetText("left alone");
    harness.StepSeconds(3.0);
    EXPECT_EQ(text.text(), "left alone");
}

}  // namespace
}  // namespace kestrow::ui
