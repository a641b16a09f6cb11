#pragma once

#include <any>
#include <span>

#include "app/states/AbstractState.h"

namespace kestrow::app {

// The state in which the hall data proxies are made afresh and the login sequence runs: it
// waits for the player login, asks for the hall snapshot and chooses the next state.
class LoginState : public AbstractState {
public:
    // Controller group of the login screen.
    static constexpr int UI_GROUP = 3;

    void Enter(std::span<const std::any> param) override;
    void Leave() override;

    void OnLoginSuccess();
    void OnInfoSync();
};

// Loads the hall behind the loading screen, then enters the hall (or returns to login when that
// was asked meanwhile).
class MainUILoadingState : public AbstractState {
public:
    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    // Honoured when loading ends.
    void ReturnToLogin() { m_returnToLogin = true; }
    bool returnToLoginAsked() const { return m_returnToLogin; }

private:
    void LoadHall();
    bool m_returnToLogin = false;
};

// The hall itself: opens the home screens and waits for the signal to go into a battle.
class MainUIState : public AbstractState {
public:
    void Enter(std::span<const std::any> param) override;
    void Leave() override;
};

// The clean-up steps run when the hall or a battle is left.
struct ClearState {
    static void DisconnectHall();
    static void ClearMainUI(AbstractState* state);
    static void ClearBattle();
    static void ClearBattle(AbstractState* state);
    static void ReturnToHallFromBattle(bool returnToLogin);
};

}  // namespace kestrow::app
