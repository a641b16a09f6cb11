#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Season.pb.h"
#include "config/rows/SeasonRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/season/SeasonLevelData.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

class ProfessionData;

// The reward of the season's end: the cups before and after the reset with their dans, and the
// reward goods.
class SeasonRewardsData {
public:
    void SetData(const message::SeasonEndReward& msg);

    std::int32_t resetCups() const { return m_resetCups; }
    const SeasonLevelData& levelData() const { return m_levelData; }
    std::int32_t lastSeasonCups() const { return m_lastSeasonCups; }
    const SeasonLevelData& lastLevelData() const { return m_lastLevelData; }
    const GoodsDataCollection& collection() const { return m_collection; }
    const std::vector<GoodsPtr>& items() const { return m_collection.goods(); }

private:
    std::int32_t m_resetCups = 0;
    SeasonLevelData m_levelData;
    std::int32_t m_lastSeasonCups = 0;
    SeasonLevelData m_lastLevelData;
    GoodsDataCollection m_collection;
};

// The rewards of one dan group, sorted for the reward look-up. Row values read empty without a
// row.
class LookupRewardData {
public:
    void SetData(std::int32_t id);
    void ClearList();

    std::int32_t id() const { return m_id; }
    const config::TableSeasonReward::RowPtr& table() const { return m_table; }
    std::string danImage() const { return m_table ? m_table->danImage : std::string(); }
    // The localised group name.
    std::string nameID() const;
    const GoodsDataCollection& collection() const { return m_collection; }
    const std::vector<GoodsPtr>& consumeList() const { return m_consumeList; }
    const std::vector<GoodsPtr>& gunList() const { return m_gunList; }
    const std::vector<GoodsPtr>& accessoryList() const { return m_accessoryList; }
    // The account's professions of the row, asked of the profession store on each read (an id
    // it does not know is left out). Valid within the call.
    std::vector<const ProfessionData*> professionList() const;

    // The group of the current season's dan, 0 without a season.
    std::int32_t currentDanGroup() const;
    bool isCurrentDanGroup() const { return m_id == currentDanGroup(); }

private:
    std::int32_t m_id = 0;
    config::TableSeasonReward::RowPtr m_table;
    GoodsDataCollection m_collection;
    std::vector<GoodsPtr> m_consumeList;
    std::vector<GoodsPtr> m_gunList;
    std::vector<GoodsPtr> m_accessoryList;
    std::vector<std::int32_t> m_professionIds;
};

}  // namespace kestrow::data
