/*
 * Keeps a last-run time per name and lets a call through once enough game time has passed since
 * then. The table lives in an object held by a registry: Get creates it when absent, Find just
 * looks.
 */
#include "app/util/IntervalSend.h"

#include <memory>

#include "engine/Time.h"
#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"

namespace kestrow::app {

void IntervalSend::Do(std::string_view name, const framework::Callback<>& callback, float interval,
                      float initOffset) {
    const float now = engine::Time::time();
    auto found = m_lastRuns.find(name);
    if (found == m_lastRuns.end()) {
        // With an interval of 5, an offset of -5 runs the callback in this first call, -3 makes it
        // wait 2 seconds and 0 the full 5.
        found = m_lastRuns.emplace(std::string(name), now + initOffset).first;
    }
    if (now - found->second >= interval) {
        // Stored before the callback runs, so with a positive interval a nested call under the
        // same name is already throttled.
        found->second = now;
        // Last: the callback may clear the throttles.
        if (callback) {
            callback();
        }
    }
}

IntervalSend* IntervalSend::Find(const framework::RegistryBase* registry) {
    // The cast relies on the key: Get stores an IntervalSend under this type.
    return registry != nullptr ? static_cast<IntervalSend*>(registry->FindService(typeid(IntervalSend)))
                               : nullptr;
}

IntervalSend& IntervalSend::Get(framework::RegistryBase* registry) {
    if (IntervalSend* found = Find(registry)) {
        return *found;
    }
    if (registry == nullptr) {
        throw framework::InvalidOperationError("IntervalSend needs a registry");
    }
    return *static_cast<IntervalSend*>(
        registry->SetService(typeid(IntervalSend), std::make_shared<IntervalSend>()));
}

void IntervalSend::Clear() {
    m_lastRuns.clear();
}

}  // namespace kestrow::app
