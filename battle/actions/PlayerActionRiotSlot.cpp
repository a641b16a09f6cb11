/*
 * Runs one shield state at a time: Set swaps it, Process steps it, and the queries read it, all
 * through a pointer this class never deletes.
 */
#include "battle/actions/PlayerActionRiotSlot.h"

#include "battle/actions/PlayerActionSkillStates.h"
#include "battle/actions/PlayerActionStateFactory.h"

namespace kestrow::battle {

void PlayerActionRiotSlot::Set(EActionState state, PlayerActionStateFactory* factory) {
    if (m_state != nullptr) {
        // The old state leaves before the next is fetched, so setting the same state again exits
        // and re-enters it.
        m_state->Exist();
    }
    m_state = factory != nullptr ? factory->GetState(state) : nullptr;
    if (m_state != nullptr) {
        m_state->Enter();
    }
}

void PlayerActionRiotSlot::Process() {
    if (m_state != nullptr) {
        m_state->Process();
    }
}

EActionState PlayerActionRiotSlot::actionState() const {
    return m_state != nullptr ? m_state->state() : EActionState::None;
}

bool PlayerActionRiotSlot::preCast() const {
    // An empty slot or another state fails the cast and answers false.
    const auto* riot = dynamic_cast<const PlayerActionHoldRiot*>(m_state);
    return riot != nullptr && riot->holdSubState() == EHoldSkillSubState::preCast;
}

bool PlayerActionRiotSlot::hold() const {
    const auto* riot = dynamic_cast<const PlayerActionHoldRiot*>(m_state);
    return riot != nullptr && riot->holdSubState() == EHoldSkillSubState::hold;
}

}  // namespace kestrow::battle
