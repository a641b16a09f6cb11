#pragma once
// The loop of the executable: runs frames until the application asks to quit or a budget ends,
// paced to the target frame rate. The sleep function is injected so tests drive it on a ManualClock.

#include <cstdint>
#include <functional>
#include <optional>

namespace kestrow::engine {

class Engine;
class ManualClock;

struct RunLimits {
    std::optional<std::int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;       // stop once this much clock time has passed
};

using Sleeper = std::function<void(double seconds)>;

// A sleeper for real runs (std::this_thread::sleep_for).
Sleeper RealSleeper();

// A sleeper for runs whose time moves by whole frames: it moves `clock` on by the time asked and
// waits until the real time since it was made has caught up, so the run never goes ahead of real
// time, and a slow machine's run sees the same times as a fast one's, only later. The clock
// outlives the sleeper.
Sleeper FrameSleeper(ManualClock& clock);

// Whether a frame that asks for its successor early (Engine::WantNextFrameAt) gets it: a run whose
// time moves by whole frames keeps every period.
enum class FramePacing { AsAsked, WholePeriods };

// Returns the number of frames run.
std::int64_t RunFrameLoop(Engine& engine, const RunLimits& limits, const Sleeper& sleep,
                          FramePacing pacing = FramePacing::AsAsked);

}  // namespace kestrow::engine
