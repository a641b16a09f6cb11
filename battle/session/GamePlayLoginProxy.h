#pragma once
// The client's session with one battle server: the transport, the room join, the load end, the
// word that the battle may be entered, and the 30 s window of reconnects that keeps the session
// alive across connection failures. Its per-frame update drives the battle clock's burst of time
// synchronisations after each room join.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "GameServerInfos.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "app/events/MessageBox.h"
#include "battle/session/BattleEntryMatch.h"
#include "net/health/NetworkStatus.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/BattleEndpoint.h"

namespace kestrow::battle {

class GamePlayLoginProxy : public app::Proxy, public IBattleLoginFlags {
public:
    static constexpr float kReconnectWindow = 30.0f;
    static constexpr float kReconnectReplyTimeout = 5.0f;
    // Game seconds between two attempts of one reconnect window.
    static constexpr float kReconnectInterval = 1.0f;
    // The reconnect answer's code that lets the player back into the room.
    static constexpr std::int32_t kReconnectAccepted = 1;

    // Opens the battle connection to an endpoint with its transport.
    using Connector = std::function<void(const protocol::hall::BattleEndpoint&)>;

    // The network manager's transports connect unless another connector is given; the client's
    // game time (its context's frame times) opens and closes the reconnect window.
    explicit GamePlayLoginProxy(app::GameStatesHandle states = {}, Connector connect = nullptr);

    void OnInit() override;
    void Update() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    KESTROW_BASE_CALL(framework::ProxyBase, Update)

    // A new session with the room of `info`; a room without any usable endpoint ends the entry
    // with the connect-failed box.
    void ConnectGamePlay(const message::BattleServerInfo& info, bool isReconnectFromHall);
    // The transport reports the battle connection up.
    void OnConnected();
    void OnConnectionLost(const net::Network& e);
    void OnConnectionTimeOut(const net::Network& e);
    // One attempt within the reconnect window (opening it when none is open).
    void ReConnectGamePlay(bool isUDPConnectionError, bool forceFail);
    // The battle-loading state has the scene, players and HUD and the clock is synchronised.
    void OnGameplayResLoaded();

    void OnPlayerJoined(const message::SCP_PlayerJoinRoom& msg);
    void OnReconnected(const message::SCP_ReconnectBattle& msg);
    void EnterGamePlay(const message::SCP_PlayerJoinLoadEnd& msg);

    // The player asked to leave this room (41 went out): only then does an exit reply end it.
    void OnExitRequested();
    bool exitRequested() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, exitRequested);
        return m_exitRequested;
    }

    bool IsBattleEnd() const;
    void CancelReconnectBattle();
    // The link type of a join (false) or a load end (true).
    message::CustomEnum::ClientLinkType GetLinkType(bool isLoadEnd) const;

    bool isReconnectFromHall() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, isReconnectFromHall);
        return m_isReconnectFromHall;
    }
    bool isEnteredGame() const override {
        KESTROW_PATCHABLE(GamePlayLoginProxy, isEnteredGame);
        return m_isEnteredGame;
    }
    bool isReconnectFromHallFailed() const override {
        KESTROW_PATCHABLE(GamePlayLoginProxy, isReconnectFromHallFailed);
        return m_isReconnectFromHallFailed;
    }
    bool isConnectedOnce() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, isConnectedOnce);
        return m_isConnectedOnce;
    }
    bool isJoinLoadEndSent() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, isJoinLoadEndSent);
        return m_isJoinLoadEndSent;
    }
    // Start of the open reconnect window in game seconds; -1 while none is open.
    float connectTime() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, connectTime);
        return m_connectTime;
    }
    // Since the session began until the room answers its join, in game seconds; -1 after.
    float joinTime() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, joinTime);
        return m_joinTime;
    }
    // The session's link to the room was given up or refused: no return follows.
    bool linkGivenUp() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, linkGivenUp);
        return m_linkGivenUp;
    }
    // The transport and address of the last connect.
    const protocol::hall::BattleEndpoint& endpoint() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, endpoint);
        return m_endpoint;
    }
    const std::optional<message::BattleServerInfo>& battleServerInfo() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, battleServerInfo);
        return m_battleServerInfo;
    }
    // The room-local id the join reply gave the own player; 0 before.
    std::int32_t playerID() const {
        KESTROW_PATCHABLE(GamePlayLoginProxy, playerID);
        return m_playerID;
    }

    // The battle-loading state or the battle state is current.
    bool IsInBattle() const;

private:
    bool IsLoading() const;
    float GameTime() const;
    void SendJoinRoom(bool isLoadEnd);
    void OnReConnected();
    void ConnectTo(const protocol::hall::BattleEndpoint& endpoint);
    void ShowReconnect();
    void HideReconnect();
    // The room is not to be had: the box, then out of the battle.
    void ShowRefusal(std::string_view title, std::string text, bool closeConnection);
    void LeaveBattle(bool returnToLogin);
    // No attempt, pending attempt or reconnect request of the window is left.
    void CloseReconnectWindow();
    // The room is out of reach for good: the failure box, then out of the battle to the login.
    void GiveUp(std::string_view why);
    void OnReconnectReplyTimeout();

    app::GameStatesHandle m_states;
    Connector m_connect;
    std::optional<message::BattleServerInfo> m_battleServerInfo;
    protocol::hall::BattleEndpoint m_endpoint;
    bool m_isReconnectFromHall = false;
    bool m_isReconnect = false;
    bool m_isConnectedOnce = false;
    bool m_isJoinLoadEndSent = false;
    bool m_isEnteredGame = false;
    bool m_isReconnectFromHallFailed = false;
    bool m_joinSent = false;
    bool m_exitRequested = false;
    bool m_clockRunning = false;
    // A 42 is out and its answer not yet in.
    bool m_reconnectAsked = false;
    std::int32_t m_playerID = 0;
    float m_connectTime = -1;
    float m_joinTime = -1;
    bool m_linkGivenUp = false;
    // The attempts of the open window: when the last went out, how many did, and one waiting for
    // the pause between two to pass.
    float m_lastAttemptTime = -kReconnectInterval;
    int m_reconnectAttempt = 0;
    bool m_attemptPending = false;
    std::int32_t m_reconnectMsgBoxId = -1;
    std::uint32_t m_reconnectMsgBoxGeneration = 0;
    // Counts reconnect requests, so the time-out of an answered one does nothing.
    std::uint32_t m_reconnectRequest = 0;
};

}  // namespace kestrow::battle
