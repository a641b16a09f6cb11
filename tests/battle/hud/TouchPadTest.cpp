// The battle's touch pad on the manual clock: fingers tracked by pointer id, their drags gathered
// with the distance factor and turned into at most one aim-rotate input per frame, quick aim, and
// the drag area's double tap; and what happens to fingers whose end never comes.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/events/EventNames.h"
#include "battle/hud/TouchPad.h"
#include "battle/hud/TouchPadModule.h"
#include "engine/Device.h"
#include "engine/ui/Image.h"
#include "framework/events/EventManager.h"
#include "tests/battle/player/HudFixture.h"
#include "tests/data/ArsenalColumns.h"

namespace kestrow::battle::testing {
namespace {

class TouchPadTestOptions final : public ITouchPadOptions {
public:
    float moveSensitivityValue() const override { return move; }
    float aimSensitivityValue() const override { return aim; }
    float sniperSensitivityValue() const override { return sniper; }
    bool quickAim() const override { return quick; }

    float move = 0.5f;
    float aim = 0;
    float sniper = 0;
    bool quick = true;
};

// A finger's event data: where it pressed, where it is, and its movement of this frame.
engine::ui::PointerEventData Finger(int id, engine::Vector2 press, engine::Vector2 at,
                                    engine::Vector2 delta = {}) {
    engine::ui::PointerEventData data(nullptr);
    data.pointerId = id;
    data.pressPosition = press;
    data.position = at;
    data.delta = delta;
    return data;
}

class TouchPadTest : public HudWorldFixture {
protected:
    // The rotation ratios 2 (sensitivity 0) to 4 (1), a dpi of 400, and a distance factor that
    // reaches 2 one inch from the press unless a test makes it vanish.
    TouchPadTest() {
        engine::Screen::SetDpi(400);
        data::testing::DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst, R"(
            [6124, "joystickRushPower", "float", "0.6"], [6125, "joystickRushAngle", "float", "60"],
            [12001, "minInchRotateRatio", "float", "2"], [12002, "maxInchRotateRatio", "float", "4"],
            [12003, "dragRotateFactorDist", "float", "1"], [137, "doubleClickInterval", "float", "0.3"])");
        TouchPadServices services;
        services.options = options;
        pad = TouchPad::MakeIn(*framework::GameFacade::instance(),
                               framework::GameFacade::instance()->context(), std::move(services));
    }
    ~TouchPadTest() override { TouchPad::RemoveFrom(*framework::GameFacade::instance()); }

    std::vector<InputState> Taken() {
        std::vector<InputState> taken;
        input->PopAll(&taken);
        return taken;
    }

    std::shared_ptr<TouchPadTestOptions> options = std::make_shared<TouchPadTestOptions>();
    std::shared_ptr<TouchPad> pad;
};

TEST_F(TouchPadTest, IsTheRegistrysPadUnderItsFace) {
    EXPECT_EQ(ITouchPad::In(*framework::GameFacade::instance()), pad.get());
    EXPECT_EQ(framework::GameFacade::instance()->context().get<TouchPad>(), pad.get());
}

TEST_F(TouchPadTest, TwoFingersInOneFrameMakeOneRotationOfTheirSum) {
    // Both still at their press points: no distance factor.
    const auto area = Finger(1, {100, 100}, {100, 100}, {10, 0});
    const auto fire = Finger(2, {1500, 300}, {1500, 300}, {10, 0});
    pad->OnBeginDrag(&area);
    pad->OnBeginDrag(&fire);
    pad->OnDrag(&area);
    pad->OnDrag(&fire);
    EXPECT_TRUE(pad->isDown());
    EXPECT_TRUE(pad->isDragging());
    pad->Update();
    const auto taken = Taken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].inputType, EInputType::AimRotate);
    // 20 px × ratio 3 (sensitivity 0.5) / 400 dpi.
    const auto rotation = *taken[0].Value<engine::Vector2>();
    EXPECT_FLOAT_EQ(rotation.x, 20 * 3 / 400.0f);
    EXPECT_FLOAT_EQ(rotation.y, 0);
    pad->Update();
    EXPECT_TRUE(Taken().empty()) << "the drag was sent once";
    tables.engine().clock().Advance(0.15);
    tables.engine().Step();
    EXPECT_FALSE(pad->isDragging()) << "0.1 s after the last movement";
}

TEST_F(TouchPadTest, AFingerFarFromItsPressTurnsFasterPerAxis) {
    const auto begin = Finger(1, {100, 100}, {100, 100});
    pad->OnBeginDrag(&begin);
    // 400 px = one inch right of the press, level with it.
    const auto moved = Finger(1, {100, 100}, {500, 100}, {1, 1});
    pad->OnDrag(&moved);
    EXPECT_EQ(pad->screenDragDelta(), (engine::Vector2{2, 1}));
    // A finger the pad does not follow moves at factor 1.
    const auto stranger = Finger(5, {0, 0}, {800, 800}, {1, 1});
    pad->OnDrag(&stranger);
    EXPECT_EQ(pad->screenDragDelta(), (engine::Vector2{3, 2}));
}

TEST_F(TouchPadTest, SensitivityPicksTheRatioBetweenItsBounds) {
    struct Case {
        float sensitivity;
        float ratio;
    };
    for (const Case c : {Case{0, 2}, Case{1, 4}, Case{0.5f, 3}, Case{7, 4}}) {
        options->move = c.sensitivity;
        const auto finger = Finger(1, {0, 0}, {0, 0}, {400, 0});
        pad->OnBeginDrag(&finger);
        pad->OnDrag(&finger);
        pad->Update();
        const auto taken = Taken();
        ASSERT_EQ(taken.size(), 1u) << c.sensitivity;
        EXPECT_FLOAT_EQ(taken[0].Value<engine::Vector2>()->x, c.ratio) << c.sensitivity;
        pad->OnEndDrag(&finger);
    }
}

TEST_F(TouchPadTest, NothingToSendOrNothingToReadSendsNothing) {
    const auto finger = Finger(1, {0, 0}, {0, 0});
    pad->OnBeginDrag(&finger);
    pad->OnDrag(&finger);  // a movement of zero
    pad->Update();
    EXPECT_TRUE(Taken().empty());
    // No event data: each call does nothing.
    pad->OnBeginDrag(nullptr);
    pad->OnDrag(nullptr);
    pad->OnEndDrag(nullptr);
    pad->OnDoubleClick(nullptr);
    EXPECT_TRUE(pad->HasTouchId(1));
    EXPECT_EQ(pad->screenDragDelta(), (engine::Vector2{}));
}

// A movement gathered while no finger is tracked is dropped, so a later touch does not turn the
// view by it.
TEST_F(TouchPadTest, DragGatheredWithNoFingerIsDropped) {
    const auto stray = Finger(3, {0, 0}, {0, 0}, {50, 0});
    pad->OnDrag(&stray);
    pad->Update();
    EXPECT_TRUE(Taken().empty());
    const auto finger = Finger(1, {0, 0}, {0, 0});
    pad->OnBeginDrag(&finger);
    pad->Update();
    EXPECT_TRUE(Taken().empty()) << "the stray movement is gone";
}

TEST_F(TouchPadTest, ResetForgetsFingersAndMovement) {
    const auto finger = Finger(1, {0, 0}, {0, 0}, {5, 5});
    pad->OnBeginDrag(&finger);
    pad->OnDrag(&finger);
    pad->ResetAll();
    EXPECT_FALSE(pad->isDown());
    EXPECT_FALSE(pad->isDragging());
    EXPECT_EQ(pad->screenDragDelta(), (engine::Vector2{}));
}

TEST_F(TouchPadTest, QuickAimTogglesTheSightUnlessOffOrFrozen) {
    data::testing::DataFixture::LoadBattleGuns(R"({"id": 101, "hasAimMode": true})");
    data::TGunInfo gun;
    gun.gunID = 101;
    gun.fireRate = 10;
    main->rig.data.SetCarriedWeaponsInfo({gun}, 101);
    main->rig.player.data = &main->rig.data;
    struct Case {
        bool quickAim;
        bool aiming;
        EActionState action;
        std::vector<EInputType> sent;
    };
    const Case cases[] = {
        {true, false, EActionState::Idle, {EInputType::EnterAim}},
        {true, true, EActionState::Idle, {EInputType::CancelAim}},
        {false, false, EActionState::Idle, {}},
        // Saving a teammate freezes the player.
        {true, false, EActionState::PlaySaving, {}},
    };
    for (const Case& c : cases) {
        options->quick = c.quickAim;
        main->rig.sight.aimMode = c.aiming;
        main->rig.action.state = c.action;
        pad->QuickAim();
        std::vector<EInputType> sent;
        for (const InputState& i : Taken()) {
            sent.push_back(i.inputType);
        }
        EXPECT_EQ(sent, c.sent) << c.quickAim << c.aiming;
    }
}

// The drag area over the whole screen, as its template has it, with the view's handlers on it.
class TouchPadViewTest : public TouchPadTest {
protected:
    TouchPadViewTest() {
        auto& rect = engine::ui::RectTransform::Create("TouchPadView", &canvas.rectTransform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        rect.gameObject().SetActive(false);
        rect.gameObject().AddComponent<engine::ui::Image>();
        auto& listener = ui::UUIEventListener::Get(rect.gameObject());
        view = &rect.gameObject().AddComponent<TouchPadView>();
        view->dragColliderEventTrigger = &listener;
        rect.gameObject().SetActive(true);
        framework::GameFacade::instance()->context().events()->RegisterT<int>(
            app::event::names::BattleTutorialEvent::DOUBLE_CLICK_AIM,
            framework::Callback<const int&>([this](const int& v) { taps.push_back(v); }));
        Frame();
    }
    void Tap(int finger, engine::Vector2 at) {
        Touch(finger, at);
        Lift(finger, at);
    }

    TouchPadView* view = nullptr;
    std::vector<int> taps;
};

TEST_F(TouchPadViewTest, ADoubleTapNeedsTwoNearTapsInTime) {
    Tap(1, {0, 0});
    tables.engine().clock().Advance(0.1);
    Tap(2, {150 * app::UIConfig::virtualToRealRate(), 0});
    EXPECT_EQ(taps, (std::vector<int>{1, 1})) << "150 units apart: a new first tap";
    Tap(3, {150 * app::UIConfig::virtualToRealRate() + 10, 0});
    EXPECT_EQ(taps, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(view->clickTimes(), 0);
    Tap(4, {0, 0});
    tables.engine().clock().Advance(0.4);
    Frame();
    EXPECT_EQ(taps, (std::vector<int>{1, 1, 2, 1, 0})) << "no second tap in time";
}

TEST_F(TouchPadViewTest, TheAreasDragsReachThePadAndEndWhenTheViewCloses) {
    Touch(1, {0, 0});
    Drag(1, {40, 0});
    Drag(1, {80, 0});
    EXPECT_TRUE(pad->HasTouchId(1));
    view->Close();
    EXPECT_FALSE(pad->HasTouchId(1)) << "a finger lost with the view turns nothing later";
    EXPECT_FALSE(pad->isDown());
}

}  // namespace
}  // namespace kestrow::battle::testing
