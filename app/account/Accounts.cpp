#include "app/account/Accounts.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"

namespace kestrow::app {

std::string AnonymousAccount::ID() const {
    KESTROW_PATCHABLE(AnonymousAccount, ID);
    std::string id = m_device.UUID();
    if (id.empty()) {
        framework::LogComponent::LogException("AnonymousAccount", "Get UUID Failed");
        id = engine::Device::deviceUniqueIdentifier();
    }
    return id;
}

void AnonymousAccount::Login(LoginCallback callback) {
    KESTROW_PATCHABLE(AnonymousAccount, Login, callback);
    if (callback) {
        callback(false, *this);
    }
}

std::string SocialAccountBase::ID() const {
    return m_user ? m_user->UserId() : std::string();
}

bool SocialAccountBase::IsLoggedIn() const {
    return m_user && m_user->IsSignedIn();
}

void SocialAccountBase::Init() {
    if (!m_user && m_provider) {
        m_user = m_provider();
    }
}

void SocialAccountBase::LogOut() {
    if (m_user) {
        m_user->SignOut();
    }
}

void SocialAccountBase::Login(LoginCallback callback) {
    if (!m_user) {
        Init();
    }
    if (!m_user) {
        if (callback) {
            callback(false, *this);
        }
        return;
    }
    // The provider may answer after the account is gone (the proxy torn down mid sign-in).
    m_user->SignIn([this, watch = Watch(), callback = std::move(callback)](SignInResult result) {
        if (watch && callback) {
            callback(result == SignInResult::Success, *this);
        }
    });
}

void FacebookAccount::Login(LoginCallback callback) {
    KESTROW_PATCHABLE(FacebookAccount, Login, callback);
    if (IsLoggedIn()) {
        if (callback) {
            callback(true, *this);
        }
        return;
    }
    m_callback = std::move(callback);
    Init();
    if (user() == nullptr) {
        // Left unanswered: the login's wait indicator ends the wait.
        engine::LogError("Failed to Initialize the Facebook SDK");
        return;
    }
    user()->SignIn([this, watch = m_lifetime.Watch()](SignInResult result) {
        if (!watch) {
            return;
        }
        if (result != SignInResult::Success || !IsLoggedIn()) {
            engine::LogInfo("User cancelled login");
            Complete(false);
            return;
        }
        // Only the outcome is logged: the user id and grants stay out of the log.
        engine::LogInfo("Facebook login succeeded");
        const std::string name = user()->DisplayName();
        if (!name.empty()) {
            m_name = name;
        }
        Complete(true);
    });
}

void FacebookAccount::Init() {
    KESTROW_PATCHABLE(FacebookAccount, Init);
    const bool found = user() != nullptr;
    SocialAccountBase::Init();
    // The handler is the provider's and may outlive this account: it holds its own copy.
    if (!found && user() != nullptr && m_gatewayHeartbeat) {
        user()->SetVisibilityHandler(m_gatewayHeartbeat);
    }
}

void FacebookAccount::Complete(bool result) {
    if (m_callback) {
        auto callback = std::move(m_callback);
        m_callback = nullptr;
        callback(result, *this);
    }
}

}  // namespace kestrow::app
