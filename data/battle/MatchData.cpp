/*
 * Copies the server info and both team lists out of a battle start push, so the getters don't
 * depend on the message afterwards. SetData replaces the old state and picks the sides by the own
 * uid. The ids come from the held server info, and the room rule is found from them.
 */
#include "data/battle/MatchData.h"

#include "data/base/AccountFaces.h"
#include "data/battle/BattleSelection.h"
#include "framework/log/LogComponent.h"
#include "protocol/hall/MatchTeams.h"

namespace kestrow::data {
namespace {

void CopyTeam(const message::BattleStartInfoPush& info, std::optional<int> team,
              std::vector<message::MatchPlayerInfo>& into) {
    // A side that is absent leaves its list as SetData cleared it.
    if (!team) {
        return;
    }
    const auto& players = info.teams(*team).players();
    into.assign(players.begin(), players.end());
}

}  // namespace

void MatchData::SetData(const message::BattleStartInfoPush& info) {
    if (info.has_battleserverinfo()) {
        m_battleServerInfo = info.battleserverinfo();
    } else {
        m_battleServerInfo.reset();
    }
    // Cleared before the check for teams, so a push without them leaves no players of an earlier
    // match, while its server info is still taken.
    m_teammateInfos.clear();
    m_enemyInfos.clear();
    const auto sides = protocol::hall::SplitMatchTeams(info, OwnUID());
    if (sides.noTeams) {
        framework::LogComponent::LogException(nullptr, "BattleStartInfoPush teams is empty !!!");
        return;
    }
    CopyTeam(info, sides.teammates, m_teammateInfos);
    CopyTeam(info, sides.enemies, m_enemyInfos);
}

std::int32_t MatchData::mapID() const {
    return m_battleServerInfo ? m_battleServerInfo->mapid() : 0;
}

std::int32_t MatchData::modeID() const {
    return m_battleServerInfo ? static_cast<std::int32_t>(m_battleServerInfo->roomtype()) : 0;
}

std::int32_t MatchData::competionID() const {
    return m_battleServerInfo ? static_cast<std::int32_t>(m_battleServerInfo->battlemode()) : 0;
}

// After ClearBattleServerInfo this searches for map 0 and mode 0.
config::TableRoomRule::RowPtr MatchData::tableRoomRule() const {
    return FindRoomRule(mapID(), modeID());
}

}  // namespace kestrow::data
