#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"
#include "framework/base/ShortTypeName.h"

namespace kestrow::framework {

// A manager with one instance per registry: the registry holds it under T, and the static
// accessors below are served from the live registry (RegistryBase::Current()). The instance is
// shared with the registry that holds it, so dropping it here never frees an object the
// registry still walks.
template <typename T>
class Manager : public AbstractManager {
public:
    // The registry's T, or nullptr (also while no registry lives).
    static T* instance() noexcept {
        const RegistryBase* registry = RegistryBase::Current();
        return registry != nullptr ? static_cast<T*>(registry->FindManager(typeid(T))) : nullptr;
    }
    static std::shared_ptr<T> sharedInstance() noexcept {
        const RegistryBase* registry = RegistryBase::Current();
        return registry != nullptr ? std::static_pointer_cast<T>(registry->FindSharedManager(typeid(T)))
                                   : nullptr;
    }

    // The registry's T, made (OnInit, then registered) when it has none. Throws while no registry
    // lives.
    static std::shared_ptr<T> CreateInstance() {
        RegistryBase* registry = RegistryBase::Current();
        if (registry == nullptr) {
            throw InvalidOperationError(FullTypeName(typeid(T)) + " needs a registry");
        }
        return CreateIn(*registry);
    }
    // The same in `registry`, for code that holds its context. A T made with its registry (a
    // constructor taking RegistryBase&) is given it.
    static std::shared_ptr<T> CreateIn(RegistryBase& registry) {
        if (auto existing = std::static_pointer_cast<T>(registry.FindSharedManager(typeid(T)))) {
            return existing;
        }
        std::shared_ptr<T> made;
        if constexpr (std::is_constructible_v<T, RegistryBase&>) {
            made = std::make_shared<T>(registry);
        } else {
            made = std::make_shared<T>();
        }
        made->OnInit();
        registry.AddManager(typeid(T), made);
        return made;
    }

    // Destroys the registry's T (still findable during its OnDestroy) and drops it.
    static void DestroyInstance() {
        if (auto keep = sharedInstance()) {
            keep->OnDestroy();
            if (RegistryBase* registry = RegistryBase::Current()) {
                registry->RemoveManager(typeid(T));
            }
        }
    }
};

}  // namespace kestrow::framework
