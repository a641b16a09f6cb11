#pragma once
// The handler of each input type, one object each, all bound to the same controller. Types
// without a handler are dropped by the controller.

#include <array>
#include <memory>

#include "battle/player/MainPlayerInputHandler.h"

namespace kestrow::battle {

class InputHandlerFactory {
public:
    static constexpr std::size_t kInputTypeCount = 34;

    explicit InputHandlerFactory(MainPlayerInputHandlerController& controller);

    // None for a type without a handler.
    MainPlayerInputHandler* GetInputHandler(EInputType type) const;
    // Puts (or replaces) the handler of a type: the weapon and skill controls add theirs.
    void Register(EInputType type, std::unique_ptr<MainPlayerInputHandler> handler);

private:
    std::array<std::unique_ptr<MainPlayerInputHandler>, kInputTypeCount> m_inputHandlers;
};

}  // namespace kestrow::battle
