/*
 * Checks that a tree of game objects survives the trip through template text, and that text which
 * breaks the format is refused with the place named. The fixture registers Turret with the
 * engine's template types, which is what lets WriteTemplate and ReadTemplate handle its fields by
 * name. The usual path runs from a built tree or a JSON literal through ReadTemplate to a template
 * object, then through Instantiate to a copy whose references and shared assets are examined.
 * Several tests then write the result and read it again. Refusals come as TemplateError, and the
 * table of bad templates also compares the world's object count before and after.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/detail/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/Template.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::Vector3;
using engine::physics::SphereCollider;
namespace tpl = engine::templates;

// The values leave a gap: Burst is second in order but has the value 3, so storing a position in
// place of the value would show up in the round trip.
enum class FireMode { Single = 0, Burst = 3 };

// A game component with a field of every kind a template carries.
struct Turret : engine::Cloneable<Turret> {
    // These initial values are what a field keeps when the template text leaves it out;
    // ReadsWhatItLeavesOutAsDefaults relies on 10 here.
    float range = 10.0f;
    int ammo = 5;
    bool armed = false;
    std::string label;
    FireMode mode = FireMode::Single;
    Color tint = Color::white();
    // Handles to a whole object, to one component and to a list of transforms are three separate
    // cases: a reference has to resolve to the right kind of target, not just to a known id.
    Handle<GameObject> barrel;
    Handle<SphereCollider> sensor;
    std::vector<Handle<Transform>> waypoints;
    tpl::AssetRef model;
};

// GoogleTest builds a new fixture for each test, so the registration below is repeated against
// that test's own harness.
class TemplateTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so types() can reach the harness although
    // it is declared further down. The strings are the keys used under "fields" in the JSON, so
    // renaming one breaks the literals and expected messages below.
    TemplateTest() {
        types()
            .Add<Turret>("Turret")
            .Field("range", &Turret::range)
            .Field("ammo", &Turret::ammo)
            .Field("armed", &Turret::armed)
            .Field("label", &Turret::label)
            .Field("mode", &Turret::mode)
            .Field("tint", &Turret::tint)
            .Field("barrel", &Turret::barrel)
            .Field("sensor", &Turret::sensor)
            .Field("waypoints", &Turret::waypoints)
            .Field("model", &Turret::model);
    }

    EngineHarness harness;
    tpl::TemplateTypes& types() { return harness.engine().templateTypes(); }
    // Meant for comparing before and after: a refused read must leave this count as it was.
    std::size_t objects() { return harness.engine().world().objectCount(); }

    // A turret with a barrel, a sensor sphere and two waypoints, each reference inside the tree.
    GameObject& BuildTurret() {
        // Only the root is made as a template; the children come from plain Create and belong to
        // it through their parent transform.
        GameObject& root = GameObject::CreateTemplate("Turret");
        root.SetTag("Enemy");
        root.SetLayer(9);
        GameObject& barrel = GameObject::Create("Barrel", &root.transform());
        barrel.transform().SetLocalPosition(Vector3(0, 1.5f, 0.25f));
        barrel.transform().SetLocalEulerAngles(Vector3(0, 90, 0));
        barrel.transform().SetLocalScale(Vector3(1, 1, 2));
        GameObject& sensor = GameObject::Create("Sensor", &root.transform());
        // The object is inactive and its collider is disabled as well, two separate flags that
        // must both come through the text. The copy is checked for each of them.
        sensor.SetActive(false);
        auto& sphere = sensor.AddComponent<SphereCollider>();
        sphere.radius = 6.0f;
        sphere.isTrigger = true;
        sphere.SetEnabled(false);
        auto& turret = root.AddComponent<Turret>();
        turret.range = 42.5f;
        // A negative count, quotes and a non-ASCII letter in the label, and an enum value other
        // than the default each try a different part of the text encoding. The colour parts are
        // exact binary fractions, so they bring no rounding of their own.
        turret.ammo = -3;
        turret.armed = true;
        turret.label = "north \"gate\" é";
        turret.mode = FireMode::Burst;
        turret.tint = Color(0.25f, 0.5f, 0.75f, 1.0f);
        turret.barrel = barrel.GetHandle();
        turret.sensor = &sphere;
        // One waypoint points at a child and the other back up at the root that owns the
        // component, so references have to work in both directions through the tree.
        turret.waypoints = {&barrel.transform(), &root.transform()};
        turret.model = {"Models/Turret"};
        return root;
    }
};

TEST_F(TemplateTest, RoundTripsAndItsCopiesReferToThemselves) {
    GameObject& original = BuildTurret();
    // The text is kept as the yardstick: the template read back and the renamed copy are both
    // written again and compared with it.
    const std::string text = tpl::WriteTemplate(original, types());

    GameObject& read = tpl::ReadTemplate(text, "Prefabs/Turret", types());
    EXPECT_TRUE(read.isTemplate());
    EXPECT_EQ(tpl::WriteTemplate(read, types()), text);  // write, read, write: the same text

    GameObject& copy = engine::Object::Instantiate(read);
    const Turret& turret = *copy.GetComponent<Turret>();
    // The lookup is guarded so that a missing child gives a null pointer, which the assertion
    // below reports, where a direct dereference would crash the test.
    GameObject* barrel =
        copy.transform().Find("Barrel") ? &copy.transform().Find("Barrel")->gameObject() : nullptr;
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(turret.barrel.Get(), barrel);  // into the copy, not the template
    EXPECT_EQ(turret.sensor.Get(),
              copy.transform().Find("Sensor")->gameObject().GetComponent<SphereCollider>());
    ASSERT_EQ(turret.waypoints.size(), 2u);
    EXPECT_EQ(turret.waypoints[0].Get(), &barrel->transform());
    EXPECT_EQ(turret.waypoints[1].Get(), &copy.transform());
    EXPECT_EQ(turret.model.path, "Models/Turret");
    EXPECT_EQ(turret.mode, FireMode::Burst);
    EXPECT_EQ(turret.label, "north \"gate\" é");
    EXPECT_EQ(copy.tag(), "Enemy");
    EXPECT_EQ(copy.layer(), 9);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(barrel->transform().localScale(), Vector3(1, 1, 2));
    // The angle is compared with a tolerance, while the scale above must match exactly.
    EXPECT_NEAR(barrel->transform().localEulerAngles().y, 90.0f, 1e-3f);
    const GameObject& sensor = copy.transform().Find("Sensor")->gameObject();
    EXPECT_FALSE(sensor.activeSelf());
    EXPECT_FALSE(sensor.GetComponent<SphereCollider>()->enabled());

    // The copy writes as the template did, under its own name.
    copy.SetName("Turret");
    // The name is part of the text, hence the renaming first. Equal text also shows that the ids
    // written depend on the tree and not on which objects happen to fill it: template and copy are
    // different objects.
    EXPECT_EQ(tpl::WriteTemplate(copy, types()), text);
}

TEST_F(TemplateTest, WritingKeepsOnlyWhatTheTreeHolds) {
    // The player is alive, so the handle is valid; it is written as null purely because its target
    // lies outside the tree.
    GameObject& outside = GameObject::Create("Player");
    GameObject& root = GameObject::CreateTemplate("Mine");
    root.AddComponent<Turret>().barrel = outside.GetHandle();  // no id inside the tree
    const tpl::Json json = tpl::WriteTemplateJson(root, types());
    // Index 0 is the Turret, the first component added. The transform is not counted here, as it
    // has its own key beside "components".
    EXPECT_TRUE(json["root"]["components"][0]["fields"]["barrel"].is_null());

    // Added after the Turret, it becomes component 1, which is the index the message below must
    // give.
    struct Unregistered : engine::Cloneable<Unregistered> {};
    root.AddComponent<Unregistered>();
    try {
        tpl::WriteTemplate(root, types());
        // FAIL returns from the test, so reaching it means that no exception came. The try block
        // is used because the message itself is examined.
        FAIL() << "an unregistered component was written";
    } catch (const tpl::TemplateError& e) {
        EXPECT_THAT(e.what(),
                    ::testing::HasSubstr("/root/components/1: component Unregistered is not registered"));
    }
}

// Two levels of omission are covered: the Turret gives ammo alone, so 7 replaces the initial 5
// while range stays 10, and the BoxCollider has no "fields" key at all. The root also gives no
// tag, id or transform.
TEST_F(TemplateTest, ReadsWhatItLeavesOutAsDefaults) {
    GameObject& go = tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Bare", "components": [
        {"type": "Turret", "fields": {"ammo": 7}}, {"type": "BoxCollider"}]}})",
                                       "bare", types());
    EXPECT_EQ(go.name(), "Bare");
    EXPECT_EQ(go.tag(), "Untagged");
    EXPECT_EQ(go.GetComponent<Turret>()->ammo, 7);
    EXPECT_EQ(go.GetComponent<Turret>()->range, 10.0f);
    EXPECT_EQ(go.GetComponent<engine::physics::BoxCollider>()->size, Vector3::one());
}

TEST_F(TemplateTest, ClipsAndMaterialsAreReadInlineAndSharedByCopies) {
    GameObject& go = tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Statue", "components": [
        {"type": "AudioSource", "fields": {"clip": {"name": "Stone", "length": 1.5, "channels": 1}}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"name": "Skin", "shader": "Toon"}, null]}},
        {"type": "Animation", "fields": {"wrapMode": 2, "clips": [{"name": "idle", "length": 2, "loop": true}]}}]}})",
                                       "statue", types());
    const auto* source = go.GetComponent<engine::audio::AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, "Stone");
    EXPECT_FLOAT_EQ(source->clip->length, 1.5f);
    EXPECT_EQ(source->clip->channels, 1);
    const auto* renderer = go.GetComponent<engine::rendering::MeshRenderer>();
    // The null entry keeps its slot, so the list has two places; dropping it would shift the
    // materials that follow.
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterials()[0]->name, "Skin");
    EXPECT_EQ(renderer->sharedMaterials()[0]->shader()->name(), "Toon");
    auto* animation = go.GetComponent<engine::animation::Animation>();
    ASSERT_NE((*animation)["idle"], nullptr);
    EXPECT_TRUE((*animation)["idle"]->clip->loop);

    GameObject& copy = engine::Object::Instantiate(go);
    // These compare pointers, not contents: the copy must hold the very same clip and material
    // objects as the template.
    EXPECT_EQ(copy.GetComponent<engine::audio::AudioSource>()->clip, source->clip);
    EXPECT_EQ(copy.GetComponent<engine::rendering::MeshRenderer>()->sharedMaterials()[0],
              renderer->sharedMaterials()[0]);

    // What is written reads back the same.
    GameObject& again = tpl::ReadTemplate(tpl::WriteTemplate(go, types()), "again", types());
    // A second read creates its own assets, so values are compared here and not pointers.
    EXPECT_FLOAT_EQ(again.GetComponent<engine::audio::AudioSource>()->clip->length, 1.5f);
    EXPECT_EQ(again.GetComponent<engine::rendering::MeshRenderer>()->sharedMaterials()[0]->name, "Skin");
    EXPECT_NE((*again.GetComponent<engine::animation::Animation>())["idle"], nullptr);
}

TEST_F(TemplateTest, APostProcessingVolumesProfileIsReadInlineAndWrittenBack) {
    GameObject& go = tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Lens", "components": [
        {"type": "PostProcessLayer"}, {"type": "PostProcessVolume", "fields": {"profile": {"name": "Dusk"}}}]}})",
                                       "lens", types());
    const auto* volume = go.GetComponent<engine::rendering::PostProcessVolume>();
    ASSERT_TRUE(volume->profile);
    EXPECT_EQ(volume->profile->name, "Dusk");
    EXPECT_NE(go.GetComponent<engine::rendering::PostProcessLayer>(), nullptr);
    // As with clips and materials, the copy points at the template's profile, so a change made to
    // it through one would be seen through the other.
    EXPECT_EQ(engine::Object::Instantiate(go).GetComponent<engine::rendering::PostProcessVolume>()->profile,
              volume->profile);
    GameObject& again = tpl::ReadTemplate(tpl::WriteTemplate(go, types()), "again", types());
    EXPECT_EQ(again.GetComponent<engine::rendering::PostProcessVolume>()->profile->name, "Dusk");
    // A bare string is refused even though it matches the name of a profile read above: the
    // profile has to be given as an object.
    EXPECT_THROW(tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Bad", "components": [
        {"type": "PostProcessVolume", "fields": {"profile": "Dusk"}}]}})",
                                   "bad", types()),
                 tpl::TemplateError);
}

TEST_F(TemplateTest, AParticleSystemsSpriteSheetIsReadWithItsEmptyEntriesAndWrittenBack) {
    GameObject& go = tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Sparks", "components": [
        {"type": "ParticleSystem", "fields": {"textureSheetAnimation": {"enabled": true, "sprites": [
            {"name": "spark"}, null, {"name": "ember", "uv": [[0, 0], [0.5, 0], [0.5, 0.5], [0, 0.5]]}]}}}]}})",
                                       "sparks", types());
    // This is a reference into the template's own component, not a copy, so the check after
    // SetSprite below sees the template's present state.
    const auto& sheet = go.GetComponent<engine::effects::ParticleSystem>()->textureSheetAnimation;
    EXPECT_TRUE(sheet.enabled);
    ASSERT_EQ(sheet.spriteCount(), 3);
    EXPECT_EQ(sheet.GetSprite(0)->name, "spark");
    EXPECT_TRUE(sheet.GetSprite(0)->uv.empty());
    // The empty entry counts towards the three sprites and keeps "ember" at index 2. Without it
    // the later indices would move down by one.
    EXPECT_EQ(sheet.GetSprite(1), nullptr);
    ASSERT_EQ(sheet.GetSprite(2)->uv.size(), 4u);
    EXPECT_FLOAT_EQ(sheet.GetSprite(2)->uv[2].y, 0.5f);

    // A copy's entry changes alone.
    auto& copy = *engine::Object::Instantiate(go).GetComponent<engine::effects::ParticleSystem>();
    // Instantiate has to give the copy its own sprite list; with a shared one, clearing entry 0
    // here would clear it in the template too.
    copy.textureSheetAnimation.SetSprite(0, nullptr);
    EXPECT_EQ(sheet.GetSprite(0)->name, "spark");

    GameObject& again = tpl::ReadTemplate(tpl::WriteTemplate(go, types()), "again", types());
    const auto& read = again.GetComponent<engine::effects::ParticleSystem>()->textureSheetAnimation;
    ASSERT_EQ(read.spriteCount(), 3);
    EXPECT_EQ(read.GetSprite(1), nullptr);
    EXPECT_EQ(read.GetSprite(2)->name, "ember");
    EXPECT_EQ(read.GetSprite(2)->uv.size(), 4u);
    EXPECT_FALSE(tpl::ReadTemplate(R"({"template": 1, "root": {"components": [{"type": "ParticleSystem"}]}})",
                                   "plain", types())
                     .GetComponent<engine::effects::ParticleSystem>()
                     ->textureSheetAnimation.enabled)
        << "a system without a sheet has the module off";
}

TEST_F(TemplateTest, BadTemplatesAreRefusedWholeWithThePlace) {
    // The message is the part that follows the template's name. Places are paths from the
    // document's root, with array items given by index from 0.
    struct Case {
        const char* json;
        const char* message;
    };
    // Several values sit just past a limit: layer 32 after 0 to 31, 4294967296 (2 to the 32nd) for
    // an int, and 1e39, which fits a double but exceeds the largest float of about 3.4e38. In the
    // case with two children, the bad reference is in the second, hence "children/1".
    const Case cases[] = {
        {"not json", "at /: not JSON text"},
        {"[1]", "at /: expected an object"},
        {R"({"template": 2, "root": {}})", "at /template: format 2 is not 1"},
        {R"({"template": 1})", "at /: no \"root\""},
        {R"({"template": 1, "root": {}, "extra": 0})", "at /: unknown key \"extra\""},
        {R"({"template": 1, "root": {"name": 3}})", "at /root/name: expected a string"},
        {R"({"template": 1, "root": {"layer": 32}})", "at /root/layer: layers are 0 to 31"},
        {R"({"template": 1, "root": {"transform": {"localScale": [1, 2]}}})",
         "at /root/transform/localScale: expected an array of 3 numbers"},
        {R"({"template": 1, "root": {"components": [{"type": "Rocket"}]}})",
         "at /root/components/0/type: unknown component type \"Rocket\""},
        {R"({"template": 1, "root": {"components": [{"fields": {}}]}})",
         "at /root/components/0: a component needs a \"type\""},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"rang": 1}}]}})",
         "at /root/components/0/fields/rang: Turret has no field \"rang\""},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"range": "far"}}]}})",
         "at /root/components/0/fields/range: expected a number"},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"ammo": 1.5}}]}})",
         "at /root/components/0/fields/ammo: expected a whole number"},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"ammo": 4294967296}}]}})",
         "at /root/components/0/fields/ammo: number out of range"},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"range": 1e39}}]}})",
         "at /root/components/0/fields/range: number out of range"},
        {R"({"template": 1, "root": {"children": [{"name": "a"}, {"components": [
            {"type": "Turret", "fields": {"barrel": {"ref": 9}}}]}]}})",
         "at /root/children/1/components/0/fields/barrel: reference to id 9, which the template does not "
         "hold"},
        {R"({"template": 1, "root": {"id": 1, "components": [{"type": "Turret", "fields": {"sensor": {"ref": 1}}}]}})",
         "at /root/components/0/fields/sensor: id 1 is not a SphereCollider"},
        {R"({"template": 1, "root": {"id": 1, "transform": {"id": 1}}})",
         "at /root/transform/id: id 1 is given twice"},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"waypoints": [{"ref": 0}]}}]}})",
         "at /root/components/0/fields/waypoints/0: reference id out of range"},
        {R"({"template": 1, "root": {"components": [{"type": "Turret", "fields": {"model": "Models/X"}}]}})",
         "at /root/components/0/fields/model: expected null or {\"asset\": path}"},
        {R"({"template": 1, "root": {"components": [{"type": "AudioSource", "fields": {"clip": {"length": 0}}}]}})",
         "at /root/components/0/fields/clip: a clip needs a positive \"length\""},
        {R"({"template": 1, "root": {"components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": [7]}}]}})",
         "at /root/components/0/fields/sharedMaterials/0: expected null or a material object"},
        {R"({"template": 1, "root": {"components": [{"type": "ParticleSystem", "fields": {"textureSheetAnimation": {"sprites": [{"uv": []}]}}}]}})",
         "at /root/components/0/fields/textureSheetAnimation/sprites/0: a sheet sprite needs a \"name\""},
        {R"({"template": 1, "root": {"components": [{"type": "ParticleSystem", "fields": {"textureSheetAnimation": {"tiles": 4}}}]}})",
         "at /root/components/0/fields/textureSheetAnimation/tiles: unknown key \"tiles\""},
    };
    const std::size_t before = objects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            tpl::ReadTemplate(c.json, "Prefabs/Bad", types());
            // Unlike FAIL, this does not return, so the remaining cases still run; the trace above
            // tells which one went wrong.
            ADD_FAILURE() << "read";
        } catch (const tpl::TemplateError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string("template \"Prefabs/Bad\" ") + c.message));
            EXPECT_EQ(e.templateName(), "Prefabs/Bad");
        }
        EXPECT_EQ(objects(), before);  // nothing half-built is left
    }

    // Nesting deeper than the reader allows is refused, not followed down the stack.
    std::string deep = R"({"template": 1, "root": )";
    // The loop runs one time more than the limit: with a limit of 2 it would open three nested
    // objects, and the "{}" added after it makes a fourth. The second loop closes just as many, so
    // the text is well-formed JSON and the depth is what gets it refused.
    for (int i = 0; i <= tpl::kMaxTemplateDepth; ++i) {
        deep += R"({"children": [)";
    }
    deep += "{}";
    for (int i = 0; i <= tpl::kMaxTemplateDepth; ++i) {
        deep += "]}";
    }
    deep += "}";
    EXPECT_THROW(tpl::ReadTemplate(deep, "deep", types()), tpl::TemplateError);
    EXPECT_EQ(objects(), before);
}

TEST_F(TemplateTest, ATypeIsRegisteredOnce) {
    // The fixture has already added Turret, so a new name does not help: the C++ type itself may
    // be registered once.
    EXPECT_THROW(types().Add<Turret>("Turret2"), std::logic_error);
    // Nothing in this fixture adds SphereCollider; the engine's types hold it from the start. The
    // lookups that follow show that the refused Add left the entry and its "radius" field in
    // place.
    EXPECT_THROW(types().Add<SphereCollider>("SphereCollider"), std::logic_error);
    ASSERT_NE(types().Find("SphereCollider"), nullptr);
    EXPECT_NE(types().Find("SphereCollider")->Find("radius"), nullptr);
}

}  // namespace
}  // namespace kestrow::testing
