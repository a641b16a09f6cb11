/*
 * Plays effects by table id from one object pool per id, loading each template on first use. A
 * play goes through PlayParticlesInPool to Take, which queues it while the template loads;
 * OnTemplate then sends the queue back through Take, and Place positions, starts and records the
 * object. Plays with a callback go on one list, the rest on a second list that is capped and
 * ordered by distance to the player. Update ends expired entries of both lists, but only after
 * Init. Each id's template entry has to arrive before its pool can be built.
 */
#include "presentation/effects/ParticlesManager.h"

#include "framework/registry/GameFacade.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/util/SceneObjectHelper.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "presentation/BattleFacts.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

using engine::GameObject;

namespace {
// A keep time of -1 means the effect does not expire and plays until it is released, evicted or
// cleared.
constexpr float kNoExpiry = -1.0f;
// Supplies the playing limit and the pool size while there is no quality manager.
const PlatformQualityConfig kDefaultRecord{};
}  // namespace

ParticlesManager::ParticlesManager() {
    GameObject& root = GameObject::Create("particlesRoot");
    engine::Object::DontDestroyOnLoad(&root);
    m_particlesRoot = root;
}

ParticlesManager::~ParticlesManager() {
    // With the engine gone or shut down there are no scene objects left to release, so neither
    // Clear nor Destroy may run.
    if (engine::Engine::TryCurrent() == nullptr || engine::Engine::Current().isShutDown()) {
        return;
    }
    Clear();
    engine::Object::Destroy(m_particlesRoot.Get());
}

void ParticlesManager::Init() {
    m_isInit = true;
    m_lastTime = Now();
}

float ParticlesManager::Now() const {
    // Its client's engine: another client's runs on a clock of its own.
    const engine::Engine* engine = m_context.engine();
    return engine != nullptr ? static_cast<float>(engine->realtimeSinceStartup()) : 0.0f;
}

void ParticlesManager::OnAdded(framework::RegistryBase& registry) {
    // The context comes only from a GameFacade. The quality manager, the battle facts and the
    // clock are all looked up through it.
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
    }
}

int ParticlesManager::MaxPlayingParticles() const {
    const QualityManager* quality = m_context.get<QualityManager>();
    return quality != nullptr ? quality->MaxPlayingParticles() : kDefaultRecord.maxP;
}

void ParticlesManager::LogMissingRow(int id) {
    // The set is shared with the load failures in OnTemplate, so an id is logged once in total,
    // whichever problem comes first.
    if (m_reported.insert(id).second) {
        engine::LogError(fmt::format("TableEffectCfg has no row for effect {}", id));
    }
}

float ParticlesManager::RowKeepTime(int id) const {
    const auto row = TableEffectCfg::Get(id);
    return row ? row->keepTime : 0.0f;
}

engine::Vector3 ParticlesManager::RowOffset(int id) const {
    const auto row = TableEffectCfg::Get(id);
    return row ? row->offsetVector3 : engine::Vector3();
}

void ParticlesManager::PreLoadParticles() {
    const auto* rows = TableEffectCfg::GetIntAll();
    if (rows == nullptr) {
        return;
    }
    for (const auto& [id, row] : *rows) {
        if (row->preloadInBattle == 1) {
            Request(id);
        }
    }
}

void ParticlesManager::PreloadParticle(int id) {
    if (id > 0) {
        Request(id);
    }
}

// Loads a template at most once at a time: an id with an entry, loading or arrived, is left alone.
// A failed load removes its entry, which lets a later call try again.
void ParticlesManager::Request(int id) {
    if (m_assetDict.count(id) != 0) {
        return;
    }
    const auto row = TableEffectCfg::Get(id);
    if (!row) {
        LogMissingRow(id);
        return;
    }
    // The entry has to exist before the loader is called, because OnTemplate drops an answer for
    // an id without one, and the loader may answer within the call.
    m_assetDict[id];
    if (!m_loader) {
        OnTemplate(id, {});
        return;
    }
    // The weak pointer lets an answer that comes after the manager is destroyed do nothing instead
    // of using a dead this.
    m_loader(row->prefabPath,
             [this, id, alive = std::weak_ptr<int>(m_alive)](engine::Handle<GameObject> asset) {
                 if (!alive.expired()) {
                     OnTemplate(id, std::move(asset));
                 }
             });
}

void ParticlesManager::OnTemplate(int id, engine::Handle<GameObject> asset) {
    const auto it = m_assetDict.find(id);
    if (it == m_assetDict.end()) {
        return;  // cleared while it loaded
    }
    // The queue is moved out first, since the entry may be erased below and the callbacks may
    // start new plays that change the map.
    std::vector<Parameter> waiting = std::move(it->second.waiting);
    it->second.waiting.clear();
    if (!asset) {
        // Forgotten, so a later play asks again; the plays waiting for it end here.
        m_assetDict.erase(it);
        if (m_reported.insert(id).second) {
            const auto row = TableEffectCfg::Get(id);
            engine::LogError(
                fmt::format("Effect {} template {} could not be loaded", id, row ? row->prefabPath : ""));
        }
        for (Parameter& param : waiting) {
            if (param.action) {
                param.action(nullptr);
            }
        }
        return;
    }
    // This is set before the queue is replayed, or Take would put each play back in the waiting
    // list.
    it->second.arrived = true;
    it->second.asset = std::move(asset);
    for (Parameter& param : waiting) {
        Take(std::move(param));
    }
}

// Builds the pool on first use, and returns null until the template has arrived. The pools are
// held by unique_ptr, so a returned pointer stays valid while other ids are added, up to the next
// Clear.
app::SceneObjectPool* ParticlesManager::PoolFor(int id) {
    if (const auto it = m_particlesPools.find(id); it != m_particlesPools.end()) {
        return it->second.get();
    }
    const auto entry = m_assetDict.find(id);
    if (entry == m_assetDict.end() || !entry->second.arrived || !entry->second.asset) {
        return nullptr;
    }
    const QualityManager* quality = m_context.get<QualityManager>();
    const int maxCount = quality != nullptr ? quality->ParticlePoolSize() : kDefaultRecord.pPoolSize;
    auto pool =
        std::make_unique<app::SceneObjectPool>(m_particlesRoot.Get()->transform(), entry->second.asset,
                                               kGrowStep, maxCount, QualityManager::KeepParticleInPool);
    pool->CheckPoolSize();
    return m_particlesPools.emplace(id, std::move(pool)).first->second.get();
}

const app::SceneObjectPool* ParticlesManager::Pool(int id) const {
    const auto it = m_particlesPools.find(id);
    return it != m_particlesPools.end() ? it->second.get() : nullptr;
}

ParticlesManager::Parameter ParticlesManager::MakeParameter(int id, engine::Transform* root,
                                                            const engine::Vector3& forward,
                                                            const engine::Vector3& position, float keepTime,
                                                            ParticleCallback action) const {
    Parameter param;
    param.id = id;
    param.root = root;
    param.hasRoot = root != nullptr;
    param.position = position;
    param.forward = forward;
    param.keepTime = keepTime;
    param.action = std::move(action);
    return param;
}

// All the play overloads end here. With a root, position is local to it and the visibility test is
// skipped; without one it is a world position. A missing row calls onPlayed with null, whereas a
// play that fails the visibility test ends without calling it.
void ParticlesManager::PlayParticlesInPool(int id, engine::Transform* root, const engine::Vector3& forward,
                                           const engine::Vector3& position, float keepTime,
                                           ParticleCallback onPlayed, bool checkShow) {
    if (!TableEffectCfg::Get(id)) {
        LogMissingRow(id);
        if (onPlayed) {
            onPlayed(nullptr);
        }
        return;
    }
    if (checkShow && root == nullptr && !CheckShow(id, position)) {
        return;
    }
    Parameter param = MakeParameter(id, root, forward, position, keepTime, std::move(onPlayed));
    // Only plays without a callback count against the limit and can be evicted; an object handed
    // to a callback is left to its holder. The front entry is in the farthest distance bucket,
    // measured when it was placed.
    if (!param.action && m_playingUnmanagedParticles.Count() > MaxPlayingParticles()) {
        auto* first = m_playingUnmanagedParticles.First();
        const TParticleInfo evicted = first->Value();
        m_playingUnmanagedParticles.Remove(first);
        // An evicted object of the same effect is placed again directly, without a trip through
        // the pool.
        if (evicted.id == id) {
            Place(std::move(param), evicted.particles.Get());
            return;
        }
        Release(evicted.id, evicted.particles.Get());
    }
    Take(std::move(param));
}

void ParticlesManager::PlayParticlesInPool(int id, const engine::Vector3& position,
                                           const engine::Vector3& forward, float keepTime) {
    PlayParticlesInPool(id, nullptr, forward, position, keepTime, {}, true);
}

void ParticlesManager::PlayParticlesInPool(int id, const engine::Vector3& position,
                                           const engine::Vector3& forward) {
    PlayParticlesInPool(id, position, forward, RowKeepTime(id));
}

void ParticlesManager::PlayParticlesInPool(int id, engine::Transform& root, const engine::Vector3& forward) {
    // The row's offset is passed as the position, because Place adds that offset itself only for
    // plays without a root.
    PlayParticlesInPool(id, &root, forward, RowOffset(id), RowKeepTime(id), {}, true);
}

void ParticlesManager::PlayParticlesInPool(int id, engine::Transform& root, const engine::Vector3& forward,
                                           float keepTime) {
    PlayParticlesInPool(id, &root, forward, RowOffset(id), keepTime, {}, true);
}

void ParticlesManager::PlayParticles(int id, const engine::Vector3& position, const engine::Vector3& forward,
                                     ParticleCallback onLoaded, float keepTime, bool checkShow) {
    PlayParticlesInPool(id, nullptr, forward, position, keepTime, std::move(onLoaded), checkShow);
}

void ParticlesManager::PlayParticles(int id, const engine::Vector3& position, const engine::Vector3& forward,
                                     ParticleCallback onLoaded, bool checkShow) {
    PlayParticles(id, position, forward, std::move(onLoaded), RowKeepTime(id), checkShow);
}

void ParticlesManager::PlayParticles(int id, engine::Transform& root, const engine::Vector3& forward,
                                     ParticleCallback onLoaded) {
    PlayParticlesInPool(id, &root, forward, RowOffset(id), RowKeepTime(id), std::move(onLoaded), true);
}

// Brings a play to one of three ends: failed with a null callback, queued until the template
// arrives, or placed with an object from the pool.
void ParticlesManager::Take(Parameter param) {
    const int id = param.id;
    if (m_assetDict.count(id) == 0) {
        Request(id);
    }
    // The entry is looked up again after Request, which may have failed within the call and left
    // none.
    const auto it = m_assetDict.find(id);
    if (it == m_assetDict.end()) {
        if (param.action) {
            param.action(nullptr);
        }
        return;
    }
    if (!it->second.arrived) {
        it->second.waiting.push_back(std::move(param));
        return;
    }
    app::SceneObjectPool* pool = PoolFor(id);
    GameObject* object = pool != nullptr ? pool->Get().Get() : nullptr;
    Place(std::move(param), object);
}

// The object goes on neither playing list, so it is not started, does not expire and is not
// evicted.
void ParticlesManager::GetParticlesInPool(int id, ParticleCallback onLoaded) {
    if (app::SceneObjectPool* pool = PoolFor(id)) {
        onLoaded(pool->Get().Get());
        return;
    }
    onLoaded(nullptr);
}

// Gives a fresh copy of the template from outside the pool and keeps no record of it. While the
// template has not arrived the callback is not called at all.
void ParticlesManager::GetParticles(int id, ParticleCallback onLoaded) {
    const auto it = m_assetDict.find(id);
    if (it == m_assetDict.end() || !it->second.arrived || !it->second.asset) {
        return;
    }
    onLoaded(&engine::Object::Instantiate(*it->second.asset.Get()));
}

// This has no effect before the pool exists, and the values are not kept for a pool built later.
void ParticlesManager::ChangePoolCapacity(int id, int expendCount, int maxCount) {
    if (const auto it = m_particlesPools.find(id); it != m_particlesPools.end()) {
        it->second->ChangeCount(expendCount, maxCount);
    }
}

int ParticlesManager::DistanceBucket(const engine::Vector3& position) const {
    const IBattleFacts* battle = BattleFactsOf(m_context.registryOrNull());
    const auto player = battle != nullptr ? battle->MainPlayerPosition() : std::nullopt;
    if (!player) {
        return 0;
    }
    // The distance is cut to whole units before the division: with segments of 10, a distance of
    // 27.9 gives 27 and then bucket 2. Without a player everything is in bucket 0.
    return static_cast<int>(engine::Vector3::Distance(position, *player)) / distanceSegment;
}

// Puts an object into play and reports it to the callback; a null object, as when no pool could
// supply one, is reported as null.
void ParticlesManager::Place(Parameter param, GameObject* object) {
    if (object == nullptr) {
        if (param.action) {
            param.action(nullptr);
        }
        return;
    }
    const auto row = TableEffectCfg::Get(param.id);
    const float keep = engine::Mathf::Approximately(param.keepTime, kNoExpiry)
                           ? std::numeric_limits<float>::max()
                           : param.keepTime;
    engine::Transform& transform = object->transform();
    // hasRoot tells a play that never had a root from one whose root was destroyed since. By the
    // handle alone the second would look like the first, and its local position would be used as a
    // world position.
    if (param.hasRoot) {
        engine::Transform* root = param.root.Get();
        if (root == nullptr) {
            Release(param.id, object);  // the attach point went while the template loaded
            if (param.action) {
                param.action(nullptr);
            }
            return;
        }
        transform.SetParent(root, false);
        transform.SetLocalPosition(param.position);
    } else {
        transform.SetPosition(param.position + (row ? row->offsetVector3 : engine::Vector3()));
    }
    // A zero forward has no direction, so the object keeps the rotation it has.
    if (param.forward.sqrMagnitude() > 0.0f) {
        transform.SetForward(param.forward);
    }
    if (row && row->needScale == 1) {
        ScaleParticles(*object, row->scaleFactor);
    }
    ParticleComponent::Play(object, row && row->loop == 1);

    // A pool that recycled an object still in play takes it over: its old entry goes.
    const engine::Handle<GameObject> handle(object);
    for (auto* list : {&m_playingParticles, &m_playingUnmanagedParticles}) {
        for (auto* node = list->First(); node != nullptr;) {
            // The next node is read before the current one may be removed.
            auto* next = node->Next();
            if (node->Value().particles.Get() == object) {
                list->Remove(node);
            }
            node = next;
        }
    }
    TParticleInfo info;
    info.id = param.id;
    // Time starts at placement, so waiting for the template does not shorten the effect: a keep
    // time of 2 placed at 10 ends at 12. The maximum stays as it is and is never passed by the
    // clock.
    info.endTime = keep == std::numeric_limits<float>::max() ? keep : keep + Now();
    info.particles = handle;
    info.distance = DistanceBucket(transform.position());
    if (param.action) {
        // The entry is added before the callback runs, so a callback that calls ReleaseParticle at
        // once finds it and removes it.
        m_playingParticles.AddLast(info);
        param.action(object);
    } else {
        InsertUnmanaged(info);
    }
}

// Keeps the list ordered from the farthest bucket at the front to the nearest at the back, which
// is what eviction relies on. The walk starts at the back: with buckets 5, 3, 1, a new 2 passes 1,
// stops at 3 and goes in after it, giving 5, 3, 2, 1. Buckets are not updated when the player or
// the effect moves.
void ParticlesManager::InsertUnmanaged(const TParticleInfo& info) {
    for (auto* node = m_playingUnmanagedParticles.Last(); node != nullptr; node = node->Previous()) {
        const TParticleInfo& at = node->Value();
        if (info.distance < at.distance) {
            m_playingUnmanagedParticles.AddAfter(node, info);
            return;
        }
        if (info.distance == at.distance && info.endTime > at.endTime) {
            m_playingUnmanagedParticles.AddBefore(node, info);
            return;
        }
    }
    m_playingUnmanagedParticles.AddFirst(info);
}

// Multiplies the current start sizes in place, inactive systems included, so the factor is
// relative. Release passes the inverse: a size of 1.5 with factor 2 becomes 3, and 0.5 takes it
// back to 1.5.
void ParticlesManager::ScaleParticles(GameObject& object, float factor) {
    for (engine::effects::ParticleSystem* system :
         object.GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        system->main.startSize *= factor;
    }
}

void ParticlesManager::Release(int id, GameObject* object) {
    if (object == nullptr) {
        return;
    }
    const auto row = TableEffectCfg::Get(id);
    // A factor of 0 has no inverse, so it is left out to avoid dividing by zero.
    if (row && row->needScale == 1 && row->scaleFactor != 0.0f) {
        ScaleParticles(*object, 1.0f / row->scaleFactor);
    }
    if (const auto it = m_particlesPools.find(id); it != m_particlesPools.end()) {
        it->second->Release(object);
    }
}

// Ends a play whose object was handed to a callback. Its entry goes first; if it stayed, Expire
// would release the same object again later, perhaps while it is in use for another play.
void ParticlesManager::ReleaseParticle(int id, GameObject* object) {
    if (object == nullptr) {
        return;
    }
    for (auto* node = m_playingParticles.First(); node != nullptr;) {
        auto* next = node->Next();
        if (node->Value().particles.Get() == object) {
            m_playingParticles.Remove(node);
        }
        node = next;
    }
    Release(id, object);
}

// Tells whether an effect would appear large enough on screen to be worth playing. Without a
// battle, a main player, frustum planes, a camera or a table row the answer is no.
bool ParticlesManager::CheckShow(int id, const engine::Vector3& position) const {
    const IBattleFacts* battle = BattleFactsOf(m_context.registryOrNull());
    if (battle == nullptr || !battle->MainPlayerPosition()) {
        return false;
    }
    const auto planes = battle->CameraFrustumPlanes();
    const engine::Camera* cached = m_camera.Get();
    // The camera is kept between calls and looked up again only once it is gone, inactive or no
    // longer tagged as the main one.
    if (cached == nullptr || !cached->isActiveAndEnabled() || !cached->CompareTag("MainCamera")) {
        m_camera = engine::Camera::main();
    }
    const engine::Camera* camera = m_camera.Get();
    const auto row = TableEffectCfg::Get(id);
    if (!planes || camera == nullptr || !row) {
        return false;
    }
    const float size = app::SceneObjectHelper::CheckSphereInFrustum(*planes, position, row->radius, *camera);
    return size > k_minParticleSizeInPixels;
}

void ParticlesManager::Expire(framework::PooledLinkedList<TParticleInfo>& list, float now) {
    for (auto* node = list.First(); node != nullptr;) {
        auto* next = node->Next();
        if (node->Value().endTime < now) {
            // The entry is copied because the reference into the node must not be used after
            // Remove.
            const TParticleInfo info = node->Value();
            list.Remove(node);
            // Without a pool to take it back, the object is destroyed.
            if (m_particlesPools.count(info.id) != 0) {
                Release(info.id, info.particles.Get());
            } else {
                engine::Object::Destroy(info.particles.Get());
            }
        }
        node = next;
    }
}

void ParticlesManager::Update() {
    if (!m_isInit) {
        return;
    }
    const float now = Now();
    // The lists are checked at intervals and not on each frame, so an effect can outlast its end
    // time by about one interval.
    if (now <= m_lastTime + kCheckInterval) {
        return;
    }
    m_lastTime = now;
    Expire(m_playingParticles, now);
    Expire(m_playingUnmanagedParticles, now);
}

// The order matters: objects in play go back while their pools still exist, then the pools are
// destroyed, then the templates they were built from.
void ParticlesManager::Clear() {
    for (auto* list : {&m_playingParticles, &m_playingUnmanagedParticles}) {
        for (auto* node = list->First(); node != nullptr; node = node->Next()) {
            Release(node->Value().id, node->Value().particles.Get());
        }
        list->Clear();
    }
    for (auto& [id, pool] : m_particlesPools) {
        pool->Destroy();
    }
    m_particlesPools.clear();
    // The callbacks of queued plays are collected and called only after the map is empty. Called
    // inside the loop, one that starts a new play would change the map being walked, and its new
    // entry would be wiped by the clear.
    std::vector<ParticleCallback> told;
    for (auto& [id, entry] : m_assetDict) {
        engine::Object::Destroy(entry.asset.Get());
        for (Parameter& param : entry.waiting) {
            if (param.action) {
                told.push_back(std::move(param.action));
            }
        }
    }
    m_assetDict.clear();
    for (const ParticleCallback& callback : told) {
        callback(nullptr);
    }
}

}  // namespace kestrow::presentation
