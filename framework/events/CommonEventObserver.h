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
// owner drops them all with one ClearAll when it goes away.
class CommonEventObserver : public EventObserverBase {
public:
    CommonEventObserver() = default;
    CommonEventObserver(const CommonEventObserver&) = delete;
    CommonEventObserver& operator=(const CommonEventObserver&) = delete;
    // Undoes what is still recorded, so no handler outlives the owner that forgot ClearAll.
    ~CommonEventObserver() override;

    using IEventObserver::Register;
    void Register(const DispatchableKey& key, const Callback<>& handler) override;
    void RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) override;
    void ClearAll() override;

    // The bus, or null before the registry made it and after it was destroyed.
    static EventManager* eventManager() noexcept { return EventManager::instance(); }

    std::size_t RecordedCount() const noexcept { return m_actions.size() + m_paramActions.size(); }

private:
    std::vector<std::pair<DispatchableKey, Callback<>>> m_actions;
    std::vector<std::pair<DispatchableKey, std::unique_ptr<ErasedHandler>>> m_paramActions;
};

}  // namespace kestrow::framework
