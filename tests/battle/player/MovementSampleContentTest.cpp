// The movement's sample content as the build writes it: the camera template with its effects,
// the after-death follow node, the local player's physics object, the movement test map with its
// vault box, and the 43 camera constants.

#include <gtest/gtest.h>

#include <string>

#include "battle/player/BattleTemplateTypes.h"
#include "battle/player/JumpTrigger.h"
#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/rendering/CameraEffects.h"
#include "engine/templates/TemplateAsset.h"
#include "presentation/PresentationServices.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/camera/CameraEffectManager.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle {
namespace {

// Returns the object the reader builds from the asset at the path, or null when its bytes can't be
// read. ADD_FAILURE marks the test failed but doesn't stop it, so a caller must check for null
// before using the result. The reader looks types up in the engine's table, which the test fills
// before its first call.
engine::GameObject* ReadMovementTemplate(engine::Engine& engine, const std::string& path) {
    const auto bytes = engine::ContentAssets::ReadBytes(path);
    if (!bytes) {
        ADD_FAILURE() << path;
        return nullptr;
    }
    return &engine::templates::ReadTemplateAsset(engine::Asset(path, engine::AssetKind::Template, *bytes),
                                                 path, engine.templateTypes());
}

TEST(MovementSampleContent, CameraPlayerMapAndConstantsRead) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    kestrow::testing::RegistryScope registry;
    presentation::RegisterPresentationTemplateTypes(engine.templateTypes());
    RegisterBattleTemplateTypes(engine.templateTypes());
    config::TableManager& tables = config::TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());

    // EXPECT lets the loop run on after a missing row, and the id in the message names it, so one
    // run lists every gap.
    for (int id = presentation::CameraConfigExt::kFirstId;
         id < presentation::CameraConfigExt::kFirstId + presentation::CameraConfigExt::kCount; ++id) {
        EXPECT_TRUE(config::TableConst::Get(id)) << id;
    }
    const auto limits = presentation::CameraConfig::FromConstants();
    // The test is strict: equal limits would leave the camera no vertical range.
    EXPECT_LT(limits.currentMinVerticalAngle, limits.currentMaxVerticalAngle);
    EXPECT_GT(presentation::CameraConfigExt::SafeBaseFov(), 1.0f);

    engine::GameObject* camera = ReadMovementTemplate(engine, "Prefabs/Camera/Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<presentation::CameraEffectManager>(), nullptr);
    EXPECT_NE(camera->GetComponent<engine::rendering::NoiseAndScratches>(), nullptr);
    EXPECT_NE(ReadMovementTemplate(engine, "Prefabs/Camera/CameraDeathFollow"), nullptr);

    engine::GameObject* physic = ReadMovementTemplate(engine, "Prefabs/Player/PhysicPlayer");
    ASSERT_NE(physic, nullptr);
    const auto* controller = physic->GetComponent<engine::physics::CharacterController>();
    ASSERT_NE(controller, nullptr);
    // Exact float comparison: the content must read back as the same float as the literal 0.3f,
    // without rounding on the way.
    EXPECT_EQ(controller->stepOffset, 0.3f);

    engine::GameObject* map = ReadMovementTemplate(engine, "Scenes/Battle/MovementTestMap");
    ASSERT_NE(map, nullptr);
    int triggers = 0;
    // Just the map's direct children are looked at. A trigger moved deeper into the tree would no
    // longer be counted.
    for (const engine::Transform* child : map->transform().children()) {
        if (const auto* trigger = child->gameObject().GetComponent<JumpTriggerComponent>()) {
            ++triggers;
            EXPECT_EQ(trigger->height, 0.8f);
            EXPECT_TRUE(trigger->isLeft2RightValid);
        }
    }
    // The checks inside the loop run zero times when no child has a trigger, so this count is what
    // proves that the vault box was found.
    EXPECT_EQ(triggers, 1);
    // Counts direct children too, so adding an object at the top of the map means changing this
    // number.
    EXPECT_EQ(map->transform().childCount(), 4);
}

}  // namespace
}  // namespace kestrow::battle
