#pragma once

namespace kestrow::framework {

// Measures a fixed duration on the engine's frame clock (scaled time since start-up, fixed
// within a frame). A separate started flag means a timer started when the clock reads 0, in the
// very first frame, runs like any other.
class CountDownTimer {
public:
    // Stopped.
    explicit CountDownTimer(float duration);
    static CountDownTimer StartNew(float duration);

    void Start();
    void Stop();

    float duration() const { return m_duration; }
    bool IsStoped() const { return !m_started; }
    bool IsRuning() const { return m_started && Elapsed() < m_duration; }
    bool IsExpired() const { return m_started && Elapsed() >= m_duration; }
    bool IsStopOrExpired() const { return !m_started || Elapsed() >= m_duration; }
    // When started and expired: stops and returns true; otherwise false.
    bool CheckExpiredAndStop();
    // 1 when stopped; otherwise 1 - elapsed / duration, clamped to 0..1.
    float ratio() const;

private:
    float Now() const;
    float Elapsed() const { return Now() - m_startTime; }

    float m_duration;
    float m_startTime = 0.0f;
    bool m_started = false;
};

}  // namespace kestrow::framework
