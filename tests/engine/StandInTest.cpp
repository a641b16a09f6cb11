// The recording stand-ins: animators, renderers and materials, command lists and render textures,
// particle systems, line and trail renderers, audio sources. Each keeps what it was asked, reads it
// back, and writes the calls into the engine's journal with their frame and time.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/CommandBuffer.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderState.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Renderer.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using engine::Vector4;
using ::testing::ElementsAre;
namespace anim = engine::animation;
namespace fx = engine::effects;
namespace gfx = engine::rendering;
namespace sfx = engine::audio;

class StandInTest : public ::testing::Test {
protected:
    StandInTest() { harness.engine().calls().SetEnabled(true); }

    EngineHarness harness;
    std::vector<std::string> Calls() { return harness.engine().calls().TakeLines(); }
    // Frames of 0.25 s, exact in binary.
    void Run(int quarters) { harness.StepFrames(quarters, 0.25); }
};

// ---------------------------------------------------------------- animator

std::shared_ptr<anim::RuntimeAnimatorController> Soldier() {
    auto controller = std::make_shared<anim::RuntimeAnimatorController>();
    controller->name = "Soldier";
    using Type = anim::AnimatorControllerParameterType;
    controller->parameters = {{"speed", Type::Float, 0.5f},
                              {"weapon", Type::Int, 0.0f, 2},
                              {"aiming", Type::Bool},
                              {"fire", Type::Trigger}};
    controller->clips = {std::make_shared<anim::AnimationClip>(anim::AnimationClip{"idle", 2.0f, true}),
                         std::make_shared<anim::AnimationClip>(anim::AnimationClip{"run", 1.0f, true}),
                         std::make_shared<anim::AnimationClip>(anim::AnimationClip{"shoot", 0.5f, false})};
    controller->layers = {{"Base", {{"Idle", "calm", "idle"}, {"Run", "moving", "run", 2.0f}}},
                          {"Upper", {{"Shoot", "", "shoot"}}, 0.0f}};
    return controller;
}

TEST_F(StandInTest, AnimatorKeepsParametersStatesAndNormalizedTime) {
    GameObject& go = GameObject::Create("soldier");
    anim::Animator& animator = go.AddComponent<anim::Animator>();
    animator.SetRuntimeAnimatorController(Soldier());
    EXPECT_TRUE(animator.isInitialized());
    EXPECT_EQ(animator.GetFloat("speed"), 0.5f);  // defaults
    EXPECT_EQ(animator.GetInteger("weapon"), 2);
    EXPECT_EQ(animator.GetLayerWeight(1), 0.0f);

    animator.SetBool("aiming", true);
    animator.SetTrigger("fire");
    animator.SetFloat(anim::Animator::StringToHash("speed"), 3.0f);
    EXPECT_TRUE(animator.GetBool("aiming"));
    EXPECT_TRUE(animator.IsTriggerSet("fire"));
    EXPECT_EQ(animator.GetFloat("speed"), 3.0f);
    animator.ResetTrigger("fire");
    EXPECT_FALSE(animator.IsTriggerSet("fire"));
    animator.SetInteger("no such", 1);  // warned and ignored

    // The default state runs at the state's and the animator's speed; the info names it.
    Run(2);
    anim::AnimatorStateInfo idle = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_TRUE(idle.IsName("Base.Idle"));
    EXPECT_TRUE(idle.IsTag("calm"));
    EXPECT_FLOAT_EQ(idle.normalizedTime, 0.25f);  // 0.5 s of a 2 s clip

    animator.CrossFade("Run", 0.2f);
    animator.SetSpeed(0.5f);
    Run(4);  // 1 s at speed 0.5 × state speed 2: one whole loop of the 1 s clip
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    animator.Play("Shoot", -1, 0.5f);  // found on the second layer, started half way
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run"));  // the base layer goes on

    EXPECT_THAT(
        Calls(),
        ElementsAre(
            "soldier: Animator.runtimeAnimatorController=Soldier", "soldier: Animator.SetBool(aiming, true)",
            "soldier: Animator.SetTrigger(fire)",
            "soldier: Animator.SetFloat(" + std::to_string(anim::Animator::StringToHash("speed")) + ", 3)",
            "soldier: Animator.ResetTrigger(fire)", "soldier: Animator.CrossFade(Run, 0.2) -> layer 0",
            "soldier: Animator.speed=0.5", "soldier: Animator.Play(Shoot) -> layer 1"));
}

TEST_F(StandInTest, OverrideControllerSwapsClipsOfItsBase) {
    auto base = Soldier();
    auto sprint = std::make_shared<anim::AnimationClip>(anim::AnimationClip{"sprint", 0.5f, true});
    auto overrides = std::make_shared<anim::AnimatorOverrideController>(base);
    EXPECT_EQ(overrides->overridesCount(), 3);
    overrides->Set("run", sprint);
    overrides->ApplyOverrides(
        {{std::make_shared<anim::AnimationClip>(anim::AnimationClip{"unknown"}), sprint}});
    std::vector<std::string> pairs;
    for (const auto& [original, replacement] : overrides->GetOverrides()) {
        pairs.push_back(original->name + "->" + (replacement ? replacement->name : "-"));
    }
    EXPECT_THAT(pairs, ElementsAre("idle->-", "run->sprint", "shoot->-"));

    GameObject& go = GameObject::Create("soldier");
    anim::Animator& animator = go.AddComponent<anim::Animator>();
    animator.SetRuntimeAnimatorController(overrides);
    animator.Play("Run");
    EXPECT_EQ(animator.GetCurrentClip(0)->name, "sprint");
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).length, 0.5f);
    EXPECT_EQ(animator.GetCurrentClip(1)->name, "shoot");  // not overridden: the base's clip
}

// ---------------------------------------------------------------- renderers and materials

TEST_F(StandInTest, RendererSharesItsMaterialUntilItAsksForItsOwn) {
    auto shader = gfx::Shader::Find("Unlit/Color");
    auto shared = std::make_shared<gfx::Material>(shader);
    shared->SetColor(Color::red());
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    auto& ra = a.AddComponent<gfx::MeshRenderer>();
    auto& rb = b.AddComponent<gfx::MeshRenderer>();
    ra.SetSharedMaterial(shared);
    rb.SetSharedMaterial(shared);
    ra.sortingOrder = 3;

    // `material` copies once; the copy keeps the values and is named as an instance.
    std::shared_ptr<gfx::Material> own = ra.material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "Unlit/Color (Instance)");
    EXPECT_EQ(ra.material(), own);
    own->SetColor(Color::blue());
    shared->SetFloat("_Glow", 2.0f);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(own->GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(rb.sharedMaterial(), shared);

    // A property block sits over the shared material without copying it.
    gfx::MaterialPropertyBlock block;
    block.SetColor("_Tint", Color::green());
    block.SetFloat("_Cutoff", 0.5f);
    rb.SetPropertyBlock(block);
    gfx::MaterialPropertyBlock back;
    rb.GetPropertyBlock(back);
    EXPECT_EQ(back, block);
    EXPECT_FALSE(rb.hasMaterialCopy());

    // Copies of the object share the template's material until they ask for their own; a
    // property block stays with the renderer it was set on.
    GameObject& copy = engine::Object::Instantiate(b);
    auto* rc = copy.GetComponent<gfx::MeshRenderer>();
    EXPECT_EQ(rc->sharedMaterial(), shared);
    EXPECT_FALSE(rc->HasPropertyBlock());

    EXPECT_THAT(Calls(), ElementsAre("a: Renderer.sharedMaterial=Unlit/Color",
                                     "b: Renderer.sharedMaterial=Unlit/Color",
                                     "a: Renderer.material (copied)", "b: Renderer.SetPropertyBlock"));

    // Shader globals belong to the engine and every material sees them.
    gfx::Shader::SetGlobalFloat("_WindStrength", 0.75f);
    gfx::Shader::SetGlobalColor("_FogColor", Color::gray());
    gfx::Shader::SetGlobalMaximumLOD(300);
    EXPECT_EQ(gfx::Shader::GetGlobalFloat("_WindStrength"), 0.75f);
    EXPECT_EQ(gfx::Shader::GetGlobalColor("_FogColor"), Color::gray());
    EXPECT_EQ(gfx::Shader::globalMaximumLOD(), 300);
    EXPECT_EQ(gfx::Shader::GetGlobalVector("_Unset"), Vector4());
    EXPECT_EQ(gfx::Shader::Find(""), nullptr);
}

TEST_F(StandInTest, CommandListsAndTemporaryTargetsAreRecords) {
    auto blur = std::make_shared<gfx::Material>(gfx::Shader::Find("Hidden/Blur"));
    auto list = std::make_shared<gfx::CommandBuffer>();
    list->name = "blur";
    const int temp = gfx::Shader::PropertyToID("_Temp");
    list->GetTemporaryRT(temp, 256, 128);
    list->Blit(-1, temp, blur.get(), 0);
    list->SetGlobalFloat("_BlurSize", 1.5f);
    list->ReleaseTemporaryRT(temp);
    EXPECT_THAT(list->commands(), ElementsAre("GetTemporaryRT(" + std::to_string(temp) + ", 256, 128, 0)",
                                              "Blit(-1, " + std::to_string(temp) + ", Hidden/Blur, 0)",
                                              "SetGlobalFloat(_BlurSize, 1.5)",
                                              "ReleaseTemporaryRT(" + std::to_string(temp) + ")"));

    engine::Camera* camera = GameObject::Find("Main Camera")->GetComponent<engine::Camera>();
    camera->AddCommandBuffer(gfx::CameraEvent::AfterImageEffects, list);
    camera->AddCommandBuffer(gfx::CameraEvent::BeforeForwardOpaque, list);
    camera->RemoveCommandBuffer(gfx::CameraEvent::AfterImageEffects, list);
    ASSERT_EQ(camera->commandBuffers().size(), 1u);
    EXPECT_EQ(camera->commandBuffers()[0].first, gfx::CameraEvent::BeforeForwardOpaque);

    // Temporary targets are counted until given back, so a leak shows.
    auto& state = harness.engine().rendering();
    auto rt = gfx::RenderTexture::GetTemporary(64, 32, 16);
    EXPECT_TRUE(rt->IsCreated());
    EXPECT_EQ(state.temporaryCount(), 1);
    gfx::RenderTexture::ReleaseTemporary(rt);
    gfx::RenderTexture::ReleaseTemporary(rt);  // twice is harmless
    EXPECT_EQ(state.temporaryCount(), 0);
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_THAT(Calls(), ElementsAre("RenderTexture.GetTemporary(64, 32, 16)",
                                     "RenderTexture.ReleaseTemporary(64x32)"));
    EXPECT_FALSE(gfx::RenderTexture(0, 10, 0).Create());
}

TEST_F(StandInTest, LineKeepsItsPointsAndTrailDropsOldOnes) {
    GameObject& go = GameObject::Create("bullet");
    auto& line = go.AddComponent<gfx::LineRenderer>();
    line.SetPositions({Vector3(0, 0, 0), Vector3(0, 0, 5)});
    line.SetPositionCount(3);
    line.SetPosition(2, Vector3(1, 1, 1));
    line.SetPosition(7, Vector3(9, 9, 9));  // out of range: ignored
    EXPECT_THAT(line.positions(), ElementsAre(Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(1, 1, 1)));

    auto& trail = go.AddComponent<gfx::TrailRenderer>();
    trail.time = 0.6f;
    trail.minVertexDistance = 0.5f;
    Run(1);  // the first point where the object stands
    go.transform().SetPosition(Vector3(0, 0, 0.2f));
    Run(1);  // moved less than the minimum: no point
    go.transform().SetPosition(Vector3(0, 0, 1));
    Run(1);
    EXPECT_EQ(trail.positionCount(), 2);
    Run(2);  // the first point has lived 0.75 s, the second 0.5 s
    EXPECT_EQ(trail.positionCount(), 1);
    EXPECT_EQ(trail.GetPosition(0), Vector3(0, 0, 1));
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
}

// ---------------------------------------------------------------- particles

TEST_F(StandInTest, ParticleSystemPlaysForItsDurationAndItsParticlesLifetime) {
    // Built inactive, so that nothing plays on awake before the settings are in.
    GameObject& go = GameObject::Create("explosion");
    go.SetActive(false);
    GameObject& sparks = GameObject::Create("sparks", &go.transform());
    fx::ParticleSystem& root = go.AddComponent<fx::ParticleSystem>();
    root.main = {
        .duration = 1.0f, .loop = false, .startDelay = 0.25f, .startLifetime = 0.5f, .playOnAwake = false};
    fx::ParticleSystem& child = sparks.AddComponent<fx::ParticleSystem>();
    child.main = {.duration = 2.0f, .loop = true, .startLifetime = 1.0f, .playOnAwake = false};
    go.SetActive(true);
    EXPECT_TRUE(root.isStopped());

    root.Play();  // the children too
    EXPECT_TRUE(child.isPlaying());
    Run(1);  // the delay
    EXPECT_FLOAT_EQ(root.totalTime(), 0.0f);
    Run(4);
    EXPECT_TRUE(root.isPlaying());
    EXPECT_FALSE(root.isEmitting());  // emitted for its whole second
    Run(2);                           // the last particles live out their half second
    EXPECT_TRUE(root.isStopped());
    EXPECT_TRUE(child.isPlaying());        // looping
    EXPECT_FLOAT_EQ(child.time(), 1.75f);  // no delay of its own

    child.Stop(false, fx::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.isStopped());
    root.Simulate(0.75f);  // from the start, left paused there
    EXPECT_TRUE(root.isPaused());
    EXPECT_FLOAT_EQ(root.totalTime(), 0.5f);
    EXPECT_THAT(Calls(), ElementsAre("explosion: ParticleSystem.Play", "sparks: ParticleSystem.Play",
                                     "sparks: ParticleSystem.Stop(StopEmittingAndClear)",
                                     "explosion: ParticleSystem.Simulate(0.75, true)",
                                     "sparks: ParticleSystem.Simulate(0.75, true)"));

    // A system placed on a template plays on awake in each copy.
    GameObject& prefab = GameObject::CreateTemplate("smoke");
    prefab.AddComponent<fx::ParticleSystem>().main.duration = 3.0f;
    GameObject& smoke = engine::Object::Instantiate(prefab);
    EXPECT_TRUE(smoke.GetComponent<fx::ParticleSystem>()->isPlaying());
}

// ---------------------------------------------------------------- audio

TEST_F(StandInTest, AudioSourceTimeAdvancesWithRealTime) {
    GameObject& go = GameObject::Create("speaker");
    go.SetActive(false);
    sfx::AudioSource& source = go.AddComponent<sfx::AudioSource>();
    source.clip = std::make_shared<sfx::AudioClip>(sfx::AudioClip{"shot", 1.0f});
    go.SetActive(true);  // plays on awake
    EXPECT_TRUE(source.isPlaying());
    engine::Time::SetTimeScale(0.0f);  // the game paused: sound goes on
    Run(2);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    Run(2);
    EXPECT_FALSE(source.isPlaying());  // the clip ended

    source.loop = true;
    source.pitch = 2.0f;
    source.PlayDelayed(0.25f);
    Run(2);  // 0.25 s of delay, then 0.25 s at double pitch
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    Run(2);
    EXPECT_TRUE(source.isPlaying());  // looped round
    EXPECT_FLOAT_EQ(source.time(), 0.5f);

    sfx::AudioListener::SetPause(true);
    Run(2);
    EXPECT_FLOAT_EQ(source.time(), 0.5f);  // the listener's pause holds every source
    sfx::AudioListener::SetPause(false);
    sfx::AudioListener::SetVolume(3.0f);
    EXPECT_EQ(sfx::AudioListener::volume(), 1.0f);

    source.PlayOneShot(std::make_shared<sfx::AudioClip>(sfx::AudioClip{"ding", 0.25f}), 0.5f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(std::make_shared<sfx::AudioClip>(sfx::AudioClip{"ding", 0.25f}));
    EXPECT_EQ(source.oneShotsPlaying(), 1);
    Run(1);
    EXPECT_EQ(source.oneShotsPlaying(), 0);

    // Disabling stops; frame and time of each call are kept.
    source.Play();
    go.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    const auto& records = harness.engine().calls().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().call, "AudioSource.Play(shot)");
    EXPECT_EQ(records.front().frame, 0);
    EXPECT_EQ(records[1].call, "AudioSource.PlayDelayed(shot, 0.25)");
    EXPECT_EQ(records[1].frame, 4);
}

}  // namespace
}  // namespace kestrow::testing
