// The sample level and bonus content loads with no error and builds its levels and bonus days.
#include <gtest/gtest.h>

#include "LoginBonus.pb.h"
#include "config/rows/AccountRows.h"
#include "config/table/TableManager.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/bonus/BonusData.h"
#include "engine/Engine.h"
#include "net/clock/GameTimer.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::data {
namespace {

// Loads the real sample tables through the engine and the table manager, then builds level and
// bonus data from them and checks a few known rows. The order matters: engine, registry scope,
// logger and fakes come first, then the tables, then the server time, and only then the data
// objects that read them. The final check on the logger covers the whole run.
TEST(AccountSampleContent, LevelsAndBonusesBuildFromTheSampleTables) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    engine::Engine engine(engineConfig);
    kestrow::testing::RegistryScope registry;
    auto& logger = engine::GameObject::Create("Logger").AddComponent<testing::RecordingLogger>();
    testing::AccountFakes fakes;

    config::TableManager& tables = config::TableManager::CreateInstance();
    tables.Init();
    ASSERT_TRUE(tables.IsReady());
    // The message is evaluated only if the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(tables.LoadErrors().empty()) << tables.LoadErrors().front();
    // A fixed server time makes the result independent of the day the test runs. December has 31
    // days, which is the total expected of the login bonus below.
    net::GameTimer::CreateInstance()->SetServerTimeStamp(
        framework::DateTime(2026, 12, 29, 10, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());

    fakes.account->Set(7, 2, 120);
    // Set comes first so that the account already has its level and exp when the level entries are
    // built.
    fakes.account->BuildLevels();
    ASSERT_EQ(fakes.account->levels.size(), 20u);
    EXPECT_EQ(fakes.account->levels.front()->level(), 20);
    const auto current = fakes.account->Level(2);
    // With 120 exp at level 2 the first chest is within reach and the second is not.
    EXPECT_TRUE(current->chests()[0]->canReceive());
    EXPECT_FALSE(current->chests()[1]->canReceive());
    EXPECT_EQ(current->unlockCollection().goods().size(), 1u);
    EXPECT_EQ(current->functinUnlockList()[0].functionUnlock()->id, 13);
    EXPECT_FALSE(fakes.account->Level(3)->isMaxLevel());
    EXPECT_TRUE(fakes.account->Level(20)->isMaxLevel());

    LoginBonusData login;
    login.SetData(4, false);
    EXPECT_EQ(login.totalDays(), 31);
    // SetData was given 4, and today's bonus is the one titled "5".
    EXPECT_EQ(login.todayBonus()->title(), "5");
    SevenDaysBonusData sevenDays;
    message::SevenDaysBonusListReply reply;
    reply.set_currentid(3);
    sevenDays.SetData(reply);
    EXPECT_EQ(sevenDays.items().size(), 7u);
    EXPECT_TRUE(sevenDays.hasBonusToday());
    EXPECT_TRUE(logger.lines.empty()) << logger.lines.front();
    config::TableManager::DestoryInstance();
}

}  // namespace
}  // namespace kestrow::data
