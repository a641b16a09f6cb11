#pragma once
// The hall's account of the battle just played, pushed on the gateway after the battle (4179):
// the final scoreboard, the season rewards, the metal quota and the account after the battle. It
// lives for the whole run and keeps the last reply for the end screen, the result screens, home's
// currency flight and the tutorial.

#include <cstdint>
#include <functional>
#include <optional>

#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "app/base/Proxy.h"
#include "app/events/EventNames.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleResultData.h"
#include "data/battle/BattleResultGains.h"
#include "data/goods/GoodsDataCollection.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/WinState.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

// What the proxy changes of the own account, handed in by the composition root.
struct BattleResultServices {
    // Replaces the own account's record with the reply's; none: the account stays.
    std::function<void(const message::PlayerInfo&)> applyAccount;
    // Re-aims the level the hall shows a level-up from.
    std::function<void(std::int32_t level)> setLastLevel;
    // The own hall uid, which finds the own team on the scoreboard; none: the battle player
    // registry's.
    std::function<std::int64_t()> ownUid;
};

class BattleResultProxy final : public app::Proxy, public data::IBattleResultGains {
public:
    static constexpr auto kBattleResultEvent = app::event::names::HallInfo::BATTLE_RESULT;

    explicit BattleResultProxy(BattleResultServices services = {});

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)

    // The gateway's push: stored, then "Event.HallInfo.BattleResult".
    void HandleBattleResultReply(const message::BattleResultReply& msg);
    void HandleResult(const message::BattleResultReply& msg);
    // The level before the reply's exp, from the reply's account (the account as it is now may
    // already hold the gain, or not yet); at least the first level.
    void SetMainPlayerLastLevelData(const message::PlayerInfo& account, std::int64_t addExp);
    void ClearNeedShow();
    void ClearNeedShowAddFund() override;

    const data::GoodsDataCollection* gains() const override;
    const data::SeasonResultData& seasonResult() const {
        KESTROW_PATCHABLE(BattleResultProxy, seasonResult);
        return m_seasonResult;
    }
    const data::BattleResultData& scoreData() const {
        KESTROW_PATCHABLE(BattleResultProxy, scoreData);
        return m_scoreData;
    }
    // The reply's metal quota; none when the reply had none (the quota lines stay hidden).
    const std::optional<message::MetalLimitReply>& metalInfo() const {
        KESTROW_PATCHABLE(BattleResultProxy, metalInfo);
        return m_metalInfo;
    }
    // The reply's `battleMode` as it came (0 before any reply).
    data::ECompetition competition() const {
        KESTROW_PATCHABLE(BattleResultProxy, competition);
        return m_competition;
    }
    bool needShow() const {
        KESTROW_PATCHABLE(BattleResultProxy, needShow);
        return m_needShow;
    }
    bool needShowAddFund() const override;
    // Read anew each time: no score is a draw; a score without the own uid is a draw (reported
    // once per reply); only the own team, or only the enemy, is a win.
    protocol::hall::EWinState winState() const;
    // The team id of the own team on the held score; 0 when none holds the own uid.
    std::int32_t mainPlayerCamp() const;
    std::int64_t ownUid() const;

private:
    BattleResultServices m_services;
    data::GoodsDataCollection m_gains;
    data::SeasonResultData m_seasonResult;
    data::BattleResultData m_scoreData;
    std::optional<message::MetalLimitReply> m_metalInfo;
    data::ECompetition m_competition{};
    bool m_needShow = false;
    bool m_needShowAddFund = false;
    mutable bool m_ownMissingReported = false;
};

}  // namespace kestrow::battle
