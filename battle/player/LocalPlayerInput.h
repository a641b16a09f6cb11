#pragma once
// The local player's input: the queued records of each frame and physics step through its
// handlers, the speed vault a runner at an active vault trigger starts, and the aim-mode changes
// the HUD asks for. Made with the machines and the handlers, which it owns.

#include <memory>
#include <vector>

#include "battle/player/InputState.h"
#include "data/battle/PlayerData.h"
#include "framework/base/LifetimeToken.h"

namespace kestrow::battle {

class InputManager;
class JumpTriggerManager;
class MainPlayerInputHandlerController;
class MainPlayerState;
class PlayerActionBehaviour;
class PlayerSightBehaviour;

class LocalPlayerInput final {
public:
    // What the part drives; every pointer may be none (a player without a queue, machines or a
    // map with vault triggers), `state` outlives the part.
    struct Parts {
        InputManager* queue = nullptr;
        std::unique_ptr<MainPlayerInputHandlerController> handlers;
        PlayerActionBehaviour* action = nullptr;
        PlayerSightBehaviour* sight = nullptr;
        const MainPlayerState* state = nullptr;
        JumpTriggerManager* triggers = nullptr;
        framework::LifetimeWatch triggersAlive;
    };

    // Throws ArgumentNullError without the handlers or the state.
    explicit LocalPlayerInput(Parts parts);
    ~LocalPlayerInput();

    // The frame's aim turns, through the handlers.
    void Update();
    // The physics step's records, then the speed vault.
    void FixedUpdate();
    void HandleInput(const std::vector<InputState>& inputs);
    // Vaults an idle runner standing at the active vault trigger.
    void UISpeedVault();
    // None cancels a pending change, NormalMode leaves sight mode, SightMode enters it.
    void UIChangeAimMode(data::EAimMode mode);
    // Drops every queued record: a revived player starts from none.
    void Clear();

    MainPlayerInputHandlerController& handlers() const { return *m_parts.handlers; }

private:
    Parts m_parts;
};

}  // namespace kestrow::battle
