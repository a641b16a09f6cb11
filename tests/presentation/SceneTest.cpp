/*
 * Checks scene components that react to the quality level, to the camera's distance or to time,
 * both built by hand and read from the sample content's templates. The level path starts in the
 * fixture, which fakes the memory size and makes a manager; SetQuality then drives the switchers
 * directly, without a frame in between. The template path registers the presentation's component
 * types, reads the text, instantiates the result, activates the copy and steps a frame before
 * looking at it. Types must be registered before a template is read, and the level must be set
 * before objects that choose their variant at the start.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderState.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/events/EventManager.h"
#include "presentation/PresentationServices.h"
#include "presentation/quality/QualityManager.h"
#include "presentation/quality/QualitySwitchers.h"
#include "presentation/scene/SceneEffects.h"
#include "presentation/scene/SceneHelpers.h"
#include "presentation/scene/ShaderTool.h"
#include "tests/presentation/PresentationFixture.h"

namespace kestrow::presentation {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;
using engine::rendering::LightShadows;

class SceneTest : public testing::PresentationTest {
protected:
    // The only threshold in the rules is lowM 100, so 8000 MB is ample and 0 MB marks a low-memory
    // device. The memory is written first because CheckQuality rates the device. The rules hold a
    // single empty record, which serves for each level, as an index beyond the records falls back
    // to the last one. As a type name in the tests, plain Quality would find this method, hence
    // the spelling presentation::Quality.
    QualityManager& Quality(bool lowMemory = false) {
        engine::Engine::Current().device().systemMemorySize = lowMemory ? 0 : 8000;
        QualityManager& quality = QualityManager::CreateInstance();
        auto rules = QualityConfig::Parse(R"({"Android": {"lowM": 100}, "androidConfigs": [{}]})");
        EXPECT_TRUE(rules);
        quality.CheckQuality(*rules);
        return quality;
    }
};

// Each switch adds its own layer bits and the mask is their union: 0x1 for the environment,
// 0x101200 for the player and 0x10 for water together make 0x101211.
TEST_F(SceneTest, LightSettingsSetTheLayerMaskAndFakeShadowsExactlyWithoutShadows) {
    QualityManager& quality = Quality();
    engine::rendering::Light light;
    struct Case {
        bool environment, player, water;
        LightShadows shadow;
        int mask;
        bool fake;
    };
    for (const Case& k : std::vector<Case>{{true, false, false, LightShadows::None, 0x1, true},
                                           {false, true, false, LightShadows::Hard, 0x101200, false},
                                           {false, false, true, LightShadows::Soft, 0x10, false},
                                           {true, true, true, LightShadows::None, 0x101211, true}}) {
        LightConfig config;
        config.environment = k.environment;
        config.player = k.player;
        config.water = k.water;
        config.shadow = k.shadow;
        config.indirectMultiplier = 0.3f;
        config.Apply(light, &quality);
        EXPECT_EQ(light.cullingMask, k.mask);
        // The flag lives in the manager and is rewritten by each Apply. The cases go from on to
        // off and back on, so a value left over from an earlier light would show.
        EXPECT_EQ(quality.ShowFakeShadow, k.fake);
        EXPECT_FLOAT_EQ(light.bounceIntensity, 0.3f);
    }
}

// Both switchers act by themselves on their first frame and afterwards on the manager's level
// change. No frame is stepped after the later SetQuality calls, so the reaction has to happen
// within the call.
TEST_F(SceneTest, SwitchersFollowEveryLevelChangeAfterTheirFirstFrame) {
    QualityManager& quality = Quality();
    quality.SetQuality(presentation::Quality::High, false, false);
    GameObject& root = GameObject::Create("switch");
    GameObject& high = GameObject::Create("high");
    GameObject& low = GameObject::Create("low");
    GameObject& stray = GameObject::Create("stray");
    auto& objects = root.AddComponent<QualitySwitcher>();
    // Targets lists the objects the switcher may hide, and the three level fields say which one to
    // show. One object may serve two levels, as high does here for High and Middle.
    objects.targets = {high, low, stray};
    objects.highQuality = high;
    objects.middleQuality = high;
    objects.lowQuality = low;

    GameObject& camera = GameObject::Create("post");
    auto& volume = camera.AddComponent<engine::rendering::PostProcessVolume>();
    auto& layer = camera.AddComponent<engine::rendering::PostProcessLayer>();
    auto& post = camera.AddComponent<PostProcessQualitySwitcher>();
    post.middleProfile = std::make_shared<engine::rendering::PostProcessProfile>();
    post.highProfile = std::make_shared<engine::rendering::PostProcessProfile>();
    harness.Step();  // first frame: both act

    EXPECT_TRUE(high.activeSelf());
    EXPECT_FALSE(stray.activeSelf());  // in no level: hidden at every level
    EXPECT_EQ(volume.profile, post.highProfile);

    quality.SetQuality(presentation::Quality::Low, false, false);
    EXPECT_TRUE(low.activeSelf());
    EXPECT_FALSE(high.activeSelf());
    EXPECT_FALSE(volume.enabled());  // post-processing is off at Low unless enabled there
    EXPECT_FALSE(layer.enabled());
    // Low switches the components off but leaves the last profile in place, so a level without
    // post-processing does not clear it.
    EXPECT_EQ(volume.profile, post.highProfile);

    quality.SetQuality(presentation::Quality::Middle, false, false);
    EXPECT_TRUE(volume.enabled());
    EXPECT_TRUE(layer.enabled());
    EXPECT_EQ(volume.profile, post.middleProfile);
}

TEST_F(SceneTest, ALowMemoryDeviceKeepsPostProcessingOffAtEveryLevel) {
    QualityManager& quality = Quality(true);
    GameObject& camera = GameObject::Create("post");
    auto& volume = camera.AddComponent<engine::rendering::PostProcessVolume>();
    auto& post = camera.AddComponent<PostProcessQualitySwitcher>();
    // Low is enabled explicitly to show that the memory limit outranks even this setting.
    post.enableLow = true;
    harness.Step();
    for (presentation::Quality level : {presentation::Quality::High, presentation::Quality::Middle}) {
        // The last argument lifts the device cap. Without it the level would stay at Low on this
        // device, and the test would say nothing about High and Middle.
        quality.SetQuality(level, false, true);
        EXPECT_FALSE(volume.enabled());
    }
}

// The sprite's rectangle on the sheet is turned into a texture scale and offset, which go into the
// renderer's property block. Each axis is worked out separately.
TEST_F(SceneTest, ScaleOffsetFitsTheFirstSpriteOfTheSheet) {
    GameObject& effect = GameObject::Create("effect");
    auto& renderer = effect.AddComponent<engine::rendering::MeshRenderer>();
    auto& system = effect.AddComponent<engine::effects::ParticleSystem>();
    auto sprite = std::make_shared<engine::effects::SheetSprite>();
    // The x axis spans 0.25 to 0.75, so the scale is 1 / 0.5 = 2 and the offset 0.1 + 0.25 / 0.5 =
    // 0.6. The y axis has no extent, and dividing by it is avoided by keeping the configured 2 and
    // 0.2.
    sprite->uv = {{0.25f, 0.5f}, {0.75f, 0.5f}};  // 0.5 wide, no height
    system.textureSheetAnimation.sprites = {sprite};
    auto& fit = effect.AddComponent<MatScaleOffset>();
    fit.scaleOffset = Vector4(1.0f, 2.0f, 0.1f, 0.2f);
    harness.Step();
    engine::rendering::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    const Vector4 so = block.GetVector("_MainTex_ST");
    EXPECT_FLOAT_EQ(so.x, 2.0f);                 // sx ÷ w
    EXPECT_FLOAT_EQ(so.z, 0.1f + 0.25f / 0.5f);  // ox + x0 ÷ w
    EXPECT_FLOAT_EQ(so.y, 2.0f);                 // no height: unchanged
    EXPECT_FLOAT_EQ(so.w, 0.2f);

    // Two renderers of one material hold values of their own.
    GameObject& other = GameObject::Create("other");
    auto& second = other.AddComponent<engine::rendering::MeshRenderer>();
    auto& scroll = other.AddComponent<AnimationScrollTexture>();
    scroll.Speed = 1.0f;
    // The second component writes the same property name on its own renderer. The first still
    // reads a scale of 2 and the second 1, so neither overwrites the other.
    harness.Step();
    renderer.GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetVector("_MainTex_ST").x, 2.0f);
    second.GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetVector("_MainTex_ST").x, 1.0f);
}

// Four source lightmaps become one, each scaled to half and moved to a quadrant. Bit 0 of the
// source index shifts by 0.5 in x and bit 1 by 0.5 in y, so index 3 with offset 0.1 ends at 0.1 x
// 0.5 + 0.5 = 0.55 on both axes.
TEST_F(SceneTest, LightmapsPackIntoQuadrants) {
    GameObject& holder = GameObject::Create("lightmaps");
    auto& packer = holder.AddComponent<LightmapHolder>();
    packer.dest = "Packed";
    packer.scales = std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f};
    std::vector<engine::rendering::MeshRenderer*> renderers;
    // The list is optional and starts unset, so it has to be created before entries can be added.
    packer.renderers.emplace();
    // The last two indexes, -1 and 7, name none of the four packed maps; their renderers must come
    // out with just the index they were entered with.
    for (int index : {0, 1, 2, 3, -1, 7}) {
        auto& r = GameObject::Create("r").AddComponent<engine::rendering::MeshRenderer>();
        renderers.push_back(&r);
        packer.renderers->push_back({index, Vector4(1, 1, 0.1f, 0.1f), r});
    }
    packer.UpdateLightmap();
    ASSERT_EQ(harness.engine().rendering().lightmaps.size(), 1u);
    const Vector4 expected[4] = {{0.5f, 0.5f, 0.05f, 0.05f},
                                 {0.5f, 0.5f, 0.55f, 0.05f},
                                 {0.5f, 0.5f, 0.05f, 0.55f},
                                 {0.5f, 0.5f, 0.55f, 0.55f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(renderers[static_cast<std::size_t>(i)]->lightmapIndex, 0);
        EXPECT_EQ(renderers[static_cast<std::size_t>(i)]->lightmapScaleOffset, expected[i]) << i;
    }
    EXPECT_EQ(renderers[4]->lightmapIndex, -1);
    EXPECT_EQ(renderers[5]->lightmapIndex, 7);
}

// A renderer that shares its object with a particle system is cut off at 20, the others at 80.
// Both limits are inclusive: exactly 20 and exactly 80 are still shown.
TEST_F(SceneTest, DistanceCullHidesParticlesBeyondTwentyMetresAndTheMeshBeyondEighty) {
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    GameObject& effect = GameObject::Create("effect");
    GameObject& sparks = GameObject::Create("sparks", &effect.transform());
    sparks.AddComponent<engine::effects::ParticleSystem>();
    auto& particles = sparks.AddComponent<engine::rendering::MeshRenderer>();
    auto& mesh = effect.AddComponent<engine::rendering::MeshRenderer>();
    // Added once its child and both renderers exist, so that it can find them when it starts.
    effect.AddComponent<DistanceCull>();
    struct Case {
        float distance;
        bool particlesShown, meshShown;
    };
    // The last case brings the effect back to 5, which shows that culling is undone and not just
    // applied once.
    for (const Case& k : std::vector<Case>{{20.0f, true, true},
                                           {20.01f, false, true},
                                           {80.0f, false, true},
                                           {80.5f, false, false},
                                           {5, true, true}}) {
        // Placed relative to the camera, so the distances hold wherever the fixture puts it.
        effect.transform().SetPosition(camera->transform().position() + Vector3(0, 0, k.distance));
        harness.Step();
        EXPECT_EQ(particles.enabled(), k.particlesShown) << k.distance;
        EXPECT_EQ(mesh.enabled(), k.meshShown) << k.distance;
    }
}

// The yard's dressing as the map loads it: its light and detail switch with the level from their
// template fields, and its water shows the variant of the level it started at.
TEST_F(SceneTest, TheYardsDressingFollowsTheLevelFromItsTemplate) {
    QualityManager& quality = Quality();
    // Set before the dressing is instantiated, because the water picks its variant once, at the
    // start.
    quality.SetQuality(presentation::Quality::High, false, false);
    std::ifstream file(std::string(KESTROW_SAMPLE_CONTENT_DIR) + "/Scenes/Map_Yard/Dressing.json");
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::templates::TemplateTypes& types = engine::Engine::Current().templateTypes();
    // The reader builds components from their registered types, so this has to come before
    // ReadTemplate.
    RegisterPresentationTemplateTypes(types);
    GameObject& templ = engine::templates::ReadTemplate(text, "Scenes/Map_Yard/Dressing", types);
    GameObject& dressing = engine::Object::Instantiate(templ);
    dressing.SetActive(true);
    harness.Step();
    // Expects a path that exists in the template: the found transform is used without a check.
    const auto child = [&dressing](const char* path) {
        return &dressing.transform().Find(path)->gameObject();
    };
    auto* sun = child("Sun")->GetComponent<engine::rendering::Light>();
    ASSERT_NE(sun, nullptr);
    struct Case {
        presentation::Quality level;
        float intensity;
        LightShadows shadows;
        const char* detailShown;
    };
    // The levels are not visited in order, so each case must set the light and the detail in full
    // and cannot rely on the step before it. Exactly one of the three detail objects may be active
    // at a time.
    for (const Case& k :
         {Case{presentation::Quality::High, 1.1f, LightShadows::Soft, "CrateDetail/High"},
          Case{presentation::Quality::Low, 0.9f, LightShadows::None, "CrateDetail/Low"},
          Case{presentation::Quality::Middle, 1.0f, LightShadows::Hard, "CrateDetail/Middle"}}) {
        quality.SetQuality(k.level, false, false);
        EXPECT_FLOAT_EQ(sun->intensity, k.intensity) << k.detailShown;
        EXPECT_EQ(sun->shadows, k.shadows) << k.detailShown;
        for (const char* detail : {"CrateDetail/High", "CrateDetail/Middle", "CrateDetail/Low"}) {
            EXPECT_EQ(child(detail)->activeSelf(), std::string_view(detail) == k.detailShown) << detail;
        }
    }
    // The level is Middle by now, yet the High water is still shown: unlike the light and the
    // detail, it does not follow later changes.
    EXPECT_TRUE(child("WaterTrough/HighWater")->activeSelf());
    EXPECT_FALSE(child("WaterTrough/LowWater")->activeSelf());
    const auto* fog = child("WaterTrough/HighWater/Fog")->GetComponent<engine::rendering::MeshRenderer>();
    ASSERT_NE(fog, nullptr);
    ASSERT_NE(fog->sharedMaterial(), nullptr) << "the fog's material from the template";
    // Only the start of the name is compared, because the renderer may hold its own copy of the
    // material with a suffix added to the name.
    EXPECT_TRUE(fog->sharedMaterial()->name.starts_with("WaterFog"));
    // Where the fog stands and a sixth of its scale's sum (3, 1, 3).
    const Vector4 param = fog->sharedMaterial()->GetVector("FogParam");
    EXPECT_FLOAT_EQ(param.x, -8.0f);
    EXPECT_FLOAT_EQ(param.z, 8.0f);
    EXPECT_NEAR(param.w, 7.0f / 6.0f, 1e-5f);

    // The caustics over the water turn their images; the embers' line is a copy of their own.
    harness.StepSeconds(0.6);
    const auto* caustics =
        child("WaterTrough/HighWater/Caustics")->GetComponent<engine::rendering::Projector>();
    ASSERT_NE(caustics, nullptr);
    ASSERT_NE(caustics->material, nullptr);
    EXPECT_EQ(caustics->material->GetTexture("_Caustic"), "Caustics_02");
    const auto* trail = child("BarrelFire/Embers")->GetComponent<MoveableLineRenderer>();
    ASSERT_NE(trail->line(), nullptr);
    EXPECT_TRUE(trail->line()->gameObject().activeInHierarchy());
    // The component draws with an instance of the template's line, which is active even though the
    // original is only a model for it.
    EXPECT_NE(&trail->line()->gameObject(), child("BarrelFire/Embers/EmberLine"));
    EXPECT_GE(trail->line()->positions().size(), 2u);
}

// Effect components as their templates set them: the sample explosion keeps its parts by the level
// and restarts its shockwave on showing and on each blast event; the yard's gate material takes its
// fields' direction and its centre from their nodes.
TEST_F(SceneTest, EffectComponentsWorkFromTheirSampleTemplates) {
    engine::templates::TemplateTypes& types = engine::Engine::Current().templateTypes();
    RegisterPresentationTemplateTypes(types);
    // Returns the template itself. Callers instantiate it and change only the copy, so one
    // template serves several rounds.
    const auto read = [&types](const std::string& path) -> GameObject& {
        std::ifstream file(std::string(KESTROW_SAMPLE_CONTENT_DIR) + "/" + path + ".json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        return engine::templates::ReadTemplate(text, path, types);
    };
    GameObject& explosion = read("Effect/Fx_Explosion");
    struct Case {
        presentation::Quality level;
        std::vector<std::string_view> shown;
    };
    for (const Case& k : {Case{presentation::Quality::High, {"Flash", "Smoke", "Debris"}},
                          Case{presentation::Quality::Middle, {"Flash", "Smoke"}},
                          Case{presentation::Quality::Low, {"Flash"}}}) {
        // A manager is made for each round and its level set before the copy is activated, since
        // the effect chooses its parts as it is shown. No frame is stepped in this loop.
        Quality().SetQuality(k.level, false, false);
        GameObject& fx = engine::Object::Instantiate(explosion);
        fx.SetActive(true);
        for (std::string_view part : {"Flash", "Smoke", "Debris"}) {
            const bool shown = std::find(k.shown.begin(), k.shown.end(), part) != k.shown.end();
            EXPECT_EQ(fx.transform().Find(std::string(part))->gameObject().activeSelf(), shown)
                << part << " at level " << static_cast<int>(k.level);
        }
        const auto* shock = fx.transform().Find("Shockwave")->GetComponent<engine::tween::TweenAnimation>();
        ASSERT_NE(shock, nullptr);
        EXPECT_EQ(shock->restarts(), 1) << "on showing";
        // The trigger on the effect listens for this event, so the second restart comes without a
        // call to the component.
        framework::EventManager::instance()->Send("summonedExplode", framework::Body(std::string("blast")));
        EXPECT_EQ(shock->restarts(), 2) << "on the blast event";
        // Destroyed at once, so that the next round's event reaches just the new copy.
        engine::Object::DestroyImmediate(&fx);
    }

    Quality().SetQuality(presentation::Quality::High, false, false);
    // The remaining half needs a frame, because the setter writes its directions and positions on
    // its first one.
    GameObject& dressing = engine::Object::Instantiate(read("Scenes/Map_Yard/Dressing"));
    dressing.SetActive(true);
    harness.Step();
    const auto* setter = dressing.transform().Find("Gate")->GetComponent<MatPropertySetter>();
    ASSERT_NE(setter, nullptr);
    ASSERT_NE(setter->mat, nullptr);
    const Vector4 dir = setter->mat->GetVector("_FieldDir");
    const Vector4 centre = setter->mat->GetVector("_FieldCenter");
    // An x of 1 with y at 0 means that the direction was normalised; the zero w marks a direction
    // and not a point.
    EXPECT_FLOAT_EQ(dir.x, 1.0f);
    EXPECT_FLOAT_EQ(dir.y, 0.0f);
    EXPECT_FLOAT_EQ(dir.w, 0.0f);
    EXPECT_FLOAT_EQ(centre.x, 8.0f);
    EXPECT_FLOAT_EQ(centre.z, -6.0f);
}

// The yard's statue and gate are turned by their own clips' events, not by game code.
TEST_F(SceneTest, TheYardsStatueAndGateFollowTheirClipsEvents) {
    // The times below count from the dressing's first frame. The statue turns at 2 s over 1.5 s
    // and turns back at 7 s; the gate dissolves at 3 s over 1.2 s and returns at 6 s.
    Quality().SetQuality(presentation::Quality::High, false, false);
    std::ifstream file(std::string(KESTROW_SAMPLE_CONTENT_DIR) + "/Scenes/Map_Yard/Dressing.json");
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::templates::TemplateTypes& types = engine::Engine::Current().templateTypes();
    RegisterPresentationTemplateTypes(types);
    GameObject& dressing =
        engine::Object::Instantiate(engine::templates::ReadTemplate(text, "Scenes/Map_Yard/Dressing", types));
    dressing.SetActive(true);
    harness.Step();
    auto& stone = *dressing.transform().Find("Statue")->GetComponent<Stone>();
    auto& sway = *dressing.transform().Find("Statue/Body")->GetComponent<engine::animation::Animation>();
    const auto* fields = dressing.transform().Find("Gate/LeftField")->GetComponent<Beam>();
    ASSERT_FALSE(fields->EffectMaterials.empty());
    // Reads the material anew on each call, so the same helper serves before and after the gate's
    // changes. The assertion above guarantees that there is a first material.
    const auto amount = [fields] { return fields->EffectMaterials.front()->GetFloat(Beam::kAmount); };
    EXPECT_FALSE(stone.IsStone);
    harness.StepSeconds(2.5);  // the statue's clip passed its turn at 2 s
    // At 2.5 s the turn is still running until 3.5 s, so the flag is set when the turn begins and
    // not when it ends.
    EXPECT_TRUE(stone.IsStone);
    EXPECT_FLOAT_EQ(stone.EffectLength, 1.5f) << "the event's length, not the template's";
    EXPECT_FLOAT_EQ(sway.states().front().speed, 0.0f) << "its body's clip frozen";
    // Brings the clock to 4.5 s, past the end of the dissolve at 4.2 s.
    harness.StepSeconds(2.0);  // the gate's at 3 s, over its 1.2 s
    EXPECT_FLOAT_EQ(amount(), Beam::kGone);
    // At 8 s the gate has been whole since 7.2 s, while the statue's return runs until 8.5 s. The
    // stone flag therefore stays set until the return is complete.
    harness.StepSeconds(3.5);  // back in at 6 s
    EXPECT_FLOAT_EQ(amount(), 0.0f);
    EXPECT_TRUE(stone.IsStone) << "turning back from 7 s over 1.5 s";
    harness.StepSeconds(1.0);
    EXPECT_FALSE(stone.IsStone);
    EXPECT_FLOAT_EQ(sway.states().front().speed, 1.0f);
    EXPECT_NE(dressing.transform().Find("Gate/LeftField"), nullptr)
        << "dissolved out without being destroyed";
}

// With frames of 0.1 s and a delay of 0.25 s, the waiting time reaches 0.3 on the third frame,
// which shows the first image; three more frames bring the second. With no delay each frame
// advances, and the fourth is back at the first image.
TEST_F(SceneTest, CausticsTakeTheNextImageEachDelayAndWrapAround) {
    struct Case {
        float delay;
        std::vector<std::string> shown;  // after each frame that follows the look-up
    };
    for (const Case& k : {Case{0.0f, {"a", "b", "c", "a"}}, Case{0.25f, {"", "", "a", "", "", "b"}}}) {
        GameObject& go = GameObject::Create("Caustics");
        auto& projector = go.AddComponent<engine::rendering::Projector>();
        projector.material = std::make_shared<engine::rendering::Material>(
            engine::rendering::Shader::Find("Unlit/ColorTexOnly"));
        auto& caustics = go.AddComponent<causticsProjector>();
        caustics.images = {"a", "b", "c"};
        caustics.Delay = k.delay;
        caustics.CausticIntensity = 0.8f;
        // The first frame only looks up the projector, so it must not count towards the expected
        // sequence.
        harness.Step(0.1);  // finds the projector only
        EXPECT_EQ(projector.material->GetTexture("_Caustic"), "");
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < k.shown.size(); ++i) {
            // Cleared before each frame, so that an image left from an earlier frame is not taken
            // for a new one.
            projector.material->SetTexture("_Caustic", "");
            harness.Step(0.1);
            shown.push_back(projector.material->GetTexture("_Caustic"));
        }
        EXPECT_EQ(shown, k.shown) << "delay " << k.delay;
        // The test never sets this scale, so the value is the component's own default; the
        // intensity next to it comes from the field set above.
        EXPECT_FLOAT_EQ(projector.material->GetFloat("_CausticsScale"), 0.33f);
        EXPECT_FLOAT_EQ(projector.material->GetFloat("_CausticIntensity"), 0.8f);
        engine::Object::DestroyImmediate(&go);
    }
}

TEST_F(SceneTest, AJitteringTrailRenewsItsTwoPointsWhileStillAndGrowsAsItMoves) {
    GameObject& go = GameObject::Create("Trail");
    GameObject& prefab = GameObject::Create("Line");
    prefab.AddComponent<engine::rendering::LineRenderer>();
    // The model line is inactive, but the copy made from it has to be active; the checks after the
    // first frame cover this.
    prefab.SetActive(false);
    auto& trail = go.AddComponent<MoveableLineRenderer>();
    trail.LineRendererPrefab = prefab.GetHandle();
    // Without jitter the heights follow from the fall alone and can be compared exactly.
    trail.Height = 0.0f;  // no jitter: only the fall shows
    trail.Gravity = 0.1f;
    trail.LifeTime = 0.25f;
    harness.Step(0.1);
    ASSERT_NE(trail.line(), nullptr);
    EXPECT_EQ(trail.line()->transform().parent(), &go.transform());
    EXPECT_TRUE(trail.line()->gameObject().activeSelf());
    const auto heights = [&trail] {
        std::vector<float> y;
        for (const Vector3& p : trail.line()->positions()) {
            y.push_back(p.y);
        }
        return y;
    };
    // New points already fall once in the frame that creates them, so they start at -0.1 and not
    // at 0. A still object keeps two points, as a line needs both ends.
    EXPECT_EQ(heights(), (std::vector<float>{-0.1f, -0.1f}));
    harness.Step(0.1);
    harness.Step(0.1);
    EXPECT_EQ(heights().size(), 2u);
    EXPECT_NEAR(heights()[0], -0.3f, 1e-5f) << "the still points keep falling";
    // The points were made in the first frame and are now 0.3 s old, over their lifetime of 0.25.
    // One frame earlier, at 0.2 s, they were still kept.
    harness.Step(0.1);  // older than their lifetime: two new ones at the object
    EXPECT_EQ(heights(), (std::vector<float>{-0.1f, -0.1f}));

    // Moving adds a point at the new place in front of the two existing ones, which stay behind at
    // x = 0. The line therefore runs from the object back to its oldest point.
    go.transform().SetPosition(Vector3(2, 0, 0));
    harness.Step(0.1);
    ASSERT_EQ(trail.pointsCount(), 3);
    EXPECT_NEAR(trail.line()->positions()[0].x, 2.0f, 1e-5f) << "the newest point first";
    EXPECT_NEAR(trail.line()->positions()[2].x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace kestrow::presentation
