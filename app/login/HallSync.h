#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include "Reddot.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "config/rows/SharedRows.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// The hub of the hall snapshot: asks the gateway for the whole hall and hands each part of the
// reply to its owner in one fixed order, then announces the snapshot and starts the follow-up
// requests. Owners register for their step; a step nobody has registered for is skipped, and the
// rest still run in order.
class HallInfoProxy : public Proxy {
public:
    // Reply time-out of the snapshot request, in seconds.
    static constexpr float kSyncTimeout = 10.0f;

    // The hand-out order; each receiver completes before the next starts.
    enum class Step : std::size_t {
        MainLineMissions,  // mainLineMissionInfo (may be absent)
        TutorialSegments,  // segmentInfo
        BattleBuild,
        Avatars,
        Items,
        GunParts,  // before the guns
        Guns,
        Accessories,
        Professions,
        Season,
        DailyMissions,
        LevelChests,
        Shops,
        Activity,
        LoginBonus,
        SevenDaysBonus,
        BattleRejoin,  // battleStartInfoPush (may be absent)
        Mails,
        MetalLimit,
        ResetFunctionLocks,
        MainPlayerRecord,  // only outside battle and battle loading
        Count
    };
    // The requests that follow every snapshot, in this order, without waiting.
    enum class FollowUp : std::size_t {
        FriendInfo,
        TeamInfo,
        BattleRecord,
        OfflineChat,
        ChatLanguage,
        Count
    };

    using Receiver = std::function<void(const message::SyncInfoReply&)>;
    // Picks an index below the bound for one tip draw.
    using TipPicker = std::function<std::size_t(std::size_t bound)>;

    // The state machine that says whether a battle runs or loads; none: never in battle.
    explicit HallInfoProxy(GameStatesHandle states = {}) : m_states(std::move(states)) {
        KESTROW_PATCHABLE_CONSTRUCTOR(HallInfoProxy, m_states);
    }

    struct StepInfo {
        Step step;
        std::string_view name;
        bool outsideBattleOnly;
    };
    static const std::array<StepInfo, static_cast<std::size_t>(Step::Count)> kSteps;

    void SetReceiver(Step step, Receiver receiver) {
        KESTROW_PATCHABLE(HallInfoProxy, SetReceiver, step, receiver);
        m_receivers[static_cast<std::size_t>(step)] = std::move(receiver);
    }
    void SetFollowUp(FollowUp request, std::function<void()> send) {
        KESTROW_PATCHABLE(HallInfoProxy, SetFollowUp, request, send);
        m_followUps[static_cast<std::size_t>(request)] = std::move(send);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)

    // The owner a red-dot push of that type goes to after it was counted (the mail and season
    // proxies); a type without one only accumulates.
    void SetReddotReceiver(message::Const::ReddotType type, std::function<void()> receiver) {
        KESTROW_PATCHABLE(HallInfoProxy, SetReddotReceiver, type, receiver);
        m_reddotReceivers[static_cast<std::int32_t>(type)] = std::move(receiver);
    }
    // The draw of the loading tips; by default a freshly seeded generator per draw.
    void SetTipPicker(TipPicker picker) {
        KESTROW_PATCHABLE(HallInfoProxy, SetTipPicker, picker);
        m_tipPicker = std::move(picker);
    }

    // The pushed red dots counted for a type since the last clear; 0 for a type never pushed.
    std::int32_t GetReddot(message::Const::ReddotType type) const;
    // Drops the count of a type that has one to 0; a type never pushed stays absent.
    void ClearReddot(message::Const::ReddotType type);
    void OnReddotReply(const message::ReddotReply& reply);

    // `count` loading tips of game mode `id` (or of every mode), drawn with repeats among the
    // candidates; null when fewer than `count` tips apply. Valid until the next draw.
    const std::vector<config::TableGameplayTips::RowPtr>* GetRandomList(std::int32_t id, std::int32_t count);
    const std::vector<config::TableGameplayTips::RowPtr>& gameplayTipsList() const {
        KESTROW_PATCHABLE(HallInfoProxy, gameplayTipsList);
        return m_gameplayTipsList;
    }

    void SyncInfoAll();
    void OnSyncInfo(const message::SyncInfoReply& reply);
    void OnSyncInfoTimeout();
    // A refused snapshot request: the same failure box, after the status the error proxy showed.
    void OnSyncInfoRefused();

private:
    bool InBattleOrLoading() const;
    GameStatesHandle m_states;
    void ShowFailure();

    std::array<Receiver, static_cast<std::size_t>(Step::Count)> m_receivers;
    std::map<std::int32_t, std::int32_t> m_reddot;
    std::map<std::int32_t, std::function<void()>> m_reddotReceivers;
    std::vector<config::TableGameplayTips::RowPtr> m_gameplayTipsList;
    std::vector<config::TableGameplayTips::RowPtr> m_randomTipsList;
    std::vector<config::TableGameplayTips::RowPtr> m_tipsDataList;
    TipPicker m_tipPicker;
    std::array<std::function<void()>, static_cast<std::size_t>(FollowUp::Count)> m_followUps;
};

}  // namespace kestrow::app
