/*
 * Keeps a scaled game clock, an uncapped real clock and a fixed-step clock, and forwards the
 * static calls to the current engine. BeginFrame moves the game clock first; BeginFixedStep then
 * lets the fixed clock catch up, one step per true result. EndFixedStep has to follow each step so
 * that reads return to frame values.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace kestrow::engine {

namespace {
// Tolerance for the float step summed in double: a step that lands on the frame time is due.
constexpr double kStepTolerance = 1e-7;
}  // namespace

void TimeState::SetFixedDeltaTime(float seconds) {
    // The negated test refuses NaN too. With a step of zero, BeginFixedStep would keep returning
    // true without ever catching up.
    if (!(seconds > 0.0f)) {
        LogError("Time: the fixed step must be positive");
        return;
    }
    m_fixedDeltaTime = seconds;
}

void TimeState::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        LogError("Time: the maximum delta time must be positive");
        return;
    }
    m_maximumDeltaTime = seconds;
}

void TimeState::SetTimeScale(float scale) {
    m_timeScale = scale > 0.0f ? scale : 0.0f;
}

void TimeState::BeginFrame(double unscaledDelta) {
    unscaledDelta = std::max(0.0, unscaledDelta);
    ++m_frameCount;
    m_unscaledDeltaTime = unscaledDelta;
    m_unscaledTime += unscaledDelta;
    // The cap comes before the scale: 1 real second at the default cap and scale 0.5 adds about
    // 0.167 game seconds.
    m_deltaTime = std::min(unscaledDelta, static_cast<double>(m_maximumDeltaTime)) * m_timeScale;
    m_time += m_deltaTime;
}

bool TimeState::BeginFixedStep() {
    // A remainder carries over to the next frame: at m_time 0.05 the default step runs to 0.02 and
    // 0.04, and 0.01 stays owed.
    if (m_fixedTime + m_fixedDeltaTime > m_time + kStepTolerance) {
        return false;
    }
    m_fixedTime += m_fixedDeltaTime;
    m_inFixedStep = true;
    return true;
}

float Time::deltaTime() {
    return Engine::Current().time().deltaTime();
}
float Time::time() {
    return Engine::Current().time().time();
}
double Time::timeAsDouble() {
    return Engine::Current().time().timeAsDouble();
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime();
}
float Time::unscaledTime() {
    return Engine::Current().time().unscaledTime();
}
float Time::fixedTime() {
    return Engine::Current().time().fixedTime();
}
float Time::fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime();
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine::Current().time().SetFixedDeltaTime(seconds);
}
float Time::maximumDeltaTime() {
    return Engine::Current().time().maximumDeltaTime();
}
void Time::SetMaximumDeltaTime(float seconds) {
    Engine::Current().time().SetMaximumDeltaTime(seconds);
}
float Time::timeScale() {
    return Engine::Current().time().timeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().time().SetTimeScale(scale);
}
std::int64_t Time::frameCount() {
    return Engine::Current().time().frameCount();
}
bool Time::inFixedTimeStep() {
    return Engine::Current().time().inFixedTimeStep();
}
float Time::realtimeSinceStartup() {
    // Past 131072 seconds, about 36 hours, neighbouring floats lie 1/64 second apart; the double
    // variant stays finer.
    return static_cast<float>(Engine::Current().realtimeSinceStartup());
}
double Time::realtimeSinceStartupAsDouble() {
    return Engine::Current().realtimeSinceStartup();
}

}  // namespace kestrow::engine
