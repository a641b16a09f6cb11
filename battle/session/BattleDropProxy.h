/*
 * Joins three things with different lifetimes: drop entities, which the scene proxy holds, pooled
 * models, which move between the cache root and the drops, and pedestals, which are placed after a
 * preload. Messages enter through the handlers, which end in CreateItem, SyncItemState or a
 * removal; models are borrowed with GetFreeItem and given back with FreeItem under the same path.
 */
#pragma once
// The drops of the battle: drop entities made from the server's drop messages, pooled drop
// models by path, and the pedestals of the room's fixed drop points.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "SCP_ItemDropChangeState.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "app/base/Proxy.h"
#include "app/events/EventNames.h"
#include "battle/session/BattleAssets.h"
#include "battle/session/BattleContext.h"
#include "battle/session/SuppliesItem.h"
#include "data/battle/BattleSelection.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class BattleSceneProxy;
class ReplayManager;

// What the proxy needs from outside. The loader is shared and so kept alive; the selection and the
// replay are weak and may vanish during the battle, so they are locked at each use.
struct BattleDropServices {
    std::shared_ptr<IBattleAssets> assets;
    std::weak_ptr<const data::BattleSelection> selection;
    std::weak_ptr<ReplayManager> replay;
    // The battle's clock and end.
    BattleContextHandle battle;
    // Plays a pickup effect on the picking player.
    std::function<void(int effectId, engine::Transform& player)> playEffect;
};

class BattleDropProxy : public app::Proxy {
public:
    // Models made in advance for each path, not a limit: FreeItem may push a stack beyond it.
    static constexpr int MAX_PROLOAD_COUNT = 2;
    // Raises the ray's start above the drop point, so that ground slightly higher than the point
    // is still found from above.
    static constexpr float kPedestalLift = 1.5f;
    // Measured from the lifted start, so it reaches 98.5 below the drop point.
    static constexpr float kPedestalRay = 100.0f;
    static constexpr int kEnvironmentMask = 273;
    static constexpr auto kEatItemEvent = app::event::names::Battle::Message::eatItemSucceed;

    explicit BattleDropProxy(BattleDropServices services);
    ~BattleDropProxy() override;

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)

    // Stepped by the battle loading state: builds the pools, then places the pedestals; `done`
    // once the pools are built.
    void PreloadAllItemDrop(std::function<void()> done);
    // The pointer is for immediate use; keep a handle if the model is to be held across frames.
    engine::GameObject* GetFreeItem(const std::string& modelPath);
    // Pass the path the model was taken under: it alone picks the stack, and nothing checks that
    // the two match.
    void FreeItem(const std::string& modelPath, engine::GameObject* model);
    void CreateItem(int itemID, int itemKey, const engine::Vector3& position, const engine::Vector3& forward,
                    DropWayEnum dropWay, ESuppliesState suppliesState, float createTime);
    // An unknown id is ignored.
    void SyncItemState(int dropID, ESuppliesState suppliesState);
    void Clear(bool clearPool);

    void OnInitItems(const message::SCP_PlayerJoinLoadEnd& end);
    void OnReconnectItems(const message::SCP_ReconnectBattle& reconnect);
    void ItemDroppedExcute(const message::SCP_ItemDropped& dropped);
    void ItemDeletedExcute(const message::SCP_ItemDropDelete& deleted);
    void OnItemDropChanged(const message::SCP_ItemDropChangeState& changed);

    std::vector<engine::Handle<SuppliesItem>> allSupplies() const;
    std::size_t PoolSize(const std::string& modelPath) const;
    const std::vector<engine::Handle<engine::GameObject>>& fixedDrops() const {
        KESTROW_PATCHABLE(BattleDropProxy, fixedDrops);
        return m_fixedDrops;
    }
    float ServerTime() const;
    bool IsBattleEnd() const;
    config::TableRoomRule::RowPtr RoomRule() const;
    IBattleAssets* Assets() const;

private:
    BattleSceneProxy* World() const;
    void EnsureRoots();
    void PlacePedestals();

    BattleDropServices m_services;
    engine::Handle<engine::GameObject> m_dropCache;
    engine::Handle<engine::GameObject> m_itemBase;
    // Free models by path; one in use is not listed. An entry with an empty stack still means that
    // the path is pooled.
    std::unordered_map<std::string, std::vector<engine::Handle<engine::GameObject>>> m_itemPool;
    std::vector<engine::Handle<engine::GameObject>> m_fixedDrops;
    // Watched by the loader callbacks, which capture `this`.
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::battle
