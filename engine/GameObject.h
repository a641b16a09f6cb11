#pragma once
// Scene objects: a name, a tag, a layer, own and effective activation, a transform and components.
// The engine owns every scene object; code elsewhere keeps a Handle<GameObject>.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace kestrow::engine {

class Engine;

class Scene;

// Layer numbers 0..31 and their names; masks are bit sets of layers.
struct LayerMask {
    static constexpr int kDefault = 0;
    static constexpr int kUI = 5;
    // The layer's number, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for unnamed layers.
    static std::string LayerToName(int layer);
    // Names a layer for the current engine (layers 0..31).
    static void SetLayerName(int layer, std::string name);
    static int GetMask(std::initializer_list<std::string_view> names);
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object in the active scene, or under `parent` (local placement identity).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // A template: an object outside every scene that never runs callbacks; Instantiate copies it
    // into the scene. Templates live until destroyed or until the engine shuts down.
    static GameObject& CreateTemplate(std::string name);

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // The engine whose scenes hold the object.
    Engine& engine() const;
    const std::string& tag() const { return m_tag; }
    // A new tag may make or unmake the main camera: counted with the camera changes.
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    // Active and every ancestor active (a template and its children are never active in the hierarchy).
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Calls Awake/OnEnable or OnDisable on every component whose effective state changes, this
    // object first, then its children depth-first in sibling order.
    void SetActive(bool active);
    bool isTemplate() const { return m_isTemplate; }

    Transform& transform() const { return *m_transform; }
    Scene* scene() const { return m_scene; }

    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(MakeComponent<T>(std::forward<Args>(args)...)));
    }
    // Attaches a component made elsewhere; Awake/OnEnable run now when the object is active.
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        const auto asked = detail::ComponentTypeIndex::Of<T>();
        for (const auto& c : m_components) {
            if (T* t = As<T>(c.get(), asked); t != nullptr) {
                return t;
            }
        }
        return nullptr;
    }
    // Calls f(Component&) for each component in order, without a list (per-frame callers).
    template <class F>
    void ForEachComponent(F&& f) const {
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            if (m_components[i]) {
                f(*m_components[i]);
            }
        }
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        const auto asked = detail::ComponentTypeIndex::Of<T>();
        for (const auto& c : m_components) {
            if (T* t = As<T>(c.get(), asked); t != nullptr) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object, then its descendants depth-first; inactive objects only with includeInactive
    // (this object itself is searched even when inactive).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    std::size_t componentCount() const { return m_components.size(); }
    // Changes whenever a component is added or removed, so lookups over the list can be cached.
    std::uint32_t componentVersion() const { return m_componentVersion; }
    // Changes whenever any object of this one's world is made, destroyed, reparented or
    // reordered, or gains or loses a component: a search below an object can be kept until then.
    std::uint64_t hierarchyVersion() const;
    Component& GetComponentAt(std::size_t index) const { return *m_components.at(index); }

    Handle<GameObject> GetHandle() const { return Handle<GameObject>(const_cast<GameObject*>(this)); }

    // An active object by name, or by path "Root/Child/Leaf" from a root; nullptr when none.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class detail::World;
    friend class Transform;
    friend class Component;

    GameObject(detail::World& world, std::string name);

    template <class T, class Visit>
    void VisitDown(bool includeInactive, Visit&& visit) const;
    // The component as a T when its class answers the look-up `asked` (its index of T), else
    // nullptr: a cast only for a class met the first time and for a T the component reaches only
    // sideways or through a virtual base. The sanitizer's own check of the downcast is left out:
    // the index holds what a checked cast answered, and that check was what a hit still cost there.
    template <class T>
    __attribute__((no_sanitize("vptr"))) static T* As(Component* c, detail::ComponentTypeIndex::Id asked) {
        if (c == nullptr || !detail::ComponentTypeIndex::Answers(
                                c->m_typeId, asked, [c] { return dynamic_cast<T*>(c) != nullptr; })) {
            return nullptr;
        }
        if constexpr (requires { static_cast<T*>(c); }) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    detail::World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_isTemplate = false;
    bool m_dontDestroyOnLoad = false;
    Scene* m_scene = nullptr;
    Transform* m_transform = nullptr;  // m_components[0]
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint32_t m_componentVersion = 0;
    std::size_t m_worldIndex = 0;
};

// ---- templates ----

template <class T, class Visit>
void GameObject::VisitDown(bool includeInactive, Visit&& visit) const {
    // Depth-first over a stack of transforms; stops when visit returns false.
    std::vector<const Transform*> stack{m_transform};
    const auto asked = detail::ComponentTypeIndex::Of<T>();
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        // The object itself obeys the same rule: an inactive one answers only with includeInactive.
        if (!includeInactive && !go.activeInHierarchy()) {
            continue;
        }
        for (const auto& c : go.m_components) {
            if (T* typed = As<T>(c.get(), asked); typed != nullptr) {
                if (!visit(typed)) {
                    return;
                }
            }
        }
        const auto& children = t->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(*it);
        }
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDown<T>(includeInactive, [&](T* c) {
        found = c;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDown<T>(includeInactive, [&](T* c) {
        out.push_back(c);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) {
            continue;
        }
        if (T* c = go.GetComponent<T>()) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) {
            continue;
        }
        for (T* c : go.GetComponents<T>()) {
            out.push_back(c);
        }
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return m_gameObject->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentsInChildren<T>(includeInactive);
}

namespace detail {
// Roots of every loaded scene, in scene order then sibling order (templates excluded).
std::vector<GameObject*> AllRootObjects();
Component& InstantiateComponent(const Component& original, Transform* parent, bool instantiateInWorldSpace);
}  // namespace detail

template <class T>
requires std::is_base_of_v<Component, T> T& Object::Instantiate(const T& original, Transform* parent,
                                                                bool instantiateInWorldSpace) {
    return static_cast<T&>(detail::InstantiateComponent(original, parent, instantiateInWorldSpace));
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (GameObject* root : detail::AllRootObjects()) {
        if (!includeInactive && !root->activeInHierarchy()) {
            continue;
        }
        if (T* c = root->GetComponentInChildren<T>(includeInactive)) {
            return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* root : detail::AllRootObjects()) {
        if (!includeInactive && !root->activeInHierarchy()) {
            continue;
        }
        for (T* c : root->GetComponentsInChildren<T>(includeInactive)) {
            out.push_back(c);
        }
    }
    return out;
}

// Shows or hides an object that may be absent.
inline void SetShown(GameObject* obj, bool shown) {
    if (obj != nullptr) {
        obj->SetActive(shown);
    }
}

}  // namespace kestrow::engine
