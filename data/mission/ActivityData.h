#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Activity.pb.h"
#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "app/util/TimeTool.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SharedRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/ResourceData.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/WinState.h"

namespace kestrow::data {

// The event-mode activity: whether it runs, its entries and its two countdowns. Row values read
// 0 without a row.
class ActivityData {
public:
    enum class ActivityState : std::int32_t { Unkonwn = 0, On = 1, Off = 2 };

    void SetData(const message::GetDeathEliminationWarInfoReply& reply);

    ActivityState state() const { return m_state; }
    std::int32_t activityID() const { return m_activityID; }
    std::int32_t challengeTimes() const { return m_challengeTimes; }
    const app::TimeRemain& onRemain() const { return m_onRemain; }
    const app::TimeRemain& offRemain() const { return m_offRemain; }
    bool isInit() const { return m_isInit; }

    config::TableDeathEliminationWar::RowPtr table() const {
        return config::TableDeathEliminationWar::Get(m_activityID);
    }
    bool hasActivity() const { return m_state != ActivityState::Unkonwn; }
    std::int32_t maxChallengeTimes() const;
    std::int32_t remainChallengeTimes() const { return maxChallengeTimes() - m_challengeTimes; }
    bool canEnter() const { return remainChallengeTimes() > 0; }

private:
    ActivityState m_state = ActivityState::Unkonwn;
    std::int32_t m_activityID = 0;
    std::int32_t m_challengeTimes = 0;
    app::TimeRemain m_onRemain;
    app::TimeRemain m_offRemain;
    bool m_isInit = false;
};

// The challenge chest offered for a dan, with its metal price.
struct ChallengeTable {
    std::int32_t price = 0;
    config::TableChest::RowPtr chest;
    config::TableShopGoods::RowPtr shopGoods;
};

class ChallengeData : public ResourceData {
public:
    static constexpr std::int32_t kChallengeShop = 23;
    static constexpr std::int32_t kMetalPrice = 3;

    // The last metal-priced goods of the challenge shop, in table order, whose dan range holds
    // the dan; price 0 and no rows without one.
    static ChallengeTable GetChallenge(std::int32_t seasonDanID);
    // The chest for the current season's dan.
    void SetData();

    const ChallengeTable& challengeTable() const { return m_challengeTable; }
    std::int32_t chestPrice() const { return m_challengeTable.price; }

private:
    ChallengeTable m_challengeTable;
};

// One line of the performance breakdown: a localised name and its points.
struct ScoreInfo {
    std::string name;
    std::int32_t score = 0;
};

// The performance score of a challenge battle and its breakdown lines.
class ChallengePerformaceResult {
public:
    // Without info nothing changes.
    void SetData(const message::PerformanceScoreInfo* info, std::int32_t lastPerformance,
                 protocol::hall::EWinState winState);
    // Without a push nothing changes.
    void CacheReward(const message::ChallengeInfoPush* infoPush);

    std::int32_t total() const { return m_total; }
    std::int32_t base_() const { return m_base; }
    std::int32_t kill() const { return m_kill; }
    std::int32_t winningStreak() const { return m_winningStreak; }
    std::int32_t mvp() const { return m_mvp; }
    std::int32_t extra() const { return m_extra; }
    bool needShow() const { return m_needShow; }
    void needShow(bool value) { m_needShow = value; }
    std::int32_t lastPerformance() const { return m_lastPerformance; }
    const std::vector<ScoreInfo>& scoreList() const { return m_scoreList; }
    const GoodsDataCollection& cachedReward() const { return m_cachedReward; }

private:
    std::int32_t m_total = 0;
    std::int32_t m_base = 0;
    std::int32_t m_kill = 0;
    std::int32_t m_winningStreak = 0;
    std::int32_t m_mvp = 0;
    std::int32_t m_extra = 0;
    bool m_needShow = false;
    std::int32_t m_lastPerformance = 0;
    std::vector<ScoreInfo> m_scoreList;
    GoodsDataCollection m_cachedReward;
};

}  // namespace kestrow::data
