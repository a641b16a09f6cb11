// The local player's movement on deterministic scenes: speed limits, stopping, jumps, falls and
// landings, the push out of other players, the pose history the model is drawn from, forced
// moves, refused targets and the dead move.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/player/PlayerDeadMove.h"
#include "battle/player/PlayerDisplayFaces.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/PlayerData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace phys = ::kestrow::engine::physics;

// The expectations turn speeds into distances with this step: 4 m/s is 0.08 m a step. Nothing here
// hands it to the engine, so changing it alone changes only what the tests expect.
constexpr float kMoveStep = 0.02f;
constexpr float kMoveNear = 1e-3f;
constexpr int kMoveGunId = 7;

// The clips the movement plays on the display, as "jump", "land" and "fall <kind>".
class RecordingMoves final : public IDisplayMoves {
public:
    // The float arguments are dropped, so the tests compare which clips were asked for and in what
    // order, not their timing.
    void PlayJump(float) override { calls.emplace_back("jump"); }
    void PlayLand(float) override { calls.emplace_back("land"); }
    void PlayFreeFall(int kind, float) override { calls.push_back("fall " + std::to_string(kind)); }
    void PlayRush(bool) override {}
    // 1 rather than 0, so a speed multiplied by this factor keeps its value.
    float GetRollSpeedFactor() const override { return 1; }
    void PlayStagger(bool) override {}
    bool IsStagger() const override { return false; }
    void PlayRoll() override {}
    void PlaySpeedVault(float, float) override {}
    void PlayAssault(bool) override {}
    void PlaySaving() override {}
    void PlayExecute() override {}
    void PlayMelee(float) override {}
    void TriggerStaggerAgain() override {}
    bool IsStaggerAgainPending() const override { return false; }
    void PlayJumpSound() override {}
    void PlayLandSound() override {}
    void PlayMeleeSound() override {}

    std::vector<std::string> calls;
};

// The state the movement reads of the action machine, the gun and the world, set by each test.
struct FakeMoveContext final : IPlayerMoveContext {
    // The defaults describe a plain walk with nothing special going on. Each test gets a new
    // context, but inside a table of cases a changed field keeps its value until the next case
    // sets it.
    MoveActionKind kind = MoveActionKind::Other;
    bool wasd = true;
    bool rolling = false;
    bool assault = false;
    bool aim = false;
    bool firing = false;
    bool canMove = true;
    bool onlyVertical = false;
    config::TableGun gun;
    std::vector<MoveNeighbour> around;

    MoveActionKind actionKind() const override { return kind; }
    bool isWASDMove() const override { return wasd; }
    bool isRolling() const override { return rolling; }
    bool isAssault() const override { return assault; }
    bool autoRush() const override { return false; }
    bool useItemMoveParam() const override { return false; }
    bool isUsingSkill() const override { return false; }
    int currentCastingSkillID() const override { return 0; }
    float actionProcessPercent() const override { return 1; }
    bool isInExistFire() const override { return false; }
    float existFirePercent() const override { return 0; }
    bool isAimMode() const override { return aim; }
    bool isFiring() const override { return firing; }
    bool currentActionCanMove() const override { return canMove; }
    bool onlyVecticalMove() const override { return onlyVertical; }
    // Points at the member, so a change a test makes to the gun is seen at the next read, and the
    // pointer is good for as long as the context lives.
    const config::TableGun* currentGunRow() const override { return &gun; }
    std::optional<CastingSkillMove> CastingSkill(int) const override { return std::nullopt; }
    std::optional<engine::Ray> cameraRay() const override {
        return engine::Ray(Vector3(0, 1.7f, -3), Vector3::forward());
    }
    // Copies at most `capacity` bodies in list order and returns how many were written; bodies
    // past that are dropped without a sign. A capacity of 0 returns 0 and never touches `out`.
    int Neighbours(MoveNeighbour* out, int capacity) const override {
        int n = 0;
        for (const auto& body : around) {
            if (n < capacity) {
                out[n++] = body;
            }
        }
        return n;
    }
};

// A 0.5 m radius capsule on a ground box, gun 7 with a 4 m/s limit, a camera looking along +z.
class MoveSceneFixture : public ::testing::Test {
protected:
    // The gun row is loaded before the player is given a weapon with its id. The fire and sight
    // limits are set only in that loaded row; context.gun carries just the walk and rush limits
    // and the keep time. The preset reaches the player in Start, so a test may still alter it
    // before that call.
    void SetUp() override {
        data::testing::DataFixture::LoadBattleGuns(
            R"({"id": 7, "maxMoveSpeed": 4, "rushMaxMoveSpeed": 6, "fireMaxMoveSpeed": 2,
                "sightMaxMoveSpeed": 3, "fireReduceSpeedKeepTime": 0.5})");
        context.gun.maxMoveSpeed = 4;
        context.gun.rushMaxMoveSpeed = 6;
        context.gun.fireReduceSpeedKeepTime = 0.5f;
        data::TGunInfo gun;
        gun.gunID = kMoveGunId;
        gun.fireRate = 10;
        player->SetCarriedWeaponsInfo({gun}, kMoveGunId);
        player->SetProfessionData(std::make_unique<data::battle::ProfessionData>());
        player->SetIsAlive(true);
        // 10 m/s² takes 0.2 m/s off in a 0.02 s step, so a 4 m/s walk needs 20 steps to stop.
        preset.moveFrictionAccleration = 10;
        preset.jumpVelocity = 4;
        preset.reduceLegFactor = 1;
        preset.poundBodyFactor = 1.5f;

        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();

        model = &engine::GameObject::Create("model");
        physic = &engine::GameObject::Create("physic");
        physic->SetLayer(PlayerCtrlBase::kMainPlayerLayer);
        auto& cc = physic->AddComponent<phys::CharacterController>();
        // With the centre at half the height, the capsule's foot is at the object's origin and its
        // head 1.8 m above. The 0.02 skin is why a resting body is expected at y = 0.02 rather
        // than 0.
        cc.radius = 0.5f;
        cc.height = 1.8f;
        cc.center = Vector3(0, 0.9f, 0);
        cc.skinWidth = 0.02f;
        // Only bit 0 is set, so geometry put on another layer would not stop the body.
        cc.collisionMask = 1 << 0;
    }

    // `size` is the full extent, so the top face is at centre.y + size.y / 2: a centre of -0.5
    // with a height of 1 puts it at y = 0.
    phys::BoxCollider& Box(const Vector3& centre, const Vector3& size) {
        engine::GameObject& go = engine::GameObject::Create("box");
        go.transform().SetPosition(centre);
        auto& box = go.AddComponent<phys::BoxCollider>();
        box.size = size;
        return box;
    }
    void Ground(float halfWidth = 20) { Box(Vector3(0, -0.5f, 0), Vector3(2 * halfWidth, 1, 2 * halfWidth)); }

    // Build the geometry first: the settling steps at the end need something to stand on. The
    // position and the preset are set before Init for the same reason of order, as Init is handed
    // the body and the player that carry them.
    void Start(const Vector3& at = Vector3(0, 0.02f, 0)) {
        physic->transform().SetPosition(at);
        player->movePreset = preset;
        ASSERT_TRUE(move.Init(model->transform(), player, &display, *physic, context,
                              framework::EventManager::sharedInstance()));
        move.SetCanMove(true);
        // Settle onto the ground.
        Steps(2);
    }
    // Runs the physics step only. A test that needs engine time to pass, such as the wait for the
    // gun's keep time, moves the fixture's engine itself; one that checks the clips uses
    // StepsWithFrames.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            move.MoveFixedUpdate();
        }
    }
    // The frame's presentation step after each physics step.
    void StepsWithFrames(int count) {
        for (int i = 0; i < count; ++i) {
            move.MoveFixedUpdate();
            move.EntityUpdate();
        }
    }
    Vector3 At() const { return physic->transform().position(); }

    // Members are built from top to bottom and destroyed in reverse. The data fixture therefore
    // exists before the player data asks for the current context, and `move` goes first, while the
    // display, context and player it was given are still alive.
    data::testing::DataFixture fixture;
    FakeMoveContext context;
    data::MovePreset preset;
    std::shared_ptr<data::PlayerData> player = std::make_shared<data::PlayerData>(
        kestrow::testing::CurrentContext(), 1, data::ECamp::TeamA, true, 0);
    RecordingMoves display;
    engine::GameObject* model = nullptr;
    engine::GameObject* physic = nullptr;
    PlayerMoveBehaviour move;
};

// One step per case is enough because the speed takes the new limit at once, without a ramp.
// Crouching brings the walk from 4 down to 2 but leaves the rush at the gun's full 6.
TEST_F(MoveSceneFixture, TheSpeedLimitFollowsTheActionTheStanceAndTheDirection) {
    Ground();
    Start();
    struct Case {
        const char* name;
        MoveActionKind kind;
        bool squat;
        Vector2 stick;
        float speed;
    };
    const Case cases[] = {
        {"forward", MoveActionKind::Other, false, {0, 1}, 4.0f},
        {"backwards", MoveActionKind::Other, false, {0, -1}, 3.0f},  // 0.75 of the limit
        {"sideways", MoveActionKind::Other, false, {1, 0}, 4.0f},
        {"half stick", MoveActionKind::Other, false, {0, 0.5f}, 4.0f},  // the stick is normalised
        {"crouched", MoveActionKind::Other, true, {0, 1}, 2.0f},
        {"crouched roll", MoveActionKind::Roll, true, {0, 1}, 5.0f},
        {"crouched rush", MoveActionKind::Rush, true, {0, 1}, 6.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.kind = c.kind;
        // ChangePlayerStandType toggles, and the stance carries over from case to case, so it is
        // called only when the stance differs; calling it every time would stand the body up again
        // in the second crouched case.
        if (move.isSquat() != c.squat) {
            move.ChangePlayerStandType();
        }
        move.SetWillMoveDir(c.stick);
        Steps(1);
        EXPECT_NEAR(move.moveSpeed(), c.speed, kMoveNear);
        EXPECT_NEAR(move.CurFrameMoveOffet().magnitude(), c.speed * kMoveStep, 0.01f);
    }
}

TEST_F(MoveSceneFixture, NormalRotateTurnsAtTheProfessionsRateAndIgnoresTinyTurns) {
    Ground();
    Start();
    // Without WASD movement the body turns towards the stick's direction at a limited rate instead
    // of stepping sideways.
    context.wasd = false;
    struct Case {
        float degreesPerSecond;
        float turn;  // per 0.02 s step
    };
    for (const Case& c : {Case{90, 1.8f}, Case{40, 0}}) {  // 0.8° a step is under 1°: not applied
        SCOPED_TRACE(c.degreesPerSecond);
        auto row = std::make_shared<config::TableProfessionData>();
        row->playerRotateAngleSpeed = c.degreesPerSecond;
        auto profession = std::make_unique<data::battle::ProfessionData>();
        profession->tableProfession = row;
        player->SetProfessionData(std::move(profession));
        // Back to facing +z, or the second case would start with the 1.8° turned in the first and
        // its expected angle of 0 would fail.
        physic->transform().SetRotation(Quaternion::identity());
        move.SetWillMoveDir(Vector2(1, 0));  // 90° to the right of the body
        Steps(1);
        EXPECT_NEAR(physic->transform().eulerAngles().y, c.turn, 1e-3f);
        EXPECT_NEAR(move.normalRunRotateAngleThisFrame(), c.turn, 1e-3f);
        // Only along the body's own facing, and only its forward part: almost nothing sideways.
        EXPECT_NEAR(move.CurFrameMoveOffet().x, 0.0f, 0.01f);
    }
}

TEST_F(MoveSceneFixture, AShotSlowsTheWalkForTheGunsKeepTime) {
    Ground();
    Start();
    move.SetWillMoveDir(Vector2(0, 1));
    move.FireReduceMaxSpeed();
    Steps(1);
    EXPECT_TRUE(move.FireReduceSpeed());
    EXPECT_NEAR(move.moveSpeed(), 2.0f, kMoveNear);  // the gun's fire speed
    // 0.6 s is past the gun's keep time of 0.5 s. One more step then works the speed out afresh,
    // and it is back at the full 4 rather than climbing there.
    fixture.engine().StepSeconds(0.6);
    Steps(1);
    EXPECT_FALSE(move.FireReduceSpeed());
    EXPECT_NEAR(move.moveSpeed(), 4.0f, kMoveNear);
}

TEST_F(MoveSceneFixture, ReleasingTheStickSlowsOnTheGroundAndStopsAtZero) {
    Ground();
    Start();
    move.SetWillMoveDir(Vector2(0, 1));
    Steps(3);
    move.SetWillMoveDir(Vector2(0, 0));
    std::vector<float> speeds;
    // The stop takes 4 / 0.2 = 20 steps; the two extra ones would show a speed that went below
    // zero or began to swing around it. That is also why the last value is compared exactly.
    for (int i = 0; i < 22; ++i) {
        Steps(1);
        speeds.push_back(move.moveSpeed());
    }
    EXPECT_NEAR(speeds[0], 4.0f - 10 * kMoveStep, kMoveNear);
    EXPECT_NEAR(speeds[1], 4.0f - 2 * 10 * kMoveStep, kMoveNear);
    EXPECT_EQ(speeds.back(), 0.0f);  // no reversal past zero
    EXPECT_TRUE(move.isOnGround());
}

TEST_F(MoveSceneFixture, TheAirKeepsHorizontalSpeedAndALandingIsPresentedOnce) {
    Ground();
    Start();
    move.SetWillMoveDir(Vector2(0, 1));
    Steps(2);
    move.Jump();
    // The stick is still held as the body leaves the ground, so it takes its 4 m/s into the air;
    // the release that follows must then change nothing until the landing.
    StepsWithFrames(2);
    move.SetWillMoveDir(Vector2(0, 0));
    StepsWithFrames(10);
    EXPECT_TRUE(move.jumping());
    EXPECT_NEAR(move.moveSpeed(), 4.0f, kMoveNear);  // in-air deceleration is 0
    StepsWithFrames(40);
    EXPECT_FALSE(move.jumping());
    EXPECT_FALSE(move.falling());
    // The rise is presented as fall kind 1, and no separate "jump" is recorded. The whole list is
    // compared, so a second "land" from a later frame would fail the test.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"fall 1", "land"}));
}

TEST_F(MoveSceneFixture, AHeadBumpEndsTheRiseAtOnce) {
    Ground();
    Box(Vector3(0, 2.35f, 0), Vector3(4, 0.5f, 4));  // underside at 2.1 m, 0.3 m above the head
    Start();
    move.Jump();
    // At 4 m/s the body rises at most 0.08 m a step, so the 0.28 m of clearance above the settled
    // body takes at least four steps. Six leave room for the bump and for the speed after it.
    Steps(6);
    EXPECT_LE(move.supposedMotionVelocity().y, 0.0f);
    EXPECT_LT(At().y, 0.31f);
}

// Adds a drop height to the scene. Each value runs as its own test with a new scene, so no
// geometry is left over from the other drop.
class MoveLedgeFixture : public MoveSceneFixture, public ::testing::WithParamInterface<float> {};

TEST_P(MoveLedgeFixture, AWalkOffALedgeFallsOnlyWhenTheGroundIsFarBelow) {
    const float drop = GetParam();
    Box(Vector3(0, -0.5f, 0), Vector3(4, 1, 4));           // the ledge ends at x = 2
    Box(Vector3(0, -drop - 0.5f, 0), Vector3(40, 1, 40));  // the floor below
    Start();
    move.SetWillMoveDir(Vector2(1, 0));
    // 80 steps are 1.6 s, or at most 6.4 m at 4 m/s: well past the edge at x = 2 and still far
    // from the floor's end at x = 20.
    StepsWithFrames(80);
    EXPECT_GT(At().x, 3.0f);
    EXPECT_NEAR(At().y, -drop + 0.02f, 0.01f);
    // 1.2 only sorts the two drops used here, 0.8 and 3, into the two outcomes. A new drop near it
    // has to be checked against the movement's own limit.
    if (drop < 1.2f) {
        EXPECT_EQ(display.calls, std::vector<std::string>{});  // a step down, not a fall
    } else {
        EXPECT_EQ(display.calls, (std::vector<std::string>{"fall 2", "land"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, MoveLedgeFixture, ::testing::Values(0.8f, 3.0f));

TEST_F(MoveSceneFixture, OtherBodiesPushByCampAndHeight) {
    Ground();
    Start();
    struct Case {
        const char* name;
        MoveNeighbour body;
        bool assault;
        float speed;
    };
    // 0.5 m apart with 0.5 m radii: |(2r)² − d²| = 0.75 per second of the factor, × 0.02 s.
    const Case cases[] = {
        {"teammate", {Vector3(-0.5f, 0.02f, 0), true}, false, 0.75f * 20 * kMoveStep},
        {"enemy", {Vector3(-0.5f, 0.02f, 0), false}, false, 0.75f * 100 * kMoveStep},
        {"enemy while assaulting", {Vector3(-0.5f, 0.02f, 0), false}, true, 0.0f},
        {"1.8 m below", {Vector3(-0.5f, -1.78f, 0), false}, false, 0.0f},
        {"same spot", {Vector3(0, 0.02f, 0), false}, false, 0.0f},
        {"beyond two radii", {Vector3(-1.0f, 0.02f, 0), false}, false, 0.0f},
    };
    // The teammate case gives 0.75 × 20 × 0.02 = 0.3 m/s and the enemy 0.75 × 100 × 0.02 = 1.5
    // m/s. At 1 m apart the difference (2r)² − d² is exactly 0, so that case sits on the edge of
    // the range. Two bodies on the same spot have no direction to part in, and no push is
    // expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        physic->transform().SetPosition(Vector3(0, 0.02f, 0));
        // Drops the speed the last case's push left behind; otherwise it would be counted into
        // this one. The position is put back first, since the push depends on the distance.
        move.Reset();
        context.assault = c.assault;
        context.around = {c.body};
        Steps(1);
        EXPECT_NEAR(move.moveSpeed(), c.speed, kMoveNear);
        // The body stands on the -x side, so the push must point to +x. With no push there is no
        // direction to check.
        if (c.speed > 0) {
            EXPECT_GT(move.CurFrameMoveOffet().x, 0.0f);  // away from the body
        }
    }
}

TEST_F(MoveSceneFixture, AHitSlowsByPartAndKnocksBack) {
    Ground();
    Start();
    move.SetWillMoveDir(Vector2(0, 1));
    Steps(1);
    move.BeHited(EHitPart::Leg, Vector3::zero(), 1.5f, 0, 0);
    // The leg factor is 1, so the hit takes its full 1.5 off the 4 m/s. It shows without another
    // step, because BeHited changes the speed directly.
    EXPECT_NEAR(move.moveSpeed(), 2.5f, kMoveNear);
    // Taken after the leg hit, so the difference measures the knockback alone: 2.0 × the body's
    // factor of 1.5 = 3 m/s along +x.
    const Vector3 before = move.supposedMotionVelocity();
    move.BeHited(EHitPart::Body, Vector3(1, 0, 0), 1.5f, 2.0f, 0);  // reduce 0, pound 1.5
    EXPECT_NEAR(move.supposedMotionVelocity().x - before.x, 3.0f, kMoveNear);
    EXPECT_NEAR(move.HitImpact().x, 3.0f, kMoveNear);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN let into the velocity would spread through every later sum and into the position, so
    // the hit is turned away as a whole.
    move.BeHited(EHitPart::Body, Vector3(nan, 0, 0), 1, 1, 0);  // refused
    EXPECT_TRUE(std::isfinite(move.supposedMotionVelocity().x));
}

TEST_F(MoveSceneFixture, TheDisplayPoseInterpolatesTheHistory) {
    Ground();
    Start();
    // A second movement with a history of its own: the fixture's `move` has already run its
    // settling steps, and the entries here must be exactly the ones the test adds.
    PlayerMoveBehaviour history;
    player->movePreset = preset;
    ASSERT_TRUE(history.Init(model->transform(), player, &display, *physic, context,
                             framework::EventManager::sharedInstance()));
    // Entry 0 is the pose at creation (time 0); then three at known times.
    history.ResetPos(Vector3(0, 0.02f, 0), Quaternion::identity());
    history.AddPhysicState(Vector3(1, 0, 0), Quaternion::identity(), 1.0f);
    history.AddPhysicState(Vector3(3, 0, 0), Quaternion::identity(), 2.0f);
    // Close to 2 a float still tells this time from 2.0, so the two entries have different times.
    // Dividing their 6 m by that span would give a speed of millions of metres a second.
    history.AddPhysicState(Vector3(9, 0, 0), Quaternion::identity(), 2.0000005f);
    struct Case {
        const char* name;
        float time;
        Vector3 position;
        Vector3 velocity;
    };
    const float now = history.stateAt(0).time;
    // Half way between x = 1 at 1 s and x = 3 at 2 s gives x = 2 and 2 m/s. In the tiny span the
    // newer pose is taken with no velocity. Past the end the last pose is held, and its velocity
    // is the last 6 m over one fixed step, 300 m/s, not over the recorded times.
    const Case cases[] = {
        {"before every entry", now - 1, Vector3(0, 0.02f, 0), Vector3::zero()},
        {"half way", 1.5f, Vector3(2, 0, 0), Vector3(2, 0, 0)},
        {"span under a microsecond", 2.0f, Vector3(9, 0, 0), Vector3::zero()},
        {"after every entry", 5.0f, Vector3(9, 0, 0), Vector3(6 / kMoveStep, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;
        history.GetDisplayState(position, rotation, velocity, c.time);
        EXPECT_NEAR(Vector3::Distance(position, c.position), 0.0f, kMoveNear);
        EXPECT_NEAR(Vector3::Distance(velocity, c.velocity), 0.0f, 0.01f);
    }
    // A full history drops its oldest entry.
    for (int i = 0; i < 12; ++i) {
        // Twelve entries with x from 0 to 11 push out everything older and then the first two of
        // their own. The oldest left is x = 2 at time 12, which means the history holds ten.
        history.AddPhysicState(Vector3(static_cast<float>(i), 0, 0), Quaternion::identity(), 10.0f + i);
    }
    EXPECT_EQ(history.stateCount(), PlayerMoveBehaviour::c_arraySize);
    EXPECT_EQ(history.stateAt(0).position.x, 2.0f);
    // A reset moves every entry and keeps the times: the display shows the new place at once.
    ASSERT_TRUE(history.ResetPos(Vector3(5, 0.02f, 5), Quaternion::identity()));
    EXPECT_EQ(history.stateAt(0).time, 12.0f);
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
    // 15 falls inside the kept times, 12 to 21. Had the reset changed only the newest entry, this
    // would still show the old pose with z = 0.
    history.GetDisplayState(position, rotation, velocity, 15.0f);
    EXPECT_NEAR(Vector3::Distance(position, Vector3(5, 0.02f, 5)), 0.0f, kMoveNear);
}

TEST_F(MoveSceneFixture, AForcedMoveArrivesOnceAndCanBeCalledOff) {
    Ground();
    Start();
    model->transform().SetPosition(At());
    int arrivals = 0;
    // 0.5 m in 0.25 s is 0.04 m a step: twelve steps cover 0.48 m, and the thirteenth has 0.02 m
    // to go, so it must stop short of a full step to land on the target.
    move.MoveTo(At() + Vector3(0.5f, 0, 0), false, 0.25f, [&] { ++arrivals; });  // 2 m/s
    Steps(12);
    EXPECT_EQ(arrivals, 0);
    EXPECT_NEAR(move.moveSpeed(), 2.0f, kMoveNear);
    Steps(1);  // 0.02 m left of a 0.04 m step
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(move.moveSpeed(), 0.02f, kMoveNear);
    EXPECT_FALSE(move.isMoveTo());
    Steps(5);
    EXPECT_EQ(arrivals, 1);

    move.MoveTo(At() + Vector3(5, 0, 0), false, 1.0f, [&] { ++arrivals; });
    Steps(2);
    move.ResetMoveTo();
    // 100 steps are 2 s, twice the time the move was given, so a callback that was merely late
    // would have fired by now.
    Steps(100);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(MoveSceneFixture, BadTargetsAreRefusedAndNoneEndsInsideGeometry) {
    Ground();
    // The crate covers x from 2 to 4, y from 0 to 2 and z from -1 to 1.
    Box(Vector3(3, 1, 0), Vector3(2, 2, 2));
    Start();
    const Vector3 before = At();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(move.ForceSetPos(Vector3(nan, 0, 0), Quaternion::identity()));
    // The position is valid and only the rotation is not; the call must refuse both, not apply the
    // good half.
    EXPECT_FALSE(move.ResetPos(Vector3(0, 0, 0), Quaternion(nan, 0, 0, 1)));
    // These numbers are finite, so a check for NaN alone would let the target through; it is
    // refused for where it lies. The blink flag must stay off as well.
    EXPECT_FALSE(move.Blink(Vector3(5000, 0, 0), Quaternion::identity()));
    EXPECT_FALSE(move.isBlink);
    EXPECT_EQ(At(), before);
    EXPECT_EQ(fixture.log().CountContaining("refused"), 3u);

    // Into the crate: pushed out to its face.
    ASSERT_TRUE(move.InterpolationSetPos(Vector3(2.3f, 0.02f, 0), Quaternion::identity()));
    // x = 2.3 is inside the crate, whose near face is at x = 2. With a radius of 0.5 m the body's
    // centre can be no further than 1.5.
    EXPECT_LE(At().x, 1.5f + kMoveNear);
}

// The dead move needs only a character controller, so this test builds its own small scene without
// the player or the movement fixture.
TEST(PlayerDeadMoveTest, AThrowSlowsToAStopWhileTheBodyFalls) {
    data::testing::DataFixture scene;
    engine::GameObject& floor = engine::GameObject::Create("floor");
    floor.transform().SetPosition(Vector3(0, -0.5f, 0));
    floor.AddComponent<phys::BoxCollider>().size = Vector3(100, 1, 100);
    engine::GameObject& body = engine::GameObject::Create("body");
    body.transform().SetPosition(Vector3(0, 0.02f, 0));
    auto& cc = body.AddComponent<phys::CharacterController>();
    cc.center = Vector3(0, 1, 0);
    cc.skinWidth = 0.02f;
    struct Case {
        const char* name;
        Vector3 direction;
        float speed;
        float stopsAfter;  // seconds of steps until the throw's speed is 0
        bool throws;
    };
    const Case cases[] = {
        {"6 m/s", Vector3(0, 0, -3), 6, 0.5f, true},
        {"no speed", Vector3(1, 0, 0), 0, kMoveStep, false},
        {"no direction", Vector3::zero(), 6, 0.5f, false},
        {"not finite", Vector3(std::numeric_limits<float>::infinity(), 0, 0), 6, kMoveStep, false},
    };
    // The throw at 6 m/s lasts 0.5 s, or 25 steps. Without a direction the speed still runs down
    // over the same time, but the body stays put. A zero speed or an infinite direction leaves no
    // speed at all, which the loop sees after its first step, at 0.02 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body.transform().SetPosition(Vector3(0, 0.02f, 0));
        // A new dead move for each case, so no speed carries over; the controller is shared, which
        // is why the body is put back first.
        PlayerDeadMove dead{engine::Handle<phys::CharacterController>(&cc)};
        dead.SetDeadMoveDirection(c.direction, c.speed);
        int steps = 0;
        Vector3 last = body.transform().position();
        bool moved = false;
        // The limit of 60 steps, 1.2 s, keeps a throw that never stops from hanging the test; the
        // time check below then fails instead.
        for (; steps < 60; ++steps) {
            dead.DeadMoveUpdate();
            const Vector3 now = body.transform().position();
            // Height is left out on purpose: a body settling onto the floor would otherwise count
            // as thrown.
            moved = moved || std::fabs(now.x - last.x) + std::fabs(now.z - last.z) > 1e-6f;
            last = now;
            if (dead.speed() == 0.0f) {
                // The break skips the loop's own increment, so the step just made is counted here;
                // otherwise a stop in the first step would read as 0 s.
                ++steps;
                break;
            }
        }
        EXPECT_NEAR(static_cast<float>(steps) * kMoveStep, c.stopsAfter, 1e-4f);
        EXPECT_EQ(moved, c.throws);
        EXPECT_TRUE(cc.isGrounded());
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
