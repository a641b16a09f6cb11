#pragma once
// The riot shield's slot beside the machine's main one: it holds one state of its own (idle,
// raised and held, or dropped), stepped after the main slot's.

#include "battle/player/PlayerActionBehaviour.h"

namespace kestrow::battle {

class PlayerActionStateBase;
class PlayerActionStateFactory;

class PlayerActionRiotSlot {
public:
    // Leaves the slot's state (when there is one) and enters the factory's `state`; with no
    // factory the slot is left empty.
    void Set(EActionState state, PlayerActionStateFactory* factory);
    void Process();

    // None before the first reset.
    PlayerActionStateBase* state() const { return m_state; }
    EActionState actionState() const;
    bool preCast() const;
    bool hold() const;
    bool drop() const { return actionState() == EActionState::CancelUseRiot; }

private:
    PlayerActionStateBase* m_state = nullptr;
};

}  // namespace kestrow::battle
