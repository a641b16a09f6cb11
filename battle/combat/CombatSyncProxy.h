#pragma once
// The combat packets' desk: registers the operators of the server's confirmed shots (8), weapon
// changes (7), skill packets (124, 53, 86, 100), buff removals (64) and summoned objects (48,
// 74, 83, 84, 120, 121), and the summoned objects' lists (80, 43) and statuses (82) on the battle
// connection for the battle's life.

#include <memory>
#include <string_view>
#include <vector>

#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "app/base/Proxy.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class ReplayManager;
class RoomFrameMgr;

class CombatSyncProxy : public app::Proxy {
public:
    struct Services {
        // While it plays, the local player's weapon changes go to its replay copy.
        std::weak_ptr<ReplayManager> replay;
        // The summoned objects' rows, effects and clocks, and the frame queue of their moves.
        std::shared_ptr<const SummonedServices> summoned = nullptr;
        std::weak_ptr<RoomFrameMgr> queue = {};
    };

    explicit CombatSyncProxy(Services services);

    void OnInit() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    // Listed objects whose owners were still being made are made once the owners are there.
    void Update() override;
    KESTROW_BASE_CALL(app::Proxy, Update)

    // How long a listed object waits for its owner (battle-clock seconds), and how many wait.
    static constexpr float kListedWaitSeconds = 10.0f;
    static constexpr std::size_t kMaxListedWaiting = 256;

private:
    std::shared_ptr<net::IPacketOP> MakeAttackSync();
    std::shared_ptr<net::IPacketOP> MakeChangeWeapon();
    // The skill packets: slot uses, buffs, cancelled objects and continuous ends.
    std::shared_ptr<net::IPacketOP> MakeUseSlot();
    std::shared_ptr<net::IPacketOP> MakeSkillSynchronization();
    std::shared_ptr<net::IPacketOP> MakeCancleUseSkill();
    std::shared_ptr<net::IPacketOP> MakeSkillContinuousEnd();
    std::shared_ptr<net::IPacketOP> MakeBuffRemove();
    std::shared_ptr<net::IPacketOP> MakeSummonedCreate();
    std::shared_ptr<net::IPacketOP> MakeSummonedDead();
    std::shared_ptr<net::IPacketOP> MakeMotionExplode();
    std::shared_ptr<net::IPacketOP> MakeBatteryRobotMoveSync();
    std::shared_ptr<net::IPacketOP> MakeFireSummoned();
    std::shared_ptr<net::IPacketOP> MakeSpoutFlames();
    // The summoned objects the room lists at the load's end and at a reconnect (which first
    // clears every summoned object).
    void InitSummoned(const message::SCP_PlayerJoinLoadEnd& msg);
    void OnBattleReconnected(const message::SCP_ReconnectBattle& msg);
    // A status runs at once for the local player's objects, else at its server time.
    void DoStatusUpdate(const message::SCP_MotionStatusUpdate& msg);
    bool IsOwnStatus(const message::SCP_MotionStatusUpdate& msg) const;
    SummonedPacketServices PacketServices() const;
    SummonedPacketWorld PacketWorld() const;
    void InitListed(const SummonedPacketWorld& world, const message::MotionInfo& info,
                    std::string_view packet);
    float Now() const;

    Services m_services;
    struct WaitingListed {
        message::MotionInfo info;
        float until = 0;
    };
    std::vector<WaitingListed> m_waitingListed;
};

}  // namespace kestrow::battle
