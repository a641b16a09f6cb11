#include "battle/player/State.h"

#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

StateController::StateController(engine::Transform* transform) : m_transform(transform) {}

void StateController::SetState(State* state) {
    if (state == nullptr) {
        throw framework::ArgumentNullError("state");
    }
    m_lastState = m_currentState;
    m_currentState = state;
    state->Enter();
}

void StateController::StartCoroutine(framework::TaskPtr routine) {
    // The machine's client is the one whose scene holds the object it belongs to.
    const engine::Transform* owner = transform();
    if (framework::GameFacade* registry =
            owner != nullptr ? framework::ContextOf(*owner).registryOrNull() : nullptr) {
        registry->StartTask(std::move(routine));
    }
}

}  // namespace kestrow::battle
