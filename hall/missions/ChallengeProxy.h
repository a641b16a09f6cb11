#pragma once

#include <cstdint>

#include "Challenge.pb.h"
#include "SyncInfo.pb.h"
#include "app/util/TimeTool.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "framework/base/Callback.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The metal quota as the gateway reports it, with the quota's maximum and one refill's amount
// from the constants and the challenge chest of the current dan. While the player is in the hall
// below the maximum with the refill due, it asks for the quota at most once per 10 seconds. Made
// once when the hall is prepared.
class ChallengeProxy : public HallFeatureProxy, public data::IMetalQuota {
public:
    static constexpr std::string_view kPollName = "ChallegeMetalQuota";
    static constexpr float kPollInterval = 10.0f;

    ChallengeProxy();
    ~ChallengeProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    KESTROW_BASE_CALL(HallFeatureProxy, Update)

    const data::ChallengeData& data() const;
    const data::ChallengeData& challenge() const override;
    std::int64_t curMetalQuota() const override;
    void SetCurMetalQuota(std::int64_t value);
    const app::TimeRemain& nextRefreshRemain() const;
    void SetNextRefreshRemain(const app::TimeRemain& value);
    float refreshRemain() const override;
    // Constants 157 and 159, read once.
    std::int32_t metalMaxLimit() const override;
    std::int32_t metalRecoveryCount() const override;

    // The quota and the milliseconds to the next refill, counted from now.
    void UpdateMetalLimit(std::int64_t amount, std::int64_t timeRemain);
    void MetalLimitRequest();

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotMetalLimit(const message::SyncInfoReply& reply);

private:
    data::ChallengeData m_data;
    std::int64_t m_curMetalQuota = 0;
    app::TimeRemain m_nextRefreshRemain;
    framework::Callback<> m_poll;
};

}  // namespace kestrow::hall
