/*
 * Answers countdown questions by comparing the engine's clock with a stored start time, so nothing
 * has to tick between queries.
 */
#include "framework/util/CountDownTimer.h"

#include <algorithm>

#include "engine/Time.h"

namespace kestrow::framework {

CountDownTimer::CountDownTimer(float duration) : m_duration(duration) {}

CountDownTimer CountDownTimer::StartNew(float duration) {
    CountDownTimer timer(duration);
    timer.Start();
    return timer;
}

float CountDownTimer::Now() const {
    return engine::Time::time();
}

void CountDownTimer::Start() {
    m_startTime = Now();
    m_started = true;
}

void CountDownTimer::Stop() {
    m_startTime = 0.0f;
    m_started = false;
}

bool CountDownTimer::CheckExpiredAndStop() {
    if (IsExpired()) {
        Stop();
        return true;
    }
    return false;
}

float CountDownTimer::ratio() const {
    if (!m_started) {
        return 1.0f;
    }
    if (m_duration <= 0.0f) {
        return 0.0f;  // a zero-length timer is expired at once
    }
    // With a duration of 4, an elapsed time of 1 gives 0.75; an elapsed time of 5 gives -0.25,
    // which is clamped to 0.
    return std::clamp(1.0f - Elapsed() / m_duration, 0.0f, 1.0f);
}

}  // namespace kestrow::framework
