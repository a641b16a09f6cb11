#pragma once

#include <memory>

#include "engine/Clock.h"

namespace kestrow::net {

// The monotonic clock of the network layer (reply time-outs, heartbeats, receive time-outs).
// By default the current engine's clock (a steady clock without an engine); tests install a
// ManualClock. Any thread.
class NetClock {
public:
    // Seconds since the clock's origin. Main thread (it may read the current engine).
    static double Now() { return Current()->Now(); }
    // The clock itself, for code that reads it later on other threads.
    static std::shared_ptr<engine::IClock> Current();
    // An empty pointer restores the default.
    static void SetClock(std::shared_ptr<engine::IClock> clock);
};

}  // namespace kestrow::net
