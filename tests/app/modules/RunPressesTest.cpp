// The run driver's timed presses: what a press argument reads as, which object a path names, what
// a press says when it comes and which presses a player could not make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

// The argument splits at its last "@": "Box@1@2" reads as the path "Box@1" at 2 s. What follows
// must be a whole number of seconds, zero or more, with nothing after it, or "battle+" or "home+"
// and then such a number.
TEST(RunPresses, APressArgumentIsAPathOfNamesAndATimeOfZeroOrMore) {
    struct Case {
        const char* text;
        bool valid;
        const char* path;
        double seconds;
    };
    // Refused rows leave path and seconds at filler values, since the loop reads those columns
    // only for a row that parsed. An empty name anywhere in the path refuses the argument, so a
    // leading or doubled slash fails as "@3" does.
    const Case cases[] = {
        {"BtnOK@20", true, "BtnOK", 20.0},
        {"Home/BtnShop@1.5", true, "Home/BtnShop", 1.5},
        {"Box@1@2", true, "Box@1", 2.0},
        {"BtnOK@0", true, "BtnOK", 0.0},
        {"BtnOK", false, "", 0},
        {"@3", false, "", 0},
        {"BtnOK@", false, "", 0},
        {"BtnOK@-1", false, "", 0},
        {"BtnOK@2s", false, "", 0},
        {"Home//BtnOK@1", false, "", 0},
        {"/BtnOK@1", false, "", 0},
        {"BtnOK@nan", false, "", 0},
        {"Fire@battle+6", true, "Fire", 6.0},
        {"Fire@battle+", false, "", 0},
        {"Fire@battle-1", false, "", 0},
        {"HomeView/BtnShop@home+2", true, "HomeView/BtnShop", 2.0},
        {"HomeView/BtnShop@home+", false, "", 0},
        {"HomeView/BtnShop@home+battle+1", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto press = ParseTimedPress(c.text);
        // The assertion ends the whole test at the first row whose validity differs, so the trace
        // above it is what tells which argument failed. Past it, a parsed press is known to belong
        // to a valid row.
        ASSERT_EQ(press.has_value(), c.valid);
        if (press) {
            EXPECT_EQ(press->path, c.path);
            EXPECT_DOUBLE_EQ(press->seconds, c.seconds);
            // The expected origin is read back from the argument instead of a column of its own.
            // This works while no path in the table holds "battle+" or "home+"; the search is
            // case-sensitive, so "HomeView" does not count as home.
            const std::string_view text(c.text);
            const auto from = text.find("battle+") != std::string_view::npos ? TimedPress::From::Battle
                              : text.find("home+") != std::string_view::npos ? TimedPress::From::Home
                                                                             : TimedPress::From::Start;
            EXPECT_EQ(press->from, from);
        }
    }
}

// A drag is a press argument followed by ":x,y" and, if wanted, ":hold". In
// "JoystickView/Joystick@battle+1:0,150:4" the press part comes 1 s into the battle, the move is
// (0, 150) and the hold 4 s.
TEST(RunPresses, ADragArgumentAddsAMoveAndAnOptionalHold) {
    struct Case {
        const char* text;
        bool valid;
        const char* path;
        double seconds;
        engine::Vector2 move;
        double hold;
    };
    const Case cases[] = {
        {"JoystickView/Joystick@battle+1:0,150:4", true, "JoystickView/Joystick", 1.0, {0, 150}, 4.0},
        {"Pad@2.5:-30.5,0", true, "Pad", 2.5, {-30.5f, 0}, 1.0},
        {"Pad@2", false, "", 0, {}, 0},
        {"Pad@2:10", false, "", 0, {}, 0},
        {"Pad@2:10,", false, "", 0, {}, 0},
        {"Pad@2:10,5:0", false, "", 0, {}, 0},
        {"Pad@2:10,5:-1", false, "", 0, {}, 0},
        {"Pad@2:a,5", false, "", 0, {}, 0},
        {"@2:10,5", false, "", 0, {}, 0},
        {"Pad@x:10,5", false, "", 0, {}, 0},
        {"Pad@2:10,5:battle+1", false, "", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto drag = ParseTimedDrag(c.text);
        ASSERT_EQ(drag.has_value(), c.valid);
        if (drag) {
            EXPECT_EQ(drag->press.path, c.path);
            EXPECT_DOUBLE_EQ(drag->press.seconds, c.seconds);
            EXPECT_EQ(drag->move, c.move);
            EXPECT_DOUBLE_EQ(drag->hold, c.hold);
        }
    }
}

// The first "=" has to be found before the press part is split at "@". In "Input@1=a=b @c" the
// press is "Input@1" and the text "a=b @c"; splitting the whole argument at its last "@" would
// take "c" for the time. An empty text is refused.
TEST(RunPresses, ATypingArgumentIsAPressWithTheTextAfterTheFirstEqualsSign) {
    const struct {
        const char* text;
        bool valid;
        const char* path;
        const char* typed;
    } cases[] = {
        {"ChatView/Input@home+2=Hello", true, "ChatView/Input", "Hello"},
        {"Input@1=a=b @c", true, "Input", "a=b @c"},  // the text keeps its own "=" and "@"
        {"Input@1=", false, "", ""},
        {"Input@1", false, "", ""},
        {"Input=Hello", false, "", ""},
        {"Input@x=Hello", false, "", ""},
        {"@1=Hello", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto press = ParseTimedTyping(c.text);
        ASSERT_EQ(press.has_value(), c.valid);
        if (press) {
            EXPECT_EQ(press->path, c.path);
            EXPECT_EQ(press->typed, c.typed);
        }
    }
}

// Both buttons share a name on purpose, and the one under Home is created first, which makes it
// the first namesake and the one under Box the second. The expectations with #N rest on this
// order.
TEST(RunPresses, APathNamesTheFirstActiveObjectWhoseAncestorsHoldTheOtherNamesInOrder) {
    kestrow::testing::EngineHarness harness;
    auto& home = engine::ui::RectTransform::Create("Home");
    auto& panel = engine::ui::RectTransform::Create("Panel", &home);
    auto& homeOk = engine::ui::RectTransform::Create("BtnOK", &panel);
    auto& box = engine::ui::RectTransform::Create("Box");
    auto& boxOk = engine::ui::RectTransform::Create("BtnOK", &box);

    EXPECT_EQ(FindPressTarget("Home/BtnOK"), &homeOk.gameObject()) << "ancestors need not be the parent";
    EXPECT_EQ(FindPressTarget("Box/BtnOK"), &boxOk.gameObject());
    // For the button under Panel the chain outwards is Panel, then Home. This path asks for Home
    // as the nearer one and Panel outside it, so it matches nothing, while "Home/BtnOK" may skip
    // over Panel.
    EXPECT_EQ(FindPressTarget("Panel/Home/BtnOK"), nullptr) << "nearest ancestor last";
    EXPECT_EQ(FindPressTarget("Home/Panel"), &panel.gameObject());
    EXPECT_EQ(FindPressTarget("BtnOK#2"), &boxOk.gameObject()) << "#N takes the N-th of the namesakes";
    EXPECT_EQ(FindPressTarget("BtnOK#1"), FindPressTarget("BtnOK"));
    EXPECT_EQ(FindPressTarget("BtnOK#3"), nullptr);
    // Two objects are called BtnOK, but only one of them has Home above it, so the path as a whole
    // has no second match. The number is applied after the ancestors have been matched.
    EXPECT_EQ(FindPressTarget("Home/BtnOK#2"), nullptr) << "counted among the objects the whole path names";
    // Comes after the lookups that expect the button under Box, because switching the parent off
    // also takes its children out of the search, though the button itself was not touched.
    box.gameObject().SetActive(false);
    EXPECT_EQ(FindPressTarget("Box/BtnOK"), nullptr) << "inactive objects are never pressed";
    EXPECT_EQ(FindPressTarget("Missing"), nullptr);
}

// A screen of 1920 x 1080 with a button, a banner drawn over its right half, a button off the
// screen and a hidden one: what a player could press and what not.
struct PressScreen {
    // Builds what a press needs to hit something: a canvas with a raycaster, an event system with
    // its input module, and images. Positions count from the canvas centre, so BtnFar at 1200 lies
    // beyond the right edge at 960. BtnShop spans 300 to 500 and Banner 300 to 700 with more
    // height, so no part of BtnShop is left free.
    PressScreen() {
        auto& canvas = engine::ui::Canvas::Create("UI");
        root = &canvas.rectTransform();
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& events = engine::GameObject::Create("EventSystem");
        events.AddComponent<engine::ui::StandaloneInputModule>();
        events.AddComponent<engine::ui::EventSystem>();
        Place(canvas.rectTransform(), "BtnOK", {-400.0f, 0.0f}, {200.0f, 100.0f});
        Place(canvas.rectTransform(), "BtnShop", {400.0f, 0.0f}, {200.0f, 100.0f});
        Place(canvas.rectTransform(), "Banner", {500.0f, 0.0f}, {400.0f, 300.0f});
        Place(canvas.rectTransform(), "BtnFar", {1200.0f, 0.0f}, {200.0f, 100.0f});
        Place(canvas.rectTransform(), "BtnHidden", {0.0f, 300.0f}, {200.0f, 100.0f}).SetActive(false);
        // Brings the canvas up to date with the rectangles just placed. A test that places more
        // objects afterwards has to call this again before it checks them.
        engine::ui::Canvas::ForceUpdateCanvases();
    }
    // Points at the canvas's own rect transform, which the scene owns, so tests can place further
    // objects on the same canvas.
    engine::ui::RectTransform* root = nullptr;
    // Siblings are drawn in the order of creation, so each call puts its object in front of the
    // earlier ones; the order of calls decides what covers what. The image gives the raycaster
    // something to hit. The object is returned so a caller can switch it off or add a component.
    static engine::GameObject& Place(engine::ui::RectTransform& parent, const char* name, engine::Vector2 at,
                                     engine::Vector2 size) {
        auto& rect = engine::ui::RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>();
        return rect.gameObject();
    }
};

// The check looks further than FindPressTarget, which gives null both for an inactive object and
// for an unknown name: here the two have different reasons. An empty refusal means the press can
// be made.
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
        // The target is set whenever an active object was found, even if the press is refused:
        // BtnFar and BtnShop come back with both a target and a reason. A caller must therefore go
        // by the refusal, not by the pointer.
        EXPECT_EQ(check.target != nullptr,
                  std::string_view(c.refusal) != "not found" && std::string_view(c.refusal) != "inactive")
            << c.path;
    }
}

// A drag starts where a player would put a finger on a large area: its centre, or when something in
// front covers that, the free point nearest the centre; an area covered whole is refused as a press.
TEST(RunPresses, ADragStartsOnTheFreePointOfItsAreaNearestTheCentre) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    // A pad whose left part, its centre included, a stick drawn later covers.
    PressScreen::Place(*screen.root, "Pad", {0.0f, -300.0f}, {800.0f, 200.0f});
    // Pad spans -400 to 400 across and Stick -400 to 100, at the same height. Pad's centre at 0 is
    // therefore covered and only its strip from 100 to 400 is free.
    PressScreen::Place(*screen.root, "Stick", {-150.0f, -300.0f}, {500.0f, 200.0f});
    // Pad and Stick were placed after the screen's constructor had updated the canvases, so they
    // need an update of their own before anything is checked against them.
    engine::ui::Canvas::ForceUpdateCanvases();
    harness.Step();

    EXPECT_EQ(CheckPressTarget("Pad").refusal, "covered by Stick") << "a press keeps to the centre";
    const PressCheck drag = CheckDragTarget("Pad");
    ASSERT_EQ(drag.refusal, "");
    auto* events = engine::ui::EventSystem::current();
    ASSERT_NE(events, nullptr);
    // Casts a ray of its own at the returned point and looks at the front hit, so the result does
    // not rest on the check's own word that the point is free.
    engine::ui::PointerEventData pointer(events);
    pointer.position = drag.at;
    std::vector<engine::ui::RaycastResult> hits;
    events->RaycastAll(pointer, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), "Pad") << "the finger lands on the pad itself";
    // Just past the stick's right edge, level with the centre.
    const engine::Vector2 centre = PressPoint(*FindPressTarget("Pad"));
    const engine::Vector2 stick = PressPoint(*FindPressTarget("Stick"));
    // The two centres lie 150 canvas units apart, so their distance in pixels gives the scale. The
    // bounds below then hold whatever size the harness gives its screen. Stick's right edge is 100
    // units to the right of Pad's centre.
    const float pixelsPerUnit = (centre.x - stick.x) / 150.0f;
    const float stickRight = centre.x + 100.0f * pixelsPerUnit;
    EXPECT_GT(drag.at.x, stickRight);
    EXPECT_LT(drag.at.x, stickRight + 40.0f * pixelsPerUnit) << "a step of the search past the edge at most";
    // Free points exist at the whole height of the strip, but the nearest to the centre is level
    // with it. A search that took just the first free point could land well above or below.
    EXPECT_NEAR(drag.at.y, centre.y, 10.0f * pixelsPerUnit);

    EXPECT_EQ(CheckDragTarget("BtnShop").refusal, "covered by Banner") << "no part of it shows";
    EXPECT_EQ(CheckDragTarget("BtnFar").refusal, "outside the canvas");
}

TEST(RunPresses, EachPressSaysWhatItPressedAndARefusedOneEndsTheRunWithItsLine) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    std::vector<std::string> refusals;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    presses.SetOnRefused([&](std::string line) { refusals.push_back(std::move(line)); });
    // All three are due at once, yet they are handled in the order of the list. BtnShop stands
    // behind the refused BtnFar, so a third line would show that the run had gone on.
    presses.SetPresses({{"BtnOK", 0.0}, {"BtnFar", 0.0}, {"BtnShop", 0.0}});
    EXPECT_TRUE(presses.pending());
    for (int i = 0; i < 6; ++i) {
        harness.Step();
    }
    ASSERT_EQ(lines.size(), 2u);
    // A reverse search limited to position 0 tests for a prefix, and leaves out the rest of the
    // line, which follows "at".
    EXPECT_EQ(lines[0].rfind("run: pressed BtnOK at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("run: cannot press BtnFar: outside the canvas at ", 0), 0u) << lines[1];
    // The refusal callback gets the bare reason, without the "run: " in front and the "at" part
    // behind that the report line carries.
    EXPECT_EQ(refusals, std::vector<std::string>{"cannot press BtnFar: outside the canvas"});
    EXPECT_TRUE(engine::Engine::Current().quitRequested()) << "the run ends at the refused press";
    EXPECT_FALSE(presses.pending()) << "nothing more is pressed";
}

// A battle's presses let a button that went away go with a line and press on: the run goes on.
TEST(RunPresses, ALetGoPressOfAButtonThatCannotBePressedIsSkippedAndTheRunGoesOn) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    std::vector<std::string> refusals;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    presses.SetOnRefused([&](std::string line) { refusals.push_back(std::move(line)); });
    // Changes what a refusal does: the line reads "let go of" instead of "cannot press", the
    // refusal callback is not called, no quit is asked for and the next press in the list takes
    // its turn.
    presses.SetLetGo(true);
    // The button that cannot be pressed comes first, so the press of BtnOK after it proves that
    // the list was carried on with.
    presses.SetPresses({{"BtnFar", 0.0}, {"BtnOK", 0.0}});
    for (int i = 0; i < 6; ++i) {
        harness.Step();
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("run: let go of BtnFar: outside the canvas at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("run: pressed BtnOK at ", 0), 0u) << lines[1];
    EXPECT_TRUE(refusals.empty());
    EXPECT_FALSE(engine::Engine::Current().quitRequested());
    EXPECT_FALSE(presses.pending());
}

// A press with a text types it once the pressed field has the keyboard; the next press waits for
// it. A field that never takes the keyboard ends the run.
TEST(RunPresses, APressWithATextTypesItIntoTheFocusedFieldBeforeTheNextPress) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& field = PressScreen::Place(*screen.root, "Input", {0.0f, -300.0f}, {400.0f, 80.0f})
                      .AddComponent<engine::ui::InputField>();
    // Label has an image but no input field, so it can be pressed but has nothing to type into.
    // BtnHidden lies on the same spot and does not get in the way, being inactive.
    PressScreen::Place(*screen.root, "Label", {0.0f, 300.0f}, {400.0f, 80.0f});
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    std::vector<std::string> refusals;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    presses.SetOnRefused([&](std::string line) { refusals.push_back(std::move(line)); });
    TimedPress typing{"Input", 0.0};
    typing.typed = "gg all";
    TimedPress label{"Label", 0.0};
    label.typed = "lost";
    // The three times are all 0, so nothing but the wait for the typed text can keep BtnOK behind
    // it. Label goes last because its failure ends the run.
    presses.SetPresses({typing, {"BtnOK", 0.0}, label});
    for (int i = 0; i < 8; ++i) {
        harness.Step();
    }
    // At least three, not exactly three: by now Label may have added a line of its own, and only
    // the first three are fixed in order.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("run: pressed Input at ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("run: typed \"gg all\" into Input at ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("run: pressed BtnOK at ", 0), 0u) << lines[2];
    EXPECT_EQ(field.text(), "gg all");
    // Further frames let the run find that Label takes no text. The press on it can succeed, so
    // the refusal comes from the typing step and reads "cannot type into" instead of "cannot
    // press".
    for (int i = 0; i < 4; ++i) {
        harness.Step();
    }
    EXPECT_EQ(refusals, std::vector<std::string>{"cannot type into Label: no text field"});
    EXPECT_TRUE(engine::Engine::Current().quitRequested());
    EXPECT_FALSE(presses.pending());
}

// A drag touches the centre, reaches its full distance after 0.2 s, holds and lifts at its hold
// time; a press counted from the battle waits for it.
TEST(RunPresses, ADragMovesItsFingerHoldsAndLiftsAndBattleTimesWaitForTheBattle) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    bool inBattle = false;
    presses.SetInBattle([&] { return inBattle; });
    // The drag is due 0.5 s into the battle and the press at 0.1 s, so the press comes first
    // although the drag is handed over before it. The two lists are set separately and share the
    // battle's clock.
    presses.SetDrags({TimedDrag{{"BtnOK", 0.5, TimedPress::From::Battle}, {40, -20}, 0.6}});
    presses.SetPresses({{"BtnOK", 0.1, TimedPress::From::Battle}});
    auto& input = engine::Engine::Current().input();
    const engine::Vector2 centre = PressPoint(*FindPressTarget("BtnOK"));
    // Ten frames of 0.1 s make 1 s, more than either delay. Times counted from the start of the
    // run would have come due within this loop.
    for (int i = 0; i < 10; ++i) {
        harness.Step(0.1);
    }
    EXPECT_TRUE(lines.empty()) << "nothing before the battle";
    EXPECT_TRUE(presses.pending());
    inBattle = true;
    harness.Step(0.1);  // the battle's first frame: its clock starts
    harness.Step(0.1);
    harness.Step(0.1);
    // The battle's clock reads about 0.2 s here: past the press at 0.1 s and short of the drag at
    // 0.5 s, so there is just one line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("run: pressed BtnOK at ", 0), 0u) << lines[0];
    std::vector<engine::Vector2> fingerAt;
    // Twelve frames cover the rest of the wait and the 0.6 s hold. The loop leaves as soon as
    // nothing is pending, and the bound keeps a drag that does not lift from hanging the test.
    for (int i = 0; i < 12 && presses.pending(); ++i) {
        harness.Step(0.1);
        for (const engine::Touch& touch : input.touches()) {
            // A drag uses finger 1 unless it was given another. Filtering by it keeps any other
            // touch out of the samples.
            if (touch.fingerId == 1) {
                fingerAt.push_back(touch.position);
            }
        }
    }
    ASSERT_GE(fingerAt.size(), 3u);
    EXPECT_EQ(fingerAt.front(), centre) << "the touch comes at the centre";
    // Samples are 0.1 s apart and the first is the touch itself, so the third is 0.2 s into the
    // drag. The move is added to the touch position as it stands: 40 to x and -20 to y.
    EXPECT_NEAR(fingerAt[2].x, centre.x + 40, 1e-3f) << "the whole move after 0.2 s";
    EXPECT_NEAR(fingerAt[2].y, centre.y - 20, 1e-3f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("run: dragged BtnOK by (40, -20) at ", 0), 0u) << lines[1];
    EXPECT_FALSE(presses.pending());
}

// A held drag (a thumb on the fire button) touches with the finger it was given and stays down
// until lifted, however long its hold; a lift before its touch leaves nothing to come.
TEST(RunPresses, AHeldDragKeepsItsOwnFingerDownUntilLifted) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& input = engine::Engine::Current().input();
    // A touch in its Ended phase can still be listed for the frame in which it lifts, so it counts
    // as up here.
    const auto fingerDown = [&](int finger) {
        for (const engine::Touch& touch : input.touches()) {
            if (touch.fingerId == finger && touch.phase != engine::TouchPhase::Ended) {
                return true;
            }
        }
        return false;
    };
    auto& held = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    // Set before the drags are handed over. A finger of its own lets a held drag go on beside
    // another driver that uses finger 1.
    held.SetFirstFinger(7);
    held.SetDrags({TimedDrag{{"BtnOK", 0.0}, {0, 0}, 1e9}});
    for (int i = 0; i < 20; ++i) {
        harness.Step(0.1);
        // The first frame is exempt, as the touch need not be down yet when it ends. From the
        // second on the finger must be down without a gap.
        ASSERT_TRUE(i == 0 || fingerDown(7)) << "frame " << i;
        ASSERT_FALSE(fingerDown(1));
    }
    EXPECT_TRUE(held.pending());
    // Ends the hold of 1e9 s early. The two frames after it give the touch time to end and be gone
    // before the finger is looked for.
    held.Lift();
    harness.Step(0.1);
    harness.Step(0.1);
    EXPECT_FALSE(fingerDown(7));
    EXPECT_FALSE(held.pending());

    auto& early = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    // Due at 5 s and lifted before any frame has run, so the drag is dropped and not just
    // shortened. The 60 frames below last 6 s, past its time, and would show a touch that still
    // came.
    early.SetDrags({TimedDrag{{"BtnOK", 5.0}, {0, 0}, 1.0}});
    early.Lift();
    EXPECT_FALSE(early.pending());
    for (int i = 0; i < 60; ++i) {
        harness.Step(0.1);
        ASSERT_FALSE(fingerDown(1));
    }
}

// A press counted from home waits for home to show alone, however long the login takes, and then
// keeps its own delay.
TEST(RunPresses, AHomeTimeCountsFromHomeFirstShowingAlone) {
    kestrow::testing::EngineHarness harness;
    PressScreen screen;
    auto& presses = engine::GameObject::Create("Run").AddComponent<RunPresses>();
    std::vector<std::string> lines;
    presses.SetReport([&](std::string_view line) { lines.emplace_back(line); });
    bool atHome = false;
    presses.SetAtHome([&] { return atHome; });
    presses.SetPresses({{"BtnOK", 0.3, TimedPress::From::Home}});
    // These 20 frames last 2 s, far more than the 0.3 s delay, so a clock that ran before home
    // showed would have pressed here.
    for (int i = 0; i < 20; ++i) {
        harness.Step(0.1);
    }
    EXPECT_TRUE(lines.empty()) << "nothing before home";
    atHome = true;
    // This frame is the clock's 0, and the two after it bring it to 0.1 and 0.2 s, short of the
    // delay of 0.3. The later two reach 0.3 and 0.4 s, by which time the press must have come.
    harness.Step(0.1);  // home's first frame: its clock starts
    harness.Step(0.1);
    harness.Step(0.1);
    EXPECT_TRUE(lines.empty()) << "its delay counts from home";
    harness.Step(0.1);
    harness.Step(0.1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("run: pressed BtnOK at ", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace kestrow::app
