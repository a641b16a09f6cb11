#include "framework/events/CommonEventObserver.h"

#include <exception>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/FrameworkLog.h"

namespace kestrow::framework {

void EventObserverBase::Register(const DispatchableKey&, const Callback<>&) {
    throw NotImplementedError();
}
void EventObserverBase::RegisterTyped(const DispatchableKey&, const ErasedHandler&) {
    throw NotImplementedError();
}
void EventObserverBase::ClearAll() {
    throw NotImplementedError();
}

CommonEventObserver::~CommonEventObserver() {
    try {
        ClearAll();
    } catch (const std::exception& e) {
        // Only a key whose body type changed since it was recorded gets here.
        LogFrameworkError(std::string("event observer: ") + e.what());
    }
}

void CommonEventObserver::Bind(std::weak_ptr<EventManager> bus) {
    if (m_everBound) {
        return;
    }
    if (m_followsCurrent) {
        // What it registered went to the current bus: re-registered only if that was another.
        const auto followed = eventManager();
        m_followsCurrent = false;
        m_bus = std::move(bus);
        if (followed != nullptr && followed == eventManager()) {
            m_everBound = true;
            return;
        }
    } else {
        m_bus = std::move(bus);
    }
    auto live = eventManager();
    if (!live) {
        return;
    }
    m_everBound = true;
    for (const auto& [key, handler] : m_actions) {
        live->Register(key, handler);
    }
    for (const auto& [key, handler] : m_paramActions) {
        live->RegisterTyped(key, *handler);
    }
}

void CommonEventObserver::Register(const DispatchableKey& key, const Callback<>& handler) {
    if (auto bus = eventManager()) {
        bus->Register(key, handler);
    }
    m_actions.emplace_back(key, handler);
}

void CommonEventObserver::RegisterTyped(const DispatchableKey& key, const ErasedHandler& handler) {
    if (auto bus = eventManager()) {
        bus->RegisterTyped(key, handler);  // a body-type mismatch leaves nothing recorded
    }
    m_paramActions.emplace_back(key, handler.Clone());
}

void CommonEventObserver::ClearAll() {
    // Taken out first, so a handler list change made while unregistering cannot disturb the walk.
    auto actions = std::move(m_actions);
    m_actions.clear();
    for (const auto& [key, handler] : actions) {
        if (auto bus = eventManager()) {
            bus->UnRegister(key, handler);
        }
    }
    auto paramActions = std::move(m_paramActions);
    m_paramActions.clear();
    // A key whose body type changed must not keep the later records in the bus: undo them all
    // and report the first failure afterwards.
    std::exception_ptr firstError;
    for (const auto& [key, handler] : paramActions) {
        if (auto bus = eventManager()) {
            try {
                bus->UnRegisterTyped(key, *handler);
            } catch (...) {
                if (!firstError) {
                    firstError = std::current_exception();
                }
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

}  // namespace kestrow::framework
