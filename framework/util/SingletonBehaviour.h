#pragma once

#include <memory>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"
#include "framework/base/ShortTypeName.h"

namespace kestrow::framework {

// One instance of an engine component type T (T derives from SingletonBehaviour<T>) per registry:
// the component registers itself with the live registry when it is created (Awake), held there by
// handle, so the instance reads empty as soon as the component is destroyed or the registry goes.
// Main thread only.
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    // The live instance of the current registry, or nullptr.
    static T* instance() {
        const RegistryBase* registry = RegistryBase::Current();
        return registry != nullptr ? In(*registry) : nullptr;
    }
    // The live instance of `registry`, or nullptr.
    static T* In(const RegistryBase& registry) {
        const auto* slot = static_cast<const engine::Handle<T>*>(registry.FindService(Key()));
        return slot != nullptr ? slot->Get() : nullptr;
    }

    // Adds a T to `go` (whose creation registers it). Throws when a live instance exists.
    static T& CreateInstance(engine::GameObject& go) {
        if (instance() != nullptr) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + "is not Destory before Create");
        }
        return go.template AddComponent<T>();
    }

    // Destroys the instance's component (at the end of the frame) and clears the instance now.
    static void DestoryInstance() {
        T* current = instance();
        if (current == nullptr) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + "is not Create before Destory");
        }
        RegistryBase::Current()->TakeService(Key());
        engine::Object::Destroy(current);
    }

protected:
    SingletonBehaviour() = default;

    // The creation hook; a subclass that overrides Awake calls this first. Throws while no
    // registry lives.
    void Awake() override {
        T* current = instance();
        if (current != nullptr && current != static_cast<T*>(this)) {
            throw InvalidOperationError("Already has a " + FullTypeName(typeid(T)) + " instance");
        }
        RegistryBase* registry = RegistryBase::Current();
        if (registry == nullptr) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + " needs a registry");
        }
        registry->SetService(Key(), std::make_shared<engine::Handle<T>>(static_cast<T*>(this)));
    }

    // Subclasses call it from their own destruction to release the instance early.
    virtual void OnDestory() {
        if (instance() == static_cast<T*>(this)) {
            RegistryBase::Current()->TakeService(Key());
        }
    }

private:
    // The registry keeps the instance's handle under the handle's type.
    static const std::type_info& Key() { return typeid(engine::Handle<T>); }
};

}  // namespace kestrow::framework
