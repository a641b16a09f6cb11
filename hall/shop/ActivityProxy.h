#pragma once

#include <memory>
#include <string_view>

#include "Activity.pb.h"
#include "SyncInfo.pb.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::hall {

class MainPlayerProxy;

// The event-mode activity's state from the server: its phase, entries used and the countdowns of
// the open and closed phases. When the current phase's countdown has run out it asks again, one
// request at a time and at most once per interval (the named throttle outlives the proxy's hall
// and battle, so a snapshot after a battle does not ask again early); a request that ends without
// its reply lets the next one go after a pause.
class ActivityProxy : public HallFeatureProxy, public data::IActivityState {
public:
    // A refresh that ended without a reply is asked again no sooner than this.
    static constexpr float kRetryPause = kRequestTimeout;
    // The named throttle of the refresh: one request per interval.
    static constexpr std::string_view kRefreshName = "ActivityRefresh";
    static constexpr float kRefreshInterval = 10.0f;

    // The own account, which takes the event tickets.
    explicit ActivityProxy(std::weak_ptr<MainPlayerProxy> account = {});
    ~ActivityProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotActivity(const message::SyncInfoReply& reply);
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    KESTROW_BASE_CALL(HallFeatureProxy, Update)

    void RefreshActivity();
    // A reply with a negative countdown is logged and dropped.
    void UpdateData(const message::GetDeathEliminationWarInfoReply& reply);

    const data::ActivityData& data() const;
    bool hasActivity() const override;
    // A refresh request is outstanding.
    bool waitForReply() const;

private:
    void OnRefreshEnded(bool replied);

    std::weak_ptr<MainPlayerProxy> m_account;
    std::unique_ptr<data::ActivityData> m_data = std::make_unique<data::ActivityData>();
    bool m_waitForReply = false;
    app::TimeRemain m_retryPause;
    framework::Callback<> m_refresh;
};

}  // namespace kestrow::hall
