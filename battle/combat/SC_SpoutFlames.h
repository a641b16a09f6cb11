#pragma once
// A flame turret's spout begins or stops, at once: the turret hears
// "Event.Battle.Sync.SpoutFlames" keyed by its id.

#include <memory>

#include "SCP_SpoutFlames.pb.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_SpoutFlames final : public net::PacketOp<message::SCP_SpoutFlames> {
public:
    SC_SpoutFlames(framework::Context client, std::weak_ptr<ReplayManager> replay,
                   SummonedPacketServices services);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_SpoutFlames>& obj) override;

private:
    SummonedPacketWorld m_world;
};

}  // namespace kestrow::battle
