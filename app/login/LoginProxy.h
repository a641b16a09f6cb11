#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AccountLoginReply.pb.h"
#include "CSP_ReconnectGateWay.pb.h"
#include "Common.pb.h"
#include "GameServerInfos.pb.h"
#include "Player.pb.h"
#include "SCP_ReconnectGateWay.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "app/events/MessageBox.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class DeviceID;

// The default battle server for a zone offset of `zoneHours` whole hours (minutes dropped
// toward zero) and the device's system language: the first server of the list whose name
// matches ("CN", "US", "EN"), or `current` when none does.
std::int32_t DefaultBattleServerIndex(const std::vector<message::BattleServer>& servers,
                                      std::int32_t zoneHours, std::string_view systemLanguage,
                                      std::int32_t current);

// The gateway session: the gateway list and session id of the account login, the gateway
// connection and the player login, the reconnect window with session resumption, the return to
// the login state, the battle servers of the login reply and the default one. Main thread.
class LoginProxy : public Proxy {
public:
    // Seconds after a resume during which a lost gateway returns to login without a box.
    static constexpr float applicationResumeCheckTime = 2.0f;
    // Length of one gateway reconnect window in seconds.
    static constexpr float hallReconnectTimeout = 10.0f;
    // Reply time-out of the player login and the session resumption, in seconds.
    static constexpr float kLoginTimeout = 10.0f;
    // SCP_ReconnectGateWay.responseCode of a resumed session.
    static constexpr std::int32_t kSessionResumed = 1;

    float applicationResumeTime = 0;
    std::int64_t playerUID = 0;
    bool applicationResumedLogin = false;
    bool showLostDialog = true;

    // The device id the player login sends; the engine's identifier when none is set or it is empty.
    void SetDeviceId(std::weak_ptr<DeviceID> deviceId) {
        KESTROW_PATCHABLE(LoginProxy, SetDeviceId, deviceId);
        m_deviceId = std::move(deviceId);
    }
    // The state machine the return to login and the battle test ask; none: neither reaches a state.
    void SetGameStates(GameStatesHandle states) {
        KESTROW_PATCHABLE(LoginProxy, SetGameStates, states);
        m_states = std::move(states);
    }

    // Whether an account in the profession-choice state could already leave it (it owns a
    // profession, and the tutorial is over or the novice choice was made): a session resumed there
    // then goes back to the login state without a box. The shell sets it; none: never.
    void SetProfessionChoiceMade(std::function<bool()> made) {
        KESTROW_PATCHABLE(LoginProxy, SetProfessionChoiceMade, made);
        m_professionChoiceMade = std::move(made);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(Proxy, OnDestroy)
    // Ends an open reconnect window once its time is up, whatever attempt or request is still out.
    void Update() override;
    KESTROW_BASE_CALL(framework::ProxyBase, Update)

    const std::vector<message::GateWayServer>& serverList() const {
        KESTROW_PATCHABLE(LoginProxy, serverList);
        return m_serverList;
    }
    const std::vector<message::BattleServer>& battleServerList() const {
        KESTROW_PATCHABLE(LoginProxy, battleServerList);
        return m_battleServerList;
    }
    bool applicationResumed() const;
    void setApplicationResumed(bool resumed);
    std::int32_t currentServerIndex() const {
        KESTROW_PATCHABLE(LoginProxy, currentServerIndex);
        return m_currentServerIndex;
    }
    void setCurrentServerIndex(std::int32_t index) {
        KESTROW_PATCHABLE(LoginProxy, setCurrentServerIndex, index);
        m_currentServerIndex = index;
    }
    std::int32_t currentBattleServerIndex() const {
        KESTROW_PATCHABLE(LoginProxy, currentBattleServerIndex);
        return m_currentBattleServerIndex;
    }
    void setCurrentBattleServerIndex(std::int32_t index) {
        KESTROW_PATCHABLE(LoginProxy, setCurrentBattleServerIndex, index);
        m_currentBattleServerIndex = index;
    }
    const std::string& loginSessionId() const {
        KESTROW_PATCHABLE(LoginProxy, loginSessionId);
        return m_loginSessionId;
    }
    std::int32_t reconnectCount() const {
        KESTROW_PATCHABLE(LoginProxy, reconnectCount);
        return m_reconnectCount;
    }
    // Gateway entries that failed since the last account login: refused or timed-out connects
    // and entries skipped for an unusable address (empty, port 0 or above 65535).
    std::int32_t failedGatewayAttempts() const {
        KESTROW_PATCHABLE(LoginProxy, failedGatewayAttempts);
        return m_failedGatewayAttempts;
    }
    bool isBattling() const;
    // A reconnect window is open: the gateway was lost and the session is not back yet.
    bool reconnectWindowOpen() const {
        KESTROW_PATCHABLE(LoginProxy, reconnectWindowOpen);
        return m_windowOpen;
    }

    void OnAccountLoginSucceeded(const message::AccountLoginReply& reply, bool sameIP);
    void Connect(bool sameIP);
    bool ConnectNext();
    void ResetConnectIndex() {
        KESTROW_PATCHABLE(LoginProxy, ResetConnectIndex);
        m_currentServerIndex = 0;
    }
    void Login();
    void OnPlayerLoginReply(const message::PlayerLoginReply& reply);
    void OnLoginTimeout();
    void OnLoginRefused(int resultCode);
    void SetDefaultBattleServerIndex();
    std::string getClientDeviceUUID() const;
    void OnGetHTTPServerURL(const message::HttpServerUrlReply& reply);
    void ReConnect();
    void ShowReconnect();
    void HideReconnect();
    void ShowRelogin() {
        KESTROW_PATCHABLE(LoginProxy, ShowRelogin);
        HideRelogin();
    }
    void HideRelogin() { KESTROW_PATCHABLE(LoginProxy, HideRelogin); }
    void OnReconnected(const message::SCP_ReconnectGateWay& reply);
    void OnReConnectFail();
    void InvalidateAll_After_SyncInfo();
    void OnApplicationResumed() {
        KESTROW_PATCHABLE(LoginProxy, OnApplicationResumed);
        setApplicationResumed(true);
    }
    void ReturnToLogin();

private:
    void OnHttpServerUrlMessage(net::NetMsgRouter& router, net::NetworkMessage& msg);
    static void QuitApplication();
    void CloseGateway();
    static bool IsUsableGateway(const message::GateWayServer& server);
    // Connects the first usable entry from `index` on and makes it the current one; false when
    // none is left.
    bool ConnectFrom(std::size_t index);
    // The answer of the login's failure boxes: OK returns to login, anything else quits.
    event::MessageBox::ResultCallback ReturnOrQuit();
    // The match loading waits for a battle start only the hall can send.
    bool MatchAwaitsHall() const;
    // Every reply wait on the gateway ends unanswered: the link they wait on is given up.
    void AbortGatewayWaits();

    GameStatesHandle m_states;
    std::vector<message::GateWayServer> m_serverList;
    std::string m_loginSessionId;
    float m_reconnectTime = 0;
    // From the first loss until the session is back or given up; one window however many
    // attempts and resumption requests it takes.
    bool m_windowOpen = false;
    std::int32_t m_currentServerIndex = 0;
    std::int32_t m_reconnectCount = 0;
    std::int32_t m_failedGatewayAttempts = 0;
    std::vector<message::BattleServer> m_battleServerList;
    std::int32_t m_currentBattleServerIndex = 0;
    std::int32_t m_reconnectMsgBoxId = -1;
    // The showing of that box, so the hide never closes a later box given the same id.
    std::uint32_t m_reconnectMsgBoxGeneration = 0;
    std::weak_ptr<DeviceID> m_deviceId;
    std::function<bool()> m_professionChoiceMade;
    // The announcement request outlives its send: the HTTP connection reads it when it posts.
    std::shared_ptr<message::AnnouncementRequest> m_announcementRequest;
};

}  // namespace kestrow::app
