// The sample content's season, mission, chest, bonus and constant rows load with no error and
// hold every row the loopback hall server's fixture names, in every month of the year.
#include <gtest/gtest.h>

#include "config/constants/CommonConfig.h"
#include "config/constants/LockConfig.h"
#include "config/rows/AccountRows.h"
#include "config/rows/SeasonRows.h"
#include "data/bonus/BonusData.h"
#include "data/mission/DailyMissionData.h"
#include "framework/util/DateTime.h"
#include "net/clock/GameTimer.h"
#include "tests/data/SampleContent.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::data {
namespace {

// Works on the real sample tables and not on the rig's small ones, so a row dropped from the
// content fails here by its id.
TEST(MissionsSampleContent, TheFixturesRowsAndAMonthOfLoginDaysForEachMonthAreThere) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());
    const message::SyncInfoReply fixture = kestrow::testing::HallTestServer::SnapshotFixture();
    int daily = 0;
    for (const auto* list :
         {&fixture.dailymissions().missions(), &fixture.dailymissions().playerlevelmissions()}) {
        for (const auto& info : *list) {
            DailyMissionData mission;
            mission.SetData(info);
            // A mission whose id has no row has no table. The test stops there, before it asks
            // such a mission for its type.
            ASSERT_NE(mission.table(), nullptr) << info.missionid();
            // Both lists are walked, but only missions of the daily type count towards the 4
            // expected below.
            daily += mission.type() == MissionType::DailyMission ? 1 : 0;
        }
    }
    EXPECT_EQ(daily, 4);
    for (const auto& chest : fixture.dailymissions().starrewards()) {
        EXPECT_NE(config::TableDailyMissionStarCollection::Get(chest.id()), nullptr) << chest.id();
    }
    EXPECT_NE(config::TableSevenDaysBonus::Get(fixture.sevendaysbonusinfo().currentid()), nullptr);
    const auto& season = fixture.seasoninfo().seasoninfo();
    EXPECT_NE(config::TableSeasonTimes::Get(season.seasonid()), nullptr);
    for (int claimed : season.rankbonus()) {
        const auto row = config::TableSeasonRankBonus::Get(claimed);
        ASSERT_NE(row, nullptr) << claimed;
        EXPECT_EQ(row->seasonid, season.seasonid());
    }
    // The lookup takes a row whose range holds the level, both ends included, so each of the two
    // levels has to fall inside some row.
    for (int level : {3, 10}) {
        EXPECT_NE(config::TableDailyMissionGenerate::Get(
                      level, [](const config::TableDailyMissionGenerate& r,
                                const int& at) { return r.playerIDMin <= at && at <= r.playerIDMax; }),
                  nullptr)
            << level;
    }
    EXPECT_EQ(config::CommonConfig::getMedaLimit(), 1000);
    EXPECT_EQ(config::CommonConfig::medalRecoveryAmount(), 100);
    EXPECT_EQ(config::CommonConfig::seasonDanSpilt(), 3);
    EXPECT_GT(config::LockConfig::mission(), 0);

    auto timer = net::GameTimer::CreateInstance();
    // 2027 is not a leap year, hence 28 for February.
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        // Noon on the 10th is far from either end of the month, so no time zone can move the date
        // into another one.
        timer->SetServerTimeStamp(
            framework::DateTime(2027, month, 10, 12, 0, 0, 0, framework::DateTimeKind::Utc)
                .ToUnixMilliseconds());
        LoginBonusData login;
        // Three days are signed and today's bonus is not yet taken, so today's is the fourth: its
        // title is "4".
        login.SetData(3, false);
        EXPECT_EQ(login.totalDays(), kDays[month - 1]) << month;
        ASSERT_NE(login.todayBonus(), nullptr) << month;
        EXPECT_EQ(login.todayBonus()->title(), "4");
    }
    // Checked last, so that it covers the lookups above as well as the loading.
    EXPECT_TRUE(content.NothingReported());
}

}  // namespace
}  // namespace kestrow::data
