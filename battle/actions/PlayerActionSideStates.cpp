/*
 * Steps the exit fire and the free fall and answers what each is doing. The fall's pointer stays
 * set after the first fall, so its own state, not the pointer, tells whether one is under way.
 */
#include "battle/actions/PlayerActionSideStates.h"

#include "battle/actions/PlayerActionStateFactory.h"
#include "battle/actions/PlayerActionStates.h"

namespace kestrow::battle {

void PlayerActionSideStates::Process() {
    if (m_exitFire != nullptr) {
        m_exitFire->Process();
    }
    if (m_freeFall != nullptr) {
        m_freeFall->Process();
    }
}

void PlayerActionSideStates::BeginFreeFall(PlayerActionStateFactory& factory) {
    if (m_freeFall == nullptr) {
        // The cast relies on the factory keeping a PlayerActionFreeFall under this key. Enter runs
        // for the first fall only.
        m_freeFall = static_cast<PlayerActionFreeFall*>(factory.GetState(EActionState::FreeFall));
        m_freeFall->Enter();
    }
    m_freeFall->BeginFreeFall();
}

float PlayerActionSideStates::exitFirePercent() const {
    return m_exitFire != nullptr ? m_exitFire->GetProcessValue() : 0.0f;
}

bool PlayerActionSideStates::canFreeFall() const {
    return m_freeFall == nullptr || m_freeFall->state() == EFallState::None;
}

bool PlayerActionSideStates::freeFalling() const {
    return m_freeFall != nullptr && m_freeFall->state() != EFallState::None;
}

}  // namespace kestrow::battle
