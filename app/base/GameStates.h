#pragma once

#include <memory>
#include <optional>

namespace kestrow::app {

// The game states a service below the shell may ask for by id.
enum class GameStateId {
    Splash,
    Prepare,
    Login,
    MainUILoading,
    MainUI,
    GameplayLoading,
    Gameplay,
    ChooseProfession
};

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
    // The id of the current state (a derived state answers its base's); none for a state
    // without one or before the first state.
    virtual std::optional<GameStateId> currentStateId() const = 0;
    // Leaves a battle or its loading: back to the hall's loading (asking the gateway for the hall
    // snapshot while it is connected), or to the login; elsewhere nothing happens.
    virtual void ReturnToHallFromBattle(bool returnToLogin) = 0;

protected:
    ~IGameStates() = default;
};

using GameStatesHandle = std::weak_ptr<IGameStates>;

}  // namespace kestrow::app
