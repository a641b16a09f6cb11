// Images and buttons showing sprites by name through the sprite atlas service, the long press,
// click routing, tap-or-swipe and the buy button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events/MessageBox.h"
#include "app/ui/Purse.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "tests/app/ui/SpriteRig.h"
#include "tests/support/LogCapture.h"
#include "ui/Button.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"
#include "ui/UIScrollRect.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;
using engine::ui::PointerEventData;

// Puts a sprite service with one small atlas behind the controls. Most checks go through reference
// counts, since a missing or doubled release shows there even when the picture looks right.
class SpriteControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The index and the atlas name the same five sprites, and both are written before the
        // service starts. A new sprite has to go into both lists; "missing" is in neither, on
        // purpose.
        rig.WriteIndex({"g1.icon_a.common.64.32", "g2.icon_b.common.16.16", "n.B_normal.common.8.8",
                        "p.B_pressed.common.8.8", "d.B_disabled.common.8.8"});
        rig.WriteAtlas("common", 64, 64, {"icon_a", "icon_b", "B_normal", "B_pressed", "B_disabled"});
        rig.Start();
    }
    app::SpriteProxy& sprites() { return rig.proxy(); }
    // Gives -1 for a name nobody has asked for and 0 for one that was asked for and given back.
    // The tests rely on this difference to prove that a hidden control asked for nothing.
    int Count(const char* name) { return sprites().SpriteReferenceCount(name); }
    // One frame of the engine (starts, updates) and of the loader and service.
    void Frame() {
        // The order matters: the engine step lets a control start and ask for its sprite, and the
        // rig's frame after it can then deliver within the same call.
        rig.harness.Step();
        rig.Frame();
    }
    Image& MakeImage(bool active = true) {
        GameObject& go = GameObject::Create("Icon");
        go.AddComponent<engine::ui::RectTransform>();
        // The active flag is set before the Image is added, so with false the component is never
        // enabled, not even for a moment.
        go.SetActive(active);
        return go.AddComponent<Image>();
    }

    testing::SpriteRig rig;
};

TEST_F(SpriteControlsTest, ImageHoldsOneReferenceWhileEnabledAndShowsTheSpriteOnArrival) {
    Image& image = MakeImage();
    image.SetSprite("icon_a", false);
    rig.harness.Step();  // the adapter starts and asks
    // Only the engine has stepped so far, so the request is out but the atlas has not arrived.
    // Using Frame() here would skip this state.
    EXPECT_FALSE(image.enabled()) << "hidden while the atlas loads";
    rig.Frame();
    ASSERT_TRUE(image.sprite());
    EXPECT_EQ(image.sprite()->name, "icon_a");
    EXPECT_TRUE(image.enabled());
    EXPECT_EQ(Count("icon_a"), 1);

    image.SetSprite("icon_a", false);  // the same name and flag again: nothing
    EXPECT_EQ(Count("icon_a"), 1);
    // The old reference is given back for the new one, so the count ends at 1. Asking without
    // releasing would make it 2.
    image.SetSprite("icon_a", true);  // a new flag: released and asked again
    EXPECT_EQ(Count("icon_a"), 1);
    image.SetSprite("icon_b", false);
    EXPECT_EQ(Count("icon_a"), 0);
    EXPECT_EQ(Count("icon_b"), 1);
    EXPECT_EQ(image.sprite()->name, "icon_b") << "the atlas is loaded: delivered within the call";

    // The reference follows the enabled state: disabling gives it back, enabling asks again under
    // the kept name, and destroying the object gives it back for the last time.
    image.gameObject().SetActive(false);
    EXPECT_EQ(Count("icon_b"), 0);
    image.gameObject().SetActive(true);
    EXPECT_EQ(Count("icon_b"), 1);
    engine::Object::DestroyImmediate(&image.gameObject());
    EXPECT_EQ(Count("icon_b"), 0);
}

TEST_F(SpriteControlsTest, ImageOnAnInactiveObjectAsksOnlyOnceActiveAndUnknownNamesHideIt) {
    Image& image = MakeImage(false);
    image.SetSprite("icon_a", false);
    // Two frames would be enough to start, ask and load, so a count of -1 afterwards means that no
    // request was made, not that one is still on its way.
    Frame();
    Frame();
    EXPECT_EQ(Count("icon_a"), -1) << "nothing asked while inactive";
    image.gameObject().SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(Count("icon_a"), 1);
    EXPECT_TRUE(image.enabled());

    testing::LogCapture log;
    // The old sprite is given up even though the new name leads to nothing: the image is disabled
    // and emptied, and icon_a drops to 0.
    image.SetSprite("missing", false);
    EXPECT_FALSE(image.enabled());
    EXPECT_FALSE(image.sprite());
    EXPECT_EQ(Count("icon_a"), 0);
}

// A damage number's digit: its parent hides (the digit gives its sprite back), the digit is
// renamed while hidden, then the parent shows again. The rename must not give the old sprite
// back a second time: that would take the reference of another image showing it.
TEST_F(SpriteControlsTest, ARenameWhileTheParentIsHiddenGivesNothingBackTwice) {
    Image& other = MakeImage();
    other.SetSprite("icon_a", false);
    GameObject& number = GameObject::Create("Number");
    number.AddComponent<engine::ui::RectTransform>();
    GameObject& digitObject = GameObject::Create("Digit", &number.transform());
    digitObject.AddComponent<engine::ui::RectTransform>();
    Image& digit = digitObject.AddComponent<Image>();
    digit.SetSprite("icon_a", false);
    Frame();
    Frame();
    // One reference for each image. The second belongs to the image outside the number, and the
    // steps below must leave it alone.
    ASSERT_EQ(Count("icon_a"), 2);

    testing::LogCapture log;
    // Only the parent is switched off. The digit's own flag stays on, but it is no longer active
    // in the hierarchy, and that is enough to give its sprite back.
    number.SetActive(false);
    EXPECT_EQ(Count("icon_a"), 1);
    // Two renames while hidden: only the last name counts. icon_b is passed over without a
    // request, and B_normal is asked for when the parent shows again.
    digit.SetSprite("icon_b", false);
    digit.SetSprite("B_normal", false);
    EXPECT_EQ(Count("icon_a"), 1) << "the other image still shows it";
    EXPECT_EQ(Count("icon_b"), -1) << "nothing asked while hidden";
    number.SetActive(true);
    // The atlas is already loaded, so the sprite is there as soon as the parent is active, without
    // a frame in between.
    EXPECT_EQ(Count("B_normal"), 1);
    EXPECT_EQ(digit.sprite()->name, "B_normal");
    number.SetActive(false);
    // The digit gave B_normal back when its parent was hidden, so destroying it now must not
    // release anything again.
    engine::Object::DestroyImmediate(&number);
    EXPECT_EQ(Count("B_normal"), 0);
    EXPECT_EQ(Count("icon_a"), 1);
    EXPECT_TRUE(other.enabled());
    // The last holder lets go and the count reaches exactly 0. One release too many earlier would
    // have taken this image's share and written the message looked for below.
    other.gameObject().SetActive(false);
    EXPECT_EQ(Count("icon_a"), 0);
    EXPECT_FALSE(log.Contains("released more often")) << ::testing::PrintToString(log.lines);
}

TEST_F(SpriteControlsTest, ATemplateSpriteIsAskedAgainByItsNameAndNativeSizeFollowsTheRate) {
    Image& image = MakeImage();
    // A sprite set as an object, as a template carries it, and not delivered by the service. It
    // shares only its name with the atlas sprite, so the pointers tell the two apart.
    auto placed = std::make_shared<engine::ui::Sprite>();
    placed->name = "icon_a";
    image.SetSprite(placed);
    // Called before the first frame, while the image still shows the placed sprite. Its name,
    // icon_a, is what the service is then asked for, and one reference is counted.
    image.CreatePool(false);
    ASSERT_NE(image.pooledImage(), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(Count("icon_a"), 1);
    EXPECT_NE(image.sprite(), placed) << "the service's sprite replaces the template's";

    image.nativeSizeRate = 0.5f;
    image.SetNativeSize();
    const auto& rt = *image.gameObject().GetComponent<engine::ui::RectTransform>();
    // A rate of 0.5 and a result of 4 mean a native side of 8 pixels, which is then divided by
    // pixelsPerUnit.
    EXPECT_EQ(rt.sizeDelta(), (engine::Vector2{4.0f / image.pixelsPerUnit(), 4.0f / image.pixelsPerUnit()}));
    // With both anchors on one point the parent's size plays no part, so sizeDelta is the real
    // size of the rectangle.
    EXPECT_EQ(rt.anchorMax(), rt.anchorMin());
}

// Takes the place of a screen: it keeps the routed names in order of arrival and reports each as
// handled. The argument called sender carries that name, such as "OnDownFire".
class SpriteClickHandler final : public engine::Cloneable<SpriteClickHandler>,
                                 public framework::IEventHandler {
public:
    bool OnEvent(std::string_view sender, framework::UIArgs) override {
        calls.emplace_back(sender);
        return true;
    }
    std::vector<std::string> calls;
};

// Plain pointers to components owned by their game objects. They are good only while the screen
// made by Make exists.
struct Pressable {
    SpriteClickHandler* handler;
    Button* button;
    engine::ui::Image* image;
};

class ButtonTest : public SpriteControlsTest {
protected:
    // Builds a handler with a button below it, so that the button's events find the handler on its
    // parent. Under a canvas the screen gets a RectTransform too, so that the chain of rectangles
    // down to the button is unbroken.
    Pressable Make(engine::Transform* under = nullptr) {
        GameObject& parent = GameObject::Create("Screen", under);
        if (under != nullptr) {
            parent.AddComponent<engine::ui::RectTransform>();
        }
        auto& handler = parent.AddComponent<SpriteClickHandler>();
        GameObject& go = GameObject::Create("BtnBuy", &parent.transform());
        go.AddComponent<engine::ui::RectTransform>();
        // This is the engine's own image, not the one that loads by name: the button asks for its
        // state sprites and puts them on this target graphic itself.
        auto& image = go.AddComponent<engine::ui::Image>();
        auto& button = go.AddComponent<Button>();
        button.SetTargetGraphic(&image);
        return {&handler, &button, &image};
    }
    static PointerEventData Left() { return PointerEventData(); }
};

TEST_F(ButtonTest, BaseNameGivesThreeStateSpritesEachGivenBackOnce) {
    Pressable p = Make();
    Frame();
    // One base name stands for three sprites, made by adding _normal, _pressed and _disabled. Each
    // of them is asked for and given back separately.
    p.button->SetSprite("B");
    EXPECT_EQ(p.button->spriteNameNormal(), "B_normal");
    EXPECT_EQ(p.button->spriteNamePressed(), "B_pressed");
    EXPECT_EQ(p.button->spriteNameDisabled(), "B_disabled");
    Frame();
    ASSERT_TRUE(p.image->sprite());
    EXPECT_EQ(p.image->sprite()->name, "B_normal");
    EXPECT_EQ(p.button->spriteState().pressedSprite->name, "B_pressed");
    EXPECT_EQ(p.button->spriteState().disabledSprite->name, "B_disabled");

    // Another control shows B_normal too: the button's releases must leave it its share.
    int other = 0;
    // The address of the local only identifies this second holder, and no callback is given.
    // B_normal now counts 2, while B_pressed has the button as its one holder.
    sprites().GetSprite(&other, "B_normal", nullptr, 0);
    for (int round = 0; round < 2; ++round) {
        p.button->gameObject().SetActive(false);
        // Switching off an inactive object changes nothing, so B_normal stays at 1 for the other
        // holder. The second round shows that the counts do not drift when this is repeated.
        p.button->gameObject().SetActive(false);
        EXPECT_EQ(Count("B_normal"), 1);
        EXPECT_EQ(Count("B_pressed"), 0);
        p.button->gameObject().SetActive(true);
        EXPECT_EQ(Count("B_normal"), 2);
    }
    p.button->SetSprite("B");
    EXPECT_EQ(Count("B_pressed"), 1) << "the same base name again does nothing";
}

TEST_F(ButtonTest, ALongPressFiresOnceAndSwallowsItsClick) {
    Pressable p = Make();
    Frame();
    p.button->EnableHold(0.5f);
    p.button->eventHandler.m_Event = "Fire";
    int holds = 0;
    int clicks = 0;
    p.button->onHold().Add(framework::Callback<>([&holds] { ++holds; }));
    p.button->onClick().Add(framework::Callback<>([&clicks] { ++clicks; }));
    PointerEventData e = Left();

    p.button->OnPointerDown(e);
    // Exactly 0.5 s does not count yet, since the hold must last longer than the interval. The
    // next 0.2 s pass it, and the 0.5 s after that must not fire it again.
    rig.harness.StepSeconds(0.5);
    EXPECT_EQ(holds, 0) << "not past the interval";
    rig.harness.StepSeconds(0.2);
    rig.harness.StepSeconds(0.5);
    EXPECT_EQ(holds, 1);
    p.button->OnPointerUp(e);
    // The click that follows a long press is swallowed on both ways out: onClick does not run, and
    // the handler's list has no "OnClickFire".
    p.button->OnPointerClick(e);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(p.handler->calls, (std::vector<std::string>{"OnDownFire", "OnHoldFire", "OnUpFire"}));

    // Swallowing lasts for one press only. A new press without a hold clears it, so this click
    // counts.
    p.button->OnPointerDown(e);
    p.button->OnPointerUp(e);
    p.button->OnPointerClick(e);
    EXPECT_EQ(clicks, 1) << "a short tap after it clicks";

    PointerEventData right;
    right.button = PointerEventData::InputButton::Right;
    p.button->DisableHold();
    p.button->OnPointerDown(right);
    // A secondary button does not put the button into its pressed state, but its click is passed
    // on, which brings the total from 1 to 2.
    EXPECT_FALSE(p.button->isButtonDown());
    p.button->OnPointerClick(right);
    EXPECT_EQ(clicks, 2) << "a secondary button still clicks";
}

TEST_F(ButtonTest, ParentHandledRoutesPrefixAndSuffixAndCloseTypesClose) {
    struct Case {
        EClickType type;
        const char* evt;
        bool dontContain;
        std::vector<std::string> parentCalls;
    };
    const Case cases[] = {
        {EClickType::HandleByParent, "Buy", false, {"OnDownBuy", "OnUpBuy", "OnClickBuy"}},
        {EClickType::HandleByParent, "", true, {"OnDown", "OnUp", "OnClick"}},
        {EClickType::HandleByParent, "", false, {}},
        {EClickType::CloseParent, "", false, {"Close"}},
        {EClickType::CloseAndShowModule, "x", false, {"Close"}},
    };
    // The name sent to the parent is a prefix plus m_Event. An empty event sends nothing unless
    // m_dontContainEventString is set, and then the bare prefix goes out. The two closing types
    // send "Close" once and leave out press and release.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.evt);
        // A new screen for each row, so every handler starts with an empty list.
        Pressable p = Make();
        Frame();
        p.button->eventHandler.m_clickType = c.type;
        p.button->eventHandler.m_Event = c.evt;
        p.button->eventHandler.m_dontContainEventString = c.dontContain;
        PointerEventData e = Left();
        p.button->OnPointerDown(e);
        p.button->OnPointerUp(e);
        p.button->OnPointerClick(e);
        EXPECT_EQ(p.handler->calls, c.parentCalls);
    }
}

TEST_F(ButtonTest, ARealTouchReachesTheScreensHandlerByItsRoutedName) {
    // This test goes the whole way: touch, input module, raycast, button, handler. It needs a
    // canvas with a raycaster and an event system, which the tests calling the button directly do
    // without.
    auto& canvas = engine::ui::Canvas::Create("UI");
    canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    GameObject& events = GameObject::Create("EventSystem");
    events.AddComponent<engine::ui::StandaloneInputModule>();
    events.AddComponent<engine::ui::EventSystem>();
    Pressable p = Make(&canvas.transform());
    p.button->gameObject().GetComponent<engine::ui::RectTransform>()->SetSizeDelta({200, 100});
    p.button->eventHandler.m_Event = "Buy";
    Frame();
    // The middle of a 1920 by 1080 screen. The button is given a size but no position, so the
    // touch relies on it lying in the centre.
    const engine::Vector2 centre{960, 540};
    rig.harness.input().TouchDown(0, centre);
    // Press and release need a frame of their own, because the input module reads touches once per
    // frame. Both in one frame would not be the tap meant here.
    Frame();
    rig.harness.input().TouchUp(0, centre);
    Frame();
    EXPECT_EQ(p.handler->calls, (std::vector<std::string>{"OnDownBuy", "OnUpBuy", "OnClickBuy"}));
}

// A screen whose mediator answers only the names it is given.
class RoutedSaveView final : public engine::Cloneable<RoutedSaveView, framework::ViewBase> {};
class RoutedSaveModule final : public framework::MediatorBase {
public:
    // Registers a handler only for the names it is given and notes each one that runs. The lambdas
    // copy the name, because the loop's reference ends with its pass.
    RoutedSaveModule(framework::ViewBase* view, const std::vector<std::string>& handlers)
        : MediatorBase(view) {
        for (const std::string& name : handlers) {
            RegisterUIHandler(name, [this, name](framework::UIArgs) { ran.push_back(name); });
        }
    }
    std::vector<std::string> ran;
};

TEST_F(ButtonTest, PressAndReleaseReachOnlyAScreenThatHandlesThemUnreportedWhenItDoesNot) {
    struct Case {
        std::vector<std::string> handlers;
        std::vector<std::string> buttonRan;
        std::vector<std::string> scrollRan;  // press, drag, release: never a click
        std::size_t reported;
    };
    const Case cases[] = {
        {{"OnClickSave"}, {"OnClickSave"}, {}, 0},  // most screens: the click only
        {{"OnDownSave", "OnUpSave", "OnClickSave"},
         {"OnDownSave", "OnUpSave", "OnClickSave"},
         {"OnDownSave", "OnUpSave"},
         0},
        {{"OnDownSave"}, {"OnDownSave"}, {"OnDownSave"}, 1},  // a missing click handler is still a fault
    };
    // In the first row press and release have no handler and are dropped without a message. In the
    // last row the release is dropped in the same way, but the click with no handler writes one
    // line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handlers.size());
        GameObject& screen = GameObject::Create("SaveView");
        auto& view = screen.AddComponent<RoutedSaveView>();
        // The module is made before the first frame and held by this variable for the whole pass,
        // since both controls route to it and its record is read after each.
        auto module = framework::MediatorBase::Create<RoutedSaveModule>(&view, c.handlers);
        GameObject& go = GameObject::Create("BtnSave", &screen.transform());
        go.AddComponent<engine::ui::RectTransform>();
        auto& button = go.AddComponent<Button>();
        button.eventHandler.m_Event = "Save";
        GameObject& list = GameObject::Create("List", &screen.transform());
        list.AddComponent<engine::ui::RectTransform>();
        auto& scroll = list.AddComponent<ScrollRect>();
        scroll.SetEvent("Save");
        Frame();
        // Starts after the frame, so that only messages caused by the presses below are counted.
        const kestrow::testing::LogCapture log;
        PointerEventData e = Left();
        button.OnPointerDown(e);
        button.OnPointerUp(e);
        button.OnPointerClick(e);
        EXPECT_EQ(module->ran, c.buttonRan);
        EXPECT_EQ(log.lines.size(), c.reported);
        // Button and scroll view share the screen, so the record is emptied between them. The log
        // is not.
        module->ran.clear();
        // The scroll view's press, drag and release follow the same rule.
        scroll.OnPointerDown(e);
        scroll.OnDrag(e);
        scroll.OnPointerUp(e);
        EXPECT_EQ(module->ran, c.scrollRan);
        // The log still holds the button's lines, so the same number again means that the scroll
        // view added none, not even for its drag.
        EXPECT_EQ(log.lines.size(), c.reported);
    }
}

TEST_F(ButtonTest, SendEventReachesOnlyHandlersOfItsBodyType) {
    Pressable p = Make();
    Frame();
    auto& handler = p.button->eventHandler;
    handler.m_clickType = EClickType::SendEvent;
    // The event name is used as the key on the event bus here, without a prefix and without going
    // through the parent.
    handler.m_Event = "Test.Buy";
    handler.m_eventBodyType = ClickEventHandler::FieldType::Int;
    handler.m_intEvent = 7;
    std::vector<int> typed;
    int plain = 0;
    auto* bus = framework::EventManager::instance();
    ASSERT_NE(bus, nullptr);
    bus->RegisterT<std::int32_t>(
        framework::DispatchableKey("Test.Buy"),
        framework::Callback<const std::int32_t&>([&typed](const std::int32_t& v) { typed.push_back(v); }));
    // Registered under the same key but without a body type. It must stay silent, because an event
    // with an int body reaches only handlers of that type.
    bus->Register(framework::DispatchableKey("Test.Buy"), framework::Callback<>([&plain] { ++plain; }));
    PointerEventData e = Left();
    // A click alone is enough to send the event, with no press before it. The value delivered is
    // the one in m_intEvent, 7.
    p.button->OnPointerClick(e);
    EXPECT_EQ(typed, (std::vector<int>{7}));
    EXPECT_EQ(plain, 0);
}

class ClickOrSwitchTest : public SpriteControlsTest {
protected:
    void SetUp() override {
        SpriteControlsTest::SetUp();
        // Comes after the base set-up, and before the test turns virtual units into pixels, which
        // depends on the screen's parameters.
        app::UIConfig::CheckUpdateScreenParameters();
    }
};

TEST_F(ClickOrSwitchTest, VerticalTravelSwitchesFarOrLongPressesCancelAndTapsClick) {
    struct Case {
        const char* name;
        engine::Vector2 drag;  // virtual units
        double held;
        const char* outcome;
    };
    // Travel and time decide together: 70 up switches, 20 sideways is too far for a tap and
    // cancels, 0.6 s without moving cancels as a long press, and 0.1 s without moving clicks.
    for (const Case& c : {Case{"up 70", {0, 70}, 0.1, "switch"}, Case{"sideways 20", {20, 0}, 0.1, "cancel"},
                          Case{"still 0.6 s", {0, 0}, 0.6, "cancel"}, Case{"tap", {0, 0}, 0.1, "click"}}) {
        SCOPED_TRACE(c.name);
        GameObject& go = GameObject::Create("Surface");
        auto& listener = go.AddComponent<UUIEventListener>();
        auto& tap = go.AddComponent<ClickOrSwitch>();
        tap.dragToggleEventListener = &listener;
        std::string outcome;
        tap.onSwitch = [&outcome] { outcome = "switch"; };
        tap.onCancel = [&outcome] { outcome = "cancel"; };
        tap.onClick = [&outcome] { outcome = "click"; };
        // Called once the listener and all three callbacks are set, so that the pointer events
        // sent through the listener below reach a fully wired component.
        tap.Init();
        PointerEventData e;
        listener.OnPointerDown(e);
        // Two steps of half the travel each, in pixels.
        e.delta = app::UIScreenSpace::FormatToReal(c.drag * 0.5f);
        listener.OnDrag(e);
        listener.OnDrag(e);
        // The time passes between press and release, so the release can tell a tap from a long
        // press.
        rig.harness.StepSeconds(c.held);
        listener.OnPointerUp(e);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_FALSE(tap.isDown());
    }
}

// Answers with the same amount for every currency. Its 120 covers the price of 100 used first but
// not the later 500.
struct Wallet final : app::IPurse {
    std::int64_t GetCurrencyAmount(app::CurrencyType) const override { return diamonds; }
    std::int64_t diamonds = 120;
};

class BuyButtonTest : public ButtonTest {};

TEST_F(BuyButtonTest, AConfirmedPurchaseAsksInABoxFirstAndRealMoneyIsNeverShort) {
    auto wallet = std::make_shared<Wallet>();
    app::SetPurse(wallet);
    Pressable p = Make();
    auto& buy = p.button->gameObject().AddComponent<BuyButton>();
    // The button is assigned before the frame, so that it is there when the component starts.
    buy.btn = p.button;
    Frame();
    int enough = 0;
    int short_ = 0;
    buy.SetContent(
        app::CurrencyType::DIAMOND, 100, [&enough] { ++enough; }, [&short_] { ++short_; }, nullptr, true,
        "Crate", "icon_a", "BUY_CRATE");
    app::event::MessageBox::ResultCallback answer;
    auto* bus = framework::EventManager::instance();
    // Takes the place of the message box: it catches the request to show one and keeps its
    // callback, so the test can answer as the player would. The pointer form of any_cast gives
    // null for a body of another type instead of throwing.
    bus->Register(framework::DispatchableKey(app::event::MessageBox::EVENT_SHOW),
                  framework::Callback<const framework::Body&>([&answer](const framework::Body& body) {
                      if (auto* const* request = std::any_cast<app::event::MessageBox*>(&body)) {
                          answer = (*request)->callback;
                      }
                  }));
    PointerEventData e = Left();
    p.button->OnPointerClick(e);
    ASSERT_TRUE(answer) << "the price is confirmed in a box";
    // 120 is enough for 100, but the click has only asked so far. The purchase callback waits for
    // the OK.
    EXPECT_EQ(enough, 0);
    answer(app::event::MessageBoxResult(0, app::event::EMessageBoxResult::OK));
    EXPECT_EQ(enough, 1);

    // The price is read at the time of the click, so changing the field is enough. 500 is more
    // than 120, and the callback for too little money runs.
    buy.price = 500;
    p.button->OnPointerClick(e);
    EXPECT_EQ(short_, 1);

    // 648 is more than the wallet's 120 and still passes: real currencies are not measured against
    // the purse.
    for (const auto type : {app::CurrencyType::CNY, app::CurrencyType::USD}) {
        EXPECT_TRUE(BuyButton::IsEnough(type, 648));
    }
    app::SetPurse({});
    EXPECT_FALSE(BuyButton::IsEnough(app::CurrencyType::DIAMOND, 1)) << "no purse: nothing is affordable";
}

}  // namespace
}  // namespace kestrow::ui
