// The client's sample content, written by the table writer at build time, loads through
// the engine's content folder with no error.
#include <gtest/gtest.h>

#include "config/constants/GameParamConfig.h"
#include "config/constants/LockConfig.h"
#include "config/local/GameConfig.h"
#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "engine/Engine.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::config {
namespace {

TEST(SampleContent, EveryListedTableLoadsAndTheConstantsRead) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    kestrow::testing::RegistryScope registry;  // serves the table manager and the settings

    TableManager& tables = TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());
    EXPECT_TRUE(tables.LoadErrors().empty()) << tables.LoadErrors().front();
    ASSERT_NE(TableLanguage::GetStringAll(), nullptr);
    EXPECT_EQ(TableLanguage::GetStringAll()->begin()->first, "EN");
    EXPECT_EQ(TableFunctionUnlock::Get(LockConfig::mission())->conditionValue, 3);
    EXPECT_EQ(TableResourceApproach::Get(1)->ModuleAndParameter().first, "Shop");
    EXPECT_EQ(GameParamConfig::maxInchRotateRatio(), 6.0f);
    TableManager::DestoryInstance();

    GameConfig& settings = GameConfig::CreateInstance();
    settings.Create();
    EXPECT_EQ(settings.serverPort, 9000);
    EXPECT_EQ(settings.abServer, "");
}

}  // namespace
}  // namespace kestrow::config
