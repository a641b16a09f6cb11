#pragma once
// A self-moving object's move frame, at once into its interpolation buffer: turret robots (6)
// and drones (9) with their turret and gun facing, seeker mines (7) with their destination;
// every other type is dropped.

#include <memory>

#include "SCP_BatteryRobotMoveSync.pb.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_BatteryRobotMoveSync final : public net::PacketOp<message::SCP_BatteryRobotMoveSync> {
public:
    SC_BatteryRobotMoveSync(framework::Context client, std::weak_ptr<ReplayManager> replay,
                            SummonedPacketServices services);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_BatteryRobotMoveSync>& obj) override;

private:
    SummonedPacketWorld m_world;
};

}  // namespace kestrow::battle
