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
    if (auto* facade = framework::GameFacade::instance()) {
        facade->StartTask(std::move(routine));
    }
}

}  // namespace kestrow::battle
