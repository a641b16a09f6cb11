/*
 * Keeps the client's drops in step with the server: join and reconnect messages rebuild the whole
 * set, and single messages add a drop, change its state or take it away. The drop entities live in
 * the scene proxy's supplies manager, looked up at each use, while this proxy keeps the model pool
 * and the pedestals. PreloadAllItemDrop has to run before GetFreeItem can hand out a model, since
 * it alone fills the stacks with new instances. Asset answers may come in a later frame, so their
 * callbacks check that the proxy still lives.
 */
#include "battle/session/BattleDropProxy.h"

#include <cmath>
#include <exception>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Physics.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace ids = protocol::ids;

namespace {

// The wire's vector; nothing when a component is not a finite number.
std::optional<engine::Vector3> PositionOf(const message::Vector3Msg& v) {
    // One bad component rejects the whole vector: (1, NaN, 3) gives nothing, not (1, 0, 3).
    if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z())) {
        return std::nullopt;
    }
    return engine::Vector3{v.x(), v.y(), v.z()};
}

// The forward given to drops made from messages. It is not of unit length (about 1.73), so
// normalise it before using it as a direction.
constexpr engine::Vector3 kDropForward{1.0f, 1.0f, 1.0f};

}  // namespace

BattleDropProxy::BattleDropProxy(BattleDropServices services) : m_services(std::move(services)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(BattleDropProxy);
}

BattleDropProxy::~BattleDropProxy() = default;

// Null while no scene proxy is registered, so callers test it before use.
BattleSceneProxy* BattleDropProxy::World() const {
    return context().proxy<BattleSceneProxy>();
}

void BattleDropProxy::OnInit() {
    KESTROW_PATCHABLE(BattleDropProxy, OnInit);
    Proxy::OnInit();
    using Row = app::HandlerRow<BattleDropProxy>;
    // The two whole-set messages are registered without app::kAtServerTime; the three single-drop
    // changes carry it.
    static const Row kHandlers[] = {
        {ids::SCP_PlayerJoinLoadEnd, &BattleDropProxy::OnInitItems},
        {ids::SCP_ReconnectBattle, &BattleDropProxy::OnReconnectItems},
        {ids::SCP_ItemDropDelete, &BattleDropProxy::ItemDeletedExcute, app::kAtServerTime},
        {ids::SCP_ItemDropped, &BattleDropProxy::ItemDroppedExcute, app::kAtServerTime},
        {ids::SCP_ItemDropChangeState, &BattleDropProxy::OnItemDropChanged, app::kAtServerTime},
    };
    RegisterHandlers(*this, kHandlers);
}

void BattleDropProxy::OnDestroy() {
    KESTROW_PATCHABLE(BattleDropProxy, OnDestroy);
    // Both containers hold handles only; the objects hang under the two roots destroyed below.
    m_itemPool.clear();
    m_fixedDrops.clear();
    if (auto* cache = m_dropCache.Get()) {
        engine::Object::Destroy(cache);
    }
    if (auto* base = m_itemBase.Get()) {
        engine::Object::Destroy(base);
    }
    Proxy::OnDestroy();
}

float BattleDropProxy::ServerTime() const {
    KESTROW_PATCHABLE(BattleDropProxy, ServerTime);
    return m_services.battle.ServerTime();
}

bool BattleDropProxy::IsBattleEnd() const {
    KESTROW_PATCHABLE(BattleDropProxy, IsBattleEnd);
    return m_services.battle.BattleEnded();
}

// Null when the selection is gone as well as when it has no rule; PlacePedestals treats both as no
// fixed drops.
config::TableRoomRule::RowPtr BattleDropProxy::RoomRule() const {
    KESTROW_PATCHABLE(BattleDropProxy, RoomRule);
    auto selection = m_services.selection.lock();
    return selection ? selection->tableRoomRule() : nullptr;
}

IBattleAssets* BattleDropProxy::Assets() const {
    KESTROW_PATCHABLE(BattleDropProxy, Assets);
    return m_services.assets.get();
}

// Makes only the root that is missing, so a repeated preload reuses the ones it has. The cache
// root is inactive, which keeps the pooled models under it out of the scene without switching each
// one off.
void BattleDropProxy::EnsureRoots() {
    if (!m_dropCache) {
        engine::GameObject& cache = engine::GameObject::Create("dropCache");
        cache.SetActive(false);
        m_dropCache = cache.GetHandle();
    }
    if (!m_itemBase) {
        m_itemBase = engine::GameObject::Create("itemBase").GetHandle();
    }
}

// Collects the distinct model paths of the drop table, loads their templates together and fills a
// stack for each. Five rows sharing three paths ask for three templates and, if all arrive, make
// six models at two a path.
void BattleDropProxy::PreloadAllItemDrop(std::function<void()> done) {
    KESTROW_PATCHABLE(BattleDropProxy, PreloadAllItemDrop, done);
    EnsureRoots();
    m_itemPool.clear();
    std::vector<std::string> paths;
    if (const auto* rows = config::TableBattleDrop::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            // The entry is made here, before loading, and serves twice: try_emplace refuses a path
            // already seen, and FreeItem later takes the entry's presence as leave to pool a
            // model. A path whose template never arrives thus keeps an empty stack.
            if (!row->modelPath.empty() && m_itemPool.try_emplace(row->modelPath).second) {
                paths.push_back(row->modelPath);
            }
        }
    }
    auto finish = [this, done = std::move(done)](const IBattleAssets::Templates& loaded) {
        for (const auto& [path, asset] : loaded) {
            if (!asset) {
                continue;
            }
            auto& stack = m_itemPool[path];
            for (int i = 0; i < MAX_PROLOAD_COUNT; ++i) {
                stack.push_back(engine::Object::Instantiate(*asset, &m_dropCache->transform()).GetHandle());
            }
        }
        // Runs before `done`, but the pedestals' own templates may arrive later; `done` doesn't
        // wait for them.
        PlacePedestals();
        if (done) {
            done();
        }
    };
    // With no loader or no paths there is no answer to wait for, so `done` is called within this
    // call.
    if (!m_services.assets || paths.empty()) {
        finish({});
        return;
    }
    m_services.assets->LoadTemplates(paths, [alive = m_lifetime.Watch(), finish = std::move(finish)](
                                                const IBattleAssets::Templates& loaded) {
        // `finish` uses `this`, so it must not run once the proxy is gone; `done` is then not
        // called either.
        if (alive) {
            finish(loaded);
        }
    });
}

// Each fixed drop id leads to a drop row, whose itemFoundation is the id of a second row holding
// the pedestal's model. A point with either row missing is skipped and the others still get
// theirs.
void BattleDropProxy::PlacePedestals() {
    m_fixedDrops.clear();
    auto rule = RoomRule();
    if (!rule || !m_services.assets) {
        return;
    }
    // Ids and positions are parallel lists; the shorter one decides. Three ids with two positions
    // give two pedestals.
    const std::size_t n = std::min(rule->fixedDropId.size(), rule->fixedDropPos.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto row = config::TableBattleDrop::Get(rule->fixedDropId[i]);
        auto foundation = row ? config::TableBattleDrop::Get(row->itemFoundation) : nullptr;
        if (!foundation) {
            continue;
        }
        const engine::Vector3 at = rule->fixedDropPos[i] + engine::Vector3::up() * kPedestalLift;
        // `at` is captured by value because the answer may come after the loop has ended.
        m_services.assets->LoadTemplate(foundation->modelPath, [this, alive = m_lifetime.Watch(), at](
                                                                   engine::Handle<engine::GameObject> asset) {
            // `alive` is tested first: m_itemBase is a member and may only be read while the proxy
            // exists.
            if (!alive || !asset || !m_itemBase) {
                return;
            }
            engine::GameObject& pedestal = engine::Object::Instantiate(*asset, &m_itemBase->transform());
            pedestal.transform().SetPositionAndRotation(at, engine::Quaternion::identity());
            pedestal.SetLayer(0);
            engine::physics::RaycastHit hit;
            // Settles the pedestal on the ground. For a drop point at height 2 the ray starts at
            // 3.5 and reaches down to -96.5; a hit at 1.8 puts the pedestal there, and without a
            // hit it stays at 3.5.
            if (engine::physics::Physics::Raycast(at, engine::Vector3::down(), hit, kPedestalRay,
                                                  kEnvironmentMask)) {
                pedestal.transform().SetPosition(hit.point);
            }
            // Added as the templates arrive, so the order need not match the rule's lists.
            m_fixedDrops.push_back(pedestal.GetHandle());
        });
    }
}

// Takes the model returned last and makes none itself: an unknown path or a used-up stack gives
// nullptr. The model is still under the inactive cache root, so the taker has to give it a new
// parent.
engine::GameObject* BattleDropProxy::GetFreeItem(const std::string& modelPath) {
    KESTROW_PATCHABLE(BattleDropProxy, GetFreeItem, modelPath);
    auto it = m_itemPool.find(modelPath);
    if (it == m_itemPool.end()) {
        return nullptr;
    }
    // A pooled model may have been destroyed meanwhile; its empty handle is thrown away and the
    // next one tried.
    while (!it->second.empty()) {
        engine::Handle<engine::GameObject> top = it->second.back();
        it->second.pop_back();
        if (auto* model = top.Get()) {
            return model;
        }
    }
    return nullptr;
}

void BattleDropProxy::FreeItem(const std::string& modelPath, engine::GameObject* model) {
    KESTROW_PATCHABLE(BattleDropProxy, FreeItem, modelPath, model);
    if (model == nullptr) {
        return;
    }
    auto it = m_itemPool.find(modelPath);
    // Without a stack for the path, as after Clear(true), or without the cache root, the model
    // can't be kept and is destroyed.
    if (it == m_itemPool.end() || !m_dropCache) {
        model->SetActive(false);
        engine::Object::Destroy(model);
        return;
    }
    model->transform().SetParent(&m_dropCache->transform(), false);
    it->second.push_back(model->GetHandle());
}

// Safe to call for an id that already exists: only the state is then updated, and the position,
// way and time passed in are ignored.
void BattleDropProxy::CreateItem(int itemID, int itemKey, const engine::Vector3& position,
                                 const engine::Vector3& forward, DropWayEnum dropWay,
                                 ESuppliesState suppliesState, float createTime) {
    KESTROW_PATCHABLE(BattleDropProxy, CreateItem, itemID, itemKey, position, forward, dropWay, suppliesState,
                      createTime);
    BattleSceneProxy* world = World();
    if (world == nullptr) {
        return;
    }
    auto& drops = world->suppliesManager();
    SuppliesItem* item = drops.Get(itemID);
    if (item != nullptr) {
        SyncItemState(itemID, suppliesState);
    } else {
        engine::GameObject& object = engine::GameObject::Create("Drop");
        auto& made = object.AddComponent<SuppliesItem>();
        made.SetOwner(std::static_pointer_cast<BattleDropProxy>(weak_from_this().lock()));
        try {
            made.SetContent(std::make_shared<SuppliesData>(itemID, itemKey, position, forward, dropWay,
                                                           suppliesState, createTime));
        } catch (const std::exception& e) {
            // The half-made drop goes; the next ones of the message are still made.
            framework::LogComponent::LogException(nullptr, "Drop {0} not created: {1}", itemID, e.what());
            made.Destroy();
            return;
        }
        // An entity the manager refuses would have no owner by id, so it is destroyed here and
        // never reaches the replay.
        if (!drops.Add(itemID, made, true)) {
            framework::LogComponent::LogException(nullptr, "Drop {0} not created: its id is taken", itemID);
            made.Destroy();
            return;
        }
        item = &made;
    }
    // Reached for a new drop and for one already known, so the replay is told of both.
    if (auto replay = m_services.replay.lock()) {
        replay->AddDropItem(itemID, engine::Handle<BattleEntity>(item));
    }
}

void BattleDropProxy::SyncItemState(int dropID, ESuppliesState suppliesState) {
    KESTROW_PATCHABLE(BattleDropProxy, SyncItemState, dropID, suppliesState);
    BattleSceneProxy* world = World();
    if (SuppliesItem* item = world != nullptr ? world->suppliesManager().Get(dropID) : nullptr) {
        item->ChangeItemState(suppliesState);
    }
}

void BattleDropProxy::Clear(bool clearPool) {
    KESTROW_PATCHABLE(BattleDropProxy, Clear, clearPool);
    if (BattleSceneProxy* world = World()) {
        world->suppliesManager().Clear();
    }
    if (clearPool) {
        m_itemPool.clear();
    }
}

void BattleDropProxy::OnInitItems(const message::SCP_PlayerJoinLoadEnd& end) {
    KESTROW_PATCHABLE(BattleDropProxy, OnInitItems, end);
    // Old drops go first: CreateItem would keep those with a known id at their old place, and
    // those absent from the list would stay. The pool is kept.
    Clear(false);
    for (const auto& dropped : end.itemlist()) {
        ItemDroppedExcute(dropped);
    }
}

void BattleDropProxy::OnReconnectItems(const message::SCP_ReconnectBattle& reconnect) {
    KESTROW_PATCHABLE(BattleDropProxy, OnReconnectItems, reconnect);
    // Comes before the response is checked, so a reconnect without battle info leaves no drops.
    Clear(false);
    if (reconnect.responsecode() != 1 || !reconnect.has_battleinfo()) {
        return;
    }
    for (const auto& dropped : reconnect.battleinfo().itemlist()) {
        ItemDroppedExcute(dropped);
    }
}

void BattleDropProxy::ItemDroppedExcute(const message::SCP_ItemDropped& dropped) {
    KESTROW_PATCHABLE(BattleDropProxy, ItemDroppedExcute, dropped);
    const auto position = PositionOf(dropped.itempos());
    // Logs and skips this drop alone; the callers' loops go on to the next.
    if (!position || !std::isfinite(dropped.createtime())) {
        framework::LogComponent::LogException(
            nullptr, "Drop {0} dropped: its position or time is not a number", dropped.dropid());
        return;
    }
    CreateItem(dropped.dropid(), dropped.dropitemid(), *position, kDropForward,
               static_cast<DropWayEnum>(dropped.dropway()), static_cast<ESuppliesState>(dropped.dropstate()),
               dropped.createtime());
}

void BattleDropProxy::ItemDeletedExcute(const message::SCP_ItemDropDelete& deleted) {
    KESTROW_PATCHABLE(BattleDropProxy, ItemDeletedExcute, deleted);
    BattleSceneProxy* world = World();
    SuppliesItem* item = world != nullptr ? world->suppliesManager().Get(deleted.dropid()) : nullptr;
    if (item == nullptr) {
        return;
    }
    // Set before the event goes out, so that listeners can read from the item who took it.
    item->eatedByPlayerID = deleted.playerid();
    if (PlayerEntity* player = world->GetPlayer(deleted.playerid());
        player != nullptr && item->itemTable && m_services.playEffect) {
        m_services.playEffect(item->itemTable->effectId, player->transform());
    }
    // Sent before Remove, while the item is still registered. It goes out even if the player isn't
    // found or no effect is played.
    if (auto* registry = context().registryOrNull()) {
        registry->SendEvent(kEatItemEvent, framework::Body(engine::Handle<SuppliesItem>(item)));
    }
    world->suppliesManager().Remove(deleted.dropid());
}

void BattleDropProxy::OnItemDropChanged(const message::SCP_ItemDropChangeState& changed) {
    KESTROW_PATCHABLE(BattleDropProxy, OnItemDropChanged, changed);
    SyncItemState(changed.dropid(), static_cast<ESuppliesState>(changed.dropstate()));
}

// A list of its own for the caller, who may add or remove drops while walking it.
std::vector<engine::Handle<SuppliesItem>> BattleDropProxy::allSupplies() const {
    KESTROW_PATCHABLE(BattleDropProxy, allSupplies);
    BattleSceneProxy* world = World();
    return world != nullptr ? world->suppliesManager().items() : std::vector<engine::Handle<SuppliesItem>>{};
}

// Counts handles, including those whose model has since been destroyed, so GetFreeItem may yield
// fewer models than this.
std::size_t BattleDropProxy::PoolSize(const std::string& modelPath) const {
    KESTROW_PATCHABLE(BattleDropProxy, PoolSize, modelPath);
    auto it = m_itemPool.find(modelPath);
    return it != m_itemPool.end() ? it->second.size() : 0;
}

}  // namespace kestrow::battle
