#pragma once

#include <memory>

#include "SCP_BattleScorePanel.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_FrameSync.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_Ping.pb.h"
#include "SCP_PlayerAddBullet.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerBornProtectStop.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerKillInfo.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "SCP_RpgFire.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "net/pool/ProtoPool.h"
#include "protocol/MessageNamespace.h"

// The pools of the battle's high-rate packets. They are set up here, in the network layer,
// because they install the codec's message pools: protocol/ holds only schemas and pure
// rules and stays free of net/. The battle proxies that own the battle call these set-ups
// when they start; nothing installs them at process start.

namespace kestrow::net {

// The pools of the battle players' proxy, which holds this for its lifetime.
//
// Received move packets, status updates and shots (the others' fire, played back at its server
// time, many a second in a full room) are taken from their pools by the codec and are
// reference counted: one goes back only when its last holder (the dispatch, the death
// replay's recorder) lets go, so a handler copies what it keeps. A move packet's entries
// (MoveInfo) are created in the packet's own arena and are pooled with it: they go back, and
// are renewed, together with their packet.
//
// Outgoing: the move frame (CSP_MoveSync) and its vectors come from the frame arena
// (framework::RecycleObjectPool<message::CSP_MoveSync>); the arena's packet owns its vectors and
// is refilled field by field each frame. Fire reports are the players' proxy's own pooled
// messages (framework::CommonPool<message::CSP_FireSync>), which keep their hit records.
struct BattlePlayerPools {
    std::shared_ptr<ProtoPool<message::SCP_MoveSync>> moveSync;
    std::shared_ptr<ProtoPool<message::SCP_PlayerStatusUpdate>> statusUpdate;
    std::shared_ptr<ProtoPool<message::SCP_FireSync>> shots;
    // The room's frame records (every player's position), several a second like the moves.
    std::shared_ptr<ProtoPool<message::SCP_FrameSync>> frameSync;
    // What every kill brings (the death, the kill notice and scores, the score panel, the dropped
    // supply box and its removal, the revival and the end of its spawn protection) and the room's status:
    // each rare on its own, but in a full room one arrives every few frames. Reference counted like the
    // others; their entries (score rows, positions) live in the packet's arena and are pooled with it.
    std::shared_ptr<ProtoPool<message::SCP_PlayerDead>> playerDead;
    std::shared_ptr<ProtoPool<message::SCP_PlayerKillInfo>> killInfo;
    std::shared_ptr<ProtoPool<message::SCP_PlayerAddScore>> addScore;
    std::shared_ptr<ProtoPool<message::SCP_MultiKill>> multiKill;
    std::shared_ptr<ProtoPool<message::SCP_BattleScorePanel>> scorePanel;
    std::shared_ptr<ProtoPool<message::SCP_ItemDropped>> itemDropped;
    std::shared_ptr<ProtoPool<message::SCP_ItemDropDelete>> itemDropDelete;
    std::shared_ptr<ProtoPool<message::SCP_PlayerRevive>> revive;
    std::shared_ptr<ProtoPool<message::SCP_PlayerBornProtectStop>> bornProtectStop;
    std::shared_ptr<ProtoPool<message::SCP_RoomStatusUpdate>> roomStatus;
    // The others' rockets, their blasts (with a row per player hurt), the staggers and buffs the
    // blasts and skills bring, and the rounds and weapon records an ammo pick-up sends: a few a
    // second in a fight with a launcher.
    std::shared_ptr<ProtoPool<message::SCP_RpgFire>> rocketFire;
    std::shared_ptr<ProtoPool<message::SCP_SummonedExplode>> summonedExplode;
    std::shared_ptr<ProtoPool<message::SCP_SkillSynchronization>> skillSync;
    std::shared_ptr<ProtoPool<message::SCP_PlayerWeaponInfo>> weaponInfo;
    std::shared_ptr<ProtoPool<message::SCP_PlayerAddBullet>> addBullet;
};

class MessagePools;

// Installs the received-message pools of the battle players' proxy in `messages` (the network
// service's; replacing earlier ones; messages still out return to the pool they came from) with
// reference counting on. Without `messages` nothing is installed and received packets are not
// pooled. With the room's size each pool is filled at once with what that room holds out at the
// death replay's peak (BattlePoolSlotsPerPlayer), so a battle's kills and revivals take their
// packets without allocating; a room sending more still gets them, from new slots.
BattlePlayerPools InstallBattlePlayerPools(MessagePools* messages, int roomPlayers = 0);

// Slots per room player a pool is filled with at install: the packets of one kind the death
// replay keeps (its last seconds before the local death and everything from it until its
// playing ends) and the frame queue holds. A player dies at most once in that window (a revival
// waits longer), so what every kill brings counts twice per player: a life ending before the
// local death and one during it. The high-rate packets count what a player sends in the window.
struct BattlePoolSlotsPerPlayer {
    static constexpr int kPerLife = 2;
    static constexpr int kShots = 8;
    static constexpr int kStatusUpdates = 6;
    static constexpr int kSkills = 2;
};

// Installs the pool of received pings for the battle latency service, which holds the pool.
// A ping is copied by its handler and goes back right after its dispatch.
std::shared_ptr<ProtoPool<message::SCP_Ping>> InstallBattlePingPool(MessagePools* messages);

}  // namespace kestrow::net
