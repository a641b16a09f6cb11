// What posing skeletons costs per frame: ten animators of 30 bones each, three layers (a looping
// base clip, an upper layer cross-fading between two clips, an IK layer with a hand goal), next
// to the same bones written by hand from the same curves; and a ragdoll of eleven bodies held by
// ten joints, landed, in the physics step. Heap allocations per frame are reported beside the
// time; the goal for a steady frame is none.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace kestrow::engine;
namespace anim = kestrow::engine::animation;

constexpr int kModels = 10;
constexpr int kBones = 30;
constexpr double kPoseFrame = 1.0 / 30.0;

struct PoseSetup {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Engine> engine;
    PoseSetup() {
        EngineConfig config;
        config.clock = clock;
        config.createMainCamera = false;
        engine = std::make_unique<Engine>(config);
    }
    void Frame() {
        clock->Advance(kPoseFrame);
        engine->Frame();
    }
};

std::string BonePath(int bone) {
    std::string path = "B0";
    for (int i = 1; i <= bone; ++i) {
        path += "/B" + std::to_string(i);
    }
    return path;
}

// A chain of bones under a root; returns the root.
GameObject& Skeleton() {
    GameObject& root = GameObject::Create("Model");
    Transform* parent = &root.transform();
    for (int i = 0; i < kBones; ++i) {
        // Appended rather than `"B" + to_string(i)`, which g++ 12's release build flags falsely
        // as an overlapping copy.
        std::string name = "B";
        name += std::to_string(i);
        GameObject& bone = GameObject::Create(name);
        bone.transform().SetParent(parent);
        bone.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
        parent = &bone.transform();
    }
    return root;
}

std::shared_ptr<anim::AnimationClip> Wave(const char* name, float amplitude) {
    auto clip = std::make_shared<anim::AnimationClip>(anim::AnimationClip{name, 1.0f, true});
    for (int i = 0; i < kBones; ++i) {
        anim::BoneCurve curve;
        curve.path = BonePath(i);
        curve.hasPosition = true;
        curve.position = {AnimationCurve::PiecewiseLinear({{0, 0}, {0.5f, amplitude}, {1, 0}}),
                          AnimationCurve::PiecewiseLinear({{0, 0.1f}, {1, 0.1f}}),
                          AnimationCurve::PiecewiseLinear({{0, 0}, {1, 0}})};
        curve.hasRotation = true;
        const Quaternion turned = Quaternion::Euler(0, amplitude * 90.0f, 0);
        curve.rotation = {AnimationCurve::PiecewiseLinear({{0, 0}, {1, turned.x}}),
                          AnimationCurve::PiecewiseLinear({{0, 0}, {1, turned.y}}),
                          AnimationCurve::PiecewiseLinear({{0, 0}, {1, turned.z}}),
                          AnimationCurve::PiecewiseLinear({{0, 1}, {1, turned.w}})};
        clip->bones.push_back(std::move(curve));
    }
    clip->floats.push_back({"leftHandCurve", AnimationCurve::PiecewiseLinear({{0, 0}, {1, 1}})});
    return clip;
}

std::shared_ptr<anim::RuntimeAnimatorController> Controller() {
    auto controller = std::make_shared<anim::RuntimeAnimatorController>();
    controller->clips = {Wave("Base", 0.1f), Wave("AimA", 0.2f), Wave("AimB", 0.3f)};
    controller->parameters = {{"leftHandCurve", anim::AnimatorControllerParameterType::Float}};
    controller->layers = {{"Base", {{"Run", "", "Base"}}},
                          {"Upper", {{"A", "Aim", "AimA"}, {"B", "Aim", "AimB"}}, 0.5f},
                          {"IK", {{"Hold", "", ""}}, 1.0f, true}};
    controller->ikChains = {{anim::AvatarIKGoal::LeftHand, {BonePath(10), BonePath(11), BonePath(12)}}};
    return controller;
}

// Keeps the hand on a point before the model.
class BenchHandGoal final : public Component, public anim::IAnimatorIKReceiver {
public:
    anim::Animator* animator = nullptr;
    void OnAnimatorIK(int) override {
        animator->SetIKPositionWeight(anim::AvatarIKGoal::LeftHand, 1.0f);
        animator->SetIKPosition(anim::AvatarIKGoal::LeftHand,
                                transform().position() + Vector3(0.1f, 1.1f, 0.1f));
    }
};

// Switches the upper layer between its two states twice a second.
class Switcher final : public Component {
public:
    anim::Animator* animator = nullptr;
    float elapsed = 0.0f;
    bool onB = false;

protected:
    void Update() override {
        elapsed += Time::deltaTime();
        if (elapsed >= 0.5f) {
            elapsed = 0.0f;
            onB = !onB;
            animator->CrossFade(onB ? "B" : "A", 0.25f, 1);
        }
    }
};

// The baseline: the base clip's curves written into the bones by hand.
class HandPose final : public Component {
public:
    std::shared_ptr<anim::AnimationClip> clip = Wave("Base", 0.1f);
    std::vector<Transform*> bones;
    float elapsed = 0.0f;

protected:
    void Update() override {
        elapsed = Mathf::Repeat(elapsed + Time::deltaTime(), 1.0f);
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const anim::BoneCurve& curve = clip->bones[i];
            bones[i]->SetLocalPositionAndRotation(curve.SamplePosition(elapsed),
                                                  curve.SampleRotation(elapsed));
        }
    }
};

void MeasureFrames(benchmark::State& state, PoseSetup& setup) {
    for (int i = 0; i < 600; ++i) {
        setup.Frame();  // binds the clips, takes the first cross-fades, lands the ragdoll
    }
    kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        setup.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(counter.Count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_PoseByHand(benchmark::State& state) {
    PoseSetup setup;
    for (int m = 0; m < kModels; ++m) {
        GameObject& model = Skeleton();
        HandPose& pose = model.AddComponent<HandPose>();
        for (int i = 0; i < kBones; ++i) {
            pose.bones.push_back(model.transform().Find(BonePath(i)));
        }
    }
    MeasureFrames(state, setup);
}
BENCHMARK(BM_PoseByHand)->Unit(benchmark::kMicrosecond);

void BM_AnimatorPose(benchmark::State& state) {
    PoseSetup setup;
    const auto controller = Controller();
    for (int m = 0; m < kModels; ++m) {
        GameObject& model = Skeleton();
        auto& animator = model.AddComponent<anim::Animator>();
        animator.SetRuntimeAnimatorController(controller);
        model.AddComponent<BenchHandGoal>().animator = &animator;
        model.AddComponent<Switcher>().animator = &animator;
    }
    MeasureFrames(state, setup);
}
BENCHMARK(BM_AnimatorPose)->Unit(benchmark::kMicrosecond);

// Eleven boxes in a chain, each joined to the one before, fallen onto a floor before the measure
// (Bullet's contact pools grow while bodies first meet the floor).
void BM_RagdollLanded(benchmark::State& state) {
    PoseSetup setup;
    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<physics::BoxCollider>().size = {50, 1, 50};
    physics::Rigidbody* previous = nullptr;
    for (int i = 0; i < 11; ++i) {
        GameObject& bone = GameObject::Create("Bone" + std::to_string(i));
        bone.transform().SetPosition({0, 2.0f + 0.3f * static_cast<float>(i), 0});
        bone.AddComponent<physics::BoxCollider>().size = {0.1f, 0.25f, 0.1f};
        auto& body = bone.AddComponent<physics::Rigidbody>();
        body.drag = 0.3f;
        body.angularDrag = 1.0f;
        if (previous != nullptr) {
            auto& joint = bone.AddComponent<physics::CharacterJoint>();
            joint.connectedBody = Handle<physics::Rigidbody>(previous);
            joint.anchor = {0, -0.15f, 0};
        }
        previous = &body;
    }
    MeasureFrames(state, setup);
}
BENCHMARK(BM_RagdollLanded)->Unit(benchmark::kMicrosecond);

}  // namespace
