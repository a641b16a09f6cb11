// Rigid bodies and character joints on the physics step, on the manual clock: a dynamic body
// falls and lands, a kinematic one stays with its transform, forces and explosions push, drag
// slows, and a two-bone ragdoll falls held by its joint. Also the engine's debug lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/DebugDraw.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/Template.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::physics::BoxCollider;
using engine::physics::CharacterJoint;
using engine::physics::ForceMode;
using engine::physics::Physics;
using engine::physics::RaycastHit;
using engine::physics::Rigidbody;

constexpr double kStep = 0.02;  // the default physics step

// Runs bodies on a fresh engine for each test. The helpers create objects in that engine's scene,
// and time passes only when a test asks for it.
class BodyDynamicsTest : public ::testing::Test {
protected:
    EngineHarness harness;

    // The object is placed before its body is added, so the body starts where the test wants it.
    // The box is 0.2 m on a side, which puts the centre of a crate lying on the floor at y = 0.1
    // and its top at 0.2.
    Rigidbody& Body(const std::string& name, const Vector3& at, bool withBox = true) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        if (withBox) {
            go.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        }
        return go.AddComponent<Rigidbody>();
    }
    // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and its underside at
    // -1.
    void Floor() {
        GameObject& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    }
    // Adding 0.5 before the cast rounds to the nearest frame count. Without it a quotient just
    // under a whole number would lose a frame: 9.9999 must give 10 frames, not 9.
    void Seconds(double seconds) { harness.StepFrames(static_cast<int>(seconds / kStep + 0.5), kStep); }
};

TEST_F(BodyDynamicsTest, DynamicBodyFallsLandsAndTheQueriesFindItWhereItIs) {
    Floor();
    Rigidbody& body = Body("Crate", {0, 2, 0});
    Seconds(0.5);
    // Half a second of free fall is 0.5 * 9.81 * 0.25 = 1.23 m. The test asks for 80% of that,
    // 0.98 m, so the crate must be below about 1.02; the margin leaves room for the error of
    // stepping.
    EXPECT_LT(body.transform().position().y, 2.0f - 0.5f * 9.81f * 0.25f * 0.8f);  // about g t² / 2
    EXPECT_LT(body.velocity().y, -3.0f);
    Seconds(2.0);
    EXPECT_NEAR(body.transform().position().y, 0.1f, 0.03f);  // resting on the floor
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    // The ray comes from above and meets the top face, 0.1 m over the resting centre.
    EXPECT_NEAR(hit.point.y, 0.2f, 0.03f);
}

// What a body's contacts told its object.
class BodyContactRecorder : public engine::Cloneable<BodyContactRecorder>,
                            public engine::physics::ICollisionReceiver {
public:
    void OnCollisionEnter(const engine::physics::Collision& c) override {
        ++entered;
        // A contact may come without an object, so the name is read only after the null check.
        other = c.gameObject != nullptr ? c.gameObject->name() : "";
        normal = c.normal;
    }
    void OnCollisionStay(const engine::physics::Collision&) override { ++stayed; }

    int entered = 0;
    int stayed = 0;
    std::string other;
    Vector3 normal;
};

TEST_F(BodyDynamicsTest, ALandingBodyIsToldOfItsContactOnceThenEachStepItLasts) {
    Floor();
    Rigidbody& body = Body("Crate", {0, 0.5f, 0});
    auto& contacts = body.gameObject().AddComponent<BodyContactRecorder>();
    Seconds(1.0);
    EXPECT_EQ(contacts.entered, 1);
    // The crate's underside starts 0.4 m above the floor and lands after about 0.29 s, or 15 of
    // the 50 steps. That leaves some 35 steps of contact, well over the 10 asked for.
    EXPECT_GT(contacts.stayed, 10);
    EXPECT_EQ(contacts.other, "Floor");
    // The normal points up, away from the floor and towards the body that is told.
    EXPECT_NEAR(contacts.normal.y, 1.0f, 1e-3f);
    // Lifted off the floor: the next touch is a new one.
    body.gameObject().SetActive(false);
    body.transform().SetPosition({0, 0.5f, 0});
    // These steps run while the crate is inactive, so the old contact is over before it returns.
    // The second landing then counts as an enter, not a stay.
    Seconds(0.1);
    body.gameObject().SetActive(true);
    Seconds(1.0);
    EXPECT_EQ(contacts.entered, 2);
}

TEST_F(BodyDynamicsTest, ABodyToldToIgnoreTheFloorFallsThroughIt) {
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& ground = floor.AddComponent<BoxCollider>();
    ground.size = {40, 1, 40};
    Rigidbody& body = Body("Crate", {0, 0.5f, 0});
    // The pair is named by its two colliders, so the test keeps the floor's box instead of calling
    // Floor().
    Physics::IgnoreCollision(*body.gameObject().GetComponent<BoxCollider>(), ground);
    Seconds(1.0);
    // A second of free fall is about 4.9 m. Below -1 the crate's centre is under the slab, not
    // just sunk into it.
    EXPECT_LT(body.transform().position().y, -1.0f);
}

TEST_F(BodyDynamicsTest, KinematicBodiesFollowTheirTransformAndIgnoreForces) {
    Rigidbody& body = Body("Bone", {0, 2, 0});
    body.SetIsKinematic(true);
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    Seconds(0.5);
    // Exact equality is meant: neither gravity nor the impulse may change a kinematic body's
    // position even slightly.
    EXPECT_EQ(body.transform().position(), Vector3(0, 2, 0));
    EXPECT_FALSE(body.isSimulated());
    body.transform().SetPosition({1, 2, 0});
    RaycastHit hit;
    // The box is only 0.2 m wide, so a ray at x = 1 would miss it if the collider had stayed at x
    // = 0.
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, Vector3::down(), hit));  // its collider is an ordinary one
    // Made dynamic, it falls from where the animation left it.
    body.SetIsKinematic(false);
    body.WakeUp();
    Seconds(0.2);
    EXPECT_TRUE(body.isSimulated());
    EXPECT_NEAR(body.transform().position().x, 1.0f, 1e-4f);
    // In 0.2 s the body falls about 0.2 m, to roughly 1.8.
    EXPECT_LT(body.transform().position().y, 1.9f);
}

TEST_F(BodyDynamicsTest, ForcesImpulsesExplosionsAndDrag) {
    struct Case {
        const char* what;
        float drag;
        Vector3 start;
        // A plain function pointer, so the lambdas in the table capture nothing and get the body
        // as their argument.
        void (*push)(Rigidbody&);
        float speedX;  // after one step, without gravity
    };
    const Case cases[] = {
        {"impulse of 2 on mass 2",
         0.0f,
         {0, 0, 0},
         [](Rigidbody& b) {
             // An impulse is divided by the mass: 2 / 2 = 1 m/s.
             b.AddForce({2, 0, 0}, ForceMode::Impulse);
         },
         1.0f},
        {"velocity change",
         0.0f,
         {0, 0, 0},
         [](Rigidbody& b) {
             // A velocity change ignores the mass of 2, so the full 3 m/s arrives.
             b.AddForce({3, 0, 0}, ForceMode::VelocityChange);
         },
         3.0f},
        {"force for a step",
         0.0f,
         {0, 0, 0},
         [](Rigidbody& b) {
             // With no mode given the push is a force, acting for one step: 100 / 2 * 0.02 = 1
             // m/s.
             b.AddForce({100, 0, 0});
         },
         100.0f / 2.0f * 0.02f},
        // 1 m from the blast of radius 4: three quarters of the push.
        {"explosion inside",
         0.0f,
         {1, 0, 0},
         [](Rigidbody& b) {
             // The strength falls off in a straight line with distance: 8 * (1 - 1/4) = 6. The
             // body lies on the x axis, so the whole push goes along x.
             b.AddExplosionForce(8.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
         },
         6.0f},
        {"explosion beyond its radius",
         0.0f,
         {5, 0, 0},
         [](Rigidbody& b) {
             b.AddExplosionForce(8.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
         },
         0.0f},
        // Drag 10 takes a fifth of the speed in a 0.02 s step.
        {"drag",
         10.0f,
         {0, 0, 0},
         [](Rigidbody& b) {
             // One step of drag leaves 5 * (1 - 10 * 0.02) = 4 m/s.
             b.AddForce({5, 0, 0}, ForceMode::VelocityChange);
         },
         4.0f},
    };
    for (const Case& c : cases) {
        // The bodies get no box, so no contact can disturb the speeds.
        Rigidbody& body = Body(c.what, c.start, false);
        body.mass = 2.0f;
        body.drag = c.drag;
        body.SetUseGravity(false);
        engine::physics::PhysicsWorld& world = harness.engine().physics();
        world.StepBodies(0.02f);  // taken up by the step
        c.push(body);
        // Exactly one step follows the push. A second one would apply the drag again and give 3.2
        // instead of 4.
        world.StepBodies(0.02f);
        EXPECT_NEAR(body.velocity().x, c.speedX, 1e-3f) << c.what;
        // The body goes at once, so the next case starts in a world without it.
        engine::Object::DestroyImmediate(&body.gameObject());
    }
}

TEST_F(BodyDynamicsTest, RagdollFallsHeldByItsJoint) {
    Floor();
    // A pelvis with a thigh hanging 0.4 m below it, joined at the hip (the top of the thigh).
    Rigidbody& pelvis = Body("Bip002 Pelvis", {0, 2, 0});
    GameObject& thighObject = GameObject::Create("Bip002 L Thigh");
    thighObject.transform().SetParent(&pelvis.transform());
    // The offset is local to the pelvis, which puts the thigh's centre at y = 1.6 in the world.
    thighObject.transform().SetLocalPosition({0, -0.4f, 0});
    thighObject.AddComponent<BoxCollider>().size = {0.1f, 0.4f, 0.1f};
    Rigidbody& thigh = thighObject.AddComponent<Rigidbody>();
    CharacterJoint& hip = thighObject.AddComponent<CharacterJoint>();
    hip.connectedBody = engine::Handle<Rigidbody>(&pelvis);
    // The anchor is in the thigh's own space: 0.2 m above its centre, at world y = 1.8. Seen from
    // the pelvis the same point is (0, -0.2, 0), which the gap check below relies on.
    hip.anchor = {0, 0.2f, 0};
    // A hit box of the same model stays out of the fall.
    GameObject& box = GameObject::Create("Box_body");
    box.transform().SetParent(&pelvis.transform());
    box.transform().SetLocalPosition({0, -0.3f, 0});
    // This box spans y = 1.45 to 1.95 and overlaps both bones. If it took part, it would push them
    // apart at the start.
    box.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};

    pelvis.SetIsKinematic(true);
    thigh.SetIsKinematic(true);
    Seconds(0.2);
    // While both bodies are kinematic the joint has nothing to hold; it takes hold once they are
    // dynamic.
    EXPECT_FALSE(hip.isHolding());
    EXPECT_EQ(thigh.transform().position(), Vector3(0, 1.6f, 0));

    pelvis.SetIsKinematic(false);
    thigh.SetIsKinematic(false);
    // Only the pelvis is pushed sideways, so the thigh can follow only through the joint. Falling
    // side by side, the two would keep their distance even without it.
    pelvis.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    Seconds(0.4);
    EXPECT_TRUE(hip.isHolding());
    EXPECT_LT(pelvis.transform().position().y, 1.5f);
    // Takes the hip point from each bone's side into the world and measures the distance between
    // the two. A perfect joint gives 0; the solver is allowed 3 cm.
    auto hipGap = [&] {
        return (pelvis.transform().TransformPoint({0, -0.2f, 0}) -
                thigh.transform().TransformPoint(hip.anchor))
            .magnitude();
    };
    EXPECT_LT(hipGap(), 0.03f);
    Seconds(2.0);
    EXPECT_LT(hipGap(), 0.03f);
    EXPECT_LT(pelvis.transform().position().y, 0.5f);  // down on the floor
    // The thigh's centre may sink slightly below the floor's top but must not fall through.
    EXPECT_GT(thigh.transform().position().y, -0.05f);

    // Back to kinematic: the joint lets go and the bodies stay where they fell.
    const Vector3 fallen = pelvis.transform().position();
    pelvis.SetIsKinematic(true);
    thigh.SetIsKinematic(true);
    Seconds(0.2);
    EXPECT_FALSE(hip.isHolding());
    EXPECT_EQ(pelvis.transform().position(), fallen);
}

TEST_F(BodyDynamicsTest, DestroyingABodysColliderMidFallLeavesNothingBehind) {
    Rigidbody& body = Body("Crate", {0, 2, 0});
    Seconds(0.1);
    // The collider is destroyed while the simulation is using it. The ray must miss at once, with
    // no step in between to tidy up.
    engine::Object::DestroyImmediate(body.GetComponent<BoxCollider>());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    Seconds(0.1);
    EXPECT_TRUE(body.isSimulated());  // falls on as a bare body
}

TEST_F(BodyDynamicsTest, ARagdollTemplateReadsItsBodiesJointsRenderersAndLight) {
    // The ids are shared by objects and components: 1 is the pelvis object, 2 its Rigidbody. The
    // joint's reference to 2 therefore has to resolve to a component.
    constexpr const char* kRagdollTemplate = R"({"template": 1, "root": {"name": "Body", "children": [
      {"id": 1, "name": "Bip002 Pelvis", "components": [
         {"type": "BoxCollider", "enabled": false, "fields": {"size": [0.3, 0.2, 0.2]}},
         {"type": "Rigidbody", "id": 2, "fields": {"mass": 10, "isKinematic": true, "drag": 0.3}}],
       "children": [{"name": "Bip002 L Thigh", "transform": {"localPosition": [0, -0.4, 0]}, "components": [
         {"type": "Rigidbody", "fields": {"isKinematic": true, "angularDrag": 1}},
         {"type": "CharacterJoint", "fields": {"connectedBody": {"ref": 2}, "anchor": [0, 0.2, 0],
                                               "swing1Limit": 30, "lowTwistLimit": -10}}]}]},
      {"name": "Mesh", "components": [{"type": "SkinnedMeshRenderer", "fields": {"quality": 2,
                                                                                 "shadowCastingMode": 0}}]},
      {"name": "Flash", "components": [{"type": "Light", "enabled": false, "fields": {"range": 3}}]}]}})";
    auto& types = harness.engine().templateTypes();
    GameObject& templ = engine::templates::ReadTemplate(kRagdollTemplate, "Battle/Heroes/Ragdoll", types);
    GameObject& body = engine::Object::Instantiate(templ);
    Transform& pelvis = *body.transform().Find("Bip002 Pelvis");
    Transform& thigh = *body.transform().Find("Bip002 Pelvis/Bip002 L Thigh");
    auto* pelvisBody = pelvis.gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(pelvisBody, nullptr);
    EXPECT_TRUE(pelvisBody->isKinematic());
    EXPECT_FLOAT_EQ(pelvisBody->mass, 10.0f);
    EXPECT_FLOAT_EQ(pelvisBody->drag, 0.3f);
    const auto* hip = thigh.gameObject().GetComponent<CharacterJoint>();
    ASSERT_NE(hip, nullptr);
    EXPECT_EQ(hip->connectedBody.Get(), pelvisBody);  // the copy's own pelvis, not the template's
    EXPECT_FLOAT_EQ(hip->swing1Limit, 30.0f);
    EXPECT_FLOAT_EQ(hip->lowTwistLimit, -10.0f);
    const auto* skin =
        body.transform().Find("Mesh")->gameObject().GetComponent<engine::rendering::SkinnedMeshRenderer>();
    // The file holds enum values as numbers: 2 reads as Bone2 and, below, 0 as Off.
    EXPECT_EQ(skin->quality, engine::rendering::SkinQuality::Bone2);
    EXPECT_EQ(skin->shadowCastingMode, engine::rendering::ShadowCastingMode::Off);
    const auto* flash = body.transform().Find("Flash")->gameObject().GetComponent<engine::rendering::Light>();
    EXPECT_FALSE(flash->enabled());
    EXPECT_FLOAT_EQ(flash->range, 3.0f);
    Seconds(0.2);
    // The pelvis has no transform in the template and sits at the origin, so the thigh's world
    // position equals its local offset.
    EXPECT_EQ(thigh.position(), Vector3(0, -0.4f, 0));  // kinematic: stays with the model
}

TEST_F(BodyDynamicsTest, DebugLinesOfAFrameAreShownAfterIt) {
    auto& draw = engine::rendering::DebugDraw::Of(harness.engine());
    draw.DrawRect({10, 20, 30, 40}, engine::Color::red());
    // Lines asked for during a frame are held back until that frame ends.
    EXPECT_TRUE(draw.shownLines().empty());
    harness.Step();
    ASSERT_EQ(draw.shownLines().size(), 4u);
    // The rectangle is x, y, width, height, so its second side runs down the right edge: x = 10 +
    // 30 = 40, from y = 20 to 20 + 40 = 60.
    EXPECT_EQ(draw.shownLines()[1].from, engine::Vector2(40, 20));
    EXPECT_EQ(draw.shownLines()[1].to, engine::Vector2(40, 60));
    harness.Step();  // nothing asked for: nothing shown
    EXPECT_TRUE(draw.shownLines().empty());
}

}  // namespace
}  // namespace kestrow::testing
