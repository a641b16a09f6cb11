#pragma once
// The bases of the local player's two state machines (actions and sight): a controller that holds
// the current and the previous state, and the states it switches between. The machine that owns
// the controller also owns its states; both end together, so the raw links between them never
// dangle.

#include <concepts>
#include <string>
#include <typeinfo>

#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/base/Errors.h"
#include "framework/base/ShortTypeName.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::battle {

class StateController;

class State {
public:
    explicit State(StateController* controller) : m_stateControler(controller) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void Enter() = 0;
    // Leaving the state (callers end the current state themselves before switching).
    virtual void Exist() = 0;
    virtual void Process() = 0;

protected:
    StateController* m_stateControler = nullptr;
};

class StateController {
public:
    explicit StateController(engine::Transform* transform);
    virtual ~StateController() = default;
    StateController(const StateController&) = delete;
    StateController& operator=(const StateController&) = delete;

    // The transform of the object the machine belongs to; empty once that object is gone.
    engine::Transform* transform() const { return m_transform.Get(); }
    State* currentState() const { return m_currentState; }
    State* lastState() const { return m_lastState; }

    // The given state becomes current and is entered; the old one is neither left nor processed
    // here. Throws ArgumentNullError without a state.
    virtual void SetState(State* state);

    // Steps the routine once per frame on the registry's task manager (for timed sub-steps).
    void StartCoroutine(framework::TaskPtr routine);

protected:
    State* m_currentState = nullptr;

private:
    engine::Handle<engine::Transform> m_transform;
    State* m_lastState = nullptr;
};

// A state bound to its value of T1 and to a controller of type T2.
template <class T1, class T2>
requires std::derived_from<T2, StateController>
class StateTemplate : public State {
public:
    StateTemplate(T1 state, StateController* controller) : State(controller), m_state(state) {}

    T1 state() const { return m_state; }

    // The controller as T2; none without one; InvalidCastError for a controller of another type.
    T2* stateController() const {
        if (m_stateControler == nullptr) {
            return nullptr;
        }
        auto* typed = dynamic_cast<T2*>(m_stateControler);
        if (typed == nullptr) {
            throw framework::InvalidCastError("Unable to cast object of type '" +
                                              framework::FullTypeName(typeid(*m_stateControler)) +
                                              "' to type '" + framework::FullTypeName(typeid(T2)) + "'.");
        }
        return typed;
    }

protected:
    T1 m_state;
};

}  // namespace kestrow::battle
