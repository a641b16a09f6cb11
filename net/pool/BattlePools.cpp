/*
 * Creates the pools for received battle packets, installs each one in the codec's message pools
 * and hands them to the caller to hold. The players' pools share one helper that switches on
 * reference counting and reserves slots according to the room size; the ping pool is installed
 * without either.
 */
#include "net/pool/BattlePools.h"

#include <algorithm>
#include <cstddef>

#include "net/pool/ProtoPoolManager.h"

namespace kestrow::net {
namespace {

// No release action: a pooled message is renewed (emptied) when it is next handed out.
template <class T>
std::shared_ptr<ProtoPool<T>> InstallCounted(MessagePools* messages, std::size_t reserved = 0) {
    auto pool = std::make_shared<ProtoPool<T>>();
    // Filled before SetPool installs it, so the reserve is there when the first packet is taken.
    pool->Reserve(reserved);
    ProtoPoolManager<T>::SetPool(messages, pool);
    ProtoPoolManager<T>::setUseSharedPtr(messages, true);
    if (messages != nullptr) {
        // After the switch, which starts the ids over. A held packet may be referenced by its
        // dispatch and by the death replay at once.
        messages->Of<T>().ReserveReferences(2 * reserved);
    }
    return pool;
}

}  // namespace

BattlePlayerPools InstallBattlePlayerPools(MessagePools* messages, int roomPlayers) {
    using Slots = BattlePoolSlotsPerPlayer;
    // A negative size counts as an empty room; cast directly, -1 would become an enormous reserve.
    const auto room = static_cast<std::size_t>(std::max(0, roomPlayers));
    // Ten players give 10 × 2 = 20 slots for each kind of packet that a kill brings, next to 80
    // for shots and 60 for status updates.
    const std::size_t life = room * Slots::kPerLife;
    BattlePlayerPools pools;
    // Installed with no reserve whatever the room size, like the frame, rocket, explosion and
    // weapon record pools below.
    pools.moveSync = InstallCounted<message::SCP_MoveSync>(messages);
    pools.statusUpdate =
        InstallCounted<message::SCP_PlayerStatusUpdate>(messages, room * Slots::kStatusUpdates);
    pools.shots = InstallCounted<message::SCP_FireSync>(messages, room * Slots::kShots);
    pools.frameSync = InstallCounted<message::SCP_FrameSync>(messages);
    pools.playerDead = InstallCounted<message::SCP_PlayerDead>(messages, life);
    pools.killInfo = InstallCounted<message::SCP_PlayerKillInfo>(messages, life);
    pools.addScore = InstallCounted<message::SCP_PlayerAddScore>(messages, life);
    pools.multiKill = InstallCounted<message::SCP_MultiKill>(messages, life);
    pools.scorePanel = InstallCounted<message::SCP_BattleScorePanel>(messages, life);
    pools.itemDropped = InstallCounted<message::SCP_ItemDropped>(messages, life);
    pools.itemDropDelete = InstallCounted<message::SCP_ItemDropDelete>(messages, life);
    pools.revive = InstallCounted<message::SCP_PlayerRevive>(messages, life);
    pools.bornProtectStop = InstallCounted<message::SCP_PlayerBornProtectStop>(messages, life);
    pools.roomStatus = InstallCounted<message::SCP_RoomStatusUpdate>(messages, life);
    pools.rocketFire = InstallCounted<message::SCP_RpgFire>(messages);
    pools.summonedExplode = InstallCounted<message::SCP_SummonedExplode>(messages);
    pools.skillSync = InstallCounted<message::SCP_SkillSynchronization>(messages, room * Slots::kSkills);
    pools.weaponInfo = InstallCounted<message::SCP_PlayerWeaponInfo>(messages);
    pools.addBullet = InstallCounted<message::SCP_PlayerAddBullet>(messages, life);
    return pools;
}

std::shared_ptr<ProtoPool<message::SCP_Ping>> InstallBattlePingPool(MessagePools* messages) {
    auto pool = std::make_shared<ProtoPool<message::SCP_Ping>>();
    // Reference counting is not switched on here, since a ping's handler copies it and keeps no
    // hold on the packet.
    ProtoPoolManager<message::SCP_Ping>::SetPool(messages, pool);
    return pool;
}

}  // namespace kestrow::net
