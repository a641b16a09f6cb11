// The pointer listener's callbacks and reports, the touch listener's drags, pinches and wheel
// zooms, and the routing of named UI events to the nearest handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/UISound.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/registry/ViewBase.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/UIEventListener.h"
#include "ui/UIHelper.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;

PointerEventData Pointer(int id, Vector2 position, Vector2 delta = {}) {
    PointerEventData data;
    data.pointerId = id;
    data.position = position;
    data.delta = delta;
    return data;
}

struct Report {
    std::string handler, target;
    int x, y;
    bool operator==(const Report&) const = default;
};

class PointerDispatchTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    std::vector<Report> reports;
    std::vector<UIEventType> touches;
    framework::Callback<const std::string&, const std::string&, std::int32_t, std::int32_t> onHandled =
        [this](const std::string& h, const std::string& t, std::int32_t x, std::int32_t y) {
            reports.push_back({h, t, x, y});
        };
    framework::Callback<engine::Component&, UIEventType> onTouch =
        [this](engine::Component&, UIEventType type) { touches.push_back(type); };

    void SetUp() override {
        UIUtils::Channels(registry.registry())->OnEventHandled.Add(onHandled);
        UIUtils::Channels(registry.registry())->uiTouchHandler.Add(onTouch);
    }
};

// A handler that takes the events it is told to.
class Handler : public engine::Cloneable<Handler>, public framework::IEventHandler {
public:
    std::vector<std::string> received;
    bool takes = true;
    bool OnEvent(std::string_view sender, framework::UIArgs) override {
        received.emplace_back(sender);
        return takes;
    }
};

TEST_F(PointerDispatchTest, AListenerWithoutCallbacksStillReportsTouches) {
    UUIEventListener& listener = UUIEventListener::Get(engine::GameObject::Create("Button"));
    EXPECT_EQ(&UUIEventListener::Get(listener.gameObject()), &listener);
    auto down = Pointer(1, {5, 5});
    listener.OnPointerDown(down);
    listener.OnDrag(down);
    listener.OnPointerClick(down);
    listener.OnPointerUp(down);
    EXPECT_EQ(touches, (std::vector{UIEventType::Press, UIEventType::Drag, UIEventType::Click}));
    EXPECT_EQ(listener.eventData(), nullptr);  // no callback stored it

    Vector2 seen;
    listener.onClick.Add(framework::Callback<UUIEventListener&>(
        [&](UUIEventListener& l) { seen = UIHelper::GetListenerPos(l); }));
    auto click = Pointer(1, {7, 8});
    listener.OnPointerClick(click);
    EXPECT_EQ(seen, (Vector2{7, 8}));
}

TEST_F(PointerDispatchTest, HandledAndUnhandledClicksAndTogglesAreReportedAsTheyWere) {
    engine::GameObject& viewObject = engine::GameObject::Create("ShopView");
    Handler& handler = viewObject.AddComponent<Handler>();
    engine::GameObject& button = engine::GameObject::Create("BuyButton", &viewObject.transform());
    engine::Component& sender = UUIEventListener::Get(button);
    auto at = Pointer(1, {100.7f, -3.9f});
    const framework::Body off[] = {framework::Body(false)};
    const framework::Body on[] = {framework::Body(true)};

    UIUtils::DispatchEvent(sender, "OnClickBuy", &at, false, {});
    handler.takes = false;
    UIUtils::DispatchEvent(sender, "OnClickBuy", &at, false, {});
    handler.takes = true;
    UIUtils::DispatchEvent(sender, "OnToggleSound", &at, false, off);
    UIUtils::DispatchEvent(sender, "OnToggleSound", nullptr, false, on);
    UIUtils::DispatchEvent(sender, "OnClickTutorial", &at, true, {});
    UIUtils::DispatchEvent(sender, "OnDragSomething", &at, false, {});
    UIUtils::DispatchEvent(sender, "", &at, false, {});

    EXPECT_EQ(handler.received, (std::vector<std::string>{"OnClickBuy", "OnClickBuy", "OnToggleSound",
                                                          "OnToggleSound", "OnDragSomething"}));
    EXPECT_EQ(reports, (std::vector<Report>{{"ShopView", "OnClickBuy", 100, -3},
                                            {"ShopView", "BuyButton", 100, -3},
                                            {"ShopView", "OnToggleSound", 0, 0},
                                            {"ShopView", "BuyButton", 100, -3}}));
}

// A handler that closes its own screen on the click: with a listener on the reports, nothing
// reads the gone screen afterwards.
class ClosingHandler : public engine::Cloneable<ClosingHandler>, public framework::IEventHandler {
public:
    bool OnEvent(std::string_view, framework::UIArgs) override {
        engine::Object::DestroyImmediate(&gameObject());
        return true;
    }
};

TEST_F(PointerDispatchTest, AClickThatClosesItsOwnScreenIsNotReported) {
    engine::GameObject& viewObject = engine::GameObject::Create("HomeView");
    viewObject.AddComponent<ClosingHandler>();
    engine::GameObject& button = engine::GameObject::Create("BtnBattle", &viewObject.transform());
    UIUtils::DispatchEvent(UUIEventListener::Get(button), "OnClickBattle", nullptr, false, {});
    EXPECT_TRUE(reports.empty());
}

TEST_F(PointerDispatchTest, AClickWithoutAHandlerIsNeitherDispatchedNorReported) {
    engine::Component& sender = UUIEventListener::Get(engine::GameObject::Create("Lonely"));
    UIUtils::DispatchEvent(sender, "OnClickX", nullptr, false, {});
    EXPECT_TRUE(reports.empty());
}

// A sound that counts what it played.
class CountingSound : public engine::Cloneable<CountingSound>, public app::IUISound {
public:
    int played = 0;
    app::UISoundType type = app::UISoundType::Normal;
    void Play() override { ++played; }
    app::UISoundType soundType() const override { return type; }
    void SetSoundType(app::UISoundType t) override { type = t; }
};

TEST_F(PointerDispatchTest, AConfiguredClickIsRoutedToTheViewAndTheSoundIsFoundBelow) {
    engine::GameObject& viewObject = engine::GameObject::Create("ShopView");
    Handler& handler = viewObject.AddComponent<Handler>();
    engine::GameObject& button = engine::GameObject::Create("Buy", &viewObject.transform());
    button.SetActive(false);
    engine::GameObject& voice = engine::GameObject::Create("Voice", &button.transform());
    voice.SetActive(false);  // an inactive child's sound still counts
    CountingSound& sound = voice.AddComponent<CountingSound>();
    UUIEventListener& listener = UUIEventListener::Get(button);
    listener.clickEventHandler.m_Event = "Buy";
    button.SetActive(true);

    auto at = Pointer(1, {3, 4});
    listener.OnPointerClick(at);  // routing off: nothing reaches the view
    listener.useClickEventHandler = true;
    listener.OnPointerClick(at);
    EXPECT_EQ(handler.received, (std::vector<std::string>{"OnClickBuy"}));
    EXPECT_EQ(sound.played, 0);  // the listener plays no sound by itself

    listener.SetSoundType(app::UISoundType::Disable);
    listener.PlaySound();
    EXPECT_EQ(sound.type, app::UISoundType::Disable);
    EXPECT_EQ(sound.played, 1);
    engine::Object::DestroyImmediate(sound);
    EXPECT_EQ(listener.soundType(), app::UISoundType::None);
    listener.PlaySound();  // a sound gone before the listener is simply missing
}

class TouchListenerTest : public PointerDispatchTest {
protected:
    UITouchListener& touch = engine::GameObject::Create("Pad").AddComponent<UITouchListener>();
    std::vector<Vector2> drags;
    std::vector<float> zooms;
    std::vector<float> ups;

    void SetUp() override {
        touch.onFingerDrag = [this](Vector2 d) { drags.push_back(d); };
        touch.onFingerScroll = [this](float f) { zooms.push_back(f); };
        touch.onAllFingersUp = [this](float v) { ups.push_back(v); };
    }
    void Down(int id, Vector2 at) {
        auto data = Pointer(id, at);
        touch.OnPointerDown(data);
    }
    void Drag(int id, Vector2 to, Vector2 delta) {
        auto data = Pointer(id, to, delta);
        touch.OnDrag(data);
    }
    void Up(int id) {
        auto data = Pointer(id, {});
        touch.OnPointerUp(data);
    }
};

TEST_F(TouchListenerTest, PinchScalesByTheSpannedRectangleAndAThirdFingerOnlyDrags) {
    Down(1, {0, 0});
    Down(2, {100, 50});
    Down(3, {500, 500});
    Drag(2, {200, 100}, {100, 50});  // the rectangle doubles
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_FLOAT_EQ(zooms[0], 2.0f);
    Drag(3, {510, 500}, {10, 0});
    EXPECT_EQ(drags, (std::vector<Vector2>{{10, 0}}));
    Up(3);
    Up(2);
    EXPECT_TRUE(ups.empty());
    Up(1);
    EXPECT_EQ(ups, (std::vector<float>{2.0f}));
    Down(1, {0, 0});
    Up(1);
    EXPECT_EQ(ups, (std::vector<float>{2.0f, 0.0f}));
}

TEST_F(TouchListenerTest, APinchOnOneLineGivesFactorOne) {
    Down(1, {0, 0});
    Down(2, {100, 0});  // same height: no area
    Drag(2, {200, 0}, {100, 0});
    Drag(2, {200, 40}, {0, 40});
    EXPECT_EQ(zooms, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(TouchListenerTest, WheelZoomsByATenthOfItsDelta) {
    PointerEventData wheel = Pointer(-1, {});
    wheel.scrollDelta = {0, 2};
    touch.OnScroll(wheel);
    EXPECT_EQ(zooms, (std::vector<float>{1.2f}));
}

}  // namespace
}  // namespace kestrow::ui
