// The aim assist and the skill target locks over the aim's world: the lock window a drag arms,
// the lock circle, the turning speed, auto fire's records, the sniper's lock-crit reports, the
// HUD's magazine share, and which enemies the precise strike and the visor report.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/actions/Assist.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/actions/UIAimConfig.h"
#include "battle/player/PlayerConfig.h"
#include "config/rows/SharedRows.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/actions/AssistWorld.h"

namespace kestrow::battle::testing {
namespace {

namespace lockIds = ::kestrow::protocol::ids;

// Steps a small battle world frame by frame and checks what the aim assist and the skill locks
// expose, queue or send. A test changes the world through its rig, runs Frame or Frames so the
// updates see the change, then reads getters, the input queue or the packets kept by the fake
// connection. The lock and auto-fire tests call Drag first, since nothing locks before the window
// is armed; the lock-crit and skill lock tests need no drag. Tests with a table of cases build a
// fresh rig per case, so no lock or packet carries over.
constexpr int kEnemyA = 42;
constexpr int kEnemyB = 43;
// The lock-crit delay of the constants table, seconds.
constexpr float kLockCritDelay = 0.5f;

// The row's value has to equal kLockCritDelay: the lock-crit tests take their holding times from
// the constant, while the assist is given the table.
void LoadLockCritDelay() {
    config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [
            [89, "aimLockCritDelayTime", "float", "0.5"]]})"));
}

// The assist's world with one enemy 10 m straight ahead of the camera.
struct AssistRig : AssistWorld {
    explicit AssistRig(int gunType = 1) : AssistWorld(gunType) {
        // The base constructor has already made and initialised an assist without this table, so
        // the row is loaded first and MakeAssist then builds another one with it in place.
        LoadLockCritDelay();
        MakeAssist();
        enemy = &AddEnemy(kEnemyA, {0, 0, 10});
        Frame();
        Frame();
    }
    // Borrowed, not owned. A move of its transform is seen by the assist at the next Frame.
    AimWorldTarget* enemy = nullptr;
};

// --- the lock ---

TEST(AssistLockTest, ADragArmsTheLockWindowForSixMinutes) {
    AssistRig rig;
    rig.Frames(0.5f);
    EXPECT_FALSE(rig.assist->isLocked()) << "no drag yet: unarmed";
    // Drag runs one frame with the pad dragging and then clears the flag without a further frame,
    // so the values read next are those of the dragged frame itself.
    rig.Drag();
    EXPECT_TRUE(rig.assist->isLocked()) << "the dragged frame clears the lock and searches again";
    EXPECT_FLOAT_EQ(rig.assist->smoothRotateSpeed(), 0.0f) << "no turning while dragging";
    rig.Frame();
    EXPECT_TRUE(rig.assist->isLocked());
    EXPECT_EQ(rig.assist->lockTargetID(), kEnemyA);
    // Only the engine clock moves here; the assist is not updated until the Frame below. With a
    // window of 360 s this stops about 1 s before its end, and the 2 s stepped later pass it by
    // about 1 s.
    rig.gunRig.engine().StepSeconds(UIAimConfig::lockDuration - 1.0f, 0.25);
    rig.Frame();
    EXPECT_TRUE(rig.assist->isLocked()) << "still inside the window";
    rig.gunRig.engine().StepSeconds(2.0f, 0.25);
    rig.Frame();
    EXPECT_FALSE(rig.assist->isLocked()) << "6 min after the last drag nothing is locked";
    EXPECT_EQ(rig.assist->lockTargetID(), -1);
    // The enemy still stands straight ahead, so these 15 frames show that an expired window does
    // not arm itself again.
    rig.Frames(0.5f);
    EXPECT_FALSE(rig.assist->isLocked());
}

TEST(AssistLockTest, TheLockPointLiesOnTheScreenRayAtTheEnemysDepth) {
    AssistRig rig;
    rig.Drag();
    rig.Frame();
    ASSERT_TRUE(rig.assist->isLocked());
    const engine::Vector3 point = rig.assist->lockTargetPoint();
    // The screen ray starts on the camera's near plane: the point lies that much past the enemy.
    const engine::Ray ray = rig.camera->ScreenPointToRay({rig.assist->screenCenter().x, 0, 0});
    // The expected depth is the enemy's 10 m plus the distance from the camera to the ray's
    // origin: an origin 0.3 m ahead of the camera would give 10.3.
    EXPECT_NEAR(point.z, 10.0f + (ray.origin.z - rig.camera->transform().position().z), 1e-3f);
    EXPECT_NEAR(point.x, 0.0f, 1e-3f) << "on the screen-centre column";
}

TEST(AssistLockTest, WhatEndsALock) {
    struct Case {
        const char* what;
        // A plain function pointer, so each change is a lambda without captures and reaches the
        // world through the rig it is given.
        void (*change)(AssistRig&);
    };
    const Case cases[] = {
        {"the enemy may no longer be locked",
         [](AssistRig& r) { r.gunRig.players->GetPlayerData(kEnemyA)->SetCanBeLocked(false); }},
        {"the enemy leaves the lock circle",
         [](AssistRig& r) {
             // 30 m aside at a depth of 10 m is about 72° off the straight line ahead, atan(30 /
             // 10).
             r.enemy->transform().SetPosition({30, 0, 10});
         }},
        {"a wall stands between",
         [](AssistRig& r) {
             engine::GameObject& wall = engine::GameObject::Create("wall");
             // With the collider's size of 4 by 4 m the wall covers x from -2 to 2 and y from -0.5
             // to 3.5, halfway to the enemy.
             wall.transform().SetPosition({0, 1.5f, 5});
             wall.AddComponent<engine::physics::BoxCollider>().size = {4, 4, 0.2f};
         }},
        {"the main player holds a skill",
         [](AssistRig& r) { r.main->rig.action.state = EActionState::HoldSkill; }},
        {"the main player dies", [](AssistRig& r) { r.gunRig.own().SetIsAlive(false); }},
        {"the gun is gone", [](AssistRig& r) { r.gunRig.attributes().maxAimLength = 0; }},
    };
    for (const Case& c : cases) {
        AssistRig rig;
        rig.Drag();
        rig.Frame();
        ASSERT_TRUE(rig.assist->isLocked()) << c.what;
        c.change(rig);
        // Within a Frame the assist updates before the aim, so whatever the aim derives from the
        // change can reach the assist no earlier than the second frame.
        rig.Frame();
        rig.Frame();
        EXPECT_FALSE(rig.assist->isLocked()) << c.what;
        EXPECT_FLOAT_EQ(rig.assist->smoothRotateSpeed(), 0.0f) << c.what;
    }
}

TEST(AssistLockTest, HoldingASkillStopsTheWindowUntilTheNextDrag) {
    AssistRig rig;
    rig.Drag();
    // Set after the drag, so there is an armed window to stop. One frame in this state is enough:
    // back at Idle with the enemy unmoved, nine more frames find no lock, so the window has ended
    // and not merely paused.
    rig.main->rig.action.state = EActionState::CastSkill;
    rig.Frame();
    rig.main->rig.action.state = EActionState::Idle;
    rig.Frames(0.3f);
    EXPECT_FALSE(rig.assist->isLocked());
    rig.Drag();
    rig.Frame();
    EXPECT_TRUE(rig.assist->isLocked());
}

TEST(AssistLockTest, TheVisorWidensTheLockCircleToSevenAndAHalfAimRadii) {
    AssistRig rig;
    const float aimRadius = rig.aim->aimScreenCircle().radius;
    // With a radius of 0 both comparisons below would hold as 0 = 0 and prove nothing.
    ASSERT_GT(aimRadius, 0.0f);
    EXPECT_FLOAT_EQ(rig.assist->GetLockRadius(), 2.5f * aimRadius);
    // No Frame runs before the next read, so GetLockRadius has to take the visor into account at
    // the call. The circle grows threefold, from 2.5 to 7.5 radii.
    rig.gunRig.own().usingTacticalVisor = true;
    EXPECT_FLOAT_EQ(rig.assist->GetLockRadius(), 7.5f * aimRadius);
}

TEST(AssistLockTest, TheTurningSpeedRisesToItsTargetAndIsZeroWhileDragging) {
    AssistRig rig;
    rig.gunRig.attributes().normalLockRotSpeed = 1;
    rig.gunRig.attributes().normalLockRotSpeedMax = 100;
    rig.options->sensitivity = 0.5f;
    // The distance is written into the player data by hand and matches the enemy's place 10 m
    // ahead; the expected angle below depends on it.
    rig.gunRig.players->GetPlayerData(kEnemyA)->distToMainPlayer = 10;
    rig.Drag();
    rig.Frame();
    // This is the speed before the sensitivity option: 5.7248 here, while smoothRotateSpeed climbs
    // to 5.7248 × 0.5 = 2.8624.
    const float target = rig.assist->lockRotSpeed();
    // 1 m/s seen 10 m away is 2·atan(0.05) ≈ 5.72° a second.
    EXPECT_NEAR(target, 5.7248f, 1e-3f);
    EXPECT_GT(rig.assist->smoothRotateSpeed(), 0.0f);
    // 1 / 3.8 is about 0.263 s; with the added 0.05 s Frames runs ten steps of 1/30 s, so the rise
    // is over when the value is compared.
    rig.Frames(1.0f / 3.8f + 0.05f);
    EXPECT_NEAR(rig.assist->smoothRotateSpeed(), target * 0.5f, 1e-4f) << "at its target after 1/3.8 s";
    rig.pad->dragging = true;
    rig.Frame();
    EXPECT_FLOAT_EQ(rig.assist->smoothRotateSpeed(), 0.0f);
}

TEST(AssistLockTest, WithTheAssistOptionOffTheLockStillFollowsButTheCameraIsNotTurned) {
    AssistRig rig;
    // The option governs the turning alone, so the lock and the turning are checked separately.
    rig.options->assistOn = false;
    rig.Drag();
    rig.Frame();
    EXPECT_TRUE(rig.assist->isLocked());
    EXPECT_FALSE(rig.assist->isNeedAssist());
    EXPECT_FLOAT_EQ(rig.assist->smoothRotateSpeed(), 0.0f);
}

TEST(AssistLockTest, ANewBattlesAssistStartsWithoutTheLastBattlesLockOrWindow) {
    AssistRig rig;
    rig.Drag();
    rig.Frame();
    ASSERT_TRUE(rig.assist->isLocked());
    // Clock, enemy and options stay as they were and just the assist is replaced, so a lock found
    // afterwards could come only from state that outlived the old one.
    rig.MakeAssist();
    EXPECT_EQ(rig.assist->lockTargetID(), -1);
    rig.Frames(0.5f);
    EXPECT_FALSE(rig.assist->isLocked()) << "the lock window is not carried over";
}

// --- auto fire ---

TEST(AssistAutoFireTest, TheLockIsReportedAtItsStartAndEndAndOnceWhenAutoFireGoesOff) {
    AssistRig rig;
    rig.options->autoFireOn = true;
    rig.Drag();
    // TakeAimEnemy empties the queue, so each call returns the records made since the call before.
    // The lock starts within the dragged frame, which gives the single true.
    EXPECT_EQ(rig.TakeAimEnemy(), std::vector<bool>{true});
    rig.Frames(0.2f);
    EXPECT_TRUE(rig.TakeAimEnemy().empty()) << "only changes are reported";
    rig.options->autoFireOn = false;
    // Six frames run with auto fire off, yet one false is expected: the record marks the change,
    // not the state.
    rig.Frames(0.2f);
    EXPECT_EQ(rig.TakeAimEnemy(), std::vector<bool>{false}) << "auto fire off while locked: one false";
}

TEST(AssistAutoFireTest, ASniperNeverFiresByItself) {
    // Gun type 5 is the sniper. Option and drag are both in place, so the gun type is what keeps
    // the queue empty.
    AssistRig sniper(5);
    sniper.options->autoFireOn = true;
    EXPECT_FALSE(sniper.assist->canAutoFire());
    sniper.Drag();
    sniper.Frame();
    EXPECT_TRUE(sniper.TakeAimEnemy().empty());
}

// --- the sniper's lock-crit ---

TEST(AssistLockCritTest, TheSniperReportsAnEnemyHeldInTheSightAndItsEndUnlessItFired) {
    // `held` is how long the enemy stays in the sight, in seconds: 0.3 or 0.7 against a delay of
    // 0.5. `crits` and `ends` are the packets expected over the whole case; an end is expected
    // only after a crit was reported.
    struct Case {
        const char* what;
        float held;
        bool fire;
        int crits;
        int ends;
    };
    const Case cases[] = {
        {"shorter than the delay", kLockCritDelay * 0.6f, false, 0, 0},
        {"held past the delay, then left unfired", kLockCritDelay + 0.2f, false, 1, 1},
        {"held past the delay, fired, then left", kLockCritDelay + 0.2f, true, 1, 0},
    };
    for (const Case& c : cases) {
        AssistRig rig(5);
        rig.main->rig.sight.aimMode = true;
        rig.Frames(c.held);
        // The shot falls after the report and before the enemy leaves. That order matters: it is
        // the shot in between that suppresses the end packet.
        if (c.fire) {
            framework::GameFacade::instance()->SendEvent(MessageDefine::playerFireOnce);
        }
        rig.enemy->transform().SetPosition({30, 0, 10});
        rig.Frames(0.2f);
        EXPECT_EQ(rig.Count(lockIds::CSP_AimLockCrit), c.crits) << c.what;
        EXPECT_EQ(rig.Count(lockIds::CSP_AimLockCritEnd), c.ends) << c.what;
    }
}

TEST(AssistLockCritTest, OnlyALivingSnipersRaisedSightOrVisorReports) {
    // The enemy stays in the centre for 0.7 s in each case, so gun type, sight, visor and life
    // decide alone. The visor row has the sight down and still expects a report.
    struct Case {
        const char* what;
        int gunType;
        bool sight;
        bool visor;
        bool alive;
        int crits;
    };
    const Case cases[] = {
        {"a sniper in its sight", 5, true, false, true, 1},
        {"a sniper out of its sight", 5, false, false, true, 0},
        {"the visor counts as the sight", 5, false, true, true, 1},
        {"a dead sniper", 5, true, false, false, 0},
        {"a rifle in its sight", 1, true, false, true, 0},
    };
    for (const Case& c : cases) {
        AssistRig rig(c.gunType);
        rig.main->rig.sight.aimMode = c.sight;
        rig.gunRig.own().usingTacticalVisor = c.visor;
        rig.gunRig.own().SetIsAlive(c.alive);
        rig.Frames(kLockCritDelay + 0.2f);
        EXPECT_EQ(rig.Count(lockIds::CSP_AimLockCrit), c.crits) << c.what;
    }
}

// --- what the HUD reads ---

TEST(AssistHudTest, TheMagazineShare) {
    struct Case {
        const char* what;
        int capacity;
        int left;
        float share;
    };
    const Case cases[] = {
        {"full", 30, 30, 1.0f},
        {"a third", 30, 10, 1.0f / 3},
        {"empty", 30, 0, 0.0f},
        {"no capacity reads empty, not a division by zero", 0, 0, 0.0f},
        {"no capacity with rounds left", 0, 5, 0.0f},
    };
    for (const Case& c : cases) {
        AssistRig rig;
        // The share is read without a Frame, so it is worked out from the gun's data at the call:
        // 10 of 30 gives 0.333. A capacity of 0 gives 0 even with 5 rounds left.
        rig.gunRig.gun().SetMagazineCapacity(c.capacity);
        rig.gunRig.gun().SetMagazineBullet(c.left);
        EXPECT_FLOAT_EQ(rig.assist->magazinePercent(), c.share) << c.what;
    }
}

TEST(AssistHudTest, FrozenControlsFollowTheMainPlayer) {
    AssistRig rig;
    EXPECT_FALSE(rig.assist->isFrozen());
    rig.main->rig.action.state = EActionState::PlaySaving;
    EXPECT_TRUE(rig.assist->isFrozen()) << "saving a teammate";
    // Back to Idle first, so that freezeMotion alone has to account for the second frozen result.
    rig.main->rig.action.state = EActionState::Idle;
    rig.gunRig.own().freezeMotion = true;
    EXPECT_TRUE(rig.assist->isFrozen()) << "cannot move";
}

// --- the skill target locks ---

struct LockRig : AssistWorld {
    // Two enemies 3 m apart, both in view. The tests compare ids in order, and A is added before
    // B.
    LockRig() {
        AddEnemy(kEnemyA, {-1.5f, 0, 10});
        AddEnemy(kEnemyB, {1.5f, 0, 10});
        Frame();
    }
    std::vector<int> Shown() const { return shown; }
    // Call it before the frame that makes the first locks; effects sent earlier are not recorded.
    void Listen() {
        auto* events = framework::GameFacade::instance()->context().events();
        events->Register(framework::DispatchableKey(MessageDefine::showLocationLockEffect), m_onShow);
        events->Register(framework::DispatchableKey(MessageDefine::hideLocationLockEffect), m_onHide);
    }
    static void Record(std::vector<int>& into, const framework::Body& body) {
        // The pointer form of any_cast yields null for a body of another type instead of throwing,
        // so such an event is skipped.
        if (const int* id = std::any_cast<int>(&body)) {
            into.push_back(*id);
        }
    }
    // Filled by the callbacks below, which capture `this`: a copied rig's callbacks would still
    // write into the original.
    std::vector<int> shown;
    std::vector<int> hidden;
    framework::Callback<const framework::Body&> m_onShow{
        [this](const framework::Body& b) { Record(shown, b); }};
    framework::Callback<const framework::Body&> m_onHide{
        [this](const framework::Body& b) { Record(hidden, b); }};
};

std::vector<int> Ids(const google::protobuf::RepeatedField<std::int32_t>& ids) {
    // Keeps the packet's order, so comparisons with the result are sensitive to it.
    return {ids.begin(), ids.end()};
}

TEST(SkillLockTest, TheVisorLocksWhoIsInViewOnceWhenItComesOn) {
    LockRig rig;
    rig.gunRig.own().usingTacticalVisor = true;
    rig.Frame();
    rig.Frames(1.0f);
    ASSERT_EQ(rig.SkillLocks().size(), 1u);
    // Copied on purpose: SkillLocks returns a temporary vector, and a reference to its element
    // would dangle after this statement.
    const message::CSP_SkillLock first = rig.SkillLocks()[0];
    EXPECT_EQ(first.locktype(), message::CustomEnum::visor_lock);
    EXPECT_EQ(Ids(first.lockid()), (std::vector<int>{kEnemyA, kEnemyB}));
    EXPECT_TRUE(first.unlockid().empty());
    EXPECT_EQ(rig.locks->visorLockedPlayers().size(), 2u);

    rig.AddEnemy(44, {0, 0, 12});
    rig.Frames(0.5f);
    EXPECT_EQ(rig.SkillLocks().size(), 1u) << "a newcomer while the visor stays on is not added";
    rig.gunRig.own().usingTacticalVisor = false;
    // One frame with the visor off empties the list. It sends no packet, as the count of 2 after
    // switching on again shows.
    rig.Frame();
    EXPECT_TRUE(rig.locks->visorLockedPlayers().empty());
    rig.gunRig.own().usingTacticalVisor = true;
    rig.Frame();
    ASSERT_EQ(rig.SkillLocks().size(), 2u);
    EXPECT_EQ(Ids(rig.SkillLocks()[1].lockid()), (std::vector<int>{kEnemyA, kEnemyB, 44}));
}

TEST(SkillLockTest, TheVisorReportsEvenWithNobodyInView) {
    // The plain world has no enemies. Coming on is reported in itself, so an empty packet still
    // goes out.
    AssistWorld rig;
    rig.gunRig.own().usingTacticalVisor = true;
    rig.Frame();
    ASSERT_EQ(rig.SkillLocks().size(), 1u);
    EXPECT_EQ(rig.SkillLocks()[0].locktype(), message::CustomEnum::visor_lock);
    EXPECT_TRUE(rig.SkillLocks()[0].lockid().empty());
    EXPECT_TRUE(rig.SkillLocks()[0].unlockid().empty());
}

TEST(SkillLockTest, ThePreciseStrikeReportsOnlyChangesEveryHalfSecond) {
    LockRig rig;
    rig.Listen();
    rig.gunRig.own().usingPreciseStrike = true;
    rig.Frame();
    ASSERT_EQ(rig.SkillLocks().size(), 1u);
    EXPECT_EQ(rig.SkillLocks()[0].locktype(), message::CustomEnum::precise_strike_lock);
    EXPECT_EQ(Ids(rig.SkillLocks()[0].lockid()), (std::vector<int>{kEnemyA, kEnemyB}));
    EXPECT_EQ(rig.shown, (std::vector<int>{kEnemyA, kEnemyB}));
    for (const SkillLockTarget& lock : rig.locks->preciseStrikeLockedPlayers()) {
        EXPECT_FLOAT_EQ(lock.triggerDuration(), 2.0f);
    }

    // 36 frames hold at least two of the half-second checks.
    rig.Frames(1.2f);
    EXPECT_EQ(rig.SkillLocks().size(), 1u) << "checks without a change send nothing";

    // B walks off the screen and C comes into view: one packet, one id in each list.
    rig.world->GetPlayer(kEnemyB)->transform().SetPosition({0, 0, -20});
    rig.AddEnemy(44, {0, 0, 12});
    // 0.6 s is longer than the interval, so a check surely falls inside; a second one would find
    // no change and add no packet.
    rig.Frames(0.6f);
    ASSERT_EQ(rig.SkillLocks().size(), 2u);
    EXPECT_EQ(Ids(rig.SkillLocks()[1].lockid()), std::vector<int>{44});
    EXPECT_EQ(Ids(rig.SkillLocks()[1].unlockid()), std::vector<int>{kEnemyB});
    EXPECT_EQ(rig.hidden, std::vector<int>{kEnemyB});

    // Off: every mark goes, the server hears nothing.
    rig.gunRig.own().usingPreciseStrike = false;
    // A single frame suffices: switching off does not wait for the next half-second check.
    rig.Frame();
    EXPECT_EQ(rig.hidden, (std::vector<int>{kEnemyB, kEnemyA, 44}));
    EXPECT_TRUE(rig.locks->preciseStrikeLockedPlayers().empty());
    EXPECT_EQ(rig.SkillLocks().size(), 2u);
}

TEST(SkillLockTest, EnemiesHiddenFromTheCameraAreNotLocked) {
    LockRig rig;
    // B still stands in view, so the flag alone excludes it. It is set before the visor, whose
    // list is fixed in the frame it comes on.
    rig.gunRig.players->GetPlayerData(kEnemyB)->isBlockedByCamera = true;
    rig.gunRig.own().usingTacticalVisor = true;
    rig.Frame();
    ASSERT_EQ(rig.SkillLocks().size(), 1u);
    EXPECT_EQ(Ids(rig.SkillLocks()[0].lockid()), std::vector<int>{kEnemyA});
}

TEST(SkillLockTest, ANewBattleStartsWithEmptyListsSoAVisorAlreadyOnReportsAgain) {
    LockRig rig;
    rig.gunRig.own().usingTacticalVisor = true;
    rig.gunRig.own().usingPreciseStrike = true;
    rig.Frame();
    ASSERT_EQ(rig.SkillLocks().size(), 2u);
    // The rig's pointer has to follow the new object, because Frame updates the skill locks
    // through it.
    rig.locks = &SkillLockAssist::MakeIn(*framework::GameFacade::instance());
    EXPECT_TRUE(rig.locks->visorLockedPlayers().empty());
    EXPECT_TRUE(rig.locks->preciseStrikeLockedPlayers().empty());
    rig.Frame();
    EXPECT_EQ(rig.SkillLocks().size(), 3u) << "the visor at once";
    rig.Frames(SkillLockAssist::preciseStrikeCheckInterval);
    EXPECT_EQ(rig.SkillLocks().size(), 4u) << "the precise strike at its first check";
}

}  // namespace
}  // namespace kestrow::battle::testing
