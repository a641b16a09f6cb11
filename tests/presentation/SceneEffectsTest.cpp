/*
 * Runs visual scene components over simulated frames and reads back what they wrote into
 * materials, property blocks, transforms and enabled flags. A typical test builds its objects in
 * code, fills the component's public fields, steps one frame so that the component can find its
 * partners, and then triggers an effect and steps through time. Where start-up depends on the
 * fields, the object is kept inactive until they are filled. Checks in the middle of a fade allow
 * for the length of a frame, while checks after its end expect the exact final value.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/CameraEffects.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/base/RegistryBase.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/quality/QualityManager.h"
#include "presentation/scene/SceneEffects.h"
#include "presentation/scene/ShaderTool.h"
#include "tests/presentation/PresentationFixture.h"

namespace kestrow::presentation {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::animation::Animation;
using engine::animation::AnimationClip;
using engine::animation::WrapMode;
using engine::rendering::Material;
using engine::rendering::MeshRenderer;

// Length of one simulated frame, used as tolerance where a fade may be a step ahead or behind.
constexpr float kFrame = static_cast<float>(kestrow::testing::EngineHarness::kFrame);

std::shared_ptr<Material> NewMaterial(std::string name) {
    auto material = std::make_shared<Material>(engine::rendering::Shader::Find("Standard"));
    material->name = std::move(name);
    return material;
}

// Carries a name and a length but no samples: the components under test take only the duration
// from it.
std::shared_ptr<const engine::audio::AudioClip> Clip(float length) {
    auto clip = std::make_shared<engine::audio::AudioClip>();
    clip->name = "clip";
    clip->length = length;
    return clip;
}

class SceneEffectsTest : public testing::PresentationTest {
protected:
    // Reads the renderer's property block and not its material, because Stone writes its value per
    // renderer. A material shared with other objects would not show the change.
    float Diffuse(const MeshRenderer& renderer) {
        engine::rendering::MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block);
        return block.GetFloat(ShaderTool::DiffuseAmount);
    }
};

// Needs only the engine, so it makes its own harness and does without the presentation fixture.
TEST(ClipAnimation, PlaysByNameWrapsAndCrossFades) {
    kestrow::testing::EngineHarness harness;
    GameObject& model = GameObject::Create("model");
    auto& animation = model.AddComponent<Animation>();
    animation.AddClip(std::make_shared<AnimationClip>(AnimationClip{"idle", 1.0f, true}), "idle");
    animation.AddClip(std::make_shared<AnimationClip>(AnimationClip{"wave", 0.5f, false}), "wave");
    EXPECT_FALSE(animation.Play("missing"));

    ASSERT_TRUE(animation.Play("wave"));
    harness.StepSeconds(0.6);
    EXPECT_FALSE(animation.IsPlaying("wave"));  // a clip that plays once stops at its end

    // The wrap mode set on the state overrides the clip's own play-once setting. The same 0.6
    // seconds that ended the 0.5-second clip above now carry it into a second round.
    animation["wave"]->wrapMode = WrapMode::Loop;
    animation.Play("wave");
    harness.StepSeconds(0.6);
    EXPECT_TRUE(animation.IsPlaying("wave"));

    // Both clips play during the fade and their weights mirror each other: after 0.25 of 0.5
    // seconds each is near one half. Another 0.3 seconds pass the end, and the old clip stops by
    // itself.
    animation.CrossFade("idle", 0.5f);
    harness.StepSeconds(0.25);
    EXPECT_NEAR(animation["idle"]->weight, 0.5f, 0.07f);
    EXPECT_NEAR(animation["wave"]->weight, 0.5f, 0.07f);
    harness.StepSeconds(0.3);
    EXPECT_TRUE(animation.IsPlaying("idle"));
    EXPECT_FALSE(animation.IsPlaying("wave"));  // faded out
    EXPECT_FLOAT_EQ(animation["idle"]->weight, 1.0f);
}

// The diffuse amount falls from 1 to 0 while the statue turns to stone and climbs back to 1 on the
// return. The clip's speed drops to 0 at the start of the turn and is 1 again after the return.
TEST_F(SceneEffectsTest, StoneTurnsOnceFreezingTheClipsAndComesBack) {
    GameObject& statue = GameObject::Create("statue");
    auto& renderer = statue.AddComponent<MeshRenderer>();
    auto& animation = statue.AddComponent<Animation>();
    animation.AddClip(std::make_shared<AnimationClip>(AnimationClip{"idle", 1.0f, true}), "idle");
    auto& stone = statue.AddComponent<Stone>();
    stone.SourceRenderer = renderer;
    stone.SourceAnimation = animation;
    harness.Step();

    stone.StoneToFlesh(1.0f);  // not stone: nothing
    EXPECT_FALSE(stone.isRunning());

    stone.TurnToStone(1.0f);
    EXPECT_FLOAT_EQ(Diffuse(renderer), 1.0f);  // first step at once: remaining ÷ length
    EXPECT_FLOAT_EQ(animation["idle"]->speed, 0.0f);
    harness.StepSeconds(0.5);
    // A restart would put the amount back to 1, so a value near 0.5 proves that the second call
    // was ignored.
    stone.TurnToStone(1.0f);  // already stone: the running turn is not restarted
    EXPECT_NEAR(Diffuse(renderer), 0.5f, kFrame + 1e-4f);
    harness.StepSeconds(0.6);
    EXPECT_FALSE(stone.isRunning());
    EXPECT_FLOAT_EQ(Diffuse(renderer), 0.0f);
    EXPECT_TRUE(stone.IsStone);

    // A sound makes the clip's length the transition's.
    auto& source = statue.AddComponent<engine::audio::AudioSource>();
    stone.StoneSource = source;
    stone.StoneSound = Clip(0.25f);
    // The 5 seconds passed in lose to the clip's 0.25. After 0.4 seconds the return is complete,
    // whereas over 5 seconds the amount would have reached only about 0.08.
    stone.StoneToFlesh(5.0f);
    EXPECT_FLOAT_EQ(stone.EffectLength, 0.25f);
    harness.StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Diffuse(renderer), 1.0f);
    EXPECT_FLOAT_EQ(animation["idle"]->speed, 1.0f);
    EXPECT_FALSE(stone.IsStone);
}

// The amount is 0 for a beam that is fully there and grows as it dissolves. Each beam animates a
// private copy of its material, which is why two renderers are given the same shared one.
TEST_F(SceneEffectsTest, BeamsDissolveOnTheirOwnMaterialCopiesAndAreDestroyedWhenAsked) {
    auto shared = NewMaterial("shared");
    GameObject& root = GameObject::Create("root");
    auto& controller = root.AddComponent<BeamController>();
    controller.EffectLength = 1.0f;
    std::vector<Beam*> beams;
    for (int i = 0; i < 2; ++i) {
        GameObject& part = GameObject::Create("part");
        // Parenting is how the controller finds its beams; nothing adds them to BeamObjects by
        // hand.
        part.transform().SetParent(&root.transform());
        auto& renderer = part.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(shared);
        auto& beam = part.AddComponent<Beam>();
        beam.SourceRenderer = renderer;
        beams.push_back(&beam);
    }
    // This first frame lets the controller collect its beams and the beams create their material
    // copies. BeamIn needs both.
    harness.Step();
    ASSERT_EQ(controller.BeamObjects.size(), 2u);  // found below the controller
    ASSERT_EQ(beams[0]->EffectMaterials.size(), 1u);

    controller.BeamIn();
    harness.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(beams[0]->EffectMaterials[0]->GetFloat(Beam::kAmount), 0.0f);

    // The controller's sound sets the length for every beam.
    auto& source = root.AddComponent<engine::audio::AudioSource>();
    controller.EffectSource = source;
    controller.EffectSound = Clip(0.5f);
    controller.PlaySound = true;
    // Taken as a handle because BeamOut(true) destroys the object. The handle then tests false,
    // where a plain reference would dangle.
    engine::Handle<GameObject> part = beams[1]->gameObject();
    controller.BeamOut(true);
    EXPECT_FLOAT_EQ(beams[1]->EffectLength, 0.5f);
    harness.StepSeconds(0.25);
    // The sound's 0.5 seconds replace the controller's EffectLength of 1, so 0.25 seconds is half
    // way. With the old length the amount would be about 0.25.
    EXPECT_NEAR(beams[1]->EffectMaterials[0]->GetFloat(Beam::kAmount), 0.5f, kFrame * 2 + 1e-4f);
    EXPECT_FALSE(shared->HasProperty(Beam::kAmount));  // the shared material is left alone
    harness.StepSeconds(0.4);
    EXPECT_FALSE(part);
}

// CallWetLens is a request flag: the component clears it, sets the intensity to 1 and lets it fall
// by 0.6 a second. The fade so takes about 1.67 seconds, which the steps of this test exceed in
// total.
TEST_F(SceneEffectsTest, TheWetLensFadesOnceCalledAndTheImageCarriesTheState) {
    GameObject& camera = GameObject::Create("camera");
    auto& water = camera.AddComponent<UnderWater_PostEffect>();
    EXPECT_EQ(UnderWater_PostEffect::In(*framework::RegistryBase::Current()), &water);
    water.effect = NewMaterial("underwater");
    water.CallWetLens = true;
    harness.Step();
    EXPECT_FALSE(water.CallWetLens);
    EXPECT_TRUE(water.GetOutOfWater);
    EXPECT_NEAR(water.CurrentIntensity, 1.0f - 0.6f * kFrame, 1e-4f);
    harness.StepSeconds(0.5);
    // The request is made about 0.5 seconds into the fade, when the intensity is near 0.7. A
    // restart would lift it to almost 1.
    water.CallWetLens = true;  // during a fade: no restart
    harness.Step();
    EXPECT_LT(water.CurrentIntensity, 0.7f);

    engine::rendering::RenderTexture source(8, 8, 0), destination(8, 8, 0);
    water.IsUnderwater = true;
    // Called by hand, as the test wants only the values copied into the material. Being underwater
    // turns the bypass off, and the lens intensity is passed on as it stands.
    water.OnRenderImage(source, destination);
    EXPECT_FLOAT_EQ(water.effect->GetFloat("_Bypass"), 0.0f);
    EXPECT_FLOAT_EQ(water.effect->GetFloat("_WetLensIntensity"), water.CurrentIntensity);

    harness.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(water.CurrentIntensity, 0.0f);
    EXPECT_FALSE(water.GetOutOfWater);
}

TEST_F(SceneEffectsTest, VolumeFogNeedsItsMeshAndTurnsTheDepthTextureOn) {
    GameObject& eye = GameObject::Create("eye");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();

    std::vector<std::string> errors;
    // Only errors are kept. The sink refers to a local vector, so it is removed again right after
    // the frame that should report the missing mesh.
    engine::SetLogSink([&](engine::LogSeverity severity, std::string_view line) {
        if (severity == engine::LogSeverity::Error) {
            errors.emplace_back(line);
        }
    });
    GameObject::Create("bare").AddComponent<WaterFog>();
    harness.Step();
    engine::SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], WaterFog::kNoMesh);

    GameObject& volume = GameObject::Create("fog");
    volume.transform().SetPosition(Vector3(1, 2, 3));
    volume.transform().SetLocalScale(Vector3(2, 4, 6));
    auto& renderer = volume.AddComponent<MeshRenderer>();
    // Kept inactive while the component is added, so that its material and scale factor are in
    // place when it starts.
    volume.SetActive(false);
    auto& fog = volume.AddComponent<WaterFog>();
    fog.FogMaterial = NewMaterial("fog");
    fog.scaleFactor = 0.5f;
    volume.SetActive(true);
    harness.Step();
    EXPECT_NE(camera.depthTextureMode & engine::Camera::kDepthTexture, 0);
    EXPECT_EQ(renderer.sharedMaterial()->name, "fog (Instance)");  // its own copy of the fog
    // The first three parts are the fog's position. The last is the mean of the scale's three
    // sides, halved, times the factor: 12 / 6 x 0.5 = 1.
    const engine::Vector4 param = renderer.material()->GetVector("FogParam");
    EXPECT_EQ(param, engine::Vector4(1, 2, 3, 12.0f / 6.0f * 0.5f));
}

// The ratio is the distance between the two ends divided by originalLength. A stretched renderer
// takes it in lengthScale, a mesh renderer in the z scale of its node alone.
TEST_F(SceneEffectsTest, AStretchedEffectScalesItsNodesByTheLengthRatio) {
    GameObject& bolt = GameObject::Create("bolt");
    GameObject& stretchedNode = GameObject::Create("stretched");
    GameObject& meshNode = GameObject::Create("mesh");
    GameObject& start = GameObject::Create("start");
    GameObject& end = GameObject::Create("end");
    auto& stretched = stretchedNode.AddComponent<engine::effects::ParticleSystemRenderer>();
    stretched.renderMode = engine::effects::ParticleSystemRenderMode::Stretch;
    stretched.lengthScale = 2.0f;
    auto& mesh = meshNode.AddComponent<engine::effects::ParticleSystemRenderer>();
    mesh.transform().SetLocalScale(Vector3(1, 1, 3));
    bolt.SetActive(false);
    auto& scale = bolt.AddComponent<ElectricParticleScale>();
    scale.scaleNodes = {stretched, mesh};
    scale.startNode = start.transform();
    scale.endNode = end.transform();
    bolt.SetActive(true);

    // With an original length of 0 no ratio can be formed, so the ends are moved and the scaling
    // is skipped.
    scale.Show(Vector3(0, 0, 0), Vector3(0, 0, 8));  // originalLength 0: only moves
    EXPECT_EQ(end.transform().position(), Vector3(0, 0, 8));
    EXPECT_FLOAT_EQ(stretched.lengthScale, 2.0f);

    scale.originalLength = 4.0f;
    // A distance of 8 over a length of 4 gives 2, so 2 becomes 4 and the z scale of 3 becomes 6.
    // If the second shot built on the first, they would be 8 and 12.
    for (int shot = 0; shot < 2; ++shot) {  // from the remembered lengths, not the last stretch
        scale.Show(Vector3(1, 0, 0), Vector3(1, 0, 8));
        EXPECT_FLOAT_EQ(stretched.lengthScale, 4.0f);
        EXPECT_EQ(mesh.transform().localScale(), Vector3(1, 1, 6));
    }
    EXPECT_EQ(bolt.transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(start.transform().position(), Vector3(1, 0, 0));
}

// Two separate paths: ApplyCameraQuality switches the HDR and layer settings at once, while the
// anti-aliasing is decided by its controller on each frame. That is why only the latter needs a
// step.
TEST_F(SceneEffectsTest, CameraQualityAndAntiAliasingFollowTheState) {
    GameObject& eye = GameObject::Create("eye");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<engine::Camera>();
    auto& gui = eye.AddComponent<engine::rendering::GUILayer>();
    auto& flare = eye.AddComponent<engine::rendering::FlareLayer>();
    auto& vignette = eye.AddComponent<engine::rendering::VignetteAndChromaticAberration>();
    auto& fxaa = eye.AddComponent<engine::rendering::Antialiasing>();
    eye.AddComponent<FXAAController>();

    harness.Step();  // no quality manager: not in the hall
    EXPECT_FALSE(fxaa.enabled());

    QualityManager& quality = QualityManager::CreateInstance();
    bool inHall = true;
    // Captures the local by reference, so changing inHall later alters what the controller sees on
    // the next frame.
    quality.SetInHallQuery([&] { return inHall; });
    quality.ApplyCameraQuality();
    EXPECT_FALSE(camera.allowHDR);
    EXPECT_FALSE(gui.enabled());
    EXPECT_FALSE(flare.enabled());
    EXPECT_FALSE(vignette.enabled());
    harness.Step();
    EXPECT_TRUE(fxaa.enabled());
    inHall = false;
    harness.Step();
    EXPECT_FALSE(fxaa.enabled());
}

// With waitForFrames at 0 the trigger fires inside SetActive, and no frame is stepped. Its fields
// are filled while the root is inactive, since enabling it is the event under test.
TEST_F(SceneEffectsTest, ATweenTriggerRestartsTheTweensBelowIt) {
    GameObject& root = GameObject::Create("fly");
    root.SetActive(false);
    auto& own = root.AddComponent<engine::tween::TweenAnimation>();
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&root.transform());
    child.SetActive(false);  // inactive ones are driven too
    auto& below = child.AddComponent<engine::tween::TweenAnimation>();
    auto& trigger = root.AddComponent<TweenTrigger>();
    trigger.waitForFrames = 0;
    trigger.onEnableTrigger = true;
    root.SetActive(true);
    EXPECT_EQ(own.restarts(), 1);
    EXPECT_EQ(below.restarts(), 1);
    trigger.Trigger();
    EXPECT_EQ(own.restarts(), 2);
}

// A direction runs from the first node to the second and is normalised: (0, 3, 4) has length 5 and
// becomes (0, 0.6, 0.8), with w at 0. An entry that lacks a node writes nothing, and the one
// without a property name must not disturb the others.
TEST_F(SceneEffectsTest, AMaterialGetsNodeDirectionsAndPositionsOnItsFirstFrame) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    b.transform().SetPosition(Vector3(0, 3, 4));
    auto& setter = GameObject::Create("setter").AddComponent<MatPropertySetter>();
    setter.mat = NewMaterial("m");
    setter.dirProperties = {{"_Dir", a.transform(), b.transform()}, {"_Half", a.transform(), {}}};
    setter.posProperties = {{"_Pos", b.transform()}, {"", a.transform()}};
    harness.Step();
    EXPECT_EQ(setter.mat->GetVector("_Dir"), engine::Vector4(0, 0.6f, 0.8f, 0));
    EXPECT_EQ(setter.mat->GetVector("_Pos"), engine::Vector4(0, 3, 4, 0));
    EXPECT_FALSE(setter.mat->HasProperty("_Half"));
    b.transform().SetPosition(Vector3(9, 9, 9));
    harness.Step();  // later frames change nothing
    EXPECT_EQ(setter.mat->GetVector("_Pos"), engine::Vector4(0, 3, 4, 0));
}

}  // namespace
}  // namespace kestrow::presentation
