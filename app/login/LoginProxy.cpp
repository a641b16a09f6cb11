/*
 * Takes a player from a successful account login through the gateway to the hall, and brings the
 * session back after a lost connection. OnAccountLoginSucceeded stores the gateway list and
 * session id, Connect and ConnectNext walk that list, and Login then sends either a fresh player
 * login or a resumption, depending on m_reconnectCount. ReConnect opens a time window that Update
 * ends if no resumption closes it first. Failed resumptions meet in OnReConnectFail, which decides
 * between carrying on a battle, showing a box and going straight back to the login.
 */
#include "app/login/LoginProxy.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "app/account/DeviceID.h"
#include "app/base/BattleEntryFaces.h"
#include "app/events/MessageBox.h"
#include "app/login/HallSync.h"
#include "app/modules/TaskExtends.h"
#include "app/text/Localization.h"
#include "app/util/TimeTool.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/TaskManager.h"
#include "framework/tasks/Tasks.h"
#include "framework/text/Trim.h"
#include "net/clock/GameTimer.h"
#include "protocol/hall/ChatLanguage.h"
#include "protocol/hall/SessionRequests.h"
#include "protocol/hall/TimeZoneHours.h"

namespace kestrow::app {

namespace ids = protocol::ids;
using event::EMessageBoxResult;
using event::EMessageBoxStyle;
using event::MessageBox;
using event::MessageBoxResult;

namespace {

bool IsChinese(std::string_view language) {
    return language == "Chinese" || language == "ChineseSimplified" || language == "ChineseTraditional";
}

// Which hours of offset each battle server name serves; "CN" also takes a Chinese device.
bool ServesZone(std::string_view name, std::int32_t h, bool chineseDevice) {
    // For whole hours the three names split the offsets without overlap: 8 belongs to CN, -10 to
    // -5 to US, and the rest to EN. Only the Chinese device rule can make two names match at once.
    if (name == "CN") {
        return chineseDevice || h == 8;
    }
    if (name == "US") {
        return h >= -10 && h <= -5;
    }
    if (name == "EN") {
        // Leaves out exactly 8 and -10 to -5, the hours taken by CN and US. A change to one range
        // needs the matching change here, or an offset is served twice or not at all.
        return (h >= 0 && h <= 7) || h >= 9 || (h >= -4 && h <= -1) || h <= -11;
    }
    return false;
}

// Without a registry the box is dropped silently, and its callback is then not reached from here.
void SendBox(const framework::Context& context, MessageBox& box) {
    if (auto* facade = context.registryOrNull()) {
        facade->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

void SendEvent(const framework::Context& context, std::string_view name) {
    if (auto* facade = context.registryOrNull()) {
        facade->SendEvent(name);
    }
}

float EngineTime() {
    return engine::Time::time();
}

}  // namespace

// The first match in list order wins, so the order of the server list matters. With EN, US, CN and
// offset -5 the result is 1, even on a Chinese device, because US is met before CN; with CN in
// front the same device gets 0. When no name matches, the current index comes back unchanged.
std::int32_t DefaultBattleServerIndex(const std::vector<message::BattleServer>& servers,
                                      std::int32_t zoneHours, std::string_view systemLanguage,
                                      std::int32_t current) {
    const bool chinese = IsChinese(systemLanguage);
    for (std::size_t i = 0; i < servers.size(); ++i) {
        if (ServesZone(servers[i].name(), zoneHours, chinese)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return current;
}

void LoginProxy::OnInit() {
    KESTROW_PATCHABLE(LoginProxy, OnInit);
    Proxy::OnInit();
    // OnPlayerLoginReply sends the URL request without a reply handler of its own, so the answer
    // arrives through this registration.
    RegisterNetworkHandler(EConnection::Gateway, ids::HttpServerUrlReply,
                           MsgHandler::Bind<&LoginProxy::OnHttpServerUrlMessage>(this));
}

// Ends the reconnect window. OnReConnectFail clears m_windowOpen, so the give-up runs once per
// window and not on each later call.
void LoginProxy::Update() {
    KESTROW_PATCHABLE(LoginProxy, Update);
    if (!m_windowOpen || EngineTime() - m_reconnectTime < hallReconnectTimeout) {
        return;
    }
    // The window's end does not wait for an attempt that hangs or a resumption nobody answers.
    engine::LogWarning(
        fmt::format("Login: the gateway did not come back within {:.0f} s; giving up", hallReconnectTimeout));
    CloseGateway();
    AbortGatewayWaits();
    OnReConnectFail();
}

void LoginProxy::OnDestroy() {
    KESTROW_PATCHABLE(LoginProxy, OnDestroy);
    m_currentServerIndex = 0;
    m_serverList.clear();
    m_battleServerList.clear();
    Proxy::OnDestroy();
}

bool LoginProxy::applicationResumed() const {
    KESTROW_PATCHABLE(LoginProxy, applicationResumed);
    // A time of 0 stands for no resume recorded. Without the first test, the opening moments of
    // engine time would pass for a fresh resume.
    return applicationResumeTime > 0 && EngineTime() - applicationResumeTime < applicationResumeCheckTime;
}

void LoginProxy::setApplicationResumed(bool resumed) {
    KESTROW_PATCHABLE(LoginProxy, setApplicationResumed, resumed);
    applicationResumeTime = resumed ? EngineTime() : 0;
}

bool LoginProxy::isBattling() const {
    KESTROW_PATCHABLE(LoginProxy, isBattling);
    auto states = m_states.lock();
    return states != nullptr && states->isInBattleOrLoadingBattle();
}

// A negative return code leaves the earlier session and list untouched. Otherwise list, index and
// session id are set before Connect, which reads the first two at once.
void LoginProxy::OnAccountLoginSucceeded(const message::AccountLoginReply& reply, bool sameIP) {
    KESTROW_PATCHABLE(LoginProxy, OnAccountLoginSucceeded, reply, sameIP);
    if (reply.retcode() < 0) {
        return;
    }
    m_serverList.assign(reply.gatewayserver().begin(), reply.gatewayserver().end());
    m_loginSessionId = reply.sessionid();
    m_currentServerIndex = 0;
    m_failedGatewayAttempts = 0;
    m_windowOpen = false;
    playerUID = reply.playeruid();
    Connect(sameIP);
    // A count of 0 makes the coming Login a fresh player login rather than a resumption.
    m_reconnectCount = 0;
}

void LoginProxy::Connect(bool sameIP) {
    KESTROW_PATCHABLE(LoginProxy, Connect, sameIP);
    auto* network = GetNetworkManager();
    if (network == nullptr) {
        return;
    }
    if (sameIP) {
        // The account connection itself becomes the gateway connection, so the gateway list is not
        // consulted.
        network->ChangeType(EConnection::Account, EConnection::Gateway);
        return;
    }
    if (m_currentServerIndex < 0) {
        return;
    }
    if (ConnectFrom(static_cast<std::size_t>(m_currentServerIndex))) {
        return;
    }
    if (std::none_of(m_serverList.begin(), m_serverList.end(), IsUsableGateway)) {
        // Nothing could ever answer: the road ends here instead of waiting for a notice that an
        // address no connection accepts never raises.
        engine::LogError(
            fmt::format("Login: none of the {} gateways has a usable address", m_serverList.size()));
        m_currentServerIndex = 0;
        // Forces the box in OnReConnectFail; with the flag off, the player would be returned to
        // the login without a word.
        showLostDialog = true;
        OnReConnectFail();
    }
}

// Moves on to the next usable gateway, and returns false with the index back at 0 when the list is
// used up. Example: with three gateways, the index at 0 and port 0 in entry 1, the failed entry 0
// is counted, entry 1 is skipped and counted, and entry 2 is dialled, leaving
// m_failedGatewayAttempts 2 higher.
bool LoginProxy::ConnectNext() {
    KESTROW_PATCHABLE(LoginProxy, ConnectNext);
    ++m_failedGatewayAttempts;  // the attempt on the current entry failed
    // The size is cast before 1 is subtracted, so an empty list gives -1 and ends the walk;
    // unsigned arithmetic would wrap to a huge value.
    if (m_currentServerIndex >= static_cast<std::int32_t>(m_serverList.size()) - 1 ||
        !ConnectFrom(static_cast<std::size_t>(m_currentServerIndex) + 1)) {
        m_currentServerIndex = 0;
        return false;
    }
    return true;
}

// An address of white space alone counts as empty. ConnectFrom trims in the same way before
// dialling, so the test and the dialled address agree.
bool LoginProxy::IsUsableGateway(const message::GateWayServer& server) {
    return !framework::TrimWhiteSpace(server.ip()).empty() && server.port() >= 1 && server.port() <= 65535;
}

// Starts an attempt on the first usable entry at or after the index. True means that an attempt
// was started, not that it succeeded; false means no network manager or no usable entry left.
bool LoginProxy::ConnectFrom(std::size_t index) {
    auto* network = GetNetworkManager();
    for (; network != nullptr && index < m_serverList.size(); ++index) {
        const auto& server = m_serverList[index];
        if (!IsUsableGateway(server)) {
            ++m_failedGatewayAttempts;
            engine::LogWarning(fmt::format("Login: gateway {} skipped: empty address or port {} out of range",
                                           index, server.port()));
            continue;
        }
        // Records the entry actually dialled, skipped ones included, so that ConnectNext goes on
        // behind it.
        m_currentServerIndex = static_cast<std::int32_t>(index);
        network->Connect(EConnection::Gateway, std::string(framework::TrimWhiteSpace(server.ip())),
                         server.port());
        return true;
    }
    return false;
}

void LoginProxy::Login() {
    KESTROW_PATCHABLE(LoginProxy, Login);
    HideReconnect();
    // Resuming needs both a ReConnect since the last Login and a session id. ReturnToLogin clears
    // both, so what follows it is a fresh login.
    if (m_reconnectCount < 1 || m_loginSessionId.empty()) {
        // A fresh player login has its own time-out and box.
        m_windowOpen = false;
        message::PlayerLoginRequest request;
        protocol::hall::PlayerLoginFields fields;
        fields.sessionId = m_loginSessionId;
        fields.deviceId = getClientDeviceUUID();
        fields.language = protocol::hall::ChatLanguageFromName(Localization::GetLanguageName());
        // Reports true until the flag is set just below; a later fresh login reports false for as
        // long as the flag stays set.
        fields.firstLoginOfProxy = !applicationResumedLogin;
        fields.playerUid = playerUID;
        protocol::hall::FillPlayerLoginRequest(request, fields);
        applicationResumedLogin = true;
        SendNetworkMessage(Request<message::PlayerLoginReply>{
            .serverType = EConnection::Gateway,
            .requestProto = ids::PlayerLoginRequest,
            .msg = request,
            .responseProto = ids::PlayerLoginReply,
            .handler =
                [this](std::shared_ptr<message::PlayerLoginReply> reply) { OnPlayerLoginReply(*reply); },
            .showTimeout = true,
            .timeout = kLoginTimeout,
            .timeOutHandler = [this] { OnLoginTimeout(); },
            .refusalHandler = [this](int code) { OnLoginRefused(code); }});
    } else {
        // Unlike the fresh login, this branch leaves the reconnect window open, so Update still
        // limits the wait. Time-out and refusal both go to OnReConnectFail, which picks the box or
        // the silent way back.
        message::CSP_ReconnectGateWay request;
        request.set_serversessionid(m_loginSessionId);
        SendNetworkMessage(Request<message::SCP_ReconnectGateWay>{
            .serverType = EConnection::Gateway,
            .requestProto = ids::CSP_ReconnectGateWay,
            .msg = request,
            .responseProto = ids::SCP_ReconnectGateWay,
            .handler =
                [this](std::shared_ptr<message::SCP_ReconnectGateWay> reply) { OnReconnected(*reply); },
            .showTimeout = false,
            .timeout = kLoginTimeout,
            .timeOutHandler = [this] { OnReConnectFail(); },
            .refusalHandler = [this](int) { OnReConnectFail(); }});
    }
    // Reset only after the branch above has read it. Two ReConnect calls give 2, this Login
    // resumes, and another Login without a new ReConnect starts afresh.
    m_reconnectCount = 0;
}

void LoginProxy::OnPlayerLoginReply(const message::PlayerLoginReply& reply) {
    KESTROW_PATCHABLE(LoginProxy, OnPlayerLoginReply, reply);
    if (reply.result() != 0) {
        // A refused player has nothing more to say on this gateway.
        CloseGateway();
        SendBox(context(),
                MessageBox::Get(reply.result(), "MSGBOX_TITLE_LOGIN_FAILED", std::nullopt, true,
                                event::EMessageBoxType::Image, EMessageBoxStyle::OKClose,
                                MessageBox::ResultCallback([](MessageBoxResult) { QuitApplication(); }))
                    .EndsRun());
        return;
    }
    auto* network = GetNetworkManager();
    if (network != nullptr) {
        // Set before the URL request below goes out on the gateway.
        network->Connections().SetRoleId(reply.playeruid());
    }
    // An HTTP connection that is already up is kept, and neither the URL nor the announcements are
    // requested again from here.
    if (network != nullptr && !network->IsConnected(EConnection::HTTP)) {
        message::HttpServerUrlRequest request;
        SendNetworkMessage(EConnection::Gateway, ids::HttpServerUrlRequest, request);
    }
    net::GameTimer::Of(context().registry()).SetServerTimeStamp(reply.servertime());
    // The list has to be in place before the default index is chosen from it, and both before
    // SUCCEEDED is sent, so that listeners find them ready.
    m_battleServerList.assign(reply.battleserverlist().begin(), reply.battleserverlist().end());
    SetDefaultBattleServerIndex();
    SendEvent(context(), event::names::Login::SUCCEEDED);
}

// Shared answer for the time-out and refusal boxes: OK returns to the login, any other result
// quits. The box may outlive this proxy, hence the weak pointer; if the proxy is gone, OK quits as
// well.
MessageBox::ResultCallback LoginProxy::ReturnOrQuit() {
    return MessageBox::ResultCallback([weak = weak_from_this()](MessageBoxResult result) {
        auto self = std::static_pointer_cast<LoginProxy>(weak.lock());
        if (result.result == EMessageBoxResult::OK && self) {
            self->ReturnToLogin();
        } else {
            QuitApplication();
        }
    });
}

// The OK button carries the reconnect label but leads to ReturnToLogin, not ReConnect, so the
// session id is dropped and the old session is not resumed.
void LoginProxy::OnLoginTimeout() {
    KESTROW_PATCHABLE(LoginProxy, OnLoginTimeout);
    SendBox(context(), MessageBox::Get("", "MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT", "MSGBOX_BTN_RECONNECT", true,
                                       event::EMessageBoxType::Normal, EMessageBoxStyle::OKClose,
                                       engine::ui::TextAnchor::MiddleCenter, ReturnOrQuit())
                           .EndsRun());
}

void LoginProxy::OnLoginRefused(int resultCode) {
    KESTROW_PATCHABLE(LoginProxy, OnLoginRefused, resultCode);
    // The status itself was shown by the error proxy; this box only offers the way on.
    CloseGateway();
    SendBox(context(),
            MessageBox::Get("MSGBOX_TITLE_LOGIN_FAILED", "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION",
                            "MSGBOX_BTN_RECONNECT", true, event::EMessageBoxType::Normal,
                            EMessageBoxStyle::OKClose, engine::ui::TextAnchor::MiddleCenter, ReturnOrQuit())
                .EndsRun());
}

void LoginProxy::SetDefaultBattleServerIndex() {
    KESTROW_PATCHABLE(LoginProxy, SetDefaultBattleServerIndex);
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(TimeTool::timeZoneOffset());
    // The present index is passed in as the fallback, so an earlier choice stays when no server
    // name matches the zone.
    m_currentBattleServerIndex =
        DefaultBattleServerIndex(m_battleServerList, protocol::hall::TimeZoneHours(offset),
                                 engine::Device::info().systemLanguage, m_currentBattleServerIndex);
}

// Prefers the id from the DeviceID holder and falls back to the engine's identifier when the
// holder is gone or its id is still empty.
std::string LoginProxy::getClientDeviceUUID() const {
    KESTROW_PATCHABLE(LoginProxy, getClientDeviceUUID);
    if (auto deviceId = m_deviceId.lock()) {
        if (const std::string& uuid = deviceId->UUID(); !uuid.empty()) {
            return uuid;
        }
    }
    return engine::Device::deviceUniqueIdentifier();
}

void LoginProxy::OnHttpServerUrlMessage(net::NetMsgRouter& /*router*/, net::NetworkMessage& msg) {
    if (const auto* reply = msg.As<message::HttpServerUrlReply>()) {
        OnGetHTTPServerURL(*reply);
    }
}

// An empty URL means no HTTP connection and no announcement request. Otherwise the connection is
// set up first, because the request is sent over it.
void LoginProxy::OnGetHTTPServerURL(const message::HttpServerUrlReply& reply) {
    KESTROW_PATCHABLE(LoginProxy, OnGetHTTPServerURL, reply);
    if (reply.activityserverurl().empty()) {
        return;
    }
    auto* network = GetNetworkManager();
    if (network == nullptr) {
        return;
    }
    network->Connect(EConnection::HTTP, reply.activityserverurl(), -1);
    // The member shares ownership of the request, which therefore lives on after this call.
    m_announcementRequest = std::make_shared<message::AnnouncementRequest>();
    SendNetworkMessage(
        EConnection::HTTP,
        net::MessageRequestObject(m_announcementRequest, ids::AnnouncementRequest, ids::AnnouncementReply));
}

void LoginProxy::ReConnect() {
    KESTROW_PATCHABLE(LoginProxy, ReConnect);
    // Only the first call of a window fixes its start and the choice of dialog. Opened at 100 s,
    // with further calls at 105 and 112, the window still ends hallReconnectTimeout after 100, so
    // repeated losses cannot stretch it.
    if (!m_windowOpen) {
        // Read before the next line clears the resume time. A loss right after the application
        // resumed sets the flag to false, so a failure then returns to the login without a box.
        showLostDialog = !applicationResumed();
        setApplicationResumed(false);
        m_reconnectTime = EngineTime();
        m_windowOpen = true;
    }
    if (EngineTime() - m_reconnectTime < hallReconnectTimeout) {
        ShowReconnect();
        // A count of at least 1 tells Login to resume the session.
        ++m_reconnectCount;
        if (auto* network = GetNetworkManager()) {
            network->ReConnect(EConnection::Gateway);
        }
    } else {
        OnReConnectFail();
    }
}

void LoginProxy::ShowReconnect() {
    KESTROW_PATCHABLE(LoginProxy, ShowReconnect);
    // An id of -1 means no reconnect box is known to be up. In battle none is shown, so play is
    // not covered.
    if (isBattling() || m_reconnectMsgBoxId != -1) {
        return;
    }
    SendBox(context(),
            MessageBox::Get("MSGBOX_RECONNECTING", "MSGBOX_RECONNECTING_CONTENT", std::nullopt, false,
                            event::EMessageBoxType::Normal, EMessageBoxStyle::ReturnID,
                            engine::ui::TextAnchor::MiddleCenter,
                            MessageBox::ResultCallback([weak = weak_from_this()](MessageBoxResult result) {
                                if (auto self = std::static_pointer_cast<LoginProxy>(weak.lock())) {
                                    // The id and generation reported here are what HideReconnect
                                    // needs to address this very box.
                                    self->m_reconnectMsgBoxId = result.id;
                                    self->m_reconnectMsgBoxGeneration = result.generation;
                                }
                            })));
}

void LoginProxy::HideReconnect() {
    KESTROW_PATCHABLE(LoginProxy, HideReconnect);
    if (m_reconnectMsgBoxId != -1) {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEvent(MessageBox::EVENT_HIDE, framework::Body(&MessageBox::Update(
                                                          m_reconnectMsgBoxId, m_reconnectMsgBoxGeneration)));
        }
    }
    // Reset even without a registry, so a second call does nothing and ShowReconnect may open a
    // new box.
    m_reconnectMsgBoxId = -1;
}

void LoginProxy::OnReconnected(const message::SCP_ReconnectGateWay& reply) {
    KESTROW_PATCHABLE(LoginProxy, OnReconnected, reply);
    // Closed first, so Update no longer counts the answered resumption as overdue.
    m_windowOpen = false;
    HideReconnect();
    if (!isBattling()) {
        SendEvent(context(), MessageBox::EVENT_HIDE_ALL);
    }
    // A resumed session has three ways on: back to the login if the profession was already chosen,
    // a new hall snapshot outside battle, or nothing further during a battle, which simply
    // continues.
    if (reply.responsecode() == kSessionResumed) {
        auto states = m_states.lock();
        const bool choosingProfession =
            states != nullptr && states->currentStateId() == GameStateId::ChooseProfession;
        if (choosingProfession && m_professionChoiceMade && m_professionChoiceMade()) {
            // The choice was made before the loss: the login state leads on from the start.
            showLostDialog = false;
            OnReConnectFail();
        } else if (!isBattling()) {
            if (auto* hall = GetProxy<HallInfoProxy>()) {
                hall->SyncInfoAll();
            }
            if (auto* facade = context().registryOrNull()) {
                // Waits for the event that HallInfoProxy sends after its hand-out, so the views
                // are invalidated only once the new hall data has been given to its receivers.
                facade->StartTask(framework::Task::Event(
                    facade->GetManagerHandle<framework::EventManager>(), event::names::HallInfo::INFO_SYNC,
                    framework::Callback<const framework::Body&>(
                        [weak = weak_from_this()](const framework::Body&) {
                            if (auto self = std::static_pointer_cast<LoginProxy>(weak.lock())) {
                                self->InvalidateAll_After_SyncInfo();
                            }
                        })));
            }
        }
    } else {
        OnReConnectFail();
    }
    // Cleared last, because the failure path above still reads the value that ReConnect chose.
    showLostDialog = false;
}

// Common end of failed reconnects. In battle the gateway is closed and the match carries on,
// unless it still waits for the hall to start it. Outside battle showLostDialog decides: false
// returns to the login at once, true shows a box first and returns when it is answered.
void LoginProxy::OnReConnectFail() {
    KESTROW_PATCHABLE(LoginProxy, OnReConnectFail);
    m_windowOpen = false;
    HideReconnect();
    if (isBattling()) {
        CloseGateway();
        if (!MatchAwaitsHall()) {
            return;  // the battle goes on without the hall
        }
        // Only the hall could start the match: the match loading ends here, and from a loading
        // without the gateway the way back leads to the login.
        engine::LogError("Login: the gateway is lost while the match waits for its battle start");
        SendBox(context(), MessageBox::Get("MSGBOX_TITLE_RECONNECT_FAILED", "MSGBOX_MSG_RECONNECT_FAILED2",
                                           std::nullopt, true, event::EMessageBoxType::Normal,
                                           EMessageBoxStyle::OKClose, engine::ui::TextAnchor::MiddleCenter,
                                           MessageBox::ResultCallback([states = m_states](MessageBoxResult) {
                                               if (auto live = states.lock()) {
                                                   live->ReturnToHallFromBattle(false);
                                               }
                                           }))
                               .EndsRun());
        return;
    }
    if (!showLostDialog) {
        ReturnToLogin();
        return;
    }
    SendBox(context(),
            MessageBox::Get("MSGBOX_TITLE_RECONNECT_FAILED", "MSGBOX_MSG_RECONNECT_FAILED2", std::nullopt,
                            true, event::EMessageBoxType::Normal, EMessageBoxStyle::OKClose,
                            engine::ui::TextAnchor::MiddleCenter,
                            MessageBox::ResultCallback([weak = weak_from_this()](MessageBoxResult) {
                                if (auto self = std::static_pointer_cast<LoginProxy>(weak.lock())) {
                                    self->ReturnToLogin();
                                }
                            }))
                .EndsRun());
}

void LoginProxy::InvalidateAll_After_SyncInfo() {
    KESTROW_PATCHABLE(LoginProxy, InvalidateAll_After_SyncInfo);
    auto* facade = context().registryOrNull();
    if (facade == nullptr) {
        return;
    }
    facade->InvalidateAll();
    AbortGatewayWaits();
}

// Asks the task manager to abort the tasks that the KWTask predicate picks out. Without a registry
// or task manager there is nothing to abort and the call returns quietly.
void LoginProxy::AbortGatewayWaits() {
    auto* facade = context().registryOrNull();
    if (auto* tasks = facade != nullptr ? facade->GetManager<framework::TaskManager>() : nullptr) {
        tasks->AbortTaskByFunc([](framework::IAbortableTask& task) {
            return KWTask::AbortGateWay_WaitForNetworkResponseTask(task);
        });
    }
}

// No match service counts as not waiting, so OnReConnectFail then lets the battle go on.
bool LoginProxy::MatchAwaitsHall() const {
    const IMatchService* match = MatchService(context().registryOrNull());
    return match != nullptr && match->awaitsBattleStart();
}

// Clears what belongs to the session before the state change, so a login begun from there finds no
// old session id and a reconnect count of 0.
void LoginProxy::ReturnToLogin() {
    KESTROW_PATCHABLE(LoginProxy, ReturnToLogin);
    m_reconnectCount = 0;
    m_windowOpen = false;
    m_loginSessionId.clear();
    // The next account's envelopes must not carry this player's uid.
    if (auto* network = GetNetworkManager()) {
        network->Connections().ClearRoleId();
    }
    if (auto states = m_states.lock()) {
        states->ReturnToLogin();
    }
}

void LoginProxy::CloseGateway() {
    if (auto* network = GetNetworkManager()) {
        network->Disconnect(EConnection::Gateway);
    }
}

void LoginProxy::QuitApplication() {
    engine::Application::Quit();
}

}  // namespace kestrow::app
