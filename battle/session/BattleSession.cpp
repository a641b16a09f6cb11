/*
 * Creates a battle's frame queue and replay manager, hands them to the network manager and the
 * scene in Install, and withdraws them in CleanUp. Both objects exist from construction on, but
 * the network manager learns of them only in Install. The destructor calls CleanUp too, so its
 * steps also run for a session that was never installed or was already taken down.
 */
#include "battle/session/BattleSession.h"

#include "battle/session/BattleSceneProxy.h"
#include "data/battle/SkillBuffData.h"

namespace kestrow::battle {

BattleSession::BattleSession(BattleContext& battle) {
    m_replay = std::make_shared<ReplayManager>(ReplayManager::Sources{battle.Handle(), {}, {}});
    m_queue = std::make_shared<RoomFrameMgr>(RoomFrameMgr::Sources{battle.Handle()});
    m_replay->SetQueue(m_queue);
    battle.SetReplay(m_replay);
}

BattleSession::~BattleSession() {
    CleanUp();
}

void BattleSession::Install(net::NetworkManager& network, const std::shared_ptr<BattleSceneProxy>& world,
                            int roomPlayers) {
    net::MessagePools* messages = network.Connections().Pools().get();
    m_playerPools = net::InstallBattlePlayerPools(messages, roomPlayers);
    m_pingPool = net::InstallBattlePingPool(messages);
    m_replay->SetNetwork(network.weak_from_this());
    m_queue->SetWorld(world);
    m_replay->SetWorld(world);
    m_queue->Init();
    m_queue->ReserveForRoom(roomPlayers);
    data::battle::SkillBuffData::ReserveRecords(data::battle::BuffCarry::FromTables(), roomPlayers);
    if (world) {
        world->SetRoomFrameMgr(m_queue);
    }
    network.SetFrameQueue(m_queue);
    network.SetReplayGate(m_replay);
    m_network = network.weak_from_this();
    m_installed = true;
}

void BattleSession::CleanUp() {
    // The queue and the gate are taken from the network manager before either object is destroyed;
    // a manager that is gone or was never set fails the lock and is skipped.
    if (auto network = m_network.lock()) {
        network->SetFrameQueue({});
        network->SetReplayGate({});
    }
    m_queue->Destroy();
    m_replay->Destroy();
    m_clipCache->Clear();
    m_playerPools.reset();
    m_pingPool.reset();
    m_installed = false;
}

}  // namespace kestrow::battle
