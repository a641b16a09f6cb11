#pragma once

#include <cstdint>
#include <string>

#include "data/mission/MissionState.h"

namespace kestrow::config {
struct TableDailyMission;
}

namespace kestrow::data {

// How a main-line mission ends: the chain's steps complete on their own, the last one is the
// reward the player takes by hand.
enum class MissionCompleteType : std::int32_t {
    Auto = 0,
    Manual = 1,
};

// One mission of the main-line chain: its state from the server and what its daily-mission row
// shows.
class TutorialMissionData {
public:
    MissionState missionState = MissionState::None;
    MissionCompleteType completeType = MissionCompleteType::Auto;
    std::int32_t ID = 0;
    // 1-based position in the chain.
    std::int32_t order = 0;
    std::string iconName;
    std::string nameID;
    std::string bgName;

    // Copies the row's id, background, icon, name key and completion type; `order` is the position.
    void Init(const config::TableDailyMission& row, std::int32_t position);
    // Back to a fresh entry, for the next chain.
    void Clear();
};

}  // namespace kestrow::data
