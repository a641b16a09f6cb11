#pragma once

#include <any>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "app/base/GameStates.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class GameManager;

// One state of the game's top level. Each state type has one instance, kept by the entry
// component for its life, so a state's fields survive between visits.
class AbstractState {
public:
    virtual ~AbstractState() = default;
    virtual void Enter(std::span<const std::any> param) = 0;
    virtual void Update() {}
    virtual void PhysicsUpdate() {}
    virtual void LateFrameUpdate() {}
    virtual void Leave() {}
    // The login flow's return to the login state while this state is current; most states
    // ignore it.
    virtual void ReturnToLogin() {}
    // The battle and battle-loading states say so; the entry component reads it after Enter.
    virtual bool IsBattle() const { return false; }
    virtual bool IsBattleOrLoadingBattle() const { return IsBattle(); }
    // The clock time the next frame is wanted at, when that may come before the frame period is
    // over: a headless client has nothing to show between the frames of a loading screen. None:
    // paced by the frame rate. Read after the frame's updates.
    virtual std::optional<double> NextFrameAt() const { return std::nullopt; }
    // For the log line of each change; empty: the type's name.
    virtual std::string_view Name() const { return {}; }
    // The id of the states services may ask for (a subclass keeps its base's); none for others.
    virtual std::optional<GameStateId> Id() const { return std::nullopt; }

    // The entry component that made the state (and keeps it for its life) and the registry it
    // runs with, handed in when it is made.
    void SetOwner(GameManager& entry, framework::Context context) {
        m_owner = &entry;
        m_context = std::move(context);
    }

protected:
    GameManager* entry() const { return m_owner; }
    const framework::Context& context() const { return m_context; }

private:
    GameManager* m_owner = nullptr;
    framework::Context m_context;
};

}  // namespace kestrow::app
