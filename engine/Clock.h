#pragma once
// Monotonic time sources. The engine, the frame loop and (later) the network heartbeats all read one
// injected IClock, so tests advance time exactly with a ManualClock.

#include <atomic>
#include <chrono>

namespace kestrow::engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards. Safe to call from any thread.
    virtual double Now() const = 0;
};

// Time moves only when a test says so.
class ManualClock final : public IClock {
public:
    explicit ManualClock(double start = 0.0) : m_now(start) {}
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

private:
    std::atomic<double> m_now;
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

}  // namespace kestrow::engine
