/*
 * Turns a sound id into a playing source in steps: PlayAudio builds an AudioInfo from the table
 * row, CheckAudioPlaying wins it a place in m_playingAudios, and StartSource gives it a pooled
 * source once its clip is there. The record can vanish between these steps, so later ones find it
 * again by indexID instead of holding a pointer. Update ends expired records and lowers the volume
 * of those fading out, and sources return to their pool through GiveBack. Effects volume and mute
 * are stored as well as applied, so that sounds started later pick them up too.
 */
#include "presentation/audio/AudioManager.h"

#include "framework/registry/GameFacade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

using engine::audio::AudioSource;

namespace {

constexpr float kClipEndMargin = 0.0001f;

// Returns the object's source, adding one if there is none. playOnAwake is turned off only on a
// source added here; an existing one keeps its settings.
AudioSource& SourceOn(engine::GameObject& object) {
    AudioSource* source = object.GetComponent<AudioSource>();
    if (source == nullptr) {
        source = &object.AddComponent<AudioSource>();
        source->playOnAwake = false;
    }
    return *source;
}

// Limits a start position to just short of the clip's end. For a 3 s clip the limit is 2.9999, so
// 5 becomes 2.9999 and -1 becomes 0; without a clip the result is 0. The inner max keeps the upper
// bound from falling below the lower one, which std::clamp requires.
float ClampedPlayPosition(float seconds, const AudioClipPtr& clip) {
    const float end = clip ? std::max(0.0f, clip->length - kClipEndMargin) : 0.0f;
    return std::clamp(seconds, 0.0f, end);
}

}  // namespace

// Resolved anew on each call, so callers must test the result: it is null while the lease is empty
// or its object no longer resolves.
AudioSource* AudioInfo::source() const {
    engine::GameObject* object = audioSource.Get();
    return object != nullptr ? object->GetComponent<AudioSource>() : nullptr;
}

AudioManager::AudioManager() {
    using engine::GameObject;
    GameObject& root = GameObject::Create("AudiosRoot");
    // Keeps the root, and the fallback objects created under it, across scene loads.
    engine::Object::DontDestroyOnLoad(&root);
    m_root = root;

    // The scene's own object is preferred; a substitute is made only when the lookup finds
    // nothing, so m_bkgAudio is set either way. The listener below follows the same rule.
    GameObject* music = GameObject::Find(kMusicObject);
    if (music == nullptr) {
        music = &GameObject::Create("AudioBkgGround", &root.transform());
    }
    m_bkgAudio = SourceOn(*music);
    GameObject* listener = GameObject::Find(kListenerObject);
    if (listener == nullptr) {
        listener = &GameObject::Create("AudioListener", &root.transform());
    }
    m_audioListener = *listener;
    m_clipSource = SourceOn(*listener);

    GameObject& base = GameObject::CreateTemplate("base audio");
    // The template gets its source, with playOnAwake off, before EnsurePools hands it to both
    // pools.
    SourceOn(base);
    m_template = base;
    m_playingAudios.reserve(k_maxPlayingAudio);
    m_fadeOutPlayingAudios.reserve(k_fadeOutMaxCount);
    EnsurePools();
    m_bkgAudio->volume = m_bkgAudioVolume;
}

AudioManager::~AudioManager() {
    // With no running engine there are no objects left to destroy. TryCurrent comes first, so
    // Current is reached only when an engine exists.
    if (engine::Engine::TryCurrent() == nullptr || engine::Engine::Current().isShutDown()) {
        return;
    }
    // Sources are stopped and the pools emptied before the template and the root they were built
    // on go.
    Clear();
    engine::Object::Destroy(m_template.Get());
    engine::Object::Destroy(m_root.Get());
}

float AudioManager::Now() const {
    // Its client's engine: another client's runs on a clock of its own.
    const engine::Engine* engine = m_context.engine();
    return engine != nullptr ? static_cast<float>(engine->realtimeSinceStartup()) : 0.0f;
}

void AudioManager::EnsurePools() {
    if (!m_audiosPool) {
        m_audiosPool = std::make_unique<app::SceneObjectPool>(m_root.Get()->transform(), m_template,
                                                              k_maxPlayingAudio, k_maxPlayingAudio, true);
    }
    if (!m_fadeOutPool) {
        m_fadeOutPool = std::make_unique<app::SceneObjectPool>(m_root.Get()->transform(), m_template,
                                                               k_fadeOutMaxCount, k_fadeOutMaxCount, true);
    }
}

// Logs at most once per id, whatever the reason, because insert reports true only the first time.
// The text is a runtime format string whose {0} takes the id.
void AudioManager::LogMissing(int id, const char* what) {
    if (m_reported.insert(id).second) {
        engine::LogError(fmt::format(fmt::runtime(what), id));
    }
}

void AudioManager::OnAdded(framework::RegistryBase& registry) {
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
    }
}

float AudioManager::QualityDistanceFactor() const {
    const QualityManager* quality = m_context.get<QualityManager>();
    return quality != nullptr ? quality->GetAudioDistanceFactor() : 1.0f;
}

engine::Vector3 AudioManager::ListenerPosition() const {
    const engine::GameObject* listener = m_audioListener.Get();
    return listener != nullptr ? listener->transform().position() : engine::Vector3();
}

std::optional<AudioInfo> AudioManager::GetAudioInfo(int id) const {
    const auto row = TableAudio::Get(id);
    if (!row) {
        return std::nullopt;
    }
    AudioInfo info;
    info.baseVolume = row->volume;
    // The keep time runs from the request, so time spent loading the clip counts towards it.
    info.beginTime = Now();
    info.isLoop = row->loop == 1;
    info.autoDestroyWhenEnd = !info.isLoop;
    info.audioID = id;
    info.keepTime = row->timeLength;
    return info;
}

// Example: volume 0.8, minDistance 2, maxDistance 22, factor 1 and prioity 5, heard from 12 away,
// give 0.8 × (1 - 10 / 20) = 0.4, then 40 + 5 = 45. An unknown id gives 0.
int AudioManager::GetPrioity(const AudioInfo& ai) const {
    const auto row = TableAudio::Get(ai.audioID);
    if (!row) {
        return 0;
    }
    engine::Vector3 at = ai.position;
    // A live source knows best where the sound is now; before it has one the emitter decides, and
    // the requested point is the last resort.
    if (const AudioSource* source = ai.source()) {
        at = source->transform().position();
    } else if (const engine::Transform* emitter = ai.parentTrans.Get()) {
        at = emitter->position();
    }
    const float d = engine::Vector3::Distance(at, ListenerPosition());
    const float reach = row->maxDistance * QualityDistanceFactor();
    // The second test also keeps the divisor below above zero. With minDistance 5, maxDistance 10
    // and a factor of 0.5 the reach is 5, so the sound counts as 0 even up close.
    if (d > reach || reach <= row->minDistance) {
        return 0;
    }
    // Importance falls linearly from the full volume at minDistance to nothing at the reach the
    // quality allows, the same reach that decides whether the sound is heard at all.
    float v = row->volume;
    if (d > row->minDistance) {
        v = std::max(0.0f, row->volume * (1.0f - (d - row->minDistance) / (reach - row->minDistance)));
    }
    return engine::Mathf::RoundToInt(v * 100.0f + static_cast<float>(row->prioity));
}

// Takes info by reference and moves from it only when it returns true. With the list full and 30
// as the lowest importance in it, a request of 30 takes that place and one of 29 is refused.
bool AudioManager::CheckAudioPlaying(AudioInfo& info) {
    const int p = GetPrioity(info);
    if (p == 0) {
        return false;
    }
    if (static_cast<int>(m_playingAudios.size()) < k_maxPlayingAudio) {
        m_playingAudios.push_back(std::move(info));
        return true;
    }
    // Importance is worked out afresh for each entry, since the listener and the emitters may have
    // moved since those sounds began.
    std::size_t victim = 0;
    int lowest = 0;
    for (std::size_t i = 0; i < m_playingAudios.size(); ++i) {
        const int priority = GetPrioity(m_playingAudios[i]);
        if (i == 0 || priority < lowest) {
            lowest = priority;
            victim = i;
        }
    }
    if (p < lowest) {
        return false;
    }
    AudioInfo& old = m_playingAudios[victim];
    if (old.source() != nullptr) {
        // The fade copies clip, time and volume from the victim's source, so it must run before
        // GiveBack stops that source and clears its clip.
        FadeOutAudio(old);
        GiveBack(old, *m_audiosPool);
    }
    old = std::move(info);
    return true;
}

void AudioManager::PlayAudio(int id, const engine::Vector3& position) {
    std::optional<AudioInfo> info = GetAudioInfo(id);
    if (!info) {
        LogMissing(id, "TableAuto Chip is Null AudioID: {0}");
        return;
    }
    info->indexID = ++m_indexID;
    info->position = position;
    Play(std::move(*info));
}

void AudioManager::PlayAudio(int id, engine::Transform& emitter, float playBackTime) {
    std::optional<AudioInfo> info = GetAudioInfo(id);
    if (!info) {
        LogMissing(id, "TableAuto Chip is Null AudioID: {0}");
        return;
    }
    info->indexID = ++m_indexID;
    info->parentTrans = emitter;
    info->hasEmitter = true;
    info->playBackTime = playBackTime;
    Play(std::move(*info));
}

void AudioManager::Play(AudioInfo info) {
    // Copied first, because CheckAudioPlaying moves info into the list.
    const std::uint32_t index = info.indexID;
    const int id = info.audioID;
    if (!CheckAudioPlaying(info)) {
        return;
    }
    if (AudioClipPtr clip = GetAudioClip(id)) {
        StartSource(index, clip);
        return;
    }
    // The callback holds the index, not a pointer: by the time it runs the list may have been
    // reordered or the request evicted.
    GetAudioClipAsync(id, [this, index](AudioClipPtr clip) {
        if (!clip) {
            Drop(index);  // a failed load ends the request at once instead of holding a place
            return;
        }
        StartSource(index, clip);
    });
}

// The pointer is good only until m_playingAudios next changes; adding, erasing or sorting moves
// the records.
AudioInfo* AudioManager::FindPlaying(std::uint32_t indexID) {
    for (AudioInfo& info : m_playingAudios) {
        if (info.indexID == indexID) {
            return &info;
        }
    }
    return nullptr;
}

void AudioManager::Drop(std::uint32_t indexID) {
    for (auto it = m_playingAudios.begin(); it != m_playingAudios.end(); ++it) {
        if (it->indexID == indexID) {
            GiveBack(*it, *m_audiosPool);
            m_playingAudios.erase(it);
            return;
        }
    }
}

// The pool passed must be the one the lease came from. Emptying the lease at the end makes a
// second call on the same record harmless to the pool.
void AudioManager::GiveBack(AudioInfo& info, app::SceneObjectPool& pool) {
    if (AudioSource* source = info.source()) {
        source->Stop();
        source->clip = nullptr;
        // Taken off the emitter before release, so an idle source does not hang under an object
        // that may be destroyed.
        source->transform().SetParent(&m_root.Get()->transform(), false);
        pool.Release(info.audioSource);
    }
    info.audioSource = {};
}

// Second half of Play, run at once for a cached clip or later from the load callback. The lease is
// stored in the record only near the end, so each early exit after getting one must release it
// itself.
void AudioManager::StartSource(std::uint32_t indexID, const AudioClipPtr& clip) {
    AudioInfo* info = FindPlaying(indexID);
    if (info == nullptr) {
        return;  // evicted or expired while its clip loaded
    }
    const auto row = TableAudio::Get(info->audioID);
    if (!row) {
        Drop(indexID);
        return;
    }
    EnsurePools();
    app::SceneObjectPool::Lease lease = m_audiosPool->Get();
    if (!lease) {
        // Frees one playing source and tries the pool once more. This sorts and erases in the
        // list, and may even remove the very request being started, so info has to be found again.
        ReleaseAudio(info->audioID);
        lease = m_audiosPool->Get();
        info = FindPlaying(indexID);
    }
    if (!lease || info == nullptr) {
        if (lease) {
            m_audiosPool->Release(lease);
        }
        Drop(indexID);
        return;
    }
    AudioSource& source = SourceOn(*lease);
    source.SetTime(0.0f);
    source.clip = clip;
    source.volume = row->volume;
    source.pitch = row->pitch;
    const bool positional = row->type != 1;
    source.spatialBlend = positional ? 1.0f : 0.0f;
    source.loop = row->loop == 1;
    if (positional) {
        source.minDistance = row->minDistance;
        source.maxDistance = row->maxDistance;
    }
    if (engine::Transform* emitter = info->parentTrans.Get()) {
        source.transform().SetParent(emitter, false);
        source.transform().SetLocalPosition(engine::Vector3());
    } else if (info->hasEmitter) {
        m_audiosPool->Release(lease);
        Drop(indexID);  // the emitter went while the clip loaded
        return;
    } else {
        source.transform().SetPosition(info->position);
    }
    info->audioSource = lease;
    info->hasSource = true;
    // Set to the row's volume above and scaled here, so SetSfxAudioVolume arrives at the same
    // product later from baseVolume.
    source.volume *= m_sfxAudioVolume;
    source.mute = m_sfxMuted;
    source.Play();
    ++m_playedById[info->audioID];
    if (info->hasEmitter) {
        source.SetTime(ClampedPlayPosition(info->playBackTime, clip));  // playing starts from 0
    }
}

// Continues the victim's sound on a source of the fade pool. It gives up quietly when there is no
// source, no time left or no free fade source, and the sound then simply stops.
void AudioManager::FadeOutAudio(const AudioInfo& victim) {
    const AudioSource* from = victim.source();
    if (from == nullptr) {
        return;
    }
    const float left = victim.keepTime - from->time();
    if (left <= 0.0f) {
        return;
    }
    EnsurePools();
    app::SceneObjectPool::Lease lease = m_fadeOutPool->Get();
    if (!lease) {
        return;
    }
    AudioSource& source = SourceOn(*lease);
    source.clip = from->clip;
    source.volume = from->volume;
    source.pitch = from->pitch;
    source.spatialBlend = from->spatialBlend;
    source.loop = from->loop;
    if (from->spatialBlend > 0.0f) {
        source.minDistance = from->minDistance;
        source.maxDistance = from->maxDistance;
    }
    source.mute = from->mute;
    const float position = ClampedPlayPosition(from->time(), from->clip);
    source.Play();
    // Follows Play because playing starts from 0, as in StartSource.
    source.SetTime(position);
    AudioInfo record = victim;
    record.audioSource = lease;
    record.hasSource = true;
    record.beginTime = Now();
    record.indexID = ++m_fadeIndexID;
    // The fade is never longer than what was left of the sound: 0.2 s left fades for 0.2 s, 1.5 s
    // left for 0.5 s.
    record.keepTime = std::clamp(left, 0.0f, k_maxFadeOutTime);
    record.fadeFromVolume = from->volume;
    // A recycled fade source ends the record it served.
    std::erase_if(m_fadeOutPlayingAudios, [](const AudioInfo& r) { return r.source() == nullptr; });
    m_fadeOutPlayingAudios.push_back(std::move(record));
}

// True also for a request still waiting for its clip. Fade records are numbered by a separate
// counter, so their indexID means nothing here.
bool AudioManager::IsPlaying(const AudioInfo& ai) const {
    return std::any_of(m_playingAudios.begin(), m_playingAudios.end(),
                       [&](const AudioInfo& info) { return info.indexID == ai.indexID; });
}

// The comparison is strict, and a looping sound never times out.
bool AudioManager::IsTimeout(const AudioInfo& ai, float now) const {
    return !ai.isLoop && ai.autoDestroyWhenEnd && now - ai.beginTime > ai.keepTime;
}

// Ends one sound without a fade: the oldest non-looping one with this id, or else the oldest
// non-looping one of any id. If only loops are playing, nothing is freed.
void AudioManager::ReleaseAudio(int audioID) {
    if (m_playingAudios.empty()) {
        return;
    }
    const auto older = [](const AudioInfo& a, const AudioInfo& b) {
        if (a.isLoop != b.isLoop) {
            return !a.isLoop;
        }
        return a.beginTime < b.beginTime;
    };
    // Loops sort last, so when the first entry is a loop they all are. The sort reorders
    // m_playingAudios itself, which invalidates pointers into it.
    std::stable_sort(m_playingAudios.begin(), m_playingAudios.end(), older);
    auto chosen = std::find_if(m_playingAudios.begin(), m_playingAudios.end(), [&](const AudioInfo& info) {
        return !info.isLoop && info.audioID == audioID;
    });
    if (chosen == m_playingAudios.end()) {
        chosen = m_playingAudios.begin();
        if (chosen->isLoop) {
            return;
        }
    }
    GiveBack(*chosen, *m_audiosPool);
    m_playingAudios.erase(chosen);
}

void AudioManager::Update() {
    const float now = Now();
    if (now - m_stopCheckIntervalTimer <= k_stopCheckInterval) {
        return;
    }
    m_stopCheckIntervalTimer = now;
    // A request still waiting for its clip keeps its place until its own keep time is over, so a
    // slow clip still plays; one whose source the pool took away is over.
    std::erase_if(m_playingAudios, [&](AudioInfo& info) {
        // An empty source alone may just mean the clip is loading; only together with hasSource
        // does it mean the source was lost.
        const bool sourceTaken = info.hasSource && info.source() == nullptr;
        if (sourceTaken || IsTimeout(info, now)) {
            GiveBack(info, *m_audiosPool);
            return true;
        }
        return false;
    });
    std::erase_if(m_fadeOutPlayingAudios, [&](AudioInfo& record) {
        AudioSource* source = record.source();
        if (source == nullptr || IsTimeout(record, now)) {
            GiveBack(record, *m_fadeOutPool);
            return true;
        }
        // Fades from the victim's own volume, so a quiet sound never swells while it fades.
        const float t = record.keepTime > 0.0f ? (now - record.beginTime) / record.keepTime : 1.0f;
        // From 0.6 with a keepTime of 0.5, 0.2 s into the fade t is 0.4 and the volume 0.36.
        source->volume = record.fadeFromVolume * std::max(0.0f, 1.0f - t);
        return false;
    });
}

AudioClipPtr AudioManager::GetAudioClip(int audioID) const {
    const auto it = m_audioDict.find(audioID);
    return it != m_audioDict.end() ? it->second : nullptr;
}

// The callback may run before this returns, for instance with nothing when no loader is set. The
// clip is cached before callBack runs.
void AudioManager::GetAudioClipAsync(int audioID, std::function<void(AudioClipPtr)> callBack) {
    const auto row = TableAudio::Get(audioID);
    if (!row) {
        LogMissing(audioID, "TableAuto Chip is Null AudioID: {0}");
        return;
    }
    // The loader may answer after this manager is gone. alive expires with m_alive, and it is
    // tested before anything reached through this.
    const auto done = [this, audioID, alive = std::weak_ptr<int>(m_alive),
                       callBack = std::move(callBack)](AudioClipPtr clip) {
        if (alive.expired()) {
            return;
        }
        if (clip) {
            // If two loads of one id overlap, the first clip stays in the cache, while each
            // callback receives its own.
            m_audioDict.try_emplace(audioID, clip);
        } else {
            // Not cached: the next request loads it again.
            LogMissing(audioID, "Audio clip of AudioID {0} could not be loaded");
        }
        if (callBack) {
            callBack(std::move(clip));
        }
    };
    if (!m_loader) {
        done(nullptr);
        return;
    }
    m_loader(row->path, done);
}

void AudioManager::LoadAudio(int id) {
    if (!GetAudioClip(id)) {
        GetAudioClipAsync(id);
    }
}

// Takes no place in m_playingAudios, so it neither evicts a sound nor is evicted, and Update does
// not track it. Ids below 1 mean no sound.
void AudioManager::PlayUIAudio(int id) {
    if (id < 1) {
        return;
    }
    // Looks up the row and the listener when it runs, not when it is created, since it may wait
    // for a load in between.
    const auto play = [this, id](const AudioClipPtr& clip) {
        const auto row = TableAudio::Get(id);
        if (!clip || !row) {
            return;
        }
        engine::GameObject* listener = m_audioListener.Get();
        if (listener == nullptr) {
            return;
        }
        AudioSource& source = SourceOn(*listener);
        m_clipSource = source;
        source.PlayOneShot(clip, row->volume * m_sfxAudioVolume);
        ++m_playedById[id];
    };
    if (AudioClipPtr clip = GetAudioClip(id)) {
        play(clip);
        return;
    }
    GetAudioClipAsync(id, play);
}

void AudioManager::SetBkgAudio(AudioClipPtr clip) {
    if (AudioSource* music = m_bkgAudio.Get()) {
        music->clip = std::move(clip);
        music->SetTime(0.0f);
        music->Play();
    }
}

void AudioManager::SetBkgAudioVolume(float volume) {
    m_bkgAudioVolume = volume;
    if (AudioSource* music = m_bkgAudio.Get()) {
        music->volume = volume;
    }
}

void AudioManager::SetSfxAudioVolume(float volume) {
    m_sfxAudioVolume = volume;
    for (const AudioInfo& info : m_playingAudios) {
        if (AudioSource* source = info.source()) {
            // Computed from baseVolume instead of the current volume, so repeated changes do not
            // build up: base 0.5 at 0.4 gives 0.2, and back at 1 gives 0.5.
            source->volume = info.baseVolume * volume;
        }
    }
}

void AudioManager::MuteBkgMusic(bool mute) {
    if (AudioSource* music = m_bkgAudio.Get()) {
        music->mute = mute;
    }
}

void AudioManager::SetBkgSfx(bool isOpen) {
    // Stored first, since StartSource reads it for sounds that begin later.
    m_sfxMuted = !isOpen;
    if (AudioSource* source = m_clipSource.Get()) {
        source->mute = m_sfxMuted;
    }
    MuteOrReplayAllAudio(m_sfxMuted);
}

void AudioManager::MuteOrReplayAllAudio(bool mute) {
    for (const AudioInfo& info : m_playingAudios) {
        if (AudioSource* source = info.source()) {
            source->mute = mute;
        }
    }
}

// Sources are stopped while the records still lead to them; afterwards the lists, both pools'
// objects and the cached clips go, so the next request for a sound loads its clip again.
void AudioManager::Clear() {
    for (std::vector<AudioInfo>* list : {&m_playingAudios, &m_fadeOutPlayingAudios}) {
        for (AudioInfo& info : *list) {
            if (AudioSource* source = info.source()) {
                source->Stop();
            }
        }
        list->clear();
    }
    if (m_audiosPool) {
        m_audiosPool->Destroy();
    }
    if (m_fadeOutPool) {
        m_fadeOutPool->Destroy();
    }
    m_audioDict.clear();
}

}  // namespace kestrow::presentation
