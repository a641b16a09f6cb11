#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::physics::BoxCollider;
using engine::physics::CapsuleCollider;
using engine::physics::Collider;
using engine::physics::Mesh;
using engine::physics::MeshCollider;
using engine::physics::Physics;
using engine::physics::QueryTriggerInteraction;
using engine::physics::RaycastHit;
using engine::physics::SphereCollider;
using ::testing::ElementsAre;

constexpr float kNear = 1e-3f;
constexpr int kWalls = 8;
constexpr int kPlayers = 9;

// Named boxes and spheres on layers; the queries answer with names so a failure shows what was hit.
class PhysicsTest : public ::testing::Test {
protected:
    EngineHarness harness;

    template <class C>
    C& Add(const std::string& name, const Vector3& at, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.SetLayer(layer);
        return go.AddComponent<C>();
    }
    BoxCollider& Box(const std::string& name, const Vector3& at, const Vector3& size, int layer = 0) {
        BoxCollider& box = Add<BoxCollider>(name, at, layer);
        box.size = size;
        return box;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* c : colliders) {
            names.push_back(c->gameObject().name());
        }
        return names;
    }
    static std::string Name(const RaycastHit& hit) {
        return hit.collider ? hit.collider->gameObject().name() : "";
    }
};

TEST_F(PhysicsTest, RaysReportTheNearestColliderOnTheirLayers) {
    Box("wall", Vector3(0, 0, 10), Vector3(4, 4, 1), kWalls);
    Add<SphereCollider>("player", Vector3(0, 0, 5), kPlayers).radius = 1.0f;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(Name(hit), "player");
    EXPECT_NEAR(hit.distance, 4.0f, kNear);
    EXPECT_NEAR(hit.point.z, 4.0f, kNear);
    EXPECT_NEAR(hit.normal.z, -1.0f, kNear);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    // The mask leaves the player out; a short ray reaches nothing.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, 1 << kWalls));
    EXPECT_EQ(Name(hit), "wall");
    EXPECT_NEAR(hit.distance, 9.5f, kNear);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 3.9f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit));

    // Every collider on the ray, nearest first; a line stops at its end point.
    std::vector<std::string> all;
    for (const RaycastHit& h : Physics::RaycastAll(Vector3::zero(), Vector3::forward())) {
        all.push_back(Name(h));
    }
    EXPECT_THAT(all, ElementsAre("player", "wall"));
    EXPECT_TRUE(Physics::Linecast(Vector3(0, 0, 20), Vector3(0, 0, 7), hit));
    EXPECT_EQ(Name(hit), "wall");
    EXPECT_NEAR(hit.point.z, 10.5f, kNear);
    EXPECT_FALSE(Physics::Linecast(Vector3(0, 0, 20), Vector3(0, 0, 11), hit));

    // A mesh crossed at two faces is one hit, its nearer face; a reused list holds only this ray's.
    auto mesh = std::make_shared<Mesh>();
    for (const float z : {8.0f, 7.0f}) {
        const int first = static_cast<int>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {{-1, -1, z}, {3, -1, z}, {3, 1, z}, {-1, 1, z}});
        mesh->triangles.insert(mesh->triangles.end(),
                               {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    Add<MeshCollider>("screens", Vector3::zero()).sharedMesh = mesh;
    std::vector<RaycastHit> hits(3);
    harness.engine().physics().RaycastAll(Vector3::zero(), Vector3::forward(), 100.0f, ~0,
                                          QueryTriggerInteraction::UseGlobal, hits);
    std::vector<std::pair<std::string, float>> found;
    for (const RaycastHit& h : hits) {
        found.emplace_back(Name(h), std::round(h.distance * 100.0f) / 100.0f);
    }
    EXPECT_THAT(found, ElementsAre(std::pair<std::string, float>("player", 4.0f),
                                   std::pair<std::string, float>("screens", 7.0f),
                                   std::pair<std::string, float>("wall", 9.5f)));
    harness.engine().physics().RaycastAll(Vector3(0, 50, 0), Vector3::up(), 100.0f, ~0,
                                          QueryTriggerInteraction::UseGlobal, hits);
    EXPECT_TRUE(hits.empty());
}

// A model's hit boxes are children on their own layer: a ray masked to that layer finds the box,
// not the model's body, and names the model's root.
TEST_F(PhysicsTest, AMaskedRayFindsAHitBoxAndItsModelRoot) {
    constexpr int kHitBoxes = 10;
    constexpr int kShots = (1 << 0) | (1 << kHitBoxes);
    GameObject& model = GameObject::Create("model");
    model.SetLayer(kPlayers);
    model.transform().SetPosition(Vector3(0, 0, 5));
    model.AddComponent<CapsuleCollider>();
    GameObject& bones = GameObject::Create("bones", &model.transform());
    GameObject& head = GameObject::Create("Box_head", &bones.transform());
    head.SetLayer(kHitBoxes);
    head.transform().SetLocalPosition(Vector3(0, 1.7f, 0));
    head.AddComponent<BoxCollider>().size = Vector3(0.3f, 0.3f, 0.3f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1.7f, 0), Vector3::forward(), hit, 100.0f, kShots));
    EXPECT_EQ(Name(hit), "Box_head");
    EXPECT_EQ(hit.rootObject(), &model);
    EXPECT_NEAR(hit.point.z, 4.85f, 0.01f);  // the shape's margin rounds a small box's faces a little
    // Unmasked, the body's capsule is reached first and is its own root.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1.0f, 0), Vector3::forward(), hit));
    EXPECT_EQ(Name(hit), "model");
    EXPECT_EQ(hit.rootObject(), &model);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1.0f, 0), Vector3::forward(), hit, 100.0f, kShots));

    engine::Object::DestroyImmediate(&model);
    EXPECT_EQ(hit.rootObject(), nullptr);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsAndLeaveWhenDisabledOrDestroyed) {
    BoxCollider& box = Box("crate", Vector3(0, 0, 5), Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));

    // Moved, turned and scaled: the next query sees the new placement and size.
    box.transform().SetPosition(Vector3(3, 0, 5));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    box.transform().SetLocalScale(Vector3(8, 1, 1));
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, kNear);
    box.center = Vector3(0, 0, 1);  // one unit further along z
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 5.5f, kNear);

    // A hit box on a bone follows the model's root: turned and scaled from above, between queries.
    GameObject& model = GameObject::Create("model");
    model.transform().SetPosition(Vector3(0, 10, 0));
    GameObject& bone = GameObject::Create("bone", &model.transform());
    bone.transform().SetLocalPosition(Vector3(0, 0, 5));
    bone.AddComponent<BoxCollider>();
    const Vector3 up(0, 10, 0);
    ASSERT_TRUE(Physics::Raycast(up, Vector3::forward(), hit));
    EXPECT_EQ(Name(hit), "bone");
    model.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(Physics::Raycast(up, Vector3::forward(), hit));
    ASSERT_TRUE(Physics::Raycast(up, Vector3::right(), hit));
    EXPECT_NEAR(hit.distance, 4.5f, kNear);
    // Stretched along the model's x, which the turn laid along the world's z.
    ASSERT_TRUE(Physics::Raycast(up + Vector3(5, 0, -3), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 2.5f, kNear);
    model.transform().SetLocalScale(Vector3(2, 1, 1));
    ASSERT_TRUE(Physics::Raycast(up + Vector3(5, 0, -3), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 2.0f, kNear);
    engine::Object::DestroyImmediate(&model);

    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    box.SetEnabled(true);
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    box.gameObject().SetActive(true);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    engine::Object::DestroyImmediate(&box.gameObject());
    EXPECT_FALSE(hit.collider);  // the hit's handle reads empty once its collider is gone
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(harness.engine().physics().colliderCount(), 0);

    // Templates are outside every scene: their colliders are never found; their copies are.
    GameObject& prefab = GameObject::CreateTemplate("crate");
    prefab.AddComponent<SphereCollider>();
    prefab.transform().SetPosition(Vector3(0, 0, 5));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    engine::Object::Instantiate(prefab);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
}

TEST_F(PhysicsTest, TriggersCountOnlyWhenTheQueryAsks) {
    Box("zone", Vector3(0, 0, 5), Vector3::one()).isTrigger = true;
    RaycastHit hit;
    EXPECT_TRUE(
        Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));  // the global default hits triggers
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_TRUE(Physics::CheckBox(Vector3(0, 0, 5), Vector3::one(), Quaternion::identity(),
                                  Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::CheckBox(Vector3(0, 0, 5), Vector3::one()));
}

TEST_F(PhysicsTest, SphereAndCapsuleCastsStopWhereTheShapeTouches) {
    Box("wall", Vector3(0, 0, 10), Vector3(10, 10, 1), kWalls);
    Box("post", Vector3(1.5f, 0, 5), Vector3::one(), kPlayers);

    RaycastHit hit;
    // A thin ray passes beside the post; a sphere of radius 1.2 catches its edge at x = 1.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(Name(hit), "wall");
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 1.2f, Vector3::forward(), hit));
    EXPECT_EQ(Name(hit), "post");
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit, 100.0f, 1 << kWalls));
    EXPECT_EQ(Name(hit), "wall");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);  // the sphere's front touches the face at z = 9.5
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);

    // A standing capsule from y = -1 to y = 1 swept sideways into the post.
    ASSERT_TRUE(Physics::CapsuleCast(Vector3(-3, -1, 5), Vector3(-3, 1, 5), 0.5f, Vector3::right(), hit));
    EXPECT_EQ(Name(hit), "post");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-2f);
    EXPECT_FALSE(
        Physics::CapsuleCast(Vector3(-3, -1, 5), Vector3(-3, 1, 5), 0.5f, Vector3::right(), hit, 3.0f));
}

TEST_F(PhysicsTest, OverlapsFindTouchingCollidersOfEveryShape) {
    Box("box", Vector3(0, 0, 0), Vector3(2, 2, 2));
    Add<SphereCollider>("ball", Vector3(5, 0, 0)).radius = 1.0f;
    CapsuleCollider& capsule = Add<CapsuleCollider>("pillar", Vector3(10, 0, 0));
    capsule.direction = 1;  // along y: reaches y = ±1
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-50, 0, -50}, {50, 0, -50}, {0, 0, 50}};
    mesh->triangles = {0, 2, 1};
    GameObject& floor = GameObject::Create("floor");
    floor.transform().SetPosition(Vector3(0, -5, 0));
    floor.AddComponent<MeshCollider>().sharedMesh = mesh;

    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(2.5f, 0, 0), 1.6f)), ElementsAre("box", "ball"));
    EXPECT_THAT(Names(Physics::OverlapSphere(Vector3(2.5f, 0, 0), 0.4f)), ElementsAre());
    EXPECT_THAT(Names(Physics::OverlapBox(Vector3(10, 1.4f, 0), Vector3(0.5f, 0.5f, 0.5f))),
                ElementsAre("pillar"));
    EXPECT_THAT(Names(Physics::OverlapBox(Vector3(10, 1.6f, 0), Vector3(0.5f, 0.5f, 0.5f))), ElementsAre());
    // A box turned 45 degrees reaches further along x than its half extent.
    EXPECT_THAT(
        Names(Physics::OverlapBox(Vector3(-2.3f, 0, 0), Vector3(1, 1, 1), Quaternion::Euler(0, 0, 45))),
        ElementsAre("box"));
    EXPECT_THAT(Names(Physics::OverlapCapsule(Vector3(0, -3, 0), Vector3(5, -3, 0), 2.1f)),
                ElementsAre("box", "ball", "floor"));
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, -4.5f, 0), 1.0f));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 10, 3), Vector3::down(), hit, 100.0f, Physics::kAllLayers));
    EXPECT_EQ(Name(hit), "floor");
    EXPECT_NEAR(hit.distance, 15.0f, kNear);

    // A mesh with broken indexes keeps its good triangles; one with none is not in the world.
    auto broken = std::make_shared<Mesh>();
    broken->vertices = {{0, 0, 0}};
    broken->triangles = {0, 7, -1, 0};
    floor.GetComponent<MeshCollider>()->sharedMesh = broken;
    EXPECT_FALSE(Physics::Raycast(Vector3(3, 10, 3), Vector3::down(), hit));
}

TEST_F(PhysicsTest, CastsPassWhatTheyStartIn) {
    Box("room", Vector3(0, 0, 0), Vector3(4, 4, 4));
    Box("wall", Vector3(0, 0, 10), Vector3(4, 4, 1));
    RaycastHit hit;
    const struct {
        const char* name;
        std::function<bool()> cast;
        float distance;
    } cases[] = {
        {"ray from inside", [&] { return Physics::Raycast(Vector3::zero(), Vector3::forward(), hit); }, 9.5f},
        {"sphere inside", [&] { return Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit); },
         9.0f},
        // Half out of the room's back face at z = -2: the room is not hit, the wall is.
        {"sphere across a face",
         [&] { return Physics::SphereCast(Vector3(0, 0, -2.2f), 0.5f, Vector3::forward(), hit); }, 11.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.cast());
        EXPECT_EQ(Name(hit), "wall");
        EXPECT_NEAR(hit.distance, c.distance, 1e-2f);
    }
}

}  // namespace
}  // namespace kestrow::testing
