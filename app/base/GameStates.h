#pragma once

#include <memory>

namespace kestrow::app {

// The game states a service below the shell may ask for by id.
enum class GameStateId { Splash, Prepare, Login, MainUILoading, MainUI, GameplayLoading, Gameplay };

// What services below the shell ask of the game's state machine; the entry component answers.
// Services get it as a handle when they are made (empty once the entry component is gone) and
// never reach the states themselves.
class IGameStates {
public:
    virtual bool isInBattleOrLoadingBattle() const = 0;
    // The hall state (or one derived from it) is the current state.
    virtual bool isInHall() const = 0;
    // The battle state (or one derived from it) is the current state.
    virtual bool isInBattle() const = 0;
    // Back to the login state from where the client is: the login state is entered afresh, a
    // hall still loading finishes first, the hall is cleaned up; elsewhere nothing happens.
    virtual void ReturnToLogin() = 0;
    virtual void ChangeGameState(GameStateId id, bool force = false, bool immediately = true) = 0;
    // Leaves a battle or its loading: from the loading always towards the hall; from the battle to
    // the login state when `returnToLogin`, else to the hall. Elsewhere nothing happens.
    virtual void ReturnToHallFromBattle(bool returnToLogin) { static_cast<void>(returnToLogin); }

protected:
    ~IGameStates() = default;
};

using GameStatesHandle = std::weak_ptr<IGameStates>;

}  // namespace kestrow::app
