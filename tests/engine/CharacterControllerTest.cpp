/*
 * Moves a capsule controller among plain boxes and checks where it ends up and which contact flags
 * it reports. Objects are placed through the fixture's helpers, then moved by direct Move calls,
 * so most tests need no engine step. Many start with a short downward move that settles the
 * capsule on the ground, because the grounded state and flags describe the latest move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

namespace phys = ::kestrow::engine::physics;
using engine::Vector3;

// The position tolerance in metres, as wide as the skin the capsules are given.
constexpr float kControllerNear = 0.02f;
constexpr int kControllerPlayerLayer = 12;

// A 1 m radius, 2 m tall capsule standing on the origin (its centre 1 m up) and boxes around it.
class ControllerSceneTest : public ::testing::Test {
protected:
    EngineHarness harness;

    phys::BoxCollider& Box(const std::string& name, const Vector3& centre, const Vector3& size) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().SetPosition(centre);
        auto& box = go.AddComponent<phys::BoxCollider>();
        box.size = size;
        return box;
    }
    void Ground() { Box("ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40)); }

    // `feet` is the object's position. The collider's centre is 1 m above it and the height 2 m,
    // so the capsule's lowest point is at that position.
    phys::CharacterController& Capsule(const Vector3& feet, const std::string& name = "player") {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.SetLayer(kControllerPlayerLayer);
        go.transform().SetPosition(feet);
        auto& cc = go.AddComponent<phys::CharacterController>();
        cc.radius = 0.5f;
        cc.height = 2.0f;
        cc.center = Vector3(0, 1, 0);
        cc.skinWidth = 0.02f;
        cc.stepOffset = 0.3f;
        // Clears the bit of the players' own layer and leaves the others set, so capsules made
        // here do not block one another unless a test changes the mask.
        cc.collisionMask = ~(1 << kControllerPlayerLayer);
        return cc;
    }
    // Walks `cc` by `perStep` (plus a small downward push) for `steps` moves.
    static void Walk(phys::CharacterController& cc, const Vector3& perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            // The downward part keeps the capsule pressed to the ground. With a level motion alone
            // a move might touch nothing below and report no ground.
            cc.Move(perStep + Vector3(0, -0.01f, 0));
        }
    }
    static Vector3 Feet(const phys::CharacterController& cc) { return cc.transform().position(); }
};

TEST_F(ControllerSceneTest, StandsOnFlatGroundAndWalksOverIt) {
    Ground();
    auto& cc = Capsule(Vector3(0, 0.1f, 0));
    EXPECT_EQ(cc.Move(Vector3(0, -0.5f, 0)), phys::CollisionFlags::Below);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.02f, kControllerNear);  // the skin's gap above the ground

    Walk(cc, Vector3(0.1f, 0, 0), 20);
    EXPECT_NEAR(Feet(cc).x, 2.0f, kControllerNear);
    EXPECT_NEAR(Feet(cc).y, 0.02f, kControllerNear);
    EXPECT_EQ(cc.collisionFlags(), phys::CollisionFlags::Below);
}

TEST_F(ControllerSceneTest, ClimbsAStepLowerThanItsOffsetButNotAHigherOne) {
    Ground();
    Box("step", Vector3(2.5f, 0.1f, 0), Vector3(2, 0.2f, 4));   // 0.2 m, from x = 1.5
    // The two boxes stand in separate lanes, z from -2 to 2 and from 3 to 7, so each capsule meets
    // only its own.
    Box("wall", Vector3(2.5f, 0.25f, 5), Vector3(2, 0.5f, 4));  // 0.5 m, from x = 1.5 at z = 5
    auto& onStep = Capsule(Vector3(0, 0.05f, 0), "low");
    onStep.Move(Vector3(0, -0.1f, 0));
    Walk(onStep, Vector3(0.1f, 0, 0), 25);
    // The step's top at 0.2 plus the skin of 0.02.
    EXPECT_NEAR(Feet(onStep).y, 0.22f, kControllerNear);
    EXPECT_GT(Feet(onStep).x, 2.4f);
    EXPECT_TRUE(onStep.isGrounded());

    auto& blocked = Capsule(Vector3(0, 0.05f, 5), "high");
    blocked.Move(Vector3(0, -0.1f, 0));
    Walk(blocked, Vector3(0.1f, 0, 0), 25);
    // The face is at x = 1.5 and the radius is 0.5, so the walk of 2.5 m stops at 1.0.
    EXPECT_NEAR(Feet(blocked).x, 1.0f, 0.05f);  // the capsule's radius short of the face
    EXPECT_NEAR(Feet(blocked).y, 0.02f, kControllerNear);
}

TEST_F(ControllerSceneTest, WalkingOffALedgeLeavesTheGround) {
    Box("ledge", Vector3(0, -0.5f, 0), Vector3(4, 1, 4));  // ends at x = 2, nothing below
    auto& cc = Capsule(Vector3(0, 0.05f, 0));
    cc.Move(Vector3(0, -0.1f, 0));
    ASSERT_TRUE(cc.isGrounded());
    // Thirty moves go 3 m, a metre past the edge. That is more than the radius, so no part of the
    // capsule is still over the ledge.
    Walk(cc, Vector3(0.1f, 0, 0), 30);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_EQ(cc.collisionFlags(), phys::CollisionFlags::None);
    EXPECT_GT(Feet(cc).x, 2.5f);
}

TEST_F(ControllerSceneTest, ACeilingStopsARiseWithTheAboveFlagOnly) {
    Ground();
    Box("ceiling", Vector3(0, 2.75f, 0), Vector3(6, 0.5f, 6));  // underside at 2.5 m
    auto& cc = Capsule(Vector3(0, 0.05f, 0));
    cc.Move(Vector3(0, -0.1f, 0));
    EXPECT_EQ(cc.Move(Vector3(0, 1.0f, 0)), phys::CollisionFlags::Above);
    // The underside at 2.5, less the height of 2 and the skin of 0.02, leaves the feet at 0.48.
    EXPECT_NEAR(Feet(cc).y, 0.48f, kControllerNear);
    EXPECT_FALSE(cc.isGrounded());
}

TEST_F(ControllerSceneTest, SlidesAlongAWallOfACorridor) {
    Ground();
    Box("left", Vector3(-1.5f, 1, 0), Vector3(1, 2, 20));
    Box("right", Vector3(1.5f, 1, 0), Vector3(1, 2, 20));  // a 2 m corridor along z
    auto& cc = Capsule(Vector3(0, 0.05f, 0));
    cc.Move(Vector3(0, -0.1f, 0));
    // Into the right wall at 45°: the side part stops, the forward part goes on.
    Walk(cc, Vector3(0.1f, 0, 0.1f), 20);
    // The wall's face is at x = 1 and the radius is 0.5. Along z the full 20 * 0.1 = 2 m is
    // covered, so the wall takes nothing from the forward part.
    EXPECT_NEAR(Feet(cc).x, 0.5f, 0.05f);
    EXPECT_NEAR(Feet(cc).z, 2.0f, 0.05f);
    // The flag is tested alone because the same move also touches the ground.
    EXPECT_TRUE(phys::HasFlag(cc.collisionFlags(), phys::CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerSceneTest, RefusesASlopeSteeperThanItsLimit) {
    Ground();
    for (const float degrees : {30.0f, 60.0f}) {
        SCOPED_TRACE(degrees);
        // The ramps are 3 m wide and the first one stays in the scene, so the steep one gets a
        // lane 10 m away.
        const float z = degrees < 45 ? 0.0f : 10.0f;
        engine::GameObject& ramp = engine::GameObject::Create("ramp");
        ramp.transform().SetPosition(Vector3(3, 0, z));
        ramp.transform().SetRotation(engine::Quaternion::Euler(0, 0, degrees));
        ramp.AddComponent<phys::BoxCollider>().size = Vector3(4, 0.2f, 3);
        auto& cc = Capsule(Vector3(0, 0.05f, z));
        cc.Move(Vector3(0, -0.1f, 0));
        // The slope limit is left at its default, which has to lie between the two angles. The
        // walk of 4.5 m is long enough to gain height on the gentle ramp.
        Walk(cc, Vector3(0.1f, 0, 0), 45);
        if (degrees < 45) {
            EXPECT_GT(Feet(cc).y, 0.7f);
        } else {
            EXPECT_LT(Feet(cc).y, 0.35f);
        }
    }
}

TEST_F(ControllerSceneTest, PushesOutOfABoxItStartsInside) {
    Ground();
    Box("crate", Vector3(0.8f, 1, 0), Vector3(1, 2, 1));  // overlaps the capsule by 0.2 m
    auto& cc = Capsule(Vector3(0, 0.02f, 0));
    cc.Move(Vector3(0, -0.01f, 0));
    // The crate begins at x = 0.3 and the capsule reaches 0.5, so leaving it takes 0.2 m towards
    // negative x.
    EXPECT_NEAR(Feet(cc).x, -0.2f, kControllerNear);
}

TEST_F(ControllerSceneTest, PlayersOnExcludedLayersPassThroughEachOther) {
    Ground();
    auto& a = Capsule(Vector3(0, 0.05f, 0), "a");
    auto& b = Capsule(Vector3(0.3f, 0.05f, 0), "b");
    a.Move(Vector3(0, -0.1f, 0));
    b.Move(Vector3(0, -0.1f, 0));
    EXPECT_NEAR(Feet(a).x, 0.0f, kControllerNear);
    EXPECT_NEAR(Feet(b).x, 0.3f, kControllerNear);

    b.collisionMask = phys::Physics::kAllLayers;  // now b is stopped by a
    b.Move(Vector3(0, -0.01f, 0));
    // Two radii of 0.5 keep the centres 1 m apart. Only the capsule that moves is shifted; a stays
    // at 0.
    EXPECT_NEAR(Feet(b).x, 1.0f, kControllerNear);
}

TEST_F(ControllerSceneTest, ReportsEachContactAndTheMeasuredVelocity) {
    Ground();
    Box("wall", Vector3(2, 1, 0), Vector3(1, 2, 4));
    auto& cc = Capsule(Vector3(0, 0.05f, 0));
    std::vector<std::string> touched;
    cc.onColliderHit = [&](const phys::ControllerColliderHit& hit) {
        touched.push_back(hit.collider->gameObject().name());
    };
    // The step gives the frame a length, since the velocity is the distance moved divided by the
    // frame time: 0.4 m in 0.02 s is about 20 m/s.
    harness.Step(0.02);
    cc.Move(Vector3(0.4f, -0.1f, 0));
    EXPECT_EQ(touched, (std::vector<std::string>{"ground"}));
    EXPECT_NEAR(cc.velocity().x, 0.4f / engine::Time::deltaTime(), 0.1f);

    touched.clear();
    cc.Move(Vector3(2.0f, -0.01f, 0));
    // The order counts: the sideways contact is reported before the one below, and each collider
    // once.
    EXPECT_EQ(touched, (std::vector<std::string>{"wall", "ground"}));
}

TEST_F(ControllerSceneTest, ADisabledControllerOrABadMotionMovesNothing) {
    Ground();
    auto& cc = Capsule(Vector3(0, 0.05f, 0));
    cc.Move(Vector3(0, -0.1f, 0));
    const Vector3 at = Feet(cc);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(cc.Move(Vector3(nan, 0, 0)), phys::CollisionFlags::None);
    EXPECT_EQ(cc.Move(Vector3(std::numeric_limits<float>::infinity(), 0, 0)), phys::CollisionFlags::None);
    cc.SetEnabled(false);
    EXPECT_EQ(cc.Move(Vector3(1, 0, 0)), phys::CollisionFlags::None);
    // Compared exactly, so a refused move may not even nudge the capsule or leave a NaN in its
    // position.
    EXPECT_EQ(Feet(cc), at);
}

}  // namespace
}  // namespace kestrow::testing
