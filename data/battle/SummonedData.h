#pragma once
// The data records of the summoned objects a player makes (grenades, mines, rockets, turrets,
// drones, shields, hooks…), and the creation record the death replay keeps of each.

#include <cstdint>
#include <memory>

#include "data/battle/EntityData.h"
#include "engine/Math.h"

namespace kestrow::data::battle {

enum class ESummoned : std::int32_t {
    None = 0,
    Grenade = 1,
    Mine = 2,
    Oil = 3,
    RPG = 4,
    Instrument = 5,
    BatteryRobot = 6,
    PathfindingMine = 7,
    RiotShield = 8,
    UAV = 9,
    FlyKnife = 10,
    EnergyShield = 11,
    Hook = 12,
    FireSea = 13
};

enum class ESummonedState : std::int32_t {
    notActive = 0,
    installing = 1,
    standby = 2,
    working = 3,
    trigger = 4
};

enum class EMotionType : std::int32_t {
    stationary = 0,
    straight = 1,
    parabola = 2,
    normalStaticAndTriggerMove = 3
};

class SummonedDataBase : public LiveEntityData {
public:
    SummonedDataBase() : LiveEntityData(kEntityTypeSummoned) {}

    int ownerID() const override { return ownerPlayerID; }

    std::int32_t ownerPlayerID = 0;
    std::int32_t summonedTableID = 0;
    ESummonedState summonedState = ESummonedState::notActive;
    // Seconds.
    float lifeTime = 0;
    bool isVisible = true;
    // The object's current target: `targetType` 1 a player, 2 a summoned object, 0 none.
    std::int32_t targetID = 0;
    std::int32_t targetType = 0;
    // The life time is running down from `createTime`.
    bool isLastTimeCosting = false;

    // Remaining life in seconds at `serverTime`.
    float GetLastTime(float serverTime) const {
        if (!isLastTimeCosting) {
            return lifeTime;
        }
        const float left = createTime + lifeTime - serverTime;
        return left > 0 ? left : 0.0f;
    }
};

class BatteryRobotData : public SummonedDataBase {};

class PathfindingMineData : public SummonedDataBase {
public:
    engine::Vector3 targetPosition;
};

// What the death replay needs to make the object again; the life time stays in milliseconds.
struct ReplaySummonedItemCreate {
    float createdTime = 0;
    std::int32_t summonedID = 0;
    std::int32_t uuID = 0;
    float currentHp = 0;
    engine::Quaternion fireRotation;
    engine::Vector3 firePos;
    engine::Quaternion installRotation;
    engine::Vector3 installPos;
    engine::Vector3 velocity;
    EMotionType motionType = EMotionType::stationary;
    std::int32_t skillID = 0;
    std::int32_t owerPlayerID = 0;
    ESummonedState state = ESummonedState::notActive;
    std::int32_t lifeTime = 0;
    bool isLifeTimeCosting = false;
};

}  // namespace kestrow::data::battle
