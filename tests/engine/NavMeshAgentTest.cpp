/*
 * Tests how an agent plans, accepts and refuses paths, how corners are copied into a fixed array,
 * and how the nearest surface point is searched for. The fixture places box colliders, builds one
 * mesh from the physics world and shares it with the agents each test makes. An agent's own
 * position is kept apart from its object's transform, and it is the agent's position that a held
 * path must start at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::navigation::NavMesh;
using engine::navigation::NavMeshAgent;
using engine::navigation::NavMeshHit;
using engine::navigation::NavMeshPath;
using engine::navigation::NavMeshPathStatus;

// A 20 m square of ground with a wall across z = 0 that leaves a gap at x in [-1, 1].
class NavMeshAgentTest : public ::testing::Test {
protected:
    EngineHarness harness;

    // The boxes must exist before Build, which takes its surface from the physics world. The
    // ground is centred at y = -0.5 and 1 m thick, so its top lies at y = 0; the walls span x from
    // -10 to -1 and from 1 to 10.
    NavMeshAgentTest() {
        AgentBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
        AgentBox("WallLeft", {-5.5f, 1.5f, 0}, {9, 3, 0.4f});
        AgentBox("WallRight", {5.5f, 1.5f, 0}, {9, 3, 0.4f});
        mesh = std::shared_ptr<NavMesh>(NavMesh::Build(harness.engine().physics(), {}));
    }
    void AgentBox(const std::string& name, const Vector3& centre, const Vector3& size) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(centre);
        go.AddComponent<engine::physics::BoxCollider>().size = size;
    }
    // Puts both the object and the agent's own position at the given point, so that paths planned
    // from there start at the agent.
    NavMeshAgent& Agent(const Vector3& at) {
        GameObject& go = GameObject::Create("Walker");
        go.transform().SetPosition(at);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        agent.SetNavMesh(mesh);
        agent.SetNextPosition(at);
        return agent;
    }
    // The owner that keeps the surface alive: once a test resets it, agents refuse paths and
    // destinations.
    std::shared_ptr<NavMesh> mesh;
};

TEST_F(NavMeshAgentTest, AnAgentFindsItsWayButNeverMovesItsObject) {
    NavMeshAgent& agent = Agent({-5, 0, -5});
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    ASSERT_TRUE(agent.hasPath());
    const auto corners = agent.path().corners();
    // Start and goal share x = -5, where the wall stands between them, so a straight path of two
    // corners is impossible.
    ASSERT_GE(corners.size(), 3u) << "around the wall through its gap";
    EXPECT_NEAR(Vector3::Distance(corners.back(), {-5, 0, 5}), 0.0f, 1e-3f);

    harness.StepFrames(10);
    // Even with a path held and frames run, neither the object nor the agent's own position
    // advances.
    EXPECT_EQ(agent.transform().position(), Vector3(-5, 0, -5));
    EXPECT_EQ(agent.nextPosition(), Vector3(-5, 0, -5));
}

TEST_F(NavMeshAgentTest, AHeldPathIsRefusedWhenItCannotBeFollowedFromTheAgent) {
    NavMeshAgent& agent = Agent({-5, 0, -5});
    NavMeshPath fromHere;
    ASSERT_TRUE(agent.CalculatePath({5, 0, -5}, fromHere));
    NavMeshPath invalid;
    NavMeshPath fromElsewhere;
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, -8}, {5, 0, -5}, fromElsewhere));

    EXPECT_TRUE(agent.SetPath(fromHere));
    EXPECT_FALSE(agent.SetPath(invalid)) << "no corners";
    EXPECT_FALSE(agent.SetPath(fromElsewhere)) << "starts 3 m from the agent";
    // Both refusals came after an accepted path, so an overwritten or cleared path would show as
    // another corner count.
    EXPECT_EQ(agent.path().cornerCount(), fromHere.cornerCount()) << "a refusal keeps the held path";

    // Walked on (the agent placed where the player now is): the same path no longer starts at it.
    agent.SetNextPosition({-2, 0, -5});
    EXPECT_FALSE(agent.SetPath(fromHere));

    // Done last, because nothing can be planned on this mesh afterwards.
    mesh.reset();
    EXPECT_FALSE(agent.SetPath(fromHere)) << "the map's surface is gone";
    EXPECT_FALSE(agent.SetDestination({5, 0, -5}));
}

TEST_F(NavMeshAgentTest, CornersGoIntoAFixedArrayWhoseUnusedEntriesReadEmpty) {
    NavMeshAgent& agent = Agent({-5, 0, -5});
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    engine::navigation::CornerArray corners;
    // Filled with an ordinary point first, so an entry that MarkCornersEmpty missed would not pass
    // for an empty one.
    corners.fill(Vector3(1, 2, 3));
    // Marking comes before the copy: GetCornersNonAlloc writes the path's corners at the front and
    // the rest keep the mark. The other way round would wipe the corners.
    engine::navigation::MarkCornersEmpty(corners);
    const int count = engine::navigation::GetCornersNonAlloc(agent.path(), corners);

    ASSERT_EQ(count, agent.path().cornerCount());
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(engine::navigation::IsEmptyCorner(corners[static_cast<std::size_t>(i)]));
    }
    for (std::size_t i = static_cast<std::size_t>(count); i < corners.size(); ++i) {
        ASSERT_TRUE(engine::navigation::IsEmptyCorner(corners[i])) << i;
    }
    EXPECT_EQ(corners.back().y, -3.4028235e38f);
}

TEST_F(NavMeshAgentTest, TheNearestSurfacePointIsLookedForFartherAndFarther) {
    struct Case {
        Vector3 point;
        float startDistance;
        bool found;
        Vector3 expected;
    };
    // The reach doubles from the start distance. The third point is about 20 m from the edge, so
    // 0.5 has to grow to 32, six doublings; a start of 0 stays 0 however often it is doubled.
    const Case cases[] = {
        {{2, 0.3f, 3}, 2.5f, true, {2, 0, 3}},       // within the first distance
        {{2, 6.0f, -7}, 0.5f, true, {2, 0, -7}},     // 6 m above: found after four doublings
        {{30, 0.0f, 3}, 0.5f, true, {9.75f, 0, 3}},  // off the map: its nearest edge
        {{2, 0.0f, 3}, 0.0f, false, {}},             // no distance to start from
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(mesh->SampleNearest(c.point, c.startDistance, hit), c.found)
            << c.point.x << "," << c.point.y;
        if (c.found) {
            // The sideways tolerance is wider than the vertical one, leaving room for where on the
            // edge the answer falls.
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
            EXPECT_NEAR(hit.position.y, c.expected.y, 0.05f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f);
        }
    }
    NavMeshHit hit;
    // A NaN height compares false with everything, so no surface could count as within reach.
    EXPECT_FALSE(mesh->SampleNearest({2, std::nanf(""), 3}, 2.5f, hit));
}

}  // namespace
}  // namespace kestrow::testing
