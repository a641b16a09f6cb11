/*
 * Turns a request for a summoned object into a replay entry, a registered record, a model and a
 * started behaviour. InstantiateRpgShell only fills in the arguments of a rocket and hands over to
 * InstantiateSummonedItem, which registers the record and finds a model. A pooled model goes to
 * InitSummonItem at once, a loaded one from a callback that may run after the object, or this part
 * itself, is gone. So the record is registered first, and its presence is tested again before the
 * behaviour is made.
 */
#include "battle/player/PlayerSummonedItems.h"

#include "battle/player/PlayerCtrlBase.h"
#include "engine/Object.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

PlayerSummonedItems::PlayerSummonedItems(PlayerCtrlBase& owner) : m_owner(owner) {}

// The load callback holds m_alive weakly and tests whether it has expired, which happens when this
// member is released after the destructor body.
PlayerSummonedItems::~PlayerSummonedItems() {
    *m_alive = false;
}

// The rocket is created with no skill (0), no slot (-1) and the row's fixed hit points; its
// install point is simply where it is fired. The local player's rocket still aims itself, because
// InitSummonItem tests for the RPG type besides the skill.
void PlayerSummonedItems::InstantiateRpgShell(float createdTime, int gunID, int uuID,
                                              const engine::Quaternion& rotation,
                                              const engine::Vector3& firePos, const engine::Vector3& velocity,
                                              data::battle::EMotionType motionType) {
    if (!m_owner.services().summoned || !m_owner.services().tables) {
        return;
    }
    const int summonedID = m_owner.services().tables->GunSummonedID(gunID);
    const auto row = m_owner.services().tables->Summoned(summonedID);
    if (!row) {
        framework::LogComponent::LogException(nullptr, "Rocket of gun {0} has no summoned row", gunID);
        return;
    }
    SummonedPlacement placement;
    placement.startRotation = rotation;
    placement.startPosition = firePos;
    placement.velocity = velocity;
    placement.installPosition = firePos;
    placement.installRotation = rotation;
    placement.motionType = motionType;
    InstantiateSummonedItem(createdTime, row->stayTime, true, row->id, uuID, row->maxHpFixed, placement, 0,
                            -1, data::battle::ESummonedState::notActive, false);
}

void PlayerSummonedItems::InstantiateSummonedItem(float createdTime, int lifeTime, bool isLifeTimeCosting,
                                                  int summonedID, int uuID, float currentHp,
                                                  const SummonedPlacement& placement, int skillID, int slotID,
                                                  data::battle::ESummonedState state, bool isReconnected) {
    const std::shared_ptr<ISummonedWorld> world = m_owner.services().summoned;
    const auto* own = m_owner.playerData();
    if (!world || own == nullptr) {
        return;
    }
    data::battle::ReplaySummonedItemCreate replay;
    replay.createdTime = createdTime;
    replay.summonedID = summonedID;
    replay.uuID = uuID;
    replay.currentHp = currentHp;
    replay.fireRotation = placement.startRotation;
    replay.firePos = placement.startPosition;
    replay.installRotation = placement.installRotation;
    replay.installPos = placement.installPosition;
    replay.velocity = placement.velocity;
    replay.motionType = placement.motionType;
    replay.skillID = skillID;
    replay.owerPlayerID = own->id;
    replay.state = state;
    replay.lifeTime = lifeTime;
    replay.isLifeTimeCosting = isLifeTimeCosting;
    // Recorded before the row lookup and the duplicate test, so the replay entry is made even when
    // no object is built below.
    world->RecordCreate(uuID, replay);

    const auto row =
        m_owner.services().tables ? m_owner.services().tables->Summoned(summonedID) : std::nullopt;
    // Also taken when there are no tables at all; past this point the tables are known to exist.
    if (!row) {
        framework::LogComponent::LogException(nullptr, "Summoned {0} has no row", summonedID);
        return;
    }
    auto record = PlayerSummoned::NewRecord(row->itemType);
    // Its hit points are announced where this player's are.
    record->SetContext(framework::ContextOf(m_owner));
    record->id = uuID;
    record->ownerPlayerID = own->id;
    record->summonedTableID = row->id;
    record->summonedState = state;
    record->createTime = createdTime;
    // Hit points before the maximum, as the record announces each.
    record->SetHp(currentHp);
    // For an owner with 100 hit points and 50 shield, a multiplier of 0.5 and 20 fixed, the
    // maximum is 150 × 0.5 + 20 = 95.
    record->SetMaxHP(PlayerSummoned::MaxHp(own->maxHP(), own->maxShield(), *row));
    // The record holds seconds while the replay entry above keeps milliseconds: 15000 becomes 15.
    record->lifeTime = PlayerSummoned::LifeTimeSeconds(lifeTime);
    // Only the path-finding mine's record has a target; NewRecord made that class for its item
    // type.
    if (auto* mine = dynamic_cast<data::battle::PathfindingMineData*>(record.get())) {
        mine->targetPosition = placement.installPosition;
    }
    // A second creation of the same object only replaces its record.
    if (!world->AddSummonedData(record)) {
        return;
    }
    const std::string motionPath = m_owner.services().tables->NonWeaponPath(row->motionPrefabPath);
    if (engine::GameObject* pooled = world->GetFreeMotionModel(motionPath)) {
        InitSummonItem(motionPath, *row, record, *pooled, placement, skillID, slotID, isReconnected);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // The arguments are captured by value, since the caller's references may end before the model
    // arrives. The record is shared with the world, so changes made to it during the load are
    // seen.
    world->LoadModel(motionPath, [this, alive, motionPath, row = *row, record, placement, skillID, slotID,
                                  isReconnected](engine::GameObject* model) {
        // The expiry test comes before anything that touches this part through the captured
        // pointer.
        if (alive.expired() || model == nullptr) {
            return;
        }
        InitSummonItem(motionPath, row, record, *model, placement, skillID, slotID, isReconnected);
    });
}

void PlayerSummonedItems::InitSummonItem(const std::string& motionPath, const SummonedRow& row,
                                         const std::shared_ptr<data::battle::SummonedDataBase>& record,
                                         engine::GameObject& model, const SummonedPlacement& placement,
                                         int skillID, int slotID, bool isReconnected) {
    using data::battle::ESummoned;
    const std::shared_ptr<ISummonedWorld> world = m_owner.services().summoned;
    // The object was removed while its model loaded.
    if (!world || !world->HasSummonedData(record->id)) {
        return;
    }
    ISummonedBehaviour* behaviour = world->GetSummonedBehaviour(row, record, model, placement, skillID);
    const bool main = m_owner.IsMainPlayer();
    const bool placed = row.itemType == ESummoned::Mine || row.itemType == ESummoned::Instrument ||
                        row.itemType == ESummoned::BatteryRobot ||
                        row.itemType == ESummoned::PathfindingMine || row.itemType == ESummoned::UAV;
    // Comes before the null test below, so the local player's placement preview goes away even
    // when the model yields no behaviour.
    if (main && placed) {
        m_owner.ClearSummonedAssistShadow();
    }
    if (behaviour == nullptr) {
        return;
    }
    if (main) {
        behaviour->SetSlotID(slotID);
    }
    behaviour->Init(motionPath, record);
    // Only a fresh cast by the local player aims itself. Other players' objects, those restored on
    // reconnecting, and local ones with neither a skill nor the RPG type start from the given
    // placement.
    if (main && !isReconnected && (skillID > 0 || row.itemType == ESummoned::RPG)) {
        behaviour->Throw();
    } else {
        model.transform().SetRotation(placement.startRotation);
        behaviour->Throw(placement.startRotation, placement.startPosition, placement.velocity,
                         placement.motionType);
    }
    // Last, so that a status which arrived early is applied to a behaviour already initialised and
    // thrown.
    behaviour->CheckUpdateByCached();
}

}  // namespace kestrow::battle
