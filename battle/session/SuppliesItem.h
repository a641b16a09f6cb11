#pragma once
// A drop lying in the battle world: its data, its pooled model and its respawn cool-down.

#include <memory>
#include <string>

#include "battle/session/BattleEntity.h"
#include "config/rows/BattleRows.h"
#include "data/battle/EntityData.h"
#include "engine/Handle.h"

namespace kestrow::battle {

class BattleDropProxy;

// The wire's drop states: 2 (used) hides a drop like 0.
enum class ESuppliesState : int { notActive = 0, active = 1, used = 2 };
enum class DropWayEnum : int { drop_normal = 0, drop_kill = 1, drop_skill = 2 };

class SuppliesData : public data::EntityData {
public:
    SuppliesData(int itemID, int itemKey, const engine::Vector3& position, const engine::Vector3& forward,
                 DropWayEnum dropWay, ESuppliesState suppliesState, float createTime);

    int itemKey = 0;
    DropWayEnum dropWay = DropWayEnum::drop_normal;
    ESuppliesState suppliesState = ESuppliesState::notActive;
    float lifeTime = 0;
};

class SuppliesItem final : public BattleEntity {
public:
    static constexpr float kRotateDegreesPerSecond = 100.0f;

    // The drops' proxy that made it: its pools, clock and room rule. Without one the drop keeps
    // no pooled model and reads the clock as 0.
    void SetOwner(std::weak_ptr<BattleDropProxy> owner);
    // Throws std::runtime_error("Can't find Item in TableBattleDrop <key>") without a row.
    void SetContent(std::shared_ptr<SuppliesData> info);
    void CreateItem();
    void BeginDown(DropWayEnum downtype, const engine::Vector3& position);
    void ChangeItemState(ESuppliesState state);
    void UpdateVisible();
    void Destroy() override;
    void OnUpdate() override;

    SuppliesData* info() const { return static_cast<SuppliesData*>(data.get()); }
    ESuppliesState suppliesState() const {
        return info() != nullptr ? info()->suppliesState : ESuppliesState::notActive;
    }
    bool isAirDropedItem() const { return info() != nullptr && info()->dropWay != DropWayEnum::drop_kill; }
    bool isKilledDropedItem() const { return info() != nullptr && info()->dropWay == DropWayEnum::drop_kill; }
    bool isSuperItem() const { return itemTable && itemTable->type == config::TableBattleDrop::kSuper; }
    bool isResource() const { return itemTable && itemTable->type == config::TableBattleDrop::kResource; }
    bool isAmmo() const { return itemTable && itemTable->type == config::TableBattleDrop::kAmmo; }
    float passedTimeBeforeCreate() const;
    // The share of the respawn cool-down still to run, 0 to 1, from the battle clock at the read
    // (a hidden drop is not updated, and its share must still run down).
    float lastPercentage() const;
    bool isCreated() const { return m_isCreated; }
    engine::GameObject* model() const { return m_itemGameObject.Get(); }
    const engine::Vector3& endPosition() const { return m_endPosition; }

    std::shared_ptr<const config::TableBattleDrop> itemTable;
    std::int64_t eatedByPlayerID = 0;
    config::TableRoomRule::RowPtr roomRule;

private:
    BattleDropProxy* GetProxy() const;
    void Place(engine::GameObject& model);

    int m_downtype = 0;
    bool m_isCreated = false;
    engine::Handle<engine::GameObject> m_itemGameObject;
    engine::Vector3 m_endPosition = engine::Vector3::zero();
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::weak_ptr<BattleDropProxy> m_owner;
};

}  // namespace kestrow::battle
