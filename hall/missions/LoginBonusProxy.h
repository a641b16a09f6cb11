#pragma once

#include <cstdint>
#include <string_view>

#include "LoginBonus.pb.h"
#include "SyncInfo.pb.h"
#include "data/bonus/BonusData.h"
#include "data/bonus/BonusServices.h"
#include "framework/base/Callback.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// The two sign-in rewards in the hall: the month's login bonus calendar and the seven-day bonus.
// Claims today's reward of either, asks again once a day or month boundary of the server clock
// has passed (only in the hall, at most every 10 seconds until a reply), and keeps the red dots
// "LoginBonus" and "SevenDaysBonus". Registered anew by each login.
class LoginBonusProxy : public HallFeatureProxy, public data::ISignInBonuses {
public:
    static constexpr std::string_view kSevenDaysPoll = "SevenDaysBonus";
    static constexpr std::string_view kLoginBonusPoll = "LoginBonus";
    static constexpr float kPollInterval = 10.0f;

    LoginBonusProxy();
    ~LoginBonusProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    KESTROW_BASE_CALL(HallFeatureProxy, Update)

    const data::LoginBonusData& loginBonus() const override;
    const data::SevenDaysBonusData& sevenDaysBonus() const override;

    void RefreshLoginBonus();
    void UpdateInfoLoginBonus(const message::LoginBonusListReply& reply);
    // The server claims today's reward; the id is the screen's, not sent.
    void ReceiveLoginBonus(std::int32_t id);
    void OnLoginBonusReceiveReply(const message::LoginBonusReceiveReply& reply);
    void RefreshSevenDaysBonus();
    void UpdateInfoSevenDaysBonus(const message::SevenDaysBonusListReply& reply);
    void ReceiveSevenDaysBonus(std::int32_t id);
    void OnSevenDaysBonusReceiveReply(const message::SevenDaysBonusReceiveReply& reply);

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotLoginBonus(const message::SyncInfoReply& reply);
    void OnSnapshotSevenDaysBonus(const message::SyncInfoReply& reply);

private:
    data::LoginBonusData m_loginBonus;
    data::SevenDaysBonusData m_sevenDaysBonus;
    framework::Callback<> m_refreshLoginBonus;
    framework::Callback<> m_refreshSevenDays;
};

}  // namespace kestrow::hall
