#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "framework/events/EventManager.h"
#include "framework/events/IEventObserver.h"

namespace kestrow::framework {

// Fixes the shape of an observer; every operation is left to subclasses.
class EventObserverBase : public IEventObserver {
public:
    using IEventObserver::Register;
    void Register(const DispatchableKey& key, const Callback<>& handler) override;
    void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) override;
    void ClearAll() override;
};

// Registers handlers in the bus for one owner and remembers each registration, so the
// owner drops them all with one ClearAll when it goes away. It holds its bus weakly; one made
// before its owner knows the bus records what it is given and registers it all once bound.
class CommonEventObserver : public EventObserverBase {
public:
    // Follows the bus of the current registry at each call until it is bound: the observer of a
    // controller made and initialised by hand rather than registered.
    CommonEventObserver() : m_followsCurrent(true) {}
    explicit CommonEventObserver(std::weak_ptr<EventManager> bus)
        : m_bus(std::move(bus)), m_everBound(!m_bus.expired()) {}
    CommonEventObserver(const CommonEventObserver&) = delete;
    CommonEventObserver& operator=(const CommonEventObserver&) = delete;
    // Undoes what is still recorded, so no handler outlives the owner that forgot ClearAll.
    ~CommonEventObserver() override;

    using IEventObserver::Register;
    void Register(const DispatchableKey& key, const Callback<>& handler) override;
    void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) override;
    void ClearAll() override;

    // Binds an observer made without its bus; what it recorded meanwhile is registered now. A
    // bound observer keeps its bus.
    void Bind(std::weak_ptr<EventManager> bus);
    bool bound() const noexcept { return !m_bus.expired(); }

    std::size_t RecordedCount() const noexcept { return m_actions.size() + m_paramActions.size(); }

private:
    // The bus, or null before it is bound and after it was destroyed.
    std::shared_ptr<EventManager> eventManager() const noexcept {
        return m_followsCurrent ? EventManager::sharedInstance() : m_bus.lock();
    }

    std::weak_ptr<EventManager> m_bus;
    bool m_everBound = false;
    bool m_followsCurrent = false;
    std::vector<std::pair<DispatchableKey, Callback<>>> m_actions;
    std::vector<std::pair<DispatchableKey, std::unique_ptr<ErasedHandler>>> m_paramActions;
};

}  // namespace kestrow::framework
