#pragma once

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "framework/base/Errors.h"
#include "framework/base/TypeName.h"

namespace kestrow::framework {

// One static instance of an engine component type T (T derives from SingletonBehaviour<T>). The
// component registers itself when it is created (Awake); the instance reads empty as soon as the
// component is destroyed, so a destroyed singleton never lingers. Main thread only.
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    // The live instance, or nullptr.
    static T* instance() { return s_instance.Get(); }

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
        s_instance.Reset();
        engine::Object::Destroy(current);
    }

protected:
    SingletonBehaviour() = default;

    // The creation hook; a subclass that overrides Awake calls this first.
    void Awake() override {
        T* current = instance();
        if (current != nullptr && current != static_cast<T*>(this)) {
            throw InvalidOperationError("Already has a " + FullTypeName(typeid(T)) + " instance");
        }
        s_instance = engine::Handle<T>(static_cast<T*>(this));
    }

    // Subclasses call it from their own destruction to release the instance early.
    virtual void OnDestory() {
        if (instance() == static_cast<T*>(this)) {
            s_instance.Reset();
        }
    }

private:
    static inline engine::Handle<T> s_instance;
};

}  // namespace kestrow::framework
