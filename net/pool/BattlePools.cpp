#include "net/pool/BattlePools.h"

#include "net/pool/ProtoPoolManager.h"

namespace kestrow::net {
namespace {

// No release action: a pooled message is renewed (emptied) when it is next handed out.
template <class T>
std::shared_ptr<ProtoPool<T>> InstallCounted(MessagePools* messages) {
    auto pool = std::make_shared<ProtoPool<T>>();
    ProtoPoolManager<T>::SetPool(messages, pool);
    ProtoPoolManager<T>::setUseSharedPtr(messages, true);
    return pool;
}

}  // namespace

BattlePlayerPools InstallBattlePlayerPools(MessagePools* messages) {
    BattlePlayerPools pools;
    pools.moveSync = InstallCounted<message::SCP_MoveSync>(messages);
    pools.statusUpdate = InstallCounted<message::SCP_PlayerStatusUpdate>(messages);
    pools.shots = InstallCounted<message::SCP_FireSync>(messages);
    pools.frameSync = InstallCounted<message::SCP_FrameSync>(messages);
    pools.playerDead = InstallCounted<message::SCP_PlayerDead>(messages);
    pools.killInfo = InstallCounted<message::SCP_PlayerKillInfo>(messages);
    pools.addScore = InstallCounted<message::SCP_PlayerAddScore>(messages);
    pools.multiKill = InstallCounted<message::SCP_MultiKill>(messages);
    pools.scorePanel = InstallCounted<message::SCP_BattleScorePanel>(messages);
    pools.itemDropped = InstallCounted<message::SCP_ItemDropped>(messages);
    pools.itemDropDelete = InstallCounted<message::SCP_ItemDropDelete>(messages);
    pools.revive = InstallCounted<message::SCP_PlayerRevive>(messages);
    pools.bornProtectStop = InstallCounted<message::SCP_PlayerBornProtectStop>(messages);
    pools.roomStatus = InstallCounted<message::SCP_RoomStatusUpdate>(messages);
    pools.rocketFire = InstallCounted<message::SCP_RpgFire>(messages);
    pools.summonedExplode = InstallCounted<message::SCP_SummonedExplode>(messages);
    pools.skillSync = InstallCounted<message::SCP_SkillSynchronization>(messages);
    pools.weaponInfo = InstallCounted<message::SCP_PlayerWeaponInfo>(messages);
    pools.addBullet = InstallCounted<message::SCP_PlayerAddBullet>(messages);
    return pools;
}

std::shared_ptr<ProtoPool<message::SCP_Ping>> InstallBattlePingPool(MessagePools* messages) {
    auto pool = std::make_shared<ProtoPool<message::SCP_Ping>>();
    ProtoPoolManager<message::SCP_Ping>::SetPool(messages, pool);
    return pool;
}

}  // namespace kestrow::net
