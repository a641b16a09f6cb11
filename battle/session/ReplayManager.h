#pragma once
// The death replay: records every battle packet with the battle-clock time of its arrival (the
// last 3 s while the local player lives, everything from the death on) and, once it plays,
// re-handles the recorded ones behind the clock while live packets wait. Main thread.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/events/EventNames.h"
#include "battle/session/BattleContext.h"
#include "data/battle/SummonedData.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "net/codec/NetworkMessage.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::battle {

class BattleSceneProxy;
class RoomFrameMgr;
class BattleEntity;

struct ReplayNetMessage {
    net::NetworkMessage netMsg;
    float serverTime = 0;
};

class ReplayManager final : public net::IReplayGate {
public:
    static constexpr float kReplayTime = 3.0f;
    static constexpr float kStartMargin = 0.5f;
    // Bounds of what a dead player's replay keeps: past them new packets are not recorded.
    static constexpr std::size_t kMaxBuffered = 4096;
    static constexpr std::size_t kMaxPerPlayer = 64;
    static constexpr auto kReplayEndEvent = app::event::names::Battle::Message::deadReplayEnd;

    struct Sources {
        // The battle clock the records are stamped on.
        BattleContextHandle battle;
        std::weak_ptr<BattleSceneProxy> world;
        std::weak_ptr<RoomFrameMgr> queue;
    };

    explicit ReplayManager(Sources sources);
    ~ReplayManager() override;
    ReplayManager(const ReplayManager&) = delete;
    ReplayManager& operator=(const ReplayManager&) = delete;

    void Record(const net::NetworkMessage& msg) override;
    void DoUpdate(net::NetworkManager& router) override;
    bool IsPlay() const override { return m_isPlay; }

    void StopRecordDiscard();
    void Play();
    void ProcessDeadState();
    void Stop();
    // Drops the drops made while the local player was dead from view when the replay starts.
    void AddDropItem(int id, const engine::Handle<BattleEntity>& item);

    // --- summoned objects ---
    // What tracing a killing object needs of the world above: a row's item type (0 without a
    // row), the camera told to trace the object, and the owner making a mine again from its
    // record (false when the owner is not in the battle).
    struct SummonedHooks {
        std::function<int(int summonedID)> itemType;
        std::function<void(int uuid, const engine::Vector3& pos)> trace;
        std::function<bool(const data::battle::ReplaySummonedItemCreate& record)> remake;
    };
    void SetSummonedHooks(SummonedHooks hooks) { m_summonedHooks = std::move(hooks); }
    // Keeps the first creation record per uid (kMaxBuffered at most).
    void AddMotionExplodeData(int uuid, const data::battle::ReplaySummonedItemCreate& item);
    // The recorded summoned row, 0 when the uid was never recorded.
    int GetMotionExplodeSummonedTableID(int uuid) const;
    const data::battle::ReplaySummonedItemCreate* GetMotionExplodeData(int uuid) const;
    // The local player's killer object: a recorded mine or turret whose owner is in the battle is
    // traced, and a mine made again. False when nothing is traced.
    bool BeginSummonedItemReplay(int summonedUUID, const engine::Vector3& pos);
    // The objects made again for the replay leave the world.
    void EndSummonedItemReplay();
    const std::vector<int>& summonedDisplayItems() const { return m_summonedDisplayItems; }
    // Gives every holding back and empties every record (the battle clean-up).
    void Destroy();
    void SetWorld(std::weak_ptr<BattleSceneProxy> world) { m_sources.world = std::move(world); }
    void SetQueue(std::weak_ptr<RoomFrameMgr> queue) { m_sources.queue = std::move(queue); }
    // The network service whose message pools the recorded packets' references are taken in;
    // without one (or once it is gone) nothing is referenced.
    void SetNetwork(std::weak_ptr<net::NetworkManager> network) { m_network = std::move(network); }

    bool IsStopRecord() const { return m_stopDiscard; }
    bool IsStart() const { return m_isPlay || m_needHandleAllMsg || m_stopDiscard; }
    bool needHandleAllMsg() const { return m_needHandleAllMsg; }
    float backTime() const { return m_backTime; }
    std::size_t bufferedCount() const { return m_replayBuffer.size(); }
    const std::vector<int>& deadPlayers() const { return m_playerDeadlst; }

private:
    ReplayNetMessage Hold(const net::NetworkMessage& msg) const;
    net::MessagePools* Pools() const;
    void Release(ReplayNetMessage& record) const;
    void Rehandle(const ReplayNetMessage& record);
    void AppendBounded(std::vector<ReplayNetMessage>& list, ReplayNetMessage record) const;
    void RestoreWeapons(float t);
    void RestoreStates();
    void Trim(float now);
    int MainPlayerId() const;

    Sources m_sources;
    std::weak_ptr<net::NetworkManager> m_network;
    std::vector<ReplayNetMessage> m_replayBuffer;
    std::unordered_map<int, engine::Handle<BattleEntity>> m_dropItemDic;
    std::unordered_map<int, std::vector<ReplayNetMessage>> m_recordChangeWeapon;
    std::unordered_map<int, std::vector<ReplayNetMessage>> m_recordDeathState;
    std::vector<int> m_playerDeadlst;
    std::unordered_map<int, data::battle::ReplaySummonedItemCreate> m_motionExpodeDic;
    std::vector<int> m_summonedDisplayItems;
    SummonedHooks m_summonedHooks;
    bool m_isPlay = false;
    bool m_stopDiscard = false;
    bool m_needHandleAllMsg = false;
    bool m_isExcuteChangeWeapon = true;
    bool m_isExcuteSetDeathState = true;
    bool m_reportedFull = false;
    float m_backTime = 0;
    std::weak_ptr<net::NetworkManager> m_router;
};

}  // namespace kestrow::battle
