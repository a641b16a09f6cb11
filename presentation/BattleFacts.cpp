/*
 * Stores, withdraws and finds the battle facts under one key, the typeid of IBattleFacts; the
 * unchecked cast in the lookup relies on whatever is stored under that key being an IBattleFacts.
 */
#include "presentation/BattleFacts.h"

#include <typeinfo>

#include "framework/base/RegistryBase.h"

namespace kestrow::presentation {

void RegisterBattleFacts(framework::RegistryBase& registry, std::shared_ptr<IBattleFacts> facts) {
    registry.SetService(typeid(IBattleFacts), std::move(facts));
}

void UnregisterBattleFacts(framework::RegistryBase& registry) {
    registry.TakeService(typeid(IBattleFacts));
}

const IBattleFacts* BattleFactsOf(const framework::RegistryBase* registry) {
    return registry != nullptr ? static_cast<const IBattleFacts*>(registry->FindService(typeid(IBattleFacts)))
                               : nullptr;
}

}  // namespace kestrow::presentation
