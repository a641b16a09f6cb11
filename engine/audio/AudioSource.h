#pragma once
// Headless audio: sources that keep their clip, settings and playback position, and a listener.
// A playing source's time advances with real (unscaled) time at its pitch; a clip that does not
// loop stops at its end. Nothing is heard.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace kestrow::engine::audio {

struct AudioClip {
    std::string name;
    float length = 1.0f;  // seconds
    int frequency = 44100;
    int channels = 2;
};

// The mixer state of one engine (Engine::audio()).
struct AudioState {
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
};

class AudioSource final : public Cloneable<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    int priority = 128;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void Play();
    void PlayDelayed(float seconds);
    // Plays the clip once over whatever plays, without changing the source's clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return m_time; }
    void SetTime(float seconds);
    int oneShotsPlaying() const { return static_cast<int>(m_oneShots.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        float left;
    };
    bool m_playing = false;
    bool m_paused = false;
    float m_time = 0.0f;
    float m_delay = 0.0f;
    std::vector<OneShot> m_oneShots;
};

class AudioListener final : public Cloneable<AudioListener> {
public:
    // Of the current engine: the master volume and pause of everything heard.
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace kestrow::engine::audio
