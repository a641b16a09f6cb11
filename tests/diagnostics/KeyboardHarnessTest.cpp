// The keyboard test harness: keys by their code names at their run times, tested in the
// harness's order; the exception test leaves the frame, so the tests after it wait.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include "app/events/EventNames.h"
#include "diagnostics/ModuleTest.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "tests/diagnostics/DiagnosticsRig.h"

namespace kestrow::app {
namespace {

// Checks how a timed key is read from text, then drives a ModuleTest component with simulated key
// presses and a RunKeys component with timed steps. The fixture puts the harness on a game object
// and gathers what it causes: exception messages in `caught` and a count of tutorial events in
// `events`. Tests press keys through Press, then read those two fields or the log lines. A
// listener that writes into a test's own vector is removed before that vector goes out of scope.
TEST(KeyboardHarnessKeys, KeysAreNamedByTheirCodes) {
    struct Case {
        const char* text;
        std::optional<engine::KeyCode> key;
        double seconds;
        TimedPress::From from = TimedPress::From::Start;
    };
    const Case cases[] = {
        {"Alpha3@12", engine::KeyCode::Alpha3, 12.0},
        {"F1@home+2", engine::KeyCode::F1, 2.0, TimedPress::From::Home},
        {"K@battle+0.5", engine::KeyCode::K, 0.5, TimedPress::From::Battle},
        {"K@0.5", engine::KeyCode::K, 0.5},
        {"Escape@0", engine::KeyCode::Escape, 0.0},
        {"alpha3@1", std::nullopt, 0},  // names are exact
        {"None@1", std::nullopt, 0},
        {"Alpha3", std::nullopt, 0},
        {"Alpha3@-1", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto key = ParseTimedKey(c.text);
        // Stops the test on a mismatch, so `*c.key` below is read only when both sides hold a
        // value.
        ASSERT_EQ(key.has_value(), c.key.has_value()) << c.text;
        if (key) {
            EXPECT_EQ(key->key, *c.key) << c.text;
            // Exact comparison works because 12, 2, 0.5 and 0 have exact double values.
            EXPECT_EQ(key->seconds, c.seconds) << c.text;
            EXPECT_EQ(key->from, c.from) << c.text;
        }
    }
}

class KeyboardHarnessTest : public ::testing::Test, protected diagnostics_testing::DiagnosticsRig {
protected:
    KeyboardHarnessTest() {
        auto& object = engine::GameObject::Create("Harness");
        harness = &object.AddComponent<ModuleTest>();
        harness->SetContext(facade->context(), states);
        // The harness sends its event with an untyped body, as an object event of the table travels.
        harness->eventName = app::event::names::BattleTutorialEvent::SHOW_TOP_TIP.name;
        // The token is kept because the destructor needs it to take this listener off again.
        token = client.engine().logListeners()->AddExceptionListener(
            [this](std::string_view message, std::string_view) { caught.emplace_back(message); });
        bus().Register(
            app::event::names::BattleTutorialEvent::SHOW_TOP_TIP,
            framework::Callback<const framework::Body&>([this](const framework::Body&) { ++events; }));
    }
    // The listener writes to `caught` through `this`, so it has to go before the fixture's fields
    // are destroyed.
    ~KeyboardHarnessTest() override { client.engine().logListeners()->RemoveExceptionListener(token); }
    // Puts all the keys down before a single step, so the harness meets them together, then lifts
    // them before a second step. Without the release, a later Press of the same key would not be a
    // new press.
    void Press(std::initializer_list<engine::KeyCode> keys) {
        for (auto key : keys) {
            client.engine().input().PressKey(key);
        }
        Step(0.1);
        for (auto key : keys) {
            client.engine().input().ReleaseKey(key);
        }
        Step(0.1);
    }

    ModuleTest* harness = nullptr;
    engine::ListenerToken token = 0;
    std::vector<std::string> caught;
    int events = 0;
};

TEST_F(KeyboardHarnessTest, TheExceptionTestLeavesTheFrameBeforeTheEventTest) {
    // Both keys are down in the same step. The exception test comes first and throws, so the event
    // test is not reached and `events` stays 0.
    Press({engine::KeyCode::Alpha3, engine::KeyCode::Alpha4});
    // Comparing the whole vector also proves that the message came once and not again in the
    // release step.
    EXPECT_EQ(caught, std::vector<std::string>{std::string(ModuleTest::kTestException)});
    EXPECT_EQ(events, 0);
    Press({engine::KeyCode::Alpha4});
    EXPECT_EQ(events, 1) << "the next frame runs normally";
    // With the name empty, the same key must send nothing, so the count stays at the 1 reached
    // above.
    harness->eventName.clear();
    Press({engine::KeyCode::Alpha4});
    EXPECT_EQ(events, 1) << "no event name, no event";
}

// A key timed from home counts its seconds from home first showing, however long the way there.
TEST_F(KeyboardHarnessTest, AKeyTimedFromHomeWaitsForHome) {
    std::vector<std::string> pressed;
    const auto listener = client.engine().logListeners()->AddLogListener(
        [&pressed](engine::LogSeverity, std::string_view line, std::string_view) {
            if (line.starts_with("run: key ")) {
                pressed.emplace_back(line);
            }
        });
    auto& keys = engine::GameObject::Create("Keys").AddComponent<RunKeys>();
    keys.SetKeys({TimedKey{engine::KeyCode::F2, 0.5, TimedPress::From::Home},
                  TimedKey{engine::KeyCode::F3, 0.0, TimedPress::From::Start}});
    bool home = false;
    // The lambda reads the local `home` by reference, so setting the variable later is what brings
    // the client home for these keys.
    keys.anchors().SetAtHome([&home] { return home; });
    // Ten steps of 0.1 make one second, twice the half second F2 waits. Were F2 timed from the
    // start, it would have been pressed by now.
    for (int i = 0; i < 10; ++i) {
        Step(0.1);
    }
    ASSERT_EQ(pressed.size(), 1u) << "only the key timed from the start";
    EXPECT_TRUE(pressed[0].starts_with("run: key F3")) << pressed[0];
    home = true;
    // This step lets the keys notice home. The next 0.3 still falls short of F2's 0.5 seconds, and
    // the 0.3 after that passes it.
    Step(0.1);
    Step(0.3);
    EXPECT_EQ(pressed.size(), 1u) << "half a second after home, not after the start";
    Step(0.3);
    // An assert, since the next line indexes the second entry.
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_TRUE(pressed[1].starts_with("run: key F2")) << pressed[1];
    client.engine().logListeners()->RemoveLogListener(listener);
}

TEST_F(KeyboardHarnessTest, TheBattleResultTestsAreRefusedWhileABattleRuns) {
    std::vector<std::string> lines;
    const auto listener = client.engine().logListeners()->AddLogListener(
        [&lines](engine::LogSeverity, std::string_view line, std::string_view) { lines.emplace_back(line); });
    // The state is set by hand: Alpha1 meets a running battle and is refused, then K is pressed in
    // the hall state.
    states->state = GameStateId::Gameplay;
    Press({engine::KeyCode::Alpha1});
    states->state = GameStateId::MainUI;
    Press({engine::KeyCode::K});
    client.engine().logListeners()->RemoveLogListener(listener);
    std::vector<std::string> harnessLines;
    for (const auto& line : lines) {
        // Other parts of the client may log too, so only lines with the harness's prefix are kept.
        // The single expected line is Alpha1's refusal; K must add none.
        if (line.starts_with("Keyboard test:")) {
            harnessLines.push_back(line);
        }
    }
    EXPECT_EQ(harnessLines,
              (std::vector<std::string>{
                  "Keyboard test: the result ranking test is refused while a battle loads or runs"}))
        << "in the hall the result test runs";
}

}  // namespace
}  // namespace kestrow::app

#endif
