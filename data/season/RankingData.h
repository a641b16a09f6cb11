#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "Rank.pb.h"
#include "config/rows/SeasonRows.h"
#include "data/season/SeasonLevelData.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

// Who a friend ranking's row shows (the friend list's own record stays with the friends).
struct RankingPlayer {
    std::string name;
    std::int32_t level = 0;
    std::int64_t uid = 0;
    std::int32_t avatarID = 0;
};

// One row of a ranking list, with the dan of its cups.
class RankingItemData {
public:
    void SetData(const message::RankElement& info);
    // A friend's row of the friend ranking: name, level, uid and avatar only.
    void SetData(const RankingPlayer& player);
    void SetRankSort(std::int32_t rank) { m_rankSort = rank; }

    std::int64_t rankSort() const { return m_rankSort; }
    const std::string& playerName() const { return m_playerName; }
    std::int32_t playerLevel() const { return m_playerLevel; }
    std::int32_t countryID() const { return m_countryID; }
    std::int64_t playerUID() const { return m_playerUID; }
    std::int32_t avatarID() const { return m_avatarID; }
    std::int32_t playerCups() const { return m_playerCups; }
    const SeasonLevelData& levelData() const { return m_levelData; }

    config::TablePlayerCountry::RowPtr tablePlayerCountry() const {
        return config::TablePlayerCountry::Get(m_countryID);
    }
    // The country's flag, the general flag without a country row.
    std::string countryImage() const;
    const config::TableSeasonLevel::RowPtr& tableSeasonLevel() const {
        return m_levelData.tableSeasonLevel();
    }
    std::string danGroup() const { return m_levelData.groupLevelIcon(); }
    // The avatar row's image, empty without a row.
    std::string avatarIcon() const;
    // The own account's uid, 0 without the account.
    std::int64_t mainPlayerUID() const;
    bool isSelf() const { return m_playerUID == mainPlayerUID(); }

private:
    std::int64_t m_rankSort = 0;
    std::string m_playerName;
    std::int32_t m_playerLevel = 0;
    std::int32_t m_countryID = 0;
    std::int64_t m_playerUID = 0;
    std::int32_t m_avatarID = 0;
    std::int32_t m_playerCups = 0;
    SeasonLevelData m_levelData;
};

// One ranking list: the own row, the top rows in reply order and the number ranked.
class RankingData {
public:
    // A reply without the own row leaves a blank own row, never the last list's.
    void SetData(const message::RankReply& msg);

    const RankingItemData& mainPlayer() const { return m_mainPlayer; }
    const std::vector<RankingItemData>& items() const { return m_items; }
    std::int64_t allPlayers() const { return m_allPlayers; }
    // The own row's place as the list shows it: the position, or past maxDisplayRankNum its share
    // of this ranking's own player count ("12.34%"); the position while that count is 0.
    std::string ownRankText() const;
    static std::int32_t maxDisplayRankNum();
    static std::int32_t displayRankNum();

private:
    RankingItemData m_mainPlayer;
    std::vector<RankingItemData> m_items;
    std::int64_t m_allPlayers = 0;
};

}  // namespace kestrow::data
