// Controls driven through the event system: button clicks and visual states, toggles and their
// group, slider and scrollbar values and rects, scroll-rect positions after drags with and
// without inertia, the input field's filters and limit, the drop-down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Utf16.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui {
namespace {

using testing::Near;

// The screen's centre (960, 540) is the canvas's centre.
class ControlsTest : public testing::UiTest {
protected:
    // The raycaster sits on the fixture's canvas so that touches can find its graphics, and the
    // input module turns the harness's input into events. The event system is kept for checks on
    // the selection.
    ControlsTest() {
        canvas.gameObject().AddComponent<GraphicRaycaster>();
        GameObject& go = GameObject::Create("EventSystem");
        go.AddComponent<StandaloneInputModule>();
        eventSystem = &go.AddComponent<EventSystem>();
    }
    // A control of type T on an image of `size` at the centre.
    template <class T>
    T& Control(const std::string& name, Vector2 size, RectTransform* parent = nullptr) {
        // The image goes on before the control. The tests then read targetGraphic() and image()
        // from the control without assigning either of them.
        RectTransform& rt = Child(name, size, parent);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<T>();
    }
    // Press and release fall in separate frames, so a control passes through its pressed state.
    // Every touch helper uses finger 1, so one gesture has to end before the next begins.
    void Tap(Vector2 p) {
        harness.input().TouchDown(1, p);
        Update();
        harness.input().TouchUp(1, p);
        Update();
    }
    // Leaves the finger down, for tests that check the held state or go on with Move and Up.
    void Down(Vector2 p) {
        harness.input().TouchDown(1, p);
        Update();
    }
    // Runs one frame per call, so the distance between calls also sets the speed that a scroll
    // view measures.
    void Move(Vector2 p) {
        harness.input().TouchMove(1, p);
        Update();
    }
    void Up(Vector2 p) {
        harness.input().TouchUp(1, p);
        Update();
    }
    EventSystem* eventSystem = nullptr;
};

// A button that logs each state it is told to show, repeats included, so a test can check the
// whole sequence and not just the final state.
class StateJournal final : public Cloneable<StateJournal, Button> {
public:
    std::vector<SelectionState> states;

protected:
    void DoStateTransition(SelectionState state, bool instant) override {
        // The button's own transition runs first, so the log is an addition and the control
        // behaves as a plain button would.
        Button::DoStateTransition(state, instant);
        states.push_back(state);
    }
};

TEST_F(ControlsTest, ButtonClicksWhenInteractableAndShowsItsStates) {
    auto& button = Control<StateJournal>("Button", {200, 100});
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });
    Update();
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
    // Normal comes from the start-up, before any touch. The finger arriving highlights and then
    // presses; lifting it goes back through Highlighted, as the pointer is still over the button,
    // and then to Normal once the touch is gone.
    EXPECT_EQ(button.states, (std::vector<SelectionState>{
                                 SelectionState::Normal, SelectionState::Highlighted, SelectionState::Pressed,
                                 SelectionState::Highlighted, SelectionState::Normal}));
    // Navigation is off by default: a press does not select.
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);

    button.SetInteractable(false);
    EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);
    Tap({960, 540});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ColourTintFadesInRealTime) {
    auto& button = Control<Button>("Button", {200, 100});
    Update();
    Time::SetTimeScale(0.0f);  // the tint ignores the time scale
    Down({960, 540});
    // The fade has to be finished within this time. With the time scale at 0, a fade driven by
    // scaled time would not have moved at all.
    harness.StepSeconds(0.2);
    const Color pressed = button.colors().pressedColor;
    EXPECT_NEAR(button.targetGraphic()->canvasRenderer().GetColor().r, pressed.r, 1e-3);
    Up({960, 540});
    harness.StepSeconds(0.2);
    EXPECT_NEAR(button.targetGraphic()->canvasRenderer().GetColor().r, 1.0f, 1e-3);
    // The time scale is static and outlives the button, so it is put back for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(ControlsTest, SpriteSwapShowsTheStateSprite) {
    auto& button = Control<Button>("Button", {200, 100});
    auto pressed = std::make_shared<Sprite>();
    pressed->name = "pressed";
    button.SetTransition(Selectable::Transition::SpriteSwap);
    // Only the pressed state has a sprite. The state shown after the release has none, so the
    // override must be cleared and not left on the pressed sprite.
    button.SetSpriteState({nullptr, pressed, nullptr, nullptr});
    Update();
    Down({960, 540});
    EXPECT_EQ(button.image()->overrideSprite(), pressed);
    Up({960, 540});
    EXPECT_EQ(button.image()->overrideSprite(), nullptr);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
    RectTransform& holder = Child("Group", {10, 10});
    auto& group = holder.gameObject().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> journal;
    for (int i = 0; i < 3; ++i) {
        auto& t = Control<Toggle>("T" + std::to_string(i), {100, 100});
        // The toggles are 100 wide and 200 apart, centred at x 960, 1160 and 1360, so a tap can
        // hit just one of them.
        t.rectTransform().SetAnchoredPosition({static_cast<float>(i) * 200.0f, 0});
        t.SetGroup(&group);
        // The index is captured by value because the loop variable is gone when the listener runs.
        // Entries read as index and new state, such as "1+".
        t.onValueChanged().AddListener(
            [&journal, i](bool on) { journal.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"0+"}));
    journal.clear();
    Update();

    Tap({960 + 200, 540});  // the second
    // The order matters to listeners: the toggle that loses its place reports before the one that
    // was tapped.
    EXPECT_EQ(journal, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
    journal.clear();

    Tap({960 + 200, 540});  // again: it stays on, and says so
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(journal, (std::vector<std::string>{"1+"}));
    journal.clear();

    group.SetAllowSwitchOff(true);
    Tap({960 + 200, 540});
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(journal, (std::vector<std::string>{"1-"}));

    // The silent setter changes the group's state but adds nothing to the journal, which still
    // holds just the "1-" from the tap before.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(group.GetFirstActiveToggle(), toggles[2]);
}

TEST_F(ControlsTest, ToggleCheckmarkFollowsTheValue) {
    auto& toggle = Control<Toggle>("Toggle", {100, 100});
    RectTransform& mark = Child("Mark", {50, 50}, &toggle.rectTransform());
    auto& check = mark.gameObject().AddComponent<Image>();
    toggle.SetGraphic(&check);
    Update();
    EXPECT_FLOAT_EQ(check.canvasRenderer().GetAlpha(), 0.0f);
    toggle.SetIsOn(true);
    // The mark fades in, so time must pass before its alpha is full.
    harness.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(check.canvasRenderer().GetAlpha(), 1.0f);
}

TEST_F(ControlsTest, SliderClampsAnchorsItsRectsAndFollowsThePointer) {
    auto& slider = Control<Slider>("Slider", {400, 40});
    RectTransform& fillArea = Child("FillArea", {0, 0}, &slider.rectTransform());
    fillArea.SetAnchorMin({0, 0});
    fillArea.SetAnchorMax({1, 1});
    // Authored across the whole height; the slider sets only the anchors along its direction.
    RectTransform& fill = Child("Fill", {0, 0}, &fillArea);
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({1, 1});
    RectTransform& handle = Child("Handle", {20, 0}, &fillArea);
    handle.SetAnchorMin({0, 0});
    handle.SetAnchorMax({0, 1});
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    std::vector<float> reported;
    slider.onValueChanged().AddListener([&](float v) { reported.push_back(v); });

    // The value is clamped to the maximum before it is stored and reported, so listeners get 10
    // and not 12.
    slider.SetValue(12);
    EXPECT_FLOAT_EQ(slider.value(), 10);
    slider.SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    EXPECT_TRUE(Near({0.25f, 1}, fill.anchorMax()));
    EXPECT_TRUE(Near({0.25f, 0}, handle.anchorMin()));
    // Switching to whole numbers changes the current value at once, from 2.5 to 2, and reports it
    // like any other change.
    slider.SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider.value(), 2);
    // The 7 must be missing from the reported list. It also puts the handle at 0.7 of the track,
    // away from the press that follows.
    slider.SetValueWithoutNotify(7);
    EXPECT_EQ(reported, (std::vector<float>{10, 2.5f, 2}));

    Update();
    slider.SetWholeNumbers(false);
    // The track runs from x 760 to 1160, so 1060 is 300 / 400 = 0.75 of it, or 7.5 of 10. The
    // handle covers 1030 to 1050, so the press lands beside it and the value jumps to the pointer.
    Down({960 + 100, 540});  // three quarters along the track
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    Move({960 - 200, 540});  // no threshold for sliders
    EXPECT_FLOAT_EQ(slider.value(), 0);
    Up({960 - 200, 540});

    // Reversed, the fill grows from the right edge: a quarter of the range covers anchors 0.75 to
    // 1.
    slider.SetDirection(Slider::Direction::RightToLeft);
    slider.SetValue(2.5f);
    EXPECT_TRUE(Near({0.75f, 0}, fill.anchorMin()));
    EXPECT_TRUE(Near({1, 1}, fill.anchorMax()));
}

TEST_F(ControlsTest, ScrollbarHandleSpansItsSizeAtItsValue) {
    auto& bar = Control<Scrollbar>("Bar", {40, 400});
    RectTransform& area = Child("Area", {0, 0}, &bar.rectTransform());
    area.SetAnchorMin({0, 0});
    area.SetAnchorMax({1, 1});
    RectTransform& handle = Child("Handle", {0, 0}, &area);
    handle.SetAnchorMin({0, 0});
    handle.SetAnchorMax({1, 1});
    bar.SetDirection(Scrollbar::Direction::BottomToTop);
    bar.SetHandleRect(&handle);
    bar.SetSize(0.25f);
    bar.SetValue(1.0f);
    // The handle has the part 1 - size left to travel, so it starts at value x (1 - size) = 0.75
    // and ends 0.25 further on, at the top.
    EXPECT_TRUE(Near({0, 0.75f}, handle.anchorMin()));
    EXPECT_TRUE(Near({1, 1}, handle.anchorMax()));
    // Three steps allow the values 0, 0.5 and 1, and 0.3 goes to the nearest.
    bar.SetNumberOfSteps(3);
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

// A 400 x 200 view at the screen's centre with 1000-high content hung from its top.
class ScrollRectTest : public ControlsTest {
protected:
    // The content is created as a child of the view, so `scroll` must be declared before
    // `content`: members are initialised in declaration order.
    ScrollRectTest()
        : scroll(Control<ScrollRect>("View", {400, 200})),
          content(Child("Content", {0, 1000}, &scroll.rectTransform())) {
        // Anchors and pivot on the top edge make the anchored y the distance scrolled: 0 at the
        // top and 1000 - 200 = 800 at the bottom.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({1, 1});
        content.SetPivot({0.5f, 1});
        content.SetAnchoredPosition({0, 0});
        scroll.SetContent(&content);
        scroll.horizontal = false;
        Update();
    }
    // Grows as the content moves up, and falls below 0 when it is pulled down past its top.
    float y() const { return content.anchoredPosition().y; }
    // How far content dragged `over` past an edge of a view `view` long goes.
    static float RubberExpected(float over, float view) {
        return (1.0f - 1.0f / (over * 0.55f / view + 1.0f)) * view;
    }
    // Presses at the centre and drags past the threshold, so the drag starts at `start` pixels up.
    void BeginDragUp(float start = 25) {
        Down({960, 540});
        Move({960, 540 + start});
    }
    ScrollRect& scroll;
    RectTransform& content;
};

TEST_F(ScrollRectTest, NormalizedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_TRUE(Near({0, 1}, scroll.normalizedPosition()));
    // The normalised position runs against y: y = (1 - position) x 800, so 0.25 gives 600.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 800);
    scroll.SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(y(), 600);
    std::vector<Vector2> reported;
    scroll.onValueChanged().AddListener([&](Vector2 v) { reported.push_back(v); });
    // The listener is added after the position was set and still gets one call, because the change
    // is reported during the frame and not by the setter.
    Update();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(Near({0, 0.25f}, reported[0]));
}

TEST_F(ScrollRectTest, DragMovesTheContentWithThePointerAfterTheThreshold) {
    scroll.inertia = false;
    BeginDragUp();
    EXPECT_FLOAT_EQ(y(), 0);  // the drag starts where it passed the threshold
    Move({960, 540 + 125});
    // The pointer is 125 above the press, less the 25 at which the drag began. The position
    // follows as 1 - 100 / 800 = 0.875.
    EXPECT_FLOAT_EQ(y(), 100);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.875f);
    Up({960, 540 + 125});
    harness.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(y(), 100);  // no inertia: it stays
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndDecelerates) {
    BeginDragUp();
    // Equal steps over several frames give the view a steady speed to carry on with after the
    // release.
    for (int i = 1; i <= 3; ++i) {
        Move({960, 540 + 25 + 60.0f * static_cast<float>(i)});
    }
    EXPECT_FLOAT_EQ(y(), 180);
    Up({960, 540 + 205});
    const float released = y();
    EXPECT_GT(released, 180);  // it went on in the frame of the release
    EXPECT_GT(scroll.velocity().y, 0);
    harness.StepSeconds(0.5);
    const float later = y();
    EXPECT_GT(later, released);
    harness.StepSeconds(10);
    // The speed must reach exactly zero and not merely become small, or the content would go on
    // creeping.
    EXPECT_EQ(scroll.velocity(), Vector2::zero());
    const float stopped = y();
    Update();
    EXPECT_FLOAT_EQ(y(), stopped);
    EXPECT_LE(stopped, 800.001f);  // the content's end
}

TEST_F(ScrollRectTest, ElasticGivesWayPastTheEdgeAndSpringsBack) {
    scroll.inertia = false;
    BeginDragUp();
    // The pointer ends 50 below the point where the drag began, and the content follows by about
    // 24.2 only.
    Move({960, 540 + 25 - 50});  // 50 down, past the top
    EXPECT_NEAR(y(), -RubberExpected(50, 200), 1e-3);
    Up({960, 540 - 25});
    // Inertia is off, so the way back to the edge is the spring's work alone and must not depend
    // on it.
    harness.StepSeconds(1.0);
    EXPECT_NEAR(y(), 0, 0.5);
}

TEST_F(ScrollRectTest, ClampedNeverPassesAnEdge) {
    scroll.movementType = ScrollRect::MovementType::Clamped;
    BeginDragUp();
    Move({960, 540 + 25 - 50});
    EXPECT_FLOAT_EQ(y(), 0);
    // A drag far beyond the range stops at 800, the last position at which the content still fills
    // the view.
    Move({960, 540 + 25 + 2000});
    EXPECT_FLOAT_EQ(y(), 800);
    Up({960, 540 + 2025});
}

TEST_F(ScrollRectTest, AScrollbarFollowsAndDrivesTheView) {
    auto& bar = Control<Scrollbar>("Bar", {20, 200});
    bar.SetDirection(Scrollbar::Direction::BottomToTop);
    scroll.SetVerticalScrollbar(&bar);
    Update();
    EXPECT_FLOAT_EQ(bar.size(), 0.2f);  // 200 of 1000 shown
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    // The bar drives the view at once: the content has moved with no frame in between.
    bar.SetValue(0.0f);
    EXPECT_FLOAT_EQ(y(), 800);
    // A scroll view destroyed before its scrollbar leaves no listener behind.
    Object::DestroyImmediate(&scroll.gameObject());
    bar.SetValue(0.5f);
    EXPECT_EQ(bar.onValueChanged().listenerCount(), 0u);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
    scroll.movementType = ScrollRect::MovementType::Clamped;
    scroll.scrollSensitivity = 10;
    // The wheel acts on what lies under the mouse, so the pointer is put over the view first. A
    // delta of -3 at sensitivity 10 moves the content up by 30.
    harness.input().SetMousePosition({960, 540});
    harness.input().SetMouseScrollDelta({0, -3});
    Update();
    EXPECT_FLOAT_EQ(y(), 30);
}

TEST_F(ControlsTest, InputFieldFiltersLimitsAndReports) {
    auto& field = Control<InputField>("Field", {400, 60});
    RectTransform& labelRect = Child("Label", {400, 60}, &field.rectTransform());
    auto& label = labelRect.gameObject().AddComponent<Text>();
    field.SetTextComponent(&label);
    std::vector<std::string> changes;
    std::vector<std::string> ended;
    field.onValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
    Update();
    // Append returns how many UTF-16 units were accepted, so 0 means that nothing went in.
    EXPECT_EQ(field.Append("ignored"), 0);  // not focused
    Tap({960, 540});
    ASSERT_TRUE(field.isFocused());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &field.gameObject());

    // A validator like the game's: no angle brackets, no emoji halves.
    const int token = field.AddValidator([](std::u16string_view, int, char16_t c) -> char16_t {
        return c == u'<' || c == u'>' || (c >= 0xD83C && c <= 0xD83E) || IsLowSurrogate(c) ? 0 : c;
    });
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::string cjk = "\xE4\xBD\xA0";  // one unit
    // Of the input a, b and the CJK character remain, three units, and the label shows the same
    // text without waiting for a frame.
    EXPECT_EQ(field.Append("a<b>" + emoji + cjk), 3);
    EXPECT_EQ(field.text(), "ab" + cjk);
    EXPECT_EQ(label.text(), "ab" + cjk);
    // With the validator gone, it is the limit alone that turns the emoji away below.
    field.RemoveValidator(token);

    field.SetCharacterLimit(4);
    // The text holds three of four units. A pair is taken whole or not at all, while "cd" may be
    // cut, so c still fits.
    EXPECT_EQ(field.Append(emoji), 0);  // a pair needs two units; one is left
    EXPECT_EQ(field.Append("cd"), 1);
    EXPECT_EQ(Utf16Length(field.text()), 4u);
    field.Backspace();
    // A limit of 0 means no limit, so the text can grow to five units.
    field.SetCharacterLimit(0);
    EXPECT_EQ(field.Append(emoji), 2);
    field.Backspace();  // the whole pair
    EXPECT_EQ(field.text(), "ab" + cjk);
    // One report for each call that changed the text: two appends, a backspace, the emoji and its
    // removal. The refused calls report nothing, and an append of several characters reports once.
    EXPECT_EQ(changes.size(), 5u);

    // Losing the selection ends the editing, and the end is reported once with the final text.
    eventSystem->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab" + cjk}));
}

TEST_F(ControlsTest, InputFieldContentTypes) {
    struct Case {
        InputField::ContentType type;
        const char* typed;
        const char* kept;
    };
    // Some filters depend on what is already there. The integer field takes a minus only at the
    // front, the decimal field takes one point, and the name field drops a leading space and the
    // second of two in a row.
    const Case cases[] = {
        {InputField::ContentType::IntegerNumber, "-12-3.4x", "-1234"},
        {InputField::ContentType::DecimalNumber, "1.2.3", "1.23"},
        {InputField::ContentType::Pin, "12ab34", "1234"},
        {InputField::ContentType::Alphanumeric, "a b_1!", "ab1"},
        {InputField::ContentType::Name, " Ann  Lee", "Ann Lee"},
        {InputField::ContentType::EmailAddress, "a b@c.d", "ab@c.d"},
        {InputField::ContentType::Standard, "tab\there", "tabhere"},
    };
    for (const Case& c : cases) {
        auto& field = Control<InputField>("Field", {100, 30});
        field.SetContentType(c.type);
        // Focus is needed before Append takes anything, and this call gives it without a tap or a
        // frame.
        field.ActivateInputField();
        field.Append(c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
        Object::DestroyImmediate(&field.gameObject());
    }
}

TEST_F(ControlsTest, PasswordFieldShowsOneStarPerCharacter) {
    auto& field = Control<InputField>("Field", {100, 30});
    auto& label = Child("Label", {100, 30}, &field.rectTransform()).gameObject().AddComponent<Text>();
    field.SetTextComponent(&label);
    field.SetContentType(InputField::ContentType::Password);
    field.ActivateInputField();
    field.Append("pw\xF0\x9F\x98\x80");
    // The text is p, w and one emoji. The emoji takes two UTF-16 units but counts as one
    // character, so there are three stars and not four.
    EXPECT_EQ(label.text(), "***");
}

TEST_F(ControlsTest, DropdownShowsOnClickAndChoosingAnOptionSetsTheCaption) {
    auto& dropdown = Control<Dropdown>("Dropdown", {300, 60});
    auto& caption = Child("Caption", {300, 60}, &dropdown.rectTransform()).gameObject().AddComponent<Text>();
    dropdown.SetCaptionText(&caption);
    dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    // Adding options to an empty list shows the current one, index 0, in the caption straight
    // away.
    EXPECT_EQ(caption.text(), "Low");
    std::vector<int> chosen;
    dropdown.onValueChanged().AddListener([&](int v) { chosen.push_back(v); });
    Update();
    Tap({960, 540});
    EXPECT_TRUE(dropdown.isShown());
    // Choosing an option closes the list, updates the caption and reports the index, all in the
    // same call.
    dropdown.SelectOption(2);
    EXPECT_FALSE(dropdown.isShown());
    EXPECT_EQ(caption.text(), "High");
    // The 9 is brought down to the last index, 2. That is already the value, so no second report
    // follows.
    dropdown.SetValue(9);  // kept within the options
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(chosen, (std::vector<int>{2}));
}

}  // namespace
}  // namespace kestrow::engine::ui
