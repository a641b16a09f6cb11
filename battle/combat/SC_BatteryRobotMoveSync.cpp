/*
 * Turns a move packet of a self-moving object into an ItemMoveFrame and hands it to the frame
 * queue under the object's id. ProcessMsg passes the packet straight to DoExecute without waiting
 * for its server time; that time travels inside the frame instead. A packet must pass the type
 * test, the finiteness test and the queue lookup in turn, and one that fails leaves the queue
 * untouched.
 */
#include "battle/combat/SC_BatteryRobotMoveSync.h"

#include <cmath>

#include "app/util/Utility.h"
#include "battle/session/RoomFrameMgr.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

// The drone's type, which the wire's enum does not name.
constexpr int kDroneType = 9;

}  // namespace

SC_BatteryRobotMoveSync::SC_BatteryRobotMoveSync(framework::Context client,
                                                 std::weak_ptr<ReplayManager> replay,
                                                 SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_BatteryRobotMoveSync::ProcessMsg() {
    DoExecute(msg);
}

void SC_BatteryRobotMoveSync::DoExecute(const std::shared_ptr<const message::SCP_BatteryRobotMoveSync>& obj) {
    using Log = framework::LogComponent;
    if (!obj) {
        return;
    }
    const message::SCP_BatteryRobotMoveSync& m = *obj;
    const int type = static_cast<int>(m.summonedtype());
    const bool robot = type == message::CustomEnum::battery || type == kDroneType;
    const bool seeker = type == message::CustomEnum::seekerBoom;
    if (!robot && !seeker) {
        return;
    }
    // Every vector is tested whatever the type, so a seeker frame with a NaN gun direction is
    // dropped too, although only robots hand that field on.
    if (!std::isfinite(m.servertime()) || !SummonedPacketWorld::Finite(m.bodyposition()) ||
        !SummonedPacketWorld::Finite(m.bodydirection()) ||
        !SummonedPacketWorld::Finite(m.turretdirection()) || !SummonedPacketWorld::Finite(m.gundirection()) ||
        !SummonedPacketWorld::Finite(m.targetposition())) {
        Log::LogException(nullptr, "SCP_BatteryRobotMoveSync: a frame of object {0} is not finite; dropped",
                          m.itemuid());
        return;
    }
    const auto queue = m_world.queue();
    if (!queue) {
        return;
    }
    ItemMoveFrame frame;
    frame.serverTime = m.servertime();
    ItemPositionInfo& info = frame.itemPositionInfo;
    info.itemUUID = m.itemuid();
    info.position = app::Utility::ToVec3(m.bodyposition());
    info.rotation = app::Utility::ToVec3(m.bodydirection());
    info.targetID = m.targetid();
    info.targetType = static_cast<int>(m.targettype());
    // Each branch fills just the fields of its kind and leaves the rest at the frame's defaults:
    // type 9 sets the turret and gun rotation but no targetPosition, a seeker the reverse.
    if (robot) {
        info.turretRotation = app::Utility::ToVec3(m.turretdirection());
        info.gunRotation = app::Utility::ToVec3(m.gundirection());
        queue->AddBatteryRobotMoveFrame(m.itemuid(), frame);
    } else {
        info.targetPosition = app::Utility::ToVec3(m.targetposition());
        queue->AddPathfindingMinedMoveFrame(m.itemuid(), frame);
    }
}

}  // namespace kestrow::battle
