#include "app/util/IntervalSend.h"

#include "engine/Time.h"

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

void IntervalSend::Clear() {
    m_throttles.clear();
}

}  // namespace kestrow::app
