#pragma once
// The base of every handler of the local player's input records: one object per input type,
// bound to the player's handler controller, whose parts it acts on.

#include "battle/player/InputState.h"

namespace kestrow::battle {

class IMainPlayerCtrl;
class IMainPlayerMovement;
class MainPlayerInputHandlerController;
class MainPlayerState;
class PlayerActionBehaviour;
class PlayerSightBehaviour;

template <class T>
class InputHandler {
public:
    explicit InputHandler(T& controller) : inputHandlerController(controller) {}
    virtual ~InputHandler() = default;
    InputHandler(const InputHandler&) = delete;
    InputHandler& operator=(const InputHandler&) = delete;

    virtual void DoInput(const InputState& input) = 0;

protected:
    // The controller owns its factory, which owns the handlers.
    T& inputHandlerController;
};

class MainPlayerInputHandler : public InputHandler<MainPlayerInputHandlerController> {
public:
    using InputHandler::InputHandler;

    void DoInput(const InputState& /*input*/) override {}

protected:
    IMainPlayerMovement* moveBehaviour() const;
    PlayerActionBehaviour* actionBehaviour() const;
    PlayerSightBehaviour* sightBehaviour() const;
    IMainPlayerCtrl* mainPlayer() const;
    const MainPlayerState& playerState() const;
    // The record's value as T; none (and one error line naming the input) when it carries another.
    template <class T>
    const T* Payload(const InputState& input) const {
        const T* value = input.Value<T>();
        if (value == nullptr) {
            ReportWrongPayload(input);
        }
        return value;
    }

private:
    static void ReportWrongPayload(const InputState& input);
};

}  // namespace kestrow::battle
