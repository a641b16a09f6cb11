#pragma once
// The battle's server-time queue: one queue per player ordered by server time; a packet takes
// effect when the battle clock, held back by the local player's one-way delay (and the death
// replay's back time while it plays), reaches it. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/session/BattleContext.h"
#include "battle/session/RoomItemSyncFrameManager.h"
#include "framework/collections/PooledLinkedList.h"
#include "net/codec/NetworkMessage.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::battle {

class BattleSceneProxy;

struct PendingFrame {
    float serverTime = 0;
    int msgType = 0;
    std::shared_ptr<const google::protobuf::Message> netMsg;
    net::IPendingFrameQueue::ExecutePtr callBack;
    bool isPendingInReplay = false;
    int playerID = -1;
    int requestID = 0;
};

class RoomFrameMgr final : public net::IPendingFrameQueue {
public:
    // A player's queue holds at most this many frames; an arrival past it is dropped and logged.
    static constexpr int kMaxFramesPerPlayer = 512;
    // Server times further than this ahead of the battle clock are refused.
    static constexpr float kMaxAheadSeconds = 600.0f;

    struct Sources {
        // The battle clock, the local player's one-way delay, the moving objects' shared
        // interpolation delay and the replay's state.
        BattleContextHandle battle;
    };

    explicit RoomFrameMgr(Sources sources);
    ~RoomFrameMgr() override;
    RoomFrameMgr(const RoomFrameMgr&) = delete;
    RoomFrameMgr& operator=(const RoomFrameMgr&) = delete;

    void AddPendingFrame(ExecutePtr execute, int proto, std::shared_ptr<const google::protobuf::Message> msg,
                         int requestID, float serverTime, int playerID, bool isPendingInReplay) override;
    void AddPendingFrame(ExecutePtr execute, const net::NetworkMessage& msg, float serverTime, int playerID,
                         bool isPendingInReplay);
    // A callback of its own for one frame.
    void AddPendingFrame(Execute execute, int proto, std::shared_ptr<const google::protobuf::Message> msg,
                         int requestID, float serverTime, int playerID, bool isPendingInReplay) {
        AddPendingFrame(std::make_shared<const Execute>(std::move(execute)), proto, std::move(msg), requestID,
                        serverTime, playerID, isPendingInReplay);
    }

    // The per-frame pass; `world` is the registry that files frames by player.
    void updateFrame();
    void ExcuteAllPendingFrame();
    void RemovePendingFrameInReplay();
    // Runs at once, in time order, and removes every queued fire packet of that shooter (a remote
    // player's death shows its last shots first).
    void PlayAllBufferedFireMessage(int firePlayerID);
    bool HavePendingFrameByMsg(const google::protobuf::Message* msg) const;
    // A move frame of a self-moving object; its manager is made on the object's first frame, and
    // only for an object the world holds or whose creation is queued (the frame then waits behind
    // it). False when the frame was dropped.
    bool AddBatteryRobotMoveFrame(int uID, const ItemMoveFrame& frame);
    bool AddPathfindingMinedMoveFrame(int uID, const ItemMoveFrame& frame);
    // The kinds' own managers; the base places the body only.
    void SetItemFrameManagerMaker(ItemFrameManagerMaker maker) { m_itemMaker = std::move(maker); }
    int ItemFrameManagerCount() const {
        return static_cast<int>(m_batteryRototMoveFrameManager.size() +
                                m_pathfindingMinedMoveFrameManager.size());
    }
    void SetIsMainPlayerReviveMsgArrive(bool value) { m_isMainPlayerReviveMsgArrive = value; }
    bool IsMainPlayerReviveMsgArrive() const { return m_isMainPlayerReviveMsgArrive; }
    bool isServerSync() const { return m_serverSync; }
    void Init() { isInited = true; }
    // Makes the queue's frames for a room of `roomPlayers` up front: what each player's queue
    // holds behind the clock at once (a few frames of moves, shots and their life packets).
    void ReserveForRoom(int roomPlayers);
    static constexpr int kReservedFramesPerPlayer = 16;
    // Drops every frame without running it.
    void Destroy();
    // The registry that files frames by player; frames go under their own id without one.
    void SetWorld(std::weak_ptr<BattleSceneProxy> world) { m_world = std::move(world); }

    int QueueCount() const { return static_cast<int>(m_playerPendingQueue.size()); }
    int PendingCount(int playerID) const;
    int TotalPending() const;

    bool isInited = false;

private:
    using Queue = framework::PooledLinkedList<PendingFrame>;

    int FileUnder(int playerID) const;
    // Once the battle's result is in nothing queued runs: the queues are emptied (one line) and
    // true comes back.
    bool DropAfterBattleEnd();
    void RunFrame(const PendingFrame& frame);
    using ItemManagers = std::unordered_map<int, std::unique_ptr<RoomItemSyncFrameManager>>;
    // `mayWait`: a frame of an object whose creation is still queued waits behind it.
    bool AddItemFrame(ItemManagers& managers, ItemFrameKind kind, int uID, const ItemMoveFrame& frame,
                      bool mayWait);
    // The queue and server time of the queued creation of object `uID`, if one is queued.
    std::optional<std::pair<int, float>> PendingCreation(int uID) const;
    // Steps each manager; a manager whose object left the world goes with it.
    void UpdateItemManagers(ItemManagers& managers);

    Sources m_sources;
    std::weak_ptr<BattleSceneProxy> m_world;
    std::unordered_map<int, std::unique_ptr<Queue>> m_playerPendingQueue;
    // The queues' keys in the order the queues were made; walked by a copy each pass.
    std::vector<int> m_playerPendingKeyList;
    std::vector<int> m_keyCopy;
    std::vector<PendingFrame> m_flushList;
    std::vector<PendingFrame> m_fireList;
    bool m_serverSync = false;
    bool m_isMainPlayerReviveMsgArrive = false;
    // A flush asked for while the pass walks a queue waits for the pass's end.
    bool m_inPass = false;
    bool m_flushAfterPass = false;
    bool m_dropReplayAfterPass = false;
    ItemManagers m_batteryRototMoveFrameManager;
    ItemManagers m_pathfindingMinedMoveFrameManager;
    ItemFrameManagerMaker m_itemMaker;
};

}  // namespace kestrow::battle
