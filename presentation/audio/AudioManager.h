#pragma once
// Every sound of the game by sound id (TableAudio rows): positional sounds at a point or on an
// emitter from a pool of 20 sources, flat interface one-shots on the listener, and the music. A
// full pool gives its place to the new sound when that one matters at least as much as the least
// important playing one, which fades out on one of 5 fade sources. Clips load on first use through
// the clip loader and are cached per id until Clear. One per registry; main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/util/SceneObjectPool.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/audio/AudioSource.h"
#include "framework/registry/Context.h"
#include "framework/util/Singleton.h"
#include "presentation/PresentationTables.h"

namespace kestrow::presentation {

using AudioClipPtr = std::shared_ptr<const engine::audio::AudioClip>;
// Loads the clip at an asset path and answers once, with nothing when it cannot be had.
using ClipLoader = std::function<void(const std::string& path, std::function<void(AudioClipPtr)> done)>;

struct AudioInfo {
    app::SceneObjectPool::Lease audioSource;  // empty while the clip loads
    float baseVolume = 0.0f;
    float beginTime = 0.0f;
    bool autoDestroyWhenEnd = true;
    std::uint32_t indexID = 0;
    engine::Vector3 position;
    engine::Handle<engine::Transform> parentTrans;
    bool hasEmitter = false;
    int audioID = 0;
    float keepTime = 0.0f;
    bool isLoop = false;
    float playBackTime = 0.0f;
    bool hasSource = false;  // a source was given; an empty lease then means it was taken away
    float fadeFromVolume = 1.0f;

    engine::audio::AudioSource* source() const;
};

class AudioManager : public framework::Singleton<AudioManager> {
public:
    static constexpr int k_maxPlayingAudio = 20;
    static constexpr float k_stopCheckInterval = 0.05f;
    static constexpr int k_fadeOutMaxCount = 5;
    static constexpr float k_maxFadeOutTime = 0.5f;
    static constexpr std::string_view kMusicObject = "/System/Audio/AudioBkgGround";
    static constexpr std::string_view kListenerObject = "/System/Audio/AudioListener";

    AudioManager();
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    void SetClipLoader(ClipLoader loader) { m_loader = std::move(loader); }

    void PlayAudio(int id, const engine::Vector3& position);
    void PlayAudio(int id, engine::Transform& emitter, float playBackTime);
    void PlayUIAudio(int id);
    void LoadAudio(int id);
    AudioClipPtr GetAudioClip(int audioID) const;
    void GetAudioClipAsync(int audioID, std::function<void(AudioClipPtr)> callBack = {});

    void SetBkgAudio(AudioClipPtr clip);
    void SetBkgAudioVolume(float volume);
    void SetSfxAudioVolume(float volume);
    void MuteBkgMusic(bool mute);
    // Switches every sound effect (interface sounds included) on or off, the volume untouched.
    void SetBkgSfx(bool isOpen);
    void MuteOrReplayAllAudio(bool mute);

    bool IsPlaying(const AudioInfo& ai) const;
    bool IsTimeout(const AudioInfo& ai, float now) const;
    void ReleaseAudio(int audioID);
    // The rounded importance of a request against the listener's position (0: not worth playing).
    int GetPrioity(const AudioInfo& ai) const;

    // Expiry and fades, at most every k_stopCheckInterval of real time; called once per frame.
    void Update();
    void Clear();

    float sfxAudioVolume() const { return m_sfxAudioVolume; }
    float bkgAudioVolume() const { return m_bkgAudioVolume; }
    bool sfxMuted() const { return m_sfxMuted; }
    engine::audio::AudioSource* bkgAudio() const { return m_bkgAudio.Get(); }
    engine::audio::AudioSource* clipSource() const { return m_clipSource.Get(); }
    const std::vector<AudioInfo>& playingAudios() const { return m_playingAudios; }
    const std::vector<AudioInfo>& fadeOutPlayingAudios() const { return m_fadeOutPlayingAudios; }
    // How often each sound id started on a source or on the listener, for the run's sound line.
    const std::map<int, int>& playedById() const { return m_playedById; }

    // Keeps the context of the registry that holds it, whose quality sets the hearing distance.
    void OnAdded(framework::RegistryBase& registry);

private:
    float Now() const;
    void Play(AudioInfo info);
    bool CheckAudioPlaying(AudioInfo& info);
    void StartSource(std::uint32_t indexID, const AudioClipPtr& clip);
    AudioInfo* FindPlaying(std::uint32_t indexID);
    void Drop(std::uint32_t indexID);
    void GiveBack(AudioInfo& info, app::SceneObjectPool& pool);
    void FadeOutAudio(const AudioInfo& victim);
    std::optional<AudioInfo> GetAudioInfo(int id) const;
    void EnsurePools();
    void LogMissing(int id, const char* what);
    engine::Vector3 ListenerPosition() const;
    float QualityDistanceFactor() const;

    float m_sfxAudioVolume = 1.0f;
    float m_bkgAudioVolume = 0.2f;
    bool m_sfxMuted = false;
    engine::Handle<engine::audio::AudioSource> m_bkgAudio;
    engine::Handle<engine::GameObject> m_audioListener;
    engine::Handle<engine::audio::AudioSource> m_clipSource;
    engine::Handle<engine::GameObject> m_root;
    engine::Handle<engine::GameObject> m_template;
    std::unique_ptr<app::SceneObjectPool> m_audiosPool;
    std::unique_ptr<app::SceneObjectPool> m_fadeOutPool;
    std::vector<AudioInfo> m_playingAudios;
    std::vector<AudioInfo> m_fadeOutPlayingAudios;
    std::unordered_map<int, AudioClipPtr> m_audioDict;
    std::map<int, int> m_playedById;
    std::unordered_set<int> m_reported;  // ids whose fault was logged once already
    float m_stopCheckIntervalTimer = 0.0f;
    std::uint32_t m_indexID = 0;
    std::uint32_t m_fadeIndexID = 0;
    ClipLoader m_loader;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    framework::Context m_context;
};

}  // namespace kestrow::presentation
