#pragma once

#include <memory>

#include "framework/base/LifetimeToken.h"

namespace kestrow::engine {
class Component;
class Engine;
}  // namespace kestrow::engine

namespace kestrow::framework {

class GameFacade;
class EventManager;
class IFrameTime;
class TaskManager;

// What an object the registry holds works with: its own client's registry, and typed access to
// what every game object uses (the event bus, the task manager, proxies, managers and services
// by type, the engine of its client and its frame times). The registry gives it to every proxy, controller,
// mediator and view it registers, before their OnInit; an object that is not registered holds an empty one.
// It never goes to a process-wide slot, so two clients in one process stay apart.
//
// The typed members are defined at the end of framework/registry/GameFacade.h; declared inline, so
// that a file using one without that header fails to compile ("not defined") rather than to link
// once it is built alone.
class Context {
public:
    Context() noexcept = default;
    // `alive` watches the registry: a context kept past it reads empty.
    Context(GameFacade& registry, LifetimeWatch alive) noexcept
        : m_registry(&registry), m_alive(std::move(alive)) {}

    bool valid() const noexcept { return m_registry != nullptr && !m_alive.Expired(); }
    explicit operator bool() const noexcept { return valid(); }
    bool SameRegistry(const Context& other) const noexcept {
        return registryOrNull() == other.registryOrNull();
    }

    // Throws InvalidOperationError "The object is not registered" when empty.
    inline GameFacade& registry() const;
    // The registry, or nullptr when empty.
    GameFacade* registryOrNull() const noexcept { return valid() ? m_registry : nullptr; }

    // Each nullptr when empty or once the registry has dropped it.
    inline EventManager* events() const;
    inline TaskManager* tasks() const;
    inline engine::Engine* engine() const;
    // The client's frame times (framework/registry/FrameTime.h); all 0 when empty.
    inline const IFrameTime& frameTime() const;

    // The proxy registered under T, the manager T (Manager<T>), the service T (Singleton<T>) or
    // the live component T (SingletonBehaviour<T>), whichever T is; nullptr when there is none.
    template <class T>
    inline T* get() const;
    template <class T>
    inline T* proxy() const;
    // For holders that keep it: reads empty once the registry has dropped it.
    template <class T>
    inline std::weak_ptr<T> proxyHandle() const;
    template <class T>
    inline std::weak_ptr<T> managerHandle() const;
    template <class T>
    inline std::shared_ptr<T> sharedManager() const;

private:
    GameFacade* m_registry = nullptr;
    LifetimeWatch m_alive;
};

// The context of the client whose engine holds `component`'s scene object: for scene components
// the registry does not hold (widgets, battle components). Empty when that engine has no registry.
Context ContextOf(const engine::Component& component);
Context ContextOf(engine::Engine& engine);

}  // namespace kestrow::framework
