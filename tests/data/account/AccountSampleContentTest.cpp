// The sample level and bonus content loads with no error and builds its levels, their missions and
// the bonus days.
#include <gtest/gtest.h>

#include "LoginBonus.pb.h"
#include "config/rows/AccountRows.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/bonus/BonusData.h"
#include "net/clock/GameTimer.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/SampleContent.h"

namespace kestrow::data {
namespace {

TEST(AccountSampleContent, LevelsAndBonusesBuildFromTheSampleTables) {
    testing::SampleContent content;
    testing::AccountFakes fakes;
    ASSERT_TRUE(content.LoadTables());
    // The clock is set before any level or bonus data is built. The date lies in December, whose
    // 31 days match the total expected of the login bonus below.
    net::GameTimer::CreateInstance()->SetServerTimeStamp(
        framework::DateTime(2026, 12, 29, 10, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());

    // Level 2 with 120 exp is enough for the first chest of that level but not for the second.
    fakes.account->Set(7, 2, 120);
    fakes.account->BuildLevels();
    ASSERT_EQ(fakes.account->levels.size(), 20u);
    // The list runs from the top level down, so the front of the 20 entries is level 20.
    EXPECT_EQ(fakes.account->levels.front()->level(), 20);
    const auto current = fakes.account->Level(2);
    EXPECT_TRUE(current->chests()[0]->canReceive());
    EXPECT_FALSE(current->chests()[1]->canReceive());
    EXPECT_EQ(current->unlockCollection().goods().size(), 1u);
    EXPECT_TRUE(current->functinUnlockList().empty()) << "the missions open a level later";
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(fakes.account->Level(3)->functinUnlockList().size(), 1u);
    EXPECT_EQ(fakes.account->Level(3)->functinUnlockList()[0].functionUnlock()->id, 13);
    // Its mission, unknown to the daily mission proxy, reads its row and the level it asks for.
    ASSERT_EQ(current->levelMissions().size(), 1u);
    const DailyMissionData& mission = current->levelMissions()[0].missionData();
    ASSERT_NE(mission.table(), nullptr);
    EXPECT_EQ(mission.type(), MissionType::PlayerLevel);
    ASSERT_NE(mission.tablePlayer(), nullptr);
    // The mission listed under level 2 asks for level 3, the level that comes next.
    EXPECT_EQ(mission.tablePlayer()->level, 3);
    EXPECT_FALSE(fakes.account->Level(3)->isMaxLevel());
    EXPECT_TRUE(fakes.account->Level(20)->isMaxLevel());

    LoginBonusData login;
    // With 4 days taken and today's still open, today's bonus is the fifth, hence the title "5".
    login.SetData(4, false);
    EXPECT_EQ(login.totalDays(), 31);
    EXPECT_EQ(login.todayBonus()->title(), "5");
    SevenDaysBonusData sevenDays;
    message::SevenDaysBonusListReply reply;
    // Only the current id is set; the seven items and today's open bonus must follow from that and
    // the tables.
    reply.set_currentid(3);
    sevenDays.SetData(reply);
    EXPECT_EQ(sevenDays.items().size(), 7u);
    EXPECT_TRUE(sevenDays.hasBonusToday());
    EXPECT_TRUE(content.NothingReported());
}

}  // namespace
}  // namespace kestrow::data
