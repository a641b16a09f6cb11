// The battle map's course as the build writes it, built into the walkable surface the way battle
// loading builds it: the wall's gap is walked through, the step and the 40° ramp are walked up, and
// the markers (camp points, the robots' patrol route, the waypoint graph) are read with their
// values; and the design tool that lays out a patrol path's points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/session/SceneMarkers.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/TemplateAsset.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::battle::testing {
namespace {

using engine::Vector3;
using engine::navigation::NavMeshPathStatus;

engine::GameObject& InstantiateCourseTemplate(engine::Engine& engine, const std::string& path) {
    const auto bytes = engine::ContentAssets::ReadBytes(path);
    EXPECT_TRUE(bytes) << path;
    engine::GameObject& templ = engine::templates::ReadTemplateAsset(
        engine::Asset(path, engine::AssetKind::Template, bytes ? *bytes : std::vector<unsigned char>()), path,
        engine.templateTypes());
    engine::GameObject& made = engine::Object::Instantiate(templ);
    made.SetActive(true);
    return made;
}

TEST(MapCourseContent, CourseIsWalkableAndItsMarkersRead) {
    engine::EngineConfig config;
    config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(config);
    RegisterSceneMarkerTemplateTypes(engine.templateTypes());
    InstantiateCourseTemplate(engine, "Scenes/Map_Harbour/Ground");
    engine::GameObject& course = InstantiateCourseTemplate(engine, "Scenes/Map_Harbour/NavCourse");

    engine::navigation::NavMeshBuildSettings settings;
    settings.layerMask = 273;
    auto mesh = engine::navigation::NavMesh::Build(engine.physics(), settings);
    engine::navigation::NavMeshPath path;
    const struct {
        const char* name;
        Vector3 from;
        Vector3 to;
    } walks[] = {
        {"through the wall's gap", {14, 0, 12}, {14, 0, 18}},
        {"onto the step", {14, 0, 17.5f}, {14, 0.3f, 20}},
        {"up the ramp onto the platform", {18, 0, 21}, {24, 2, 21}},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        ASSERT_TRUE(mesh->CalculatePath(walk.from, walk.to, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    }

    const auto camps = course.GetComponentsInChildren<CampPoint>();
    ASSERT_EQ(camps.size(), 2u);
    EXPECT_EQ(camps[1]->GunRangeMaxValue, 30.0f);
    const auto* route = course.GetComponentInChildren<PatrolPath>();
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->patrolPoints.size(), 5u);
    // The route's points are the course's own objects, in order, each on the walkable surface.
    for (const auto& point : route->patrolPoints) {
        ASSERT_NE(point.Get(), nullptr);
        engine::navigation::NavMeshHit hit;
        EXPECT_TRUE(mesh->SamplePosition(point.Get()->position(), hit, 0.5f))
            << point.Get()->gameObject().name();
    }
    EXPECT_EQ(route->patrolPoints[2].Get()->gameObject().name(), "2");
    const auto waypoints = course.GetComponentsInChildren<Waypoint>();
    ASSERT_EQ(waypoints.size(), 4u);
    EXPECT_EQ(waypoints[1]->connectedWayPoints, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(waypoints[3]->keyPointType, KeyPointType::Dominate);
}

TEST(MapCourseContent, PreviewTemplatesRead) {
    engine::EngineConfig config;
    config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(config);
    engine::GameObject& line = InstantiateCourseTemplate(engine, "Prefabs/Effect/GrenadeLine");
    EXPECT_NE(line.GetComponentInChildren<engine::rendering::LineRenderer>(), nullptr);
    engine::GameObject& sphere = InstantiateCourseTemplate(engine, "Prefabs/Effect/GrenadeWarnSphere");
    EXPECT_NE(sphere.GetComponentInChildren<engine::rendering::Renderer>(), nullptr);
    // The path-finding mine's marker stands on the five foot nodes the ground check looks for.
    engine::GameObject& marker =
        InstantiateCourseTemplate(engine, "Prefabs/SkillEquipment/PathfindingAssist");
    for (const char* foot :
         {"Bottom - center", "Bottom-leftUp", "Bottom-leftDown", "Bottom-rightUp", "Bottom-rightDown"}) {
        EXPECT_NE(marker.transform().Find(foot), nullptr) << foot;
    }
}

TEST(PatrolPathTest, CreatePointsLaysOutNamedMarkedChildren) {
    kestrow::testing::EngineHarness harness;
    auto& patrol = engine::GameObject::Create("Route").AddComponent<PatrolPath>();
    patrol.transform().SetPosition({3, 0, 4});
    patrol.size = 3;
    patrol.CreatePoints();
    ASSERT_EQ(patrol.patrolPoints.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const engine::Transform* point = patrol.patrolPoints[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->gameObject().name(), std::to_string(i));
        EXPECT_EQ(point->parent(), &patrol.transform());
        EXPECT_EQ(point->position(), Vector3(3, 0, 4));
        ASSERT_EQ(point->childCount(), 1);
        EXPECT_EQ(point->GetChild(0).localScale(), Vector3::one() * 0.1f);
    }
    // Again: a fresh set of `size` points.
    patrol.size = 2;
    patrol.CreatePoints();
    EXPECT_EQ(patrol.patrolPoints.size(), 2u);
}

}  // namespace
}  // namespace kestrow::battle::testing
