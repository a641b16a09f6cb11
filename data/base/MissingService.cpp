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
    std::set<std::string, std::less<>> reportedOnce;
};

// True the first time `key` is seen by the live registry; a key seen before costs no allocation,
// since the services' answers ask on every redraw.
bool FirstNote(std::string_view key, bool once = false) {
    auto* registry = SteppingRegistry();
    if (registry == nullptr) {
        return false;
    }
    auto* notes = static_cast<MissingServiceNotes*>(registry->FindService(typeid(MissingServiceNotes)));
    if (notes == nullptr) {
        notes = static_cast<MissingServiceNotes*>(
            registry->SetService(typeid(MissingServiceNotes), std::make_shared<MissingServiceNotes>()));
    }
    auto& seen = once ? notes->reportedOnce : notes->reported;
    if (seen.contains(key)) {
        return false;
    }
    return seen.emplace(key).second;
}

}  // namespace

framework::RegistryBase* SteppingRegistry() {
    return framework::RegistryBase::Current();
}

void NoteMissingService(std::string_view service) {
    if (FirstNote(service)) {
        framework::LogComponent::LogException(nullptr, "No {0} service: answering the neutral value",
                                              std::string(service));
    }
}

void ReportOnce(std::string_view key, std::string_view line) {
    if (FirstNote(key, true)) {
        framework::LogComponent::LogException(nullptr, line);
    }
}

}  // namespace kestrow::data
