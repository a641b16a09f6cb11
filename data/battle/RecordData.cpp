/*
 * Turns a battle-history reply into plain values layer by layer: the history fills its battles, a
 * battle its teams, a team its player rows. The lookups build on one another: teammateRecord finds
 * the team holding the own row, myTeam falls back to the first team, and enemyTeam, myself,
 * winState and isMVP start from myTeam. Each refill rebuilds the vectors, so a pointer from a
 * lookup must not be kept across one.
 */
#include "data/battle/RecordData.h"

#include <algorithm>

#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "framework/log/LogComponent.h"
#include "framework/util/DateTime.h"

namespace kestrow::data {

void RecordPlayerData::SetData(const message::BattleRecordPlayerMsg& msg) {
    m_danId = msg.danid();
    m_deadNum = msg.deadnum();
    m_killNum = msg.killnum();
    m_assistsNum = msg.assistsnum();
    m_playerName = msg.playername();
    m_isMvp = msg.mvp();
    m_isSelf = msg.isself();
    m_avatarID = msg.avatarid();
}

std::string RecordPlayerData::avatarIcon() const {
    return app::UIQualityTables::GetAvatarIcon(m_avatarID);
}

void RecordTeamData::SetData(const message::BattleRecordTeamMsg& msg) {
    m_players.clear();
    m_teamId = msg.teamid();
    m_winState = static_cast<EWinState>(msg.result());
    m_killScore = msg.killcount();
    m_players.resize(static_cast<std::size_t>(msg.records_size()));
    for (int i = 0; i < msg.records_size(); ++i) {
        m_players[static_cast<std::size_t>(i)].SetData(msg.records(i));
    }
    // The sums come from the rows just read, while killScore is the message's own count; the two
    // need not agree.
    m_totalKill = 0;
    m_totalDeath = 0;
    for (const RecordPlayerData& player : m_players) {
        m_totalKill += player.killNum();
        m_totalDeath += player.deadNum();
    }
}

bool RecordTeamData::isMyTeam() const {
    return std::any_of(m_players.begin(), m_players.end(),
                       [](const RecordPlayerData& p) { return p.isSelf(); });
}

void RecordBattleData::SetData(const message::BattleRecordMsg& msg) {
    m_teams.clear();
    m_battleTimes = msg.battletime();
    // Checked here, once, because GetDateTime later converts the stored value without a check. The
    // log call comes before the reset so that it reports the time received.
    if (!framework::DateTime::IsInCalendar(m_battleTimes)) {
        framework::LogComponent::LogException(
            nullptr, "Battle record: time {0} ms is outside the calendar; read as 0", m_battleTimes);
        m_battleTimes = 0;
    }
    m_battleDuration = msg.battleduration();
    m_roomRuleId = msg.roomruleid();
    m_teams.resize(static_cast<std::size_t>(msg.teams_size()));
    for (int i = 0; i < msg.teams_size(); ++i) {
        m_teams[static_cast<std::size_t>(i)].SetData(msg.teams(i));
    }
    // A padded team has no players, so isMyTeam is false for it, and its result stays Draw. It
    // lets enemyTeam answer even when the message held one team.
    if (m_teams.size() < 2) {
        m_teams.resize(2);
    }
}

const RecordTeamData* RecordBattleData::teammateRecord() const {
    const auto team =
        std::find_if(m_teams.begin(), m_teams.end(), [](const RecordTeamData& t) { return t.isMyTeam(); });
    return team != m_teams.end() ? &*team : nullptr;
}

// Differs from enemyTeam when no team has the own row: this gives the first team, while enemyTeam
// gives the second, as myTeam has taken the first.
const RecordTeamData* RecordBattleData::enemyRecord() const {
    const auto team =
        std::find_if(m_teams.begin(), m_teams.end(), [](const RecordTeamData& t) { return !t.isMyTeam(); });
    return team != m_teams.end() ? &*team : nullptr;
}

const RecordTeamData* RecordBattleData::myTeam() const {
    if (const RecordTeamData* own = teammateRecord()) {
        return own;
    }
    // Empty only before the first SetData, which leaves at least two teams.
    return m_teams.empty() ? nullptr : &m_teams.front();
}

const RecordTeamData* RecordBattleData::enemyTeam() const {
    const RecordTeamData* own = myTeam();
    for (const RecordTeamData& team : m_teams) {
        // Compares addresses, not team ids, so two teams with equal ids are still told apart.
        if (&team != own) {
            return &team;
        }
    }
    return nullptr;
}

// Null when myTeam is only the fallback, since no row there is the own one.
const RecordPlayerData* RecordBattleData::myself() const {
    const RecordTeamData* own = myTeam();
    if (own == nullptr) {
        return nullptr;
    }
    const auto& rows = own->players();
    const auto row =
        std::find_if(rows.begin(), rows.end(), [](const RecordPlayerData& p) { return p.isSelf(); });
    return row != rows.end() ? &*row : nullptr;
}

bool RecordBattleData::isMVP() const {
    const RecordPlayerData* own = myself();
    return own != nullptr && own->isMvp();
}

EWinState RecordBattleData::winState() const {
    const RecordTeamData* own = myTeam();
    return own != nullptr ? own->winState() : EWinState::Draw;
}

std::string RecordBattleData::modeName() const {
    const auto row = tableRoomRule();
    return row != nullptr ? app::LT::GetText(row->nameID) : std::string();
}

framework::DateTime RecordBattleData::GetDateTime() const {
    return framework::DateTime::FromUnixMilliseconds(m_battleTimes, framework::DateTimeKind::Utc);
}

void RecordData::SetData(const message::BattleRecordReply* msg) {
    m_battles.clear();
    if (msg == nullptr) {
        return;
    }
    m_battles.resize(static_cast<std::size_t>(msg->records_size()));
    for (int i = 0; i < msg->records_size(); ++i) {
        m_battles[static_cast<std::size_t>(i)].SetData(msg->records(i));
    }
    // Stable, so battles with equal times keep the reply's order.
    std::stable_sort(m_battles.begin(), m_battles.end(),
                     [](const RecordBattleData& a, const RecordBattleData& b) {
                         return a.battleTimes() > b.battleTimes();
                     });
}

}  // namespace kestrow::data
