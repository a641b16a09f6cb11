#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "config/rows/BattleRows.h"
#include "framework/util/DateTime.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/WinState.h"

namespace kestrow::data {

using protocol::hall::EWinState;

// One player row of a past battle.
class RecordPlayerData {
public:
    void SetData(const message::BattleRecordPlayerMsg& msg);

    std::int32_t danId() const { return m_danId; }
    std::int32_t deadNum() const { return m_deadNum; }
    std::int32_t killNum() const { return m_killNum; }
    std::int32_t assistsNum() const { return m_assistsNum; }
    const std::string& playerName() const { return m_playerName; }
    bool isMvp() const { return m_isMvp; }
    bool isSelf() const { return m_isSelf; }
    std::int32_t avatarID() const { return m_avatarID; }
    // The avatar row's image, empty without a row.
    std::string avatarIcon() const;

private:
    std::int32_t m_danId = 0;
    std::int32_t m_deadNum = 0;
    std::int32_t m_killNum = 0;
    std::int32_t m_assistsNum = 0;
    std::string m_playerName;
    bool m_isMvp = false;
    bool m_isSelf = false;
    std::int32_t m_avatarID = 0;
};

// One team of a past battle, with its kill and death sums.
class RecordTeamData {
public:
    void SetData(const message::BattleRecordTeamMsg& msg);

    std::int32_t teamId() const { return m_teamId; }
    std::int32_t killScore() const { return m_killScore; }
    EWinState winState() const { return m_winState; }
    const std::vector<RecordPlayerData>& players() const { return m_players; }
    std::int32_t totalKill() const { return m_totalKill; }
    std::int32_t totalDeath() const { return m_totalDeath; }
    bool isMyTeam() const;

private:
    std::int32_t m_teamId = 0;
    std::int32_t m_killScore = 0;
    EWinState m_winState = EWinState::Draw;
    std::vector<RecordPlayerData> m_players;
    std::int32_t m_totalKill = 0;
    std::int32_t m_totalDeath = 0;
};

// One past battle; always at least two teams (padded with empty ones). Teams and rows are
// answered by pointer into this object, valid until its next SetData.
class RecordBattleData {
public:
    void SetData(const message::BattleRecordMsg& msg);

    std::int64_t battleTimes() const { return m_battleTimes; }
    std::int64_t battleDuration() const { return m_battleDuration; }
    std::int32_t roomRuleId() const { return m_roomRuleId; }
    const std::vector<RecordTeamData>& teams() const { return m_teams; }

    // The first team with the own row, else the first team.
    const RecordTeamData* myTeam() const;
    // The first team that is not myTeam.
    const RecordTeamData* enemyTeam() const;
    const RecordPlayerData* myself() const;
    // False without an own row.
    bool isMVP() const;
    EWinState winState() const;
    // The first team with the own row, or none.
    const RecordTeamData* teammateRecord() const;
    // The first team without the own row (an empty team too), or none.
    const RecordTeamData* enemyRecord() const;
    config::TableRoomRule::RowPtr tableRoomRule() const { return config::TableRoomRule::Get(m_roomRuleId); }
    // Empty without a room rule row.
    std::string modeName() const;
    std::string battleMode() const { return "icon_game_mode_occupation"; }
    // The battle's time in UTC.
    framework::DateTime GetDateTime() const;

private:
    std::int64_t m_battleTimes = 0;
    std::int64_t m_battleDuration = 0;
    std::int32_t m_roomRuleId = 0;
    std::vector<RecordTeamData> m_teams;
};

// The account's recent battles, newest first.
class RecordData {
public:
    // A missing reply empties the history.
    void SetData(const message::BattleRecordReply* msg);

    const std::vector<RecordBattleData>& battles() const { return m_battles; }
    void battles(std::vector<RecordBattleData> value) { m_battles = std::move(value); }

private:
    std::vector<RecordBattleData> m_battles;
};

}  // namespace kestrow::data
