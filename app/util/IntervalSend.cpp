#include "app/util/IntervalSend.h"

#include <memory>

#include "engine/Time.h"
#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"

namespace kestrow::app {

void IntervalSend::Do(std::string_view name, framework::Callback<> callback, float interval,
                      float initOffset) {
    const float now = engine::Time::time();
    auto found = m_throttles.find(std::string(name));
    if (found == m_throttles.end()) {
        found = m_throttles.emplace(std::string(name), Throttle{now + initOffset, std::move(callback)}).first;
    }
    Throttle& throttle = found->second;
    if (now - throttle.lastTime >= interval) {
        throttle.lastTime = now;
        // A copy: the callback may clear the throttles.
        if (const framework::Callback<> run = throttle.callback) {
            run();
        }
    }
}

IntervalSend* IntervalSend::Find() {
    const auto* registry = framework::RegistryBase::Current();
    return registry != nullptr ? static_cast<IntervalSend*>(registry->FindService(typeid(IntervalSend)))
                               : nullptr;
}

IntervalSend& IntervalSend::Get() {
    if (IntervalSend* found = Find()) {
        return *found;
    }
    auto* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        throw framework::InvalidOperationError("IntervalSend needs a registry");
    }
    return *static_cast<IntervalSend*>(
        registry->SetService(typeid(IntervalSend), std::make_shared<IntervalSend>()));
}

void IntervalSend::Clear() {
    m_throttles.clear();
}

}  // namespace kestrow::app
