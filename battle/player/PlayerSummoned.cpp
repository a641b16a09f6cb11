#include "battle/player/PlayerSummoned.h"

#include <algorithm>
#include <cmath>

namespace kestrow::battle {

float PlayerSummoned::GetFlyTime(const engine::Vector3& startPosition, const engine::Vector3& installPosition,
                                 const SummonedRow& row) {
    const engine::Vector3 offset = installPosition - startPosition;
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const float minTime = static_cast<float>(row.installMinFlyTime) / 1000.0f;
    const float maxTime = static_cast<float>(row.installMaxFlyTime) / 1000.0f;
    if (maxTime == 0.0f) {
        return 0.0f;
    }
    if (distance == 0.0f) {
        return minTime;
    }
    // A row without a target area counts every throw as reaching its end.
    const float reach = row.targetAreaCenterLength > 0 ? distance / row.targetAreaCenterLength : 1.0f;
    return minTime + (maxTime - minTime) * std::clamp(reach, 0.0f, 1.0f);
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
