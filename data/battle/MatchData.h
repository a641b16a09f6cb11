#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Battle.pb.h"
#include "config/rows/BattleRows.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

// The battle room endpoint and the two teams of the latest battle start, copied out of the push.
class MatchData {
public:
    void SetData(const message::BattleStartInfoPush& info);

    bool hasServerInfo() const { return m_battleServerInfo.has_value(); }
    void ClearBattleServerInfo() { m_battleServerInfo.reset(); }
    const std::optional<message::BattleServerInfo>& battleServerInfo() const { return m_battleServerInfo; }
    const std::vector<message::MatchPlayerInfo>& teammateInfos() const { return m_teammateInfos; }
    const std::vector<message::MatchPlayerInfo>& enemyInfos() const { return m_enemyInfos; }

    // Of the held server info, 0 when none is held.
    std::int32_t mapID() const;
    std::int32_t modeID() const;
    std::int32_t competionID() const;
    // Looked up on every read.
    config::TableRoomRule::RowPtr tableRoomRule() const;

private:
    std::optional<message::BattleServerInfo> m_battleServerInfo;
    std::vector<message::MatchPlayerInfo> m_teammateInfos;
    std::vector<message::MatchPlayerInfo> m_enemyInfos;
};

}  // namespace kestrow::data
