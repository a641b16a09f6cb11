#pragma once
// What one battle owns beside its proxies: the server-time queue, the death replay, the players'
// animation clips and the pools of the battle's high-rate packets. The battle loading state
// installs it, the battle clean-up takes it down; the network manager and the world registry hold
// the queue and the replay weakly, and the players the clips, so nothing of a finished battle runs.

#include <memory>
#include <optional>

#include "battle/session/AnimationClipCache.h"
#include "battle/session/BattleContext.h"
#include "battle/session/ReplayManager.h"
#include "battle/session/RoomFrameMgr.h"
#include "net/pool/BattlePools.h"

namespace kestrow::battle {

class BattleSceneProxy;

class BattleSession {
public:
    // Its queue and replay run on the clock of `battle`, which reads this session's replay state
    // from then on.
    explicit BattleSession(BattleContext& battle);
    ~BattleSession();
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    // Installs the packet pools, filled for a room of `roomPlayers` (its rule's teams times their
    // size) as the buff records are for what the tables let each carry, and hands the queue and
    // the replay to the network manager and the world registry.
    void Install(net::NetworkManager& network, const std::shared_ptr<BattleSceneProxy>& world,
                 int roomPlayers = 0);
    // Drops every queued frame, gives back every holding of the replay and lets the pools go.
    void CleanUp();

    const std::shared_ptr<RoomFrameMgr>& queue() const { return m_queue; }
    const std::shared_ptr<ReplayManager>& replay() const { return m_replay; }
    // The players' animation clips of this battle; emptied by the clean-up.
    const std::shared_ptr<AnimationClipCache>& clipCache() const { return m_clipCache; }
    bool installed() const { return m_installed; }

private:
    std::shared_ptr<RoomFrameMgr> m_queue;
    std::shared_ptr<ReplayManager> m_replay;
    std::shared_ptr<AnimationClipCache> m_clipCache = std::make_shared<AnimationClipCache>();
    std::optional<net::BattlePlayerPools> m_playerPools;
    std::shared_ptr<net::ProtoPool<message::SCP_Ping>> m_pingPool;
    std::weak_ptr<net::NetworkManager> m_network;
    bool m_installed = false;
};

}  // namespace kestrow::battle
