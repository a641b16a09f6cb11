#pragma once
// The account login: which account kind the player chose on this installation, the Account
// connection to the account server, the login request and what its reply asks for (a redirect,
// a refusal box, the gateway session by event), binding a provider's account to an anonymous
// player, and logging out. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AccountLoginReply.pb.h"
#include "Social.pb.h"
#include "app/account/AccountKeys.h"
#include "app/account/AccountServerRoute.h"
#include "app/account/Accounts.h"
#include "app/account/DeviceID.h"
#include "app/base/Proxy.h"
#include "app/events/MessageBox.h"
#include "framework/base/LifetimeToken.h"
#include "net/connection/EConnectionError.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Preferences;
}

namespace kestrow::app {

class AccountProxy final : public Proxy {
public:
    static constexpr float kLoginWaitSeconds = 120.0f;
    static constexpr float kLoginTimeoutSeconds = 30.0f;
    static constexpr float kBindTimeoutSeconds = 10.0f;

    struct Settings {
        // The providers' sign-ins; an empty provider finds none (its account never signs in).
        SocialAccountBase::SignInProvider gamesService;
        SocialAccountBase::SignInProvider socialNetwork;
        // The application's page in the platform's store, opened when the client is too old.
        std::string upgradeUrl = "https://store.kestrow.invalid/app/com.kestrow.client";
        // Changes the game state to the login state (not forced); the shell sets it.
        std::function<void()> toLoginState;
    };

    // `store` is the local key-value store; it outlives the proxy (the engine's preferences).
    AccountProxy(engine::Preferences& store, Settings settings);
    ~AccountProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)

    // --- account kinds ---
    static constexpr int AccountsCount = 3;
    const std::array<std::unique_ptr<AccountBase>, AccountsCount>& accounts() const {
        KESTROW_PATCHABLE(AccountProxy, accounts);
        return m_accounts;
    }
    AccountBase& anonymousAccount() const {
        KESTROW_PATCHABLE(AccountProxy, anonymousAccount);
        return *m_accounts[0];
    }
    // The entry at that index; an index out of range gives the anonymous account.
    AccountBase& GetAccount(int type) const;
    AccountBase& GetAccount(AccountType type) const {
        KESTROW_PATCHABLE_OVERLOAD(
            AccountProxy,
            static_cast<AccountBase& (AccountProxy::*)(AccountType) const>(&AccountProxy::GetAccount),
            "GetAccountOfType", type);
        return GetAccount(static_cast<int>(type));
    }
    // The account chosen on this installation, or nullptr.
    AccountBase* account() const {
        KESTROW_PATCHABLE(AccountProxy, account);
        return m_account;
    }
    void SetAccount(AccountBase* account) {
        KESTROW_PATCHABLE(AccountProxy, SetAccount, account);
        m_account = account;
    }
    AccountType serverAccountType() const {
        KESTROW_PATCHABLE(AccountProxy, serverAccountType);
        return m_serverAccountType;
    }
    void SetServerAccountType(AccountType type) {
        KESTROW_PATCHABLE(AccountProxy, SetServerAccountType, type);
        m_serverAccountType = type;
    }
    const std::string& socialUUID() const {
        KESTROW_PATCHABLE(AccountProxy, socialUUID);
        return m_socialUUID;
    }
    bool isLoginning() const {
        KESTROW_PATCHABLE(AccountProxy, isLoginning);
        return m_isLoginning;
    }
    DeviceID& device() {
        KESTROW_PATCHABLE(AccountProxy, device);
        return m_device;
    }

    bool IsReady() const {
        KESTROW_PATCHABLE(AccountProxy, IsReady);
        return m_account == nullptr || m_account->IsReady();
    }
    // No account chosen yet, or a stored choice this client cannot use: the login screen shows.
    bool FirstLogin() const {
        KESTROW_PATCHABLE(AccountProxy, FirstLogin);
        return m_keys.FirstLogin() || m_account == nullptr;
    }

    // --- the login ---
    // Connects the Account connection to the configured server, or to the redirect target.
    void Connect();
    // The Account connection is up: after a redirect the login goes out at once.
    void OnConnected();
    // The player chose the kind `type`; a negative type logs in again with what is stored.
    void Login(int type);
    void SendLoginMessage();
    void OnLoginSuccess(const message::AccountLoginReply& msg);
    void OnLoginTimeOut();
    void SetLocalAccount(AccountBase& account);
    // The Account connection was lost (or could not be made): the attempt is logged and the
    // reconnect box shown; once the attempts have lasted the login's time-out the box ends an
    // unattended run.
    void OnConnectionLost(net::EConnectionError error = net::EConnectionError::None);
    void ReConnect();

    // --- binding and logout ---
    void BindAccount(int type);
    void OnBindAccount(bool ok, AccountBase& account);
    void OnBindFailed(AccountBase* account, bool showMsgBox);
    void ShowBindSuccessMsg(const AccountBase& account);
    void ShowBindFailedMessage(const AccountBase& account);
    // Forgets the chosen account and the player, and returns to the login state.
    void Logout();

    void HideWait();
    std::string GetInstallKey();
    const std::string& GetUpgradeURL() const {
        KESTROW_PATCHABLE(AccountProxy, GetUpgradeURL);
        return m_settings.upgradeUrl;
    }
    const AccountServerRoute& route() const {
        KESTROW_PATCHABLE(AccountProxy, route);
        return m_route;
    }

private:
    using Result = event::EMessageBoxResult;
    using Style = event::EMessageBoxStyle;

    void ShowWait();
    bool WaitShown() const;
    // Asks the player to confirm the account; OK stores it and logs in.
    void ConfirmLogin(AccountBase& account);
    void OnBindReply(AccountBase& account);
    // One connection to the account server per attempt: counted, its address kept for the log.
    void BeginAttempt(const ServerEndpoint& target);
    // "login: attempt K at HOST:PORT failed: REASON", once per attempt.
    void LogAttemptFailed(std::string_view reason);
    // The client's monotonic clock, in seconds; 0 without an engine.
    double Now() const;
    // `endsRun`: the attempt cannot go on by itself (see event::MessageBox::endsRun).
    void ShowFailure(const LoginFailureBox& box, bool endsRun = false);
    // A box whose answer reaches the proxy only while it lives.
    void Ask(std::string_view title, std::string_view text, Style style,
             std::function<void(AccountProxy&, Result)> onResult, bool isSystem = false,
             std::optional<std::string_view> button = std::nullopt, bool endsRun = false);

    Settings m_settings;
    AccountKeys m_keys;
    AccountServerRoute m_route;
    DeviceID m_device;
    std::string m_socialUUID;
    std::array<std::unique_ptr<AccountBase>, AccountsCount> m_accounts;
    AccountBase* m_account = nullptr;
    AccountType m_serverAccountType = message::ANONYMOUS;
    bool m_isLoginning = false;
    std::uint32_t m_waitToken = 0;  // the sign-in's show of the wait indicator
    // The Account connection made by the last Connect or ReConnect has carried a login.
    bool m_loginSentOnConnection = false;
    // The attempts of the login under way: how many, where the last one went, when the first
    // began (the client's clock) and whether the last one's failure was logged.
    int m_attempt = 0;
    std::string m_attemptAddress;
    double m_firstAttemptAt = 0.0;
    bool m_attemptLogged = false;
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::app
