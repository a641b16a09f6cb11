#include "config/rows/SeasonRows.h"

namespace kestrow::config {

void RegisterSeasonRows(TableRowRegistry& registry) {
    registry.Register<TableDailyMission>();
    registry.Register<TableDailyMissionGenerate>();
    registry.Register<TableDailyMissionStarCollection>();
    registry.Register<TableSeasonLevel>();
    registry.Register<TableSeasonTimes>();
    registry.Register<TableSeasonRankBonus>();
    registry.Register<TableSeasonReward>();
    registry.Register<TableSeasonEndBonus>();
    registry.Register<TableClassesSeasonLevel>();
    registry.Register<TablePlayerCountry>();
}

}  // namespace kestrow::config
