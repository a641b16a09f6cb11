#pragma once
// The account kinds a player can log in with: the anonymous device account and the two social
// accounts, each over one sign-in interface of its provider. Never patchable: no script may
// replace how the client logs in.

#include <functional>
#include <memory>
#include <string>

#include "app/account/DeviceID.h"
#include "app/account/SocialSignIn.h"
#include "common/CommonConst.pb.h"
#include "framework/base/LifetimeToken.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Texture;
}

namespace kestrow::app {

using AccountType = message::AccountType;

class AccountBase {
public:
    using LoginCallback = std::function<void(bool success, AccountBase& account)>;

    virtual ~AccountBase() = default;

    virtual std::string ID() const = 0;
    virtual std::string Name() const { return {}; }
    virtual const engine::Texture* icon() const { return nullptr; }
    // Signed in: no sign-in step is needed before the account's id can be sent.
    virtual bool IsLoggedIn() const = 0;
    virtual AccountType GetAccountType() const = 0;
    // The upper-case word of text keys ("PROMPT_MESSAGE_{0}_AUTHORIZATION_SUCCESS").
    virtual std::string LanguageID() const = 0;
    // The lower-case word of sprite names.
    virtual std::string imageStr() const = 0;
    virtual void Login(LoginCallback callback) = 0;
    virtual void Init() {}
    virtual void LogOut() {}
    virtual bool NeedToInit() const { return false; }
    virtual bool IsReady() const { return true; }
    virtual bool IsAvailable() const { return true; }
};

class AnonymousAccount final : public AccountBase {
public:
    explicit AnonymousAccount(DeviceID& device) : m_device(device) {
        KESTROW_PATCHABLE_CONSTRUCTOR(AnonymousAccount, device);
    }

    // The device id; the engine's identifier (with an exception report) when it is empty.
    std::string ID() const override;
    bool IsLoggedIn() const override {
        KESTROW_PATCHABLE(AnonymousAccount, IsLoggedIn);
        return true;
    }
    AccountType GetAccountType() const override {
        KESTROW_PATCHABLE(AnonymousAccount, GetAccountType);
        return message::ANONYMOUS;
    }
    std::string LanguageID() const override {
        KESTROW_PATCHABLE(AnonymousAccount, LanguageID);
        return "VISITOR";
    }
    std::string imageStr() const override {
        KESTROW_PATCHABLE(AnonymousAccount, imageStr);
        return "visitor";
    }
    // Always signed in; a caller that asks anyway hears "not signed in by this call" at once.
    void Login(LoginCallback callback) override;

private:
    DeviceID& m_device;
};

// A provider's account: the signed-in user of its sign-in, which Init finds.
class SocialAccountBase : public AccountBase {
public:
    // Finds the provider's sign-in; nullptr when the platform has none.
    using SignInProvider = std::function<std::shared_ptr<ISocialSignIn>()>;

    explicit SocialAccountBase(SignInProvider provider) : m_provider(std::move(provider)) {}

    std::string ID() const override;
    // The user's id as well (the providers give no display name here).
    std::string Name() const override { return ID(); }
    bool IsLoggedIn() const override;
    void Login(LoginCallback callback) override;
    void Init() override;
    void LogOut() override;

    ISocialSignIn* user() const { return m_user.get(); }

protected:
    framework::LifetimeWatch Watch() const { return m_lifetime.Watch(); }

private:
    SignInProvider m_provider;
    std::shared_ptr<ISocialSignIn> m_user;
    framework::LifetimeToken m_lifetime;
};

// The games-service account.
class GooglePlayAccount final : public SocialAccountBase {
public:
    using SocialAccountBase::SocialAccountBase;

    AccountType GetAccountType() const override {
        KESTROW_PATCHABLE(GooglePlayAccount, GetAccountType);
        return message::GOOGLEPLAY;
    }
    std::string LanguageID() const override {
        KESTROW_PATCHABLE(GooglePlayAccount, LanguageID);
        return "GOOGLEPLAY";
    }
    std::string imageStr() const override {
        KESTROW_PATCHABLE(GooglePlayAccount, imageStr);
        return "googleplay";
    }
};

// The social-network account: an already signed-in user answers at once; a sign-in in progress
// holds one pending callback, answered once with the outcome.
class FacebookAccount final : public SocialAccountBase {
public:
    // Turns the gateway's heartbeat on (the game is shown) or off (the provider's screens hide it).
    using GatewayHeartbeat = std::function<void(bool on)>;

    explicit FacebookAccount(SignInProvider provider, GatewayHeartbeat gatewayHeartbeat = nullptr)
        : SocialAccountBase(provider), m_gatewayHeartbeat(gatewayHeartbeat) {
        KESTROW_PATCHABLE_CONSTRUCTOR(FacebookAccount, provider, gatewayHeartbeat);
    }

    std::string Name() const override {
        KESTROW_PATCHABLE(FacebookAccount, Name);
        return m_name;
    }
    KESTROW_BASE_CALL(SocialAccountBase, Name)
    AccountType GetAccountType() const override {
        KESTROW_PATCHABLE(FacebookAccount, GetAccountType);
        return message::FACEBOOK;
    }
    std::string LanguageID() const override {
        KESTROW_PATCHABLE(FacebookAccount, LanguageID);
        return "FACEBOOK";
    }
    std::string imageStr() const override {
        KESTROW_PATCHABLE(FacebookAccount, imageStr);
        return "facebook";
    }
    void Login(LoginCallback callback) override;
    KESTROW_BASE_CALL(SocialAccountBase, Login)
    // Finds the provider's sign-in, whose screens pause the gateway's heartbeat while they hide
    // the game (a long sign-in must not cost the gateway session).
    void Init() override;
    KESTROW_BASE_CALL(SocialAccountBase, Init)

private:
    void Complete(bool result);

    GatewayHeartbeat m_gatewayHeartbeat;
    LoginCallback m_callback;
    std::string m_name;
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::app
