#pragma once

#include "framework/registry/GameFacade.h"

namespace kestrow::testing {

// The context of the registry the test made current, or an empty one, for plain objects that
// take their maker's context.
inline framework::Context CurrentContext() {
    framework::GameFacade* current = framework::GameFacade::instance();
    return current != nullptr ? current->context() : framework::Context();
}

// A registry of the test's own for the scope (the registry's managers, the event bus among them,
// are served from it), taken down at its end; when one lives already it is used and left alone.
// Tests that need the engine and the network build an app::Client instead.
class RegistryScope {
public:
    explicit RegistryScope(const framework::GameFacade::ManagerInstaller& first = {})
        : m_owned(framework::GameFacade::instance() == nullptr) {
        framework::GameFacade::CreateInstance(first);
    }
    ~RegistryScope() {
        if (m_owned) {
            framework::GameFacade::DestroyInstance();
        }
    }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

    framework::GameFacade& registry() { return *framework::GameFacade::instance(); }

private:
    bool m_owned;
};

}  // namespace kestrow::testing
