/*
 * Fills the activity state, the challenge chest offer and a battle's score breakdown from server
 * messages and config rows. Results are stored in members for the getters to read later. A null
 * score record or reward push leaves the earlier values in place.
 */
#include "data/mission/ActivityData.h"

#include "app/text/LT.h"
#include "data/goods/GoodsServices.h"
#include "protocol/hall/PerformanceScoreLines.h"

namespace kestrow::data {

void ActivityData::SetData(const message::GetDeathEliminationWarInfoReply& reply) {
    m_state = static_cast<ActivityState>(reply.activitystate());
    m_activityID = reply.activityid();
    // Counts entries already used: remainChallengeTimes() subtracts it from the row's limit, so a
    // limit of 3 with 1 used leaves 2.
    m_challengeTimes = reply.challengetimes();
    m_onRemain.SetRemainMills(reply.activitybreakremaintime());
    m_offRemain.SetRemainMills(reply.activityendremaintime());
    m_isInit = true;
}

std::int32_t ActivityData::maxChallengeTimes() const {
    const auto row = table();
    // A limit of 0 leaves nothing to subtract from, so canEnter() refuses entry when the row is
    // missing.
    return row != nullptr ? row->challengeTimes : 0;
}

ChallengeTable ChallengeData::GetChallenge(std::int32_t seasonDanID) {
    ChallengeTable result;
    const auto* rows = config::TableShopGoods::GetIntAll();
    if (rows == nullptr) {
        return result;
    }
    for (const auto& [key, row] : *rows) {
        // Both ends of the dan range count: a row for 5 to 8 matches 5 and 8.
        if (row->shopID == kChallengeShop && row->priceType == kMetalPrice &&
            row->seasonDanMin <= seasonDanID && seasonDanID <= row->seasonDanMax) {
            result = ChallengeTable{row->price, config::TableChest::Get(row->goodsID), row};
        }
    }
    return result;
}

void ChallengeData::SetData() {
    const ISeasonStanding* standing = SeasonStanding();
    // Without a season standing the lookup runs with dan 0.
    m_challengeTable = GetChallenge(standing != nullptr ? standing->CurrentSeasonLevelId() : 0);
}

void ChallengePerformaceResult::SetData(const message::PerformanceScoreInfo* info,
                                        std::int32_t lastPerformance, protocol::hall::EWinState winState) {
    if (info == nullptr) {
        return;
    }
    m_lastPerformance = lastPerformance;
    m_needShow = true;
    m_total = info->addperformancescore();
    m_base = info->base();
    m_kill = info->kill();
    m_winningStreak = info->winningstreak();
    m_mvp = info->mvp();
    m_extra = info->extra();
    // Emptied first, or a second battle's lines would follow the first's.
    m_scoreList.clear();
    for (const auto& line : protocol::hall::PerformanceScoreLines(*info, winState)) {
        m_scoreList.push_back(ScoreInfo{app::LT::GetText(line.key), line.score});
    }
}

void ChallengePerformaceResult::CacheReward(const message::ChallengeInfoPush* infoPush) {
    if (infoPush == nullptr) {
        return;
    }
    m_cachedReward = GoodsDataCollection();
    m_cachedReward.SetData(infoPush->gains());
}

}  // namespace kestrow::data
