/*
 * Fills ranking rows from a server reply or a friend's record and turns the own rank into text.
 * RankingData::SetData replaces the own row, the player count and the list together, so
 * ownRankText compares a rank and a count from the same reply. A row filled from a reply takes its
 * dan from its cups.
 */
#include "data/season/RankingData.h"

#include <fmt/format.h>

#include "app/ui/UIQualityTables.h"
#include "config/constants/CommonConfig.h"
#include "data/base/AccountFaces.h"

namespace kestrow::data {

void RankingItemData::SetData(const message::RankElement& info) {
    m_rankSort = info.rank();
    m_playerName = info.name();
    m_playerLevel = info.playerlevel();
    m_playerUID = info.uuid();
    m_avatarID = info.avatarid();
    m_countryID = info.ipcountryid();
    m_playerCups = info.playercups();
    m_levelData.SetData(m_playerCups);
}

std::string RankingItemData::countryImage() const {
    const auto row = tablePlayerCountry();
    return row != nullptr ? row->countryImage : std::string("rank_country_general_flag");
}

std::string RankingItemData::avatarIcon() const {
    return app::UIQualityTables::GetAvatarIcon(m_avatarID);
}

// Leaves rank, country, cups and dan as they were; the rank is set apart through SetRankSort.
void RankingItemData::SetData(const RankingPlayer& player) {
    m_playerName = player.name;
    m_playerLevel = player.level;
    m_playerUID = player.uid;
    m_avatarID = player.avatarID;
}

std::int64_t RankingItemData::mainPlayerUID() const {
    return OwnUID();
}

void RankingData::SetData(const message::RankReply& msg) {
    m_mainPlayer = RankingItemData();
    if (msg.has_mainplayer()) {
        m_mainPlayer.SetData(msg.mainplayer());
    }
    m_allPlayers = msg.allserverplayernum();
    m_items.clear();
    m_items.resize(static_cast<std::size_t>(msg.toprank_size()));
    for (int i = 0; i < msg.toprank_size(); ++i) {
        m_items[static_cast<std::size_t>(i)].SetData(msg.toprank(i));
    }
}

// With a display limit of 100 and 10000 players, rank 100 gives "100" and rank 250 gives "2.50%".
// A blank own row has rank 0 and shows "0" under such a limit.
std::string RankingData::ownRankText() const {
    const std::int64_t rank = m_mainPlayer.rankSort();
    if (m_allPlayers <= 0 || rank <= maxDisplayRankNum()) {
        return std::to_string(rank);
    }
    return fmt::format("{:.2f}%", static_cast<double>(rank) * 100.0 / static_cast<double>(m_allPlayers));
}

std::int32_t RankingData::maxDisplayRankNum() {
    return config::CommonConfig::maxDisplayRankNum();
}

std::int32_t RankingData::displayRankNum() {
    return config::CommonConfig::displayRankNum();
}

}  // namespace kestrow::data
