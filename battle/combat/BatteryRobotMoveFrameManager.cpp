/*
 * Turns the server's frames for one object into what its controller shows: a robot gets a blended
 * pose of body, turret and barrel, a mine gets the base class's placement and then its target.
 * Both managers find the object through the item UUID of the source frame, and the factory at the
 * end picks the manager for a kind.
 */
#include "battle/combat/BatteryRobotMoveFrameManager.h"

#include "battle/combat/BatteryRobotBehaviour.h"
#include "battle/combat/PathfindingMineBehaviour.h"

namespace kestrow::battle {

void BatteryRobotMoveFrameManager::SyncItemPosition(const ItemPositionInfo& src, const ItemPositionInfo* des,
                                                    float intepolateFactor) {
    // The cast gives null for a missing controller as well as for one of another class, and either
    // way the frame is dropped.
    auto* robot = dynamic_cast<BatteryRobotBehaviour*>(Controller(src.itemUUID));
    if (robot == nullptr) {
        return;
    }
    if (des == nullptr) {
        robot->MoveInfoSync(src.position, src.rotation, src.turretRotation, src.gunRotation, src.targetID,
                            src.targetType);
        return;
    }
    const float t = intepolateFactor;
    using engine::Vector3;
    // The factor is not clamped: 0.5 lands halfway, 1.2 runs a fifth past `des`. The target cannot
    // be blended, so it switches to that of `des` at once.
    robot->MoveInfoSync(Vector3::LerpUnclamped(src.position, des->position, t),
                        Vector3::LerpUnclamped(src.rotation, des->rotation, t),
                        Vector3::LerpUnclamped(src.turretRotation, des->turretRotation, t),
                        Vector3::LerpUnclamped(src.gunRotation, des->gunRotation, t), des->targetID,
                        des->targetType);
}

void PathfindingMinedMoveFrameManager::SyncItemPosition(const ItemPositionInfo& src,
                                                        const ItemPositionInfo* des, float intepolateFactor) {
    RoomItemSyncFrameManager::SyncItemPosition(src, des, intepolateFactor);
    if (auto* mine = dynamic_cast<PathfindingMineBehaviour*>(Controller(src.itemUUID))) {
        const ItemPositionInfo& target = des != nullptr ? *des : src;
        mine->SetTargetPosition(target.targetPosition, target.targetID, target.targetType);
    }
}

std::unique_ptr<RoomItemSyncFrameManager> MakeItemFrameManager(ItemFrameKind kind,
                                                               RoomItemSyncFrameManager::Sources sources) {
    if (kind == ItemFrameKind::batteryRobot) {
        return std::make_unique<BatteryRobotMoveFrameManager>(std::move(sources));
    }
    // Every kind other than batteryRobot ends up here.
    return std::make_unique<PathfindingMinedMoveFrameManager>(std::move(sources));
}

}  // namespace kestrow::battle
