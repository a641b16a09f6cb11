/*
 * Keeps the playback state of a particle system as a few flags and times, without any particles
 * behind them. The public calls go through ForEach, which applies one lambda to this system or to
 * those found from its object downwards. Update feeds frame time to Advance, which moves the clock
 * and ends emission, then playback, when their times run out; Simulate drives the same step by
 * hand.
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/CallLog.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace kestrow::engine::effects {

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        fn(*system);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        RecordCall(&s, "ParticleSystem.Play");
        s.m_played = true;
        // Resuming keeps the clock, the remaining delay and the emission state as they were.
        if (s.m_paused) {
            s.m_paused = false;
            return;
        }
        // A stopped system whose last particles still live fails this test and starts again from
        // zero.
        if (s.m_playing && s.m_emitting) {
            return;
        }
        s.m_playing = true;
        s.m_emitting = true;
        s.m_time = 0.0f;
        s.m_delayLeft = s.main.startDelay;
        s.m_stoppedAt = -1.0f;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        RecordCall(
            &s, "ParticleSystem.Stop({})",
            behavior == ParticleSystemStopBehavior::StopEmitting ? "StopEmitting" : "StopEmittingAndClear");
        s.m_paused = false;
        if (!s.m_playing) {
            return;
        }
        // With StopEmitting, m_playing stays set and Advance ends it later: stopped at 3 s with a
        // lifetime of 5, it ends at 8 s.
        s.m_emitting = false;
        s.m_stoppedAt = s.m_time;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            s.m_playing = false;
        }
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        RecordCall(&s, "ParticleSystem.Pause");
        if (s.m_playing) {
            s.m_paused = true;
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        RecordCall(&s, "ParticleSystem.Clear");
        // The living particles go; a system still emitting keeps playing, a stopped one is done.
        if (!s.m_emitting) {
            s.m_playing = false;
        }
    });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEach(withChildren, [t, restart](ParticleSystem& s) {
        RecordCall(&s, "ParticleSystem.Simulate({}, {})", t, restart);
        if (restart || !s.m_playing) {
            s.m_playing = true;
            s.m_emitting = true;
            s.m_time = 0.0f;
            s.m_delayLeft = s.main.startDelay;
            s.m_stoppedAt = -1.0f;
        }
        // Advance does nothing while paused, so the pause left by an earlier Simulate has to go
        // first.
        s.m_paused = false;
        s.Advance(t);
        if (s.m_playing) {
            s.m_paused = true;
        }
    });
}

float ParticleSystem::time() const {
    if (main.duration <= 0.0f) {
        return 0.0f;
    }
    if (main.loop) {
        return std::fmod(m_time, main.duration);
    }
    return std::min(m_time, main.duration);
}

void ParticleSystem::Advance(float seconds) {
    if (!m_playing || m_paused) {
        return;
    }
    seconds *= main.simulationSpeed;
    // The delay uses up scaled time and the rest reaches the clock: a delay of 0.5 and a step of
    // 0.8 leave 0.3.
    if (m_delayLeft > 0.0f) {
        const float used = std::min(m_delayLeft, seconds);
        m_delayLeft -= used;
        seconds -= used;
    }
    m_time += seconds;
    // Taking the duration, not the overshot clock, keeps the tail's length independent of the
    // frame rate.
    if (m_emitting && !main.loop && m_time >= main.duration) {
        m_emitting = false;
        m_stoppedAt = main.duration;
    }
    if (!m_emitting && m_stoppedAt >= 0.0f && m_time >= m_stoppedAt + main.startLifetime) {
        m_playing = false;
    }
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake && !m_played) {
        Play(false);
    }
}

void ParticleSystem::Update() {
    Advance(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

}  // namespace kestrow::engine::effects
