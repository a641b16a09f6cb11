#include "presentation/BattleFacts.h"

#include <typeinfo>

#include "framework/base/RegistryBase.h"

namespace kestrow::presentation {

void RegisterBattleFacts(std::shared_ptr<IBattleFacts> facts) {
    if (framework::RegistryBase* registry = framework::RegistryBase::Current()) {
        registry->SetService(typeid(IBattleFacts), std::move(facts));
    }
}

void UnregisterBattleFacts() {
    if (framework::RegistryBase* registry = framework::RegistryBase::Current()) {
        registry->TakeService(typeid(IBattleFacts));
    }
}

const IBattleFacts* CurrentBattleFacts() {
    const framework::RegistryBase* registry = framework::RegistryBase::Current();
    return registry != nullptr ? static_cast<const IBattleFacts*>(registry->FindService(typeid(IBattleFacts)))
                               : nullptr;
}

}  // namespace kestrow::presentation
