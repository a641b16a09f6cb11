#pragma once
// Frame time. The engine advances it once per frame from its IClock; Time reads the current engine's.

#include <cstdint>

namespace kestrow::engine {

class TimeState {
public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
    static constexpr float kDefaultMaximumDeltaTime = 1.0f / 3.0f;

    // Scaled frame time; during a physics step, the fixed step.
    float deltaTime() const { return m_inFixedStep ? m_fixedDeltaTime : static_cast<float>(m_deltaTime); }
    // Scaled time at the start of this frame; during a physics step, the time of that step.
    float time() const { return static_cast<float>(timeAsDouble()); }
    double timeAsDouble() const { return m_inFixedStep ? m_fixedTime : m_time; }
    float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
    float unscaledTime() const { return static_cast<float>(m_unscaledTime); }
    double unscaledTimeAsDouble() const { return m_unscaledTime; }
    float fixedTime() const { return static_cast<float>(m_fixedTime); }
    float fixedDeltaTime() const { return m_fixedDeltaTime; }
    float maximumDeltaTime() const { return m_maximumDeltaTime; }
    float timeScale() const { return m_timeScale; }
    // Frames begun so far: 1 during the first frame.
    std::int64_t frameCount() const { return m_frameCount; }
    bool inFixedTimeStep() const { return m_inFixedStep; }

    // Values <= 0 are refused (the step stays as it was).
    void SetFixedDeltaTime(float seconds);
    // Caps the game time one frame may advance, and so the physics steps of a long frame.
    void SetMaximumDeltaTime(float seconds);
    // Negative values are clamped to 0 (time stands still, no physics steps).
    void SetTimeScale(float scale);

    // Driver side: begins a frame of `unscaledDelta` real seconds.
    void BeginFrame(double unscaledDelta);
    // Driver side: true while another physics step is due; advances fixedTime and enters the step.
    bool BeginFixedStep();
    void EndFixedStep() { m_inFixedStep = false; }

private:
    double m_deltaTime = 0.0;
    double m_time = 0.0;
    double m_unscaledDeltaTime = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    float m_fixedDeltaTime = kDefaultFixedDeltaTime;
    float m_maximumDeltaTime = kDefaultMaximumDeltaTime;
    float m_timeScale = 1.0f;
    std::int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

// Facade over the current engine's time.
struct Time {
    static float deltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static bool inFixedTimeStep();
    // Seconds of the engine's clock since the engine started; read live, not per frame.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
};

}  // namespace kestrow::engine
