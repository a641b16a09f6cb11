// The path helpers (reach, smoothing, even spacing), the placement flight and the throw line's
// path and warning sphere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/combat/GrenadeTrackLine.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/combat/ParabolaMove.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/Renderer.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::battle::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

// The size check is fatal because the loop indexes both vectors with the same i. A fatal failure
// in a void helper returns from the helper alone, so the calling test carries on with its next
// case.
void ExpectPathNear(const std::vector<Vector3>& path, const std::vector<Vector3>& expected) {
    ASSERT_EQ(path.size(), expected.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(path[i], expected[i]), 0.0f, 1e-4f) << "point " << i;
    }
}

// The size goes on the collider and the transform stays unscaled, so a box reaches half its size
// to each side of the centre: centre y −0.5 with height 1 puts the top face at y = 0. The box is
// found again by its name when a test has to remove it.
engine::GameObject& FlightBox(const char* name, const Vector3& centre, const Vector3& size) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetPosition(centre);
    go.AddComponent<engine::physics::BoxCollider>().size = size;
    return go;
}

// A 20 m square of flat ground.
class PathsOnGroundTest : public ::testing::Test {
protected:
    // The box has to exist before Build, which reads the colliders out of the physics world. The
    // harness is a member, so it is already running when this body creates objects.
    PathsOnGroundTest() {
        FlightBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
        helper.SetNavMesh(engine::navigation::NavMesh::Build(harness.engine().physics(), {}));
    }
    kestrow::testing::EngineHarness harness;
    NavMeshHelper helper;
    NavMeshCalculateResult result;
};

// The limit is strict and lies at 0.3 m between the asked end and the path's end. Asking for y =
// 0.29 ends on the floor at (5, 0, 5), 0.29 m away, and passes; y = 0.3 is refused.
TEST_F(PathsOnGroundTest, ReachableOnlyWhenThePathEndsWithinTheLimit) {
    // The path ends on the floor right below the asked end.
    helper.CalculatePath(result, {-5, 0, -5}, {5, 0.29f, 5});
    EXPECT_TRUE(result.canReach);
    ASSERT_FALSE(result.path.empty());
    EXPECT_NEAR(Vector3::Distance(result.nearbyPoint, {5, 0, 5}), 0.0f, 1e-4f);
    EXPECT_EQ(result.path.back(), result.nearbyPoint);

    // The same result object is passed in again, still holding the path found above, so an empty
    // path here shows that a refused query clears old points.
    helper.CalculatePath(result, {-5, 0, -5}, {5, 0.3f, 5});
    EXPECT_FALSE(result.canReach);
    EXPECT_TRUE(result.path.empty());

    NavMeshHelper withoutMesh;
    withoutMesh.CalculatePath(result, {-5, 0, -5}, {5, 0, 5});
    EXPECT_FALSE(result.canReach);
}

TEST(PathHelpersTest, SmoothingKeepsTheEndsAndLeavesWhatItCannotSmooth) {
    // Heights alternate between 0 and 1, giving a zigzag, so smoothing has corners to work on and
    // an unchanged path cannot be mistaken for a smoothed straight one.
    auto line = [](int n) {
        std::vector<Vector3> points;
        for (int i = 0; i < n; ++i) {
            points.emplace_back(static_cast<float>(i), static_cast<float>(i % 2), 0.0f);
        }
        return points;
    };
    // The output holds points × factor + 1 samples, both ends included: 3 × 2 + 1 = 7 and 254 × 2
    // + 1 = 509. With its two extra controls, 254 points take 256 slots, the largest input that
    // still fits.
    const struct {
        int points;
        int factor;
        std::size_t expected;  // 0: unchanged
    } cases[] = {
        {3, 2, 7}, {254, 2, 509}, {255, 2, 0},  // 255 + 2 controls do not fit the scratch
        {1, 2, 0}, {5, 0, 0},     {5, -1, 0},   // a factor of 0 or less would divide by zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, factor " << c.factor);
        const std::vector<Vector3> input = line(c.points);
        std::vector<Vector3> path = input;
        NavMeshHelper::GetSmoothPath(path, c.factor);
        // A refused path must come back bit for bit, so it is compared exactly; the smoothed ones
        // below are compared with a tolerance.
        if (c.expected == 0) {
            EXPECT_EQ(path, input);
            continue;
        }
        ASSERT_EQ(path.size(), c.expected);
        EXPECT_NEAR(Vector3::Distance(path.front(), input.front()), 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(path.back(), input.back()), 0.0f, 1e-4f);
    }
}

TEST(PathHelpersTest, SmoothedCurvePassesThroughTheMiddlePoint) {
    std::vector<Vector3> path = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    NavMeshHelper::GetSmoothPath(path, 2);
    ASSERT_EQ(path.size(), 7u);
    // Parameter 0.5 over two sections is the knot of the middle point; the curve is symmetric.
    EXPECT_NEAR(Vector3::Distance(path[3], {1, 1, 0}), 0.0f, 1e-4f);
    // Seven samples sit at parameters 0, 1/6 up to 1. Samples 1 and 5 mirror each other about x =
    // 1, so their x values add up to 2 and their heights match.
    EXPECT_NEAR(path[1].x + path[5].x, 2.0f, 1e-4f);
    EXPECT_NEAR(path[1].y, path[5].y, 1e-4f);
}

TEST(PathHelpersTest, ClosedPathsWrapTheirControlPoints) {
    const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}};
    NavMeshHelper::Scratch tmp;
    // Four points plus one extra control at each end make 6. The path is closed because its first
    // and last points are equal, so the extra controls are the neighbours across the seam: the
    // point before the last and the point after the first.
    ASSERT_EQ(NavMeshHelper::PathControlPointGenerator(square, tmp), 6);
    EXPECT_EQ(tmp[0], square[2]);
    EXPECT_EQ(tmp[5], square[1]);
    const std::vector<Vector3> open = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    // An open path has no neighbours to borrow, so each end is extended by its own segment:
    // (0,0,0) − (1,0,0) gives (−1,0,0), and (1,0,1) + (0,0,1) gives (1,0,2). The scratch is
    // reused, so the returned count, not its size, tells how many entries belong to this path.
    ASSERT_EQ(NavMeshHelper::PathControlPointGenerator(open, tmp), 5);
    EXPECT_EQ(tmp[0], Vector3(-1, 0, 0));
    EXPECT_EQ(tmp[4], Vector3(1, 0, 2));
}

TEST(PathHelpersTest, EvenSpacingKeepsEverySegmentEnd) {
    // A 1 m segment advances by 0.3 and leaves the last 0.4 m whole, a 0.5 m one is halved and a
    // 0.2 m one gets no inner point. Spacing starts afresh at each corner, so the corner at x =
    // 0.2 survives. A single point has no segment and stays as it is.
    const struct {
        std::vector<Vector3> path;
        std::vector<Vector3> expected;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0.3f, 0, 0}, {0.6f, 0, 0}, {1, 0, 0}}},
        {{{0, 0, 0}, {0.5f, 0, 0}}, {{0, 0, 0}, {0.25f, 0, 0}, {0.5f, 0, 0}}},
        {{{0, 0, 0}, {0.2f, 0, 0}}, {{0, 0, 0}, {0.2f, 0, 0}}},
        {{{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0, 0.5f}},
         {{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0, 0.25f}, {0.2f, 0, 0.5f}}},
        {{{3, 1, 2}}, {{3, 1, 2}}},
    };
    for (const auto& c : cases) {
        std::vector<Vector3> path = c.path;
        NavMeshHelper::GetEqualLengthPath(path);
        ExpectPathNear(path, c.expected);
    }
    // More points than the scratch holds are left alone rather than written past it.
    std::vector<Vector3> tooLong(257);
    // Neighbours are 1 m apart, long enough to be split as in the first case above, so an
    // unchanged path shows that the whole call was declined.
    for (std::size_t i = 0; i < tooLong.size(); ++i) {
        tooLong[i] = Vector3(static_cast<float>(i), 0, 0);
    }
    const std::vector<Vector3> before = tooLong;
    NavMeshHelper::GetEqualLengthPath(tooLong);
    EXPECT_EQ(tooLong, before);
}

TEST(ParabolaMoveTest, FliesEvenlyOverTheGroundAndDropsToTheEnd) {
    const ParabolaMove flight({0, 10, 0}, {10, 0, 0}, Quaternion::identity(), Quaternion::Euler(0, 90, 0), 2);
    // Ground speed is constant while height changes with the square of the elapsed share. At t = 1
    // of 2 s, x is 5 and the drop is 10 × 0.5² = 2.5, leaving y = 7.5. Times past the duration
    // hold the end point.
    const struct {
        float t;
        Vector3 position;
    } cases[] = {{0, {0, 10, 0}}, {1, {5, 7.5f, 0}}, {2, {10, 0, 0}}, {3, {10, 0, 0}}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Distance(flight.GetCurrentPosition(c.t), c.position), 0.0f, 1e-4f) << c.t;
    }
    // Rotation follows the same share of time, half of 90 degrees at t = 1, and is held at the end
    // pose from the duration on.
    EXPECT_LT(Quaternion::Angle(flight.GetCurrentRotateion(1), Quaternion::Euler(0, 45, 0)), 0.1f);
    EXPECT_LT(Quaternion::Angle(flight.GetCurrentRotateion(5), Quaternion::Euler(0, 90, 0)), 0.1f);
}

TEST(ParabolaMoveTest, DegenerateFlightsStayFinite) {
    // No time: the end pose from the start, with no division by zero behind it.
    ParabolaMove instant({0, 0, 0}, {4, 2, 0}, Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0);
    for (const float t : {0.0f, 0.5f, 3.0f}) {
        EXPECT_EQ(instant.GetCurrentPosition(t), Vector3(4, 2, 0)) << t;
        EXPECT_LT(Quaternion::Angle(instant.GetCurrentRotateion(t), Quaternion::Euler(0, 90, 0)), 0.1f);
    }
    // A new duration keeps the two end points and brings the flight back. At half time x is 2 and
    // y is 2 × 0.5² = 0.5, so a rising flight uses the same squared share as a falling one.
    instant.ResetDuration(2);
    EXPECT_NEAR(Vector3::Distance(instant.GetCurrentPosition(1), {2, 0.5f, 0}), 0.0f, 1e-4f);

    const ParabolaMove still({1, 1, 1}, {1, 1, 1}, Quaternion::identity(), Quaternion::identity(), 1);
    EXPECT_EQ(still.GetCurrentPosition(0.5f), Vector3(1, 1, 1));
    const ParabolaMove empty;
    EXPECT_EQ(empty.GetCurrentPosition(1), Vector3::zero());
    EXPECT_EQ(empty.GetCurrentRotateion(1), Quaternion::identity());
}

// Fills in the two fields that tell the flights apart here; tests that go through Init set the
// throw speed, and the angle where they need it, themselves.
config::TableMotion FlightMotion(int type, float gravity) {
    config::TableMotion motion;
    motion.type = type;
    motion.gravityFactor = gravity;
    return motion;
}

TEST(ThrowPathTest, SamplesReachPastTheApex) {
    std::vector<float> samples;
    // Apex 10.2 m away: every metre below twice that, then ten growing strides.
    GrenadeTrackLine::SampleDistances(10, 10, FlightMotion(2, 1), samples);
    std::vector<float> expected = {0.5f};
    for (int s = 1; s <= 20; ++s) {
        expected.push_back(static_cast<float>(s));
    }
    expected.insert(expected.end(), {21, 23, 26, 30, 35, 41, 48, 56, 65, 75});
    EXPECT_EQ(samples, expected);

    // The metre samples now end at 3 and the ten strides run from there: 4, 6, 9 up to 58. The
    // vector still holds the previous list, so an exact match also shows that it is cleared first.
    GrenadeTrackLine::SampleDistances(10, -5, FlightMotion(2, 1), samples);
    EXPECT_THAT(samples, ::testing::ElementsAre(0.5f, 1, 2, 3, 4, 6, 9, 13, 18, 24, 31, 39, 48, 58));

    // Type 1 takes no account of an apex: 0.5 and then each metre from 1 to 200, which makes 201
    // samples.
    GrenadeTrackLine::SampleDistances(10, 10, FlightMotion(1, 1), samples);
    ASSERT_EQ(samples.size(), 201u);
    EXPECT_EQ(samples.back(), 200.0f);

    // No gravity: no apex, and a bounded list all the same.
    GrenadeTrackLine::SampleDistances(10, 10, FlightMotion(2, 0), samples);
    // The sum is the leading 0.5, the capped run of metre samples and the ten strides.
    EXPECT_EQ(samples.size(), 1u + GrenadeTrackLine::kMaxSamplesWithoutApex + 10u);
}

class ThrowLineTest : public ::testing::Test {
protected:
    kestrow::testing::EngineHarness harness;
};

TEST_F(ThrowLineTest, PathStopsAtTheFirstObstacle) {
    // With its centre at 3.2 and a thickness of 0.4, the wall's near face is at x = 3.0. The path
    // has to end there, between the samples at 2 and 3 or on the latter, and not at a sample
    // beyond the wall.
    FlightBox("Wall", {3.2f, 0, 0}, {0.4f, 10, 10});
    std::vector<Vector3> path;
    bool hasCollision = false;
    GrenadeTrackLine::CalculateParabolaPath({0, 1, 0}, {10, 0, 0}, FlightMotion(1, 1), path, hasCollision);
    EXPECT_TRUE(hasCollision);
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(path.back().x, 3.0f, 1e-3f);
    EXPECT_NEAR(path.front().x, 0.5f, 1e-3f);

    // The wall must be gone before the next call, hence the immediate destroy. Path and flag are
    // reused, so the flag has to be written back to false and the path has to run to the last
    // sample, 200 m out.
    engine::Object::DestroyImmediate(engine::GameObject::Find("Wall"));
    GrenadeTrackLine::CalculateParabolaPath({0, 1, 0}, {10, 0, 0}, FlightMotion(1, 1), path, hasCollision);
    EXPECT_FALSE(hasCollision);
    EXPECT_NEAR(path.back().x, 200.0f, 1e-2f);
}

// The line's world: a camera at the origin looking along +x, the local player beside it, and
// players the test places.
class TrackLineWorld final : public ITrackLineWorld {
public:
    // Creates engine objects, so the harness must already be running. Euler(0, 90, 0) turns the
    // default forward, +z, to +x.
    TrackLineWorld() {
        camera = &engine::GameObject::Create("Camera").AddComponent<engine::Camera>();
        body = &engine::GameObject::Create("Body").transform();
        camera->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    }
    const engine::Transform* LocalPlayerBody(bool& squat) const override {
        squat = false;
        return body;
    }
    engine::Camera* MainCamera() const override { return camera; }
    void ForEachEnemy(const std::function<void(int, const Vector3&)>& visit) const override {
        for (const auto& [id, at] : enemies) {
            visit(id, at);
        }
    }
    bool HasPlayer(int) const override { return true; }
    // Records each call in order instead of keeping a current state, so a test can tell one switch
    // from a repeated one.
    void ShowCaution(int playerID, bool show) override { marks.emplace_back(playerID, show); }
    // Calls done before returning, so the line and the sphere are there as soon as Init is over.
    // The path decides the renderer: the line's own path gets a LineRenderer and any other a
    // MeshRenderer.
    void LoadTemplate(const std::string& path, std::function<void(engine::GameObject*)> done) override {
        engine::GameObject& made = engine::GameObject::Create(path);
        if (path == GrenadeTrackLine::k_lineResPath) {
            made.AddComponent<engine::rendering::LineRenderer>();
        } else {
            made.AddComponent<engine::rendering::MeshRenderer>();
        }
        done(&made);
    }

    engine::Camera* camera = nullptr;
    engine::Transform* body = nullptr;
    std::vector<std::pair<int, Vector3>> enemies;
    std::vector<std::pair<int, bool>> marks;
};

TEST_F(ThrowLineTest, WarningSphereFollowsTheRowsLineKind) {
    FlightBox("Wall", {3.2f, 0, 0}, {0.4f, 10, 10});
    config::TableSummoned summoned;
    summoned.traceLineType = 1;
    summoned.workRadius = 4;
    config::TableMotion motion = FlightMotion(1, 1);
    motion.throwSpeed = 10;

    auto world = std::make_shared<TrackLineWorld>();
    auto& line = engine::GameObject::Create("TrackLine").AddComponent<GrenadeTrackLine>();
    // The world has to be set before Init, which gets its templates through it. The inited check
    // below is fatal because the following lines dereference the sphere.
    line.SetWorld(world);
    line.Init(summoned, motion);
    ASSERT_TRUE(line.isInited());
    // Line type 1 gives a fixed small sphere: 0.19 although workRadius is 4. The radius is applied
    // directly as the sphere's scale.
    EXPECT_NEAR(line.explosionRadius(), 0.19f, 1e-5f);
    EXPECT_NEAR(line.sphere()->transform().localScale().x, 0.19f, 1e-5f);

    line.ShowTrackLine();
    harness.Step();
    // Thrown level at the wall 3 m away: the sphere sits on its face.
    EXPECT_TRUE(line.sphere()->activeSelf());
    EXPECT_NEAR(line.landPosition().x, 3.0f, 1e-3f);
    EXPECT_GT(line.lineRenderer()->positionCount(), 2);

    engine::Object::DestroyImmediate(engine::GameObject::Find("Wall"));
    // With the wall gone the throw meets nothing, so there is no landing point and the next frame
    // hides the sphere while the line itself is still started.
    harness.Step();
    EXPECT_FALSE(line.sphere()->activeSelf());

    line.HideTrackLine(0);
    EXPECT_FALSE(line.isStart());
    EXPECT_EQ(line.lineRenderer()->positionCount(), 0);
}

TEST_F(ThrowLineTest, CautionMarksFollowTheEnemiesInsideTheSphere) {
    // The ground reaches 200 m each way with its top at y = 0, so the throw from 1.5 m up has to
    // land on it.
    FlightBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
    config::TableSummoned summoned;
    summoned.traceLineType = 2;
    summoned.workRadius = 4;
    config::TableMotion motion = FlightMotion(2, 1);
    motion.throwSpeed = 6;
    motion.throwAngle = -30;

    auto world = std::make_shared<TrackLineWorld>();
    world->body->SetPosition({0, 1.5f, 0});
    world->camera->transform().SetPosition({0, 1.5f, 0});
    auto& line = engine::GameObject::Create("TrackLine").AddComponent<GrenadeTrackLine>();
    line.SetWorld(world);
    line.Init(summoned, motion);
    // For line type 2 the radius comes from the row: 3.8, a little under the workRadius of 4.
    EXPECT_NEAR(line.explosionRadius(), 3.8f, 1e-5f);
    line.ShowTrackLine();
    harness.Step();
    // The landing point is copied, and enemies are placed relative to it, so the test does not
    // depend on where exactly the throw comes down.
    const Vector3 land = line.landPosition();
    EXPECT_NEAR(land.y, 0.0f, 1e-2f);

    // Enemy 5 stands 1 m from the centre, inside the 3.8 m radius, and enemy 6 stands 10 m away.
    // One entry for 5 and none for 6 is expected.
    world->enemies = {{5, land + Vector3(1, 0, 0)}, {6, land + Vector3(10, 0, 0)}};
    harness.Step();
    EXPECT_THAT(world->marks, ::testing::ElementsAre(std::pair(5, true)));
    harness.Step();
    EXPECT_EQ(world->marks.size(), 1u);  // switched on once

    // Out of the sphere: off in the next frame.
    world->enemies = {{5, land + Vector3(5, 0, 0)}};
    // At 5 m the enemy is beyond 3.8, so one switch-off follows. Enemy 6 has left the list without
    // ever being marked and gets no call.
    harness.Step();
    EXPECT_THAT(world->marks, ::testing::ElementsAre(std::pair(5, true), std::pair(5, false)));
}

}  // namespace
}  // namespace kestrow::battle::testing
