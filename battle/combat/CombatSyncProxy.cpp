/*
 * Binds the battle's combat packets to this proxy and keeps the summoned objects that cannot be
 * made yet. Most packet ids map to a factory that returns a fresh operator; the object lists and
 * the status update are handled by member functions directly. Listed objects go through
 * InitListed, which queues those whose owner is absent, and Update retries the queue until the
 * owner appears or the wait runs out. A reconnect throws away both the existing objects and the
 * queue before it reads its own list.
 */
#include "battle/combat/CombatSyncProxy.h"

#include <cmath>
#include <string>
#include <string_view>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/HandlerTable.h"
#include "app/util/Utility.h"
#include "battle/combat/SC_AttackSync.h"
#include "battle/combat/SC_BatteryRobotMoveSync.h"
#include "battle/combat/SC_BuffRemove.h"
#include "battle/combat/SC_CancleUseSkill.h"
#include "battle/combat/SC_ChangeWeapon.h"
#include "battle/combat/SC_FireSummoned.h"
#include "battle/combat/SC_MotionExplode.h"
#include "battle/combat/SC_SkillContinuousEnd.h"
#include "battle/combat/SC_SkillSynchronization.h"
#include "battle/combat/SC_SpoutFlames.h"
#include "battle/combat/SC_SummonedCreatecs.h"
#include "battle/combat/SC_SummonedDead.h"
#include "battle/combat/SC_UseSlot.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/session/BattleSceneProxy.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

CombatSyncProxy::CombatSyncProxy(Services services) : m_services(std::move(services)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(CombatSyncProxy, services);
}

void CombatSyncProxy::OnInit() {
    KESTROW_PATCHABLE(CombatSyncProxy, OnInit);
    Proxy::OnInit();
    using Row = app::HandlerRow<CombatSyncProxy>;
    // The table is built once and shared by all instances. That works because it holds only ids
    // and member pointers; the instance is supplied at registration.
    static const Row kHandlers[] = {
        {protocol::ids::SCP_FireSync, &CombatSyncProxy::MakeAttackSync},
        {protocol::ids::SCP_ChangeWeapon, &CombatSyncProxy::MakeChangeWeapon},
        {protocol::ids::SCP_UseSlot, &CombatSyncProxy::MakeUseSlot},
        {protocol::ids::SCP_SkillSynchronization, &CombatSyncProxy::MakeSkillSynchronization},
        {protocol::ids::SCP_CancelSkill, &CombatSyncProxy::MakeCancleUseSkill},
        {protocol::ids::SCP_SkillContinuousEnd, &CombatSyncProxy::MakeSkillContinuousEnd},
        {protocol::ids::SCP_BuffRemove, &CombatSyncProxy::MakeBuffRemove},
        {protocol::ids::SCP_SummonedCreate, &CombatSyncProxy::MakeSummonedCreate},
        {protocol::ids::SCP_SummonedDead, &CombatSyncProxy::MakeSummonedDead},
        {protocol::ids::SCP_SummonedExplode, &CombatSyncProxy::MakeMotionExplode},
        {protocol::ids::SCP_BatteryRobotMoveSync, &CombatSyncProxy::MakeBatteryRobotMoveSync},
        {protocol::ids::SCP_FireSummoned, &CombatSyncProxy::MakeFireSummoned},
        {protocol::ids::SCP_SpoutFlames, &CombatSyncProxy::MakeSpoutFlames},
        {protocol::ids::SCP_PlayerJoinLoadEnd, &CombatSyncProxy::InitSummoned},
        {protocol::ids::SCP_ReconnectBattle, &CombatSyncProxy::OnBattleReconnected},
        {protocol::ids::SCP_MotionStatusUpdate, &CombatSyncProxy::DoStatusUpdate, app::kAtServerTime,
         &CombatSyncProxy::IsOwnStatus},
    };
    // The status row is the only one with a timing and a predicate: IsOwnStatus picks out the
    // messages that need not wait for their server time.
    RegisterHandlers(*this, kHandlers);
}

// A new operator is made on each call, so no state carries over from one packet to the next. This
// one and the buff removal take the context alone; the other factories also pass the replay
// manager.
std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeAttackSync() {
    return std::make_shared<SC_AttackSync>(context());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeBuffRemove() {
    return std::make_shared<SC_BuffRemove>(context());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeChangeWeapon() {
    return std::make_shared<SC_ChangeWeapon>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeUseSlot() {
    return std::make_shared<SC_UseSlot>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSkillSynchronization() {
    return std::make_shared<SC_SkillSynchronization>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeCancleUseSkill() {
    return std::make_shared<SC_CancleUseSkill>(context(), m_services.replay);
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSkillContinuousEnd() {
    return std::make_shared<SC_SkillContinuousEnd>(context(), m_services.replay);
}

// The one place that bundles the summoned services with the frame queue. The six summoned-object
// factories and PacketWorld all use it, so a service added here reaches all of them.
SummonedPacketServices CombatSyncProxy::PacketServices() const {
    return {m_services.summoned, m_services.queue};
}

// Built anew for each use and returned by value, so the proxy never stores a world between packets
// or frames.
SummonedPacketWorld CombatSyncProxy::PacketWorld() const {
    return SummonedPacketWorld(context(), m_services.replay, PacketServices());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSummonedCreate() {
    return std::make_shared<SC_SummonedCreatecs>(context(), m_services.replay, PacketServices());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSummonedDead() {
    return std::make_shared<SC_SummonedDead>(context(), m_services.replay, PacketServices());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeMotionExplode() {
    return std::make_shared<SC_MotionExplode>(context(), m_services.replay, PacketServices());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeBatteryRobotMoveSync() {
    return std::make_shared<SC_BatteryRobotMoveSync>(context(), m_services.replay, PacketServices());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeFireSummoned() {
    return std::make_shared<SC_FireSummoned>(context(), m_services.replay, PacketServices());
}

std::shared_ptr<net::IPacketOP> CombatSyncProxy::MakeSpoutFlames() {
    return std::make_shared<SC_SpoutFlames>(context(), m_services.replay, PacketServices());
}

// Without the summoned services the clock stays at 0. An entry queued then gets a deadline of 10
// that is never passed, so it leaves the queue only when its owner appears or a reconnect clears
// it.
float CombatSyncProxy::Now() const {
    return m_services.summoned ? m_services.summoned->battle.ServerTime() : 0.0f;
}

void CombatSyncProxy::InitListed(const SummonedPacketWorld& world, const message::MotionInfo& info,
                                 std::string_view packet) {
    using Listed = SummonedPacketWorld::Listed;
    // Only an absent owner is worth waiting for. Any other result is final, and the object is not
    // tried again.
    if (world.InitSummonedByMotionInfo(info, packet) != Listed::ownerAbsent) {
        return;
    }
    // The room's list comes before its players are made (the players' proxy reads the same
    // packet after this desk): the object waits for its owner a while.
    if (m_waitingListed.size() >= kMaxListedWaiting) {
        framework::LogComponent::LogException(nullptr,
                                              "{0}: {1} summoned objects wait for their owners; {2} dropped",
                                              std::string(packet), kMaxListedWaiting, info.uid());
        return;
    }
    // The info is copied because the reference points into the packet's message, which need not
    // outlive the handler. Queued at battle time 120, the entry has until 130.
    m_waitingListed.push_back({info, Now() + kListedWaitSeconds});
}

void CombatSyncProxy::Update() {
    KESTROW_PATCHABLE(CombatSyncProxy, Update);
    Proxy::Update();
    // In the usual case nothing waits, and the frame is spared building a packet world.
    if (m_waitingListed.empty()) {
        return;
    }
    const SummonedPacketWorld world = PacketWorld();
    const float now = Now();
    // The predicate must not add to the vector it is walking. That is why it calls the world
    // directly and not InitListed, which could push an entry back into the queue.
    std::erase_if(m_waitingListed, [&](const WaitingListed& waiting) {
        // The owner is looked for before the deadline is checked, so an owner who appears in the
        // very frame the time runs out still gets the object. The entry goes after this one
        // attempt, whatever its result.
        if (world.Player(waiting.info.ownerplayeruid()) != nullptr) {
            world.InitSummonedByMotionInfo(waiting.info, "SCP_PlayerJoinLoadEnd");
            return true;
        }
        // The comparison is strict: an entry with a deadline of 130 still waits at exactly 130 and
        // is dropped at the first later reading.
        if (now > waiting.until) {
            framework::LogComponent::LogException(nullptr,
                                                  "summoned object {0}: its owner {1} never came; dropped",
                                                  waiting.info.uid(), waiting.info.ownerplayeruid());
            return true;
        }
        return false;
    });
}

// Adds to what is already there: neither existing objects nor waiting entries are cleared, unlike
// at a reconnect.
void CombatSyncProxy::InitSummoned(const message::SCP_PlayerJoinLoadEnd& msg) {
    const SummonedPacketWorld world = PacketWorld();
    for (const message::MotionInfo& info : msg.motioninfolist()) {
        InitListed(world, info, "SCP_PlayerJoinLoadEnd");
    }
}

void CombatSyncProxy::OnBattleReconnected(const message::SCP_ReconnectBattle& msg) {
    const SummonedPacketWorld world = PacketWorld();
    // The old objects must go before the list is read, or the removal would take the newly made
    // ones with it. Without a scene only this step is skipped.
    if (BattleSceneProxy* scene = world.world()) {
        scene->RemoveAllSummoned();
    }
    // Entries from an earlier list are out of date now. If kept, an object named in both lists
    // could be made twice once its owner appeared.
    m_waitingListed.clear();
    for (const message::MotionInfo& info : msg.battleinfo().motioninfolist()) {
        InitListed(world, info, "SCP_ReconnectBattle");
    }
}

// Ownership is decided by the owner's uid inside the motion info, not by the object's own uid.
bool CombatSyncProxy::IsOwnStatus(const message::SCP_MotionStatusUpdate& msg) const {
    return PacketWorld().IsMainPlayer(msg.motioninfo().ownerplayeruid());
}

void CombatSyncProxy::DoStatusUpdate(const message::SCP_MotionStatusUpdate& msg) {
    PacketWorld().DoStatusUpdate(msg);
}

}  // namespace kestrow::battle
