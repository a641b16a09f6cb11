#pragma once

#include "framework/tasks/Routine.h"
#include "shell/AbstractState.h"

namespace kestrow::app {

// The state in which the hall data proxies are made afresh and the login sequence runs: it
// waits for the player login, asks for the hall snapshot and chooses the next state
// (shell/HallStates.cpp).
class LoginState : public AbstractState {
public:
    static constexpr int UI_GROUP = 3;  // the controller group of the login screen

    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    // Enters the login state afresh, every connection closed.
    void ReturnToLogin() override;
    std::string_view Name() const override { return "LoginState"; }
    // Nothing waits for its bar; its waits are for the servers' replies and the guest box growing
    // in, so its frames come at a loopback reply's pace, a silent server costing frames at a rate
    // bounded all the same.
    std::optional<double> NextFrameAt() const override;
    static constexpr double kFramePeriod = 0.005;
    std::optional<GameStateId> Id() const override { return GameStateId::Login; }

    void OnLoginSuccess();
    void OnInfoSync();
    // The account must still choose its first profession, or its novice path.
    static bool NeedsProfessionChoice();

private:
    // The account connection and, with a stored account, its login; else the login screen.
    framework::Routine AccountLogin();
};

}  // namespace kestrow::app
