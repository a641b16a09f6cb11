// The placement previews against planted ground: the turret's probe and limits, the mine's slope,
// line and step-back rules, the path-finding preview's reach and cache, the drone's air point,
// and the lines they load.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "battle/combat/AssistShadows.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/Renderer.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::battle::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The size is given in the box's own axes, so a rotated box keeps its thickness along its tilted
// up direction. The layer matters to tests whose checks react to particular layers.
GameObject& PreviewBox(const std::string& name, const Vector3& centre, const Vector3& size,
                       const Quaternion& rotation = Quaternion::identity(), int layer = 0) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPositionAndRotation(centre, rotation);
    go.SetLayer(layer);
    go.AddComponent<engine::physics::BoxCollider>().size = size;
    return go;
}

// The local player stands at the origin facing +z; the crosshair ray is set per test.
class PlacementPreviewsTest : public ::testing::Test {
protected:
    PlacementPreviewsTest() {
        body = &GameObject::Create("Player").transform();
        // The callbacks capture the fixture and read body, dead and ray when they are called, so a
        // test changes these members between updates and the next update sees it. The last point
        // of the player is the hand, at (0.3, 1.2, 0.3) from the body.
        auto made = std::make_shared<AssistShadowServices>();
        made->localPlayer = [this]() -> std::optional<PlacementPlayer> {
            return PlacementPlayer{body, false, dead, body->position() + Vector3(0, 1.6f, 0),
                                   body->position() + Vector3(0.3f, 1.2f, 0.3f)};
        };
        made->crosshairRay = [this] { return ray; };
        // Counts the loads and hands the line over before returning, so a preview has its line
        // once Init is done and tests can tell a reused line from a new one.
        made->loadTemplate = [this](const std::string& path, std::function<void(GameObject*)> done) {
            ++loads;
            GameObject& line = GameObject::Create(path);
            line.AddComponent<engine::rendering::LineRenderer>();
            done(&line);
        };
        // The helper is shared, not copied: a mesh set later by BuildMesh reaches previews that
        // were built from these services.
        made->navigation = navigation;
        services = made;
    }
    // The ghost: a 1 m cube model standing on its pivot, its collider off as the caller leaves it.
    GameObject& Ghost() {
        GameObject& ghost = GameObject::Create("Ghost");
        auto& box = ghost.AddComponent<engine::physics::BoxCollider>();
        box.center = {0, 0.5f, 0};
        box.size = {1, 1, 1};
        box.SetEnabled(false);
        ghost.AddComponent<engine::rendering::MeshRenderer>();
        return ghost;
    }
    // Bakes the colliders that exist at this moment, so every obstacle has to be placed before the
    // call.
    void BuildMesh() {
        navigation->SetNavMesh(engine::navigation::NavMesh::Build(harness.engine().physics(), {}));
    }

    // Declared first, so the engine is up before the other members and the constructor body, and
    // goes down after them.
    kestrow::testing::EngineHarness harness;
    engine::Transform* body = nullptr;
    bool dead = false;
    // Empty means that there is no crosshair ray; tests that aim set it before updating.
    std::optional<engine::Ray> ray;
    int loads = 0;
    std::shared_ptr<NavMeshHelper> navigation = std::make_shared<NavMeshHelper>();
    std::shared_ptr<const AssistShadowServices> services;
};

TEST_F(PlacementPreviewsTest, TurretDistanceAndSlopeLimitsAreStrict) {
    // The limits match the 2 and 45 given to Init below, and a value equal to its limit is
    // refused: 1.9 m passes and 2.0 m fails, and 45 degrees fails at a height that is well within
    // range.
    const struct {
        const char* name;
        float below;    // ground this far below the install point
        float degrees;  // ground slope
        bool canPlace;
    } cases[] = {
        {"1.9 m down", 1.9f, 0, true},
        {"2 m down", 2.0f, 0, false},
        {"45 degrees", 0.5f, 45, false},
        // The upright box clears a gentle slope only.
        {"10 degrees", 0.5f, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ground's top face passes through (0, −below, 2), under the install point.
        const Quaternion tilt = Quaternion::Euler(c.degrees, 0, 0);
        // The centre lies half the thickness behind the top face, measured along the tilted
        // normal. Flat ground 1.9 m down gets its centre at y = −2.4 and its top at −1.9;
        // subtracting along world up instead would shift the face on slopes.
        GameObject& ground =
            PreviewBox("Ground", Vector3(0, -c.below, 2) - (tilt * Vector3::up()) * 0.5f, {20, 1, 20}, tilt);
        GameObject& ghost = Ghost();
        FixedPositionTypeAssistShadow turret(services);
        turret.Init(data::battle::ESummoned::BatteryRobot, ghost, ghost, {0, 0, 2}, 2, 45, 0.15f);
        turret.UpdateAssistShadow();
        EXPECT_EQ(turret.placePositionInfo.canPlace, c.canPlace);
        if (c.canPlace) {
            EXPECT_NEAR(turret.placePositionInfo.position.y, -c.below, 1e-3f);
        }
        // The ground must go before the next row, or the probe would meet it first: ground left at
        // −1.9 would hide the one at −2.0 and change that row's answer.
        engine::Object::DestroyImmediate(&ground);
        engine::Object::DestroyImmediate(&ghost);
    }
}

TEST_F(PlacementPreviewsTest, TurretProbesFromUnderTheCeiling) {
    // In the open the drop starts 5.1 m above the point. The ceiling, centred at 3.5 and 1 m
    // thick, has its underside at 3.0, so the start comes down to 2.9, just below it.
    EXPECT_NEAR(FixedPositionTypeAssistShadow::DropPoint({0, 0, 2}).y, 5.1f, 1e-4f);
    PreviewBox("Ceiling", {0, 3.5f, 2}, {4, 1, 4});
    EXPECT_NEAR(FixedPositionTypeAssistShadow::DropPoint({0, 0, 2}).y, 2.9f, 1e-4f);
}

TEST_F(PlacementPreviewsTest, TurretBoxIsTestedWithItsSizeWhereItWouldStand) {
    PreviewBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& ghost = Ghost();
    // The ghost was last left far from here: the box test uses the tested point, not that place.
    ghost.transform().SetPosition({50, 0, 50});
    FixedPositionTypeAssistShadow turret(services);
    turret.Init(data::battle::ESummoned::BatteryRobot, ghost, ghost, {0, 0, 2}, 2, 45, 0.15f);
    EXPECT_TRUE(turret.IsPlacePositionValid(ghost, {0, 0, 2}, Vector3::up(), 0.15f));
    // A post 0.4 m beside the point is inside the 1 m cube's half width.
    GameObject& post = PreviewBox("Post", {0.4f, 0.5f, 2}, {0.1f, 1, 0.1f});
    // The ghost is moved away again so that the refusal can come only from the tested point: the
    // post spans x 0.35 to 0.45, inside the cube's half width of 0.5 there and far from the
    // ghost's own place.
    ghost.transform().SetPosition({50, 0, 50});
    EXPECT_FALSE(turret.IsPlacePositionValid(ghost, {0, 0, 2}, Vector3::up(), 0.15f));
    turret.UpdateAssistShadow();
    EXPECT_FALSE(turret.placePositionInfo.canPlace);
    // The renderer is hidden while the spot is refused.
    EXPECT_FALSE(ghost.GetComponent<engine::rendering::MeshRenderer>()->enabled());
    // The refusal must not stick: once the post is gone, the next update accepts the spot again
    // and brings the renderer back.
    engine::Object::DestroyImmediate(&post);
    turret.UpdateAssistShadow();
    EXPECT_TRUE(turret.placePositionInfo.canPlace);
    EXPECT_TRUE(ghost.GetComponent<engine::rendering::MeshRenderer>()->enabled());
}

TEST_F(PlacementPreviewsTest, MineSlopeLimitIsInclusiveAndItsLineMustBeClear) {
    PreviewBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& ghost = Ghost();
    MineTypeAssistShadow mine(services);
    mine.Init(8, {0, 1, 0.5f}, ghost, ghost, 100, 45, 0.5f);
    const Vector3 spot(0, 0, 4);
    // Gives a surface normal at the wanted angle from up. The check takes the normal as an
    // argument, so the ground itself can stay flat.
    auto tilted = [](float degrees) { return Quaternion::Euler(degrees, 0, 0) * Vector3::up(); };
    // Exactly 45 degrees is allowed here and 46 is not, unlike the turret, which already refuses
    // at its limit.
    EXPECT_TRUE(mine.IsPlacePositionValid(ghost, spot, tilted(45), 0.5f, 45));
    EXPECT_FALSE(mine.IsPlacePositionValid(ghost, spot, tilted(46), 0.5f, 45));

    // A friendly summoned object between the hand and the spot blocks it...
    GameObject& friendly = PreviewBox("Friendly", {0, 0.5f, 2}, {1, 1, 0.2f}, Quaternion::identity(), 18);
    EXPECT_FALSE(mine.IsPlacePositionValid(ghost, spot, Vector3::up(), 0.5f, 45));
    engine::Object::DestroyImmediate(&friendly);
    // ...the mine's own preview in the way does not.
    ghost.GetComponent<engine::physics::BoxCollider>()->SetEnabled(true);
    ghost.SetLayer(18);
    EXPECT_TRUE(mine.IsPlacePositionValid(ghost, spot, Vector3::up(), 0.5f, 45));
}

TEST_F(PlacementPreviewsTest, MineProbesAlongTheAimAndDrawsItsThrow) {
    PreviewBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& ghost = Ghost();
    MineTypeAssistShadow mine(services);
    mine.Init(8, {0, 1, 0.5f}, ghost, ghost, 100, 45, 0.5f);
    EXPECT_EQ(loads, 1);
    // From behind the player's head, down onto the ground 4 m ahead.
    ray = engine::Ray({0, 2.6f, -1}, Vector3(0, -2.6f, 5) - Vector3(0, 0, 0));
    mine.UpdateAssistShadow();
    ASSERT_TRUE(mine.placePositionInfo.canPlace);
    EXPECT_NEAR(mine.placePositionInfo.position.y, 0.0f, 1e-3f);
    ASSERT_NE(mine.line(), nullptr);
    EXPECT_TRUE(mine.line()->gameObject().activeSelf());
    ASSERT_EQ(mine.line()->positionCount(), MineTypeAssistShadow::pathCount);
    // The curve starts at the offset passed to Init. The player stands at the origin unturned, so
    // the offset equals the world point.
    EXPECT_NEAR(Vector3::Distance(mine.line()->GetPosition(0), {0, 1, 0.5f}), 0.0f, 1e-4f);
    // The drawn curve stops just short of the landing point.
    EXPECT_GT(Vector3::Distance(mine.line()->GetPosition(19), mine.placePositionInfo.position), 0.0f);

    // No ground below the aim or any step back: the player's pose answers.
    engine::Object::DestroyImmediate(GameObject::Find("Ground"));
    // Moving the player off the origin tells the fallback to the player's position apart from a
    // position that was merely left at zero. The new ray points upward and finds nothing.
    body->SetPosition({1, 0, 1});
    ray = engine::Ray({1, 2.6f, 1}, {0, 1, 0.2f});
    mine.UpdateAssistShadow();
    EXPECT_FALSE(mine.placePositionInfo.canPlace);
    EXPECT_EQ(mine.placePositionInfo.position, Vector3(1, 0, 1));
    EXPECT_FALSE(mine.line()->gameObject().activeSelf());
}

TEST(PlacementStepsTest, StepBacksAreCutAtTheCheckLength) {
    // The full distances are 0.1, 0.5, 1, 1.5, 2 and 2.5, each capped at the check length. With
    // 0.3 the last five all become 0.3, and the list keeps its six entries, repeats included; with
    // 8 nothing is cut.
    const auto steps = CheckLengthAssistShadow::StepBacks(0.3f);
    EXPECT_EQ(steps, (std::array<float, 6>{0.1f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(CheckLengthAssistShadow::StepBacks(8), (std::array<float, 6>{0.1f, 0.5f, 1, 1.5f, 2, 2.5f}));
}

TEST_F(PlacementPreviewsTest, PathFindingPreviewAsksTheMeshOnlyWhenSomethingMoved) {
    PreviewBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    // A closed pen ahead, its walls too high to step over: its floor cannot be reached.
    PreviewBox("PenSouth", {0, 0.3f, 4}, {4, 0.6f, 0.2f});
    // The north and south walls span x −2 to 2 and the side walls z 4 to 8, so they overlap at the
    // corners and leave no gap for the mesh to pass through.
    PreviewBox("PenNorth", {0, 0.3f, 8}, {4, 0.6f, 0.2f});
    PreviewBox("PenWest", {-2, 0.3f, 6}, {0.2f, 0.6f, 4});
    PreviewBox("PenEast", {2, 0.3f, 6}, {0.2f, 0.6f, 4});
    BuildMesh();
    GameObject& ghost = Ghost();
    auto routeLine = std::make_shared<RouteLine>();
    PathFindingMineAssistShadow preview(services, routeLine);
    preview.Init(20, ghost, ghost, 100, 60, 0.1f);

    ray = engine::Ray({0, 1.6f, 0}, Vector3(-4, -1.6f, 0));  // the ground 4 m to the left
    preview.UpdateAssistShadow();
    ASSERT_TRUE(preview.placePositionInfo.canPlace);
    EXPECT_NEAR(preview.placePositionInfo.position.x, -4.0f, 1e-3f);
    EXPECT_TRUE(routeLine->object.Get()->activeSelf());
    EXPECT_GE(routeLine->renderer.Get()->positionCount(), 2);
    // The counter is remembered so that the second update, with the same ray and the same player,
    // can be shown to answer from the cached result: no further query, and the spot still
    // placeable.
    const int queries = preview.pathQueries();
    preview.UpdateAssistShadow();
    EXPECT_EQ(preview.pathQueries(), queries);
    EXPECT_TRUE(preview.placePositionInfo.canPlace);

    // The ray lands at (0, 0, 6), in the middle of the pen. The aim has moved, so the cached
    // answer no longer holds and the mesh is asked again; the floor there is flat, but without a
    // route it is refused and the line is hidden.
    ray = engine::Ray({0, 10, 6}, Vector3::down());  // straight down into the pen
    preview.UpdateAssistShadow();
    EXPECT_GT(preview.pathQueries(), queries);
    EXPECT_FALSE(preview.placePositionInfo.canPlace);
    EXPECT_FALSE(routeLine->object.Get()->activeSelf());
}

TEST_F(PlacementPreviewsTest, SharedRouteLineIsLoadedAgainOnceItsSceneIsGone) {
    PreviewBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& ghost = Ghost();
    // One route line is shared by both previews: the first Init loads it and the second finds it
    // alive. The struct can outlive the engine object it refers to, so whoever uses it has to
    // check the handle first.
    auto routeLine = std::make_shared<RouteLine>();
    PathFindingMineAssistShadow first(services, routeLine);
    first.Init(8, ghost, ghost, 100, 60, 0.1f);
    PathFindingMineAssistShadow second(services, routeLine);
    second.Init(8, ghost, ghost, 100, 60, 0.1f);
    EXPECT_EQ(loads, 1);
    engine::Object::DestroyImmediate(routeLine->object.Get());
    // Destroying the object also empties the handle to its renderer, and that is what lets the
    // next Init notice the loss and load again.
    EXPECT_EQ(routeLine->renderer.Get(), nullptr);
    second.Init(8, ghost, ghost, 100, 60, 0.1f);
    EXPECT_EQ(loads, 2);
    EXPECT_NE(routeLine->renderer.Get(), nullptr);
}

TEST_F(PlacementPreviewsTest, DroneTargetStopsShortOfWalls) {
    PreviewBox("Wall", {0, 1, 5.5f}, {10, 10, 1});
    GameObject& ghost = Ghost();
    SummonedRow row;
    row.targetAreaCenterLength = 10;
    row.workRadius = 3;
    row.createPosOffset = {0, 1, 0.5f};
    AssistShadowInTheAir drone(services);
    drone.Init(ghost, ghost, row);
    // The ray runs along +z through the hand at (0.3, 1.2, 0.3), so aim and hand agree and the
    // expected distance can be read off z alone.
    ray = engine::Ray({0.3f, 1.2f, -1}, {0, 0, 1});
    drone.UpdateAssistShadow();
    EXPECT_TRUE(drone.placePositionInfo.canPlace);
    // The wall's near face is at 5.5 − 0.5 = 5.0 and the target stays 0.9 m in front of it, at
    // 4.1, which is well within the length of 10.
    EXPECT_NEAR(drone.placePositionInfo.position.z, 5.0f - 0.9f, 1e-3f);
    // The line starts at the row's offset from the body, not at the hand from which the target
    // distance is measured. The work radius of 3 becomes the attack area's scale.
    EXPECT_EQ(drone.startPosition(), Vector3(0, 1, 0.5f));
    EXPECT_EQ(drone.attackArea()->transform().localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(drone.line()->positionCount(), 2);
    EXPECT_EQ(ghost.transform().position(), drone.placePositionInfo.position);

    // Nothing in the way: the full length from the hand.
    engine::Object::DestroyImmediate(GameObject::Find("Wall"));
    drone.UpdateAssistShadow();
    EXPECT_NEAR(drone.placePositionInfo.position.z, 0.3f + 10.0f, 1e-3f);

    // The player is read afresh on each update, so the flag takes effect on the next one and hides
    // both the line and the attack area.
    dead = true;
    drone.UpdateAssistShadow();
    EXPECT_FALSE(drone.line()->gameObject().activeSelf());
    EXPECT_FALSE(drone.attackArea()->activeSelf());
}

TEST_F(PlacementPreviewsTest, MakerBuildsTheKindItIsAskedFor) {
    AssistShadowMaker maker(services);
    GameObject& ghost = Ghost();
    SummonedRow row;
    AssistShadowSettings settings;
    const struct {
        AssistShadowKind kind;
        // A plain function pointer is enough because the lambdas capture nothing; each one asks by
        // dynamic_cast for the concrete type behind the base pointer.
        bool (*is)(const AssistShadow*);
    } cases[] = {
        {AssistShadowKind::FixedPosition,
         [](const AssistShadow* s) {
             return dynamic_cast<const FixedPositionTypeAssistShadow*>(s) != nullptr;
         }},
        {AssistShadowKind::PathFindingMine,
         [](const AssistShadow* s) {
             return dynamic_cast<const PathFindingMineAssistShadow*>(s) != nullptr;
         }},
        {AssistShadowKind::Mine,
         [](const AssistShadow* s) { return dynamic_cast<const MineTypeAssistShadow*>(s) != nullptr; }},
        {AssistShadowKind::InTheAir,
         [](const AssistShadow* s) { return dynamic_cast<const AssistShadowInTheAir*>(s) != nullptr; }},
    };
    // Only the kind changes between rounds, so the settings and the row stay at their defaults.
    // The same ghost goes in each time, and the maker has to store it both as the item and as the
    // shadow.
    for (const auto& c : cases) {
        settings.kind = c.kind;
        auto made = maker.Make(settings, ghost, row);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(c.is(made.get()));
        EXPECT_EQ(made->item.Get(), &ghost);
        EXPECT_EQ(made->shadow.Get(), &ghost);
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
