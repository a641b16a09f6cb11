// The battle camera on the manual clock: angle wrapping, the follow distance, recoil and its
// pitch limits, walls, the sniper scope, field-of-view changes, the frustum, and the follow
// modes after a death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/player/CameraController.h"
#include "battle/player/PlayerCameraFollowCtrl.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/base/RegistryBase.h"
#include "presentation/BattleFacts.h"
#include "presentation/camera/CameraConfig.h"
#include "tests/battle/WorldFixture.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;
using presentation::CameraConfig;

// Tolerance for the position and angle checks, in the units of whatever is compared: a thousandth
// of a metre or of a degree. It is not the camera's near clip plane, which a test below expects at
// 0.01.
constexpr float kCameraNear = 1e-3f;

// A local player standing at `at`, head 1.7 m up, facing +z.
struct FakeCameraSubject final : ICameraSubject {
    // The tests write these fields between frames. The controller is built on a reference to this
    // object and reads them back through the overrides, so a change needs no new Init.
    Vector3 at;
    Vector3 velocity;
    float maxSpeed = 4;
    // Recoil is in degrees, with x added to the yaw and a negative y turning the camera toward the
    // upper pitch limit: (2, -20, 0) aims for yaw +2 and pitch +20.
    std::optional<Vector3> recoil = Vector3::zero();
    bool sniper = false;
    bool skill = false;
    bool aim = false;
    // One entry for each ShowModel call, in order, so a test can check how often the model was
    // switched as well as its last state.
    std::vector<bool> shown;

    bool exists() const override { return true; }
    float yaw() const override { return 0; }
    // The two head heights differ by 0.1 m on purpose of measurement: the follow distance is taken
    // from 1.7 m and the scoped eye from 1.6 m, so a mix-up of the two fails a check.
    Vector3 HeadPosition(const engine::Transform&) const override { return at + Vector3(0, 1.7f, 0); }
    Vector3 CenterHeadPosition(const engine::Transform&) const override { return at + Vector3(0, 1.6f, 0); }
    Vector3 moveVelocity() const override { return velocity; }
    float maxMoveSpeed() const override { return maxSpeed; }
    std::optional<Vector3> weaponRecoil() const override { return recoil; }
    bool hasWeaponData() const override { return true; }
    bool isUsingSkill() const override { return skill; }
    bool isAimMode() const override { return aim; }
    bool sniperInUse() const override { return sniper; }
    bool shotgunInUse() const override { return false; }
    bool reviveProtect() const override { return false; }
    bool holdsOrCastsSkill() const override { return skill; }
    bool drawingOut() const override { return false; }
    void ShowModel(bool show) override { shown.push_back(show); }
    // Both out parameters are written with neutral values, so no shake shifts the positions and
    // angles the tests measure.
    void CameraShake(Quaternion& rotation, Vector3& offset) const override {
        rotation = Quaternion::identity();
        offset = Vector3::zero();
    }
    std::optional<CameraAssist> assist() const override { return std::nullopt; }
};

// The numbers behind the expectations below: base distance 2 growing to 3, starting pitch 10,
// pitch limits -60 and 60, base field of view 60 and a collide radius of 0.2.
void LoadBattleCameraConstants() {
    config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [
            [14004, "cameraCollideRadius", "float", "0.2"], [14011, "defaultMinVerticalAngle", "float", "-60"],
            [14012, "defaultMaxVerticalAngle", "float", "60"], [14029, "distanceBase", "float", "2"],
            [14030, "distanceBaseFar", "float", "3"], [14031, "smoothSpeed", "float", "5"],
            [14033, "aimDistanceBase", "float", "1"], [14034, "baseVerticalAngle", "float", "10"],
            [14035, "recoilDistanceFactor", "float", "0.5"], [14036, "baseFOV", "float", "60"]]})"));
}

class BattleCameraFixture : public ::testing::Test {
protected:
    // The constants and the tagged camera come before Init, which is handed no camera and places
    // the one it finds. A failed ASSERT here keeps the test body from running with a controller
    // that did not start.
    void SetUp() override {
        LoadBattleCameraConstants();
        engine::GameObject& go = engine::GameObject::Create("camera");
        go.SetTag("MainCamera");
        camera = &go.AddComponent<engine::Camera>();
        ASSERT_TRUE(controller.Init());
    }
    // The clock steps first, so the late update sees the new frame's time. One step is a thirtieth
    // of a second: 90 frames are 3 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            fixture.engine().Step();
            controller.LateUpdateCamera();
        }
    }
    float DistanceFromHead() const {
        return Vector3::Distance(camera->transform().position(), subject.at + Vector3(0, 1.7f, 0));
    }

    // Declaration order matters: the engine fixture is built first and destroyed last, and the
    // subject must be alive before the controller binds to it and until the controller is gone.
    data::testing::DataFixture fixture;
    FakeCameraSubject subject;
    CameraController controller{subject};
    // Borrowed from the game object made in SetUp; the fixture does not delete it.
    engine::Camera* camera = nullptr;
};

TEST(BattleCameraAngles, AnglesWrapAndTheAimFieldOfViewNarrowsByTheMagnification) {
    struct Case {
        float in;
        float clamp;
        float difference;
    };
    // ClampAngle wraps into (-90, 270], so -90 becomes 270 and 280 becomes -80.
    // ClampDifferanceAngle wraps into (-180, 180], so -180 becomes 180. The pair for -100 (260
    // against -100) tells the two ranges apart, and 540 and 725 need more than half a turn taken
    // off.
    const Case cases[] = {{-90, 270, -90},  {-100, 260, -100}, {280, -80, -80}, {180, 180, 180},
                          {-180, 180, 180}, {540, 180, 180},   {725, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(CameraController::ClampAngle(c.in), c.clamp, kCameraNear);
        EXPECT_NEAR(CameraController::ClampDifferanceAngle(c.in), c.difference, kCameraNear);
    }
    // The magnification divides the tangent of the half angle, not the angle: tan 30° / 2 =
    // 0.2887, whose arctangent is 16.10°, doubled to 32.20°. A magnification of 1 changes nothing,
    // and 0 returns the base field of view.
    EXPECT_NEAR(CameraController::AimFov(60, 2), 32.2042f, 1e-3f);
    EXPECT_NEAR(CameraController::AimFov(60, 1), 60.0f, 1e-4f);
    EXPECT_EQ(CameraController::AimFov(60, 0), 60.0f);
    // Bits 0, 2, 4 and 8 give 277. The mask is compared whole, so a layer added to it or dropped
    // from it fails here.
    EXPECT_EQ(CameraController::kEnvironmentIgnoreRaycast, (1 << 0) | (1 << 2) | (1 << 4) | (1 << 8));
}

// No frame is run before these checks, so Init itself has to put the camera in place.
TEST_F(BattleCameraFixture, StartsBehindTheHeadAtTheBaseDistanceAndPitch) {
    EXPECT_NEAR(DistanceFromHead(), 2.0f, kCameraNear);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 10.0f, kCameraNear);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_EQ(camera->nearClipPlane, 0.01f);
    EXPECT_EQ(camera->farClipPlane, 2000.0f);
}

TEST_F(BattleCameraFixture, TheDistanceGrowsOnlyWithSpeedAwayFromTheCamera) {
    struct Case {
        const char* name;
        Vector3 velocity;
        float maxSpeed;
        float distance;
    };
    // The player faces +z with the camera behind, so +z is away from it. The far distance adds at
    // most 3 - 2 = 1 m, scaled by the speed along the camera's forward over the maximum: 2 + cos
    // 10° = 2.985. Speed toward the camera takes nothing off the base, and a maximum of 0 must not
    // be divided by.
    const Case cases[] = {
        {"standing", Vector3::zero(), 4, 2.0f},
        {"no speed limit", Vector3(0, 0, 4), 0, 2.0f},
        {"toward the camera", Vector3(0, 0, -4), 4, 2.0f},
        // The camera looks 10° down: the speed along its forward is cos 10° of the whole.
        {"away at full speed", Vector3(0, 0, 4), 4, 2.0f + std::cos(10.0f * engine::Mathf::Deg2Rad)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        subject.velocity = c.velocity;
        subject.maxSpeed = c.maxSpeed;
        // All cases share one controller; the reset stops a case from starting at the distance the
        // one before it had reached.
        controller.ResetCameraPosAndRotToNormal();
        // Three seconds let the smoothing settle within the 0.01 tolerance.
        Frames(90);
        EXPECT_NEAR(controller.smoothDistance(), c.distance, 0.01f);
    }
}

TEST_F(BattleCameraFixture, RecoilKicksForOneFrameAndNeverPastThePitchLimit) {
    controller.CameraRotate(0, 45);       // 10 + 45 = 55
    subject.recoil = Vector3(2, -20, 0);  // pitch 55 + 20 would pass the 60 limit
    Frames(1);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 60.0f, kCameraNear);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 2.0f, kCameraNear);
    // The kick is laid over the shown rotation and limited there. The destination pitch keeps 55,
    // which is why the camera is back at 55 one frame after the recoil ends.
    EXPECT_NEAR(controller.destVerticalAngle(), 55.0f, kCameraNear);
    subject.recoil = Vector3::zero();
    Frames(1);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 55.0f, kCameraNear);

    controller.CameraRotate(300, -200);  // yaw wraps into (-90, 270], pitch stops at -60
    // Both results are -60, but by different rules: the yaw wraps, 300 - 360 = -60, while the
    // pitch, 55 - 200 = -145, stops at its lower limit.
    EXPECT_NEAR(controller.destHorizationAngle(), -60.0f, kCameraNear);
    EXPECT_NEAR(controller.destVerticalAngle(), -60.0f, kCameraNear);
}

TEST_F(BattleCameraFixture, AWallBringsTheCameraInAtOnceAndItEasesBackOut) {
    fixture.engine().StepSeconds(0.5);  // past the start's distance transition
    engine::GameObject& wall = engine::GameObject::Create("wall");
    // Behind the player, 1 m back from the head along the camera's line.
    const Vector3 back = -(Quaternion::Euler(10, 0, 0) * Vector3::forward());
    wall.transform().SetPosition(subject.at + Vector3(0, 1.7f, 0) + back * 1.2f);
    // Pitched like the camera's line, so the thin side of the box faces the head and its depth
    // along that line is 0.1 m.
    wall.transform().SetRotation(Quaternion::Euler(10, 0, 0));
    wall.AddComponent<engine::physics::BoxCollider>().size = Vector3(4, 4, 0.1f);
    Frames(1);
    // The near face is at 1.2 - 0.05 = 1.15 m, and the collide radius of 0.2 m can bring the
    // camera further in. The bounds leave room for that without fixing an exact stop.
    EXPECT_LT(controller.smoothDistance(), 1.2f);
    EXPECT_GT(controller.smoothDistance(), 0.8f);
    // Destroyed at once, so the collider is out of the way before the very next camera update.
    engine::Object::DestroyImmediate(&wall);
    Frames(1);
    const float first = controller.smoothDistance();
    EXPECT_LT(first, 1.5f);  // eased, not jumped
    Frames(60);
    EXPECT_NEAR(controller.smoothDistance(), 2.0f, 0.01f);
}

TEST_F(BattleCameraFixture, TheSniperScopeTakesTheEyeAndHidesTheModelUnlessASkillIsHeld) {
    subject.sniper = true;
    subject.aim = true;
    // The aim point is level with the 1.6 m head, 50 m ahead, so the line from the scoped eye is
    // horizontal.
    controller.SetCurrectFrameAimPos(Vector3(0, 1.6f, 50));
    controller.ChangeToAim(0.2f, engine::tween::Ease::InQuint, 30);
    // Ten frames are 0.33 s, past the 0.2 s transition.
    Frames(10);
    EXPECT_NEAR(Vector3::Distance(camera->transform().position(), Vector3(0, 1.6f, 0)), 0.0f, kCameraNear);
    // A single entry after ten frames: the model is hidden on the change, not again in each frame.
    EXPECT_EQ(subject.shown, std::vector<bool>{false});
    controller.ChangeToNormal(0.2f, engine::tween::Ease::InQuint);
    // No frame runs in between, so ChangeToNormal itself has to show the model again.
    EXPECT_EQ(subject.shown, (std::vector<bool>{false, true}));
    Frames(60);
    EXPECT_NEAR(DistanceFromHead(), 2.0f, 0.01f);

    subject.skill = true;  // held skill: third person, model shown
    // Cleared so that the emptiness checked below means no ShowModel call came from this second
    // aim, although the sniper and aim flags are still set.
    subject.shown.clear();
    controller.ChangeToAim(0.2f, engine::tween::Ease::InQuint, 30);
    Frames(10);
    EXPECT_TRUE(subject.shown.empty());
    EXPECT_GT(DistanceFromHead(), 0.5f);
}

TEST_F(BattleCameraFixture, AFieldOfViewChangeOfNoDurationLandsInTheSameFrame) {
    // With no duration there is no elapsed share to compute; the value must be exactly 40 after
    // one update, hence the exact comparison.
    controller.LerpFov(40, 0, engine::tween::Ease::Linear);
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    controller.LerpFov(-5, 0, engine::tween::Ease::Linear);  // not a field of view: ignored
    Frames(1);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(BattleCameraFixture, TheFrustumPlanesFollowTheCamera) {
    // The planes are taken after a late update, so they belong to the pose that the points below
    // are measured from.
    Frames(1);
    const auto& planes = controller.frustumPlanes();
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 10;
    // Ten metres to either side along the forward axis is well beyond the 0.1 m sphere, so the
    // near plane alone decides this one.
    const Vector3 behind = camera->transform().position() - camera->transform().forward() * 10;
    EXPECT_TRUE(engine::GeometryUtility::TestPlanesSphere(planes, ahead, 0.1f));
    EXPECT_FALSE(engine::GeometryUtility::TestPlanesSphere(planes, behind, 0.1f));
    EXPECT_FALSE(
        engine::GeometryUtility::TestPlanesSphere(planes, ahead + camera->transform().right() * 50, 0.1f));
}

TEST(BattleCameraWorld, TheBattleFactsAnswerWithTheLiveCamerasFrustum) {
    WorldFixture f;
    engine::GameObject& go = engine::GameObject::Create("camera");
    go.SetTag("MainCamera");
    go.AddComponent<engine::Camera>();
    FakeCameraSubject subject;
    // Held by pointer so the test can destroy the controller while the world and its facts live
    // on.
    auto controller = std::make_unique<CameraController>(subject);
    ASSERT_TRUE(controller->Init());
    f.world->OnInit();
    const presentation::IBattleFacts* facts = presentation::BattleFactsOf(framework::RegistryBase::Current());
    ASSERT_NE(facts, nullptr);
    EXPECT_FALSE(facts->CameraFrustumPlanes());
    // The planes are shared once and the update comes afterwards, so the facts have to answer from
    // the live planes. The world must not keep them alive either: the last check expects no answer
    // once the controller is destroyed.
    f.world->SetCameraFrustum(controller->sharedFrustumPlanes());
    controller->LateUpdateCamera();
    const auto planes = facts->CameraFrustumPlanes();
    ASSERT_TRUE(planes);
    EXPECT_EQ((*planes)[0].normal, controller->frustumPlanes()[0].normal);
    controller.reset();
    EXPECT_FALSE(facts->CameraFrustumPlanes());  // gone with the camera
}

// Players by id (0 the replay copy) and what the follow asked of the world.
struct FakeFollowWorld final : IFollowWorld {
    std::vector<std::pair<int, Vector3>> players;
    // Ids in the order their nodes were made. EnsureDeathFollowNode looks before it adds, so an id
    // appears once at most.
    std::vector<int> followNodes;
    // Set to false, no new node can be made; a node that already exists still counts.
    bool templateLoaded = true;
    // One entry for each replay begun; an empty one is a death without a killer.
    std::vector<std::optional<int>> replays;
    std::optional<std::pair<Vector3, Vector3>> winCamera;

    // An unknown id gives no anchors. A known one gives feet, head at 1.7 m and head centre at 1.6
    // m, the same heights as the camera subject.
    std::optional<FollowAnchors> Player(int id, const engine::Transform&) const override {
        for (const auto& [pid, at] : players) {
            if (pid == id) {
                return FollowAnchors{at, at + Vector3(0, 1.7f, 0), at + Vector3(0, 1.6f, 0)};
            }
        }
        return std::nullopt;
    }
    int mainPlayerID() const override { return 1; }
    bool EnsureDeathFollowNode(int id) override {
        if (HasDeathFollowNode(id)) {
            return true;
        }
        if (!templateLoaded) {
            return false;
        }
        followNodes.push_back(id);
        return true;
    }
    bool HasDeathFollowNode(int id) const override {
        return std::find(followNodes.begin(), followNodes.end(), id) != followNodes.end();
    }
    void BeginDeathReplay(std::optional<int> killer) override { replays.push_back(killer); }
    std::optional<Vector3> SummonedPosition(int) const override { return std::nullopt; }
    std::optional<std::pair<Vector3, Vector3>> WinTeamCamera() const override { return winCamera; }
};

class BattleFollowFixture : public BattleCameraFixture {
protected:
    // Runs UpdateFollow in place of the controller's late update, so the movement seen in these
    // tests comes from the follow modes.
    void FollowFrames(int count) {
        for (int i = 0; i < count; ++i) {
            fixture.engine().Step();
            follow.UpdateFollow();
        }
    }
    FakeFollowWorld world;
    // Holds on to the base fixture's controller and to the world above, so it is declared after
    // both.
    PlayerCameraFollowCtrl follow{controller, world};
};

TEST_F(BattleFollowFixture, AfterThreeSecondsOverTheBodyTheCameraStandsBehindTheKiller) {
    // The replay copy, id 0, lies at the origin as the victim's body; the killer stands 10 m away
    // along +z.
    world.players = {{0, Vector3(0, 0, 0)}, {7, Vector3(0, 0, 10)}};
    follow.TracePlayer(7);
    follow.TracePlayer(7);  // the same killer again: one node
    EXPECT_EQ(world.followNodes, std::vector<int>{7});
    const Vector3 start = camera->transform().position();
    FollowFrames(80);  // 2.67 s
    EXPECT_EQ(follow.FollowMode(), CameraFollowMode::LookSelfDeath);
    EXPECT_GT(camera->transform().position().y, start.y);  // drifting up over the body
    // 95 frames in all are 3.17 s, just past the three-second change of mode.
    FollowFrames(15);
    EXPECT_EQ(follow.FollowMode(), CameraFollowMode::FollowKiller);
    EXPECT_EQ(world.replays, (std::vector<std::optional<int>>{7}));
    // The mode has already changed; one more frame gives the killer follow a chance to place the
    // camera.
    FollowFrames(1);
    // Behind the killer's head, looking at the victim.
    EXPECT_NEAR(Vector3::Distance(camera->transform().position(), Vector3(0, 1.7f, 10)), 2.0f, 0.01f);
    // The killer is at z 10 and the body at z 0, so looking at the victim means looking along -z.
    EXPECT_LT(camera->transform().forward().z, 0.0f);
}

TEST_F(BattleFollowFixture, EveryDeathStartsTheLookOverTheBodyAgainEvenWithoutAKiller) {
    world.players = {{0, Vector3(0, 0, 0)}, {7, Vector3(0, 0, 10)}};
    follow.TracePlayer(7);
    FollowFrames(100);
    ASSERT_EQ(follow.FollowMode(), CameraFollowMode::FollowKiller);
    follow.ClearTracePlayer();         // revived
    follow.TracePlayer(std::nullopt);  // killed by nothing
    EXPECT_EQ(follow.FollowMode(), CameraFollowMode::LookSelfDeath);
    // The timer must start from 0 again. Had it kept the 3.33 s of the first death, the second
    // look over the body would end at once.
    EXPECT_EQ(follow.selfDeathTime(), 0.0f);
    FollowFrames(100);
    EXPECT_EQ(world.replays, (std::vector<std::optional<int>>{7, std::nullopt}));
    const Vector3 held = camera->transform().position();
    FollowFrames(5);  // no killer to follow: the camera stays
    EXPECT_EQ(camera->transform().position(), held);
}

TEST_F(BattleFollowFixture, WithoutTheFollowTemplateTheKillerFollowNeverMovesTheCamera) {
    world.templateLoaded = false;
    world.players = {{0, Vector3(0, 0, 0)}, {7, Vector3(0, 0, 10)}};
    follow.TracePlayer(7);
    FollowFrames(95);
    ASSERT_EQ(follow.FollowMode(), CameraFollowMode::FollowKiller);
    // Taken after the mode change, so the drift over the body is not counted as movement of the
    // killer follow. The mode itself still advances without a node.
    const Vector3 held = camera->transform().position();
    FollowFrames(5);
    EXPECT_EQ(camera->transform().position(), held);
}

TEST_F(BattleFollowFixture, TheWinningTeamIsShownFromTheRoomRulesPoint) {
    // The pair is a position and Euler angles in degrees: here a pitch of 20 and a yaw of 90.
    world.winCamera = std::make_pair(Vector3(5, 6, 7), Vector3(20, 90, 0));
    follow.SetFollowMode(CameraFollowMode::ShowWinTeam);
    FollowFrames(1);
    EXPECT_EQ(camera->transform().position(), Vector3(5, 6, 7));
    EXPECT_NEAR(camera->transform().eulerAngles().y, 90.0f, kCameraNear);
}

}  // namespace
}  // namespace kestrow::battle::testing
