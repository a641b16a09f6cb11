/*
 * Carries an account login from the player's choice to the server's answer as a chain of
 * main-thread callbacks: provider sign-in, confirmation box, stored choice, login request, reply.
 * AccountServerRoute decides what a reply asks for and the code here carries it out, reconnecting,
 * showing a box or sending an event. Login and binding share m_isLoginning and the wait indicator,
 * so only one sign-in runs at a time. Callbacks that use the proxy test a watch on m_lifetime
 * first, as answers may come after it has gone. OnInit has to run before any account is used,
 * because it creates them.
 */
#include "app/account/AccountProxy.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "DeviceInfo.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/ServerAddresses.h"
#include "app/events/EventNames.h"
#include "app/util/Utility.h"
#include "config/local/GameConfig.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/registry/GameFacade.h"
#include "net/connection/ConnectionBase.h"
#include "net/connection/ConnectionManager.h"
#include "net/health/ConnectionProxy.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "protocol/hall/AccountLogin.h"

namespace kestrow::app {

namespace {
namespace ids = protocol::ids;
using event::names::Account;

constexpr std::string_view kAuthorizationSuccess = "PROMPT_MESSAGE_{0}_AUTHORIZATION_SUCCESS";
constexpr std::string_view kLoginFailedTitle = "MSGBOX_MSG_LOGIN_FAILED";
constexpr std::string_view kLoginFailedText = "MSGBOX_MSG_LOGIN_FAILED_DESCRIPTION";

// What a lost connection says about the attempt, by the error it was lost with.
constexpr std::pair<net::EConnectionError, std::string_view> kLossReasons[] = {
    {net::EConnectionError::ConnectionTimeout, "the server cannot be reached"},
    {net::EConnectionError::ConnectionException, "the connection cannot be started"},
    {net::EConnectionError::ReceiveFailed, "the server closed the connection"},
    {net::EConnectionError::ReceiveException, "a message from the server cannot be read"},
    {net::EConnectionError::ProtocolError, "a message from the server cannot be read"},
    {net::EConnectionError::SendFailed, "the request cannot be sent"},
};

// ReceiveException and ProtocolError share one text. An error without an entry, such as None,
// falls through to the general sentence with its name.
std::string LossReason(net::EConnectionError error) {
    for (const auto& [code, reason] : kLossReasons) {
        if (code == error) {
            return std::string(reason);
        }
    }
    return fmt::format("the connection was lost ({})", net::ToString(error));
}

// Builds a text key, not the text itself: a LanguageID of X gives
// PROMPT_MESSAGE_X_AUTHORIZATION_SUCCESS.
std::string AuthorizationSuccessKey(const AccountBase& account) {
    return fmt::format(fmt::runtime(kAuthorizationSuccess), account.LanguageID());
}
}  // namespace

AccountProxy::AccountProxy(engine::Preferences& store, Settings settings)
    : m_settings(std::move(settings)), m_keys(store) {
    // The parameter has been moved from in the initialiser list, so the member is passed here.
    KESTROW_PATCHABLE_CONSTRUCTOR(AccountProxy, store, m_settings);
}

AccountProxy::~AccountProxy() = default;

void AccountProxy::OnInit() {
    KESTROW_PATCHABLE(AccountProxy, OnInit);
    Proxy::OnInit();
    // The accounts are created once, even if OnInit runs again: m_account and the callbacks of
    // open boxes point at these objects and would dangle if they were replaced.
    if (!m_accounts[0]) {
        // The position in the array is the number of the account kind, since GetAccount casts an
        // AccountType to an index. Slot 0 has to stay the anonymous account, which
        // anonymousAccount() returns.
        m_accounts[0] = std::make_unique<AnonymousAccount>(m_device);
        m_accounts[1] = std::make_unique<GooglePlayAccount>(m_settings.gamesService);
        m_accounts[2] =
            std::make_unique<FacebookAccount>(m_settings.socialNetwork, [context = context()](bool shown) {
                if (auto* connections = context.proxy<net::ConnectionProxy>()) {
                    connections->EnablePing(net::EConnection::Gateway, shown);
                }
            });
    }
    // Has to come before Load: it writes the anonymous kind that Load then reads. The other way
    // round, an installation with the old key would look like a first login for this run.
    m_keys.MigrateOldInstallKey();
    if (const auto stored = m_keys.Load()) {
        m_account = &GetAccount(stored->type);
        m_socialUUID = stored->socialUuid;
    } else {
        // m_socialUUID may keep its old text here, as SendLoginMessage reads it only when an
        // account is set.
        m_account = nullptr;
    }
    if (m_account != nullptr && m_account->NeedToInit()) {
        m_account->Init();
    }
}

// The entries are null until OnInit has run. With three kinds, 0 to 2 pick their own entry, while
// -1 or 3 gives slot 0.
AccountBase& AccountProxy::GetAccount(int type) const {
    KESTROW_PATCHABLE_OVERLOAD(
        AccountProxy, static_cast<AccountBase& (AccountProxy::*)(int) const>(&AccountProxy::GetAccount),
        "GetAccount", type);
    return type >= 0 && type < AccountsCount ? *m_accounts[static_cast<std::size_t>(type)]
                                             : anonymousAccount();
}

// ---------------------------------------------------------------- connecting

void AccountProxy::Connect() {
    KESTROW_PATCHABLE(AccountProxy, Connect);
    // The port is taken unsigned: read as a signed 16-bit value, ports above 32767 would turn
    // negative and could never be connected to.
    // Without a registry's settings no server is configured.
    const config::GameConfig* settings = context().get<config::GameConfig>();
    m_route.SetConfigured({settings != nullptr ? settings->serverIP.value_or(std::string()) : std::string(),
                           settings != nullptr ? static_cast<int>(settings->serverPort) : 0});
    // After a redirect this is the redirect's address, which is why OnLoginSuccess can call
    // Connect without passing one.
    const ServerEndpoint target = m_route.Target();
    // The new connection has carried no login yet. If the flag stayed set from the last
    // connection, OnConnected would not send the login after a redirect.
    m_loginSentOnConnection = false;
    // Counted before the connect call, so that a failure from here on is logged with this
    // attempt's number and address.
    BeginAttempt(target);
    if (auto* network = GetNetworkManager()) {
        network->Connect(EConnection::Account, target.ip, target.port);
    }
    TellServerAddress(context().registryOrNull(), target.ip);
    engine::LogInfo(fmt::format("IP: {}", target.ip));
}

void AccountProxy::OnConnected() {
    KESTROW_PATCHABLE(AccountProxy, OnConnected);
    // The notice comes to the main thread as a task, behind what the socket threads did
    // meanwhile: it may belong to a connection a redirect has already replaced, or come after a
    // login sent on this one. Only a connection that is up, and has carried no login, sends it.
    auto* network = GetNetworkManager();
    // Without a redirect nothing is sent from here; the request then comes from Login or from the
    // confirmation box.
    if (m_route.HasRedirect() && !m_loginSentOnConnection && network != nullptr &&
        network->IsConnected(EConnection::Account)) {
        SendLoginMessage();
    }
}

void AccountProxy::ReConnect() {
    KESTROW_PATCHABLE(AccountProxy, ReConnect);
    m_loginSentOnConnection = false;
    if (auto* network = GetNetworkManager()) {
        // The address the connection used last, as the reconnect takes it.
        if (auto connection = network->Connections().FindConnection(net::Kind(EConnection::Account))) {
            // Address and port are chosen by the same test, so a current address is not paired
            // with an old port.
            const std::string ip = connection->IP().empty() ? connection->LastIP() : connection->IP();
            const int port = connection->IP().empty() ? connection->LastPort() : connection->Port();
            // This address serves the log only; the network manager's ReConnect is called without
            // one. If no connection is found, no new attempt is counted.
            BeginAttempt({ip, port});
        }
        network->ReConnect(EConnection::Account);
    }
}

void AccountProxy::OnConnectionLost(net::EConnectionError error) {
    KESTROW_PATCHABLE(AccountProxy, OnConnectionLost, error);
    LogAttemptFailed(LossReason(error));
    // The attempts have lasted as long as one login may wait for its reply: the connection is
    // lost for good, and a run nobody attends ends on this box.
    const bool givenUp = m_attempt > 0 && Now() - m_firstAttemptAt >= kLoginTimeoutSeconds;
    // The result is ignored, so whichever answer the callback gets leads to a reconnect. With a
    // first attempt at 100 s, a loss at 129 s leaves givenUp false, and one at 130 s or later sets
    // it.
    Ask(
        kLoginFailedTitle, kLoginFailedText, Style::OKClose,
        [](AccountProxy& self, Result) { self.ReConnect(); }, /*isSystem=*/true, "MSGBOX_BTN_RECONNECT",
        givenUp);
}

// An m_attempt of 0 marks the start of a run. Reconnects and redirects raise the count but keep
// the first start time, until an accepted login sets the count back to 0. Attempts at 10, 18 and
// 25 s leave a count of 3 and a start of 10.
void AccountProxy::BeginAttempt(const ServerEndpoint& target) {
    if (m_attempt == 0) {
        m_firstAttemptAt = Now();
    }
    ++m_attempt;
    // Lets the new attempt log its own failure once.
    m_attemptLogged = false;
    m_attemptAddress = fmt::format("{}:{}", target.ip, target.port);
}

// If there is no engine throughout, elapsed times come out as 0 and OnConnectionLost does not
// reach its time limit.
double AccountProxy::Now() const {
    const engine::Engine* engine = context().engine();
    return engine != nullptr ? engine->clock()->Now() : 0.0;
}

void AccountProxy::LogAttemptFailed(std::string_view reason) {
    // The first reason wins: a time-out followed by a lost connection gives one line, for the
    // time-out. With no attempt under way, as after an accepted login, nothing is logged.
    if (m_attemptLogged || m_attempt == 0) {
        return;
    }
    m_attemptLogged = true;
    engine::LogInfo(fmt::format("login: attempt {} at {} failed: {}", m_attempt, m_attemptAddress, reason));
}

// ---------------------------------------------------------------- the login

void AccountProxy::Login(int type) {
    KESTROW_PATCHABLE(AccountProxy, Login, type);
    // A second click while a sign-in is pending is ignored. BindAccount tests the same flag, so
    // the two cannot overlap.
    if (m_isLoginning) {
        return;
    }
    m_isLoginning = true;
    ShowWait();
    // Skips the sign-in and the confirmation and sends m_account and m_socialUUID as they stand.
    // The time-out box retries this way.
    if (type < 0) {
        // HideWait also clears m_isLoginning. A path that returned without it would leave later
        // Login and BindAccount calls stuck at their first test.
        HideWait();
        m_route.StartAttempt();
        SendLoginMessage();
        return;
    }
    AccountBase& chosen = GetAccount(type);
    if (chosen.IsLoggedIn()) {
        HideWait();
        ConfirmLogin(chosen);
        return;
    }
    chosen.Login([watch = m_lifetime.Watch(), this](bool success, AccountBase& account) {
        // The provider may answer after the proxy has gone, so the watch is tested before any
        // member is touched.
        if (!watch) {
            return;
        }
        if (!success) {
            HideWait();
            ShowBindFailedMessage(account);
            return;
        }
        // Cleared even when the answer is then dropped, or the late sign-in would block the next
        // choice.
        m_isLoginning = false;
        // A sign-in that outlasted the wait indicator is dropped; the player may choose again.
        if (WaitShown()) {
            HideWait();
            ConfirmLogin(account);
        }
    });
}

void AccountProxy::ConfirmLogin(AccountBase& account) {
    // Comparing addresses is enough, because each kind has a single object in m_accounts.
    const bool anonymous = &account == &anonymousAccount();
    const std::string text =
        anonymous ? std::string("MSGBOX_PROMPT_MESSAGE_VISITOR_LOGIN") : AuthorizationSuccessKey(account);
    // Capturing the account by reference relies on m_accounts keeping its objects as long as the
    // proxy lives; Ask drops the answer after that.
    Ask(anonymous ? "MSGBOX_TITLE_NOTICE_VISITOR_LOGIN" : "", text,
        anonymous ? Style::OKCancelClose : Style::OK, [&account](AccountProxy& self, Result result) {
            // Any other answer leaves the stored choice, m_account and the route as they were, and
            // no request goes out.
            if (result != Result::OK) {
                return;
            }
            self.m_keys.SetNoticedSocialBinding();
            // Has to precede SendLoginMessage, which reads the account and id set here.
            self.SetLocalAccount(account);
            self.m_route.StartAttempt();
            self.SendLoginMessage();
        });
}

// The stored keys and the members change together, so Load on the next start gives back the
// account in use now.
void AccountProxy::SetLocalAccount(AccountBase& account) {
    KESTROW_PATCHABLE(AccountProxy, SetLocalAccount, account);
    const std::string id = account.ID();
    m_keys.Store(account.GetAccountType(), id);
    m_socialUUID = id;
    m_account = &account;
}

void AccountProxy::SendLoginMessage() {
    KESTROW_PATCHABLE(AccountProxy, SendLoginMessage);
    // The anonymous account's id goes into the request whichever kind is chosen. The chosen
    // account is a separate, optional part, left out while m_account is null.
    protocol::hall::AccountLoginFields fields{anonymousAccount().ID(), engine::Application::version(),
                                              engine::Application::identifier(), GetInstallKey(),
                                              std::nullopt};
    if (m_account != nullptr) {
        fields.account = protocol::hall::ChosenAccount{m_socialUUID, m_account->GetAccountType()};
    }
    message::AccountLoginRequest request;
    protocol::hall::FillAccountLoginRequest(request, fields);
    // Without an engine the request goes out with its device info unset.
    if (engine::Engine* engine = context().engine()) {
        Utility::WriteDeviceInfo(*request.mutable_deviceinfo(), *engine);
    }
    if (auto* network = GetNetworkManager()) {
        // Once true, this stays true until Connect or ReConnect clears it. A request made while
        // the connection is down leaves it false, so that OnConnected can still send one after a
        // redirect.
        m_loginSentOnConnection = m_loginSentOnConnection || network->IsConnected(EConnection::Account);
    }
    SendNetworkMessage(Request<message::AccountLoginReply>{
        .serverType = EConnection::Account,
        .requestProto = ids::AccountLoginRequest,
        .msg = request,
        .responseProto = ids::AccountLoginReply,
        .handler =
            [watch = m_lifetime.Watch(), this](std::shared_ptr<message::AccountLoginReply> reply) {
                if (watch && reply) {
                    OnLoginSuccess(*reply);
                }
            },
        .showTimeout = true,
        .timeout = kLoginTimeoutSeconds,
        .timeOutHandler =
            [watch = m_lifetime.Watch(), this] {
                if (watch) {
                    OnLoginTimeOut();
                }
            },
        .refusalHandler = nullptr});
}

// Runs for any login reply, refusals and redirects included, and not just for a success.
void AccountProxy::OnLoginSuccess(const message::AccountLoginReply& msg) {
    KESTROW_PATCHABLE(AccountProxy, OnLoginSuccess, msg);
    if (auto* facade = context().registryOrNull()) {
        facade->RemoveAllTasks(this);
    }
    const LoginReplyDecision decision = m_route.OnReply(msg);
    auto* network = GetNetworkManager();
    switch (decision.action) {
        case LoginReplyAction::Refused:
            LogAttemptFailed(fmt::format("the server refused the login (code {})", msg.retcode()));
            // No reconnect follows a refusal, so the box is marked as ending an unattended run.
            ShowFailure(FailureBoxFor(msg.retcode()), /*endsRun=*/true);
            return;
        case LoginReplyAction::Unusable:
            // The attempt ends here; a new one starts from the configured server.
            engine::LogError(decision.error);
            // Unlike a refusal, this box does not end the run, because the Connect below carries
            // on without the player.
            ShowFailure(UnusableReplyBox());
            if (network != nullptr) {
                network->Disconnect(EConnection::Account);
            }
            Connect();
            return;
        case LoginReplyAction::Redirect:
            if (network != nullptr) {
                // The old connection is dropped before Connect opens the one to the new target.
                // The login is not sent here: OnConnected sends it when that connection is up.
                network->Disconnect(EConnection::Account);
            }
            Connect();
            return;
        case LoginReplyAction::SameAddress:
            // The run of attempts is over: a later connection starts counting from 1 with a new
            // start time.
            m_attempt = 0;
            m_serverAccountType = msg.accounttype();
            if (auto* sender = eventSender()) {
                // The body holds a pointer to the reply, which the response handler keeps only for
                // this call. A listener has to copy what it needs afterwards.
                sender->Send(Account::LOGIN_SUCCEEDED_SAME_IP, framework::Body(&msg));
            }
            return;
        case LoginReplyAction::OtherGateway:
            m_attempt = 0;
            m_serverAccountType = msg.accounttype();
            if (network != nullptr) {
                // In contrast to SameAddress, the Account connection is dropped here, and before
                // the event, so listeners run after the disconnect call.
                network->Disconnect(EConnection::Account);
            }
            if (auto* sender = eventSender()) {
                sender->Send(Account::LOGIN_SUCCEEDED, framework::Body(&msg));
            }
            return;
    }
}

void AccountProxy::OnLoginTimeOut() {
    KESTROW_PATCHABLE(AccountProxy, OnLoginTimeOut);
    // Reads "no reply within 30 s" with the present limit.
    LogAttemptFailed(fmt::format("no reply within {:.0f} s", kLoginTimeoutSeconds));
    Ask(
        kLoginFailedTitle, kLoginFailedText, Style::OKCancelClose,
        [](AccountProxy& self, Result result) {
            // OK resends the login with the account already held, without a new provider sign-in.
            // Any other answer, closing the box included, quits the application.
            if (result == Result::OK) {
                self.Login(-1);
            } else {
                engine::Application::Quit();
            }
        },
        false, std::nullopt, /*endsRun=*/true);
}

void AccountProxy::ShowFailure(const LoginFailureBox& box, bool endsRun) {
    // The callback runs when the player answers, by which time the box description may be gone, so
    // it takes a copy of the flag and not the reference.
    const bool openStore = box.openStorePage;
    Ask(
        box.titleKey, box.textKey, box.style,
        [openStore](AccountProxy& self, Result) {
            if (openStore) {
                engine::Application::OpenURL(self.GetUpgradeURL());
            }
        },
        false, std::nullopt, endsRun);
}

// ---------------------------------------------------------------- binding

void AccountProxy::BindAccount(int type) {
    KESTROW_PATCHABLE(AccountProxy, BindAccount, type);
    if (m_isLoginning) {
        return;
    }
    m_isLoginning = true;
    ShowWait();
    // Binding starts from the anonymous account only. With a provider's account, or none at all,
    // it ends at once without a message, though BIND_FAILED still goes out.
    if (m_account != &anonymousAccount()) {
        HideWait();
        OnBindFailed(m_account, false);
        return;
    }
    AccountBase& target = GetAccount(type);
    if (target.IsLoggedIn()) {
        HideWait();
        OnBindAccount(true, target);
        return;
    }
    target.Login([watch = m_lifetime.Watch(), this](bool success, AccountBase& account) {
        if (!watch) {
            return;
        }
        // Cleared before the indicator is looked at, so that a dropped answer does not block the
        // next try.
        m_isLoginning = false;
        // An answer that comes after the indicator has gone is dropped, with neither a box nor a
        // bind event.
        if (WaitShown()) {
            if (auto indicator = net::NetworkWaitIndicator::Get(GetNetworkManager())) {
                indicator->Hide(std::exchange(m_waitToken, 0), false);
            }
            OnBindAccount(success, account);
        }
    });
}

void AccountProxy::OnBindAccount(bool ok, AccountBase& account) {
    KESTROW_PATCHABLE(AccountProxy, OnBindAccount, ok, account);
    // A sign-in without an id counts as failed even if it reported success, since the id is what
    // the binding request sends to the server.
    if (!ok || account.ID().empty()) {
        OnBindFailed(&account, true);
        return;
    }
    Ask("", AuthorizationSuccessKey(account), Style::OKCancelClose,
        [&account](AccountProxy& self, Result result) {
            if (result != Result::OK) {
                // Declining takes the failure path with its event, but without the failure
                // message.
                self.OnBindFailed(&account, false);
                return;
            }
            message::CSP_AccountBinding request;
            request.set_accounttype(account.GetAccountType());
            request.set_socialuuid(account.ID());
            // This goes over the Gateway connection, not the Account connection that carries the
            // login.
            self.SendNetworkMessage(Request<message::SCP_AccountBinding>{
                .serverType = EConnection::Gateway,
                .requestProto = ids::CSP_AccountBinding,
                .msg = request,
                .responseProto = ids::SCP_AccountBinding,
                .handler =
                    [watch = self.m_lifetime.Watch(), proxy = &self,
                     &account](std::shared_ptr<message::SCP_AccountBinding>) {
                        if (watch) {
                            proxy->OnBindReply(account);
                        }
                    },
                .showTimeout = true,
                .timeout = kBindTimeoutSeconds,
                .timeOutHandler = nullptr,
                .refusalHandler = nullptr});
        });
}

void AccountProxy::OnBindReply(AccountBase& account) {
    Ask("", "PROMPT_MESSAGE_BIND_ROLE_SUCCES", Style::OK, nullptr);
    // The local choice changes only once the reply is here, so a declined or unanswered binding
    // leaves the anonymous account stored. It also comes before BIND_SUCCEEDED, so listeners
    // already find the new account.
    SetLocalAccount(account);
    m_serverAccountType = account.GetAccountType();
    if (auto* sender = eventSender()) {
        sender->Send(Account::BIND_SUCCEEDED);
    }
}

void AccountProxy::OnBindFailed(AccountBase* account, bool showMsgBox) {
    KESTROW_PATCHABLE(AccountProxy, OnBindFailed, account, showMsgBox);
    // BindAccount may pass a null account, when none was chosen.
    if (showMsgBox && account != nullptr) {
        ShowBindFailedMessage(*account);
    }
    // The kinds are logged out, but the stored keys and m_account stay, so the player keeps the
    // account held before the attempt.
    for (const auto& kind : m_accounts) {
        kind->LogOut();
    }
    if (auto* sender = eventSender()) {
        sender->Send(Account::BIND_FAILED);
    }
}

void AccountProxy::ShowBindSuccessMsg(const AccountBase& account) {
    KESTROW_PATCHABLE(AccountProxy, ShowBindSuccessMsg, account);
    // No callback is passed, so this box needs no watch on the proxy's lifetime.
    event::MessageBox::Show(context(), "", AuthorizationSuccessKey(account), Style::OKClose, nullptr);
}

void AccountProxy::ShowBindFailedMessage(const AccountBase& account) {
    KESTROW_PATCHABLE(AccountProxy, ShowBindFailedMessage, account);
    event::MessageBox::Show(context(), "", "PROMPT_MESSAGE_AUTHORIZATION_FAILURE", Style::OKClose, nullptr);
}

// ---------------------------------------------------------------- logout

void AccountProxy::Logout() {
    KESTROW_PATCHABLE(AccountProxy, Logout);
    // Removes the account kind and id only. The install key stays, so the next login from this
    // installation sends the same one.
    m_keys.Clear();
    for (const auto& kind : m_accounts) {
        kind->LogOut();
    }
    // From here on IsReady is true and FirstLogin too, until an account is chosen again.
    m_account = nullptr;
    m_socialUUID.clear();
    m_serverAccountType = message::ANONYMOUS;
    if (auto* network = GetNetworkManager()) {
        network->Connections().ClearRoleId();
    }
    // Comes last, so that the login state starts with the account, the id and the role already
    // cleared. An unset callback is skipped.
    if (m_settings.toLoginState) {
        m_settings.toLoginState();
    }
}

// ---------------------------------------------------------------- helpers

void AccountProxy::ShowWait() {
    if (auto indicator = net::NetworkWaitIndicator::Get(GetNetworkManager())) {
        // The token identifies this showing of the indicator and is handed back when it is hidden.
        m_waitToken = indicator->Show(kLoginWaitSeconds);
    }
}

bool AccountProxy::WaitShown() const {
    // Without an indicator nothing can time the sign-in out: the answer is always awaited.
    auto indicator = net::NetworkWaitIndicator::Get(GetNetworkManager());
    return indicator == nullptr || indicator->IsShowing();
}

void AccountProxy::HideWait() {
    KESTROW_PATCHABLE(AccountProxy, HideWait);
    // Done even without an indicator, because callers rely on HideWait to end the guarded part.
    m_isLoginning = false;
    if (auto indicator = net::NetworkWaitIndicator::Get(GetNetworkManager())) {
        // The exchange resets the token to 0, so a second call does not hand back the same token
        // again.
        indicator->Hide(std::exchange(m_waitToken, 0), false);
    }
}

std::string AccountProxy::GetInstallKey() {
    KESTROW_PATCHABLE(AccountProxy, GetInstallKey);
    engine::Engine* engine = context().engine();
    // The fallback gives a clock even without an engine. The time matters only on the first call;
    // after that the stored key is returned whatever time is passed.
    const auto clock = engine != nullptr ? engine->clock() : engine::CurrentClock();
    return m_keys.GetInstallKey(m_device.UUID(), clock->WallNow());
}

void AccountProxy::Ask(std::string_view title, std::string_view text, Style style,
                       std::function<void(AccountProxy&, Result)> onResult, bool isSystem,
                       std::optional<std::string_view> button, bool endsRun) {
    event::MessageBox::ResultCallback callback;
    // An empty onResult leaves the callback empty as well. Wrapped in the lambda, it would throw
    // std::bad_function_call when the box is answered.
    if (onResult) {
        callback = [watch = m_lifetime.Watch(), this,
                    onResult = std::move(onResult)](event::MessageBoxResult result) {
            if (watch) {
                onResult(*this, result.result);
            }
        };
    }
    auto& box = event::MessageBox::Get(title, text, button, isSystem, event::EMessageBoxType::Normal, style,
                                       event::MessageBox::Anchor::MiddleCenter, std::move(callback));
    // Has to be set before the event below, whose receivers get a pointer to this same box.
    box.endsRun = endsRun;
    // Without a registry the show event is not sent.
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

}  // namespace kestrow::app
