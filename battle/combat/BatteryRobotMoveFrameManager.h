#pragma once
// The frame managers of the objects the server moves by frames: turret robots and drones turn
// their turret and barrel as well, seeker mines take on their target.

#include <memory>

#include "battle/session/RoomItemSyncFrameManager.h"

namespace kestrow::battle {

// Robots' and drones' frames: body, turret and barrel facings handed to the robot.
class BatteryRobotMoveFrameManager final : public RoomItemSyncFrameManager {
public:
    using RoomItemSyncFrameManager::RoomItemSyncFrameManager;

protected:
    void SyncItemPosition(const ItemPositionInfo& src, const ItemPositionInfo* des,
                          float intepolateFactor) override;
};

// Seeker mines' frames: placed as any object, then their target handed on.
class PathfindingMinedMoveFrameManager final : public RoomItemSyncFrameManager {
public:
    using RoomItemSyncFrameManager::RoomItemSyncFrameManager;

protected:
    void SyncItemPosition(const ItemPositionInfo& src, const ItemPositionInfo* des,
                          float intepolateFactor) override;
};

// The frame managers of the two kinds that move by the server's frames.
std::unique_ptr<RoomItemSyncFrameManager> MakeItemFrameManager(ItemFrameKind kind,
                                                               RoomItemSyncFrameManager::Sources sources);

}  // namespace kestrow::battle
