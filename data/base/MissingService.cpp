#include "data/base/MissingService.h"

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "framework/base/RegistryBase.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

// Kept in the registry so that a new registry (a new run, a new test) reports afresh.
struct MissingServiceNotes {
    std::set<std::string, std::less<>> reported;
};

}  // namespace

void NoteMissingService(std::string_view service) {
    auto* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        return;
    }
    auto* notes = static_cast<MissingServiceNotes*>(registry->FindService(typeid(MissingServiceNotes)));
    if (notes == nullptr) {
        notes = static_cast<MissingServiceNotes*>(
            registry->SetService(typeid(MissingServiceNotes), std::make_shared<MissingServiceNotes>()));
    }
    if (notes->reported.contains(service)) {
        return;
    }
    notes->reported.emplace(service);
    framework::LogComponent::LogException(nullptr, "No {0} service: answering the neutral value",
                                          std::string(service));
}

}  // namespace kestrow::data
