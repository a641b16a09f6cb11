// The local gun model: the cool-down on the physics clock, the wind-up after raising the gun, the
// spread and the recoil with their recovery, the reload steps, and the teaching battle's floor of
// two bullets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/base/BattleEntryFaces.h"
#include "battle/actions/LocalWeaponModel.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "tests/battle/actions/GunRig.h"
#include "tests/battle/player/MainPlayerFakes.h"

namespace kestrow::battle::testing {
namespace {

// Exercises the local gun model on its own, with gun data, a fake main player and a manually
// stepped engine clock. A test sets the gun's attributes, moves the clock so that a shot is due,
// fires, and reads back bullets, spread or recoil. Moving the clock does not run the model's
// recovery or wind-up: tests call FrameStep and PhysicsStep themselves. The first shot after the
// rig is built is never held back by a cool-down, because the rig lets a second pass.
constexpr float kStep = 0.02f;

// A gun of the rig with a state facade the test steers (aiming and firing).
struct WeaponRig {
    explicit WeaponRig(int gunType = 1) : gunRig(gunType) {
        gunRig.gun().SetMagazineBullet(1000);
        gunRig.attributes().magazineCapacity = 1000;
        gunRig.attributes().fireCdTime = 0.1f;
        gunRig.attributes().recoilChangeBullet = 100;  // the first recoil set unless a test says
        LocalWeaponServices services;
        services.client = kestrow::testing::CurrentContext();
        // Stands in for the random source: it records the bounds asked for and returns the fixed
        // `kick`, so the sideways recoil is predictable and the number of draws can be counted.
        services.randomRange = [this](float min, float max) {
            kicks.emplace_back(min, max);
            return kick;
        };
        services.playerState = [this] { return &player.state; };
        weapon = std::make_unique<LocalWeaponModel>(std::move(services));
        weapon->Init(GunRig::kGunID, nullptr);
        // Into the battle by more than any cool-down, so a first shot is not held back.
        gunRig.engine().StepSeconds(1.0, kStep);
    }

    data::battle::GunAttribute& attributes() { return gunRig.attributes(); }
    // Aiming through the sight while firing, or neither.
    void Aim(bool on) {
        player.sight.aimMode = on;
        player.action.state = on ? EActionState::Fire : EActionState::Idle;
    }
    // Fires while the gun lets it, at most `limit` shots.
    int FireWhilePossible(int limit = 100) {
        // The limit ends the loop even if the gun never reports a cool-down.
        int shots = 0;
        while (weapon->canFire() && shots < limit) {
            weapon->FireOneShot(0);
            ++shots;
        }
        return shots;
    }

    GunRig gunRig;
    MainPlayerRig player;
    float kick = 0;
    std::vector<std::pair<float, float>> kicks;
    // Declared last and so destroyed first, while the player and the lists its service lambdas
    // refer to still exist.
    std::unique_ptr<LocalWeaponModel> weapon;
};

TEST(LocalWeaponModelTest, AGunFasterThanThePhysicsStepFiresSeveralShotsPerStepAtItsOwnCadence) {
    WeaponRig rig;
    rig.attributes().fireCdTime = 0.007f;
    rig.gunRig.engine().Step(kStep);
    EXPECT_EQ(rig.FireWhilePossible(), 3) << "due at T, T + 0.007 and T + 0.014";
    int shots = 3;
    // The next shot is due at T + 0.021, just after the step of 0.02 s, and falls into the
    // following one. Over 50 steps that makes 1 / 0.007, about 143 shots; restarting the cool-down
    // at each step would lose the remainders.
    for (int step = 1; step < 50; ++step) {
        rig.gunRig.engine().Step(kStep);
        shots += rig.FireWhilePossible();
    }
    EXPECT_NEAR(static_cast<float>(shots), 50 * kStep / 0.007f, 1.0f) << "one per 0.007 s on average";

    // Idle for longer than the cool-down: the next shot leaves at once and the cadence restarts.
    rig.gunRig.engine().StepFrames(10, kStep);
    // The 0.2 s of idling would hold 28 cool-downs, but they are not owed: the shot sets
    // lastFireTime to the current physics time instead of the long past due time.
    ASSERT_TRUE(rig.weapon->canFire());
    rig.weapon->FireOneShot(0);
    EXPECT_FLOAT_EQ(rig.weapon->lastFireTime, engine::Time::fixedTime());
    EXPECT_EQ(rig.weapon->fireCDPercent, 0.0f);
}

TEST(LocalWeaponModelTest, AShotThatMayNotLeaveOnlyCounts) {
    WeaponRig rig;
    rig.attributes().recoilUp = 2;
    rig.gunRig.engine().Step(kStep);
    rig.weapon->FireOneShot(0);
    ASSERT_EQ(rig.gunRig.gun().remainMagazineBullets(), 999);
    // In cool-down: counted, nothing else.
    rig.weapon->FireOneShot(0);
    EXPECT_EQ(rig.gunRig.gun().remainMagazineBullets(), 999);
    EXPECT_EQ(rig.weapon->currentFireCount(), 2);
    // The refused shot raised the count to 2 but drew no second random kick.
    EXPECT_EQ(rig.kicks.size(), 1u);
    // An empty magazine never fires.
    rig.gunRig.engine().StepFrames(10, kStep);
    rig.gunRig.gun().SetMagazineBullet(0);
    // The 0.2 s just passed exceed the cool-down of 0.1 s, so the empty magazine alone forbids the
    // shot, and isFireCD stays false.
    EXPECT_FALSE(rig.weapon->canFire());
    EXPECT_FALSE(rig.weapon->isFireCD());
}

TEST(LocalWeaponModelTest, TheWindUpFillsWhileRaisedAndDrainsWhileDown) {
    WeaponRig rig;
    rig.attributes().fireDelayTime = 0.08f;  // four steps of 0.02 s
    LocalWeaponModel& gun = *rig.weapon;
    gun.BeginDelay();
    EXPECT_TRUE(gun.isFireDelay());
    gun.PhysicsStep();  // the step that enters the delay only drains
    EXPECT_EQ(gun.delayState(), EnumDelayState::Delay);
    EXPECT_EQ(gun.fireDelayPercent, 0.0f);
    // Each step adds 0.02 / 0.08 = 0.25, so these three reach 0.75 and the one after the loop
    // reaches 1.
    for (int step = 1; step <= 3; ++step) {
        gun.PhysicsStep();
        EXPECT_TRUE(gun.isFireDelay()) << "step " << step;
    }
    gun.PhysicsStep();
    EXPECT_EQ(gun.fireDelayPercent, 1.0f);
    EXPECT_FALSE(gun.isFireDelay());

    // Lowered for two steps, raised again: only the drained half waits.
    gun.ExitDelay();
    gun.PhysicsStep();
    gun.PhysicsStep();
    EXPECT_FLOAT_EQ(gun.fireDelayPercent, 0.5f);
    // The entering step drains once more, from 0.5 to 0.25. Three filling steps then follow: 0.5,
    // 0.75 and 1, hence `waited` is 3.
    gun.BeginDelay();
    gun.PhysicsStep();
    EXPECT_FLOAT_EQ(gun.fireDelayPercent, 0.25f);
    int waited = 0;
    while (gun.isFireDelay() && waited < 10) {
        gun.PhysicsStep();
        ++waited;
    }
    EXPECT_EQ(waited, 3);

    // Raised and lowered without firing (no ExitDelay): the delay state stays and the next raise
    // has no wind-up.
    gun.BeginDelay();
    gun.PhysicsStep();
    EXPECT_FALSE(gun.isFireDelay());

    // No delay time: the progress jumps to full.
    rig.attributes().fireDelayTime = 0;
    gun.ExitDelay();
    gun.BeginDelay();
    // Even without a delay time the entering step leaves the progress at 0; the step after it
    // fills it.
    gun.PhysicsStep();
    EXPECT_EQ(gun.fireDelayPercent, 0.0f);
    gun.PhysicsStep();
    EXPECT_FALSE(gun.isFireDelay());
}

TEST(LocalWeaponModelTest, ShotsWidenTheSpreadWithinItsBoundsAndHitsBeyondUntilTheNextFrame) {
    WeaponRig rig;
    rig.attributes().accuracyMinNormal = 1;
    rig.attributes().accuracyMaxNormal = 3;
    rig.attributes().recoilForceNormal = 0.8f;
    rig.attributes().recoilDampingNormal = 1;
    rig.attributes().accuracyMinSight = 0.25f;
    rig.attributes().accuracyMaxSight = 0.5f;
    rig.attributes().fireCdTime = 0.001f;
    // Init runs again after the bounds are set, so that the spread starts at the new minimum of 1.
    rig.weapon->Init(GunRig::kGunID, nullptr);
    LocalWeaponModel& gun = *rig.weapon;
    EXPECT_EQ(gun.curAccuracy, 1.0f);
    rig.gunRig.engine().Step(kStep);
    std::vector<float> spread;
    // The short cool-down lets all three shots leave within one physics step. Each adds 0.8: 1.8,
    // 2.6, then 3.4, which is cut to the maximum of 3.
    for (int i = 0; i < 3; ++i) {
        gun.FireOneShot(0);
        spread.push_back(gun.curAccuracy);
    }
    EXPECT_FLOAT_EQ(spread[0], 1.8f);
    EXPECT_FLOAT_EQ(spread[1], 2.6f);
    EXPECT_FLOAT_EQ(spread[2], 3.0f);

    // Each hit adds 2 to the spread of 3, giving 7. The upper bound is applied again by the next
    // FrameStep.
    gun.BeHited(1, 2);
    gun.BeHited(1, 2);
    EXPECT_FLOAT_EQ(gun.curAccuracy, 7.0f) << "two hits in one frame are not clamped";
    gun.FrameStep();
    EXPECT_FLOAT_EQ(gun.curAccuracy, 3.0f);

    // Raising the sight starts from its tightest spread.
    rig.Aim(true);
    gun.PhysicsStep();
    EXPECT_FLOAT_EQ(gun.curAccuracy, 0.25f);
    EXPECT_FLOAT_EQ(gun.curAccuracyMax, 0.5f);
}

TEST(LocalWeaponModelTest, TheSecondRecoilSetStartsAfterRecoilChangeBulletShots) {
    WeaponRig rig;
    auto& a = rig.attributes();
    a.recoilChangeBullet = 5;
    a.recoilUp = 1;
    a.recoilLeft = 0.5f;
    a.recoilRight = 0.25f;
    a.recoilUpSecond = 3;
    a.recoilLeftSecond = 1;
    a.recoilRightSecond = 2;
    a.recoilDec = 100;
    a.recoilDecSecond = 0;
    a.fireCdTime = 0.01f;
    rig.gunRig.engine().Step(kStep);
    rig.weapon->EnterFire();
    std::vector<float> kicksUp;
    // The cool-down of 0.01 s is shorter than a step, so each shot is due. z holds the latest
    // kick, 1 five times and then 3, while the vertical recoil adds them up: 5 × 1 + 3 = 8.
    for (int shot = 1; shot <= 6; ++shot) {
        rig.weapon->FireOneShot(0);
        kicksUp.push_back(rig.weapon->Recoil().z);
        rig.gunRig.engine().Step(kStep);
    }
    EXPECT_EQ(kicksUp, (std::vector<float>{1, 1, 1, 1, 1, 3}));
    EXPECT_EQ(rig.kicks.front(), (std::pair<float, float>(-0.5f, 0.25f)));
    EXPECT_EQ(rig.kicks.back(), (std::pair<float, float>(-1.0f, 2.0f)));
    EXPECT_FLOAT_EQ(rig.weapon->VerticalRecoil(), 8.0f);

    // After the sixth shot the recovery uses the second rate, here none; a new burst uses the first.
    rig.gunRig.engine().StepSeconds(1.0, kStep);
    rig.weapon->FrameStep();
    EXPECT_FLOAT_EQ(rig.weapon->VerticalRecoil(), 8.0f);
    // A new burst starts the shot count again, which brings back the first set and its recovery
    // rate.
    rig.weapon->EnterFire();
    rig.weapon->FrameStep();
    EXPECT_EQ(rig.weapon->VerticalRecoil(), 0.0f);
    // Each of the two FrameSteps takes 0.33 of the original 3, not of what is left: 3 - 1.98 =
    // 1.02. The first did so although its recovery rate was 0.
    EXPECT_FLOAT_EQ(rig.weapon->Recoil().z, 3 - 2 * 0.33f * 3) << "z shrinks per frame, unscaled";
}

TEST(LocalWeaponModelTest, AimingScalesTheKickButNotTheCameraDistance) {
    WeaponRig rig;
    rig.attributes().recoilUp = 2;
    rig.attributes().aimFovFactor2 = 4;
    rig.kick = 1;
    rig.Aim(true);
    rig.gunRig.engine().Step(kStep);
    rig.weapon->FireOneShot(0);
    // The factor of 4 divides the upward kick, 2 / 4, and the sideways one, 1 / 4; z keeps the
    // full 2.
    EXPECT_FLOAT_EQ(rig.weapon->VerticalRecoil(), 0.5f);
    EXPECT_FLOAT_EQ(rig.weapon->HorizonRecoil(), 0.25f);
    EXPECT_FLOAT_EQ(rig.weapon->Recoil().z, 2.0f);
}

TEST(LocalWeaponModelTest, AVerticalTurnPaysOffTheVerticalRecoilFirst) {
    struct Case {
        float turn;
        float left;
        float passed;
    };
    // With a recoil of 2, a turn of 3 clears it and passes 1 on; 1.5 is used up and leaves 0.5; -1
    // passes unchanged and pays nothing off.
    for (const Case c : {Case{3, 0, 1}, Case{1.5f, 0.5f, 0}, Case{-1, 2, -1}}) {
        WeaponRig rig;
        rig.attributes().recoilUp = 2;
        rig.gunRig.engine().Step(kStep);
        rig.weapon->FireOneShot(0);
        ASSERT_FLOAT_EQ(rig.weapon->VerticalRecoil(), 2.0f);
        EXPECT_FLOAT_EQ(rig.weapon->AffectRecoil(c.turn), c.passed) << "turn " << c.turn;
        EXPECT_FLOAT_EQ(rig.weapon->VerticalRecoil(), c.left) << "turn " << c.turn;
    }
}

TEST(LocalWeaponModelTest, AReloadStepMovesWhatFitsFromTheReserveAndAlwaysAnnouncesIt) {
    // `once` is the most bullets per step, with -1 for a whole magazine. The step moves the least
    // of that, the free room and the reserve: 5 of 30 with 10 in reserve gives 15 and 0. Infinite
    // bullets lift the reserve's limit, but the 25 are still subtracted, hence -25.
    struct Case {
        const char* what;
        int once;
        int capacity;
        int inMagazine;
        int reserve;
        bool infinite;
        int magazineAfter;
        int reserveAfter;
    };
    const Case cases[] = {
        {"a step of two with room for one", 2, 7, 6, 10, false, 7, 9},
        {"a whole magazine from a short reserve", -1, 30, 5, 10, false, 15, 0},
        {"a step of none", 0, 7, 3, 10, false, 3, 10},
        {"an empty reserve", -1, 30, 5, 0, false, 5, 0},
        {"infinite bullets ignore the reserve", -1, 30, 5, 0, true, 30, -25},
    };
    for (const Case& c : cases) {
        WeaponRig rig;
        auto& a = rig.attributes();
        a.loadBulletNumOnce = c.once;
        a.magazineCapacity = c.capacity;
        a.infiniteBullets = c.infinite;
        rig.gunRig.gun().SetMagazineBullet(c.inMagazine);
        rig.gunRig.gun().SetBagBullet(c.reserve);
        int announced = 0;
        framework::EventManager::instance()->Register(LocalWeaponModel::kReloadCompleteOnceEvent,
                                                      framework::Callback<>([&] { ++announced; }));
        rig.weapon->RechargeComplete();
        EXPECT_EQ(rig.gunRig.gun().remainMagazineBullets(), c.magazineAfter) << c.what;
        EXPECT_EQ(rig.gunRig.gun().bulletNumInBag(), c.reserveAfter) << c.what;
        // A step that moves no bullet announces itself too.
        EXPECT_EQ(announced, 1) << c.what;
    }
}

TEST(LocalWeaponModelTest, ReloadingNeedsRoomAReserveAndNoCoolDown) {
    WeaponRig rig;
    rig.attributes().magazineCapacity = 7;
    rig.gunRig.gun().SetMagazineBullet(7);
    rig.gunRig.gun().SetBagBullet(10);
    rig.gunRig.engine().Step(kStep);
    EXPECT_FALSE(rig.weapon->canReload()) << "full";
    // The shot leaves 6 of 7, so there is room now and the cool-down is the one thing in the way.
    rig.weapon->FireOneShot(0);
    EXPECT_FALSE(rig.weapon->canReload()) << "in cool-down";
    rig.gunRig.engine().StepFrames(10, kStep);
    EXPECT_TRUE(rig.weapon->canReload());
    rig.gunRig.gun().SetBagBullet(0);
    EXPECT_FALSE(rig.weapon->canReload()) << "no reserve";
    rig.attributes().infiniteBullets = true;
    EXPECT_TRUE(rig.weapon->canReload());
}

class TeachBattle final : public app::ITeachBattleProgress {
public:
    bool isOverTeachBattle() const override { return false; }
};

TEST(LocalWeaponModelTest, TheTeachingBattleKeepsTwoBulletsInTheMagazine) {
    WeaponRig rig;
    auto teach = std::make_shared<TeachBattle>();
    app::SetTeachBattleProgress(framework::GameFacade::instance(), teach);
    rig.attributes().fireCdTime = 0.001f;
    rig.gunRig.gun().SetMagazineBullet(4);
    rig.gunRig.engine().Step(kStep);
    // The count goes 4, 3, 2 and then stays at 2 for the last three shots.
    for (int shot = 0; shot < 5; ++shot) {
        rig.weapon->FireOneShot(0);
    }
    EXPECT_EQ(rig.gunRig.gun().remainMagazineBullets(), 2);

    // A buff that stops the bullet use leaves the magazine alone anywhere.
    teach.reset();
    // The test lets go of its fake beforehand: with the teaching floor in force the magazine would
    // stay at 2 anyway and tell nothing about this flag.
    rig.gunRig.gun().fireReduceBullet = false;
    rig.gunRig.engine().Step(kStep);
    rig.weapon->FireOneShot(0);
    EXPECT_EQ(rig.gunRig.gun().remainMagazineBullets(), 2);
}

}  // namespace
}  // namespace kestrow::battle::testing
