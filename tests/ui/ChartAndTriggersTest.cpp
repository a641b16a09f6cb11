// The radar chart's polygons and corner titles, and the animation trigger components.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILineRenderer.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/PolygonChart.h"
#include "ui/UIAnimator.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::ui::UILineRenderer;
using engine::ui::testing::Near;

// The tests build small object trees by hand and check what the components leave behind: line
// points, title placement and recorded animator calls. The chart fixture wires a PolygonChart
// while its object is inactive, and each chart test then drives it through SetData. The trigger
// tests work through a call log that is emptied on reading, so an expectation covers only the
// calls made since the log was last read. In both halves components are configured before their
// object is activated, because enabling already acts on the settings.
class PolygonChartTest : public engine::ui::testing::UiTest {
protected:
    PolygonChartTest() {
        auto& rect = Child("Chart", {300, 300});
        rect.gameObject().SetActive(false);  // wakes once it is wired
        chart = &rect.gameObject().AddComponent<PolygonChart>();
        chart->bgLine = engine::Handle<UILineRenderer>(&Line("Outline"));
        // One line per guide; at radius 100 the first test expects them at 25, 50 and 75.
        for (int i = 0; i < 3; ++i) {
            chart->bgLineDecoration.emplace_back(&Line("Guide"));
        }
        chart->dataLine = engine::Handle<UILineRenderer>(&Line("Data"));
        auto& root = Child("Titles", {300, 300});
        auto& templ = Child("Title", {10, 10}, &root).gameObject().AddComponent<Text>();
        templ.SetFontSize(20);
        chart->vertexTextTemplate = engine::Handle<Text>(&templ);
        chart->vertexTextRoot = engine::Handle<engine::Transform>(&root.transform());
        chart->gameObject().SetActive(true);
    }
    UILineRenderer& Line(const std::string& name) {
        return Child(name, {300, 300}).gameObject().AddComponent<UILineRenderer>();
    }
    // Points are relative to the chart's centre, so a point's length is its distance from there.
    // The index is checked by at(), which throws if the line has too few points.
    static float Radius(const UILineRenderer& line, std::size_t corner) {
        return line.points().at(corner).magnitude();
    }

    PolygonChart* chart = nullptr;
    const std::vector<std::string> four{"ATTACK", "DEFENCE", "SPEED", "RANGE"};
};

TEST_F(PolygonChartTest, FourCornersRunCounterClockwiseFromTheTopWithGuidesAtQuarters) {
    // At radius 100 these put the data corners 100, 50, 0 and 25 from the centre, each in the
    // direction of its outline corner.
    const std::vector<float> fractions{1.0f, 0.5f, 0.0f, 0.25f};
    chart->SetData(four, fractions, 100.0f);
    const auto& outline = chart->bgLine->points();
    ASSERT_EQ(outline.size(), 5u) << "closed: the last point repeats the first";
    // With four corners each step turns 90 degrees from the top: corner 1 is at the left, corner 2
    // at the bottom, corner 3 at the right.
    const Vector2 corners[] = {{0, 100}, {-100, 0}, {0, -100}, {100, 0}, {0, 100}};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(Near(corners[i], outline[i]));
    }
    // Guide k has radius 100 x (k + 1) / 4. Corner 1 stands for the whole polygon here.
    const float guides[] = {25.0f, 50.0f, 75.0f};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(Radius(*chart->bgLineDecoration[k].Get(), 1), guides[k], 1e-4f);
    }
    const UILineRenderer& data = *chart->dataLine.Get();
    EXPECT_TRUE(Near({0, 100}, data.points()[0])) << "a fraction of 1 lies on the outline";
    EXPECT_TRUE(Near({-50, 0}, data.points()[1]));
    EXPECT_TRUE(Near({0, 0}, data.points()[2])) << "a fraction of 0 at the centre";

    ASSERT_EQ(chart->vertexTexts().size(), 4u);
    EXPECT_FALSE(chart->vertexTextTemplate->gameObject().activeSelf());
    // The pivot is the side of the title that faces the centre, so the text extends outwards. The
    // left title has pivot x 1, which puts its right edge at x = -110.
    const Vector2 pivots[] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};  // top, left, bottom, right
    // Titles stand 10 units beyond the outline's radius of 100.
    const Vector2 places[] = {{0, 110}, {-110, 0}, {0, -110}, {110, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(four[i]);
        const Text& title = *chart->vertexTexts()[i].Get();
        EXPECT_TRUE(title.gameObject().activeSelf());
        EXPECT_EQ(title.rectTransform().pivot(), pivots[i]);
        EXPECT_TRUE(Near(places[i], title.rectTransform().anchoredPosition()));
    }
}

TEST_F(PolygonChartTest, TitlesAreReusedAndFewerThanThreeDrawNoOutline) {
    // This call leaves an outline of radius 100 and four titles, the state that the shorter call
    // below is checked against.
    chart->SetData(four, std::vector<float>{1, 1, 1, 1}, 100.0f);
    const Text* first = chart->vertexTexts()[0].Get();
    const std::vector<std::string> two{"ATTACK", "SPEED"};
    const std::vector<float> values{3, 1};
    // This overload gives each value its own maximum: 3 / 6 x 80 = 40 and 1 / 4 x 80 = 20. With
    // two corners the second lies opposite the top, hence (0, -20).
    const std::vector<float> maxima{6, 4};
    chart->SetData(two, values, maxima, 80.0f);
    // The list doesn't shrink with the data; entries beyond the second stay in it with their
    // objects inactive.
    ASSERT_EQ(chart->vertexTexts().size(), 4u);
    EXPECT_EQ(chart->vertexTexts()[0].Get(), first);
    EXPECT_FALSE(chart->vertexTexts()[2]->gameObject().activeSelf()) << "surplus titles hidden";
    EXPECT_NEAR(Radius(*chart->bgLine.Get(), 0), 100.0f, 1e-4f) << "the outline keeps the earlier call's";
    const UILineRenderer& data = *chart->dataLine.Get();
    // Two corners plus the closing point: the data line is drawn even where the outline is not.
    ASSERT_EQ(data.points().size(), 3u);
    EXPECT_TRUE(Near({0, 40}, data.points()[0])) << "3 of 6 at radius 80";
    EXPECT_TRUE(Near({0, -20}, data.points()[1]));
    // Counts must match: four titles with two fractions are refused, and so are two values with
    // one maximum.
    EXPECT_THROW(chart->SetData(four, std::vector<float>{1, 1}, 100.0f), std::invalid_argument);
    EXPECT_THROW(chart->SetData(two, values, std::vector<float>{1}, 80.0f), std::invalid_argument);
}

TEST_F(PolygonChartTest, TheLineDrawsOneQuadPerSegment) {
    UILineRenderer& line = Line("Line");
    line.SetLineThickness(4.0f);
    // Three segments, the middle one without length. The other two give four vertices each, eight
    // in all.
    const std::vector<Vector2> points{{0, 0}, {10, 0}, {10, 0}, {10, 10}};
    line.SetPoints(points);
    // The mesh is read only after a frame has run, since SetPoints comes before the rebuild.
    Update();
    const auto& v = line.canvasRenderer().mesh().vertices;
    ASSERT_EQ(v.size(), 8u) << "a repeated point draws nothing";
    // A thickness of 4 puts 2 on each side of the segment, so the first quad spans (0, -2) to (10,
    // 2), and vertices 0 and 2 are its opposite corners.
    EXPECT_TRUE(Near({0, -2}, {v[0].position.x, v[0].position.y}));
    EXPECT_TRUE(Near({10, 2}, {v[2].position.x, v[2].position.y}));
}

// A controller with a "Play" and a "Stop" trigger and one layer of two clips.
std::shared_ptr<engine::animation::RuntimeAnimatorController> Controller() {
    using namespace engine::animation;
    auto controller = std::make_shared<RuntimeAnimatorController>();
    controller->parameters = {{"Play", AnimatorControllerParameterType::Trigger},
                              {"Stop", AnimatorControllerParameterType::Trigger}};
    controller->clips = {std::make_shared<AnimationClip>(AnimationClip{"Pulse", 1.0f, false}),
                         std::make_shared<AnimationClip>(AnimationClip{"Idle", 1.0f, true})};
    // Each state bears the name of its clip. Pulse comes first, and it is the state that the tests
    // below expect to see played on layer 0.
    controller->layers = {{"Base", {{"Pulse", "", "Pulse"}, {"Idle", "", "Idle"}}}};
    return controller;
}

class UIAnimatorTriggerTest : public engine::ui::testing::UiTest {
protected:
    // Recording is switched on before the test body runs, so calls made during setup are logged
    // too and have to be discarded with Calls().
    UIAnimatorTriggerTest() { harness.engine().calls().SetEnabled(true); }
    // The object is returned inactive, so that a test can add and configure its trigger component
    // first; activating it is left to the test.
    engine::GameObject& Animated(bool withController = true) {
        engine::GameObject& go = engine::GameObject::Create("Badge");
        go.SetActive(false);
        if (withController) {
            go.AddComponent<engine::animation::Animator>().SetRuntimeAnimatorController(Controller());
        }
        return go;
    }
    // Reading takes the lines out of the log, so a second call returns only what was logged in
    // between.
    std::vector<std::string> Calls() { return harness.engine().calls().TakeLines(); }
};

TEST_F(UIAnimatorTriggerTest, EnablingFiresOnceAndTheIntervalAgain) {
    engine::GameObject& go = Animated();
    auto& trigger = go.AddComponent<UIAnimatorTrigger>();
    // With useReset off the trigger goes through SetTrigger. The next test leaves the flag at its
    // default and sees Play(Pulse) instead.
    trigger.useReset = false;
    trigger.useInterval = true;
    trigger.triggerInterval = 0.5f;
    Calls();
    go.SetActive(true);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Badge: Animator.SetTrigger(Play)"});
    // 1.1 seconds hold the half-second marks 0.5 and 1.0, with a margin so that rounding can't
    // drop the second.
    harness.StepSeconds(1.1);
    EXPECT_EQ(Calls().size(), 2u) << "every half second";
    // The flag takes effect on the running component, without enabling it again; otherwise three
    // seconds would have held several more triggers.
    trigger.useInterval = false;
    harness.StepSeconds(3.0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(UIAnimatorTriggerTest, AnInactiveConditionObjectStopsEveryTrigger) {
    engine::GameObject& go = Animated();
    auto& trigger = go.AddComponent<UIAnimatorTrigger>();
    trigger.useInterval = true;
    engine::GameObject& gate = engine::GameObject::Create("Gate");
    gate.SetActive(false);
    trigger.conditionObjs.emplace_back(&gate);
    Calls();
    go.SetActive(true);
    // The closed gate has to hold back both the trigger on enabling and the repeats during these
    // three seconds.
    harness.StepSeconds(3.0);
    EXPECT_TRUE(Calls().empty());
    gate.SetActive(true);
    harness.StepSeconds(0.5);
    // Exactly one line is expected for the half second and this direct call together, so opening
    // the gate doesn't make up for the triggers held back.
    trigger.Trigger();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Badge: Animator.Play(Pulse) -> layer 0"});
    EXPECT_FLOAT_EQ(
        go.GetComponent<engine::animation::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f)
        << "the clip restarts";
}

TEST_F(UIAnimatorTriggerTest, WithoutTheEnableTriggerTheEndOfTheClipShows) {
    engine::GameObject& go = Animated();
    auto& trigger = go.AddComponent<UIAnimatorTrigger>();
    trigger.onEnableTrigger = false;
    Calls();
    go.SetActive(true);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Badge: Animator.Play(Pulse) -> layer 0"});
    // A normalized time of 1 is the end of the clip, where the restart in the previous test gives
    // 0.
    EXPECT_FLOAT_EQ(
        go.GetComponent<engine::animation::Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f)
        << "the final pose, and no trigger";
}

TEST_F(UIAnimatorTriggerTest, ThePlainFrontRemembersOnlyWhatItFired) {
    engine::GameObject& bare = Animated(false);
    auto& none = bare.AddComponent<UIAnimator>();
    bare.SetActive(true);
    none.Play();
    EXPECT_EQ(none.lastTrigger(), "") << "no controller: nothing remembered";

    engine::GameObject& go = Animated();
    auto& animator = go.AddComponent<UIAnimator>();
    go.SetActive(true);
    animator.Stop();
    EXPECT_EQ(animator.lastTrigger(), "Stop");
    go.SetActive(false);
    EXPECT_EQ(animator.lastTrigger(), "") << "emptied when disabled";

    // The component is added while the object is inactive. Its flag works as a one-shot button:
    // the next update fires triggerName and clears the flag.
    auto& test = go.AddComponent<UIAnimatorTest>();
    go.SetActive(true);
    test.triggerName = "Play";
    test.activeTrigger = true;
    // Drops what activation logged, so that only the update's own call is compared.
    Calls();
    Update();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Badge: Animator.SetTrigger(Play)"});
    EXPECT_FALSE(test.activeTrigger);
}

}  // namespace
}  // namespace kestrow::ui
