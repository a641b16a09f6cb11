// The image button's state objects, the scroll view's named pointer events, the raw image's
// URL answers and the shader rectangle of a channelled mask.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/ViewBase.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/Button.h"
#include "ui/Toggles.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"
#include "ui/UIScrollRect.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::ui::SelectionState;

// Calls the kit's components directly and compares what they show or send with expected values.
// The button tests switch three child objects on and off. In the scroll and toggle tests a
// Recorder sits on a parent object, and the events sent from a child arrive in its OnEvent as a
// name plus arguments. The raw image is fed answers by hand, with no download involved, and the
// mask is judged by the shader globals it publishes. Each test starts with a new EngineHarness, so
// no objects are passed from one test to the next.
struct Looks {
    bool highlight, pressed, disabled;
    bool operator==(const Looks&) const = default;
};

// Members are initialised in declaration order: the harness exists before the first GameObject is
// created, and the button's root exists before the children that hang under it.
class ImageButtonTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    GameObject& root = GameObject::Create("Buy");
    // The comma expression adds the RectTransform first and binds the reference to the
    // ImageButton, the value of its last operand.
    ImageButton& button = (root.AddComponent<engine::ui::RectTransform>(), root.AddComponent<ImageButton>());
    GameObject& highlight = GameObject::Create("Highlight", &root.transform());
    GameObject& pressed = GameObject::Create("Pressed", &root.transform());
    GameObject& disabled = GameObject::Create("Disabled", &root.transform());

    // The state objects are children of the button's root, so they are created after the component
    // and handed to it here.
    void SetUp() override {
        button.highlightedObject = &highlight;
        button.pressedObject = &pressed;
        button.disabledObject = &disabled;
    }
    // Reads activeSelf, the object's own switch, so a hidden parent would not change the answer.
    // The order matches the fields of Looks.
    Looks Shown() const { return {highlight.activeSelf(), pressed.activeSelf(), disabled.activeSelf()}; }
};

TEST_F(ImageButtonTest, StateObjectsFollowTheStateAndTheInteractableFlag) {
    struct Case {
        SelectionState state;
        bool interactable, hideHighlight;
        Looks shown;
    };
    // All rows run on one button, so each must also undo the row before: the third leaves the
    // pressed object on and the fourth expects it off. In the last row the state says Pressed but
    // the flag is false, and the flag wins.
    const Case cases[] = {
        {SelectionState::Normal, true, false, {true, false, false}},
        {SelectionState::Highlighted, true, false, {true, false, false}},
        {SelectionState::Pressed, true, false, {false, true, false}},
        {SelectionState::Disabled, false, false, {true, false, true}},  // the highlight stays
        {SelectionState::Disabled, false, true, {false, false, true}},
        {SelectionState::Pressed, false, false, {true, false, true}},  // no press while not usable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // ProcessObject receives only the state, so the interactable flag and the highlight option
        // must be on the button before it runs.
        button.SetInteractable(c.interactable);
        button.hideHightlightWhenDisabled = c.hideHighlight;
        button.ProcessObject(c.state);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ImageButtonTest, ShowDisableChangesTheLookOnlyUntilTurnedOff) {
    int clicks = 0;
    framework::Callback<> count = [&clicks] { ++clicks; };
    button.onClick().Add(count);
    button.ShowDisable(true);
    // The highlight goes off too, unlike in the plain Disabled state, where it stays unless
    // hideHightlightWhenDisabled is set.
    EXPECT_EQ(Shown(), (Looks{false, false, true}));
    EXPECT_TRUE(button.interactable());
    engine::ui::PointerEventData click;
    button.OnPointerClick(click);
    // The click still counts because ShowDisable left interactable true; only the look is that of
    // a disabled button.
    EXPECT_EQ(clicks, 1);
    button.ShowDisable(false);
    EXPECT_EQ(Shown(), (Looks{true, false, false}));
}

// A view that records the names and arguments it receives.
class Recorder : public engine::Cloneable<Recorder>, public framework::IEventHandler {
public:
    // Gets one entry per event, while the two lists below grow only when the first argument has
    // their type. Their positions therefore do not line up with the names: four named events may
    // leave a single delta.
    std::vector<std::string> names;
    std::vector<engine::Vector2> deltas;
    std::vector<bool> toggles;
    bool OnEvent(std::string_view sender, framework::UIArgs args) override {
        names.emplace_back(sender);
        // The pointer form of any_cast gives null for another type instead of throwing, and the
        // empty check comes first so that args[0] is not read from an empty list.
        if (const auto* delta = args.empty() ? nullptr : std::any_cast<engine::Vector2>(&args[0])) {
            deltas.push_back(*delta);
        }
        if (const auto* on = args.empty() ? nullptr : std::any_cast<bool>(&args[0])) {
            toggles.push_back(*on);
        }
        return true;
    }
};

TEST(ScrollRectTest, PointerEventsReachTheViewByNameAndAnEmptyNameRoutesNothing) {
    testing::EngineHarness harness;
    // Declared after the harness, so it is destroyed before it and the registry scope ends while
    // the engine still exists.
    testing::RegistryScope registry;
    GameObject& view = GameObject::Create("BagView");
    Recorder& recorder = view.AddComponent<Recorder>();
    GameObject& list = GameObject::Create("List", &view.transform());
    list.AddComponent<engine::ui::RectTransform>();
    ScrollRect& scroll = list.AddComponent<ScrollRect>();
    int ownClicks = 0;
    framework::Callback<> own = [&ownClicks] { ++ownClicks; };
    scroll.onClick().Add(own);

    engine::ui::PointerEventData data;
    // The same data goes into every call below, yet one delta is recorded: only the drag passes it
    // on as its first argument.
    data.delta = {3, -4};
    scroll.OnPointerClick(data);  // no name yet: the own listener only
    scroll.SetEvent("Items");
    scroll.OnPointerDown(data);
    scroll.OnDrag(data);
    scroll.OnPointerUp(data);
    scroll.OnPointerClick(data);

    EXPECT_EQ(recorder.names,
              (std::vector<std::string>{"OnDownItems", "OnDragItems", "OnUpItems", "OnClickItems"}));
    EXPECT_EQ(recorder.deltas, (std::vector<engine::Vector2>{{3, -4}}));
    // One click came before the name was set and one after, so the own listener runs both times
    // while the view hears only the second.
    EXPECT_EQ(ownClicks, 2);
}

TEST(RawImageTest, OnlyTheAnswerForTheCurrentUrlIsShown) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    GameObject& go = GameObject::Create("Avatar");
    go.AddComponent<engine::ui::RectTransform>();
    RawImage& image = go.AddComponent<RawImage>();
    // A 2x3 picture.
    const std::uint8_t png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03,
                                0x08, 0x06, 0x00, 0x00, 0x00, 0xB9, 0xEA, 0xDE, 0x81, 0x00, 0x00, 0x00,
                                0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xA8, 0x87, 0x02, 0x06,
                                0x0C, 0x06, 0x00, 0xA0, 0xD7, 0x0B, 0xE9, 0xCE, 0x8D, 0x72, 0xC6, 0x00,
                                0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const engine::TexturePtr picture = engine::Texture2D::Decode(png);
    // Stops here on a failed decode; with a null picture the refused answers below would pass for
    // the wrong reason.
    ASSERT_NE(picture, nullptr);

    image.SetTextureFromURL("https://img/new.png");  // no image service: nothing is asked, nothing shown
    EXPECT_TRUE(image.downloadFromNetwork);
    EXPECT_EQ(image.texture(), nullptr);
    // A late answer to an earlier address must not replace what the image was last asked to show,
    // so the address is compared before the picture is taken.
    image.OnGetImage("https://img/old.png", picture);
    EXPECT_EQ(image.texture(), nullptr);
    image.OnGetImage("https://img/new.png", picture);
    ASSERT_NE(image.texture(), nullptr);
    EXPECT_EQ(image.texture()->width, 2);
    EXPECT_EQ(image.texture()->height, 3);

    go.SetActive(false);  // a downloaded texture is dropped while hidden
    EXPECT_EQ(image.texture(), nullptr);
    // The address is still the current one; the answer is refused because the object is hidden.
    image.OnGetImage("https://img/new.png", picture);
    EXPECT_EQ(image.texture(), nullptr);
}

TEST(RectMask2DTest, AChannelPublishesTheMaskRectangleAndFallsBackToTheCanvasWhenDisabled) {
    testing::EngineHarness harness;
    GameObject& canvasObject = GameObject::Create("Canvas");
    auto& canvasRect = canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    GameObject& maskObject = GameObject::Create("Mask", &canvasObject.transform());
    auto& maskRect = maskObject.AddComponent<engine::ui::RectTransform>();
    maskRect.SetSizeDelta({20, 10});
    RectMask2D& mask = maskObject.AddComponent<RectMask2D>();
    using engine::rendering::Shader;

    mask.SetChannel(RectMask2D::MaskChannel::C1);
    // The vector holds left, bottom, right, top. A 20 x 10 mask centred on the origin gives -10,
    // -5, 10, 5, and SetChannel publishes it at once, without a frame.
    EXPECT_EQ(Shader::GetGlobalVector("_Global_MaskChannel1"), engine::Vector4(-10, -5, 10, 5));
    maskRect.SetSizeDelta({40, 10});
    harness.Step();  // a resized mask keeps the rectangle current
    EXPECT_EQ(Shader::GetGlobalVector("_Global_MaskChannel1"), engine::Vector4(-20, -5, 20, 5));
    // Turning the mask off publishes the canvas rectangle immediately; no Step is needed as it was
    // for the resize.
    mask.SetEnabled(false);
    const auto whole = canvasRect.GetWorldCorners();  // the root canvas spans the screen
    EXPECT_EQ(Shader::GetGlobalVector("_Global_MaskChannel1"),
              engine::Vector4(whole[0].x, whole[0].y, whole[2].x, whole[2].y));
    // Guards the check above: were the canvas also 40 wide, a rectangle left over from the mask
    // could pass for the canvas.
    EXPECT_NE(whole[2].x - whole[0].x, 40.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_Global_MaskChannel0"), engine::Vector4());
}

// The group sits on the strip and the recorder one level higher on the view, so tabs under the
// strip can find both, and a tab placed directly under the view finds only the recorder.
class ToggleATest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    GameObject& view = GameObject::Create("TabsView");
    Recorder& recorder = view.AddComponent<Recorder>();
    GameObject& strip = GameObject::Create("Tabs", &view.transform());
    ToggleAGroup& group = strip.AddComponent<ToggleAGroup>();
    // Filled by Tab together with looks, so the same position in both lists means the same tab.
    std::vector<ToggleA*> tabs;
    std::vector<RadioBase*> looks;

    // Builds a tab with its listener and look on one object. With findGroup set, the tab searches
    // its parents for a group by itself.
    ToggleA& Tab(engine::Transform* parent, bool findGroup) {
        GameObject& go = GameObject::Create("Tab", parent);
        go.SetActive(false);  // wake once the references are set, as a template copy does
        ToggleA& tab = go.AddComponent<ToggleA>();
        tab.listener = &UUIEventListener::Get(go);
        tab.raido = &go.AddComponent<RadioBase>();
        tab.findGroupInParent = findGroup;
        tab.eventData = "Tab";
        go.SetActive(true);
        tabs.push_back(&tab);
        looks.push_back(tab.raido.Get());
        return tab;
    }
    // Goes through the listener and not the tab, so it works only if the tab has attached itself
    // to that listener.
    void Click(ToggleA& tab) {
        engine::ui::PointerEventData data;
        tab.listener->OnPointerClick(data);
    }
    // One number per tab in the order of creation: 1 for on, 0 for off.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (RadioBase* look : looks) {
            out.push_back(look->index());
        }
        return out;
    }
};

TEST_F(ToggleATest, AGroupKeepsOneOnReportsClicksAndSelectsSilently) {
    for (int i = 0; i < 3; ++i) {
        Tab(&strip.transform(), true);
    }
    std::vector<int> selected;
    // Set after the tabs exist, so selections made while they were built are not counted.
    group.onSelect = [&selected](int index) { selected.push_back(index); };

    Click(*tabs[1]);
    Click(*tabs[1]);  // already on: stays on, reported again
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(tabs[1]->isOn);
    group.Toggle(2);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(group.index(), 2);
    // Both entries come from the two clicks on tab 1; Toggle(2) moved the selection without
    // calling onSelect or sending an event.
    EXPECT_EQ(selected, (std::vector<int>{1, 1}));
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"OnToggleTab", "OnToggleTab"}));
    EXPECT_EQ(recorder.toggles, (std::vector<bool>{true, true}));
}

TEST_F(ToggleATest, WithoutAGroupAClickFlipsTheToggle) {
    // The parent is the view, and the group is on the view's child strip, so the upward search
    // ends without one.
    ToggleA& lone = Tab(&view.transform(), true);
    EXPECT_EQ(lone.group.Get(), nullptr);
    Click(lone);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    Click(lone);
    EXPECT_EQ(Shown(), (std::vector<int>{0}));
    // The second click reports false, where a tab in a group would stay on and report true again.
    EXPECT_EQ(recorder.toggles, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kestrow::ui
