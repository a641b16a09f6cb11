// The mission and season tables: cells in column order, masked cells empty, dates in the
// device's zone.
#include <gtest/gtest.h>

#include <chrono>

#include "config/rows/SeasonRows.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data {
namespace {

namespace columns = testing::columns;
using testing::DataFixture;

class SeasonRowsTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(SeasonRowsTest, SeasonDatesAreReadInTheDevicesZone) {
    struct Case {
        int offsetMinutes;
        int day;
        int hour;
        int minute;
    };
    // 10:30 UTC becomes 12:30 at +120 minutes and 05:00 at -330. At -660 it falls to 23:30 of the
    // previous day, and since that is in February the expected day is 28.
    for (const Case& c : {Case{120, 1, 12, 30}, Case{-330, 1, 5, 0}, Case{-660, 28, 23, 30}}) {
        // The zone is set before the table is loaded anew, so no pass sees dates read under the
        // zone of the one before.
        m_data.engine().clock().SetZoneOffset(std::chrono::minutes(c.offsetMinutes));
        DataFixture::Load<config::TableSeasonTimes>(columns::kTableSeasonTimes, R"(
            {"id": 4, "nameID": "SEASON_4", "beginTimes": "2026-03-01T10:30:00Z", "endTimes": "2026-04-01T00:00:00Z"})");
        const auto season = config::TableSeasonTimes::Get(4);
        ASSERT_NE(season, nullptr);
        EXPECT_EQ(season->beginTimes.Day(), c.day) << c.offsetMinutes;
        EXPECT_EQ(season->beginTimes.Hour(), c.hour) << c.offsetMinutes;
        EXPECT_EQ(season->beginTimes.Minute(), c.minute) << c.offsetMinutes;
        EXPECT_EQ(season->beginTimes.Kind(), framework::DateTimeKind::Local);
        EXPECT_EQ(season->truceTimes.Ticks(), 0);  // absent: the minimum date
    }
}

TEST_F(SeasonRowsTest, ARowWithOnlyItsIdReadsEveryOtherCellEmpty) {
    // One table takes both row forms: a keyed object that names just the cells it has, and an
    // array that fills the columns by position.
    DataFixture::Load<config::TableDailyMission>(columns::kTableDailyMission,
                                                 R"({"id": 8}, [9, "M_9", "i", "b",
        2, 1, 0, 0, [4], 101, 3, 1, 5, [2], [1], [100], 6, 0, true])");
    const auto bare = config::TableDailyMission::Get(8);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->nameID, "");
    EXPECT_EQ(bare->missionCount, 0);
    EXPECT_TRUE(bare->rewardType.empty());
    EXPECT_FALSE(bare->refresh);
    const auto full = config::TableDailyMission::Get(9);
    // Cells from the middle to the end of the array are checked, since one column out of place
    // would shift those behind it.
    EXPECT_EQ(full->bigType, 101);
    EXPECT_EQ(full->isTimeMission, 1);
    EXPECT_EQ(full->rewardAmount, (std::vector<std::int32_t>{100}));
    EXPECT_EQ(full->approachID, 6);
    EXPECT_TRUE(full->refresh);  // the last column

    // matchTimeArray is not named in the row and reads as an empty array, without the report that
    // the last check rules out.
    DataFixture::Load<config::TableClassesSeasonLevel>(columns::kTableClassesSeasonLevel,
                                                       R"({"id": 1, "matchCupValueArray": [5, 6]})");
    EXPECT_EQ(config::TableClassesSeasonLevel::Get(1)->matchCupValueArray, (std::vector<std::int32_t>{5, 6}));
    EXPECT_TRUE(config::TableClassesSeasonLevel::Get(1)->matchTimeArray.empty());
    EXPECT_TRUE(m_data.log().lines.empty());
}

}  // namespace
}  // namespace kestrow::data
