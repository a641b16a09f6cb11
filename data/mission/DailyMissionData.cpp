/*
 * Tracks one daily mission's progress and one star milestone's chest by joining server messages
 * with table rows. DailyMissionData::SetData() takes the count, stamps the time and looks up the
 * row, and the getters derive progress and title from those; time missions go on counting locally
 * between updates. DailyMissionStarCollectionData keeps just an id and a chest, and looks its row
 * up again whenever it is needed.
 */
#include "data/mission/DailyMissionData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/text/LT.h"
#include "config/constants/CommonConfig.h"
#include "data/base/AccountFaces.h"
#include "data/goods/GoodsFactory.h"
#include "engine/Time.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

void DailyMissionData::SetData(const message::DailyMissionInfo& info) {
    SetData(info.missionid(), info.count(), info.stars(), static_cast<MissionState>(info.status()));
}

void DailyMissionData::SetData(std::int32_t missionID, std::int64_t count, std::int32_t stars,
                               MissionState state) {
    m_id = missionID;
    m_rawFinishCount = count;
    m_missionStar = stars;
    m_state = state;
    // Start point for finishedCount(): a time mission's minutes are counted from here, so the
    // stamp has to change together with the count.
    m_lastUpdateTime = engine::Time::realtimeSinceStartup();
    m_table = config::TableDailyMission::Get(missionID);
    if (m_table != nullptr) {
        SetReward();
    } else {
        m_reward = GoodsDataCollection();
        framework::LogComponent::LogException(nullptr, "TableDailyMission is null id={0}", missionID);
    }
}

void DailyMissionData::SetReward() {
    m_reward = GoodsDataCollection();
    if (m_table == nullptr) {
        return;
    }
    // Row lists of different lengths arrive here as std::invalid_argument; catching it lets the
    // rest of the mission load.
    try {
        m_reward.SetData(m_table->rewardType, m_table->rewardSupType, m_table->rewardAmount);
    } catch (const std::invalid_argument&) {
        framework::LogComponent::LogException(
            nullptr, "TableDailyMission id={0}: reward arrays differ in length", m_id);
    }
}

std::int64_t DailyMissionData::finishedCount() const {
    if (!isTimeMission() || m_state != MissionState::InProgress) {
        return m_rawFinishCount;
    }
    // A clock reading before the stamp counts as 0 rather than lowering the count. Only whole
    // minutes are added: 10 from the server and 125 seconds elapsed give 10 + floor(2.08) = 12.
    const float elapsed = std::max(0.0f, engine::Time::realtimeSinceStartup() - m_lastUpdateTime);
    return m_rawFinishCount + static_cast<std::int64_t>(std::floor(elapsed / 60.0f));
}

// Goes by the count alone, not by m_state, so a time mission can turn finished here while its
// state is still InProgress.
bool DailyMissionData::isFinished() const {
    if (m_table == nullptr || m_table->missionCount < 1) {
        return true;
    }
    return finishedCount() >= m_table->missionCount;
}

// A reward waiting to be taken comes first (3), None and InProgress follow (2), and taken rewards
// go last (1).
float DailyMissionData::sortWeigth() const {
    switch (m_state) {
        case MissionState::Finish:
            return 3.0f;
        case MissionState::Done:
            return 1.0f;
        default:
            return 2.0f;
    }
}

config::TableResourceApproach::RowPtr DailyMissionData::tableApproach() const {
    return m_table ? config::TableResourceApproach::Get(m_table->approachID) : nullptr;
}

bool DailyMissionData::hasApproach() const {
    const auto approach = tableApproach();
    return approach != nullptr && approach->approach != "None";
}

config::TablePlayerLevel::RowPtr DailyMissionData::tablePlayer() const {
    return m_table ? config::TablePlayerLevel::Get(m_table->missionCount) : nullptr;
}

std::int32_t DailyMissionData::totalChestStar() {
    return config::CommonConfig::dailyMissionItemStarCount();
}

std::string MissionTitle(const config::TableDailyMission& row) {
    switch (static_cast<MissionBigType>(row.bigType)) {
        case MissionBigType::MilitaryLevel: {
            // For this category missionCount is a player level id, not an amount; a missing level
            // row leaves the name blank in the title.
            const auto level = config::TablePlayerLevel::Get(row.missionCount);
            const std::string levelName = level != nullptr ? app::LT::GetText(level->nameID) : std::string();
            return app::LT::GetText(row.nameID, {framework::FormatArg(levelName)});
        }
        case MissionBigType::ConditionalCupProfession:
            return app::LT::GetText(
                row.nameID, {framework::FormatArg(row.missionCount), framework::FormatArg(row.smallType)});
        default:
            return app::LT::GetText(row.nameID,
                                    {framework::FormatArg(static_cast<std::int64_t>(row.missionCount))});
    }
}

std::string DailyMissionData::title() const {
    return m_table != nullptr ? MissionTitle(*m_table) : std::string("None");
}

// Starts with the factory's empty chest because state() dereferences m_chest even when SetData()
// has not run.
DailyMissionStarCollectionData::DailyMissionStarCollectionData()
    : m_chest(GoodsFactory::Empty<ChestData>()) {}

void DailyMissionStarCollectionData::SetData(const message::DailyMissionStarReward& info) {
    m_id = info.id();
    const auto row = table();
    if (row == nullptr) {
        framework::LogComponent::LogException(nullptr, "TableDailyMissionStarCollection is null with id: {0}",
                                              m_id);
        return;
    }
    // Filled as a new object and swapped in last, so code still holding the earlier chest pointer
    // does not see it change.
    auto chest = GoodsFactory::Empty<ChestData>();
    chest->SetData(GoodsData::DEFAULT_UID, row->chestId, 1, std::nullopt);
    chest->SetOpen(info.reward());
    m_chest = std::move(chest);
}

std::int32_t DailyMissionStarCollectionData::needStar() const {
    const auto row = table();
    return row != nullptr ? row->star : 0;
}

std::int64_t DailyMissionStarCollectionData::ownStar() const {
    return OwnMissionStar();
}

// The opened chest is tested first, so Done does not depend on the star count. With 20 stars
// needed, 15 owned gives InProgress and 20 gives Finish.
DailyMissionStarCollectionData::CollectionState DailyMissionStarCollectionData::state() const {
    if (m_chest->isOpen()) {
        return CollectionState::Done;
    }
    if (table() == nullptr) {
        return CollectionState::None;
    }
    return ownStar() < needStar() ? CollectionState::InProgress : CollectionState::Finish;
}

}  // namespace kestrow::data
