#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Battle.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

// The end-of-battle score board of the hall's battle result, copied out of the reply. Team and
// player rows are answered by pointer into the held record, valid until the next SetData.
class BattleResultData {
public:
    void SetData(const message::BattleResultScore& info) { m_battleResultData = info; }
    bool isInit() const { return m_battleResultData.has_value(); }
    const std::optional<message::BattleResultScore>& battleResultData() const { return m_battleResultData; }

    const message::BattleResultTeamScore* teamScoreA() const;
    const message::BattleResultTeamScore* teamScoreB() const;
    // The team id of the first team holding the local player; 0 (reported) when none does.
    std::int32_t mainPlayerCamp() const;
    const message::BattleResultTeamScore* teammateScore() const;
    const message::BattleResultTeamScore* enemyScore() const;
    // The local player's row in team A when its camp is 1, else in team B.
    const message::BattleResultPlayerScore* mainPlayerScore() const;

private:
    const message::BattleResultTeamScore* Team(std::optional<int> index) const;

    std::optional<message::BattleResultScore> m_battleResultData;
};

// The hall-side rewards of a battle: experience, currencies, cups and the goods lists.
class SeasonResultData {
public:
    void SetData(const message::BattleResultReply& msg);

    std::int32_t playerAddExp() const { return m_playerAddExp; }
    std::int64_t totalAddMetal() const { return m_totalAddMetal; }
    std::int64_t addFund() const { return m_addFund; }
    std::int64_t originAddMetal() const { return m_originAddMetal; }
    std::int64_t addCups() const { return m_addCups; }
    std::int64_t removeCups() const { return m_removeCups; }
    const std::vector<message::GainModel>& gains() const { return m_gains; }
    const std::vector<message::GainModel>& costs() const { return m_costs; }
    const std::vector<message::GainModel>& dropGains() const { return m_dropGains; }

    // The cups of the account's unlocked professions, asked on each read.
    std::int32_t curTotalCups() const;
    bool hasAddCups() const;
    bool hasRemoveCups() const;

private:
    std::int32_t m_playerAddExp = 0;
    std::int64_t m_totalAddMetal = 0;
    std::int64_t m_addFund = 0;
    std::int64_t m_originAddMetal = 0;
    std::int64_t m_addCups = 0;
    std::int64_t m_removeCups = 0;
    std::vector<message::GainModel> m_gains;
    std::vector<message::GainModel> m_costs;
    std::vector<message::GainModel> m_dropGains;
};

}  // namespace kestrow::data
