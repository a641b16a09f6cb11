#pragma once

// The dan table the season, ranking, friend and squad tests read.

#include "config/rows/SeasonRows.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data::testing {

// Dans 1, 2, 3 from 0, 100 and 300 cups, in groups 1, 1 and 2.
inline void LoadDans() {
    DataFixture::Load<config::TableSeasonLevel>(columns::kTableSeasonLevel, R"(
        [1, "bronze", 1, 1, "DAN_1", 0, "dan_1", "dan_icon_1", 0],
        [2, "silver", 1, 2, "DAN_2", 100, "dan_2", "dan_icon_2", 0],
        [3, "gold", 2, 1, "DAN_3", 300, "dan_3", "dan_icon_3", 0])");
}

}  // namespace kestrow::data::testing
