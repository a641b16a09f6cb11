// A player's animation: timed actions scaled to their clips, the locomotion blend, the fixed-rule
// writes, the shotgun layer, the guards of a model without an animator, and the clip sets: the
// fallback row, cached and loaded sets, change maps, failed clips, skill paths, the battle's cache
// and a stale completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/actions/PlayerAnimationController.h"
#include "battle/session/BattleSession.h"
#include "engine/animation/Animator.h"
#include "shell/BattleWorld.h"
#include "tests/battle/actions/PlayerViewRig.h"

namespace kestrow::battle::testing {
namespace {

using engine::Vector3;

constexpr int kRifle = 201;
constexpr int kFallbackGun = 202;

// The rig with the rifle's clip set in place, so the clip lengths are known.
struct ArmedRig : ViewRig {
    // The constructor asks for the rifle's group and has it answered at once, so a test that
    // starts from this rig finds the lengths set and no request of its setup still waiting in the
    // loader.
    explicit ArmedRig(ViewRigOptions options = {}) : ViewRig(std::move(options)) {
        view->ChangeAnimation(kRifle, true, true);
        loader->AnswerAll();
    }
};

// Checks the speed parameters the Play calls write to the animator. A speed is the clip's length
// divided by the time asked for, with exceptions for an unknown length, a time of zero, a negative
// time and a take-out that would run too fast.
TEST(PlayerAnimationControllerTest, TimedActionsPlayTheirClipInTheActionsTime) {
    {
        ViewRig rig;  // no clip set yet: every length unknown, so natural speed
        // There is no length to divide by 0.25 s yet, so the speed has to be 1 and not a figure
        // worked out from an unset length.
        rig.animation().PlayReload(0.25f);
        EXPECT_FLOAT_EQ(rig.animator().GetFloat("reloadAnimationSpeed"), 1.0f);
    }
    ArmedRig rig;
    PlayerAnimationController& animation = rig.animation();
    engine::animation::Animator& animator = rig.animator();
    struct Case {
        const char* what;
        std::function<void()> play;
        const char* parameter;
        float expected;
    };
    // A 2 s clip in 1 s needs speed 2. A fire time of 0 counts as 0.01 s, and speed 50 then means
    // a 0.5 s clip. Take-out at 0.866 s gives 0.5, so its clip is 0.433 s; in 0.2 s it would need
    // about 2.17 and is held at 1. A time of -1 asks for natural speed.
    const Case cases[] = {
        {"reload in 1 s, 2 s clip", [&] { animation.PlayReload(1.0f); }, "reloadAnimationSpeed", 2.0f},
        {"reload run in 1 s, 1.5 s clip", [&] { animation.PlayReload(1.0f); }, "reloadRunAnimationSpeed",
         1.5f},
        {"natural reload", [&] { animation.PlayReload(-1); }, "reloadAnimationSpeed", 1.0f},
        {"natural reload run", [&] { animation.PlayReload(-1); }, "reloadRunAnimationSpeed", 1.0f},
        {"fire in 0 s: 0.01 s", [&] { animation.PlayFire(0); }, "fireAnimationSpeed", 50.0f},
        {"chambering in 0.2 s, the 1 s base clip", [&] { animation.PlayChambering(0.2f); }, "chamberingSpeed",
         5.0f},
        {"cross-over in 0.5 s", [&] { animation.PlayCrossOver(0.5f, 2); }, "crossOverSpeed", 3.134f},
        {"cross-over in 0 s", [&] { animation.PlayCrossOver(0, 2); }, "crossOverSpeed", 1.0f},
        {"take-out in 0.2 s: clamped", [&] { animation.PlayTakeOutWeapon(4, 0.2f); }, "weaponTakeSpeed",
         1.0f},
        {"take-out in 0.866 s", [&] { animation.PlayTakeOutWeapon(4, 0.866f); }, "weaponTakeSpeed", 0.5f},
        {"idle type, whatever asked", [&] { animation.SetNormalIdleType(0, false); }, "normalIdleType", 1.0f},
    };
    // The rows share one animator and their order counts: the natural reload rows follow the
    // scaled ones, so reading 1 there shows that PlayReload(-1) writes the speeds back instead of
    // leaving 2 and 1.5 behind.
    for (const Case& c : cases) {
        c.play();
        EXPECT_NEAR(animator.GetFloat(c.parameter), c.expected, 1e-4f) << c.what;
    }
    // Both integers are left over from the rows: 2 is the second argument of the cross-over calls,
    // 4 the first argument of the take-out calls.
    EXPECT_EQ(animator.GetInteger("crossOverType"), 2);
    EXPECT_EQ(animator.GetInteger("weaponType"), 4);

    // The reload rows ran on this same animator. Clearing the trigger first means that, if it is
    // found set below, PlayStepReloadBegin has set it.
    animator.ResetTrigger("reloadNormal");
    animation.PlayStepReloadBegin(-1);
    EXPECT_TRUE(animator.IsTriggerSet("reloadNormal"));
    EXPECT_FALSE(animator.IsTriggerSet("reloadBegin")) << "the begin is entered through reloadNormal";
}

TEST(PlayerAnimationControllerTest, TheWalkRunBlendFollowsTheSpeedOutsideAimAndOnlyTheModifierInAim) {
    struct Case {
        float speed;
        bool aim;
        float lerp;
        float modify;
    };
    // Outside aim, 2.4 gives half the blend and 3 the full run, while exactly 2 still counts as
    // walking and gives 0. The speed modifier is checked in both modes: 1 m/s gives 0.9 outside
    // aim but 1 in aim.
    const Case cases[] = {
        {2.4f, false, 0.5f, 1.0f}, {1.0f, false, 0.0f, 0.9f},
        {3.0f, false, 1.0f, 1.0f}, {2.0f, false, 0.0f, 0.9f},  // not above 2: the run modifier's own clamp
        {1.0f, true, 0.7f, 1.0f},                              // in aim the blend keeps its value
        {4.0f, true, 0.7f, 1.5f},
    };
    for (const Case& c : cases) {
        ViewRig rig;
        // The blend starts at 0.7, a value that no row outside aim expects, so a blend left
        // untouched can be told from one that was computed.
        rig.animator().SetFloat("walkRunLerp", 0.7f);
        rig.view->isAimMode = c.aim;
        rig.animation().SetSpeed(c.speed, true);
        EXPECT_NEAR(rig.animator().GetFloat("walkRunLerp"), c.lerp, 1e-5f) << c.speed << " aim " << c.aim;
        EXPECT_NEAR(rig.animator().GetFloat("runSpeedModify"), c.modify, 1e-5f)
            << c.speed << " aim " << c.aim;
        // The second argument of SetSpeed is the crouch flag, and it must reach the animator
        // whatever the speed or the aim mode.
        EXPECT_TRUE(rig.animator().GetBool("crouch"));
    }
}

TEST(PlayerAnimationControllerTest, ARollGoesTheWayOfTheLargerComponentAndAZeroOneGoesBack) {
    struct Case {
        Vector3 dir;
        float x;
        float y;
    };
    // The blend gets a unit step along one axis, x from the direction's x and y from its z. For
    // (-2, 0, 1) the side is larger, so the result is (-1, 0); for (0.5, 0, 1) forward wins and
    // gives (0, 1). A zero vector has no larger component and falls back to (0, -1).
    for (const Case& c : {Case{{0, 0, 0}, 0, -1}, Case{{-2, 0, 1}, -1, 0}, Case{{0.5f, 0, 1}, 0, 1},
                          Case{{3, 0, -1}, 1, 0}}) {
        ViewRig rig;
        rig.animation().PlayRoll(c.dir);
        EXPECT_EQ(rig.animator().GetFloat("rollDirX"), c.x);
        EXPECT_EQ(rig.animator().GetFloat("rollDirY"), c.y);
        EXPECT_TRUE(rig.animator().IsTriggerSet("Roll"));
    }
}

TEST(PlayerAnimationControllerTest, AShotgunSilencesLayerTenWhileItsReloadOrPumpPlays) {
    struct Case {
        int weaponType;
        const char* layer2State;
        float weight;
    };
    // Two conditions must hold together for the weight to drop to 0: a weapon type of 4 or 6, and
    // layer 2 in its reload or pump state. The last two rows break one condition each and keep the
    // weight at 1.
    const Case cases[] = {
        {4, "Reload", 0},
        {6, "Chambering", 0},
        {4, "Empty", 1},
        {1, "Reload", 1},
    };
    for (const Case& c : cases) {
        ViewRig rig;
        rig.animation().SetWeaponType(c.weaponType);
        rig.animator().Play(c.layer2State, 2, 0);
        // The weight is decided in LateUpdate from the state layer 2 is in at that moment, so the
        // state has to be played before this call.
        rig.view->LateUpdate();
        EXPECT_EQ(rig.animator().GetLayerWeight(10), c.weight) << c.weaponType << " in " << c.layer2State;
    }
    // The table takes a new rig for each row and so can't show the way back. Here one rig goes
    // from the reload to the empty state, and the weight must rise from 0 to 1 again.
    ViewRig rig;
    rig.animation().SetWeaponType(4);
    rig.animator().Play("Reload", 2, 0);
    rig.view->LateUpdate();
    rig.animator().Play("Empty", 2, 0);
    rig.view->LateUpdate();
    EXPECT_EQ(rig.animator().GetLayerWeight(10), 1.0f) << "back once the state leaves the tag";
}

TEST(PlayerAnimationControllerTest, WithoutAnAnimatorEveryRequestIsSilentAndEveryQueryAnswersNothing) {
    data::testing::DataFixture fixture;
    LoadViewRigTables();
    ViewRigOwner owner;
    auto loader = std::make_shared<ViewRigLoader>();
    PlayerViewServices services;
    services.animation.loader = loader;
    // The last argument leaves the model without its animator. The view is therefore put together
    // by hand here, with a loader of its own, because the usual rig offers an animator.
    engine::GameObject& model = BuildViewRigHero({}, {}, false);
    PlayerViewBase view(owner, model, MakeViewRigController(), false, false, 3, 0, std::move(services));
    PlayerAnimationController& animation = view.playerAnimationController();
    // These calls have no expectation of their own: the test passes if they return without
    // reaching for the missing animator.
    animation.PlayReload(1);
    animation.PlayDie(true, 2, 0, false);
    animation.SetSpeed(3, false);
    animation.PlayRoll({1, 0, 0});
    animation.LateUpdate();
    animation.ChangeAnimation(kRifle, true, true);
    // Answering whatever was asked for also runs the completion of the clip change, which has to
    // cope without an animator just as the direct calls do.
    loader->AnswerAll();
    EXPECT_FALSE(animation.GetAnimationIsAimMode());
    EXPECT_FALSE(animation.IsCurrentStateReload());
    EXPECT_EQ(animation.GetRollSpeedFactor(), 0.0f);
    EXPECT_EQ(animation.GetLeftHandIKCurve(), 0.0f);
    EXPECT_FALSE(animation.animatorIsActive());
    EXPECT_EQ(animation.SlotClip("AimReload"), nullptr);
}

TEST(PlayerAnimationControllerTest, AGunWithoutItsAnimationRowTakesTheFallbackSetLoadedAsOneGroup) {
    ViewRig rig;
    // With no row for gun 999 there is not even a fallback to take, so no request goes out. The
    // next gun has its row but no animation row, and that is the case which uses the fallback set.
    rig.view->ChangeAnimation(999, true, true);
    EXPECT_TRUE(rig.loader->requests.empty()) << "a gun without its row changes nothing";
    rig.view->ChangeAnimation(kFallbackGun, true, true);
    ASSERT_EQ(rig.loader->requests.size(), 1u);
    EXPECT_EQ(rig.loader->requests.front().paths,
              (std::vector<std::string>{"Clips/ShotgunReload", "Clips/ShotgunShoot", "Clips/ShotgunPump"}));
    EXPECT_EQ(rig.animation().SlotClip("AimReload")->name, "AimReload") << "no slot changes before the group";
    rig.loader->Answer();
    EXPECT_EQ(rig.animation().SlotClip("AimReload")->name, "Clips/ShotgunReload");
    // The lengths come from the clips that just arrived, 3 s for the reload and 0.7 s for the
    // pump, so later calls scale their speed to the shotgun's clips and not to the base ones.
    EXPECT_FLOAT_EQ(rig.animation().reloadAnimationLength(), 3.0f);
    EXPECT_FLOAT_EQ(rig.animation().chamberingAnimationLength(), 0.7f);
    EXPECT_EQ(rig.animator().GetInteger("weaponType"), 4) << "the gun's type, after the swap";
}

TEST(PlayerAnimationControllerTest, ACachedSetAppliesAtOnceAndKeepsThePoseAndTheSameSetAgainChangesNothing) {
    ArmedRig first;
    // A second player of the same battle finds every clip in the cache.
    ViewRig rig;
    // The cache is exchanged before Remake(), so the view under test is the one made over the
    // first player's clips.
    rig.cache = first.cache;
    rig.Remake();
    // The two layers start at different times, 0.25 and 0.5, so a restart from 0 or a mix-up
    // between the layers would show.
    rig.animator().Play("Idle", 0, 0.25f);
    rig.animator().Play("Idle", 1, 0.5f);
    const float before0 = rig.animator().GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float before1 = rig.animator().GetCurrentAnimatorStateInfo(1).normalizedTime;

    rig.view->ChangeAnimation(kRifle, true, true);
    EXPECT_TRUE(rig.loader->requests.empty()) << "nothing to load";
    EXPECT_EQ(rig.animation().SlotClip("AimShooting")->name, "Clips/RifleShoot")
        << "applied in the same frame";
    EXPECT_EQ(rig.animation().animationNew().size(), 4u);
    const auto info0 = rig.animator().GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info0.IsName("Idle")) << "layer 0 keeps its state";
    // The divisor is the length of the clip in seconds, as normalized time counts in clip lengths:
    // a 0.02 s step over 1 s takes layer 0 from 0.25 to 0.27.
    EXPECT_NEAR(info0.normalizedTime, before0 + 0.02f / 1.0f, 1e-4f) << "advanced by the 0.02 s step only";
    EXPECT_NEAR(rig.animator().GetCurrentAnimatorStateInfo(1).normalizedTime, before1 + 0.02f, 1e-4f);

    rig.view->ChangeAnimation(kRifle, true, true);
    // The change map describes the latest change alone. It held four entries after the first call
    // and must be emptied, not kept, when the same set is asked for again.
    EXPECT_TRUE(rig.animation().animationNew().empty()) << "the same set again is no change";
}

TEST(PlayerAnimationControllerTest, AGroupLoadedWithoutApplyingOnlyFillsTheCacheAndTheChangeMap) {
    ViewRig rig;
    // The last argument is false here and true in the other tests: the group is fetched, but the
    // slots are left as they are.
    rig.animation().ChangeAnimation(kRifle, true, false);
    rig.loader->Answer();
    EXPECT_EQ(rig.cache->size(), 4u);
    EXPECT_EQ(rig.animation().animationNew().size(), 4u);
    EXPECT_EQ(rig.animation().SlotClip("AimShooting")->name, "AimShooting") << "not applied";
}

TEST(PlayerAnimationControllerTest, AFailedClipStaysCachedWithoutAClipAndItsSlotPlaysTheBaseClip) {
    ViewRig rig;
    // Taking the path out of the loader's clips makes the answer arrive without a clip for it,
    // which is how a failed load looks to the controller.
    rig.loader->clips.erase("Clips/RifleReload");
    rig.view->ChangeAnimation(kRifle, true, true);
    rig.loader->Answer();
    EXPECT_TRUE(rig.cache->Contains("Clips/RifleReload"));
    // An entry holding null is not the same as no entry: Contains() tells that the path has been
    // tried, Get() that nothing came of it. Without the entry the path would be asked for at every
    // change.
    EXPECT_EQ(rig.cache->Get("Clips/RifleReload"), nullptr);
    EXPECT_EQ(rig.animation().SlotClip("AimReload")->name, "AimReload");

    // Going to the shotgun and back fills the AimReload slot with another gun's clip in between.
    // The rifle has none to put there, so the slot must be cleared to its base clip instead of
    // keeping the shotgun's.
    rig.view->ChangeAnimation(kFallbackGun, true, true);
    rig.loader->Answer();
    rig.view->ChangeAnimation(kRifle, true, true);
    EXPECT_TRUE(rig.loader->requests.empty()) << "a failed path is not asked for again";
    EXPECT_EQ(std::count(rig.loader->asked.begin(), rig.loader->asked.end(), "Clips/RifleReload"), 1);
    EXPECT_EQ(rig.animation().SlotClip("AimReload")->name, "AimReload") << "the shotgun's clip given back";
}

TEST(PlayerAnimationControllerTest, ASkillWithAnEmptyHoldPathAsksForMoveOnceAndItsCastClipsSetTheirLength) {
    ViewRig rig;
    rig.view->ChangeSkillItemAnimation(31, -1, true);
    ASSERT_EQ(rig.loader->requests.size(), 1u);
    // Five paths go out in one group, and "Move" is among them once. It ends up in the
    // HoldSkillMove slot, while HoldSkill gets nothing.
    EXPECT_EQ(rig.loader->requests.front().paths,
              (std::vector<std::string>{"Clips/GrenadeTakeOut", "Move", "Clips/GrenadeThrow",
                                        "Clips/GrenadeThrowLow", "Clips/GrenadeThrowHigh"}));
    rig.loader->Answer();
    EXPECT_EQ(rig.animation().SlotClip("HoldSkillMove")->name, "Move");
    EXPECT_EQ(rig.animation().SlotClip("HoldSkill")->name, "HoldSkill")
        << "an empty path keeps the base clip";
    EXPECT_TRUE(rig.animator().IsTriggerSet("takeOutSkill"));

    // The clips came with the first request, so loading the skill again and firing it must not ask
    // the loader. The cast clip is 0.8 s long, and playing it in 0.4 s gives speed 2.
    rig.view->LoadSkillAnimation(31);
    rig.view->PlayFireSkill(31, 0.4f, true);
    EXPECT_TRUE(rig.loader->requests.empty()) << "from the cache";
    EXPECT_FLOAT_EQ(rig.animation().fireSkillAnimationLength(), 0.8f);
    EXPECT_FLOAT_EQ(rig.animator().GetFloat("fireSkillSpeed"), 2.0f);
}

TEST(PlayerAnimationControllerTest, AHeroModelsLeansComeFromItsRowAndAPathThatDidNotLoadIsSkipped) {
    ViewRig rig;
    namespace cols = ::kestrow::data::testing::columns;
    // The row covers three kinds of path: one the loader knows, one it doesn't and an empty one.
    // The first two are asked for and the empty one never leaves the controller.
    data::testing::DataFixture::Load<config::TableProfessionModel>(
        cols::kTableProfessionModel,
        R"({"id": 11, "walkLeanLeft": "Clips/LeanLeft", "walkLeanRight": "Clips/Missing", "runLeanLeft": ""})");
    rig.loader->clips["Clips/LeanLeft"] = MakeViewRigClip("Clips/LeanLeft", 0.5f);
    rig.animation().ChangeModelAnimation(12);
    EXPECT_TRUE(rig.loader->requests.empty()) << "no row, nothing asked";
    rig.animation().ChangeModelAnimation(11);
    ASSERT_EQ(rig.loader->requests.size(), 1u);
    EXPECT_EQ(rig.loader->requests.front().paths,
              (std::vector<std::string>{"Clips/LeanLeft", "Clips/Missing"}));
    rig.loader->Answer();
    EXPECT_EQ(rig.animation().SlotClip("WalkLeanLeft")->name, "Clips/LeanLeft");
    EXPECT_EQ(rig.animation().modelAnimations().size(), 2u) << "the failed path counts, the empty one not";
    // The failed path keeps its key with a null clip, so a reader of this map has to check the
    // value and not just whether the key is there.
    EXPECT_EQ(rig.animation().modelAnimations().at("WalkLeanRight"), nullptr);
}

TEST(PlayerAnimationControllerTest, AfterTheBattlesCleanUpTheNextChangeLoadsEveryClipAgain) {
    const auto battle = app::MakeBattleContext({});
    // The session refers to the battle context and is declared after it, so it is destroyed first;
    // the rig, declared last, goes before both.
    BattleSession session(*battle);
    ViewRig rig;
    rig.cache = session.clipCache();
    rig.Remake();
    rig.view->ChangeAnimation(kRifle, true, true);
    rig.loader->Answer();
    EXPECT_EQ(session.clipCache()->size(), 4u);
    session.CleanUp();
    EXPECT_EQ(session.clipCache()->size(), 0u);
    // The shotgun comes in between because asking for the rifle twice running counts as no change
    // and would send no request, whatever the cache holds.
    rig.view->ChangeAnimation(kFallbackGun, true, true);
    rig.loader->Answer();
    rig.view->ChangeAnimation(kRifle, true, true);
    ASSERT_EQ(rig.loader->requests.size(), 1u);
    // All four rifle paths are asked for again, so the clean-up left none of them behind as
    // already loaded.
    EXPECT_EQ(rig.loader->requests.front().paths.size(), 4u);
}

TEST(PlayerAnimationControllerTest, AnOlderGunsLateGroupIsDroppedAndDoesNotOverwriteTheNewerSet) {
    ViewRig rig;
    rig.view->ChangeAnimation(kFallbackGun, true, true);  // the shotgun's clips load slowly
    rig.view->ChangeAnimation(kRifle, true, true);
    rig.loader->Answer(true);  // the rifle's group comes first
    EXPECT_EQ(rig.animation().SlotClip("AimReload")->name, "Clips/RifleReload");
    rig.loader->Answer();  // then the shotgun's
    EXPECT_EQ(rig.animation().SlotClip("AimReload")->name, "Clips/RifleReload")
        << "the gun in hand keeps its set";
    // The rifle's set has no clip for this slot. A late shotgun group that was applied even in
    // part would show here, although AimReload looked right.
    EXPECT_EQ(rig.animation().SlotClip("Chambering")->name, "Chambering");
    EXPECT_EQ(rig.animator().GetInteger("weaponType"), 1);
    EXPECT_TRUE(rig.cache->Contains("Clips/ShotgunPump")) << "what came is cached all the same";

    // A cached set applied at once after the slow request supersedes it too.
    ViewRig cached;
    cached.view->ChangeAnimation(kFallbackGun, true, true);
    cached.cache->Add("Clips/RifleReload", MakeViewRigClip("Clips/RifleReload", 2));
    // A null entry counts as already tried, so these three paths and the one real clip make the
    // rifle's set complete. The change is then applied at once, and the single request still
    // waiting is the shotgun's.
    for (const char* path : {"Clips/RifleReloadRun", "Clips/RifleShoot", "Clips/RifleRun"}) {
        cached.cache->Add(path, nullptr);
    }
    cached.view->ChangeAnimation(kRifle, true, true);
    ASSERT_EQ(cached.loader->requests.size(), 1u);
    cached.loader->Answer();
    EXPECT_EQ(cached.animation().SlotClip("AimReload")->name, "Clips/RifleReload");
}

}  // namespace
}  // namespace kestrow::battle::testing
