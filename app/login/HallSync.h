#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "SyncInfo.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "protocol/MessageNamespace.h"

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
    std::array<std::function<void()>, static_cast<std::size_t>(FollowUp::Count)> m_followUps;
};

}  // namespace kestrow::app
