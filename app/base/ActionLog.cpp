#include "app/base/ActionLog.h"

#include <typeindex>

#include "framework/base/RegistryBase.h"

namespace kestrow::app {
namespace {

// The registry's service slot: a handle, so a proxy gone without clearing it reads empty.
struct ActionLogSlot {
    std::weak_ptr<IActionLog> log;
};

}  // namespace

IActionLog* ActionLog() {
    auto* registry = framework::RegistryBase::Current();
    const auto* slot = registry != nullptr
                           ? static_cast<const ActionLogSlot*>(registry->FindService(typeid(ActionLogSlot)))
                           : nullptr;
    // The proxy is owned by the registry, so it outlives this call once found alive.
    return slot != nullptr ? slot->log.lock().get() : nullptr;
}

void SetActionLog(std::weak_ptr<IActionLog> log) {
    auto* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        return;
    }
    if (log.expired()) {
        registry->TakeService(typeid(ActionLogSlot));
        return;
    }
    registry->SetService(typeid(ActionLogSlot),
                         std::make_shared<ActionLogSlot>(ActionLogSlot{std::move(log)}));
}

}  // namespace kestrow::app
