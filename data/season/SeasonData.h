#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "app/util/TimeTool.h"
#include "config/rows/SeasonRows.h"
#include "data/goods/GoodsFactory.h"
#include "data/season/SeasonLevelData.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

class MainPlayerData;
class SeasonData;

enum class ESeasonState : std::int32_t {
    Unknown = 0,
    None = 1,
    Open = 2,
    Close = 3,
};

// One cup milestone of the season with its reward. Row values read 0 without a row.
class SeasonRankBonusItemData {
public:
    enum class RewardType : std::int32_t { NoneRewards = -1, Normal = 1, Profession = 2, ProfessionExp = 3 };
    enum class ResetType : std::int32_t { NotReset = 1, Reset = 2 };

    void SetData(std::int32_t id);
    void SetReceived(bool value) { m_isReceived = value; }

    std::int32_t id() const { return m_id; }
    const config::TableSeasonRankBonus::RowPtr& table() const { return m_table; }
    bool isReceived() const { return m_isReceived; }
    const GoodsPtr& goodsData() const { return m_goodsData; }
    const std::vector<std::int32_t>& professions() const { return m_professions; }
    const std::vector<std::int32_t>& professionExps() const { return m_professionExps; }

    std::int32_t cups() const { return m_table ? m_table->cups : 0; }
    RewardType rewardType() const { return static_cast<RewardType>(m_table ? m_table->rewardType : 0); }
    ResetType resetType() const { return static_cast<ResetType>(m_table ? m_table->resetType : 0); }
    bool noRewards() const { return rewardType() == RewardType::NoneRewards; }
    // The current season holds the cups, the reward is not taken, and there is one (never
    // without a row).
    bool canReceive() const;
    // Among the current season's milestones: the nearest below and above this one's cups (the
    // first found on equal cups), or none. Valid within the call.
    const SeasonRankBonusItemData* GetPrevious() const;
    const SeasonRankBonusItemData* GetNext() const;
    // The season proxy's current season, or null. Within the call.
    const SeasonData* season() const;
    // The own account, or null. Within the call.
    const MainPlayerData* mainplayer() const;

private:
    std::int32_t m_id = 0;
    config::TableSeasonRankBonus::RowPtr m_table;
    bool m_isReceived = false;
    GoodsPtr m_goodsData;
    std::vector<std::int32_t> m_professions;
    std::vector<std::int32_t> m_professionExps;
};

// The season's cup milestones, ascending by cups.
class SeasonRankBonusData {
public:
    // The milestones of the current season, then the received ones marked.
    void SetData(std::span<const std::int32_t> receivedItems);
    // The same for the season `seasonID`.
    void SetData(std::int32_t seasonID, std::span<const std::int32_t> receivedItems);
    // Marks the first item of each id received; an unknown id changes nothing.
    void SetReceived(std::span<const std::int32_t> receivedItems);
    void AddToList(std::int32_t id);

    const std::vector<SeasonRankBonusItemData>& items() const { return m_items; }
    // The season proxy's current season, or null.
    const SeasonData* season() const;

private:
    std::vector<SeasonRankBonusItemData> m_items;
};

// The current season: state, countdowns, the account's dan, the escape penalty, the milestones.
class SeasonData {
public:
    // A missing record is reported and changes nothing.
    void SetData(const message::SeasonInfo* info);
    // Marks the milestones of these ids claimed; ids not in the list change nothing.
    void SetBonusReceived(std::span<const std::int32_t> ids) { m_bonusData.SetReceived(ids); }

    std::int32_t seasonID() const { return m_seasonID; }
    ESeasonState state() const { return m_state; }
    const app::TimeRemain& seasonRemainTime() const { return m_seasonRemainTime; }
    const SeasonLevelData& levelData() const { return m_levelData; }
    std::int32_t penaltyScore() const { return m_penaltyScore; }
    const app::TimeRemain& penaltyRemain() const { return m_penaltyRemain; }
    const SeasonRankBonusData& bonusData() const { return m_bonusData; }

    // The cups of the account's unlocked professions, asked on each read.
    std::int32_t cups() const;
    bool isInPenalty() const { return m_penaltyRemain.remain() > 0.0f; }
    config::TableSeasonTimes::RowPtr seasonTimes() const { return config::TableSeasonTimes::Get(m_seasonID); }
    std::string seasonNameID() const;

private:
    std::int32_t m_seasonID = 0;
    ESeasonState m_state = ESeasonState::Unknown;
    app::TimeRemain m_seasonRemainTime;
    SeasonLevelData m_levelData;
    std::int32_t m_penaltyScore = 0;
    app::TimeRemain m_penaltyRemain;
    SeasonRankBonusData m_bonusData;
};

}  // namespace kestrow::data
