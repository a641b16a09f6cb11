/*
 * Steps an entity's components and then its own frame hook, and keys its events by data type and
 * id, so that a send reaches the handlers registered for that entity. Handlers are registered
 * through eventObserver, while sends go straight to the bus.
 */
#include "battle/session/BattleEntity.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

BattleEntity::BattleEntity() : eventObserver(std::make_unique<framework::CommonEventObserver>()) {}

BattleEntity::~BattleEntity() = default;

void BattleEntity::Destroy() {
    ClearComponents();
    engine::Object::Destroy(&gameObject());
}

void BattleEntity::EntityUpdate() {
    // A component that throws ends the step here; the walk reports it.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // Indexed with the size read anew each round, so a component may add another during the
        // step; it is stepped in the same frame.
        m_components[i]->EntityUpdate();
    }
    OnUpdate();
}

void BattleEntity::AddComponent(std::shared_ptr<IEntityComponent> comp) {
    if (comp && std::find(m_components.begin(), m_components.end(), comp) == m_components.end()) {
        m_components.push_back(std::move(comp));
    }
}

void BattleEntity::ClearComponents() {
    m_components.clear();
    eventObserver->ClearAll();
}

// Without data the key falls back to the none type and id 0, so set `data` before registering, or
// later sends will use another key.
framework::DispatchableKey BattleEntity::EntityKey(std::string_view eventName) const {
    const int type = data ? data->type() : data::kEntityTypeNone;
    const int id = data ? data->id : 0;
    return framework::DispatchableKey(type, id, eventName);
}

void BattleEntity::RegisterEntityEvent(std::string_view eventName, const framework::Callback<>& handler) {
    eventObserver->Register(EntityKey(eventName), handler);
}

void BattleEntity::RegisterCommonEvent(std::string_view eventName, const framework::Callback<>& handler) {
    eventObserver->Register(framework::DispatchableKey(eventName), handler);
}

void BattleEntity::BindEvents(std::weak_ptr<framework::EventManager> bus) {
    // The first live bus stays; another is taken only once that one has expired.
    if (!m_bus.expired() || bus.expired()) {
        return;
    }
    m_bus = bus;
    eventObserver->Bind(std::move(bus));
}

framework::EventManager* BattleEntity::Events() const {
    if (auto bus = m_bus.lock()) {
        return bus.get();  // the registry keeps it
    }
    return framework::ContextOf(*this).events();
}

void BattleEntity::SendEntityEvent(std::string_view eventName) const {
    if (auto* events = Events()) {
        events->Send(EntityKey(eventName).View());
    }
}

}  // namespace kestrow::battle
