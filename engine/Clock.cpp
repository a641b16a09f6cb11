/*
 * Supplies time to the engine: the device's zone lookup, a hand-moved clock whose wall time
 * follows its monotonic time, and the choice of clock for callers that were handed none.
 */
#include "engine/Clock.h"

#include <ctime>

#include "engine/Engine.h"

namespace kestrow::engine {

std::chrono::seconds IClock::ZoneOffset(std::chrono::sys_seconds utc) const {
    // localtime_r fills the caller's own struct, so concurrent calls share no buffer. The offset
    // includes daylight saving at that instant.
    const std::time_t seconds = static_cast<std::time_t>(utc.time_since_epoch().count());
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

ManualClock::ManualClock(double start)
    : m_now(start), m_wallAtOrigin(std::chrono::system_clock::now()), m_wallOrigin(start) {}

std::chrono::system_clock::time_point ManualClock::WallNow() const {
    std::lock_guard lock(m_wallLock);
    // With the wall set to 12:00:00 at Now() 5, an Advance of 90 makes this 12:01:30.
    const auto elapsed = std::chrono::duration<double>(Now() - m_wallOrigin);
    return m_wallAtOrigin + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

std::chrono::seconds ManualClock::ZoneOffset(std::chrono::sys_seconds utc) const {
    {
        std::lock_guard lock(m_wallLock);
        if (m_zoneOffset) {
            return *m_zoneOffset;
        }
    }
    return IClock::ZoneOffset(utc);
}

void ManualClock::SetWallTime(std::chrono::system_clock::time_point wall) {
    // Both halves of the pair change under one lock, so WallNow never mixes a new wall time with
    // an old origin.
    std::lock_guard lock(m_wallLock);
    m_wallAtOrigin = wall;
    m_wallOrigin = Now();
}

void ManualClock::SetZoneOffset(std::optional<std::chrono::minutes> offset) {
    std::lock_guard lock(m_wallLock);
    m_zoneOffset = offset;
}

std::shared_ptr<IClock> CurrentClock() {
    if (Engine* engine = Engine::TryCurrent(); engine != nullptr && engine->clock()) {
        return engine->clock();
    }
    static const auto s_steady = std::make_shared<SteadyClock>();
    return s_steady;
}

}  // namespace kestrow::engine
