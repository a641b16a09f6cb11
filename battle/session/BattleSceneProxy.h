#pragma once
// The world of the running battle: every battle entity by id over three sub-managers (players,
// summoned objects, drops), the players being created, the model pools and the weapon attach
// table. It runs the frame, physics-step and late walks and answers the world queries.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/base/Proxy.h"
#include "app/events/EventNames.h"
#include "battle/session/AttachInfo.h"
#include "battle/session/BattleAssets.h"
#include "battle/session/BattleContext.h"
#include "battle/session/BattleEntity.h"
#include "battle/session/BattleGeometry.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerDataFace.h"
#include "data/battle/SummonedData.h"
#include "engine/Frustum.h"
#include "engine/Handle.h"
#include "framework/log/LogComponent.h"
#include "framework/pool/ListPool.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class BattleSceneProxy;
class RoomFrameMgr;
class SuppliesItem;

// The entities of one kind, in order of addition; the walks follow that order.
template <class T>
class SubManager {
public:
    using List = std::vector<engine::Handle<T>>;

    explicit SubManager(BattleSceneProxy& proxy) : m_proxy(proxy) { m_entityList.reserve(16); }

    // Adds an entity that is in no list yet. With `removeConflict`, an entity of this kind under
    // the id is removed (and destroyed) first; one of another kind is left alone and the add
    // fails.
    bool Add(int id, T& t, bool removeConflict);
    // Removes and destroys the entity of this kind under the id.
    bool Remove(int id);
    T* Get(int id) const;
    // From the last to the first, every item the predicate holds for (no predicate: all).
    void Clear(const std::function<bool(T&)>& predicate = {});

    void Update();
    void FixedUpdate();
    void LateUpdate();

    // An empty list lent until the next ClearPool.
    List& GetListFromPool();
    void ClearPool();

    const List& items() const { return m_items; }
    std::size_t pooledListCount() const { return m_entityList.size(); }
    // Forgets every item without destroying it (the registry destroys them itself).
    void ReleaseForDestroy() {
        ClearPool();
        m_items.clear();
    }

private:
    template <class Step>
    void Walk(const char* walk, Step&& step);

    BattleSceneProxy& m_proxy;
    List m_items;
    std::vector<std::unique_ptr<List>> m_entityList;
};

// What the world registry needs besides the registry: the player factory, every player's battle
// data, the asset loader and the battle's context (its end, and the clock the spotted-object report
// carries). Frame time is the client's, read through the world's context, and the battle's elapsed
// time its battle info's.
struct BattleSceneServices {
    std::unique_ptr<IPlayerFactory> playerFactory;
    std::weak_ptr<data::IPlayerDataRegistry> playerData;
    std::shared_ptr<IBattleAssets> assets;
    BattleContextHandle battle;
    // The quality rule's path of a model for other players (the hero models' preload).
    std::function<std::string(std::string_view path)> qualityPath;
};

// A player whose template is being loaded, with every caller waiting for it.
struct LoadingPlayerItem {
    int id = 0;
    std::vector<std::function<void(int id, bool ready)>> callBacks;
};

class BattleSceneProxy : public app::Proxy {
public:
    static constexpr const char* ATTACH_PATH = "Prefabs/Weapon/Attach";
    static constexpr int PRELOAD_COUNT = 2;
    static constexpr float kBattleEndResetTime = 0.5f;
    // The local player's id before the room join made its data.
    static constexpr int kNoMainPlayerID = -1;
    static constexpr auto kPlayerJoinEvent = app::event::names::Battle::Message::playerJoin;

    // Answers a player's creation: `ready` is false when the player could not be made.
    using PlayerCallback = std::function<void(int id, bool ready)>;
    using EntityList = std::vector<engine::Handle<BattleEntity>>;
    using PlayerList = SubManager<PlayerEntity>::List;

    explicit BattleSceneProxy(BattleSceneServices services);
    ~BattleSceneProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)
    bool IsReady() const {
        KESTROW_PATCHABLE(BattleSceneProxy, IsReady);
        return m_isInited;
    }

    // --- entity map ---
    bool AddEntity(int id, BattleEntity* entity);
    BattleEntity* GetEntity(int id) const;
    BattleEntity* GetEntityAlive(int id) const;
    BattleEntity* RemoveEntity(int id);
    PlayerEntity* GetPlayer(int guid) const;
    SummonedEntity* GetSummonedController(int uuID) const;
    // A pooled list the caller gives back (ListPool): the live entities of the camp (NoTeam: any).
    std::unique_ptr<EntityList> GetAllEntityAlive(data::ECamp camp) const;

    SubManager<SuppliesItem>& suppliesManager() {
        KESTROW_PATCHABLE(BattleSceneProxy, suppliesManager);
        return *m_suppliesManager;
    }
    SubManager<PlayerEntity>& playerSubManager() {
        KESTROW_PATCHABLE(BattleSceneProxy, playerSubManager);
        return *m_playerSubManager;
    }
    SubManager<SummonedEntity>& summonSubManager() {
        KESTROW_PATCHABLE(BattleSceneProxy, summonSubManager);
        return *m_summonSubManager;
    }

    // --- players ---
    void InstantiatePlayer(int clientID, PlayerCallback callBack);
    bool AddPlayer(int id, PlayerEntity* player);
    bool RemovePlayer(int id, bool removeData);
    void ClearAll(bool withMainPlayer);
    void ClearAllWithOutMainPlayer();
    int MainPlayerID() const;
    bool IsMainPlayer(long uid) const;
    bool IsMainPlayerEntity(const PlayerEntity& player) const;
    PlayerEntity* mainPlayer() const {
        KESTROW_PATCHABLE(BattleSceneProxy, mainPlayer);
        return m_mainPlayer.Get();
    }
    int GetPlayerCount() const;
    PlayerList& GetPlayersAll(data::ECamp camp, bool others, bool withoutReplay);
    PlayerList& GetOthers();
    PlayerList& GetPlayersByCamp(data::ECamp camp);
    PlayerList& GetEmptyPlayerList();
    float GetDistanceWithMainPlayer(const engine::Vector3& pos) const;
    void FreezeAllMotion(bool isFreezed);
    // The end of the battle shows: riot shields go, then every player rests for the end view.
    void PlayerDisplayInBattleEndView();
    std::size_t loadingPlayerCount() const {
        KESTROW_PATCHABLE(BattleSceneProxy, loadingPlayerCount);
        return m_loadingPlayerList.size();
    }

    // --- walks ---
    void UpdateEntities();
    void FixedUpdateEntities();
    void LateUpdateEntities();
    void BattleEnd(float elapsed);
    void ReleasePool();
    // The remote players' moves of the server-time queue's pass.
    void UpdateRemotePlayers();
    const engine::Vector3& mainPlayerPosition() const {
        KESTROW_PATCHABLE(BattleSceneProxy, mainPlayerPosition);
        return m_mainPlayerPosition;
    }
    float clearPlayerStateTime() const {
        KESTROW_PATCHABLE(BattleSceneProxy, clearPlayerStateTime);
        return m_clearPlayerStateTime;
    }
    // Seconds of battle elapsed, as the battle clock tells them.
    std::optional<float> BattleElapsed() const;
    // The battle camera's frustum planes, refilled by the camera every late step and owned by it;
    // the presentation's battle facts answer with them while the camera lives.
    void SetCameraFrustum(std::weak_ptr<const engine::FrustumPlanes> planes);
    std::optional<engine::FrustumPlanes> CameraFrustum() const;
    // The battle's server-time queue, run first in every frame walk while it lives.
    void SetRoomFrameMgr(std::weak_ptr<RoomFrameMgr> queue);
    // The room's frame queue while its session holds it.
    std::shared_ptr<RoomFrameMgr> roomFrameMgr() const;

    // Every player's battle data, as the world was handed it; none once it is gone.
    data::IPlayerDataRegistry* playerDataRegistry() const {
        KESTROW_PATCHABLE(BattleSceneProxy, playerDataRegistry);
        return PlayerData();
    }

    // --- summoned objects' records ---
    enum class SummonedAdd { added, replaced, refused };
    // Bounds against a flooding or faulty server: live records, records per owner, and the
    // ended ids remembered so that a creation arriving after its end makes nothing.
    static constexpr int kMaxSummoned = 256;
    static constexpr int kMaxSummonedPerOwner = 64;
    static constexpr int kMaxEndedRemembered = 4096;

    // One record per id. The same owner's record of a live id replaces it (the object takes the
    // new record); another owner's, an ended id's, or one past the caps is refused with a line.
    SummonedAdd AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record);
    data::battle::SummonedDataBase* GetSummonedData(int uuID) const;
    // The record goes, and the object's entity with it (destroyed); the id counts as ended. False
    // when neither was there.
    bool RemoveSummoned(int uuID);
    // Every summoned object goes, records and entities (a battle entered or re-entered); ended
    // ids are kept.
    void RemoveAllSummoned();
    bool IsSummonedEnded(int uuID) const;
    // The death replay makes an ended object again.
    void ForgetSummonedEnded(int uuID);
    // No id counts as ended any more, as in a battle just entered (a room reused for another run).
    void ForgetAllSummonedEnded();
    // The summoned objects of an item type (None: all), in a list given back at the next walk.
    SubManager<SummonedEntity>::List& GetAllSummonedController(data::battle::ESummoned type);
    // A server status that came while the object had no model; applied once it is made.
    void CacheUpdateInfo(int uuID, const UpdateInfo& info);
    UpdateInfo* GetUpdateInfo(int uuID);
    // The local player perceived a hidden object: the server is told once per showing while the
    // object is not marked visible.
    void BePerceptional(int uuID);
    std::size_t summonedDataCount() const {
        KESTROW_PATCHABLE(BattleSceneProxy, summonedDataCount);
        return m_summonedData.size();
    }
    // Records made and ended in this battle, for the clean-up's line.
    int summonedMade() const {
        KESTROW_PATCHABLE(BattleSceneProxy, summonedMade);
        return m_summonedMade;
    }
    int summonedEnded() const {
        KESTROW_PATCHABLE(BattleSceneProxy, summonedEnded);
        return m_summonedEnded;
    }

    // --- models and the attach table ---
    // The battle's template loader, for the components content places on models.
    const std::shared_ptr<IBattleAssets>& assets() const {
        KESTROW_PATCHABLE(BattleSceneProxy, assets);
        return m_services.assets;
    }
    const AttachInfo& attachInfo() const {
        KESTROW_PATCHABLE(BattleSceneProxy, attachInfo);
        return m_attachInfo;
    }
    void SetAttachInfo(AttachInfo info);
    engine::Transform& preloadParent();
    // Makes PRELOAD_COUNT inactive copies under the cache for each arrived model path (a path
    // gets one pool however often it is listed).
    void PreloadMotionModels(const std::vector<std::string>& paths, std::function<void()> done);
    // Brings every hero's battle model and the guns' animation assets into the loader's cache
    // before the players are made; `done` runs once the group has arrived. Returns the paths asked.
    std::vector<std::string> PreloadPlayerModels(std::function<void()> done);
    engine::GameObject* GetFreeMotionModel(const std::string& motionPath);
    void FreeMotionModel(const std::string& motionPath, engine::GameObject* inst);
    void ClearPreload();
    std::size_t PoolSize(const std::string& motionPath) const;

private:
    template <class T>
    friend class SubManager;

    void OnPlayerTemplate(int id, bool loaded);
    void OnPlayerBuilt(int id, engine::Handle<PlayerEntity> player);
    void FinishLoading(int id, bool ready);
    data::IPlayerDataRegistry* PlayerData() const;
    void LoadAttachTable();

    BattleSceneServices m_services;
    std::unordered_map<int, engine::Handle<BattleEntity>> m_entityDict;
    std::unique_ptr<SubManager<SuppliesItem>> m_suppliesManager;
    std::unique_ptr<SubManager<PlayerEntity>> m_playerSubManager;
    std::unique_ptr<SubManager<SummonedEntity>> m_summonSubManager;
    AttachInfo m_attachInfo;
    bool m_isInited = false;
    engine::Handle<engine::GameObject> m_preloadParent;
    std::unordered_map<std::string, std::vector<engine::Handle<engine::GameObject>>> m_preloadUseItem;
    engine::Handle<PlayerEntity> m_mainPlayer;
    std::unordered_map<int, std::shared_ptr<data::battle::SummonedDataBase>> m_summonedData;
    std::unordered_map<int, UpdateInfo> m_updateInfos;
    // Ended ids, oldest overwritten first once the ring is full; the set kept sorted in its
    // reserved room, so an end takes nothing from the heap.
    std::vector<int> m_endedSummoned;
    std::vector<int> m_endedRing;
    std::size_t m_endedNext = 0;
    int m_summonedMade = 0;
    int m_summonedEnded = 0;
    std::unordered_map<int, LoadingPlayerItem> m_loadingPlayerList;
    engine::Vector3 m_mainPlayerPosition = engine::Vector3::zero();
    float m_clearPlayerStateTime = 0;
    std::weak_ptr<RoomFrameMgr> m_roomFrameMgr;
    std::weak_ptr<const engine::FrustumPlanes> m_cameraFrustum;
    // Ends with this proxy: a loading answer that comes later does nothing.
    framework::LifetimeToken m_lifetime;
};

// --- SubManager ---

template <class T>
bool SubManager<T>::Add(int id, T& t, bool removeConflict) {
    if (m_proxy.AddEntity(id, &t)) {
        m_items.push_back(engine::Handle<T>(&t));
        return true;
    }
    if (removeConflict && Get(id) != nullptr && Remove(id) && m_proxy.AddEntity(id, &t)) {
        m_items.push_back(engine::Handle<T>(&t));
        return true;
    }
    return false;
}

template <class T>
bool SubManager<T>::Remove(int id) {
    T* entity = Get(id);
    if (entity == nullptr) {
        return false;
    }
    m_proxy.RemoveEntity(id);
    std::erase_if(m_items, [entity](const engine::Handle<T>& item) { return item.Get() == entity || !item; });
    entity->Destroy();
    return true;
}

template <class T>
T* SubManager<T>::Get(int id) const {
    return dynamic_cast<T*>(m_proxy.GetEntity(id));
}

template <class T>
void SubManager<T>::Clear(const std::function<bool(T&)>& predicate) {
    for (std::size_t i = m_items.size(); i-- > 0;) {
        if (i >= m_items.size()) {
            continue;
        }
        T* item = m_items[i].Get();
        if (item == nullptr) {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if ((!predicate || predicate(*item)) && item->data) {
            const int id = item->data->id;
            if (!Remove(id)) {
                // Not in the map under its id any more: take it out of the list all the same.
                m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
                item->Destroy();
            }
        }
    }
}

template <class T>
template <class Step>
void SubManager<T>::Walk(const char* walk, Step&& step) {
    // By index: an entity's hook that adds entities appends after the walk's end.
    const std::size_t count = m_items.size();
    for (std::size_t i = 0; i < count && i < m_items.size(); ++i) {
        T* item = m_items[i].Get();
        if (item == nullptr || !item->IsActive()) {
            continue;
        }
        try {
            step(*item);
        } catch (const std::exception& e) {
            framework::LogComponent::LogException(nullptr, "Battle {0} walk: entity {1} failed: {2}", walk,
                                                  item->data ? item->data->id : 0, e.what());
        }
    }
}

template <class T>
void SubManager<T>::Update() {
    Walk("frame", [this](T& item) {
        item.EntityUpdate();
        if (item.data) {
            item.data->distToMainPlayer = m_proxy.GetDistanceWithMainPlayer(item.transform().position());
        }
    });
}

template <class T>
void SubManager<T>::FixedUpdate() {
    Walk("physics-step", [](T& item) { item.EntityFixedUpdate(); });
}

template <class T>
void SubManager<T>::LateUpdate() {
    Walk("late", [](T& item) { item.EntityLateUpdate(); });
}

template <class T>
typename SubManager<T>::List& SubManager<T>::GetListFromPool() {
    m_entityList.push_back(framework::ListPool<engine::Handle<T>>::Get());
    return *m_entityList.back();
}

template <class T>
void SubManager<T>::ClearPool() {
    for (auto& list : m_entityList) {
        framework::ListPool<engine::Handle<T>>::Release(std::move(list));
    }
    m_entityList.clear();
}

}  // namespace kestrow::battle
