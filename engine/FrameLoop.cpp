#include "engine/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Engine.h"

namespace kestrow::engine {

Sleeper RealSleeper() {
    return [](double seconds) {
        if (seconds > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    };
}

Sleeper FrameSleeper(ManualClock& clock) {
    const auto origin = std::chrono::steady_clock::now();
    const double start = clock.Now();
    return [&clock, origin, start](double seconds) {
        if (seconds <= 0.0) {
            return;
        }
        clock.Advance(seconds);
        std::this_thread::sleep_until(origin +
                                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(clock.Now() - start)));
    };
}

std::int64_t RunFrameLoop(Engine& engine, const RunLimits& limits, const Sleeper& sleep, FramePacing pacing) {
    IClock& clock = *engine.clock();
    const double start = clock.Now();
    double nextFrame = start;
    std::int64_t frames = 0;
    for (;;) {
        if (limits.frames && frames >= *limits.frames) {
            break;
        }
        // The tolerance keeps a budget of whole frame periods from gaining a frame to rounding.
        if (limits.seconds && clock.Now() - start >= *limits.seconds - 1e-9) {
            break;
        }
        engine.Frame();
        ++frames;
        // Nothing follows the last frame: no pacing sleep after it.
        if (engine.quitRequested() || (limits.frames && frames >= *limits.frames)) {
            break;
        }
        const int fps = engine.targetFrameRate();
        if (fps > 0) {
            // Aim at a fixed cadence; after a long stall start afresh rather than racing to catch up.
            nextFrame += 1.0 / fps;
            const double now = clock.Now();
            if (const auto early = engine.nextFrameAt(); early && pacing == FramePacing::AsAsked) {
                // The cadence goes on from the early frame.
                nextFrame = std::min(nextFrame, std::max(*early, now));
            }
            if (nextFrame <= now) {
                nextFrame = now;
            } else if (sleep) {
                sleep(nextFrame - now);
            }
        }
    }
    return frames;
}

}  // namespace kestrow::engine
