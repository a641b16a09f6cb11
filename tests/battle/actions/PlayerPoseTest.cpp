// The sample hero in motion: its rifle clip set loaded from the sample content drives the bones on
// the manual clock, the hit boxes ride on them and shot resolution finds the moved head box.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/actions/ActionTemplateTypes.h"
#include "battle/actions/Aim.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/player/PlayerTables.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/templates/TemplateAsset.h"
#include "tests/battle/actions/PlayerViewRig.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle::testing {
namespace {

constexpr int kSampleRifle = 101;

// Throws on a missing asset, so the test fails with the path instead of going on without a hero.
// The result is the template itself: heroes are instantiated from it, while clips and the
// controller are read from it directly.
engine::GameObject& ReadSampleTemplate(engine::Engine& engine, const std::string& path) {
    const auto bytes = engine::ContentAssets::ReadBytes(path);
    if (!bytes) {
        throw std::runtime_error("no sample asset " + path);
    }
    return engine::templates::ReadTemplateAsset(engine::Asset(path, engine::AssetKind::Template, *bytes),
                                                path, engine.templateTypes());
}

// The asset loader's answer for clip paths: each clip template's first clip.
class SampleClipLoader final : public IPlayerResourceLoader {
public:
    explicit SampleClipLoader(engine::Engine& engine) : m_engine(engine) {}
    // Calls done before it returns, so the clips are in the cache as soon as ChangeAnimation comes
    // back and no frame has to pass. Each path gets an entry, with a null clip when the template
    // has no animation or no states.
    void LoadGroup(std::vector<std::string> paths, std::function<void(PlayerResources)> done) override {
        PlayerResources loaded;
        for (const std::string& path : paths) {
            auto& clipTemplate = ReadSampleTemplate(m_engine, path);
            auto* animation = clipTemplate.GetComponent<engine::animation::Animation>();
            loaded[path].clip = animation != nullptr && !animation->states().empty()
                                    ? animation->states().front().clip
                                    : nullptr;
        }
        done(std::move(loaded));
    }

private:
    // The engine must outlive the loader; the test declares it before the loader and the view, so
    // it is destroyed after them.
    engine::Engine& m_engine;
};

TEST(AnimatorPoseTest, ASampleHeroRunningCarriesItsHeadBoxAndAShotThroughTheMovedBoxIsAHeadHit) {
    auto clock = std::make_shared<engine::ManualClock>(0.0);
    engine::EngineConfig config;
    // Time moves only through Advance, so the fifteen steps of 1/30 s make the same half second on
    // every run.
    config.clock = clock;
    config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(config);
    RegisterActionTemplateTypes(engine.templateTypes());
    kestrow::testing::RegistryScope registry;
    config::TableManager& tables = config::TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());

    const PlayerTables playerTables(nullptr);
    for (int profession : {1, 2}) {
        ViewRigOwner heroOwner;
        engine::GameObject& sample = engine::Object::Instantiate(
            ReadSampleTemplate(engine, playerTables.HeroModelPath(profession, 1)));
        // This loop checks the named nodes only, so the view gets no controller and empty
        // services. Profession 2 is built as the female hero.
        const PlayerViewBase sampleView(heroOwner, sample, nullptr, true, profession == 2, profession, 0, {});
        EXPECT_EQ(sampleView.modelRefusal(), "") << "every sample hero has the named nodes: " << profession;
    }
    engine::GameObject& hero =
        engine::Object::Instantiate(ReadSampleTemplate(engine, playerTables.HeroModelPath(1, 1)));
    auto* controllerTemplate = ReadSampleTemplate(engine, "Animator/MalePlayerAniRunTimeCtrl")
                                   .GetComponent<engine::animation::Animator>();
    ASSERT_NE(controllerTemplate, nullptr);
    ViewRigOwner owner;
    PlayerViewServices services;
    auto cache = std::make_shared<AnimationClipCache>();
    services.animation.clipCache = cache;
    services.animation.loader = std::make_shared<SampleClipLoader>(engine);
    PlayerViewBase view(owner, hero, controllerTemplate->runtimeAnimatorController(), false, false, 1, 11,
                        std::move(services));
    ASSERT_EQ(view.playerHitBoxTransforms()[2]->bottomTransform->gameObject().name(), "Box_head");
    view.ChangeAnimation(kSampleRifle, true, true);
    ASSERT_GT(cache->size(), 0u);
    view.SetMoveDirImmediately(0, 1, 4);
    view.SetSpeed(4, false);

    engine::Transform* head = view.GetPlayerHeadTransform();
    const HitBoxTransform& headBox = *view.playerHitBoxTransforms()[2];
    // A world-space offset taken before the first frame; it stays the same as long as the box's
    // node moves with the head bone.
    const engine::Vector3 boxFromHead = headBox.GetBottomPos() - head->position();
    // Measured from the hero's root, so moving the whole hero would not count as head movement.
    const engine::Vector3 start = headBox.GetCenterPos() - hero.transform().position();
    float travel = 0;
    engine::Vector3 last = start;
    for (int frame = 0; frame < 15; ++frame) {
        // The order matters: the clock gives the frame its time, the engine frame moves the bones,
        // and the view's late update comes last, before any position is read.
        clock->Advance(1.0 / 30.0);
        engine.Frame();
        view.LateUpdate();
        const engine::Vector3 now = headBox.GetCenterPos() - hero.transform().position();
        // Adds up the path frame by frame, because a run cycle brings the head back and the plain
        // distance from the start could be near zero.
        travel += (now - last).magnitude();
        last = now;
        EXPECT_NEAR((headBox.GetBottomPos() - head->position() - boxFromHead).magnitude(), 0, 1e-4f)
            << "the head box rides on the head bone, frame " << frame;
    }
    EXPECT_GT(travel, 0.01f) << "the run moves the head";

    // A shot from 3 m in front at where the head box is now.
    const engine::Vector3 target = headBox.GetCenterPos();
    const engine::Vector3 origin = target + engine::Vector3(0, 0, 3);
    engine::physics::RaycastHit hit;
    // The mask lets the ray see the hit-box layer alone, and its length of 10 leaves room beyond
    // the 3 m to the box.
    ASSERT_TRUE(engine::physics::Physics::Raycast(origin, (target - origin).normalized(), hit, 10,
                                                  1 << ECustomLayerMask::HitBoxLayer));
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(Aim::GetHurtPartType(hit.collider->gameObject().name()), data::EHitPart::Head);
    // The box name gives the body part but not whose it is, so the root is checked as well.
    EXPECT_EQ(hit.rootObject(), &hero);
}

}  // namespace
}  // namespace kestrow::battle::testing
