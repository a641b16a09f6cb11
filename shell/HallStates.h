#pragma once
// The hall's game states: its loading (the hall's screens made, then the start-up table's hall
// rows) and the hall itself, with the clean-up steps run when the hall or a battle is left.

#include <cstdint>

#include <any>
#include <memory>
#include <optional>
#include <span>

#include "framework/tasks/Routine.h"
#include "net/manager/EConnection.h"
#include "shell/AbstractState.h"
#include "shell/LoginState.h"

namespace kestrow::app {

class ResourceManager;

// Loads the hall behind the loading screen, then enters the hall (or returns to login when that
// was asked meanwhile).
class MainUILoadingState : public AbstractState {
public:
    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    std::string_view Name() const override { return "MainUILoadingState"; }
    // Its steps wait for the bar: the next frame comes when the bar arrives, at once while it
    // stands.
    std::optional<double> NextFrameAt() const override;
    std::optional<GameStateId> Id() const override { return GameStateId::MainUILoading; }
    // Honoured when loading ends.
    void ReturnToLogin() override { m_returnToLogin = true; }
    bool returnToLoginAsked() const { return m_returnToLogin; }

private:
    // The preload of the hall's bundles, the hall modules in catalogue order, then the hall (or
    // the login asked for meanwhile).
    framework::Routine LoadHall(std::shared_ptr<ResourceManager> loader, std::uint64_t entry);
    bool m_returnToLogin = false;
    // Counts the entries, so the loading of an earlier one never changes the state of a later one.
    std::uint64_t m_entry = 0;
};

// The hall itself: opens the home screens and waits for the signal to go into a battle.
class MainUIState : public AbstractState {
public:
    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    std::string_view Name() const override { return "MainUIState"; }
    std::optional<GameStateId> Id() const override { return GameStateId::MainUI; }
    // Shows the asset wait indicator while the asset loader loads, and hides it after.
    void Update() override;
    void ReturnToLogin() override;
};

// The connection a Lua proxy made while `current` is the game state uses: the gateway in the hall
// and hall loading states, the gameplay connection otherwise (none included).
net::EConnection ConnectionForLuaProxy(const AbstractState* current);

// The clean-up steps run when the hall or a battle is left.
struct ClearState {
    static void DisconnectHall();
    static void ClearMainUI(AbstractState* state);
    static void ClearBattle();
    static void ClearBattle(AbstractState* state);
    static void ReturnToHallFromBattle(bool returnToLogin);
};

}  // namespace kestrow::app
