#pragma once
// The loop of the executable: runs frames until the application asks to quit or a budget ends,
// paced to the target frame rate. The sleep function is injected so tests drive it on a ManualClock.

#include <cstdint>
#include <functional>
#include <optional>

namespace kestrow::engine {

class Engine;

struct RunLimits {
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop once this much clock time has passed
};

using Sleeper = std::function<void(double seconds)>;

// A sleeper for real runs (std::this_thread::sleep_for).
Sleeper RealSleeper();

// Returns the number of frames run.
std::int64_t RunFrameLoop(Engine& engine, const RunLimits& limits, const Sleeper& sleep);

}  // namespace kestrow::engine
