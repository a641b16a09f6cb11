#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::navigation::NavMesh;
using engine::navigation::NavMeshHit;
using engine::navigation::NavMeshPath;
using engine::navigation::NavMeshPathStatus;

// Planted scenes on a 20 m square of ground: boxes make walls, steps, rooms and ramps; the mesh is
// built with the agent of the battle maps (0.3 m radius, 1.8 m tall, 0.4 m steps, 45°).
class NavMeshTest : public ::testing::Test {
protected:
    EngineHarness harness;

    NavMeshTest() { Box("Ground", {0, -0.5f, 0}, {20, 1, 20}); }

    GameObject& Box(const std::string& name, const Vector3& centre, const Vector3& size,
                    const Quaternion& rotation = Quaternion::identity()) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPositionAndRotation(centre, rotation);
        go.AddComponent<engine::physics::BoxCollider>().size = size;
        return go;
    }
    // A 2 m high platform over x in [8, 10] reached by a ramp of `degrees` rising in +x.
    void PlatformWithRamp(float degrees) {
        Box("Platform", {9, 1, 0}, {2, 2, 6});
        const float rad = degrees * engine::Mathf::Deg2Rad;
        const float length = 2.0f / std::sin(rad) + 0.2f;
        Quaternion tilt = Quaternion::Euler(0, 0, degrees);
        if ((tilt * Vector3::right()).y < 0) {
            tilt = Quaternion::Euler(0, 0, -degrees);
        }
        // The top face runs from the ground to the platform's edge at x = 8.
        const Vector3 topMiddle(8.0f - 1.0f / std::tan(rad), 1.0f, 0.0f);
        Box("Ramp", topMiddle - (tilt * Vector3::up()) * 0.1f, {length, 0.2f, 3}, tilt);
    }
    NavMesh& Build() {
        engine::navigation::NavMeshBuildSettings settings;
        mesh = NavMesh::Build(harness.engine().physics(), settings);
        return *mesh;
    }
    std::unique_ptr<NavMesh> mesh;
    NavMeshPath path;
};

TEST_F(NavMeshTest, WallGapIsWalkedThrough) {
    // A 3 m high wall across z = 0 with a 2 m gap around x = 0.
    Box("WallLeft", {-5.5f, 1.5f, 0}, {9, 3, 0.4f});
    Box("WallRight", {5.5f, 1.5f, 0}, {9, 3, 0.4f});
    NavMesh& nav = Build();

    ASSERT_TRUE(nav.CalculatePath({-5, 0, -5}, {-5, 0, 5}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const auto corners = path.corners();
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(Vector3::Distance(corners.back(), {-5, 0, 5}), 0.0f, 1e-3f);
    // Every leg crosses z = 0 only inside the gap, clear of the wall ends by the agent's radius.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vector3 a = corners[i - 1];
        const Vector3 b = corners[i];
        if ((a.z < 0) != (b.z < 0)) {
            const float x = a.x + (b.x - a.x) * (0.0f - a.z) / (b.z - a.z);
            EXPECT_LT(std::fabs(x), 1.0f - 0.25f) << "leg " << i << " crosses the wall at x = " << x;
        }
    }
    // The surface ray is stopped by the wall, and not by the gap.
    NavMeshHit hit;
    EXPECT_TRUE(nav.Raycast({-5, 0, -5}, {-5, 0, 5}, hit));
    EXPECT_LT(hit.position.z, -0.2f);
    EXPECT_FALSE(nav.Raycast({0, 0, -5}, {0, 0, 5}, hit));
    EXPECT_NEAR(hit.position.z, 5.0f, 1e-3f);
}

TEST_F(NavMeshTest, CornersArePulledStraight) {
    Box("Crate", {0, 1, 0}, {3, 2, 3});
    NavMesh& nav = Build();
    // Open ground: one straight leg, whatever steps the grid search took.
    ASSERT_TRUE(nav.CalculatePath({-8, 0, -3}, {7, 0, -6}, path));
    EXPECT_EQ(path.cornerCount(), 2);
    // Round the crate: a corner or two beside it, each leg walkable in a straight line.
    ASSERT_TRUE(nav.CalculatePath({-6, 0, 0.5f}, {6, 0, -0.5f}, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    const auto corners = path.corners();
    EXPECT_GE(corners.size(), 3u);
    EXPECT_LE(corners.size(), 5u);
    NavMeshHit hit;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_FALSE(nav.Raycast(corners[i - 1], corners[i], hit)) << "leg " << i;
    }
}

TEST_F(NavMeshTest, ClosedRoomGivesPartialPathToNearestReachablePoint) {
    Box("North", {5, 1.5f, 8}, {6, 3, 0.4f});
    Box("South", {5, 1.5f, 2}, {6, 3, 0.4f});
    Box("West", {2, 1.5f, 5}, {0.4f, 3, 6});
    Box("East", {8, 1.5f, 5}, {0.4f, 3, 6});
    NavMesh& nav = Build();

    const Vector3 inside(5, 0, 5);
    ASSERT_TRUE(nav.CalculatePath({-5, 0, -5}, inside, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    const Vector3 last = path.corners().back();
    // Outside the south-west walls, as close to the room's middle as the walls allow.
    EXPECT_GT(Vector3::Distance(last, inside), 3.0f);
    EXPECT_LT(Vector3::Distance(last, inside), 4.5f);
    EXPECT_TRUE(last.x < 1.8f || last.z < 1.8f) << last.x << ", " << last.z;
}

TEST_F(NavMeshTest, StepsUpToTheLimitAreWalked) {
    struct Case {
        float height;
        NavMeshPathStatus status;
    };
    for (const Case& c :
         {Case{0.3f, NavMeshPathStatus::PathComplete}, Case{0.6f, NavMeshPathStatus::PathPartial}}) {
        SCOPED_TRACE(c.height);
        GameObject& step = Box("Step", {5, c.height * 0.5f, 0}, {4, c.height, 4});
        NavMesh& nav = Build();
        ASSERT_TRUE(nav.CalculatePath({-5, 0, 0}, {5, c.height, 0}, path));
        EXPECT_EQ(path.status(), c.status);
        engine::Object::DestroyImmediate(&step);
    }
}

TEST_F(NavMeshTest, RampsUpToTheSlopeLimitAreWalked) {
    struct Case {
        float degrees;
        NavMeshPathStatus status;
    };
    for (const Case& c :
         {Case{40.0f, NavMeshPathStatus::PathComplete}, Case{50.0f, NavMeshPathStatus::PathPartial}}) {
        SCOPED_TRACE(c.degrees);
        PlatformWithRamp(c.degrees);
        NavMesh& nav = Build();
        ASSERT_TRUE(nav.CalculatePath({-6, 0, 0}, {9, 2, 0}, path));
        EXPECT_EQ(path.status(), c.status);
        if (c.status == NavMeshPathStatus::PathComplete) {
            EXPECT_NEAR(path.corners().back().y, 2.0f, 0.05f);
        }
        engine::Object::DestroyImmediate(GameObject::Find("Platform"));
        engine::Object::DestroyImmediate(GameObject::Find("Ramp"));
    }
}

TEST_F(NavMeshTest, StartsOffTheSurfaceAreSnappedOn) {
    Box("Wall", {0, 1.5f, 3}, {6, 3, 0.4f});
    NavMesh& nav = Build();
    // Half a metre up in the air, and inside the agent's radius of the wall.
    for (const Vector3 start : {Vector3(-4, 0.5f, -4), Vector3(0, 0, 2.85f)}) {
        ASSERT_TRUE(nav.CalculatePath(start, {4, 0, -4}, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(path.corners().front().y, 0.0f, 1e-3f);
        EXPECT_LT(Vector3::Distance(path.corners().front(), start), 0.6f);
    }
}

TEST_F(NavMeshTest, BadQueriesAreInvalid) {
    NavMesh& nav = Build();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        Vector3 start;
        Vector3 end;
    } cases[] = {
        {{nan, 0, 0}, {1, 0, 1}},
        {{0, 0, 0}, {1, inf, 1}},
        {{0, 0, 0}, {40, 0, 0}},  // off the map
        {{0, 30, 0}, {1, 0, 1}},  // no surface within reach of the start
    };
    for (const auto& c : cases) {
        path.ClearCorners();
        EXPECT_FALSE(nav.CalculatePath(c.start, c.end, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
        EXPECT_EQ(path.cornerCount(), 0);
    }
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({nan, 0, 0}, hit, 5));
}

TEST_F(NavMeshTest, SampleFindsTheNearestFloorWithinReach) {
    NavMesh& nav = Build();
    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition({2, 0.5f, 3}, hit, 1));
    EXPECT_NEAR(hit.position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.position.x, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    EXPECT_FALSE(nav.SamplePosition({2, 0.5f, 3}, hit, 0.4f));
}

TEST_F(NavMeshTest, MovingBodiesAreNoFloorsAndTheSummaryCountsCells) {
    GameObject& crate = Box("Crate", {0, 1, 0}, {2, 2, 2});
    crate.AddComponent<engine::physics::Rigidbody>();
    NavMesh& nav = Build();
    // 20 m at 0.25 m: 80 × 80 cells, the ground's rim within the radius is walkable too.
    EXPECT_EQ(nav.cellCount(), 80 * 80);
    EXPECT_EQ(nav.walkableCells(), 80 * 80);
    EXPECT_THAT(nav.Summary(),
                ::testing::MatchesRegex("navigation: 6400 walkable cells of 6400, built in [0-9]+ ms"));

    // Without any static collider the mesh is empty and answers nothing.
    engine::Object::DestroyImmediate(GameObject::Find("Ground"));
    NavMesh& empty = Build();
    EXPECT_EQ(empty.cellCount(), 0);
    EXPECT_FALSE(empty.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
}

}  // namespace
}  // namespace kestrow::testing
