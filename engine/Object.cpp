/*
 * Gives every object an instance id and a handle block at construction, and passes destruction and
 * copying on to the current engine's world. The block is shared with the handles made from the
 * object, and its target leads back to it. Since a block can outlive its object, the target has to
 * be cleared by the time the object is gone.
 */
#include "engine/Object.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/detail/World.h"

namespace kestrow::engine {

namespace {
std::atomic<int> s_nextInstanceId{1};
}

Object::Object() : m_handleBlock(std::make_shared<detail::HandleBlock>()), m_instanceId(s_nextInstanceId++) {
    m_handleBlock->target = this;
}

Object::~Object() {
    // Normally cleared by the world before deletion; this covers objects never attached.
    if (m_handleBlock && m_handleBlock->target == this) {
        // A handle still sharing the block would otherwise keep a pointer to freed memory.
        m_handleBlock->target = nullptr;
    }
}

void Object::Destroy(Object* object, float delay) {
    if (object != nullptr) {
        Engine::Current().world().RequestDestroy(object, delay);
    }
}

void Object::DestroyImmediate(Object* object) {
    if (object != nullptr) {
        Engine::Current().world().DestroyNow(object);
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    Engine::Current().world().DontDestroyOnLoad(object);
}

GameObject& Object::Instantiate(const GameObject& original, Transform* parent, bool instantiateInWorldSpace) {
    return Engine::Current().world().Instantiate(original, parent, instantiateInWorldSpace, nullptr);
}

GameObject& Object::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    return Engine::Current().world().Instantiate(original, parent, false, nullptr, &position, &rotation);
}

namespace detail {

std::vector<GameObject*> AllRootObjects() {
    return Engine::Current().world().AllRoots();
}

// The world fills the map with pairs of original and copy while it clones the whole object, and
// the lookup then picks the counterpart of this component. The const_cast only serves the handle's
// constructor, which takes a non-const pointer.
Component& InstantiateComponent(const Component& original, Transform* parent, bool instantiateInWorldSpace) {
    InstantiateMap map;
    Engine::Current().world().Instantiate(original.gameObject(), parent, instantiateInWorldSpace, &map);
    return *map.Remap(Handle<Component>(const_cast<Component*>(&original))).Get();
}

}  // namespace detail
}  // namespace kestrow::engine
