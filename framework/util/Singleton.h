#pragma once

#include <memory>
#include <typeinfo>

#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"
#include "framework/base/ShortTypeName.h"

namespace kestrow::framework {

// One instance of a plain class T (T derives from Singleton<T>) per registry: a service of the
// live registry (RegistryBase::Current()), freed with it. Creating again disposes and replaces
// the previous instance. Main thread only.
template <class T>
class Singleton {
public:
    // The registry's T, or nullptr (also while no registry lives).
    static T* instance() {
        const RegistryBase* registry = RegistryBase::Current();
        return registry != nullptr ? static_cast<T*>(registry->FindService(typeid(T))) : nullptr;
    }

    // Throws while no registry lives.
    static T& CreateInstance() {
        RegistryBase* registry = RegistryBase::Current();
        if (registry == nullptr) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + " needs a registry");
        }
        return CreateIn(*registry);
    }
    // The same in `registry`, for code that holds its context.
    static T& CreateIn(RegistryBase& registry) {
        if (registry.FindService(typeid(T)) != nullptr) {
            DisposeIn(registry);
        }
        T& made = *static_cast<T*>(registry.SetService(typeid(T), std::make_shared<T>()));
        // A service that works with its registry's other members learns which registry holds it.
        if constexpr (requires(T & t) { t.OnAdded(registry); }) {
            made.OnAdded(registry);
        }
        return made;
    }

    // Disposes the instance (Dispose() when T has one, then destruction) and clears it.
    static void DestoryInstance() {
        RegistryBase* registry = RegistryBase::Current();
        if (registry == nullptr || registry->FindService(typeid(T)) == nullptr) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + "is not Create before Destory");
        }
        DisposeIn(*registry);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Dispose still sees itself as the instance; a Dispose that throws keeps it.
    static void DisposeIn(RegistryBase& registry) {
        if constexpr (requires(T & t) { t.Dispose(); }) {
            static_cast<T*>(registry.FindService(typeid(T)))->Dispose();
        }
        registry.TakeService(typeid(T)).reset();
    }
};

}  // namespace kestrow::framework
