#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "DailyMission.pb.h"
#include "SyncInfo.pb.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/mission/DailyMissionData.h"
#include "data/mission/MissionServices.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The star bar of the mission screen: how far the account's stars have come towards the largest
// chest's need, and where each chest sits on the way, both from 0 to 1. Without chests, or with
// none that needs a star, the bar is empty and has no markers.
struct StarProgress {
    float fill = 0.0f;
    std::vector<float> markers;
};

// The daily missions with the player-level missions, the mission-star chests, the refreshes left
// and their price. Polls the server when the daily reset is due, asks it to re-count time missions
// that ran out locally, keeps the "DailyMission" red dot at the number of finished daily missions,
// and remembers on the device until when the refresh confirmation stays away. Registered anew by
// each login.
class DailyMissionProxy : public HallFeatureProxy, public data::IDailyMissions {
public:
    static constexpr std::string_view HINT_BOX_SHOW_TIME = "DailyMissionNextShowRefreshConfirmBoxTime";
    static constexpr float resetSendInterval = 10.0f;
    static constexpr float kMissionSyncInterval = 10.0f;

    DailyMissionProxy();
    ~DailyMissionProxy() override;

    void Update() override;
    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, Update)
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)

    // --- records (valid until the next info reply, which makes new ones) ---
    const std::vector<std::unique_ptr<data::DailyMissionData>>& missions() const;
    const std::vector<std::unique_ptr<data::DailyMissionStarCollectionData>>& starCollections() const;
    std::int32_t refreshPoint() const;
    const data::GoodsDataCollection& buyRefreshPointCost() const;
    float nextRefreshRemain() const;
    float nextGainRefreshPoint() const;
    std::int64_t hintBoxShowTime() const;

    // Finish first, then None and InProgress, then Done; equal weights in no set order.
    std::vector<const data::DailyMissionData*> sortedMissions() const;
    // Daily missions (not level missions) whose reward waits.
    std::int32_t finishedMissionCount() const;
    // 0 without chests.
    std::int32_t maxCollectionNeedStar() const;
    StarProgress starProgress() const;
    std::int32_t showTipsLevel() const;
    std::int32_t mainPlayerLevel() const;
    bool isShowRefreshConfirmMsgBox() const;

    const data::DailyMissionData* GetMission(std::int32_t missionID) const override;
    const data::DailyMissionStarCollectionData* GetStarCollection(std::int32_t collectionID) const;

    // --- data ---
    void UpdateData(const message::DailyMissionInfoReply& info);
    void InitMissionData(
        const google::protobuf::RepeatedPtrField<message::DailyMissionInfo>& infos,
        const google::protobuf::RepeatedPtrField<message::DailyMissionInfo>& playerLevelMissions);
    void InitStarCollectionData(
        const google::protobuf::RepeatedPtrField<message::DailyMissionStarReward>& infos);
    void UpdateStarCollection(const message::DailyMissionStarReward& info);
    // False: stores the next 05:00 UTC of the server clock, until which the box stays away; true:
    // shows it again. Kept on the device.
    void SetNotShowRefreshConfirmBoxToday(bool isShow);

    // --- requests ---
    void SendMissionInfoRequest();
    void RefreshMission(std::int32_t missionID);
    void DeliverMission(std::int32_t missionID);
    void ReceiveStarCollectionReward(std::int32_t starCollectionID);
    void BuyRefreshCount();
    // Not awaited: the standing handler of its reply applies it.
    void SendMissionAddCountRequest();

    // --- replies and pushes ---
    void OnRefreshReply(std::int32_t missionID, const message::DailyMissionRefreshReply& reply);
    void OnDeliverReply(const message::DailyMissionReceiveRewardRep& reply);
    void OnStarRewardReply(const message::DailyMissionStarRewardRep& reply);
    void OnBuyRefreshReply(const message::DailyMissionBuyRefreshRep& reply);
    void OnMissionAddCountReply(const message::DailyMissionAddCountReply& reply);
    void OnPlayerLevelUp(const message::PushDailyMissionStarRewardRefresh& push);
    void OnPlayerLevelMissionPush(const message::PlayerLevelMissionPush& push);

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotDailyMissions(const message::SyncInfoReply& reply);

private:
    data::DailyMissionData* FindMission(std::int32_t missionID);
    void CheckMissionResetTime(float dt);
    void CheckMissionStateNeedSync(float dt);
    void SetReddot() const;
    void SendInfoUpdate() const;

    std::vector<std::unique_ptr<data::DailyMissionData>> m_missions;
    std::vector<std::unique_ptr<data::DailyMissionStarCollectionData>> m_starCollections;
    std::int32_t m_refreshPoint = 0;
    data::GoodsDataCollection m_buyRefreshPointCost;
    float m_nextRefreshRemain = 0.0f;
    float m_nextGainRefreshPoint = 0.0f;
    std::int64_t m_hintBoxShowTime = 0;
    float m_sendMissionSyncCD = 0.0f;
    float m_resetSendCD = 0.0f;
};

}  // namespace kestrow::hall
