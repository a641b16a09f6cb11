#pragma once
// Visual effects by effect id (TableEffectCfg rows): templates loaded ahead, one object pool per
// id, placing and starting an effect, returning it when its keep time ends, skipping bare-position
// effects too small on screen, and capping fire-and-forget effects by the graphics quality (the
// farthest evicted first). One per registry; main thread only.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/util/SceneObjectPool.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/collections/PooledLinkedList.h"
#include "framework/registry/Context.h"
#include "framework/util/Singleton.h"
#include "presentation/PresentationTables.h"

namespace kestrow::presentation {

// Loads the effect template at an asset path and answers once, with an empty handle when it
// cannot be had. The manager owns the template object from then on and destroys it on Clear.
using TemplateLoader = std::function<void(const std::string& path,
                                          std::function<void(engine::Handle<engine::GameObject>)> done)>;
using ParticleCallback = std::function<void(engine::GameObject*)>;

struct TParticleInfo {
    int id = 0;
    float endTime = 0.0f;
    engine::Handle<engine::GameObject> particles;
    int distance = 0;  // 20 m bucket from the main player
};

class ParticlesManager : public framework::Singleton<ParticlesManager> {
public:
    static constexpr int distanceSegment = 20;
    static constexpr float k_minParticleSizeInPixels = 5.0f;
    static constexpr float kCheckInterval = 0.5f;
    static constexpr int kGrowStep = 5;
    static constexpr int kEffectWhileLoading = 102;  // the fire effect the hall preloads

    struct Parameter {
        int id = 0;
        engine::Handle<engine::Transform> root;
        bool hasRoot = false;
        engine::Vector3 position;
        engine::Vector3 forward{0.0f, 0.0f, 1.0f};
        float keepTime = 0.0f;
        ParticleCallback action;
    };

    ParticlesManager();
    ~ParticlesManager();
    ParticlesManager(const ParticlesManager&) = delete;
    ParticlesManager& operator=(const ParticlesManager&) = delete;

    void SetTemplateLoader(TemplateLoader loader) { m_loader = std::move(loader); }
    void Init();
    bool isInit() const { return m_isInit; }

    void PreLoadParticles();
    void PreloadParticle(int id);

    // The central play: culled when `checkShow` and no root; waits for a template still loading.
    void PlayParticlesInPool(int id, engine::Transform* root, const engine::Vector3& forward,
                             const engine::Vector3& position, float keepTime, ParticleCallback onPlayed,
                             bool checkShow);
    void PlayParticlesInPool(int id, const engine::Vector3& position, const engine::Vector3& forward,
                             float keepTime);
    void PlayParticlesInPool(int id, const engine::Vector3& position, const engine::Vector3& forward);
    void PlayParticlesInPool(int id, engine::Transform& root, const engine::Vector3& forward);
    void PlayParticlesInPool(int id, engine::Transform& root, const engine::Vector3& forward, float keepTime);
    void PlayParticles(int id, const engine::Vector3& position, const engine::Vector3& forward,
                       ParticleCallback onLoaded, float keepTime, bool checkShow);
    void PlayParticles(int id, const engine::Vector3& position, const engine::Vector3& forward,
                       ParticleCallback onLoaded, bool checkShow);
    void PlayParticles(int id, engine::Transform& root, const engine::Vector3& forward,
                       ParticleCallback onLoaded);

    // An object from the id's pool, handed to `onLoaded` (nothing without a template).
    void GetParticlesInPool(int id, ParticleCallback onLoaded);
    // A fresh copy of an arrived template, owned by the caller; nothing while none arrived.
    void GetParticles(int id, ParticleCallback onLoaded);
    void ChangePoolCapacity(int id, int expendCount, int maxCount);

    // Gives an effect back early; it also leaves the managed list, so it is not given back again.
    void ReleaseParticle(int id, engine::GameObject* object);
    bool CheckShow(int id, const engine::Vector3& position) const;
    static void ScaleParticles(engine::GameObject& object, float factor);
    int MaxPlayingParticles() const;

    void Update();
    void Clear();

    const framework::PooledLinkedList<TParticleInfo>& playingParticles() const { return m_playingParticles; }
    const framework::PooledLinkedList<TParticleInfo>& playingUnmanagedParticles() const {
        return m_playingUnmanagedParticles;
    }
    const app::SceneObjectPool* Pool(int id) const;
    engine::GameObject* particlesRoot() const { return m_particlesRoot.Get(); }

    // Keeps the context of the registry that holds it: its quality and battle facts are that
    // registry's.
    void OnAdded(framework::RegistryBase& registry);

private:
    struct TemplateEntry {
        bool arrived = false;
        engine::Handle<engine::GameObject> asset;
        std::vector<Parameter> waiting;  // plays that came before the template
    };

    float Now() const;
    int DistanceBucket(const engine::Vector3& position) const;
    void Request(int id);
    void OnTemplate(int id, engine::Handle<engine::GameObject> asset);
    app::SceneObjectPool* PoolFor(int id);
    void Take(Parameter param);
    void Place(Parameter param, engine::GameObject* object);
    void Release(int id, engine::GameObject* object);
    void InsertUnmanaged(const TParticleInfo& info);
    void Expire(framework::PooledLinkedList<TParticleInfo>& list, float now);
    Parameter MakeParameter(int id, engine::Transform* root, const engine::Vector3& forward,
                            const engine::Vector3& position, float keepTime, ParticleCallback action) const;
    float RowKeepTime(int id) const;
    engine::Vector3 RowOffset(int id) const;
    void LogMissingRow(int id);

    std::unordered_map<int, TemplateEntry> m_assetDict;
    std::unordered_map<int, std::unique_ptr<app::SceneObjectPool>> m_particlesPools;
    framework::PooledLinkedList<TParticleInfo> m_playingParticles;
    framework::PooledLinkedList<TParticleInfo> m_playingUnmanagedParticles;
    std::unordered_set<int> m_reported;
    // The main camera of the last size test, looked up again once it stops being one: the
    // lookup searches the scene, and a battle frame tests many effects.
    mutable engine::Handle<engine::Camera> m_camera;
    float m_lastTime = 0.0f;
    bool m_isInit = false;
    engine::Handle<engine::GameObject> m_particlesRoot;
    TemplateLoader m_loader;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    framework::Context m_context;
};

}  // namespace kestrow::presentation
