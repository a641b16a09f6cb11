// The on-screen joystick under touches by finger id on the manual clock: knob travel and value,
// the four dead-zone styles, a second press, group exclusion and a release during the aim-assist
// freeze.

#include <gtest/gtest.h>

#include <string>

#include "app/ui/UIConfig.h"
#include "engine/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/RegistryScope.h"
#include "ui/Joystick.h"

namespace kestrow::ui {
namespace {

using engine::Vector2;
using engine::ui::testing::Near;

// The screen point of the canvas centre, where every joystick of this file sits.
constexpr Vector2 kJoystickCentre{960, 540};

class JoystickTouchTest : public engine::ui::testing::UiTest {
protected:
    JoystickTouchTest() {
        app::UIConfig::CheckUpdateScreenParameters();
        canvas.gameObject().AddComponent<engine::ui::GraphicRaycaster>();
        engine::GameObject& es = engine::GameObject::Create("EventSystem");
        es.AddComponent<engine::ui::StandaloneInputModule>();
        es.AddComponent<engine::ui::EventSystem>();
    }

    // A joystick whose touch area is itself, 800 x 800 at the centre of the screen.
    Joystick& Make(const std::string& name, DeadZoneStyle style = DeadZoneStyle::Normal,
                   Vector2 deadZone = {}, std::string group = {}) {
        engine::ui::RectTransform& area = Child(name, {800, 800});
        area.gameObject().SetActive(false);
        area.gameObject().AddComponent<engine::ui::Image>();
        engine::ui::RectTransform& zone = Child(name + "Zone", {200, 200}, &area);
        engine::ui::RectTransform& knob = Child(name + "Knob", {50, 50}, &area);
        Joystick& stick = area.gameObject().AddComponent<Joystick>();
        stick.zone = &zone;
        stick.knob = &knob;
        stick.touchArea = &area;
        stick.deadZoneStyle = style;
        stick.deadZone = deadZone;
        stick.groupName = std::move(group);
        stick.limitZoneInScreen = false;
        area.gameObject().SetActive(true);
        Update();
        return stick;
    }
    // Touches by finger, at offsets from the joystick's centre.
    void Down(int finger, Vector2 at) {
        harness.input().TouchDown(finger, kJoystickCentre + at);
        Update();
    }
    void Move(int finger, Vector2 at) {
        harness.input().TouchMove(finger, kJoystickCentre + at);
        Update();
    }
    void Up(int finger, Vector2 at) {
        harness.input().TouchUp(finger, kJoystickCentre + at);
        Update();
    }

    kestrow::testing::RegistryScope registry;
};

TEST_F(JoystickTouchTest, TheKnobTravelsZoneMinusKnobRadiusFromThePress) {
    Joystick& stick = Make("Stick");
    Down(1, {50, 0});
    EXPECT_TRUE(stick.isDown());
    EXPECT_TRUE(Near({50, 0}, stick.pressPos()));
    EXPECT_TRUE(Near({50, 0}, Vector2(stick.zone->transform().localPosition())))
        << "the zone follows the press";

    Move(1, {50 + 37.5f, 0});
    EXPECT_TRUE(Near({0.5f, 0}, stick.value()));
    Move(1, {50 + 300, 0});
    EXPECT_TRUE(Near({1, 0}, stick.value())) << "the knob stays inside the zone";
    EXPECT_TRUE(Near({50 + 75, 0}, Vector2(stick.knob->transform().localPosition()))) << "75 units of travel";

    Up(1, {50 + 300, 0});
    EXPECT_FALSE(stick.isDown());
    EXPECT_TRUE(Near({0, 0}, stick.value()));
}

TEST_F(JoystickTouchTest, AStretchedTouchAreaKeepsTheZoneInsideTheSizeItIsDrawn) {
    Joystick& stick = Make("Stick");
    // Stretched over the canvas, as a HUD template lays its area out: no size delta of its own.
    engine::ui::RectTransform& area = *stick.touchArea;
    area.SetAnchorMin({0, 0});
    area.SetAnchorMax({1, 1});
    area.SetSizeDelta({0, 0});
    stick.limitZoneInTouchArea = true;
    Update();
    Down(1, {300, -200});
    EXPECT_TRUE(Near({300, -200}, Vector2(stick.zone->transform().localPosition()))) << "the zone follows";
    Up(1, {300, -200});
    Down(2, {900, 0});
    EXPECT_TRUE(Near({860, 0}, Vector2(stick.zone->transform().localPosition())))
        << "a zone radius inside the area's edge";
}

TEST_F(JoystickTouchTest, DeadZoneStylesFilterTheOffset) {
    struct Case {
        DeadZoneStyle style;
        // Drag offsets from the press, in order; the value after the last one.
        std::vector<Vector2> drags;
        Vector2 value;
    };
    const Case cases[] = {
        {DeadZoneStyle::Normal, {{15, 30}}, {0, 0.4f}},
        {DeadZoneStyle::CenterRect, {{15, 30}}, {0.2f, 0.4f}},
        {DeadZoneStyle::CenterRect, {{15, 15}}, {0, 0}},
        {DeadZoneStyle::NormalOnce, {{30, 30}, {15, 15}}, {0.2f, 0.2f}},
        {DeadZoneStyle::NormalOnce, {{15, 15}}, {0, 0}},
        {DeadZoneStyle::CenterRectOnce, {{30, 30}, {15, 15}}, {0.2f, 0.2f}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Joystick& stick = Make("Stick" + std::to_string(n++), c.style, {40, 40});
        Down(1, {0, 0});
        // Past the drag threshold first, then back to the offsets of the case.
        Move(1, {0, 100});
        for (Vector2 drag : c.drags) {
            Move(1, drag);
        }
        EXPECT_TRUE(Near(c.value, stick.value()));
        Up(1, c.drags.back());
        stick.gameObject().SetActive(false);
    }
}

TEST_F(JoystickTouchTest, ASecondPressIsIgnoredAndAGroupPeerIsReset) {
    Joystick& left = Make("Left", DeadZoneStyle::Normal, {}, "move");
    Down(1, {20, 0});
    Down(2, {-100, -100});
    EXPECT_TRUE(Near({20, 0}, left.pressPos())) << "pressing again while down is ignored";

    Joystick& right = Make("Right", DeadZoneStyle::Normal, {}, "move");
    Down(3, {0, 10});
    EXPECT_TRUE(right.isDown());
    EXPECT_FALSE(left.isDown()) << "a peer of the same group lets go";
}

TEST_F(JoystickTouchTest, AReleaseDuringTheFreezeStillLetsGo) {
    Joystick& stick = Make("Stick");
    bool frozen = false;
    stick.isFrozen = [&] { return frozen; };
    Down(1, {0, 0});
    Move(1, {0, 60});
    frozen = true;
    Move(1, {0, 200});
    EXPECT_TRUE(Near({0, 0.8f}, stick.value())) << "drags are ignored while frozen";
    Up(1, {0, 200});
    EXPECT_FALSE(stick.isDown()) << "the player must not walk on";
    EXPECT_TRUE(Near({0, 0}, stick.value()));
    Down(2, {0, 0});
    EXPECT_FALSE(stick.isDown()) << "presses are ignored while frozen";
}

}  // namespace
}  // namespace kestrow::ui
