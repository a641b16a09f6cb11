#pragma once
// Matchmaking: from the request to play to the moment the battle server's address is known.
// The proxy enters the battle loading at once, waits for a battle server the pings say is usable,
// asks the gateway for a match with a ping report of every server, turns the gateway's pushes into
// the player state and events, lets the player cancel, and keeps the battle start information the
// battle-server session connects with. It also says whether an unfinished battle is to be rejoined.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Battle.pb.h"
#include "BattleMatch.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/BattleEntryFaces.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "battle/session/BattleEntryMatch.h"
#include "data/battle/BattleModes.h"
#include "data/battle/MatchData.h"
#include "data/battle/MatchServices.h"
#include "framework/tasks/IRoutine.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/BattleServerPingSlots.h"

namespace kestrow::app {
class HallInfoProxy;
class LoginProxy;
}  // namespace kestrow::app

namespace kestrow::data {
class BattleSelection;
}

namespace kestrow::battle {

class MatchProxy : public app::Proxy,
                   public data::IMatchService,
                   public app::IMatchService,
                   public IBattleEntryMatch {
public:
    // How long the match waits for a usable battle server, in seconds.
    static constexpr float WAIT_FOR_PING_TIME = 2.0f;
    // How long an empty ping list is waited for, in seconds.
    static constexpr float kEmptyListWait = 2.0f;
    // The tutorial's match waits this long first, in seconds (but not from the profession choice).
    static constexpr float kTutorialWait = 4.0f;
    // The reply wait of the match request, in seconds.
    static constexpr float kJoinReplyTimeout = 10.0f;

    // The battle servers' ping slots, read afresh at every look.
    using PingSlotsSource = std::function<std::vector<protocol::hall::PingSlot>()>;

    // The state machine (none: no state changes, never in the hall or login), the ping slots
    // (none: the registry's ping proxy's) and the login proxy (none: the registry's).
    explicit MatchProxy(app::GameStatesHandle states = {}, PingSlotsSource pings = nullptr,
                        std::weak_ptr<app::LoginProxy> login = {});
    ~MatchProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)
    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotBattleRejoin(const message::SyncInfoReply& reply);

    // --- the road into a battle ---
    // With no map: mapId -1.
    void BeginMatch(data::ECompetition competition, data::EGameMode gameMode) override;
    // Enters the battle loading and starts the begin-match task; refused (logged) while a task
    // of an earlier call still runs.
    void BeginMatch(std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID);
    // The step-wise task: the ping gate, then the match request (4005).
    framework::TaskPtr BeginMatchAfterPing(std::int32_t competitionID, std::int32_t modeID,
                                           std::int32_t mapID);
    // Sends the cancel request (7201); the reply (7202) returns to the hall.
    void CancelMatch() override;

    // --- the gateway's pushes ---
    void OnMatchReply(const message::CGBattleStartPush& msg);
    // Acts only on the reply of a cancel asked while matching.
    void OnCancelMatchReply(const message::PlayerCancelBattleMatchReply& msg);
    void OnMatchSuccessReply(const message::BattleStartInfoPush& msg);

    void SetMode(std::int32_t selectCompetitionID, std::int32_t selectModeID, std::int32_t selectMapID);
    // The connect event when the match data has server info; otherwise nothing.
    void SendLoginBattleEvent();

    // --- rejoin ---
    // The battle start information of a hall snapshot; null when the account has no battle.
    void UpdateData(const message::BattleStartInfoPush* info);
    bool CheckHallNeedReconnectBattle() const;
    bool CheckLoginNeedReconnectBattle() const;
    bool CheckNeedReconnectBattle() const;
    // The player declines the rejoin: server info cleared, the hall told (4031, own account uid).
    void CancelReconnectBattle() override;

    // The battle-server session's flags; none: neither holds.
    void SetBattleLoginFlags(std::weak_ptr<const IBattleLoginFlags> flags) {
        KESTROW_PATCHABLE(MatchProxy, SetBattleLoginFlags, flags);
        m_loginFlags = std::move(flags);
    }

    // --- reads ---
    const data::MatchData& matchData() const {
        KESTROW_PATCHABLE(MatchProxy, matchData);
        return m_matchData;
    }
    // The battle start information came from a hall snapshot (a battle to rejoin).
    bool isReconnect() const override {
        KESTROW_PATCHABLE(MatchProxy, isReconnect);
        return m_isReconnect;
    }
    // The room endpoint the battle-server session connects with.
    const std::optional<message::BattleServerInfo>& battleServerInfo() const override {
        KESTROW_PATCHABLE(MatchProxy, battleServerInfo);
        return m_matchData.battleServerInfo();
    }
    // The own account's player state is matching.
    bool isMatching() const;
    // A begin-match task is running.
    bool isMatchTaskRunning() const {
        KESTROW_PATCHABLE(MatchProxy, isMatchTaskRunning);
        return m_taskRunning;
    }
    // The countdown of the wait for a usable server, in seconds.
    float waitForPingCount() const {
        KESTROW_PATCHABLE(MatchProxy, waitForPingCount);
        return m_waitForPingCount;
    }
    std::int32_t matchModeID() const override;
    // From BeginMatch until the battle start came, the match was refused or cancelled, or it was
    // given up.
    bool awaitsBattleStart() const override {
        KESTROW_PATCHABLE(MatchProxy, awaitsBattleStart);
        return m_awaitingStart;
    }
    // An unanswered match request was given up and the cancel sent is not answered yet: a battle
    // start now is that match's, made too late, and is ignored.
    bool matchGivenUp() const {
        KESTROW_PATCHABLE(MatchProxy, matchGivenUp);
        return m_joinGivenUp;
    }

private:
    struct TaskState;
    friend struct TaskState;

    void SetPlayerState(data::PlayerState state);
    std::vector<protocol::hall::PingSlot> PingSlots() const;
    app::LoginProxy* Login() const;
    // The battle choice of this client, made on first use. Throws while unregistered.
    data::BattleSelection& Selection();
    void ShowNoServerBox();
    // The match request went unanswered: the match is given up and the player goes back to the
    // hall, where the failure box shows.
    void OnJoinTimeout();
    // Back to the hall from the match loading; `title` and `text` (of static storage) then show
    // as the failure box.
    void ReturnToHallWithBox(std::string_view title, std::string_view text);
    void SendJoinBattle(std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID);
    bool CurrentStateIs(app::GameStateId id) const;

    app::GameStatesHandle m_states;
    PingSlotsSource m_pings;
    std::weak_ptr<app::LoginProxy> m_login;
    std::weak_ptr<const IBattleLoginFlags> m_loginFlags;
    data::MatchData m_matchData;
    bool m_isReconnect = false;
    bool m_taskRunning = false;
    // Names the running task: a task stopped by a cancel never wakes as a later one.
    std::uint32_t m_taskGeneration = 0;
    // A cancel was asked while matching and its reply is awaited.
    bool m_cancelAsked = false;
    bool m_awaitingStart = false;
    // The match request timed out: a battle start that still comes for it is not followed.
    bool m_joinGivenUp = false;
    float m_waitForPingCount = 0;
};

}  // namespace kestrow::battle
