/*
 * Holds the world of the running battle: one map from id to entity, and sub managers that walk
 * players, summoned objects and supplies. Players are made in steps, from InstantiatePlayer
 * through template and build to FinishLoading, which answers everyone waiting. Summoned objects
 * have a record apart from their entity, so a status or an end can arrive before the object
 * exists. UpdateEntities runs the queued packets before the entities move, and it also empties the
 * list pools, so lists handed out from a pool are good for the current frame only. Asynchronous
 * loads check a lifetime watch before they touch the proxy.
 */
#include "battle/session/BattleSceneProxy.h"

#include <algorithm>

#include <fmt/format.h>

#include "CSP_SummonedVisible.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/RoomFrameMgr.h"
#include "battle/session/SuppliesItem.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "presentation/BattleFacts.h"

namespace kestrow::battle {

namespace {

// The battle facts the presentation layer reads, answered from the world while it lives.
class WorldFacts final : public presentation::IBattleFacts {
public:
    explicit WorldFacts(std::weak_ptr<const BattleSceneProxy> world) : m_world(std::move(world)) {}

    std::optional<engine::Vector3> MainPlayerPosition() const override {
        auto world = m_world.lock();
        // The check on the main player keeps a reader from getting a position when there is no
        // player it belongs to.
        if (world == nullptr || world->mainPlayer() == nullptr) {
            return std::nullopt;
        }
        return world->mainPlayerPosition();
    }
    std::optional<engine::FrustumPlanes> CameraFrustumPlanes() const override {
        auto world = m_world.lock();
        return world != nullptr ? world->CameraFrustum() : std::nullopt;
    }
    std::optional<float> BattleElapsedTime() const override {
        auto world = m_world.lock();
        return world != nullptr ? world->BattleElapsed() : std::nullopt;
    }

private:
    std::weak_ptr<const BattleSceneProxy> m_world;
};

void EraseSorted(std::vector<int>& sorted, int id) {
    // The vector must be in ascending order for this search. An id that is not in it leaves it
    // unchanged.
    if (const auto it = std::lower_bound(sorted.begin(), sorted.end(), id); it != sorted.end() && *it == id) {
        sorted.erase(it);
    }
}

}  // namespace

BattleSceneProxy::BattleSceneProxy(BattleSceneServices services)
    : m_services(std::move(services)),
      m_suppliesManager(std::make_unique<SubManager<SuppliesItem>>(*this)),
      m_playerSubManager(std::make_unique<SubManager<PlayerEntity>>(*this)),
      m_summonSubManager(std::make_unique<SubManager<SummonedEntity>>(*this)) {
    // Both lists are given their full size in advance, so remembering an ended object does not
    // allocate during the battle.
    m_endedRing.reserve(kMaxEndedRemembered);
    m_endedSummoned.reserve(kMaxEndedRemembered);
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleSceneProxy);
}

BattleSceneProxy::~BattleSceneProxy() = default;

void BattleSceneProxy::OnInit() {
    KESTROW_PATCHABLE(BattleSceneProxy, OnInit);
    Proxy::OnInit();
    m_summonSubManager->Clear();
    // The facts hold the world through a weak pointer, so their registration does not keep the
    // proxy alive; once it is gone they answer with nothing.
    presentation::RegisterBattleFacts(
        context().registry(), std::make_shared<WorldFacts>(
                                  std::static_pointer_cast<const BattleSceneProxy>(weak_from_this().lock())));
    LoadAttachTable();
}

void BattleSceneProxy::LoadAttachTable() {
    // Without an asset source the proxy is not marked as initialised here; SetAttachInfo does that
    // when a table is handed in directly.
    if (!m_services.assets) {
        return;
    }
    auto assets = m_services.assets;
    m_services.assets->LoadText(
        ATTACH_PATH, [this, alive = m_lifetime.Watch(), assets](std::optional<std::string_view> text) {
            // The load may finish after the proxy is gone, so no member may be touched before this
            // check.
            if (!alive) {
                return;
            }
            std::string error;
            std::optional<AttachInfo> info = text ? AttachInfo::Read(*text, &error) : std::nullopt;
            if (!info) {
                framework::LogComponent::LogException(nullptr, "{0}: {1}", ATTACH_PATH,
                                                      text ? error : std::string("missing"));
            }
            // Ready all the same: every weapon then takes the default placement.
            m_attachInfo = info ? std::move(*info) : AttachInfo();
            // The text is only a view, so the asset is released after it has been read. The lambda
            // holds its own copy of the asset source for this call.
            assets->Unload(ATTACH_PATH);
            m_isInited = true;
        });
}

void BattleSceneProxy::OnDestroy() {
    KESTROW_PATCHABLE(BattleSceneProxy, OnDestroy);
    // The facts are withdrawn first, so the presentation layer does not ask a world that is being
    // taken apart.
    if (auto* registry = context().registryOrNull()) {
        presentation::UnregisterBattleFacts(*registry);
    }
    for (auto& [id, entity] : m_entityDict) {
        if (auto* e = entity.Get()) {
            e->Destroy();
        }
    }
    m_entityDict.clear();
    // The line reports how many records are left, so it has to come before the records are
    // cleared.
    engine::LogInfo(fmt::format("summoned objects: {} made, {} ended, {} left", m_summonedMade,
                                m_summonedEnded, m_summonedData.size()));
    m_summonedData.clear();
    m_updateInfos.clear();
    m_suppliesManager->ReleaseForDestroy();
    m_playerSubManager->ReleaseForDestroy();
    m_summonSubManager->ReleaseForDestroy();
    if (auto* players = PlayerData()) {
        players->ClearAllButMain();
    }
    Proxy::OnDestroy();
}

data::IPlayerDataRegistry* BattleSceneProxy::PlayerData() const {
    // The lock ends with this call, so the pointer is good only while another owner keeps the
    // registry. Use it at once and do not store it.
    auto players = m_services.playerData.lock();
    return players.get();
}

void BattleSceneProxy::SetCameraFrustum(std::weak_ptr<const engine::FrustumPlanes> planes) {
    KESTROW_PATCHABLE(BattleSceneProxy, SetCameraFrustum, planes);
    m_cameraFrustum = std::move(planes);
}

std::optional<engine::FrustumPlanes> BattleSceneProxy::CameraFrustum() const {
    KESTROW_PATCHABLE(BattleSceneProxy, CameraFrustum);
    if (auto planes = m_cameraFrustum.lock()) {
        // The planes are copied out, so the caller's value does not change or vanish with the
        // camera that owns them.
        return *planes;
    }
    return std::nullopt;
}

std::optional<float> BattleSceneProxy::BattleElapsed() const {
    KESTROW_PATCHABLE(BattleSceneProxy, BattleElapsed);
    const auto* info = context().proxy<BattleInfoProxy>();
    if (info == nullptr) {
        return std::nullopt;
    }
    return info->timeData().elapse();
}

// --- entity map ---

bool BattleSceneProxy::AddEntity(int id, BattleEntity* entity) {
    KESTROW_PATCHABLE(BattleSceneProxy, AddEntity, id, entity);
    if (entity == nullptr) {
        framework::LogComponent::LogException(nullptr, "Add A Null Entity : {0}", id);
        return false;
    }
    auto it = m_entityDict.find(id);
    // An id is refused only while another living entity holds it. Adding the same entity again
    // succeeds, and an entry whose object is gone is simply overwritten.
    if (it != m_entityDict.end() && it->second && it->second.Get() != entity) {
        return false;
    }
    m_entityDict.insert_or_assign(id, engine::Handle<BattleEntity>(entity));
    entity->BindEvents(context().managerHandle<framework::EventManager>());
    return true;
}

BattleEntity* BattleSceneProxy::GetEntity(int id) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetEntity, id);
    auto it = m_entityDict.find(id);
    // Null means either that the id is unknown or that its object has been destroyed; callers
    // cannot tell the two apart.
    return it != m_entityDict.end() ? it->second.Get() : nullptr;
}

BattleEntity* BattleSceneProxy::GetEntityAlive(int id) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetEntityAlive, id);
    BattleEntity* entity = GetEntity(id);
    // An entity whose data has not been set counts as not alive.
    return entity != nullptr && entity->data && entity->data->isAlive() ? entity : nullptr;
}

BattleEntity* BattleSceneProxy::RemoveEntity(int id) {
    KESTROW_PATCHABLE(BattleSceneProxy, RemoveEntity, id);
    auto it = m_entityDict.find(id);
    if (it == m_entityDict.end()) {
        return nullptr;
    }
    // Only the map entry goes; destroying the entity is left to the caller. The result can be null
    // although an entry was removed, when its object was already gone.
    BattleEntity* entity = it->second.Get();
    m_entityDict.erase(it);
    return entity;
}

PlayerEntity* BattleSceneProxy::GetPlayer(int guid) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetPlayer, guid);
    // Players and summoned objects share one id map, so an id that belongs to a summoned object
    // gives null here.
    return dynamic_cast<PlayerEntity*>(GetEntity(guid));
}

SummonedEntity* BattleSceneProxy::GetSummonedController(int uuID) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetSummonedController, uuID);
    return dynamic_cast<SummonedEntity*>(GetEntity(uuID));
}

// --- summoned objects' records ---

BattleSceneProxy::SummonedAdd BattleSceneProxy::AddSummonedData(
    std::shared_ptr<data::battle::SummonedDataBase> record) {
    KESTROW_PATCHABLE(BattleSceneProxy, AddSummonedData, record);
    using Log = framework::LogComponent;
    if (!record) {
        return SummonedAdd::refused;
    }
    const int id = record->id;
    if (id <= 0) {
        Log::LogException(nullptr, "summoned object {0} of player {1}: not an object id; refused", id,
                          record->ownerPlayerID);
        return SummonedAdd::refused;
    }
    if (IsSummonedEnded(id)) {
        // Its end ran before this creation (an end at once, a creation queued): nothing to show.
        engine::LogInfo(fmt::format("summoned object {} has already ended; its creation is dropped", id));
        return SummonedAdd::refused;
    }
    // A known id is handled before the limits below, so a repeated creation can still refresh a
    // live object when the world is full.
    if (auto it = m_summonedData.find(id); it != m_summonedData.end()) {
        if (it->second->ownerPlayerID != record->ownerPlayerID) {
            Log::LogException(nullptr, "summoned object {0} of player {1} is already player {2}'s; refused",
                              id, record->ownerPlayerID, it->second->ownerPlayerID);
            return SummonedAdd::refused;
        }
        // The map takes a copy of the shared pointer because the original is moved into the live
        // object below; both then share one record.
        it->second = record;
        // The live object goes on with the newer record.
        if (SummonedEntity* live = GetSummonedController(id)) {
            live->ReplaceRecord(std::move(record));
        }
        return SummonedAdd::replaced;
    }
    if (static_cast<int>(m_summonedData.size()) >= kMaxSummoned) {
        Log::LogException(nullptr, "summoned object {0}: {1} objects live already; refused", id,
                          kMaxSummoned);
        return SummonedAdd::refused;
    }
    // There is no counter per owner, so the records are counted on each addition. With records
    // owned by players 3, 3 and 5, a new object of player 3 finds two owned.
    int owned = 0;
    for (const auto& [other, data] : m_summonedData) {
        owned += data->ownerPlayerID == record->ownerPlayerID ? 1 : 0;
    }
    if (owned >= kMaxSummonedPerOwner) {
        Log::LogException(nullptr, "summoned object {0}: player {1} owns {2} objects already; refused", id,
                          record->ownerPlayerID, kMaxSummonedPerOwner);
        return SummonedAdd::refused;
    }
    m_summonedData.emplace(id, std::move(record));
    // Only new objects are counted; a replaced record returned earlier and does not raise the
    // number.
    ++m_summonedMade;
    return SummonedAdd::added;
}

data::battle::SummonedDataBase* BattleSceneProxy::GetSummonedData(int uuID) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetSummonedData, uuID);
    auto it = m_summonedData.find(uuID);
    return it != m_summonedData.end() ? it->second.get() : nullptr;
}

bool BattleSceneProxy::RemoveSummoned(int uuID) {
    KESTROW_PATCHABLE(BattleSceneProxy, RemoveSummoned, uuID);
    // The id is remembered even when no record exists, because the end may overtake the creation,
    // which AddSummonedData must then refuse.
    if (!IsSummonedEnded(uuID)) {
        if (m_endedRing.size() < static_cast<std::size_t>(kMaxEndedRemembered)) {
            m_endedRing.push_back(uuID);
        } else {
            // With the ring full, the slot at m_endedNext is reused and its id forgotten. Were the
            // limit three, the ring 5, 9, 2 and the next slot 0, ending 7 would drop 5, give 7, 9,
            // 2 and move the next slot to 1.
            EraseSorted(m_endedSummoned, m_endedRing[m_endedNext]);
            m_endedRing[m_endedNext] = uuID;
            m_endedNext = (m_endedNext + 1) % m_endedRing.size();
        }
        // Inserting at this position keeps the vector sorted, which the binary search in
        // IsSummonedEnded depends on.
        m_endedSummoned.insert(std::lower_bound(m_endedSummoned.begin(), m_endedSummoned.end(), uuID), uuID);
    }
    m_updateInfos.erase(uuID);
    // Both removals run whatever the other finds, since a record can exist before its entity does.
    // A false result means that there was neither, and only the end was remembered.
    const bool hadData = m_summonedData.erase(uuID) > 0;
    const bool hadEntity = m_summonSubManager->Remove(uuID);
    if (hadData) {
        ++m_summonedEnded;
    }
    return hadData || hadEntity;
}

void BattleSceneProxy::RemoveAllSummoned() {
    KESTROW_PATCHABLE(BattleSceneProxy, RemoveAllSummoned);
    // This does not add the ids to the ended list, so objects with the same ids can be created
    // again afterwards.
    m_summonSubManager->Clear();
    m_summonedData.clear();
    m_updateInfos.clear();
}

bool BattleSceneProxy::IsSummonedEnded(int uuID) const {
    KESTROW_PATCHABLE(BattleSceneProxy, IsSummonedEnded, uuID);
    return std::binary_search(m_endedSummoned.begin(), m_endedSummoned.end(), uuID);
}

void BattleSceneProxy::ForgetSummonedEnded(int uuID) {
    // Once the id is out of the sorted list, AddSummonedData accepts a creation with it again.
    KESTROW_PATCHABLE(BattleSceneProxy, ForgetSummonedEnded, uuID);
    // The ring keeps its slot; the set decides.
    EraseSorted(m_endedSummoned, uuID);
}

void BattleSceneProxy::ForgetAllSummonedEnded() {
    KESTROW_PATCHABLE(BattleSceneProxy, ForgetAllSummonedEnded);
    m_endedSummoned.clear();
    m_endedRing.clear();
    // The next slot is reset together with the ring; otherwise the first overwrite after a refill
    // would not hit the oldest entry.
    m_endedNext = 0;
}

SubManager<SummonedEntity>::List& BattleSceneProxy::GetAllSummonedController(data::battle::ESummoned type) {
    KESTROW_PATCHABLE(BattleSceneProxy, GetAllSummonedController, type);
    // The list belongs to the sub manager's pool, which ReleasePool clears in UpdateEntities. Walk
    // it at once and do not keep the reference.
    auto& list = m_summonSubManager->GetListFromPool();
    for (const auto& item : m_summonSubManager->items()) {
        const SummonedEntity* summoned = item.Get();
        // None stands for every type here, not for objects without one.
        if (summoned != nullptr && (type == data::battle::ESummoned::None || summoned->ItemType() == type)) {
            list.push_back(item);
        }
    }
    return list;
}

void BattleSceneProxy::CacheUpdateInfo(int uuID, const UpdateInfo& info) {
    KESTROW_PATCHABLE(BattleSceneProxy, CacheUpdateInfo, uuID, info);
    // A status is kept only for an object with a record. RemoveSummoned erases both together, so
    // no status outlives its object.
    if (GetSummonedData(uuID) == nullptr) {
        return;
    }
    m_updateInfos[uuID] = info;
}

UpdateInfo* BattleSceneProxy::GetUpdateInfo(int uuID) {
    KESTROW_PATCHABLE(BattleSceneProxy, GetUpdateInfo, uuID);
    auto it = m_updateInfos.find(uuID);
    // The pointer refers into the map and is lost when RemoveSummoned erases the id, so it should
    // not be kept across packets.
    return it != m_updateInfos.end() ? &it->second : nullptr;
}

void BattleSceneProxy::BePerceptional(int uuID) {
    KESTROW_PATCHABLE(BattleSceneProxy, BePerceptional, uuID);
    const auto* record = GetSummonedData(uuID);
    // The flag is only read here. Until something else marks the record visible, each further call
    // sends the message again.
    if (record == nullptr || record->isVisible) {
        return;
    }
    message::CSP_SummonedVisible msg;
    msg.set_servertime(m_services.battle.ServerTime());
    msg.set_motionuid(uuID);
    SendNetworkMessage(net::EConnection::Gameplay, protocol::ids::CSP_SummonedVisible, msg);
}

std::unique_ptr<BattleSceneProxy::EntityList> BattleSceneProxy::GetAllEntityAlive(data::ECamp camp) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetAllEntityAlive, camp);
    // Unlike the player lists, this one is owned by the caller, so it stays usable after
    // ReleasePool.
    auto list = framework::ListPool<engine::Handle<BattleEntity>>::Get();
    for (const auto& [id, entity] : m_entityDict) {
        BattleEntity* e = entity.Get();
        // NoTeam selects the entities of all camps.
        if (e != nullptr && e->data && e->data->isAlive() &&
            (camp == data::ECamp::NoTeam || e->data->camp() == camp)) {
            list->push_back(entity);
        }
    }
    return list;
}

// --- players ---

void BattleSceneProxy::InstantiatePlayer(int clientID, PlayerCallback callBack) {
    KESTROW_PATCHABLE(BattleSceneProxy, InstantiatePlayer, clientID, callBack);
    // A player who already exists is set up again from its data, and the callback runs inside this
    // call, so callers must not count on a later answer.
    if (PlayerEntity* player = GetPlayer(clientID)) {
        player->InitData();
        if (callBack) {
            callBack(clientID, true);
        }
        return;
    }
    // Further requests for a player still loading only join the waiting callbacks, so its template
    // is asked for once.
    if (auto it = m_loadingPlayerList.find(clientID); it != m_loadingPlayerList.end()) {
        it->second.callBacks.push_back(std::move(callBack));
        return;
    }
    // The entry must exist before the load starts: OnPlayerTemplate drops ids that are not in this
    // list, and a load could answer at once.
    LoadingPlayerItem& item = m_loadingPlayerList[clientID];
    item.id = clientID;
    item.callBacks.push_back(std::move(callBack));
    if (!m_services.playerFactory) {
        FinishLoading(clientID, false);
        return;
    }
    m_services.playerFactory->LoadTemplate([this, alive = m_lifetime.Watch(), clientID](bool loaded) {
        if (alive) {
            OnPlayerTemplate(clientID, loaded);
        }
    });
}

void BattleSceneProxy::OnPlayerTemplate(int id, bool loaded) {
    if (m_loadingPlayerList.find(id) == m_loadingPlayerList.end()) {
        return;  // forgotten by ClearAll meanwhile
    }
    // The data is looked up now and not when the player was requested, because it may have been
    // removed while the template was loading.
    auto* players = PlayerData();
    data::PlayerDataFace* data = players != nullptr ? players->GetPlayerData(id) : nullptr;
    if (!loaded || data == nullptr) {
        framework::LogComponent::LogException(nullptr, "Player {0} not created: {1}", id,
                                              loaded ? "no battle data" : "no player template");
        FinishLoading(id, false);
        return;
    }
    m_services.playerFactory->Build(
        *data, [this, alive = m_lifetime.Watch(), id](engine::Handle<PlayerEntity> player) {
            if (alive) {
                OnPlayerBuilt(id, std::move(player));
            }
        });
    if (auto* registry = context().registryOrNull()) {
        // The event follows the request to build, not its completion. A listener may find the data
        // but cannot rely on the entity being there.
        registry->SendEvent(kPlayerJoinEvent, framework::Body(id));
    }
}

void BattleSceneProxy::OnPlayerBuilt(int id, engine::Handle<PlayerEntity> player) {
    PlayerEntity* entity = player.Get();
    if (entity == nullptr || !entity->data) {
        framework::LogComponent::LogException(nullptr, "Player {0} not created: the build gave no player",
                                              id);
        FinishLoading(id, false);
        return;
    }
    // The player is registered under the id in its own data, while the waiting callers are
    // answered under the id they asked for.
    const int dataId = entity->data->id;
    bool added = false;
    // An exception must not skip FinishLoading: the entry would stay in the loading list, its
    // callers would get no answer, and later requests would only queue behind it.
    try {
        // An older entity with this id makes way first. Its data is kept, because the new entity
        // is built on it.
        RemovePlayer(dataId, false);
        added = AddPlayer(dataId, entity);
    } catch (const std::exception& e) {
        framework::LogComponent::LogException(nullptr, "Player {0} not added: {1}", id, e.what());
    }
    if (!added) {
        framework::LogComponent::LogException(nullptr, "Player {0} not added: its id is taken", id);
        // No manager took the entity, so it is destroyed here or it would stay in the scene
        // without an owner.
        entity->Destroy();
        FinishLoading(id, false);
        return;
    }
    if (auto* playerData = entity->playerData(); playerData != nullptr && playerData->isMain()) {
        // The handle is set before FinishLoading, so callbacks that ask for the main player
        // already find this one.
        m_mainPlayer = player;
    }
    FinishLoading(id, true);
}

void BattleSceneProxy::FinishLoading(int id, bool ready) {
    auto it = m_loadingPlayerList.find(id);
    if (it == m_loadingPlayerList.end()) {
        return;
    }
    // The callbacks are moved out and the entry erased before any of them runs. A callback may
    // then request the same id again without disturbing this loop, and that request starts afresh.
    std::vector<PlayerCallback> callBacks = std::move(it->second.callBacks);
    m_loadingPlayerList.erase(it);
    for (auto& callBack : callBacks) {
        if (callBack) {
            callBack(id, ready);
        }
    }
}

bool BattleSceneProxy::AddPlayer(int id, PlayerEntity* player) {
    KESTROW_PATCHABLE(BattleSceneProxy, AddPlayer, id, player);
    return player != nullptr && m_playerSubManager->Add(id, *player, true);
}

bool BattleSceneProxy::RemovePlayer(int id, bool removeData) {
    KESTROW_PATCHABLE(BattleSceneProxy, RemovePlayer, id, removeData);
    const bool removed = m_playerSubManager->Remove(id);
    // The data is dropped only if a player was really removed, and only after its entity has gone.
    if (removed && removeData) {
        if (auto* players = PlayerData()) {
            players->RemovePlayerData(id);
        }
    }
    return removed;
}

void BattleSceneProxy::ClearAll(bool withMainPlayer) {
    KESTROW_PATCHABLE(BattleSceneProxy, ClearAll, withMainPlayer);
    ReleasePool();
    const auto& items = m_playerSubManager->items();
    // RemovePlayer shortens the list being walked. Going backwards keeps the lower indices valid,
    // and the check below covers a removal that took more than one entry.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (i >= items.size()) {
            continue;
        }
        PlayerEntity* player = items[i].Get();
        if (player == nullptr || !player->data) {
            continue;
        }
        // When the main player is spared, a player with id 0 stays as well. A full clear removes
        // both.
        if (withMainPlayer || (!IsMainPlayerEntity(*player) && player->data->id != 0)) {
            RemovePlayer(player->data->id, true);
        }
    }
    // Every waiting caller learns that its player will not come.
    std::vector<int> loading;
    // The ids are copied first, because FinishLoading erases entries and its callbacks may add new
    // ones.
    for (const auto& [id, item] : m_loadingPlayerList) {
        loading.push_back(id);
    }
    for (int id : loading) {
        FinishLoading(id, false);
    }
}

void BattleSceneProxy::ClearAllWithOutMainPlayer() {
    KESTROW_PATCHABLE(BattleSceneProxy, ClearAllWithOutMainPlayer);
    ReleasePool();
    ClearAll(false);
}

int BattleSceneProxy::MainPlayerID() const {
    KESTROW_PATCHABLE(BattleSceneProxy, MainPlayerID);
    if (PlayerEntity* main = m_mainPlayer.Get(); main != nullptr && main->data) {
        return main->data->id;
    }
    // Before the main player's entity is built, its id comes from the data registry.
    // kNoMainPlayerID means that neither source knows it.
    auto* players = PlayerData();
    if (auto* data = players != nullptr ? players->mainPlayerData() : nullptr) {
        return data->id;
    }
    return kNoMainPlayerID;
}

bool BattleSceneProxy::IsMainPlayer(long uid) const {
    KESTROW_PATCHABLE(BattleSceneProxy, IsMainPlayer, uid);
    PlayerEntity* main = m_mainPlayer.Get();
    // Unlike MainPlayerID, this does not fall back on the registry, so it is false for every id
    // until the entity exists.
    return main != nullptr && main->data && uid == main->data->id;
}

bool BattleSceneProxy::IsMainPlayerEntity(const PlayerEntity& player) const {
    KESTROW_PATCHABLE(BattleSceneProxy, IsMainPlayerEntity, player);
    return m_mainPlayer.Get() == &player;
}

int BattleSceneProxy::GetPlayerCount() const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetPlayerCount);
    return static_cast<int>(m_playerSubManager->items().size());
}

BattleSceneProxy::PlayerList& BattleSceneProxy::GetPlayersAll(data::ECamp camp, bool others,
                                                              bool withoutReplay) {
    KESTROW_PATCHABLE(BattleSceneProxy, GetPlayersAll, camp, others, withoutReplay);
    PlayerList& list = m_playerSubManager->GetListFromPool();
    for (const auto& item : m_playerSubManager->items()) {
        PlayerEntity* player = item.Get();
        if (player == nullptr || !player->data) {
            continue;
        }
        const int id = player->data->id;
        // With ids 0, 1 and 4, where 1 is the main player, others alone gives 4, and withoutReplay
        // alone gives 1 and 4. As others already leaves out id 0, withoutReplay changes nothing
        // beside it.
        if (others && (id < 1 || IsMainPlayerEntity(*player))) {
            continue;
        }
        if (withoutReplay && id == 0) {
            continue;
        }
        if (camp != data::ECamp::NoTeam && player->data->camp() != camp) {
            continue;
        }
        list.push_back(item);
    }
    return list;
}

BattleSceneProxy::PlayerList& BattleSceneProxy::GetOthers() {
    KESTROW_PATCHABLE(BattleSceneProxy, GetOthers);
    return GetPlayersAll(data::ECamp::NoTeam, true, false);
}

BattleSceneProxy::PlayerList& BattleSceneProxy::GetPlayersByCamp(data::ECamp camp) {
    KESTROW_PATCHABLE(BattleSceneProxy, GetPlayersByCamp, camp);
    // The main player is included when the camp matches, and NoTeam gives the players of both
    // camps.
    return GetPlayersAll(camp, false, true);
}

BattleSceneProxy::PlayerList& BattleSceneProxy::GetEmptyPlayerList() {
    KESTROW_PATCHABLE(BattleSceneProxy, GetEmptyPlayerList);
    return m_playerSubManager->GetListFromPool();
}

float BattleSceneProxy::GetDistanceWithMainPlayer(const engine::Vector3& pos) const {
    KESTROW_PATCHABLE(BattleSceneProxy, GetDistanceWithMainPlayer, pos);
    // The distance is measured from the position stored at the end of the last UpdateEntities, so
    // it can lag behind the player within a frame.
    return engine::Vector3::Distance(pos, m_mainPlayerPosition);
}

void BattleSceneProxy::FreezeAllMotion(bool isFreezed) {
    KESTROW_PATCHABLE(BattleSceneProxy, FreezeAllMotion, isFreezed);
    for (const auto& item : m_playerSubManager->items()) {
        if (auto* player = item.Get()) {
            player->FreezeMotion(isFreezed);
        }
    }
}

void BattleSceneProxy::PlayerDisplayInBattleEndView() {
    KESTROW_PATCHABLE(BattleSceneProxy, PlayerDisplayInBattleEndView);
    // Taken first: a deleted shield leaves the list being walked.
    std::vector<engine::Handle<SummonedEntity>> shields;
    for (const auto& item : m_summonSubManager->items()) {
        if (const SummonedEntity* summoned = item.Get();
            summoned != nullptr && summoned->ItemType() == data::battle::ESummoned::RiotShield) {
            shields.push_back(item);
        }
    }
    for (const auto& shield : shields) {
        // A shield collected above may already be gone when its turn comes, so the handle is
        // resolved again.
        if (SummonedEntity* summoned = shield.Get()) {
            summoned->HandleDelete();
        }
    }
    for (const auto& item : m_playerSubManager->items()) {
        if (auto* player = item.Get()) {
            player->DisplayInBattleEndView();
        }
    }
}

// --- walks ---

void BattleSceneProxy::UpdateEntities() {
    KESTROW_PATCHABLE(BattleSceneProxy, UpdateEntities);
    BattleEnd(context().frameTime().DeltaTime());
    // The lists handed out in the last frame end here, together with the one BattleEnd has just
    // taken.
    ReleasePool();
    if (auto queue = m_roomFrameMgr.lock()) {
        // Packets run before the entity walks, so the entities move on this frame's state. An
        // exception ends the queue's work for this frame, but the walks below still run.
        try {
            queue->updateFrame();
        } catch (const std::exception& e) {
            framework::LogComponent::LogException(nullptr, "Battle queue: a packet failed: {0}", e.what());
        }
    }
    m_summonSubManager->Update();
    m_suppliesManager->Update();
    m_playerSubManager->Update();
    if (PlayerEntity* main = m_mainPlayer.Get()) {
        // The position is taken after the walk, so it includes this frame's movement. Without a
        // main player the last position stays.
        m_mainPlayerPosition = main->GetPosition();
    }
}

void BattleSceneProxy::FixedUpdateEntities() {
    KESTROW_PATCHABLE(BattleSceneProxy, FixedUpdateEntities);
    BattleEnd(context().frameTime().FixedDeltaTime());
    m_summonSubManager->FixedUpdate();
    m_suppliesManager->FixedUpdate();
    m_playerSubManager->FixedUpdate();
}

void BattleSceneProxy::LateUpdateEntities() {
    KESTROW_PATCHABLE(BattleSceneProxy, LateUpdateEntities);
    m_summonSubManager->LateUpdate();
    m_suppliesManager->LateUpdate();
    m_playerSubManager->LateUpdate();
}

void BattleSceneProxy::BattleEnd(float elapsed) {
    KESTROW_PATCHABLE(BattleSceneProxy, BattleEnd, elapsed);
    // After the end the players are reset on each call, not just once, until the added time
    // reaches kBattleEndResetTime. A player who changes shortly after the end is thus reset again.
    if (!m_services.battle.BattleEnded() || m_clearPlayerStateTime >= kBattleEndResetTime) {
        return;
    }
    m_clearPlayerStateTime += elapsed;
    for (const auto& item : GetPlayersAll(data::ECamp::NoTeam, false, false)) {
        if (auto* player = item.Get()) {
            player->ResetForBattleEnd();
        }
    }
}

void BattleSceneProxy::ReleasePool() {
    KESTROW_PATCHABLE(BattleSceneProxy, ReleasePool);
    m_playerSubManager->ClearPool();
    m_suppliesManager->ClearPool();
    m_summonSubManager->ClearPool();
}

void BattleSceneProxy::UpdateRemotePlayers() {
    KESTROW_PATCHABLE(BattleSceneProxy, UpdateRemotePlayers);
    const float dt = context().frameTime().DeltaTime();
    for (const auto& item : m_playerSubManager->items()) {
        PlayerEntity* player = item.Get();
        // The main player is left out because this step is for movement received from the network;
        // inactive players are skipped as well.
        if (player != nullptr && !IsMainPlayerEntity(*player) && player->IsActive()) {
            player->UpdateNetMove(dt);
        }
    }
}

std::shared_ptr<RoomFrameMgr> BattleSceneProxy::roomFrameMgr() const {
    KESTROW_PATCHABLE(BattleSceneProxy, roomFrameMgr);
    return m_roomFrameMgr.lock();
}

void BattleSceneProxy::SetRoomFrameMgr(std::weak_ptr<RoomFrameMgr> queue) {
    KESTROW_PATCHABLE(BattleSceneProxy, SetRoomFrameMgr, queue);
    m_roomFrameMgr = std::move(queue);
}

// --- models and the attach table ---

void BattleSceneProxy::SetAttachInfo(AttachInfo info) {
    KESTROW_PATCHABLE(BattleSceneProxy, SetAttachInfo, info);
    m_attachInfo = std::move(info);
    m_isInited = true;
}

engine::Transform& BattleSceneProxy::preloadParent() {
    KESTROW_PATCHABLE(BattleSceneProxy, preloadParent);
    // The handle is tested on each call, so the parent is made on first use and made again if the
    // engine has destroyed it.
    if (!m_preloadParent) {
        m_preloadParent = engine::GameObject::Create("Cache").GetHandle();
    }
    return m_preloadParent->transform();
}

void BattleSceneProxy::PreloadMotionModels(const std::vector<std::string>& paths,
                                           std::function<void()> done) {
    KESTROW_PATCHABLE(BattleSceneProxy, PreloadMotionModels, paths, done);
    std::vector<std::string> list;
    for (const auto& path : paths) {
        // try_emplace creates the empty pool and tells whether the path was new. For a, b, a with
        // b already known, only a is loaded, and only once.
        if (m_preloadUseItem.try_emplace(path).second) {
            list.push_back(path);
        }
    }
    if (!m_services.assets || list.empty()) {
        if (done) {
            done();
        }
        return;
    }
    m_services.assets->LoadTemplates(list, [this, alive = m_lifetime.Watch(), list,
                                            done = std::move(done)](const IBattleAssets::Templates& loaded) {
        if (!alive) {
            return;
        }
        for (const auto& path : list) {
            auto it = loaded.find(path);
            // The pool is looked up again because ClearPreload may have removed it during the
            // load; no copies are then made for that path.
            auto pool = m_preloadUseItem.find(path);
            if (it == loaded.end() || !it->second || pool == m_preloadUseItem.end()) {
                continue;
            }
            for (int i = 0; i < PRELOAD_COUNT; ++i) {
                engine::GameObject& copy = engine::Object::Instantiate(*it->second, &preloadParent());
                // Pooled copies stay inactive under the preload parent, so they neither show nor
                // run until they are taken.
                copy.SetActive(false);
                pool->second.push_back(copy.GetHandle());
            }
        }
        // The callback also runs when some templates were missing; their pools exist but are
        // empty, so GetFreeMotionModel gives null for them.
        if (done) {
            done();
        }
    });
}

std::vector<std::string> BattleSceneProxy::PreloadPlayerModels(std::function<void()> done) {
    KESTROW_PATCHABLE(BattleSceneProxy, PreloadPlayerModels, done);
    std::vector<std::string> paths;
    const auto add = [&paths](std::string path) {
        // Rows often share models, so a path is taken once, in the order first met. The text
        // "null" in a table cell counts as no path.
        if (!path.empty() && path != "null" && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    };
    if (const auto* heroes = config::TableProfessionModel::GetIntAll()) {
        for (const auto& [id, row] : *heroes) {
            // The quality function may swap the model path for another one; without it the path of
            // the table is used.
            add(m_services.qualityPath ? m_services.qualityPath(row->battleModelPath3P)
                                       : row->battleModelPath3P);
        }
    }
    // The attach columns name points on a model, not assets: they are left out.
    if (const auto* sets = config::TableAnimationCfg::GetIntAll()) {
        for (const auto& [id, row] : *sets) {
            for (const std::string* column :
                 {&row->weaponIdle, &row->weaponReload, &row->weaponFire, &row->weaponChambering}) {
                add(*column);
            }
        }
    }
    if (!m_services.assets || paths.empty()) {
        if (done) {
            done();
        }
        return paths;
    }
    // This only loads the templates and makes no pooled copies. The paths are returned at once,
    // possibly before the load has finished.
    m_services.assets->LoadTemplates(
        paths, [alive = m_lifetime.Watch(), done = std::move(done)](const IBattleAssets::Templates&) {
            if (alive && done) {
                done();
            }
        });
    return paths;
}

engine::GameObject* BattleSceneProxy::GetFreeMotionModel(const std::string& motionPath) {
    KESTROW_PATCHABLE(BattleSceneProxy, GetFreeMotionModel, motionPath);
    auto it = m_preloadUseItem.find(motionPath);
    if (it == m_preloadUseItem.end()) {
        return nullptr;
    }
    auto& pool = it->second;
    // Handles whose object has been destroyed are dropped on the way, so one call may shorten the
    // pool by several entries.
    while (!pool.empty()) {
        engine::Handle<engine::GameObject> top = pool.back();
        pool.pop_back();
        if (auto* object = top.Get()) {
            // The object is still inactive and under the preload parent; the caller must activate
            // and place it, and hand it back through FreeMotionModel.
            return object;
        }
    }
    return nullptr;
}

void BattleSceneProxy::FreeMotionModel(const std::string& motionPath, engine::GameObject* inst) {
    KESTROW_PATCHABLE(BattleSceneProxy, FreeMotionModel, motionPath, inst);
    if (inst == nullptr) {
        return;
    }
    // The summoned behaviour is taken off, so the next user of the model does not inherit the
    // object it served before.
    for (auto* summoned : inst->GetComponents<SummonedEntity>()) {
        engine::Object::Destroy(summoned);
    }
    inst->transform().SetParent(&preloadParent());
    inst->SetActive(false);
    auto it = m_preloadUseItem.find(motionPath);
    if (it == m_preloadUseItem.end()) {
        // Without a pool for the path, after ClearPreload for instance, the model has nowhere to
        // go and is destroyed.
        engine::Object::Destroy(inst);
        return;
    }
    if (auto* body = inst->GetComponent<engine::physics::Rigidbody>()) {
        // A model that was moving when it was returned would otherwise start its next use with the
        // old velocity.
        if (body->velocity().sqrMagnitude() != 0.0f) {
            body->SetVelocity(engine::Vector3::zero());
        }
    }
    it->second.push_back(inst->GetHandle());
}

void BattleSceneProxy::ClearPreload() {
    KESTROW_PATCHABLE(BattleSceneProxy, ClearPreload);
    if (PlayerEntity* main = m_mainPlayer.Get(); main != nullptr && main->data) {
        main->data->SetIsAlive(true);
    }
    // From here on returned models are destroyed instead of pooled, until PreloadMotionModels is
    // asked for their paths again and loads them anew.
    m_preloadUseItem.clear();
}

std::size_t BattleSceneProxy::PoolSize(const std::string& motionPath) const {
    KESTROW_PATCHABLE(BattleSceneProxy, PoolSize, motionPath);
    auto it = m_preloadUseItem.find(motionPath);
    // The size counts handles, including those whose object is gone, so it can exceed the number
    // of models GetFreeMotionModel can still give.
    return it != m_preloadUseItem.end() ? it->second.size() : 0;
}

}  // namespace kestrow::battle
