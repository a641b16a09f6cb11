#pragma once

#include <type_traits>
// The engine component every object of the battle world carries: its data record, the
// components stepped before it each frame, and event registrations scoped to it. The world
// registry owns the entities by id and runs their frame, physics-step and late hooks.

#include <memory>
#include <string_view>
#include <vector>

#include "data/battle/EntityData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "framework/base/Callback.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/events/DispatchableKey.h"
#include "framework/events/EventManager.h"

namespace kestrow::battle {

// Stepped once per frame before its entity's own frame hook.
class IEntityComponent {
public:
    virtual ~IEntityComponent() = default;
    virtual void EntityUpdate() = 0;
};

class BattleEntity : public engine::Component {
public:
    BattleEntity();
    ~BattleEntity() override;

    virtual bool CanHit() { return false; }
    // Clears the components and registrations, then destroys the engine object.
    virtual void Destroy();
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    // The engine's destruction hook: removes nothing (only Destroy clears the registrations).
    void OnDestroy() override {}
    virtual engine::Transform* lockTransform() { return nullptr; }

    void EntityUpdate();
    void EntityFixedUpdate() { OnFixedUpdate(); }
    void EntityLateUpdate() { OnLateUpdate(); }

    // Kept in order of addition, once each.
    void AddComponent(std::shared_ptr<IEntityComponent> comp);
    void ClearComponents();
    std::size_t componentCount() const { return m_components.size(); }

    // The object's own active flag (its parents' flags are not read).
    bool IsActive() const { return gameObject().activeSelf(); }
    void SetIsActive(bool active) { gameObject().SetActive(active); }

    // The key of (data type, data id, name), read at each call.
    framework::DispatchableKey EntityKey(std::string_view eventName) const;
    void RegisterEntityEvent(std::string_view eventName, const framework::Callback<>& handler);
    // The table's typed names: a handler or send of another form than the event's row does not compile.
    template <class E>
    void RegisterEntityEvent(framework::EventId<E> id, const framework::Callback<>& handler) {
        static_assert(std::is_same_v<E, framework::NoBody>,
                      "the event's row carries a body: register a handler of it");
        RegisterEntityEvent(id.name, handler);
    }
    template <class T, class E>
    void RegisterEntityEventT(framework::EventId<E> id, const framework::Callback<const T&>& handler) {
        static_assert(std::is_same_v<E, T>, "the event's row carries another body type");
        RegisterEntityEventT<T>(id.name, handler);
    }
    template <class T, class E>
    void SendEntityEventT(framework::EventId<E> id, const T& param) const {
        static_assert(std::is_same_v<E, T>, "the event's row carries another body type");
        SendEntityEventT<T>(id.name, param);
    }
    template <class E>
    void SendEntityEvent(framework::EventId<E> id) const {
        static_assert(std::is_same_v<E, framework::NoBody>, "the event's row carries a body: send it");
        SendEntityEvent(id.name);
    }
    template <class T>
    void RegisterEntityEventT(std::string_view eventName, const framework::Callback<const T&>& handler) {
        eventObserver->RegisterT<T>(EntityKey(eventName), handler);
    }
    // An event whose body is an object holding a T (by value or by pointer): the handler gets the T.
    template <class T>
    void RegisterEntityEventOf(std::string_view eventName, const framework::Callback<const T&>& handler) {
        eventObserver->Register(
            EntityKey(eventName),
            framework::Callback<const framework::Body&>([handler](const framework::Body& body) {
                if (const T* value = framework::BodyOf<T>(body)) {
                    handler(*value);
                }
            }));
    }
    void RegisterCommonEvent(std::string_view eventName, const framework::Callback<>& handler);
    template <class T>
    void RegisterCommonEventT(std::string_view eventName, const framework::Callback<const T&>& handler) {
        eventObserver->RegisterT<T>(framework::DispatchableKey(eventName), handler);
    }
    void SendEntityEvent(std::string_view eventName) const;
    template <class T>
    void SendEntityEventT(std::string_view eventName, const T& param) const {
        if (auto* events = Events()) {
            events->SendT<T>(EntityKey(eventName).View(), param);
        }
    }

    // The world binds its client's bus when it adds the entity: the registrations made before
    // move there, and the entity's sends go there. Until then both use the bus of the client whose
    // engine holds the entity.
    void BindEvents(std::weak_ptr<framework::EventManager> bus);

    // The entity's data record, set by the subclass when it is initialised.
    std::shared_ptr<data::EntityData> data;
    std::unique_ptr<framework::CommonEventObserver> eventObserver;

private:
    framework::EventManager* Events() const;

    std::vector<std::shared_ptr<IEntityComponent>> m_components;
    std::weak_ptr<framework::EventManager> m_bus;
};

}  // namespace kestrow::battle
