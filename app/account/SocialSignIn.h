#pragma once
// One provider's sign-in (the games service, the social network): what the account kinds need of
// a platform SDK. The desktop one signs a configured identity in; tests script their own.

#include <functional>
#include <string>

namespace kestrow::app {

enum class SignInResult { Success, Failed, Cancelled };

class ISocialSignIn {
public:
    using Completion = std::function<void(SignInResult)>;

    virtual ~ISocialSignIn() = default;
    virtual bool IsSignedIn() const = 0;
    // The signed-in user's id; empty while signed out.
    virtual std::string UserId() const = 0;
    // The user's profile name, when the provider has one.
    virtual std::string DisplayName() const { return {}; }
    // Calls `done` once, on the main thread, with the outcome (never, when the provider hangs).
    virtual void SignIn(Completion done) = 0;
    virtual void SignOut() = 0;
    // The provider calls `handler` with false while its own screens hide the game and with true
    // when the game shows again. A provider without such screens never calls it.
    using VisibilityHandler = std::function<void(bool shown)>;
    virtual void SetVisibilityHandler(VisibilityHandler /*handler*/) {}
};

// A desktop run's provider: signs the configured identity in at once; with no identity configured
// every sign-in fails.
class DesktopSignIn final : public ISocialSignIn {
public:
    explicit DesktopSignIn(std::string identity, std::string displayName = {})
        : m_identity(std::move(identity)), m_displayName(std::move(displayName)) {}

    bool IsSignedIn() const override { return m_signedIn; }
    std::string UserId() const override { return m_signedIn ? m_identity : std::string(); }
    std::string DisplayName() const override { return m_signedIn ? m_displayName : std::string(); }
    void SignIn(Completion done) override {
        m_signedIn = !m_identity.empty();
        done(m_signedIn ? SignInResult::Success : SignInResult::Failed);
    }
    void SignOut() override { m_signedIn = false; }

private:
    std::string m_identity;
    std::string m_displayName;
    bool m_signedIn = false;
};

}  // namespace kestrow::app
