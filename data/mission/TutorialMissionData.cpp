/*
 * Fills a main-line chain entry from its table row, leaving missionState untouched, and resets it
 * by assigning a default one.
 */
#include "data/mission/TutorialMissionData.h"

#include "config/rows/SeasonRows.h"

namespace kestrow::data {

void TutorialMissionData::Init(const config::TableDailyMission& row, std::int32_t position) {
    ID = row.id;
    order = position;
    bgName = row.iconBack;
    iconName = row.icon;
    nameID = row.nameID;
    // A row value other than Manual's 1 falls back to Auto.
    completeType = row.completeType == static_cast<std::int32_t>(MissionCompleteType::Manual)
                       ? MissionCompleteType::Manual
                       : MissionCompleteType::Auto;
}

void TutorialMissionData::Clear() {
    *this = TutorialMissionData{};
}

}  // namespace kestrow::data
