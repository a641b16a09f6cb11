/*
 * Simulates playback as bookkeeping: the play calls set flags, a position and a delay, and Update
 * moves them on by unscaled time. One-shots run beside the main clip as bare countdowns. The
 * listener's volume and pause live in the current engine's audio state, so every source under that
 * engine shares them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/CallLog.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace kestrow::engine::audio {

namespace {
std::string ClipName(const std::shared_ptr<const AudioClip>& clip) {
    return clip ? clip->name : "null";
}
}  // namespace

void AudioSource::Play() {
    RecordCall(this, "AudioSource.Play({})", ClipName(clip));
    // The call is logged even when it is then ignored for lack of a clip or an active, enabled
    // source.
    if (!clip || !isActiveAndEnabled()) {
        return;
    }
    m_playing = true;
    m_paused = false;
    m_time = 0.0f;
    m_delay = 0.0f;
}

void AudioSource::PlayDelayed(float seconds) {
    RecordCall(this, "AudioSource.PlayDelayed({}, {})", ClipName(clip), seconds);
    if (!clip || !isActiveAndEnabled()) {
        return;
    }
    m_playing = true;
    m_paused = false;
    m_time = 0.0f;
    m_delay = std::max(0.0f, seconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    RecordCall(this, "AudioSource.PlayOneShot({}, {})", ClipName(oneShot), volumeScale);
    if (oneShot && isActiveAndEnabled()) {
        // Only the length is kept, so the countdown does not depend on the clip object afterwards.
        m_oneShots.push_back({oneShot->length});
    }
}

void AudioSource::Stop() {
    RecordCall(this, "AudioSource.Stop");
    m_playing = false;
    m_paused = false;
    m_time = 0.0f;
    m_oneShots.clear();
}

void AudioSource::Pause() {
    RecordCall(this, "AudioSource.Pause");
    if (m_playing) {
        m_paused = true;
    }
}

void AudioSource::UnPause() {
    RecordCall(this, "AudioSource.UnPause");
    m_paused = false;
}

bool AudioSource::isPlaying() const {
    // A source still waiting out its delay counts as playing, and so does a paused one while a
    // one-shot is left.
    return (m_playing && !m_paused) || !m_oneShots.empty();
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length : 0.0f;
    // Without a clip the upper bound is 0, so the position becomes 0.
    m_time = std::clamp(seconds, 0.0f, length);
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // A disabled source stops; enabling it again starts over (with playOnAwake).
    m_playing = false;
    m_paused = false;
    m_time = 0.0f;
    m_oneShots.clear();
}

void AudioSource::Update() {
    // A paused listener freezes delays and one-shots as well as positions.
    if (Engine::Current().audio().listenerPaused) {
        return;
    }
    float dt = Time::unscaledDeltaTime();
    // One-shots count down before the early return below, so they run on while the main clip is
    // paused or stopped.
    for (auto& shot : m_oneShots) {
        shot.left -= dt * pitch;
    }
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.left <= 0.0f; });
    if (!m_playing || m_paused || !clip) {
        return;
    }
    // The delay uses up frame time first, unaffected by pitch, and the rest plays: with 0.03 s of
    // delay left and a 0.1 s frame, the clip advances by 0.07 s times the pitch.
    if (m_delay > 0.0f) {
        const float used = std::min(m_delay, dt);
        m_delay -= used;
        dt -= used;
    }
    m_time += dt * pitch;
    // Handled apart because fmod by a zero length would make the position NaN.
    if (clip->length <= 0.0f) {
        m_playing = loop;
        m_time = 0.0f;
    } else if (m_time >= clip->length) {
        if (loop) {
            // Keeps the overshoot, even over several loops: 2.3 s into a 1 s clip becomes 0.3 s.
            m_time = std::fmod(m_time, clip->length);
        } else {
            m_playing = false;
            m_time = 0.0f;
        }
    }
}

float AudioListener::volume() {
    return Engine::Current().audio().listenerVolume;
}
void AudioListener::SetVolume(float volume) {
    Engine::Current().audio().listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return Engine::Current().audio().listenerPaused;
}
void AudioListener::SetPause(bool paused) {
    Engine::Current().audio().listenerPaused = paused;
}

}  // namespace kestrow::engine::audio
