/*
 * Chooses the clock the network layer reads: an installed one first, then the current engine's,
 * then one shared steady clock.
 */
#include "net/manager/NetClock.h"

#include <atomic>

#include "engine/Engine.h"

namespace kestrow::net {

namespace {
std::atomic<std::shared_ptr<engine::IClock>>& Installed() {
    // Allocated once and never freed, so a thread still running during static destruction can load
    // it.
    static auto* s_clock = new std::atomic<std::shared_ptr<engine::IClock>>();
    return *s_clock;
}
}  // namespace

std::shared_ptr<engine::IClock> NetClock::Current() {
    if (auto clock = Installed().load()) {
        return clock;
    }
    if (auto* engine = engine::Engine::TryCurrent(); engine != nullptr && engine->clock()) {
        return engine->clock();
    }
    static const auto s_steady = std::make_shared<engine::SteadyClock>();
    return s_steady;
}

void NetClock::SetClock(std::shared_ptr<engine::IClock> clock) {
    Installed().store(std::move(clock));
}

}  // namespace kestrow::net
