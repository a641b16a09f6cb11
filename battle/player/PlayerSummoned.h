#pragma once
// The values a player gives the summoned objects it makes (their maximum hit points from the
// owner's, their life time, the flight time of a throw to its install point), and what the
// player's creation of them reaches of the world.

#include <functional>
#include <memory>
#include <string>

#include "config/rows/BattleRows.h"
#include "data/battle/SummonedData.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace kestrow::battle {

// The summoned row's fields the creation reads, with its motion row's; times in milliseconds,
// lengths in metres.
struct SummonedRow {
    int id = 0;
    data::battle::ESummoned itemType = data::battle::ESummoned::None;
    int motionId = 0;
    float maxHpMultiplier = 0;
    float maxHpFixed = 0;
    // What the summoned maximum hit points grow with: "none", "heroMaxHp", "heroMaxShield" or
    // "heroMaxHpAndShield".
    std::string maxHpBaseAttribute = "none";
    // Where the local player's throw starts, in the player's own space.
    engine::Vector3 createPosOffset;
    engine::Vector3 createPosOffsetForSquat;
    int installMinFlyTime = 0;
    int installMaxFlyTime = 0;
    int stayTime = 0;
    float targetAreaCenterLength = 0;
    // The path-finding mine's reach; its placement ghost is scaled by it.
    float triggerRadius = 1;
    // The motion row's model path, before the quality rule, and its second event time.
    std::string motionPrefabPath;
    int animationTimeEvent2 = 0;
    // What the shields and the hook read: whether the object can be hit (1), the energy shield's
    // radius, and the motion row's speed (m/s), work effect and share of gravity.
    int injuredType = 0;
    float workRadius = 0;
    float throwSpeed = 0;
    int workEffect = 0;
    float gravityFactor = 0;
    // What the kinds read: the turret class, a mine's pop-up time (ms), the muzzle effect, the
    // drone's speed (m/s); the motion row's throw kind (`type`: 1 bouncing, 2 hidden on contact),
    // the owner's throw's motion type, the throw's pitch (degrees), the speed losses of contacts
    // and the throw speed's pitch rule.
    int workType = 0;
    int triggerTime = 0;
    int fireParticle = 0;
    float flySpeed = 0;
    int motionRowType = 0;
    data::battle::EMotionType motionType = data::battle::EMotionType::stationary;
    float throwAngle = 0;
    float speedReduceFactorHitPlayer = 0;
    float speedReduceFactorHitOther = 0;
    float maxAngleUp = 0;
    float maxAngleDown = 0;
    float maxThrowSpeedUp = 0;
    float maxThrowSpeedDown = 0;

    // The whole rows, for what the kinds read beyond the fields above; empty in rows made by hand,
    // which read as all-default rows.
    std::shared_ptr<const config::TableSummoned> summoned;
    std::shared_ptr<const config::TableMotion> motion;
    const config::TableSummoned& summonedTable() const;
    const config::TableMotion& motionTable() const;
    // The fields above from the two rows, which the row keeps.
    static SummonedRow From(std::shared_ptr<const config::TableSummoned> summoned,
                            std::shared_ptr<const config::TableMotion> motion);
};

// A summoned object's riot-shield side, as the local player's action states drop it.
class IRiotShield {
public:
    virtual ~IRiotShield() = default;
    // Drops the shield once; `isClientCancle` sends the cancel request.
    virtual void Drop(bool isClientCancle) = 0;
    // Collider and body physics for the shield's current state.
    virtual void ResetColliderState() = 0;
    virtual bool isDropped() const = 0;
};

struct PlayerSummoned {
    // (owner's maximum hit points + maximum shield) × multiplier + fixed.
    static float MaxHp(float ownerMaxHp, float ownerMaxShield, const SummonedRow& row) {
        return (ownerMaxHp + ownerMaxShield) * row.maxHpMultiplier + row.maxHpFixed;
    }
    static float LifeTimeSeconds(int lifeTimeMs) { return static_cast<float>(lifeTimeMs) / 1000.0f; }
    // Grows with the horizontal distance from the minimum to the maximum time over the target
    // area; 0 when the row has no maximum.
    static float GetFlyTime(const engine::Vector3& startPosition, const engine::Vector3& installPosition,
                            const SummonedRow& row);
    // The record kind of an item type: battery robots and drones, path-finding mines, the rest.
    static std::shared_ptr<data::battle::SummonedDataBase> NewRecord(data::battle::ESummoned itemType);
};

// A summoned object's behaviour as its owner starts it; it lives on its model.
class ISummonedBehaviour {
public:
    virtual ~ISummonedBehaviour() = default;
    virtual void SetSlotID(int slotID) = 0;
    virtual void Init(const std::string& motionPath,
                      std::shared_ptr<data::battle::SummonedDataBase> record) = 0;
    // The local player's cast: the behaviour aims itself.
    virtual void Throw() = 0;
    virtual void Throw(const engine::Quaternion& rotation, const engine::Vector3& startPosition,
                       const engine::Vector3& velocity, data::battle::EMotionType motionType) = 0;
    // Applies a server status that came before the behaviour existed, when its state differs.
    virtual void CheckUpdateByCached() = 0;
};

// The place of one new summoned object: where it starts, where it is installed, how it moves.
struct SummonedPlacement {
    engine::Quaternion startRotation;
    engine::Vector3 startPosition;
    engine::Vector3 velocity;
    engine::Vector3 installPosition;
    engine::Quaternion installRotation;
    data::battle::EMotionType motionType = data::battle::EMotionType::stationary;
};

// What a player's creation of summoned objects reaches of the battle world.
class ISummonedWorld {
public:
    virtual ~ISummonedWorld() = default;
    // The death replay keeps the creation; nothing without a replay manager.
    virtual void RecordCreate(int uuID, const data::battle::ReplaySummonedItemCreate& record) = 0;
    // False when a record of the same owner and id was there: it is replaced, and the object is
    // not built again.
    virtual bool AddSummonedData(std::shared_ptr<data::battle::SummonedDataBase> record) = 0;
    virtual bool HasSummonedData(int uuID) const = 0;
    // A pooled model of the path, or none.
    virtual engine::GameObject* GetFreeMotionModel(const std::string& motionPath) = 0;
    // A new instance of the loaded path, answered once on the main thread; none when it failed.
    virtual void LoadModel(const std::string& motionPath, std::function<void(engine::GameObject*)> done) = 0;
    // The behaviour of the item type on the model, or none.
    virtual ISummonedBehaviour* GetSummonedBehaviour(const SummonedRow& row,
                                                     std::shared_ptr<data::battle::SummonedDataBase> record,
                                                     engine::GameObject& model,
                                                     const SummonedPlacement& placement, int skillID) = 0;

    // --- what the local player's skill states read and ask of the world's objects ---
    // The record of the object `uuID`; none when the world no longer holds it.
    virtual const data::battle::SummonedDataBase* GetSummonedData(int /*uuID*/) const { return nullptr; }
    // The object has its behaviour in the scene (not only its record).
    virtual bool HasSummonedBehaviour(int /*uuID*/) const { return false; }
    virtual void RemoveSummonedData(int /*uuID*/) {}
    // The riot shield `uuID` is dropped by its owner (the cancel goes to the server) and the
    // object deactivated; nothing for an object that is no riot shield.
    virtual void DropRiotShield(int /*uuID*/) {}
};

}  // namespace kestrow::battle
