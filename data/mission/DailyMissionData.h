#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "GameServerInfos.pb.h"
#include "config/rows/AccountRows.h"
#include "config/rows/SeasonRows.h"
#include "config/rows/SharedRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/ItemData.h"
#include "data/mission/MissionState.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

enum class MissionType : std::int32_t {
    DailyMission = 0,
    Tutorial = 1,
    PlayerLevel = 2,
};

enum class MissionBigType : std::int32_t {
    MilitaryLevel = 101,
    ConditionalCupProfession = 107,
};

// A mission row's localised title, its placeholders filled with the row's count: the player
// level's name for category 101, the count and sub-category for 107, the count otherwise. Every
// screen that names a mission of the table says it this way.
std::string MissionTitle(const config::TableDailyMission& row);

// One daily or player-level mission. A time mission in progress counts the whole minutes of
// real time since its last update on top of the server's count. Row values read 0 (or false)
// without a row.
class DailyMissionData {
public:
    void SetData(const message::DailyMissionInfo& info);
    void SetData(std::int32_t missionID, std::int64_t count, std::int32_t stars, MissionState state);
    void SetData(std::int32_t missionID) { SetData(missionID, 0, 0, MissionState::None); }
    // Rebuilds the reward from the row.
    void SetReward();

    std::int32_t id() const { return m_id; }
    const config::TableDailyMission::RowPtr& table() const { return m_table; }
    std::int32_t missionStar() const { return m_missionStar; }
    MissionState state() const { return m_state; }
    const GoodsDataCollection& reward() const { return m_reward; }

    bool isTimeMission() const { return m_table != nullptr && m_table->isTimeMission == 0; }
    std::int64_t finishedCount() const;
    // Without a row, or with a target below 1, a mission counts as finished.
    bool isFinished() const;
    std::int32_t totalMissionCount() const { return m_table ? m_table->missionCount : 0; }
    bool canRefresh() const { return m_table != nullptr && m_table->refresh; }
    // The mission list shows higher weights first.
    float sortWeigth() const;
    MissionType type() const { return static_cast<MissionType>(m_table ? m_table->missionType : 0); }
    std::int32_t bigType() const { return m_table ? m_table->bigType : 0; }
    config::TableResourceApproach::RowPtr tableApproach() const;
    bool hasApproach() const;
    // The player level row whose id is the mission's count (the level a military-level mission
    // asks for), or null.
    config::TablePlayerLevel::RowPtr tablePlayer() const;
    static std::int32_t totalChestStar();
    // The localised title with its count; "None" without a row.
    std::string title() const;

private:
    std::int32_t m_id = 0;
    config::TableDailyMission::RowPtr m_table;
    std::int64_t m_rawFinishCount = 0;
    std::int32_t m_missionStar = 0;
    MissionState m_state = MissionState::None;
    float m_lastUpdateTime = 0.0f;
    GoodsDataCollection m_reward;
};

// One mission-star milestone with its chest.
class DailyMissionStarCollectionData {
public:
    enum class CollectionState : std::int32_t { None = 0, InProgress = 1, Finish = 2, Done = 3 };

    DailyMissionStarCollectionData();

    // A missing row is reported and keeps the previous chest.
    void SetData(const message::DailyMissionStarReward& info);

    std::int32_t id() const { return m_id; }
    config::TableDailyMissionStarCollection::RowPtr table() const {
        return config::TableDailyMissionStarCollection::Get(m_id);
    }
    const std::shared_ptr<ChestData>& chest() const { return m_chest; }
    // 0 without a row.
    std::int32_t needStar() const;
    // The account's mission stars, 0 without the account.
    std::int64_t ownStar() const;
    // Done once the chest is opened; None without a row.
    CollectionState state() const;

private:
    std::int32_t m_id = 0;
    std::shared_ptr<ChestData> m_chest;
};

}  // namespace kestrow::data
