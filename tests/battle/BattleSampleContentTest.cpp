// The battle's sample content, written at build time: the drop table, the weapon attach table,
// the drop, pedestal and zone templates read through the engine's content folder.
#include <gtest/gtest.h>

#include <string>

#include "battle/session/AttachInfo.h"
#include "config/rows/BattleRows.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/TemplateAsset.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle {
namespace {

TEST(BattleSampleContent, DropsAttachTableAndTemplatesRead) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    kestrow::testing::RegistryScope registry;
    config::TableManager& tables = config::TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());
    EXPECT_TRUE(tables.LoadErrors().empty()) << tables.LoadErrors().front();

    const auto super = config::TableBattleDrop::Get(2);
    ASSERT_TRUE(super);
    EXPECT_EQ(super->type, config::TableBattleDrop::kSuper);
    EXPECT_EQ(super->lastTime, 60000);
    const auto pedestal = config::TableBattleDrop::Get(super->itemFoundation);
    ASSERT_TRUE(pedestal);
    for (const auto& [id, row] : *config::TableBattleDrop::GetIntAll()) {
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

    const auto zone = engine::ContentAssets::ReadBytes("Effect/Fx_Zone");
    ASSERT_TRUE(zone);
    auto& effect = engine::templates::ReadTemplateAsset(
        engine::Asset("Effect/Fx_Zone", engine::AssetKind::Template, *zone), "Effect/Fx_Zone",
        engine.templateTypes());
    EXPECT_EQ(effect.GetComponentsInChildren<engine::rendering::MeshRenderer>(true).size(), 2u)
        << "one renderer per colour of a zone";
}

}  // namespace
}  // namespace kestrow::battle
