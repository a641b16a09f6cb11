#pragma once
// Base of everything the engine owns and hands out handles to (scene objects and components).

#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine {

class GameObject;
class Transform;
class Component;

namespace detail {
class World;
}

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    int GetInstanceID() const { return m_instanceId; }
    // True once Destroy was called (the object lives on until the end of the frame) or it is gone.
    bool IsDestroyRequested() const { return m_destroyRequested; }

    // Destroys the object at the end of the frame (after `delay` seconds of game time when > 0).
    // Destroying a scene object destroys its components and its children.
    static void Destroy(Object* object, float delay = 0.0f);
    static void Destroy(const Handle<Object>& object, float delay = 0.0f) { Destroy(object.Get(), delay); }
    // Destroys at once, calling OnDisable and OnDestroy before it returns.
    static void DestroyImmediate(Object* object);
    static void DestroyImmediate(const Handle<Object>& object) { DestroyImmediate(object.Get()); }
    // Keeps the object's root (a scene object, or the object of a component) across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // Deep copy of a tree. The copy is named after the original with "(Clone)" appended; with a
    // parent it keeps the original's local placement unless instantiateInWorldSpace is set.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool instantiateInWorldSpace = false);
    static GameObject& Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // Copies the component's whole object and returns the matching component of the copy.
    template <class T>
    requires std::is_base_of_v<Component, T>
    static T& Instantiate(const T& original, Transform* parent = nullptr,
                          bool instantiateInWorldSpace = false);

    // First / all live components of type T in the loaded scenes (templates excluded).
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    Object();

    const std::shared_ptr<detail::HandleBlock>& HandleBlock() const { return m_handleBlock; }

private:
    friend class detail::World;
    template <class T>
    friend class Handle;

    std::shared_ptr<detail::HandleBlock> m_handleBlock;
    int m_instanceId;
    bool m_destroyRequested = false;
};

template <class T>
Handle<T>::Handle(T* object) {
    if (object != nullptr) {
        m_block = static_cast<const Object*>(object)->m_handleBlock;
    }
}

}  // namespace kestrow::engine
