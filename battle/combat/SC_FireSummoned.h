#pragma once
// A turret's projectile, at once: the projectile is made from its motion record (as a listed
// object), and its turret hears "Event.Battle.Sync.FireSummoned" keyed by the turret's id.

#include <memory>

#include "SCP_FireSummoned.pb.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_FireSummoned final : public net::PacketOp<message::SCP_FireSummoned> {
public:
    SC_FireSummoned(framework::Context client, std::weak_ptr<ReplayManager> replay,
                    SummonedPacketServices services);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_FireSummoned>& obj) override;

private:
    SummonedPacketWorld m_world;
};

}  // namespace kestrow::battle
