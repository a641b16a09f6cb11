// The battle's sample content, written at build time: the drop table, the weapon attach table,
// the drop, pedestal and zone templates, and the players' hero and gun models with their clips,
// read through the engine's content folder.
#include <gtest/gtest.h>

#include <string>

#include "battle/actions/ActionTemplateTypes.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/HudButtons.h"
#include "battle/player/JoystickModule.h"
#include "battle/player/PlayerFactory.h"
#include "battle/player/PlayerHudClasses.h"
#include "battle/player/PlayerTables.h"
#include "battle/session/AttachInfo.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/UiTemplateTypes.h"
#include "presentation/PresentationServices.h"
#include "tests/support/RegistryScope.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::battle {
namespace {

// Ties the drop table to its content: every model path a row names has to lead to a readable
// template. The attach text and the zone effect are then read on the same engine.
TEST(BattleSampleContent, DropsAttachTableAndTemplatesRead) {
    engine::EngineConfig engineConfig;
    // The build has to define this macro, or the test does not compile. The folder is put in the
    // config before the engine is constructed from it.
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    // Declared after the engine, so it is destroyed first when the test ends.
    kestrow::testing::RegistryScope registry;
    config::TableManager& tables = config::TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());
    // The streamed front() is evaluated only when the check fails, that is, when the list has at
    // least one entry, so an empty list is never asked for its first element.
    EXPECT_TRUE(tables.LoadErrors().empty()) << tables.LoadErrors().front();

    const auto super = config::TableBattleDrop::Get(2);
    ASSERT_TRUE(super);
    EXPECT_EQ(super->type, config::TableBattleDrop::kSuper);
    EXPECT_EQ(super->lastTime, 60000);
    // itemFoundation is itself an id of the drop table: the super drop, row 2, names another row
    // there as its pedestal.
    const auto pedestal = config::TableBattleDrop::Get(super->itemFoundation);
    ASSERT_TRUE(pedestal);
    for (const auto& [id, row] : *config::TableBattleDrop::GetIntAll()) {
        // A missing file must stop the test here, because the bytes are dereferenced in the next
        // statement. The object that is read is dropped; reading it is the check.
        const auto bytes = engine::ContentAssets::ReadBytes(row->modelPath);
        ASSERT_TRUE(bytes) << row->modelPath;
        engine::templates::ReadTemplateAsset(
            engine::Asset(row->modelPath, engine::AssetKind::Template, *bytes), row->modelPath,
            engine.templateTypes());
    }

    const auto text = engine::ContentAssets::ReadText("Prefabs/Weapon/Attach");
    ASSERT_TRUE(text);
    std::string error;
    const auto attach = AttachInfo::Read(*text, &error);
    ASSERT_TRUE(attach) << error;
    EXPECT_EQ(attach->Get("HandGunAttach").T, "HandGunAttach");
    EXPECT_EQ(attach->Get("RifleAttach").S, engine::Vector3::one());

    // The zone's edge pulses by an effect trigger, a presentation component.
    presentation::RegisterPresentationTemplateTypes(engine.templateTypes());
    // The types registered just above are in place before this read, which is handed the same type
    // registry.
    const auto zone = engine::ContentAssets::ReadBytes("Effect/Fx_Zone");
    ASSERT_TRUE(zone);
    auto& effect = engine::templates::ReadTemplateAsset(
        engine::Asset("Effect/Fx_Zone", engine::AssetKind::Template, *zone), "Effect/Fx_Zone",
        engine.templateTypes());
    EXPECT_EQ(effect.GetComponentsInChildren<engine::rendering::MeshRenderer>(true).size(), 2u)
        << "one renderer per colour of a zone";
}

// Follows the paths the tables give to the real files, so a wrong row and a wrong model both show
// up here. Heroes are checked for their nodes and hit boxes, guns for their animation and clips.
TEST(BattleSampleContent, EveryProfessionAndGunHasItsModelsAndClips) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    // Each test builds its own engine, so the types its templates need are registered on that
    // engine, before the first read.
    RegisterActionTemplateTypes(engine.templateTypes());
    kestrow::testing::RegistryScope registry;
    config::TableManager& tables = config::TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());
    const auto readTemplate = [&](const std::string& path) -> engine::GameObject& {
        const auto bytes = engine::ContentAssets::ReadBytes(path);
        // ASSERT cannot be used here, as it returns without a value and this lambda returns a
        // reference. A missing file is recorded as a failure, and the read goes on with an empty
        // buffer.
        EXPECT_TRUE(bytes) << path;
        const std::vector<std::uint8_t> content = bytes ? *bytes : std::vector<std::uint8_t>{};
        return engine::templates::ReadTemplateAsset(engine::Asset(path, engine::AssetKind::Template, content),
                                                    path, engine.templateTypes());
    };
    readTemplate(PlayerFactory::kTemplatePath);

    const PlayerTables playerTables(nullptr);
    for (int profession : {1, 2}) {
        const std::string path = playerTables.HeroModelPath(profession, 1);
        engine::GameObject& hero = readTemplate(path);
        EXPECT_NE(hero.GetComponent<engine::animation::Animator>(), nullptr) << path;
        // A missing node is recorded and the loop goes on, so one run names every node a model
        // lacks.
        for (const char* name : {"Bip003", "Bip003 R Hand", "Bip003 L Hand", "Bip003 Head", "Bip003 Neck",
                                 "Bip003 Spine1", "Bip003 Pelvis", "WeaponAttach", "SecondWeaponAttach"}) {
            EXPECT_NE(WeaponDisplayBase::FindNode(&hero.transform(), name), nullptr) << path << ": " << name;
        }
        int boxes = 0;
        for (auto* box : hero.GetComponentsInChildren<engine::physics::BoxCollider>(true)) {
            // Other box colliders on the hero are passed over: they are neither counted nor held
            // to layer 10.
            if (box->gameObject().name().starts_with("Box_")) {
                ++boxes;
                EXPECT_EQ(box->gameObject().layer(), 10) << path << ": " << box->gameObject().name();
            }
        }
        // 8 hit boxes, 2 forearms and 2 calves make 12; one more or one fewer fails.
        EXPECT_EQ(boxes, 12) << path << ": the eight hit boxes with their records, the forearms and calves";
    }
    for (const auto& [id, model] : *config::TableGunModel::GetIntAll()) {
        const auto paths = playerTables.GunModel(model->gunID, id, false, false);
        ASSERT_TRUE(paths) << id;
        EXPECT_NE(readTemplate(paths->modelPath).GetComponent<engine::animation::Animation>(), nullptr);
        EXPECT_NE(paths->attachPoint, "");
        // The list holds pointers, so the strings are not copied; they belong to paths, which
        // outlives the loop.
        for (const std::string* clipPath :
             {&paths->weaponReload, &paths->weaponFire, &paths->weaponChambering}) {
            const std::string& clip = *clipPath;
            // An empty clip path is accepted and skipped, while an empty attach point above fails.
            // A path that is given must lead to a template with exactly one clip.
            if (!clip.empty()) {
                auto* animation = readTemplate(clip).GetComponent<engine::animation::Animation>();
                // A failure here leaves the whole test, so the guns after this one go unchecked.
                ASSERT_NE(animation, nullptr) << clip;
                EXPECT_EQ(animation->GetClipCount(), 1) << clip;
            }
        }
    }
}

// Checks that the references between the controls survive the read, as well as that the controls
// exist.
TEST(BattleSampleContent, TheJoystickAndButtonTemplatesCarryTheirControls) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    kestrow::testing::RegistryScope registry;
    // The four registrations fill one type registry and all come before the first read.
    engine::ui::RegisterUiTemplateTypes(engine.templateTypes());
    ui::RegisterUiKitTemplateTypes(engine.templateTypes());
    RegisterPlayerHudTemplateTypes(engine.templateTypes());
    RegisterHudRecordTemplateTypes(engine.templateTypes());  // the controls' layout readers
    const auto read = [&](const std::string& path) -> engine::GameObject& {
        const auto bytes = engine::ContentAssets::ReadBytes(path);
        EXPECT_TRUE(bytes) << path;
        const std::vector<std::uint8_t> content = bytes ? *bytes : std::vector<std::uint8_t>{};
        return engine::templates::ReadTemplateAsset(engine::Asset(path, engine::AssetKind::Template, content),
                                                    path, engine.templateTypes());
    };
    const auto* view = read("UI/Prefabs/Battle/JoystickView").GetComponent<JoystickView>();
    ASSERT_NE(view, nullptr);
    // The joystick is asserted before its own references are looked at through it; those are then
    // checked one by one, so each missing one is reported.
    ASSERT_NE(view->joystick.Get(), nullptr);
    EXPECT_NE(view->joystick->zone.Get(), nullptr);
    EXPECT_NE(view->joystick->knob.Get(), nullptr);
    EXPECT_NE(view->joystick->touchArea.Get(), nullptr);
    EXPECT_NE(view->tutorialEffect.Get(), nullptr);

    engine::GameObject& buttons = read("UI/Prefabs/Battle/BattleButtons");
    const auto squat = buttons.GetComponentsInChildren<SquatButton>(true);
    // The count is asserted because squat[0] is used next; an empty result would be indexed out of
    // range.
    ASSERT_EQ(squat.size(), 1u);
    EXPECT_NE(squat[0]->rollObj.Get(), nullptr);
    // Exactly one of each: a duplicated button fails just as a missing one does.
    EXPECT_EQ(buttons.GetComponentsInChildren<JumpButton>(true).size(), 1u);
    EXPECT_EQ(buttons.GetComponentsInChildren<AimButton>(true).size(), 1u);
    EXPECT_EQ(buttons.GetComponentsInChildren<AimCancelButton>(true).size(), 1u);
}

}  // namespace
}  // namespace kestrow::battle
