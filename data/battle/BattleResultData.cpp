/*
 * Answers questions about a finished battle from copies of the hall's messages. BattleResultData
 * stores no team positions: each team query works them out again through Sides from the held score
 * and the local player's hall uid, and Team turns a position into a pointer. SeasonResultData
 * instead picks its single amounts out of the gain and cost lists once, in SetData, while its cup
 * checks search the lists on each call.
 */
#include "data/battle/BattleResultData.h"

#include <algorithm>

#include "data/arsenal/ArsenalServices.h"
#include "data/battle/BattleServices.h"
#include "data/goods/GoodsType.h"
#include "data/profession/ProfessionData.h"
#include "framework/log/LogComponent.h"
#include "protocol/hall/BattleResultSides.h"

namespace kestrow::data {
namespace {

// Without a player registry the search runs with uid 0.
protocol::hall::BattleResultSides Sides(const message::BattleResultScore& score) {
    const IBattlePlayerRegistry* players = BattlePlayerRegistry();
    return protocol::hall::FindBattleResultSides(score,
                                                 players != nullptr ? players->mainPlayerHallUID() : 0);
}

// The message's kind and GoodsType are compared as plain numbers, so the two numberings have to
// agree.
bool IsKind(const message::GainModel& gain, GoodsType kind) {
    return static_cast<std::int32_t>(gain.gainstype()) == static_cast<std::int32_t>(kind);
}

// Small types under GoodsType::CURRENCY, tested only together with that kind.
constexpr std::int32_t kFund = 1;
constexpr std::int32_t kMetal = 3;

}  // namespace

// Null without a held score or a position. The index is not range-checked here, so it must come
// from Sides run on this same score.
const message::BattleResultTeamScore* BattleResultData::Team(std::optional<int> index) const {
    return m_battleResultData && index ? &m_battleResultData->teamscore(*index) : nullptr;
}

const message::BattleResultTeamScore* BattleResultData::teamScoreA() const {
    return m_battleResultData ? Team(Sides(*m_battleResultData).teamA) : nullptr;
}

const message::BattleResultTeamScore* BattleResultData::teamScoreB() const {
    return m_battleResultData ? Team(Sides(*m_battleResultData).teamB) : nullptr;
}

// With no score held, the default sides are used. A failed search is logged on each call, so
// polling this before the result arrives can fill the log.
std::int32_t BattleResultData::mainPlayerCamp() const {
    const auto sides = m_battleResultData ? Sides(*m_battleResultData) : protocol::hall::BattleResultSides{};
    if (!sides.ownTeamFound) {
        framework::LogComponent::LogException(nullptr, "not find mainPlayerCamp");
    }
    return sides.ownTeamId;
}

const message::BattleResultTeamScore* BattleResultData::teammateScore() const {
    return m_battleResultData ? Team(Sides(*m_battleResultData).teammate) : nullptr;
}

const message::BattleResultTeamScore* BattleResultData::enemyScore() const {
    return m_battleResultData ? Team(Sides(*m_battleResultData).enemy) : nullptr;
}

const message::BattleResultPlayerScore* BattleResultData::mainPlayerScore() const {
    // A camp other than 1 selects team B, including the camp of a player who was not found. The
    // uid search below then decides, and gives null if that team has no such row.
    const message::BattleResultTeamScore* team = mainPlayerCamp() == 1 ? teamScoreA() : teamScoreB();
    if (team == nullptr) {
        return nullptr;
    }
    const IBattlePlayerRegistry* players = BattlePlayerRegistry();
    const std::int64_t uid = players != nullptr ? players->mainPlayerHallUID() : 0;
    const auto& rows = team->playerscores();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const message::BattleResultPlayerScore& p) {
        return p.playeruid() == uid;
    });
    // Points at the row inside the held score, not at a copy.
    return row != rows.end() ? &*row : nullptr;
}

void SeasonResultData::SetData(const message::BattleResultReply& msg) {
    m_playerAddExp = msg.playeraddexp();
    m_gains.assign(msg.gains().begin(), msg.gains().end());
    m_costs.assign(msg.cost().begin(), msg.cost().end());
    m_dropGains.assign(msg.dropgains().begin(), msg.dropgains().end());
    // A reply without one of these entries has none of it: nothing of the last battle stays.
    m_totalAddMetal = 0;
    m_addFund = 0;
    m_addCups = 0;
    m_removeCups = 0;
    // Amounts are assigned, not summed: two metal entries of 5 and 7 would leave 7. Entries of
    // other kinds stay in m_gains without a total of their own.
    for (const message::GainModel& gain : m_gains) {
        if (IsKind(gain, GoodsType::CURRENCY) && gain.smalltype() == kMetal) {
            m_totalAddMetal = gain.amount();
        } else if (IsKind(gain, GoodsType::CURRENCY) && gain.smalltype() == kFund) {
            m_addFund = gain.amount();
        } else if (IsKind(gain, GoodsType::CUPS)) {
            m_addCups = gain.amount();
        }
    }
    for (const message::GainModel& cost : m_costs) {
        if (IsKind(cost, GoodsType::CUPS)) {
            m_removeCups = cost.amount();
        }
    }
    // Comes from its own reply field, independent of the metal entry in the gains.
    m_originAddMetal = msg.originaddmetal();
}

std::int32_t SeasonResultData::curTotalCups() const {
    return UnlockedProfessionCups();
}

// Tells a cup entry with amount 0 from no cup entry at all; addCups() is 0 in both cases.
bool SeasonResultData::hasAddCups() const {
    return std::any_of(m_gains.begin(), m_gains.end(),
                       [](const message::GainModel& g) { return IsKind(g, GoodsType::CUPS); });
}

// Searches the costs, as removed cups are listed there and not as negative gains.
bool SeasonResultData::hasRemoveCups() const {
    return std::any_of(m_costs.begin(), m_costs.end(),
                       [](const message::GainModel& g) { return IsKind(g, GoodsType::CUPS); });
}

}  // namespace kestrow::data
