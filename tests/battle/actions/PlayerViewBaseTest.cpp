// A player's view: the death variant and push of each kind of kill, the upper body's aim pitch,
// the requests a hidden model skips, the weapon in hand (its slot, its fire animation) and the
// left hand pinned to the gun's grip from the animator's IK pass.

#include <gtest/gtest.h>

#include "battle/actions/PlayerViewBase.h"
#include "engine/animation/Animator.h"
#include "tests/battle/actions/PlayerViewRig.h"

namespace kestrow::battle::testing {
namespace {

using data::KillType;
using engine::animation::AvatarIKGoal;

TEST(PlayerViewBaseTest, EachKindOfKillPlaysItsDeathAndPushesTheBodyForTwoThirdsOfASecond) {
    struct Case {
        KillType kill;
        int randomDie;
        float flySpeed;
    };
    // The two fly kills push at 8.0 and the rest at 2.5. The cast value 77 expects variant 2 at
    // 2.5, the same as Body.
    const Case cases[] = {
        {KillType::HeadShot, 5, 2.5f},        {KillType::FrontKillFly, 3, 8.0f},
        {KillType::BackKillFly, 4, 8.0f},     {KillType::Body, 2, 2.5f},
        {KillType::Level2DeadFront, 2, 2.5f}, {KillType::Hunt, 6, 2.5f},
        {KillType::Level1DeadA, 0, 2.5f},     {KillType::Level1DeadB, 1, 2.5f},
        {KillType::BloodLost, 2, 2.5f},       {static_cast<KillType>(77), 2, 2.5f},
    };
    for (const Case& c : cases) {
        ViewRig rig;
        rig.view->PlayDie(true, c.kill, 0, false);
        EXPECT_EQ(rig.animator().GetInteger("randomDie"), c.randomDie) << static_cast<int>(c.kill);
        EXPECT_FALSE(rig.animator().GetBool("alive"));
        EXPECT_TRUE(rig.view->startFly());
        EXPECT_EQ(rig.view->flySpeed(), c.flySpeed) << static_cast<int>(c.kill);
    }

    ViewRig rig;
    rig.owner.aimAngle = 30;
    // Without an aim angle and aim mode the pose would be zero anyway, and the check during the
    // flight would prove nothing.
    rig.view->SetAimMode(true);
    rig.view->PlayDie(true, KillType::HeadShot, 0, false);
    // 0.6 s lies short of the 0.6667 s push; the further 0.1 s makes 0.7 s and passes it. The push
    // ends in LateUpdate, not while time is stepped.
    rig.fixture.engine().StepSeconds(0.6);
    rig.view->LateUpdate();
    EXPECT_TRUE(rig.view->startFly());
    EXPECT_EQ(rig.animator().GetFloat("AimPoseX"), 0.0f) << "no aim pose while the body flies";
    rig.fixture.engine().StepSeconds(0.1);
    rig.view->LateUpdate();
    EXPECT_FALSE(rig.view->startFly()) << "ended in the first late update past 0.6667 s";
    // The pose is read after one more late update, the first to start with the body no longer
    // flying.
    rig.view->LateUpdate();
    EXPECT_NEAR(rig.animator().GetFloat("AimPoseX"), -0.6667f, 1e-3f) << "the aim pose resumes";

    // False as the first argument undoes the death: alive is set again on the same animator.
    rig.view->PlayDie(false, KillType::Body, 0, false);
    EXPECT_TRUE(rig.animator().GetBool("alive"));
    EXPECT_TRUE(rig.animator().GetCurrentAnimatorStateInfo(9).IsName("Idle"));
}

TEST(PlayerViewBaseTest, TheUpperBodyLeansTowardTheAimPitchSignedByItsSide) {
    struct Case {
        float pitch;
        float poseX;
        float grenadeWeight;
    };
    // AimPoseX is minus the pitch over 45, held within 2 either way: 30 gives -0.6667, and 100,
    // which would give -2.2222, stops at -2. The expected grenade weight is twice that value, held
    // within 1, so 10 gives -0.4444 and 30 already -1.
    for (const Case& c : {Case{30, -0.6667f, -1}, Case{-30, 0.6667f, 1}, Case{0, 0, 0}, Case{100, -2, -1},
                          Case{10, -0.2222f, -0.4444f}}) {
        ViewRig rig;
        rig.owner.aimAngle = c.pitch;
        rig.view->SetAimMode(true);
        rig.view->LateUpdate();
        EXPECT_NEAR(rig.animator().GetFloat("AimPoseX"), c.poseX, 1e-3f) << c.pitch;
        EXPECT_NEAR(rig.animator().GetFloat("fireGrenadeWeight"), c.grenadeWeight, 1e-3f) << c.pitch;
    }
    // The local player leans only with a gun it is not putting up, or for a thrown skill.
    struct LocalCase {
        bool holdsGun;
        bool castNeedsPose;
        bool aim;
        bool leans;
    };
    // The last row shows that a gun alone is not enough without aim mode; the third, that a skill
    // needing the pose leans with neither gun nor aim mode.
    for (const LocalCase& c : {LocalCase{true, false, true, true}, LocalCase{false, false, true, false},
                               LocalCase{false, true, false, true}, LocalCase{true, false, false, false}}) {
        ViewRig rig({.isMain = true});
        rig.owner.aimAngle = 30;
        rig.owner.holdsGun = c.holdsGun;
        rig.owner.castNeedsPose = c.castNeedsPose;
        rig.view->SetAimMode(c.aim);
        rig.view->LateUpdate();
        EXPECT_EQ(rig.animator().GetFloat("AimPoseX") != 0, c.leans)
            << c.holdsGun << c.castNeedsPose << c.aim;
    }
}

TEST(PlayerViewBaseTest, AHiddenModelKeepsItsLastAimModeAndSkipsTheRequestsThatWaitForIt) {
    ViewRig rig;
    rig.owner.aimAngle = 30;
    rig.view->SetAimMode(true);
    rig.view->Show(false);
    EXPECT_FALSE(rig.model->activeSelf());
    // Dropped and not put off: the model shows again below with putUpGun still true, no jump
    // trigger and moveSpeed 0.
    rig.view->SetAimMode(false);
    EXPECT_TRUE(rig.view->isAimMode) << "not changed while hidden";
    rig.view->PlayJump(0.3f);
    rig.view->SetMoveDirImmediately(1, 0, 3);
    rig.view->Show(true);
    EXPECT_TRUE(rig.animator().GetBool("putUpGun"));
    EXPECT_FALSE(rig.animator().IsTriggerSet("jump"));
    EXPECT_EQ(rig.animator().GetFloat("moveSpeed"), 0.0f);

    rig.view->Show(false);
    // LateUpdate still writes the pose while the model is hidden, and it goes by the kept
    // isAimMode.
    rig.view->LateUpdate();
    EXPECT_NEAR(rig.animator().GetFloat("AimPoseX"), -0.6667f, 1e-3f) << "the kept aim mode still leans";
}

TEST(PlayerViewBaseTest, TheWeaponInHandGivesTheFireItsKindAndTakingOutAnEmptySlotKeepsIt) {
    struct Case {
        int gun;
        const char* trigger;
        const char* other;
    };
    for (const Case& c : {Case{201, "fire", "fireRocket"}, Case{203, "fireRocket", "fire"}}) {
        ViewRig rig;
        // Both cases load gun 201's clip set, so the difference in trigger can only come from the
        // gun given to SetWeapon; 203 has gunTypeID 100 in the rig's tables.
        rig.view->ChangeAnimation(201, true, true);
        rig.loader->AnswerAll();
        ASSERT_NE(rig.view->SetWeapon(BuildViewRigGun(), 1, c.gun, 1, std::nullopt, false), nullptr);
        rig.view->TakeOutWeapon(1, true);
        rig.view->TakeOutWeapon(5, true);
        EXPECT_EQ(rig.view->currentShowSlot(), 1) << "an empty slot is not the weapon in hand";
        rig.view->PlayFire(0.25f);
        EXPECT_TRUE(rig.animator().IsTriggerSet(c.trigger)) << c.gun;
        EXPECT_FALSE(rig.animator().IsTriggerSet(c.other)) << c.gun;
    }
    ViewRig rig;
    rig.view->ChangeAnimation(201, true, true);
    // The 0.5 s clip reaches its slot only when the loader answers, so this has to come before
    // PlayFire: 0.5 / 0.25 gives the speed 2.
    rig.loader->AnswerAll();
    rig.view->SetWeapon(BuildViewRigGun(), 0, 201, 1, std::nullopt, false);
    rig.view->TakeOutWeapon(0, true);
    rig.view->PlayFire(0.25f);
    EXPECT_FLOAT_EQ(rig.animator().GetFloat("fireAnimationSpeed"), 2.0f) << "a 0.5 s clip in 0.25 s";
}

TEST(PlayerViewBaseTest, TheLeftHandHoldsTheGripUnlessTheClipMovesItOrPinningIsOff) {
    struct Case {
        bool female;
        float curve;
        bool handle;
        const char* grip;  // empty: free
    };
    // A curve of 0.01 still leaves the hand pinned and 0.5 frees it. With the curve at 0, the
    // handle flag alone frees it.
    const Case cases[] = {
        {false, 0, true, "leftHandGrab"},
        {true, 0.01f, true, "leftHandGrabForGirl"},
        {false, 0.5f, true, ""},
        {false, 0, false, ""},
    };
    for (const Case& c : cases) {
        ViewRig rig({.female = c.female});
        WeaponDisplayBase* gun = rig.view->SetWeapon(BuildViewRigGun(), 0, 201, 1, std::nullopt, false);
        ASSERT_NE(gun, nullptr);
        rig.view->TakeOutWeapon(0, true);
        rig.view->SetIkHandleFlag(c.handle);
        rig.animator().SetFloat("leftHandCurve", c.curve);
        // Called by hand with layer 1, the one layer with an IK pass in the rig's controller. The
        // flag and the curve must be set before it, since they decide the weights it writes.
        rig.view->OnAnimationIK(1);
        const float weight = *c.grip != '\0' ? 1.0f : 0.0f;
        EXPECT_EQ(rig.animator().GetIKPositionWeight(AvatarIKGoal::LeftHand), weight) << c.curve << c.handle;
        EXPECT_EQ(rig.animator().GetIKRotationWeight(AvatarIKGoal::LeftHand), weight) << c.curve << c.handle;
        if (*c.grip != '\0') {
            engine::Transform* grip = WeaponDisplayBase::FindNode(gun->weaponRoot(), c.grip);
            EXPECT_EQ(rig.animator().GetIKPosition(AvatarIKGoal::LeftHand), grip->position());
            EXPECT_EQ(rig.view->leftHandGrab(), grip);
        }
    }

    // Without a weapon in hand the hand is free.
    ViewRig rig;
    rig.view->OnAnimationIK(1);
    EXPECT_EQ(rig.animator().GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);

    // The animator's own IK pass asks the view in every frame.
    rig.view->SetWeapon(BuildViewRigGun(), 0, 201, 1, std::nullopt, false);
    rig.view->TakeOutWeapon(0, true);
    // The step runs the animator, whose IK pass on layer 1 calls the view; leftHandCurve is still
    // at its starting 0, so the hand is pinned.
    rig.fixture.engine().Step();
    EXPECT_EQ(rig.animator().GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_NE(rig.view->leftHandGrab(), nullptr);
}

}  // namespace
}  // namespace kestrow::battle::testing
