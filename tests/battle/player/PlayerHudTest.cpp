// The local player's HUD controls on the manual clock, pressed by touches by finger id: the
// joystick view's sends and rush inputs, the module's resets and tutorial lock, the jump, squat
// and aim buttons, and the tactical visor's lock record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "battle/player/HudButtons.h"
#include "battle/player/JoystickModule.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/LockTargets.h"
#include "data/battle/GameDataManager.h"
#include "engine/ui/Image.h"
#include "framework/base/RegistryBase.h"
#include "framework/events/EventManager.h"
#include "tests/battle/player/HudFixture.h"
#include "tests/data/ArsenalColumns.h"

namespace kestrow::battle::testing {
namespace {

// Adds to HudWorldFixture a way to put controls on its canvas and to read back the inputs they
// queue. Reading empties the queue, so each check sees what was pushed since the last read, and
// some tests call Taken just to discard earlier inputs.
class PlayerHudTest : public HudWorldFixture {
protected:
    // The object is left inactive, so a caller can add and wire components before activating it.
    // The Image gives touches something drawn to find.
    engine::ui::RectTransform& Rect(const std::string& name, engine::Vector2 size) {
        auto& rect = engine::ui::RectTransform::Create(name, &canvas.rectTransform());
        rect.SetSizeDelta(size);
        rect.gameObject().SetActive(false);
        rect.gameObject().AddComponent<engine::ui::Image>();
        return rect;
    }
    // A joystick view over the whole centre of the screen, opened by its module.
    JoystickView& MakeJoystick() {
        engine::ui::RectTransform& area = Rect("Joystick", {800, 800});
        auto& stick = area.gameObject().AddComponent<ui::Joystick>();
        stick.touchArea = &area;
        stick.limitZoneInScreen = false;
        JoystickView& view = area.gameObject().AddComponent<JoystickView>();
        view.joystick = &stick;
        // Activated once the stick has its touch area and the view has its stick, so neither runs
        // half wired.
        area.gameObject().SetActive(true);
        module = framework::MediatorBase::Create<JoystickModule>(&view);
        // What the registry does as it registers a module.
        module->SetContext(framework::GameFacade::instance()->context());
        module->OnInit();
        // Touches find what the last canvas update drew.
        Frame();
        return view;
    }
    template <class B>
    B& MakeButton(const std::string& name) {
        // No position is set, so a touch at {0, 0} lands on the button. Two buttons made in one
        // test overlap.
        engine::ui::RectTransform& rect = Rect(name, {100, 100});
        B& button = rect.gameObject().template AddComponent<B>();
        rect.gameObject().SetActive(true);
        return button;
    }
    // The queued inputs, taken out.
    std::vector<InputState> Taken() {
        std::vector<InputState> taken;
        input->PopAll(&taken);
        return taken;
    }
    static std::vector<EInputType> Types(const std::vector<InputState>& inputs) {
        std::vector<EInputType> types;
        for (const auto& i : inputs) {
            types.push_back(i.inputType);
        }
        return types;
    }

    // Keeps the module alive for the whole test; the view is made and driven together with it.
    std::shared_ptr<JoystickModule> module;
};

TEST_F(PlayerHudTest, TheJoystickSendsOnlyChangesAndZeroOnceWhileRushing) {
    ASSERT_NE(main, nullptr);
    MakeJoystick();
    // Starts from a zero last value, so the first push counts as a change.
    input->lastJoystickValue = {};
    Touch(1, {0, 0});
    Drag(1, {37.5f, 0});
    // The finger holds still for this frame; a view that sent on every frame would queue a second
    // value here.
    Frame();
    auto taken = Taken();
    ASSERT_EQ(taken.size(), 1u) << "one send per change, none while the value holds";
    EXPECT_EQ(taken[0].Value<TJoystickValue>()->moveValue, (engine::Vector2{0.5f, 0}));

    // The state is set by hand. The longer drag that follows would be a new value for a walking
    // player, but the rush turns it into zero.
    main->rig.action.state = EActionState::Rush;
    Drag(1, {75, 0});
    Frame();
    taken = Taken();
    // The sideways drag is 90 degrees off straight up, outside the rush cone, so a RushRelease can
    // be queued next to the stick's value. It is dropped here to count the joystick sends alone.
    std::erase_if(taken, [](const InputState& i) { return i.inputType != EInputType::JoystickChanged; });
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Value<TJoystickValue>()->moveValue, (engine::Vector2{})) << "only zero while rushing";
    EXPECT_EQ(JoystickView::m_lastMoveValue(InputManager::instance()), (engine::Vector2{}));
}

TEST_F(PlayerHudTest, AnUpwardPushPastThePowerInsideTheConeRushes) {
    MakeJoystick();
    // One frame of the gesture: where the finger is, measured from the touch point and not from
    // the last step, the state the player is in beforehand, and the rush inputs that must follow.
    struct Step {
        engine::Vector2 drag;
        bool rushing;
        std::vector<EInputType> pushed;
    };
    // The cone reaches 30 degrees to either side of straight up: {20, 80} is atan(20/80), about 14
    // degrees, and stays inside. The last row has power enough at 0.8 but points 90 degrees off,
    // and with no rush running it gives neither a press nor a release.
    const Step steps[] = {
        {{0, 80}, false, {EInputType::RushPress}},    // 0.8 of the zone, straight up
        {{0, 80}, false, {EInputType::RushPress}},    // again each frame until the rush follows
        {{20, 80}, true, {}},                         // 14 degrees off: still inside half of 60
        {{80, 80}, true, {EInputType::RushRelease}},  // 45 degrees: out of the cone
        {{0, 50}, true, {EInputType::RushRelease}},   // 0.5 of the zone: under the power
        {{80, 0}, false, {}},
    };
    Touch(1, {0, 0});
    Drag(1, {0, 30});
    // Discards what the opening push to 0.3 queued, so the first step is judged on its own inputs.
    Taken();
    for (const Step& step : steps) {
        // Nothing here turns a RushPress into a rush, so the table says when the player is
        // rushing. That is why the second row, still idle, expects another press.
        main->rig.action.state = step.rushing ? EActionState::Rush : EActionState::Idle;
        Drag(1, step.drag);
        std::vector<EInputType> rush;
        for (EInputType type : Types(Taken())) {
            if (type == EInputType::RushPress || type == EInputType::RushRelease) {
                rush.push_back(type);
            }
        }
        EXPECT_EQ(rush, step.pushed) << step.drag.x << ", " << step.drag.y;
    }
}

TEST_F(PlayerHudTest, TheModuleResetsTheStickOnDeathAndOnATutorialLock) {
    // The local player's id is set before the module is made; the DEAD message below carries the
    // same 7.
    data::GameDataManager::Start(*framework::RegistryBase::Current()).mainPlayerBattleUID = 7;
    JoystickView& view = MakeJoystick();
    view.tutorialEffect = &engine::GameObject::Create("hint");
    view.tutorialEffect->SetActive(false);
    framework::EventManager::instance()->Send(app::event::names::BattleTutorialEvent::SHOW_JOYSTICK_EFFECT);
    EXPECT_TRUE(view.tutorialEffect->activeSelf());
    Touch(1, {0, 0});
    Drag(1, {0, 50});
    // Without a held stick here, the check after the death would pass without any reset.
    ASSERT_TRUE(view.joystick->isDown());
    EXPECT_FALSE(view.tutorialEffect->activeSelf()) << "a drag hides the tutorial's hint";
    PlayerInternal::Create(PlayerInternal::DEAD, 7).Send(framework::GameFacade::instance());
    EXPECT_FALSE(view.joystick->isDown());

    // The reset let go of the stick while finger 1 was still down, so that finger is lifted and a
    // new one starts a fresh push.
    Lift(1, {0, 50});
    Touch(2, {0, 0});
    Drag(2, {0, 50});
    Taken();
    framework::EventManager::instance()->SendT<bool>(app::event::names::BattleTutorialEvent::FORBID_OPERATION,
                                                     true);
    EXPECT_FALSE(view.joystick->isDown());
    const auto taken = Taken();
    // The order is part of the check: the zero value comes first, then the release, which is sent
    // although this test never puts the player in a rush.
    EXPECT_EQ(Types(taken), (std::vector<EInputType>{EInputType::JoystickChanged, EInputType::RushRelease}));
    EXPECT_EQ(taken[0].Value<TJoystickValue>()->moveValue, (engine::Vector2{}));
}

TEST_F(PlayerHudTest, TheSquatButtonCrouchesStandingAndRollsMoving) {
    auto& squat = MakeButton<SquatButton>("Squat");
    squat.rollObj = &engine::GameObject::Create("roll");
    squat.squatObj = &engine::GameObject::Create("squat");
    squat.standupObj = &engine::GameObject::Create("stand");
    input->lastJoystickValue = {};
    Frame();
    EXPECT_TRUE(squat.squatObj->activeSelf());
    EXPECT_FALSE(squat.rollObj->activeSelf());
    Touch(1, {0, 0});
    Lift(1, {0, 0});
    EXPECT_EQ(Types(Taken()), std::vector<EInputType>{EInputType::SquatPress});

    main->rig.move.squat = true;
    Frame();
    EXPECT_TRUE(squat.standupObj->activeSelf());

    // Rushing with the stick at zero (the view sends only zero then): a roll without direction.
    main->rig.action.state = EActionState::Rush;
    // The crouch set above still holds, so this also shows that the roll icon wins over the
    // stand-up icon.
    Frame();
    EXPECT_TRUE(squat.rollObj->activeSelf());
    EXPECT_FALSE(squat.standupObj->activeSelf());
    // Moves past the click interval; otherwise this touch could be swallowed as a repeat of the
    // first press.
    tables.engine().clock().Advance(0.2);
    Touch(2, {0, 0});
    // Read before the finger lifts: the roll is queued on touch down. The lift adds nothing, as
    // the next read finds a single Roll.
    auto taken = Taken();
    ASSERT_EQ(Types(taken), std::vector<EInputType>{EInputType::Roll});
    EXPECT_EQ(taken[0].Value<TRollValue>()->rollDirection, (engine::Vector2{}));
    Lift(2, {0, 0});

    main->rig.action.state = EActionState::Idle;
    // Idle now, so the stick's last value alone makes this a roll, and it also gives the
    // direction.
    input->lastJoystickValue = {0, 1};
    tables.engine().clock().Advance(0.2);
    Touch(3, {0, 0});
    taken = Taken();
    ASSERT_EQ(Types(taken), std::vector<EInputType>{EInputType::Roll});
    EXPECT_EQ(taken[0].Value<TRollValue>()->rollDirection, (engine::Vector2{0, 1}));
}

TEST_F(PlayerHudTest, PressesInsideTheClickIntervalCountOnce) {
    MakeButton<JumpButton>("Jump");
    Touch(1, {0, 0});
    Lift(1, {0, 0});
    // The clock is not advanced between the two taps, so the second is dropped although it comes
    // from another finger.
    Touch(2, {0, 0});
    Lift(2, {0, 0});
    EXPECT_EQ(Types(Taken()), std::vector<EInputType>{EInputType::Jump});
    tables.engine().clock().Advance(0.2);
    Touch(3, {0, 0});
    EXPECT_EQ(Types(Taken()), std::vector<EInputType>{EInputType::Jump});
}

TEST_F(PlayerHudTest, AimButtonsFollowTheSightAndHideWithQuickAim) {
    // The sight needs a gun that can aim: the row gives gun 101 an aim mode, and the player is
    // then made to carry it.
    data::testing::DataFixture::LoadBattleGuns(R"({"id": 101, "hasAimMode": true})");
    data::TGunInfo gun;
    gun.gunID = 101;
    gun.fireRate = 10;
    main->rig.data.SetCarriedWeaponsInfo({gun}, 101);
    main->rig.player.data = &main->rig.data;
    auto& aim = MakeButton<AimButton>("Aim");
    auto& cancel = MakeButton<AimCancelButton>("AimCancel");
    bool quick = false;
    // Both buttons read the same local through the reference, so changing it in the loop takes
    // effect on the next frame.
    aim.quickAim = cancel.quickAim = [&] { return quick; };
    struct Case {
        bool sight;
        bool quickAim;
        bool aimShown;
        bool cancelShown;
    };
    // All four combinations. Without quick aim exactly one button shows, chosen by the sight; with
    // it both hide, whatever the sight says.
    for (const Case c : {Case{false, false, true, false}, Case{true, false, false, true},
                         Case{false, true, false, false}, Case{true, true, false, false}}) {
        main->rig.sight.aimMode = c.sight;
        quick = c.quickAim;
        Frame();
        Frame();
        EXPECT_EQ(aim.isShow(), c.aimShown) << c.sight << c.quickAim;
        EXPECT_EQ(cancel.isShow(), c.cancelShown) << c.sight << c.quickAim;
        // Hidden by scale, so each keeps watching the sight and comes back by itself.
        EXPECT_TRUE(aim.gameObject().activeSelf());
        EXPECT_EQ(cancel.transform().localScale().x, c.cancelShown ? 1.0f : 0.0f);
    }
}

TEST_F(PlayerHudTest, AVisorLockKnowsItsTargetUntilItLeaves) {
    auto target = players->Add(8, data::ECamp::TeamB);
    world->InstantiatePlayer(8, nullptr);
    target->spyMarkMine = true;
    // Locked at time 10 for 3 seconds, so at 11 there are 10 + 3 - 11 = 2 seconds left.
    const VisorLockTarget lock(8, 10.0f, world);
    EXPECT_FLOAT_EQ(lock.triggerDuration(), 3.0f);
    EXPECT_FLOAT_EQ(lock.triggerCD(11.0f), 2.0f);
    EXPECT_NE(lock.player(), nullptr);
    EXPECT_TRUE(lock.HasBuff());
    // The target's mark is left set, so the lock losing its player and its buff comes from the
    // player leaving the world.
    world->RemovePlayer(8, false);
    EXPECT_EQ(lock.player(), nullptr);
    EXPECT_FALSE(lock.hasBuf());
}

}  // namespace
}  // namespace kestrow::battle::testing
