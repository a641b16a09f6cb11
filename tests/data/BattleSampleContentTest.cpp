// The sample battle, mission and season content loads with no error and builds its objects.
#include <gtest/gtest.h>

#include "GameServerInfos.pb.h"
#include "config/constants/SeasonConfig.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SeasonRows.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "data/mission/DailyMissionData.h"
#include "data/season/SeasonLevelData.h"
#include "tests/data/SampleContent.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::data {
namespace {

TEST(BattleSampleContent, RoomRulesMissionsAndDansBuildFromTheSampleTables) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());

    BattleSelection& selection = BattleSelection::CreateInstance();
    for (const std::int32_t mode : {2, 3}) {
        selection.SetData(ECompetition::Season, static_cast<EGameMode>(mode), 1);
        ASSERT_NE(selection.tableRoomRule(), nullptr) << mode;
        const auto map = config::TableMap::Get(selection.tableRoomRule()->mapID);
        ASSERT_NE(map, nullptr) << mode;
        EXPECT_FALSE(map->name.empty());
        for (const std::int32_t tip : selection.tableRoomRule()->battleModeTips) {
            EXPECT_NE(config::TableBattleModeTips::Get(tip), nullptr) << tip;
        }
    }

    SeasonLevelData dan;
    for (const std::int32_t cups : {0, 150, 1000}) {
        dan.SetData(cups);
        EXPECT_NE(dan.tableSeasonLevel(), nullptr) << cups;
    }
    EXPECT_TRUE(dan.isLevelMax());
    EXPECT_EQ(dan.id(), config::SeasonConfig::maxSeasonDanID());
    EXPECT_NE(config::TableSeasonTimes::Get(1), nullptr);

    for (const auto& [key, row] : *config::TableDailyMission::GetIntAll()) {
        DailyMissionData mission;
        mission.SetData(row->id);
        EXPECT_FALSE(mission.reward().goods().empty()) << row->id;
    }
    for (const std::int32_t id : {1, 2}) {
        message::DailyMissionStarReward reward;
        reward.set_id(id);
        DailyMissionStarCollectionData milestone;
        milestone.SetData(reward);
        ASSERT_NE(milestone.chest()->table(), nullptr) << id;
        EXPECT_GT(milestone.needStar(), 0) << id;
    }
    EXPECT_TRUE(content.NothingReported());
}

TEST(BattleSampleContent, APlayersReviveWaitIsTheRoomsReviveTimeInSeconds) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());
    const PlayerData player(kestrow::testing::CurrentContext(), 7, ECamp::TeamA, true, 0);
    EXPECT_FLOAT_EQ(player.reviveTotalTime, 5.0f);
    EXPECT_TRUE(content.NothingReported());
}

}  // namespace
}  // namespace kestrow::data
