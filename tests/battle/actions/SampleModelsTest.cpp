// The sample models as the build writes them: every template reads, the base controller holds its
// eleven layers, a gun's reload clip moves its cartridge in a hero's hand, and the hero's ragdoll
// body falls held by its joints.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/actions/ActionTemplateTypes.h"
#include "battle/actions/WeaponDisplay3P.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/templates/TemplateAsset.h"

namespace kestrow::battle {
namespace {

using engine::GameObject;
using engine::Transform;

// Each test gets its own engine over the sample content folder, on a clock that the test alone
// moves. Read turns a content path into a template, Make puts an instance of it in the world, and
// StepSeconds runs whole frames for animation and physics.
class SampleModelsTest : public ::testing::Test {
protected:
    // Runs once the engine member exists and before any Read, which hands this same registry to
    // the template reader.
    SampleModelsTest() { RegisterActionTemplateTypes(engine.templateTypes()); }

    static engine::EngineConfig SampleContent(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
        return config;
    }
    // Steps whole frames, so 0.5 s is 15 frames of 1/30 s. The 1e-9 absorbs the rounding that
    // builds up in the sum; without it, a total just short of 0.5 would run a 16th frame.
    void StepSeconds(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += kSampleFrame) {
            clock->Advance(kSampleFrame);
            engine.Frame();
        }
    }

    GameObject& Read(const std::string& path) {
        const auto bytes = engine::ContentAssets::ReadBytes(path);
        // An ASSERT cannot stand here, since it needs a void function. A missing asset is recorded
        // as a failure and the reader is then given empty bytes.
        EXPECT_TRUE(bytes) << path;
        return engine::templates::ReadTemplateAsset(
            engine::Asset(path, engine::AssetKind::Template, bytes ? *bytes : std::vector<std::uint8_t>{}),
            path, engine.templateTypes());
    }
    GameObject& Make(const std::string& path) { return engine::Object::Instantiate(Read(path)); }
    // Throws rather than returning null, so a renamed bone fails the test by its name before
    // anything dereferences it.
    static Transform& Node(GameObject& model, const char* name) {
        Transform* found = WeaponDisplayBase::FindNode(&model.transform(), name);
        if (found == nullptr) {
            throw std::runtime_error(std::string("no node ") + name);
        }
        return *found;
    }

    static constexpr double kSampleFrame = 1.0 / 30.0;
    // Must stay declared above the engine: members are built in declaration order, and the
    // engine's initialiser copies this pointer.
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine{SampleContent(clock)};
};

TEST_F(SampleModelsTest, EveryModelClipControllerAndEffectReads) {
    const std::filesystem::path root = KESTROW_SAMPLE_CONTENT_DIR;
    int read = 0;
    for (const char* folder :
         {"Battle/Heroes", "Battle/Guns", "Hall", "Animation", "Animator", "Prefabs/Effect", "Material"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") {
                continue;
            }
            // Content paths are relative to the root and carry no extension:
            // Battle/Guns/rifle.json under the root is read as Battle/Guns/rifle.
            const std::string path =
                std::filesystem::relative(entry.path(), root).replace_extension().string();
            SCOPED_TRACE(path);
            EXPECT_NO_THROW(Read(path));
            ++read;
        }
    }
    EXPECT_NO_THROW(Read("Prefabs/CameraAnimation"));
    // Keeps the loop from passing on empty folders, which would read nothing and so throw nothing.
    EXPECT_GT(read, 40);
}

TEST_F(SampleModelsTest, TheBaseControllerHasItsLayersAndTheClipsMoveTheRunningHero) {
    auto* source = Read("Animator/MalePlayerAniRunTimeCtrl").GetComponent<engine::animation::Animator>();
    ASSERT_NE(source, nullptr);
    const auto controller = source->runtimeAnimatorController();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->layers.size(), 11u);
    EXPECT_EQ(controller->layers[0].states.front().name, "NormalMotion");

    GameObject& hero = Make("Battle/Heroes/hero1");
    auto* animator = hero.GetComponent<engine::animation::Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetRuntimeAnimatorController(controller);
    Transform& thigh = Node(hero, "Bip003 L Thigh");
    Transform& headBox = Node(hero, "Box_head");
    // Both rest values are copied before the update, so the checks compare two moments of the same
    // nodes.
    const auto thighRest = thigh.localRotation();
    const auto headBoxRest = headBox.position();
    animator->Update(0.1f);  // an eighth of a stride in: the thighs swing
    EXPECT_GT(engine::Quaternion::Angle(thigh.localRotation(), thighRest), 10.0f);
    // Compares world positions, so the box counts as moved even when only a bone above it turns.
    EXPECT_GT(engine::Vector3::Distance(headBox.position(), headBoxRest), 0.01f);
}

TEST_F(SampleModelsTest, TheSampleRifleReloadsInTheHeroesHand) {
    GameObject& hero = Make("Battle/Heroes/hero1");
    GameObject& rifle = Make("Battle/Guns/rifle");
    // The clips reach the gun as the player's loads add them.
    auto* animation = rifle.GetComponent<engine::animation::Animation>();
    ASSERT_NE(animation, nullptr);
    WeaponDisplay3P display(&rifle, std::nullopt, true);
    display.Init(&hero, 101, 1011, false, false);
    // Init has to hang the rifle under the right hand bone itself, not merely somewhere in the
    // hero.
    ASSERT_EQ(rifle.transform().parent(), &Node(hero, "Bip003 R Hand"));
    Transform& cartridge = Node(rifle, "Bone_cartridge");
    const engine::Vector3 rest = cartridge.localPosition();

    display.PlayReload(1.0f);
    StepSeconds(0.5);
    display.Update();
    EXPECT_LT(cartridge.localPosition().y, rest.y - 0.05f) << "the magazine drops out";
    StepSeconds(0.7);
    display.Update();
    // 36 frames, 1.2 s in all, have run since PlayReload, and the clip must have ended by itself.
    EXPECT_FALSE(animation->IsPlaying("WeaponReload"));
}

TEST_F(SampleModelsTest, TheRagdollFallsHeldByItsJoints) {
    GameObject& ragdoll = Make("Battle/Heroes/hero1");
    std::vector<engine::physics::Rigidbody*> bodies =
        ragdoll.GetComponentsInChildren<engine::physics::Rigidbody>(true);
    ASSERT_EQ(bodies.size(), 11u);
    for (auto* body : bodies) {
        // The bodies come kinematic with their boxes off, so the model doesn't fall until this
        // loop switches each one over.
        EXPECT_TRUE(body->isKinematic());
        auto* collider = body->GetComponent<engine::physics::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->enabled());
        collider->SetEnabled(true);
        body->SetIsKinematic(false);
        body->WakeUp();
    }
    Transform& pelvis = Node(ragdoll, "Bip002 Pelvis");
    Transform& head = Node(ragdoll, "Bip002 Head");
    Transform& neck = Node(ragdoll, "Bip002 Neck");
    // Taken before the fall as the length the joints must keep. Both ends move, so only their
    // distance can show that they still hold together.
    const float neckToHead = engine::Vector3::Distance(neck.position(), head.position());
    const float startY = pelvis.position().y;
    StepSeconds(0.5);
    // Free fall under Earth's gravity covers about 1.2 m in 0.5 s, so 0.3 m leaves room for the
    // joints and for contacts to slow the pelvis.
    EXPECT_LT(pelvis.position().y, startY - 0.3f);
    EXPECT_NEAR(engine::Vector3::Distance(neck.position(), head.position()), neckToHead, 0.05f);
}

}  // namespace
}  // namespace kestrow::battle
