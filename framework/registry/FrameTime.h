#pragma once
// The frame times of one client as the objects of its registry read them: the frame's duration,
// the physics step, game time and the client's clock since start-up. The registry reads them from
// its engine (its one injectable clock); a fixture that steps a registry by hand hands it fixed
// ones (the fixture's clock edge). Main thread.

#include <memory>

namespace kestrow::engine {
class Engine;
}  // namespace kestrow::engine

namespace kestrow::framework {

class IFrameTime {
public:
    virtual ~IFrameTime() = default;
    // The frame's scaled duration (the physics step's during one), seconds.
    virtual float DeltaTime() const = 0;
    virtual float FixedDeltaTime() const = 0;
    // Scaled time at the start of this frame, seconds.
    virtual float GameTime() const = 0;
    // Seconds of the client's clock since its engine started, read live rather than per frame.
    virtual float Realtime() const = 0;
};

// The engine's times; every one 0 without an engine.
class EngineFrameTime final : public IFrameTime {
public:
    explicit EngineFrameTime(engine::Engine* engine = nullptr) : m_engine(engine) {}

    float DeltaTime() const override;
    float FixedDeltaTime() const override;
    float GameTime() const override;
    float Realtime() const override;

private:
    engine::Engine* m_engine;
};

}  // namespace kestrow::framework
