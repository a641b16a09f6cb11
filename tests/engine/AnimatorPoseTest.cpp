// The animator and the legacy animation as they pose a skeleton, on the manual clock: clip keys
// into bones, layers and weights, cross-fades, transitions, float curves as parameters, override
// slots, the IK pass and culling; and the clips and controllers content gives, good and bad.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/templates/Template.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace anim = engine::animation;
namespace tpl = engine::templates;

constexpr float kPoseNear = 1e-4f;

// A hip with a leg and an arm of two 0.5 m bones and a hand; the controller's clips move them.
// Base layer: Idle (hip at y 1), Run (hip from y 1 to 1.2 over 1 s, loops), Fire (does not loop,
// goes back to Idle). Upper layer (weight 0.25): Aim, which lifts the hip to y 3 and drives
// "leftHandCurve". The upper layer runs the IK pass.
constexpr const char* kPoseModel = R"({"template": 1, "root": {"name": "Hero",
  "components": [{"type": "Animator", "fields": {"controller": {
    "name": "Ctrl",
    "parameters": [{"name": "fire", "type": "Trigger"}, {"name": "run", "type": "Bool"},
                   {"name": "leftHandCurve", "type": "Float", "default": 0}],
    "layers": [
      {"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run", "tag": "Move"},
                                  {"name": "Fire", "clip": "Fire", "next": "Idle", "exitDuration": 0}],
       "transitions": [{"to": "Fire", "parameter": "fire", "duration": 0},
                       {"from": "Idle", "to": "Run", "parameter": "run", "duration": 0}]},
      {"name": "Upper", "weight": 0.25, "ikPass": true, "states": [{"name": "Aim", "clip": "Aim"}]}],
    "ikChains": [{"goal": "LeftHand", "bones": ["Hip/Arm", "Hip/Arm/Forearm", "Hip/Arm/Forearm/Hand"]}],
    "clips": [
      {"name": "Idle", "length": 1, "loop": true, "bones": [{"path": "Hip", "position": [[0, 0, 1, 0]]}]},
      {"name": "Run", "length": 1, "loop": true,
       "bones": [{"path": "Hip", "position": [[0, 0, 1, 0], [1, 0, 1.2, 0]]},
                 {"path": "Hip/Leg", "rotation": [[0, 0, 0, 0], [1, 60, 0, 0]]}]},
      {"name": "Fire", "length": 0.5, "bones": [{"path": "Hip", "position": [[0, 0, 0.5, 0]]}]},
      {"name": "Aim", "length": 1, "loop": true, "bones": [{"path": "Hip", "position": [[0, 0, 3, 0]]}],
       "floats": [{"name": "leftHandCurve", "keys": [[0, 0], [1, 1]]}]}]}}}],
  "children": [{"name": "Hip", "transform": {"localPosition": [0, 1, 0]}, "children": [
    {"name": "Leg", "transform": {"localPosition": [0, -0.5, 0]}},
    {"name": "Arm", "transform": {"localPosition": [0.2, 0.4, 0]}, "children": [
      {"name": "Forearm", "transform": {"localPosition": [0.5, 0, 0]}, "children": [
        {"name": "Hand", "transform": {"localPosition": [0.5, 0, 0]}}]}]}]},
    {"name": "Prop", "transform": {"localPosition": [5, 5, 5]}}]}})";

class AnimatorPoseTest : public ::testing::Test {
protected:
    AnimatorPoseTest() {
        // The pose is judged alone: no camera to cull against unless a test makes one.
        if (engine::Camera* camera = engine::Camera::main()) {
            engine::Object::DestroyImmediate(&camera->gameObject());
        }
    }

    GameObject& Model(const char* text = kPoseModel) {
        GameObject& templ = tpl::ReadTemplate(text, "Prefabs/Hero", harness.engine().templateTypes());
        GameObject& copy = engine::Object::Instantiate(templ);
        engine::Object::DestroyImmediate(&templ);
        return copy;
    }
    static Transform& Bone(GameObject& model, const char* path) { return *model.transform().Find(path); }
    static float HipY(GameObject& model) { return Bone(model, "Hip").localPosition().y; }

    EngineHarness harness;
};

TEST_F(AnimatorPoseTest, BaseLayerKeysMoveTheBonesItNamesAndLeaveTheRest) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.SetLayerWeight(1, 0.0f);
    animator.Play("Run", 0, 0.0f);
    struct Case {
        float step;
        float hipY;
        float legAngle;  // about x, degrees
    };
    // Straight lines between keys; a looping clip starts over after its length.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f}, {0.5f, 1.1f, 30.0f}, {0.25f, 1.15f, 45.0f}, {0.5f, 1.05f, 15.0f}};
    for (const Case& c : cases) {
        animator.Update(c.step);
        EXPECT_NEAR(HipY(model), c.hipY, kPoseNear) << "after " << c.step;
        EXPECT_NEAR(Quaternion::Angle(Bone(model, "Hip/Leg").localRotation(), Quaternion::identity()),
                    c.legAngle, 0.05f);
    }
    EXPECT_EQ(Bone(model, "Prop").localPosition(), Vector3(5, 5, 5));  // no clip names it
}

TEST_F(AnimatorPoseTest, UpperLayerBlendsOverTheBaseByItsWeightAndDrivesItsCurve) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.Update(0.5f);
    // Idle puts the hip at 1, Aim at 3; a quarter of the way.
    EXPECT_NEAR(HipY(model), 1.5f, kPoseNear);
    EXPECT_NEAR(animator.GetFloat("leftHandCurve"), 0.25f * 0.5f, kPoseNear);
    animator.SetLayerWeight(1, 1.0f);
    animator.Update(0.25f);
    EXPECT_NEAR(HipY(model), 3.0f, kPoseNear);
    EXPECT_NEAR(animator.GetFloat("leftHandCurve"), 0.75f, kPoseNear);
    animator.SetLayerWeight(1, 0.0f);
    animator.Update(0.0f);
    EXPECT_NEAR(animator.GetFloat("leftHandCurve"), 0.0f, kPoseNear);  // no clip drives it: its default
}

TEST_F(AnimatorPoseTest, CrossFadeBlendsTheStateLeftIntoTheNewOne) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.SetLayerWeight(1, 0.0f);
    animator.Update(0.0f);
    animator.CrossFade("Fire", 1.0f, 0);  // over the whole 0.5 s of Fire
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetPreviousAnimatorStateInfo(0).IsName("Idle"));
    animator.Update(0.25f);
    EXPECT_NEAR(HipY(model), 0.75f, kPoseNear);  // halfway from 1 to 0.5
    animator.Update(0.25f);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_NEAR(HipY(model), 0.5f, kPoseNear);
}

TEST_F(AnimatorPoseTest, TriggersAndBoolsTakeTransitionsAndAClipThatEndsGoesOn) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.SetTrigger("fire");
    animator.Update(0.1f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    EXPECT_FALSE(animator.IsTriggerSet("fire"));  // spent by the transition
    animator.Update(0.3f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.8f, kPoseNear);
    animator.Update(0.2f);  // Fire's 0.5 s are over: back to Idle at the next step
    animator.Update(0.0f);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // A bool holds, but its transition leaves only Idle: Run goes on.
    animator.SetBool("run", true);
    animator.Update(0.1f);
    animator.Update(0.1f);
    const anim::AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_TRUE(info.IsTag("Move"));
    EXPECT_NEAR(info.normalizedTime, 0.2f, kPoseNear);
}

TEST_F(AnimatorPoseTest, PlayByIdOnALayerAtANormalisedTimeAndPlaybackSpeed) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.SetLayerWeight(1, 0.0f);
    animator.Play(anim::Animator::StringToHash("Run"), 0, 0.5f);
    animator.SetSpeed(2.0f);
    animator.Update(0.125f);  // a quarter of the clip at double speed
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, kPoseNear);
    EXPECT_NEAR(HipY(model), 1.15f, kPoseNear);
}

TEST_F(AnimatorPoseTest, OverrideSlotsPlayTheirClipAndARefusedOneKeepsTheBase) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    auto override = std::make_shared<anim::AnimatorOverrideController>(animator.runtimeAnimatorController());
    animator.SetRuntimeAnimatorController(override);
    animator.SetLayerWeight(1, 0.0f);

    auto crouch = std::make_shared<anim::AnimationClip>(anim::AnimationClip{"CrouchIdle", 1.0f, true});
    anim::BoneCurve hip;
    hip.path = "Hip";
    hip.hasPosition = true;
    hip.position = {engine::AnimationCurve{{0, 0}}, engine::AnimationCurve{{0, 0.6f}},
                    engine::AnimationCurve{{0, 0}}};
    crouch->bones.push_back(hip);
    override->Set("Idle", crouch);
    animator.Update(0.1f);
    EXPECT_NEAR(HipY(model), 0.6f, kPoseNear);

    LogCapture log;
    auto broken = std::make_shared<anim::AnimationClip>(*crouch);
    broken->name = "Broken";
    broken->bones[0].path = "Hip/Tail";
    override->Set("Idle", broken);
    animator.Update(0.1f);
    animator.Update(0.1f);
    EXPECT_NEAR(HipY(model), 1.0f, kPoseNear);  // the base Idle
    EXPECT_EQ(log.CountContaining("\"Hip/Tail\", which the model does not have; the clip is refused"), 1u);
}

// Sets the left hand's goal in the pass of the layer that runs one, and counts the calls.
class HandGoal final : public engine::Cloneable<HandGoal>, public anim::IAnimatorIKReceiver {
public:
    Vector3 target;
    std::vector<int> layers;
    void OnAnimatorIK(int layerIndex) override {
        layers.push_back(layerIndex);
        auto* animator = GetComponent<anim::Animator>();
        animator->SetIKPositionWeight(anim::AvatarIKGoal::LeftHand, 1.0f);
        animator->SetIKPosition(anim::AvatarIKGoal::LeftHand, target);
    }
};

TEST_F(AnimatorPoseTest, IKPassCallsTheReceiverPerLayerAndPutsTheHandOnTheGoal) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    HandGoal& goal = model.AddComponent<HandGoal>();
    animator.Update(0.0f);  // the hip stands at 1.5 now
    goal.layers.clear();
    const Vector3 shoulder = Bone(model, "Hip/Arm").position();
    goal.target = shoulder + Vector3(0.6f, 0.3f, 0.0f);  // within the arm's 1 m reach
    animator.Update(0.1f);
    EXPECT_THAT(goal.layers, ::testing::ElementsAre(1));
    EXPECT_LT((Bone(model, "Hip/Arm/Forearm/Hand").position() - goal.target).magnitude(), 1e-3f);
    EXPECT_NEAR((Bone(model, "Hip/Arm/Forearm").position() - shoulder).magnitude(), 0.5f,
                1e-3f);  // bones keep length
}

TEST_F(AnimatorPoseTest, CullingOutsideTheMainCameraStopsTheAnimator) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.cullingMode = anim::AnimatorCullingMode::CullCompletely;
    animator.Update(0.5f);  // no camera: nothing is culled
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, kPoseNear);
    // A camera that comes later is found.
    GameObject& eye = GameObject::Create("Main Camera");
    eye.AddComponent<engine::Camera>();
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 1, 10});  // looking along +z, away from the model
    struct Case {
        anim::AnimatorCullingMode mode;
        float timeAfter;
        float hipY;  // the Upper layer would lift it to 1.5
    };
    const Case cases[] = {{anim::AnimatorCullingMode::AlwaysAnimate, 0.5f, 1.5f},
                          {anim::AnimatorCullingMode::CullUpdateTransforms, 0.5f, 1.0f},
                          {anim::AnimatorCullingMode::CullCompletely, 0.0f, 1.0f}};
    for (const Case& c : cases) {
        animator.Rebind();
        animator.cullingMode = c.mode;
        animator.Update(0.5f);
        EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, c.timeAfter, kPoseNear)
            << static_cast<int>(c.mode);
        EXPECT_NEAR(HipY(model), c.hipY, kPoseNear) << static_cast<int>(c.mode);
    }
    eye.transform().SetPosition({0, 1, -10});  // now it sees the model
    animator.cullingMode = anim::AnimatorCullingMode::CullCompletely;
    animator.Update(0.5f);
    EXPECT_NEAR(HipY(model), 1.5f, kPoseNear);
}

TEST_F(AnimatorPoseTest, TheFrameUpdateStepsWithTheGameTime) {
    GameObject& model = Model();
    auto& animator = *model.GetComponent<anim::Animator>();
    animator.SetLayerWeight(1, 0.0f);
    animator.Play("Run", 0, 0.0f);
    harness.StepFrames(4, 0.125);
    EXPECT_NEAR(HipY(model), 1.1f, 1e-3f);
}

// ---------------------------------------------------------------- content that cannot be used

TEST_F(AnimatorPoseTest, BadClipsAndControllersAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        const char* controller;
        const char* message;
    };
    const Case cases[] = {
        {"unsorted keys",
         R"({"clips": [{"name": "A", "bones": [{"path": "Hip", "position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]}]})",
         "does not come after the key before it"},
        {"duplicate keys",
         R"({"clips": [{"name": "A", "floats": [{"name": "x", "keys": [[0.5, 1], [0.5, 2]]}]}]})",
         "does not come after the key before it"},
        {"a key too short",
         R"({"clips": [{"name": "A", "bones": [{"path": "Hip", "rotation": [[0, 1, 2]]}]}]})",
         "a key is a list of 4 numbers"},
        {"no path", R"({"clips": [{"name": "A", "bones": [{"position": [[0, 0, 0, 0]]}]}]})",
         "\"path\" is missing"},
        {"a state with no clip", R"({"layers": [{"states": [{"name": "S", "clip": "Nope"}]}]})",
         "state \"S\" plays \"Nope\", which is not among the clips"},
        {"a transition on no parameter", R"({"layers": [{"states": [{"name": "S"}],
             "transitions": [{"to": "S", "parameter": "go"}]}]})",
         "\"go\", which is not a parameter"},
        {"an unknown goal", R"({"ikChains": [{"goal": "Tail", "bones": ["a", "b", "c"]}]})",
         "unknown IK goal"},
        {"two clips of a name", R"({"clips": [{"name": "A"}, {"name": "A"}]})", "two clips are called \"A\""},
        {"a length beyond a float", R"({"clips": [{"name": "A", "length": 1e300}]})",
         "must be a finite number"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"template": 1, "root": {"name": "Bad", "components": [)") +
                                 R"({"type": "Animator", "fields": {"controller": )" + c.controller + "}}]}}";
        try {
            tpl::ReadTemplate(text, "Animator/Bad", harness.engine().templateTypes());
            ADD_FAILURE() << c.what << ": read";
        } catch (const tpl::TemplateError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message)) << c.what;
        }
    }
}

TEST_F(AnimatorPoseTest, ClipsThatCannotPlayAreRefusedWhereverTheyComeFrom) {
    // JSON has no NaN: a clip made in code goes through the same check when it is added or bound.
    anim::AnimationClip clip{"Nan", 1.0f, false};
    anim::FloatCurve curve;
    curve.name = "leftHandCurve";
    curve.curve = engine::AnimationCurve{{0.0f, std::nanf("")}};
    clip.floats.push_back(curve);
    EXPECT_THAT(anim::CheckAnimationClip(clip), ::testing::HasSubstr("not a finite number"));

    LogCapture log;
    GameObject& rig = GameObject::Create("Rig");
    auto& legacy = rig.AddComponent<anim::Animation>();
    legacy.AddClip(std::make_shared<anim::AnimationClip>(clip), "Nan");
    EXPECT_EQ(legacy.GetClipCount(), 0);
    EXPECT_TRUE(log.Contains("the clip is refused"));

    // A legacy clip naming a node the rig lacks plays none of its curves, and says so once.
    GameObject& bone = GameObject::Create("CameraBone");
    bone.transform().SetParent(&rig.transform());
    auto strayClip = std::make_shared<anim::AnimationClip>(anim::AnimationClip{"Stray", 1.0f, true});
    for (const char* path : {"CameraBone", "Lens"}) {
        anim::BoneCurve curve;
        curve.path = path;
        curve.hasPosition = true;
        curve.position = {engine::AnimationCurve{{0, 7}}, engine::AnimationCurve{{0, 7}},
                          engine::AnimationCurve{{0, 7}}};
        strayClip->bones.push_back(curve);
    }
    legacy.AddClip(strayClip, "Stray");
    legacy.Play("Stray");
    log.Clear();
    legacy.Update(0.1f);
    legacy.Update(0.1f);
    EXPECT_EQ(bone.transform().localPosition(), Vector3::zero());
    EXPECT_EQ(log.CountContaining("names \"Lens\", which is not there; the clip is refused"), 1u);
}

tpl::Json RoundedForPose(tpl::Json j) {
    if (j.is_number_float()) {
        return std::round(j.get<double>() * 1e4) / 1e4 + 0.0;
    }
    if (j.is_structured()) {
        for (auto& item : j) {
            item = RoundedForPose(item);
        }
    }
    return j;
}

TEST_F(AnimatorPoseTest, ControllerAndCurvesSurviveWritingAndReadingBack) {
    GameObject& templ = tpl::ReadTemplate(kPoseModel, "Prefabs/Hero", harness.engine().templateTypes());
    const std::string written = tpl::WriteTemplate(templ, harness.engine().templateTypes());
    GameObject& again = tpl::ReadTemplate(written, "again", harness.engine().templateTypes());
    // Rotations travel as Euler degrees: equal to the fourth decimal.
    EXPECT_EQ(RoundedForPose(tpl::WriteTemplateJson(again, harness.engine().templateTypes())),
              RoundedForPose(tpl::Json::parse(written)));
    const auto& controller = *again.GetComponent<anim::Animator>()->runtimeAnimatorController();
    ASSERT_EQ(controller.layers.size(), 2u);
    EXPECT_TRUE(controller.layers[1].ikPass);
    EXPECT_EQ(controller.layers[0].transitions[1].from, "Idle");
    EXPECT_EQ(controller.ikChains[0].bones[2], "Hip/Arm/Forearm/Hand");
    EXPECT_NEAR(controller.ResolveClip("Run")->bones[1].SampleRotation(1.0f).eulerAngles().x, 60.0f, 0.01f);
}

// ---------------------------------------------------------------- legacy animation

// A camera rig: the rest pose on layer 0 holds the bone at the origin, a shake on layer 1 moves
// it to x 1 over 0.5 s.
class LegacyRig {
public:
    LegacyRig() : root(GameObject::Create("CameraAnimation")), bone(GameObject::Create("CameraBone")) {
        bone.transform().SetParent(&root.transform());
        animation = &root.AddComponent<anim::Animation>();
        animation->playAutomatically = false;
        animation->AddClip(Clip("InitPose", 1.0f, true, {{0, 0}}), "InitPose");
        animation->AddClip(Clip("Shake", 0.5f, false, {{0, 0}, {0.5f, 1}}), "Shake");
    }
    static std::shared_ptr<anim::AnimationClip> Clip(const char* name, float length, bool loop,
                                                     std::vector<engine::Keyframe> xs) {
        auto clip = std::make_shared<anim::AnimationClip>(anim::AnimationClip{name, length, loop});
        anim::BoneCurve curve;
        curve.path = "CameraBone";
        curve.hasPosition = true;
        curve.position = {engine::AnimationCurve::PiecewiseLinear(std::move(xs)),
                          engine::AnimationCurve{{0, 0}}, engine::AnimationCurve{{0, 0}}};
        clip->bones.push_back(curve);
        return clip;
    }
    float x() const { return bone.transform().localPosition().x; }

    GameObject& root;
    GameObject& bone;
    anim::Animation* animation;
};

TEST_F(AnimatorPoseTest, LegacyShakeOnLayerOneBlendsOverTheRestPoseAndEnds) {
    LegacyRig rig;
    rig.animation->Play("InitPose");
    anim::AnimationState& shake = *(*rig.animation)["Shake"];
    shake.layer = 1;
    shake.weight = 0.5f;  // the strength of the shake, given before it plays
    shake.wrapMode = anim::WrapMode::Once;
    rig.animation->CrossFade("Shake", 0.0f);
    EXPECT_TRUE(rig.animation->IsPlaying("InitPose"));  // another layer: left playing
    rig.animation->Update(0.25f);
    EXPECT_NEAR(rig.x(), 0.25f, kPoseNear);  // half of the shake's 0.5
    rig.animation->Update(0.25f);
    EXPECT_NEAR(rig.x(), 0.5f, kPoseNear);  // its last pose, then it stops
    EXPECT_FALSE(rig.animation->IsPlaying("Shake"));
    rig.animation->Update(0.25f);
    EXPECT_NEAR(rig.x(), 0.0f, kPoseNear);  // the rest pose alone
}

TEST_F(AnimatorPoseTest, LegacyClipFindsItsNodeWhenItPlaysNotWhileItsNodeIsAway) {
    // A gun put away on the body: its holder hangs elsewhere while no clip plays.
    LogCapture log;
    LegacyRig rig;
    GameObject& elsewhere = GameObject::Create("Back");
    rig.bone.transform().SetParent(&elsewhere.transform());
    rig.animation->Update(0.1f);
    rig.animation->Update(0.1f);
    EXPECT_FALSE(log.Contains("the clip is refused"));

    rig.bone.transform().SetParent(&rig.root.transform());
    rig.animation->Play("Shake");
    rig.animation->Update(0.25f);
    EXPECT_NEAR(rig.x(), 0.5f, kPoseNear);
    EXPECT_FALSE(log.Contains("the clip is refused"));
}

TEST_F(AnimatorPoseTest, LegacyWrapModesAndSpeeds) {
    struct Case {
        anim::WrapMode mode;
        float speed;
        float seconds;
        float x;
        bool playing;
    };
    const Case cases[] = {
        {anim::WrapMode::Loop, 1.0f, 0.75f, 0.5f, true},          // 0.25 into the second round
        {anim::WrapMode::PingPong, 1.0f, 0.75f, 0.5f, true},      // on its way back
        {anim::WrapMode::ClampForever, 1.0f, 0.75f, 1.0f, true},  // holds the end
        {anim::WrapMode::Once, 1.0f, 0.75f, 1.0f, false},         // over: its last pose stays
        {anim::WrapMode::ClampForever, 0.5f, 0.5f, 0.5f, true},   // half speed
    };
    for (const Case& c : cases) {
        LegacyRig rig;
        anim::AnimationState& shake = *(*rig.animation)["Shake"];
        shake.wrapMode = c.mode;
        shake.speed = c.speed;
        rig.animation->Play("Shake");
        rig.animation->Update(c.seconds / 3.0f);
        rig.animation->Update(c.seconds / 3.0f);
        rig.animation->Update(c.seconds / 3.0f);
        EXPECT_NEAR(rig.x(), c.x, kPoseNear) << static_cast<int>(c.mode) << " at speed " << c.speed;
        EXPECT_EQ(rig.animation->IsPlaying("Shake"), c.playing) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimatorPoseTest, LegacyCrossFadeMovesWeightWithinTheLayer) {
    LegacyRig rig;
    (*rig.animation)["Shake"]->wrapMode = anim::WrapMode::ClampForever;
    rig.animation->Play("InitPose");
    rig.animation->CrossFade("Shake", 0.5f);
    rig.animation->Update(0.25f);
    EXPECT_NEAR((*rig.animation)["Shake"]->weight, 0.5f, kPoseNear);
    EXPECT_NEAR((*rig.animation)["InitPose"]->weight, 0.5f, kPoseNear);
    rig.animation->Update(0.25f);
    EXPECT_FALSE(rig.animation->IsPlaying("InitPose"));
    EXPECT_NEAR(rig.x(), 1.0f, kPoseNear);
}

}  // namespace
}  // namespace kestrow::testing
