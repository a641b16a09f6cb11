#pragma once
// Components and their callbacks. The order in which the engine calls them is documented at the top
// of engine/detail/World.cpp (the frame driver) and in ARCHITECTURE.md.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/detail/ComponentTypeIndex.h"

namespace kestrow::engine {

namespace detail {
struct ComponentPhases;
}

// Original -> copy, for the objects and components of one Instantiate call.
class InstantiateMap {
public:
    // The copy of `original` when it lies inside the copied tree, else `original` itself, so a
    // reference to something outside the template keeps pointing there.
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        T* target = original.Get();
        if (target == nullptr) {
            return original;
        }
        auto it = m_map.find(static_cast<const Object*>(target));
        if (it == m_map.end()) {
            return original;
        }
        return Handle<T>(static_cast<T*>(it->second));
    }
    void Add(const Object* original, Object* copy) { m_map[original] = copy; }

private:
    std::unordered_map<const Object*, Object*> m_map;
};

class Component : public Object {
public:
    ~Component() override;
    // A copy would belong to no object: Object::Instantiate makes new components of the same
    // classes and sets their registered fields.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    void SetName(std::string name);
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Disabled components get no Start/Update/FixedUpdate/LateUpdate. Changing it calls
    // OnEnable/OnDisable when the object is active in the hierarchy.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    Handle<Component> GetHandle() const { return Handle<Component>(const_cast<Component*>(this)); }

protected:
    Component() = default;

    // Engine callbacks, in order: Awake when the object is first active (even if the component is
    // disabled), OnEnable, Start once before the first Update, FixedUpdate per physics step, Update,
    // LateUpdate, OnDisable, OnDestroy (only for awakened components).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // A new component of this one's class, as its maker makes it, for a copy of a class the
    // template types do not hold (Object::Instantiate then copies only the enabled flag).
    // Components that can be copied so derive from Cloneable<T>; the default answers nullptr and
    // Instantiate of an object holding such a component throws.
    virtual std::unique_ptr<Component> MakeFresh() const { return nullptr; }
    // Called on each copy after the whole tree is copied, before any callback of the copy runs, so
    // handles into the template can be pointed at the copy.
    virtual void RemapReferences(const InstantiateMap& map) {}

private:
    friend class detail::World;
    friend struct detail::ComponentPhases;
    friend class GameObject;

    // The index of its own class for look-ups; set by MakeComponent, else when attached. First, so
    // it sits in Object's tail padding.
    detail::ComponentTypeIndex::Id m_typeId = detail::ComponentTypeIndex::kNone;
    GameObject* m_gameObject = nullptr;
    std::size_t m_slot = static_cast<std::size_t>(-1);      // index in the world's callback list
    std::size_t m_stepSlot = static_cast<std::size_t>(-1);  // index in its list of stepped ones
    std::uint8_t m_phases = 0xFF;  // the per-frame callbacks its class overrides; all when unknown
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_activeAndEnabled = false;
    bool m_receivesCallbacks = true;  // false for Transform
};

namespace detail {

// The per-frame callbacks (FixedUpdate, Update, LateUpdate) a component class overrides: the world
// steps only those, so the many components that override none cost no frame time. A class whose
// member cannot be inspected counts as overriding it.
struct ComponentPhases {
    static constexpr std::uint8_t kFixedUpdate = 1;
    static constexpr std::uint8_t kUpdate = 2;
    static constexpr std::uint8_t kLateUpdate = 4;

    template <class T>
    static constexpr std::uint8_t Of() {
        std::uint8_t phases = 0;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                      }) {
            phases |= kFixedUpdate;
        }
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; }) {
            phases |= kUpdate;
        }
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
                      }) {
            phases |= kLateUpdate;
        }
        return phases;
    }
    // Also the class index: a component made as a T is exactly a T.
    template <class T>
    static void Set(T& component) {
        static_cast<Component&>(component).m_phases = Of<T>();
        static_cast<Component&>(component).m_typeId = ComponentTypeIndex::Of<T>();
    }
};

}  // namespace detail

// A new component of type T, for GameObject::AddComponent and the template types.
template <class T, class... Args>
requires std::is_base_of_v<Component, T> std::unique_ptr<T> MakeComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    detail::ComponentPhases::Set(*component);
    return component;
}

// Lets Instantiate copy a component whose class is not a template type: the copy is a new,
// default-made Derived (the registered fields of a template type are what a copy takes).
//   class Spinner : public Cloneable<Spinner> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
protected:
    using Base::Base;
    std::unique_ptr<Component> MakeFresh() const override { return MakeComponent<Derived>(); }
};

}  // namespace kestrow::engine
