#pragma once
// The server's move frames of a self-moving summoned object (turret robots, drones, seeker
// mines), played behind the battle clock: frames older than the play time are dropped and the
// object is placed between the last passed frame and the next one. One manager per object; the
// kinds that turn turrets and guns derive from it. Main thread.

#include <functional>
#include <memory>

#include "battle/session/BattleContext.h"
#include "engine/Math.h"
#include "framework/collections/PooledLinkedList.h"

namespace kestrow::battle {

class BattleSceneProxy;
class SummonedEntity;

// One position sample of a server-driven object; `rotation` is its forward direction. The turret
// and gun facings are the robots' and drones' (zero for seeker mines).
struct ItemPositionInfo {
    int itemUUID = 0;
    engine::Vector3 position;
    engine::Vector3 rotation;
    engine::Vector3 targetPosition;
    int targetType = 0;
    int targetID = 0;
    engine::Vector3 turretRotation;
    engine::Vector3 gunRotation;
};

// A move frame: the sample and its battle-clock time. Frames are values in the manager's list,
// whose nodes are recycled.
struct ItemMoveFrame {
    ItemPositionInfo itemPositionInfo;
    float serverTime = 0;

    // The sample when it is about `itemUUID`, else none.
    const ItemPositionInfo* GetItemPositionInfo(int itemUUID) const {
        return itemPositionInfo.itemUUID == itemUUID ? &itemPositionInfo : nullptr;
    }
};

class RoomItemSyncFrameManager {
public:
    static constexpr float k_playBackDelayTime = 0.3f;
    // Frames one object holds at most; an arrival past it is dropped.
    static constexpr int kMaxFrames = 512;

    struct Sources {
        // The battle clock, its shared interpolation delay and the client's physics step.
        BattleContextHandle battle;
        // The object the frames place; none once it left the world.
        std::function<SummonedEntity*(int uid)> controller;
    };

    explicit RoomItemSyncFrameManager(Sources sources);
    virtual ~RoomItemSyncFrameManager();
    RoomItemSyncFrameManager(const RoomItemSyncFrameManager&) = delete;
    RoomItemSyncFrameManager& operator=(const RoomItemSyncFrameManager&) = delete;

    // False when the object already holds kMaxFrames frames.
    bool Add(const ItemMoveFrame& frame);
    void UpdateFrame();
    void Clear();
    int Count() const { return m_itemMoveFrameList.Count(); }

protected:
    // Places the object between `src` and `des` (none: at `src`) by `intepolateFactor`.
    virtual void SyncItemPosition(const ItemPositionInfo& src, const ItemPositionInfo* des,
                                  float intepolateFactor);
    SummonedEntity* Controller(int uid) const;

private:
    void SyncItem(const ItemMoveFrame& last, const ItemMoveFrame& next, float t);

    Sources m_sources;
    framework::PooledLinkedList<ItemMoveFrame> m_itemMoveFrameList;
    // The two frames being interpolated (copies: the list's head goes as time passes).
    bool m_hasFrames = false;
    ItemMoveFrame m_lastFrame;
    ItemMoveFrame m_nextFrame;
};

// Which kind of move frames: turret robots and drones, or seeker mines.
enum class ItemFrameKind { batteryRobot, pathfindingMine };

// Makes the manager of one object's frames; the kinds that turn more than the body give theirs.
using ItemFrameManagerMaker = std::function<std::unique_ptr<RoomItemSyncFrameManager>(
    ItemFrameKind kind, RoomItemSyncFrameManager::Sources)>;

}  // namespace kestrow::battle
