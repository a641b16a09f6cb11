#pragma once
// The one clock of the client. Frame time, the monotonic time of heartbeats, pings, reply
// time-outs and KCP, and the wall clock and zone offset of dates all read one injected IClock,
// so tests move time exactly with a ManualClock.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace kestrow::engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards. Safe to call from any thread.
    virtual double Now() const = 0;
    // The wall clock (UTC), for dates shown or sent; durations use Now(). Any thread.
    virtual std::chrono::system_clock::time_point WallNow() const { return std::chrono::system_clock::now(); }
    // The local zone's offset from UTC at the instant `utc` (the device's zone by default).
    virtual std::chrono::seconds ZoneOffset(std::chrono::sys_seconds utc) const;
};

// Time moves only when a test says so. The wall clock starts at the system's time when the clock
// is made (or at SetWallTime) and moves with Advance; the zone is the device's unless set.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double start = 0.0);
    double Now() const override { return m_now.load(std::memory_order_acquire); }
    // Negative steps are ignored: the clock is monotonic.
    void Advance(double seconds) {
        if (seconds > 0.0) {
            m_now.store(Now() + seconds, std::memory_order_release);
        }
    }
    void Set(double seconds) {
        if (seconds > Now()) {
            m_now.store(seconds, std::memory_order_release);
        }
    }

    std::chrono::system_clock::time_point WallNow() const override;
    std::chrono::seconds ZoneOffset(std::chrono::sys_seconds utc) const override;
    // The wall clock reads `wall` now and moves on with Advance.
    void SetWallTime(std::chrono::system_clock::time_point wall);
    // A fixed offset from UTC; nullopt is the device's zone again.
    void SetZoneOffset(std::optional<std::chrono::minutes> offset);

private:
    std::atomic<double> m_now;
    mutable std::mutex m_wallLock;
    std::chrono::system_clock::time_point m_wallAtOrigin;  // the wall time when Now() was m_wallOrigin
    double m_wallOrigin = 0.0;
    std::optional<std::chrono::minutes> m_zoneOffset;
};

class SteadyClock final : public IClock {
public:
    SteadyClock() : m_origin(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
    }

private:
    std::chrono::steady_clock::time_point m_origin;
};

// The current engine's clock, or one process steady clock while no engine runs. Main thread (it
// reads the current engine); code on other threads keeps the clock it was handed.
std::shared_ptr<IClock> CurrentClock();

// Milliseconds of the clock as a 32-bit count that wraps (KCP's time base).
inline std::uint32_t WrappingMilliseconds(const IClock& clock) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(clock.Now() * 1000.0));
}

}  // namespace kestrow::engine
