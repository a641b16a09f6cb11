#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MainLineMission.pb.h"
#include "SyncInfo.pb.h"
#include "data/mission/MissionServices.h"
#include "data/mission/TutorialMissionData.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::hall {

// The main-line beginner missions: the chain the server lists (each reply and snapshot rebuilds
// it, pushes change states) and the claim of the final mission's reward. When the server has not
// listed the mission after an automatic last one yet, that next mission stands in as the reward
// row. Registered anew by each login; home reads it through data::ITutorialMissions.
class TutorialMissionProxy : public HallFeatureProxy, public data::ITutorialMissions {
public:
    TutorialMissionProxy();
    ~TutorialMissionProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)

    // Kept for scripts.
    std::int32_t curDataID = 0;

    bool isTutorialMissionDone() const override;
    float Progress() const override;
    const std::vector<data::TutorialMissionData*>& missionDatasAuto() const override;
    const data::TutorialMissionData* missionDataManual() const override;
    void GetMissionReward(std::int32_t id) override;

    const std::vector<data::TutorialMissionData*>& allMissionDatas() const;
    const data::TutorialMissionData* GetMissionDataWithID(std::int32_t id) const;

    // The snapshot's chain (its mainLineMissionInfo), handled as a list reply; none empties it.
    void SyncInfo_RefreshAllMissions(const message::SyncInfoReply& snapshot);
    void OnMainLineMissionInfoReply(const message::MainLineMissionInfoReply* reply);
    void OnPushMissions(const message::PushMainLineMissionInfo& push);
    void OnRewardReply(std::int32_t id, const message::MainLineMissionRewardReply& reply);
    void SetMissionDatas(const google::protobuf::RepeatedPtrField<message::MainLineMissionInfo>& allMissions);
    void ClearAllMissionDatas();

private:
    // The chain the gateway sends of its own, handled as the snapshot's.
    void OnMainLineMissionInfoPush(const message::MainLineMissionInfoReply& reply);
    data::TutorialMissionData* Take();
    data::TutorialMissionData* Find(std::int32_t id);

    std::vector<data::TutorialMissionData*> m_all;
    std::vector<data::TutorialMissionData*> m_auto;
    data::TutorialMissionData* m_manual = nullptr;
    // Every entry made so far; the chain lends from it and gives back on each rebuild.
    std::vector<std::unique_ptr<data::TutorialMissionData>> m_pool;
    std::vector<data::TutorialMissionData*> m_free;
    // The final mission last announced as rewarded, so a rebuild does not announce it again.
    std::int32_t m_rewardedAnnounced = -1;
};

}  // namespace kestrow::hall
