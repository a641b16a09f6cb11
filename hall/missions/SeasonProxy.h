#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Rank.pb.h"
#include "Season.pb.h"
#include "SyncInfo.pb.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/GoodsServices.h"
#include "data/season/RankingData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonRewardsData.h"
#include "data/season/SeasonServices.h"
#include "framework/base/Callback.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The ranking screen's selector, numbered as the server's rank types.
enum class RankingType : std::int32_t { AllAera = 1, Friends = 4 };

// The ranked season in the hall: which season runs and in what state, the player's dan, cups and
// escape penalty, the rank bonuses, the two rankings and the rewards of the season that just
// ended. Made once when the hall is prepared; its records are never replaced, so screens may keep
// references to them. Asks for the season again while the server reports it open with no time
// left.
class SeasonProxy : public HallFeatureProxy,
                    public data::ICurrentSeason,
                    public data::ISeasonStanding,
                    public data::IAccountProgress,
                    public data::ISeasonEndNotice {
public:
    // The throttle that spaces the season polls.
    static constexpr std::string_view kPollName = "SeasonInfoRequest";
    static constexpr float kPollInterval = 10.0f;

    SeasonProxy();
    ~SeasonProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    KESTROW_BASE_CALL(HallFeatureProxy, Update)

    // --- records ---
    const data::SeasonData& season() const;
    const data::SeasonRewardsData& seasonEndRewards() const override;
    bool needShowSeasonEnd() const override;
    void TakeSeasonEnd() override;
    const data::RankingData& seasonRanking() const;
    const data::RankingData& friendsRanking() const;
    // The ranking kept for a rank type, or null for a type without one.
    const data::RankingData* GetRanking(std::int32_t rankType) const;
    bool isSeasonResultCached() const;
    void RemoveSeasonResultCache();
    bool isBattleLevelUp() const;
    void SetBattleLevelUp(bool value);
    void ClearBattleLevelUp();
    std::int32_t seasonDanSpilt() const;

    // --- the faces ---
    const data::SeasonData& currentSeason() const override;
    std::int32_t CurrentSeasonLevelId() const override;
    std::int32_t playerLevel() const override;
    std::int32_t seasonDanId() const override;

    // --- data ---
    // The season of a reply or of the snapshot; a reply without its season changes nothing and
    // sends nothing. False then.
    bool UpdateData(const message::SeasonInfoReply& reply);
    void HandleBattleResult(const message::SeasonInfo& msg);

    // --- requests ---
    void SeasonInfoRequest();
    void RankingRequest(RankingType type);
    void SeasonRankBonusRequest(std::int32_t seasonDanId, std::int32_t professionId);
    void SeasonEndRewardRequest();

    // --- replies and pushes ---
    void OnSeasonInfoReply(const message::SeasonInfoReply& reply);
    void OnRankReply(const message::RankReply& reply);
    void OnSeasonRankBonusReply(const message::SeasonRankBonusReply& reply);
    void OnSeasonEndRewardReply(const message::SeasonEndRewardReply& reply);
    void OnSeasonCalculateReply(const message::SeasonCalculateReply& reply);
    // The claim is handled by its request's reply.
    void OnSeasonrankBonusReply(const message::SeasonRankBonusReply& reply);

    // Takes the hub's season-end red dot.
    void ConnectHub(app::HallInfoProxy& hub) override;
    KESTROW_BASE_CALL(HallFeatureProxy, ConnectHub)
    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotSeason(const message::SyncInfoReply& reply);

private:
    data::SeasonData m_season;
    data::SeasonRewardsData m_seasonEndRewards;
    std::map<std::int32_t, data::RankingData> m_rankings;
    bool m_needShowSeasonEnd = false;
    bool m_isSeasonResultCached = false;
    bool m_isBattleLevelUp = false;
    framework::Callback<> m_poll;
};

}  // namespace kestrow::hall
