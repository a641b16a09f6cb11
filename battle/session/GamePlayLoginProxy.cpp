/*
 * Takes the client through its link to a battle room: connect, join, load end, reconnect and
 * leaving. ConnectGamePlay resets the state and opens the link; OnConnected then sends a room join
 * or, for a link that came back during the battle, a reconnect request. Link failures meet in
 * ReConnectGamePlay, which spaces its attempts inside a time window, while Update retries those
 * held back and ends windows that ran out. GiveUp and ShowRefusal set m_linkGivenUp, which blocks
 * further attempts until the next ConnectGamePlay.
 */
#include "battle/session/GamePlayLoginProxy.h"

#include <fmt/format.h>

#include "CSP_PlayerJoinLoadEnd.pb.h"
#include "CSP_PlayerJoinRoom.pb.h"
#include "CSP_ReconnectBattle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/base/ServerAddresses.h"
#include "app/events/EventNames.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "data/base/AccountFaces.h"
#include "engine/Log.h"
#include "net/clock/GameTimer.h"
#include "net/connection/KCPConnection.h"
#include "net/connection/ReliableUdpConnection.h"
#include "net/connection/TCPAsyncConnection.h"
#include "protocol/battle/RoomLinkType.h"

namespace kestrow::battle {

namespace ids = protocol::ids;
namespace names = app::event::names;
using app::event::EMessageBoxStyle;
using app::event::MessageBox;
using app::event::MessageBoxResult;
using protocol::hall::BattleTransport;

namespace {

// The event body carries the box's address, so listeners get this very object. Without a registry
// nothing is sent.
void SendSessionBox(const framework::Context& context, MessageBox& box) {
    if (auto* registry = context.registryOrNull()) {
        registry->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

void LogSession(const std::string& line) {
    engine::LogWarning("Battle session: " + line);
}

// The join reply lists the own player among the room's players.
bool ListsOwnPlayer(const message::SCP_PlayerJoinRoom& msg) {
    for (const auto& player : msg.playerinfolist()) {
        if (player.playerid() == msg.playerid()) {
            return true;
        }
    }
    return false;
}

}  // namespace

GamePlayLoginProxy::GamePlayLoginProxy(app::GameStatesHandle states, Connector connect)
    : m_states(std::move(states)), m_connect(std::move(connect)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(GamePlayLoginProxy, m_states, m_connect);
}

void GamePlayLoginProxy::OnInit() {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnInit);
    Proxy::OnInit();
    using Row = app::HandlerRow<GamePlayLoginProxy>;
    static const Row kHandlers[] = {
        {ids::SCP_PlayerJoinRoom, &GamePlayLoginProxy::OnPlayerJoined},
        {ids::SCP_ReconnectBattle, &GamePlayLoginProxy::OnReconnected},
        {ids::SCP_PlayerJoinLoadEnd, &GamePlayLoginProxy::EnterGamePlay},
    };
    RegisterHandlers(*this, kHandlers);
}

void GamePlayLoginProxy::Update() {
    KESTROW_PATCHABLE(GamePlayLoginProxy, Update);
    // The clock is driven from an accepted join until a refusal, a leave or a new ConnectGamePlay.
    if (m_clockRunning) {
        net::GameTimer::Of(context().registry()).Update(GetNetworkManager());
    }
    // Each window ends on its own clock: an attempt that raises nothing, or a room that takes
    // every datagram and never answers, does not hold the battle loading open.
    const float now = GameTime();
    // A start time of -1 marks a closed window, so the sign is checked first. With the 30 s the
    // log names, a window opened at 100 still holds at 130 and ends in the first frame after that.
    const bool joinOver = m_joinTime >= 0 && now - m_joinTime > kReconnectWindow;
    const bool windowOver = m_connectTime >= 0 && now - m_connectTime > kReconnectWindow;
    if (joinOver || windowOver) {
        if (IsInBattle()) {
            GiveUp(joinOver && !windowOver ? "the room did not answer the join within 30 s; giving up"
                                           : "no reconnect within 30 s; giving up");
        } else {
            CloseReconnectWindow();
        }
        return;
    }
    // A failure that came too soon after the last attempt is tried again once the pause is over.
    if (m_attemptPending && m_connectTime >= 0 && now - m_lastAttemptTime >= kReconnectInterval) {
        m_attemptPending = false;
        ReConnectGamePlay(false, false);
    }
}

float GamePlayLoginProxy::GameTime() const {
    return context().frameTime().GameTime();
}

bool GamePlayLoginProxy::IsInBattle() const {
    KESTROW_PATCHABLE(GamePlayLoginProxy, IsInBattle);
    auto states = m_states.lock();
    return states != nullptr && states->isInBattleOrLoadingBattle();
}

// True in the loading state alone. OnConnected and OnConnectionLost use it to tell a link that
// failed during loading from one that failed in the running battle.
bool GamePlayLoginProxy::IsLoading() const {
    auto states = m_states.lock();
    return states != nullptr && states->isInBattleOrLoadingBattle() && !states->isInBattle();
}

message::CustomEnum::ClientLinkType GamePlayLoginProxy::GetLinkType(bool isLoadEnd) const {
    KESTROW_PATCHABLE(GamePlayLoginProxy, GetLinkType, isLoadEnd);
    const protocol::battle::RoomLinkState state{.reenteringFromHall = m_isReconnectFromHall,
                                                .rebuilding = m_isReconnect,
                                                .loadEndSent = m_isJoinLoadEndSent};
    return isLoadEnd ? protocol::battle::LoadEndLinkType(state) : protocol::battle::JoinRoomLinkType(state);
}

void GamePlayLoginProxy::ConnectGamePlay(const message::BattleServerInfo& info, bool isReconnectFromHall) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, ConnectGamePlay, info, isReconnectFromHall);
    m_isConnectedOnce = false;
    m_isReconnect = false;
    m_isJoinLoadEndSent = false;
    m_isReconnectFromHallFailed = false;
    m_isEnteredGame = false;
    m_joinSent = false;
    m_exitRequested = false;
    m_reconnectAsked = false;
    m_clockRunning = false;
    // Has to be cleared before the endpoint check below: while it is set, ReConnectGamePlay
    // returns at once, and an unusable endpoint would bring up no failure box.
    m_linkGivenUp = false;
    m_playerID = 0;
    m_battleServerInfo = info;
    m_isReconnectFromHall = isReconnectFromHall;
    // Opens the join window. The room's reply closes it, and Update ends it when no reply comes,
    // even if the link itself reports no failure.
    m_joinTime = GameTime();
    const protocol::hall::BattleEndpoint endpoint = protocol::hall::SelectBattleEndpoint(info);
    if (endpoint.host.empty() || endpoint.port < 1) {
        LogSession(fmt::format("room {} names no usable endpoint", info.roomid()));
        // forceFail leads straight to GiveUp, past the check that a battle is current, because
        // there is no address to try again.
        ReConnectGamePlay(false, true);
        return;
    }
    ConnectTo(endpoint);
}

void GamePlayLoginProxy::ConnectTo(const protocol::hall::BattleEndpoint& endpoint) {
    // Stored before connecting, because OnConnected and OnConnectionLost decide by its transport,
    // and a later reconnect through m_connect uses it again.
    m_endpoint = endpoint;
    app::TellServerAddress(context().registryOrNull(), endpoint.host,
                           endpoint.transport != BattleTransport::Tcp);
    // A connector given to the constructor takes the place of the network manager, here and in
    // ReConnectGamePlay.
    if (m_connect) {
        m_connect(endpoint);
        return;
    }
    auto* network = GetNetworkManager();
    if (network == nullptr) {
        return;
    }
    switch (endpoint.transport) {
        case BattleTransport::Kcp:
            network->Connect<net::KCPConnection>(EConnection::Gameplay, endpoint.host, endpoint.port);
            break;
        case BattleTransport::ReliableUdp:
            network->Connect<net::ReliableUdpConnection>(EConnection::Gameplay, endpoint.host, endpoint.port);
            break;
        case BattleTransport::Tcp:
            network->Connect<net::TCPAsyncConnection>(EConnection::Gameplay, endpoint.host, endpoint.port);
            break;
    }
}

void GamePlayLoginProxy::OnConnected() {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnConnected);
    // Over KCP the link counts as up only once the room answers: KCP has no handshake.
    if (m_endpoint.transport != BattleTransport::Kcp) {
        m_connectTime = -1;
    }
    if (m_connectTime < 0) {
        HideReconnect();
    }
    // A link that came back during loading falls through to a new room join; only one that came
    // back in the running battle asks for a reconnect.
    if (m_isReconnect && !IsLoading()) {
        m_isReconnect = false;
        if (!IsInBattle()) {
            LogSession("the battle link came back after the battle was left; no reconnect request");
            CloseReconnectWindow();
            return;
        }
        OnReConnected();
        return;
    }
    // The flag is cleared after the join is sent, not before: GetLinkType reads it as `rebuilding`
    // while the message is built. Once a load end has gone out, the join carries the load-end link
    // type instead of the plain one.
    SendJoinRoom(m_isJoinLoadEndSent);
    m_isReconnect = false;
}

void GamePlayLoginProxy::SendJoinRoom(bool isLoadEnd) {
    if (!m_battleServerInfo) {
        return;
    }
    message::CSP_PlayerJoinRoom msg;
    msg.set_playeruid(data::OwnUID());
    msg.set_roomid(m_battleServerInfo->roomid());
    msg.set_sessionid(m_battleServerInfo->serversessionid());
    msg.set_linktype(GetLinkType(isLoadEnd));
    if (SendNetworkMessage(EConnection::Gameplay, ids::CSP_PlayerJoinRoom, msg) >= 0) {
        // From now on one join reply is expected. The load-end mark belonged to the previous join
        // and is dropped only now, after GetLinkType has read it; if the send fails it stays, and
        // the next join is built with the same link type.
        m_joinSent = true;
        m_isJoinLoadEndSent = false;
    }
}

void GamePlayLoginProxy::OnGameplayResLoaded() {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnGameplayResLoaded);
    message::CSP_PlayerJoinLoadEnd msg;
    // Worked out before m_isJoinLoadEndSent is set below, so the link type describes the state
    // before this load end.
    msg.set_linktype(GetLinkType(true));
    // Only a load end that went out counts: one sent into a link that is down is sent again with
    // the next room join.
    if (SendNetworkMessage(EConnection::Gameplay, ids::CSP_PlayerJoinLoadEnd, msg) >= 0) {
        m_isJoinLoadEndSent = true;
    } else {
        LogSession("the load end could not be sent; it goes again after the reconnect");
    }
}

void GamePlayLoginProxy::OnPlayerJoined(const message::SCP_PlayerJoinRoom& msg) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnPlayerJoined, msg);
    if (!m_battleServerInfo || !m_joinSent) {
        LogSession("a room join reply came unasked; ignored");
        return;
    }
    // One join allows one reply: a second one finds the flag down and is ignored as unasked. Both
    // windows close here even for a refusal, since the room has answered.
    m_joinSent = false;
    m_connectTime = -1;
    m_joinTime = -1;
    m_isConnectedOnce = true;
    const bool listed = ListsOwnPlayer(msg);
    if (!msg.result() || !listed) {
        if (msg.result()) {
            LogSession(fmt::format("the room join reply does not list the own player {}", msg.playerid()));
        }
        ShowRefusal("MSGBOX_TITLE_RECONNECT_FAILED", "INGAME_RECONNECT_FAILED", false);
        return;
    }
    m_playerID = msg.playerid();
    m_exitRequested = false;
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(names::Battle::Login::SUCCEEDED);
    }
    // Reset comes before the flag that lets Update drive the timer, so the first update of this
    // room starts from a reset clock.
    net::GameTimer::Of(context().registry()).Reset();
    m_clockRunning = true;
}

void GamePlayLoginProxy::EnterGamePlay(const message::SCP_PlayerJoinLoadEnd& msg) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, EnterGamePlay, msg);
    // A refused join sets m_isConnectedOnce as well, so the player ID, which is stored only for an
    // accepted join, is checked too.
    if (!m_isConnectedOnce || m_playerID == 0) {
        LogSession("a load end reply came before the room was joined; ignored");
        return;
    }
    m_connectTime = -1;
    HideReconnect();
    if (auto* registry = context().registryOrNull()) {
        registry->SendEventT<bool>(names::Battle::Login::ENTER_GAMEPLAY, msg.isbegin());
    }
    // The battle now counts as entered, so a later reconnect is no longer given a link type for
    // re-entering from the hall.
    m_isReconnectFromHall = false;
    m_isEnteredGame = true;
}

void GamePlayLoginProxy::OnExitRequested() {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnExitRequested);
    m_exitRequested = true;
}

void GamePlayLoginProxy::OnConnectionLost(const net::Network& e) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnConnectionLost, e);
    if (!IsInBattle() || e.connectionType != EConnection::Gameplay) {
        return;
    }
    if (!IsLoading()) {
        OnConnectionTimeOut(e);
        return;
    }
    // During loading, an exception or time-out on a KCP or reliable UDP link goes directly to a
    // new attempt, without a look at e.forceFail. Other errors, and every loss over TCP, take the
    // time-out path, where forceFail can end the session.
    const bool tcp = m_endpoint.transport == BattleTransport::Tcp;
    if (!tcp && (e.error == net::EConnectionError::ConnectionException ||
                 e.error == net::EConnectionError::ConnectionTimeout)) {
        ReConnectGamePlay(true, false);
    } else {
        OnConnectionTimeOut(e);
    }
}

void GamePlayLoginProxy::OnConnectionTimeOut(const net::Network& e) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnConnectionTimeOut, e);
    if (e.connectionType != EConnection::Gameplay) {
        return;
    }
    // Deactivating player 0 and stopping the death replay happen before the reconnect decision, so
    // they also take place when ReConnectGamePlay then gives up or returns without an attempt.
    if (auto* world = GetProxy<BattleSceneProxy>()) {
        if (PlayerEntity* copy = world->GetPlayer(0)) {
            copy->SetIsActive(false);
        }
    }
    if (auto* battle = GetProxy<GamePlayProxy>()) {
        battle->StopDeathReplay();
    }
    ReConnectGamePlay(false, e.forceFail);
}

void GamePlayLoginProxy::ReConnectGamePlay(bool isUDPConnectionError, bool forceFail) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, ReConnectGamePlay, isUDPConnectionError, forceFail);
    // A room given up or refusing is not tried again: its failure box leads out of the battle.
    if (m_linkGivenUp) {
        return;
    }
    // Out of the battle there is no room to go back to: the window closes unheard.
    if (!forceFail && !IsInBattle()) {
        CloseReconnectWindow();
        return;
    }
    m_isReconnectFromHallFailed = false;
    const float now = GameTime();
    // An open window is tested before the pause between attempts, so a call that comes too early
    // for a new attempt can still end an expired window. With 30 s and a window opened at 100, a
    // failure at 112 is 12 s in and goes on, while one at 131 gives up.
    if (m_connectTime >= 0 || forceFail) {
        if (forceFail || now - m_connectTime > kReconnectWindow) {
            GiveUp(forceFail ? "the battle link failed for good" : "no reconnect within 30 s; giving up");
            return;
        }
        // The failure that opens the window shows no box, nor does a second one in the same frame;
        // the box appears once a later call finds the window still open.
        if (now - m_connectTime > 0) {
            ShowReconnect();
        }
    } else {
        m_connectTime = now;
        m_reconnectAttempt = 0;
        // Set one full interval below zero so that the first attempt of a window is not held back,
        // whatever the current game time.
        m_lastAttemptTime = -kReconnectInterval;
    }
    if (!m_battleServerInfo) {
        return;
    }
    // A link that fails at once would otherwise be tried again every frame.
    if (now - m_lastAttemptTime < kReconnectInterval) {
        // Update picks this up once the interval has passed, provided the window is still open.
        m_attemptPending = true;
        return;
    }
    m_attemptPending = false;
    m_lastAttemptTime = now;
    ++m_reconnectAttempt;
    LogSession(fmt::format("reconnect attempt {} ({:.0f} s into the {:.0f} s window)", m_reconnectAttempt,
                           now - m_connectTime, kReconnectWindow));
    // Tells OnConnected that the next link is a returning one; it must be set before connecting.
    m_isReconnect = true;
    static_cast<void>(isUDPConnectionError);
    // Once the room has answered a join, the same endpoint is used again. Before that, the code
    // below may change the transport.
    if (m_isConnectedOnce) {
        if (m_connect) {
            m_connect(m_endpoint);
        } else if (auto* network = GetNetworkManager()) {
            network->ReConnect(EConnection::Gameplay);
        }
        return;
    }
    // A link that never reached the room comes back over TCP, when the room offers it; else over
    // the transport it offered.
    const protocol::hall::BattleEndpoint tcp = protocol::hall::TcpBattleEndpoint(*m_battleServerInfo);
    ConnectTo(!tcp.host.empty() && tcp.port >= 1 ? tcp
                                                 : protocol::hall::SelectBattleEndpoint(*m_battleServerInfo));
}

void GamePlayLoginProxy::GiveUp(std::string_view why) {
    // With both windows closed, Update cannot give up a second time. Raising the request number
    // turns off the time-out of a reconnect request that is still out. The battle clock is left
    // running until the box's callback reaches LeaveBattle.
    m_connectTime = -1;
    m_joinTime = -1;
    m_attemptPending = false;
    HideReconnect();
    m_reconnectAsked = false;
    ++m_reconnectRequest;
    m_linkGivenUp = true;
    LogSession(std::string(why));
    SendSessionBox(context(), MessageBox::Get("MSGBOX_TITLE_CONNECT_FAILED", "MSGBOX_RECONNECT_FAILED",
                                              std::nullopt, true, app::event::EMessageBoxType::Normal,
                                              EMessageBoxStyle::OKClose, engine::ui::TextAnchor::MiddleCenter,
                                              MessageBox::ResultCallback(WhileAlive<GamePlayLoginProxy>(
                                                  [](GamePlayLoginProxy& self, MessageBoxResult) {
                                                      // The state is read before LeaveBattle changes it:
                                                      // the failure is marked only if the battle was still
                                                      // loading when the box was answered.
                                                      auto states = self.m_states.lock();
                                                      self.m_isReconnectFromHallFailed =
                                                          states != nullptr &&
                                                          states->isInBattleOrLoadingBattle() &&
                                                          !states->isInBattle();
                                                      self.m_isEnteredGame = false;
                                                      self.LeaveBattle(true);
                                                  })))
                                  .EndsRun());
}

void GamePlayLoginProxy::OnReConnected() {
    // The battle ended while the link was down, so there is nothing to return to and no request is
    // sent.
    if (IsBattleEnd()) {
        m_connectTime = -1;
        HideReconnect();
        LeaveBattle(true);
        return;
    }
    auto states = m_states.lock();
    message::CSP_ReconnectBattle msg;
    // 2 is sent when the battle state is current, 1 otherwise.
    msg.set_reconnecttype(states != nullptr && states->isInBattle() ? 2 : 1);
    msg.set_serversessionid(m_battleServerInfo ? m_battleServerInfo->serversessionid() : std::string());
    // The time-out handler keeps this number and acts only while it is still the latest. If
    // request 4 is answered, the counter goes to 5, and the late time-out of 4 finds a mismatch
    // and does nothing.
    const std::uint32_t request = ++m_reconnectRequest;
    m_reconnectAsked = true;
    // The request's own handler is empty because OnReconnected, registered in OnInit for the same
    // message ID, does the work. The request is used for its time-out.
    SendNetworkMessage(Request<message::SCP_ReconnectBattle>{
        .serverType = EConnection::Gameplay,
        .requestProto = ids::CSP_ReconnectBattle,
        .msg = net::MessageObject(msg),
        .responseProto = ids::SCP_ReconnectBattle,
        .handler = [](std::shared_ptr<message::SCP_ReconnectBattle>) {},
        .showTimeout = false,
        .timeout = kReconnectReplyTimeout,
        .timeOutHandler = WhileAlive<GamePlayLoginProxy>([request](GamePlayLoginProxy& self) {
            if (request == self.m_reconnectRequest) {
                self.OnReconnectReplyTimeout();
            }
        }),
        .refusalHandler = nullptr});
}

void GamePlayLoginProxy::OnReconnectReplyTimeout() {
    m_reconnectAsked = false;
    // Closing the window makes ReConnectGamePlay at the end open a fresh one, with the attempt
    // count back at 0 and no pause before the first attempt. The time spent waiting for the reply
    // is therefore not counted against it.
    m_connectTime = -1;
    if (!IsInBattle()) {
        CloseReconnectWindow();
        return;
    }
    if (IsBattleEnd()) {
        LeaveBattle(true);
        return;
    }
    ReConnectGamePlay(true, false);
}

void GamePlayLoginProxy::OnReconnected(const message::SCP_ReconnectBattle& msg) {
    KESTROW_PATCHABLE(GamePlayLoginProxy, OnReconnected, msg);
    if (!m_reconnectAsked) {
        LogSession(fmt::format("a reconnect answer (code {}) came unasked; ignored", msg.responsecode()));
        return;
    }
    // The answer uses up the request: a second one is ignored, and the raised number disarms the
    // pending time-out.
    m_reconnectAsked = false;
    ++m_reconnectRequest;
    m_connectTime = -1;
    HideReconnect();
    // An acceptance without the room snapshot leaves nothing to rebuild the battle from.
    if (msg.responsecode() == kReconnectAccepted && msg.has_battleinfo()) {
        return;
    }
    if (msg.responsecode() == kReconnectAccepted) {
        LogSession("a reconnect acceptance without the room snapshot counts as a refusal");
    }
    const std::int32_t code = msg.responsecode();
    // Codes -1 and -3 show the text for missing players; another code is shown as a number, so -2
    // reads "Error Code: -2".
    ShowRefusal("MSGBOX_TITLE_RECONNECT_FAILED",
                code == -1 || code == -3 ? std::string("MSGBOX_MSG_RECONNECT_FAILED_NO_PLAYERS")
                                         : fmt::format("Error Code: {}", code),
                true);
}

void GamePlayLoginProxy::ShowRefusal(std::string_view title, std::string text, bool closeConnection) {
    if (closeConnection) {
        if (auto* network = GetNetworkManager()) {
            network->Disconnect(EConnection::Gameplay);
        }
    }
    // Both callers have closed m_connectTime already, so only the join window is left to close
    // here. With m_linkGivenUp set, later link failures start no new attempt behind the box.
    m_clockRunning = false;
    m_joinTime = -1;
    m_linkGivenUp = true;
    LogSession(fmt::format("{}: {}", title, text));
    SendSessionBox(
        context(),
        MessageBox::Get(title, text, std::nullopt, false, app::event::EMessageBoxType::Normal,
                        closeConnection ? EMessageBoxStyle::OKClose : EMessageBoxStyle::OK,
                        engine::ui::TextAnchor::MiddleCenter,
                        MessageBox::ResultCallback(WhileAlive<GamePlayLoginProxy>(
                            [closeConnection](GamePlayLoginProxy& self, MessageBoxResult) {
                                auto states = self.m_states.lock();
                                // After a refused reconnect the client may already be in the hall
                                // when the box is answered; then there is no battle to leave.
                                if (closeConnection && states != nullptr && states->isInHall()) {
                                    return;
                                }
                                self.CancelReconnectBattle();
                                // A refused join passes true for the return to login. A refused
                                // reconnect does so unless app::IsOverTeachBattle() holds.
                                self.LeaveBattle(closeConnection ? !app::IsOverTeachBattle() : true);
                            })))
            .EndsRun());
}

// Ends the waiting without a message to the player. m_linkGivenUp is left as it stands, so closing
// the window does not permit new attempts after a failure; only ConnectGamePlay does.
void GamePlayLoginProxy::CloseReconnectWindow() {
    m_connectTime = -1;
    m_joinTime = -1;
    m_attemptPending = false;
    m_isReconnect = false;
    m_reconnectAsked = false;
    // The time-out of a request still out does nothing now.
    ++m_reconnectRequest;
    HideReconnect();
}

void GamePlayLoginProxy::LeaveBattle(bool returnToLogin) {
    // Closed before the state change, so that no held-back attempt or request time-out acts on the
    // session after the battle is left.
    CloseReconnectWindow();
    m_clockRunning = false;
    if (auto states = m_states.lock()) {
        states->ReturnToHallFromBattle(returnToLogin);
    }
}

bool GamePlayLoginProxy::IsBattleEnd() const {
    KESTROW_PATCHABLE(GamePlayLoginProxy, IsBattleEnd);
    const auto* info = GetProxy<BattleInfoProxy>();
    // A missing BattleInfoProxy counts as an ended battle, so a returning link then leads out
    // instead of asking for a reconnect.
    return info == nullptr || info->timeData().state() == data::EBattleTimeState::END;
}

void GamePlayLoginProxy::CancelReconnectBattle() {
    KESTROW_PATCHABLE(GamePlayLoginProxy, CancelReconnectBattle);
    // Without the server info SendJoinRoom does nothing and a late join reply is ignored, until
    // ConnectGamePlay stores a new one.
    m_battleServerInfo.reset();
    if (auto* match = BattleEntryMatch()) {
        match->CancelReconnectBattle();
    }
}

void GamePlayLoginProxy::ShowReconnect() {
    // -1 means that no box is known. The real ID arrives through the callback below, which the
    // ReturnID style asks for; it is kept with its generation because HideReconnect needs both to
    // name the box.
    if (m_reconnectMsgBoxId != -1) {
        return;
    }
    SendSessionBox(
        context(),
        MessageBox::Get("MSGBOX_RECONNECTING", "MSGBOX_RECONNECTING_CONTENT", std::nullopt, false,
                        app::event::EMessageBoxType::Normal,
                        static_cast<EMessageBoxStyle>(static_cast<std::int32_t>(EMessageBoxStyle::ReturnID) |
                                                      static_cast<std::int32_t>(EMessageBoxStyle::Seconds)),
                        engine::ui::TextAnchor::MiddleCenter,
                        MessageBox::ResultCallback(
                            WhileAlive<GamePlayLoginProxy>([](GamePlayLoginProxy& self, MessageBoxResult r) {
                                self.m_reconnectMsgBoxId = r.id;
                                self.m_reconnectMsgBoxGeneration = r.generation;
                            }))));
}

void GamePlayLoginProxy::HideReconnect() {
    if (m_reconnectMsgBoxId == -1) {
        return;
    }
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(MessageBox::EVENT_HIDE, framework::Body(&MessageBox::Update(
                                                        m_reconnectMsgBoxId, m_reconnectMsgBoxGeneration)));
    }
    // Forgotten even when there was no registry to send the hide event, so the next ShowReconnect
    // can bring up a new box.
    m_reconnectMsgBoxId = -1;
}

}  // namespace kestrow::battle
