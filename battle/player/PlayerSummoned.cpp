/*
 * Works out the flight time of a throw, flattens a summoned row and its motion row into one
 * SummonedRow, and picks the record class for an item type. From copies the fields and also keeps
 * both source rows, which summonedTable and motionTable hand out later. Apart from two constant
 * empty rows nothing is kept between calls, so they need no order.
 */
#include "battle/player/PlayerSummoned.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrow::battle {

namespace {

// The engine's float comparison with 0.
bool ApproximatelyZero(float x) {
    // The relative term is below |x| for a nonzero x, so the fixed floor of about 9.4e-38 decides;
    // a time of 1 ms (0.001 s) counts as nonzero.
    return std::fabs(x) < std::max(1e-6f * std::fabs(x), 8.0f * std::numeric_limits<float>::min());
}

}  // namespace

float PlayerSummoned::GetFlyTime(const engine::Vector3& startPosition, const engine::Vector3& installPosition,
                                 const SummonedRow& row) {
    const engine::Vector3 offset = installPosition - startPosition;
    // Height is left out: only the x and z offsets count.
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const float minTime = static_cast<float>(row.installMinFlyTime) / 1000.0f;
    const float maxTime = static_cast<float>(row.installMaxFlyTime) / 1000.0f;
    // A maximum of 0 wins over the minimum: the result is 0 even when the row has a minimum time.
    if (ApproximatelyZero(maxTime)) {
        return 0.0f;
    }
    // Keeps a zero length out of the division below.
    if (ApproximatelyZero(distance) || ApproximatelyZero(row.targetAreaCenterLength)) {
        return minTime;
    }
    // With 500 to 1500 ms, a length of 10 m and a distance of 4 m this gives 0.5 + 1.0 × 0.4 = 0.9
    // s; from 10 m on the clamp holds it at 1.5 s.
    return minTime + (maxTime - minTime) * std::clamp(distance / row.targetAreaCenterLength, 0.0f, 1.0f);
}

const config::TableSummoned& SummonedRow::summonedTable() const {
    static const config::TableSummoned kEmpty;
    return summoned ? *summoned : kEmpty;
}

const config::TableMotion& SummonedRow::motionTable() const {
    static const config::TableMotion kEmpty;
    return motion ? *motion : kEmpty;
}

SummonedRow SummonedRow::From(std::shared_ptr<const config::TableSummoned> summoned,
                              std::shared_ptr<const config::TableMotion> motion) {
    SummonedRow row;
    // If either row is missing, the result is a default row with id 0 that keeps neither pointer.
    if (!summoned || !motion) {
        return row;
    }
    row.id = summoned->id;
    row.itemType = static_cast<data::battle::ESummoned>(summoned->itemType);
    row.motionId = summoned->motionId;
    row.maxHpMultiplier = summoned->maxHpMultiplier;
    row.maxHpFixed = summoned->maxHpFixed;
    row.maxHpBaseAttribute = summoned->maxHpBaseAttribute;
    row.createPosOffset = summoned->createPosOffset;
    row.createPosOffsetForSquat = summoned->createPosOffsetForSquat;
    row.installMinFlyTime = summoned->installMinFlyTime;
    row.installMaxFlyTime = summoned->installMaxFlyTime;
    row.stayTime = summoned->stayTime;
    row.targetAreaCenterLength = summoned->targetAreaCenterLength;
    row.motionPrefabPath = motion->prefabPath;
    row.animationTimeEvent2 = static_cast<int>(motion->animationTimeEvent2);
    row.injuredType = summoned->injuredType;
    row.workRadius = summoned->workRadius;
    row.throwSpeed = motion->throwSpeed;
    row.workEffect = motion->workEffect;
    row.gravityFactor = motion->gravityFactor;
    row.workType = summoned->workType;
    row.triggerTime = summoned->triggerTime;
    row.fireParticle = summoned->fireParticle;
    row.flySpeed = summoned->flySpeed;
    row.motionRowType = motion->type;
    row.motionType = static_cast<data::battle::EMotionType>(motion->motionType);
    row.throwAngle = motion->throwAngle;
    row.speedReduceFactorHitPlayer = motion->speedReduceFactorHitPlayer;
    row.speedReduceFactorHitOther = motion->speedReduceFactorHitOther;
    row.maxAngleUp = motion->maxAngleUp;
    row.maxAngleDown = motion->maxAngleDown;
    row.maxThrowSpeedUp = motion->maxThrowSpeedUp;
    row.maxThrowSpeedDown = motion->maxThrowSpeedDown;
    // Moved last, because the copies above read through both pointers.
    row.summoned = std::move(summoned);
    row.motion = std::move(motion);
    return row;
}

}  // namespace kestrow::battle

namespace kestrow::battle {

std::shared_ptr<data::battle::SummonedDataBase> PlayerSummoned::NewRecord(data::battle::ESummoned itemType) {
    using data::battle::ESummoned;
    switch (itemType) {
        case ESummoned::BatteryRobot:
        case ESummoned::UAV:
            return std::make_shared<data::battle::BatteryRobotData>();
        case ESummoned::PathfindingMine:
            return std::make_shared<data::battle::PathfindingMineData>();
        default:
            return std::make_shared<data::battle::SummonedDataBase>();
    }
}

}  // namespace kestrow::battle
