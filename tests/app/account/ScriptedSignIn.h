/*
 * Stands in for a sign-in provider: SignIn() counts the call and, by the mode set beforehand,
 * either answers at once through Answer() or keeps the callback in held.
 */
#pragma once

#include <string>
#include <utility>

#include "app/account/SocialSignIn.h"

namespace kestrow::testing {

using app::ISocialSignIn;
using app::SignInResult;

// A provider whose next sign-in succeeds, fails, is cancelled or never answers (a time-out);
// a held answer can be given later.
class ScriptedSignIn final : public ISocialSignIn {
public:
    enum class Mode { Succeed, Fail, Cancel, Hang };

    explicit ScriptedSignIn(std::string identity, std::string name = {})
        : identity(std::move(identity)), name(std::move(name)) {}

    bool IsSignedIn() const override { return signedIn; }
    // The identity and the name can be read only while signed in; otherwise both come back empty.
    std::string UserId() const override { return signedIn ? identity : std::string(); }
    std::string DisplayName() const override { return signedIn ? name : std::string(); }
    void SignIn(Completion done) override {
        ++signIns;
        switch (mode) {
            case Mode::Succeed:
                Answer(done, SignInResult::Success);
                break;
            case Mode::Fail:
                Answer(done, SignInResult::Failed);
                break;
            case Mode::Cancel:
                Answer(done, SignInResult::Cancelled);
                break;
            case Mode::Hang:
                // Nothing is called and signedIn stays as it was until a test passes held to
                // Answer(). A second hanging sign-in replaces the first callback.
                held = std::move(done);
                break;
        }
    }
    void SetVisibilityHandler(VisibilityHandler handler) override { visibility = std::move(handler); }
    void SignOut() override {
        ++signOuts;
        signedIn = false;
    }
    void Answer(const Completion& done, SignInResult result) {
        // The state changes before the callback runs, so a callback that reads UserId() sees the
        // new state. Any result but Success leaves the provider signed out.
        signedIn = result == SignInResult::Success;
        done(result);
    }

    Mode mode = Mode::Succeed;
    std::string identity;
    std::string name;
    bool signedIn = false;
    int signIns = 0;
    int signOuts = 0;
    Completion held;
    VisibilityHandler visibility;
};

}  // namespace kestrow::testing
