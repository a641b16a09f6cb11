#pragma once
// An object's end: at once for the local player's objects, else at its server time. Sends
// "summonedDead"; a live object plays its quiet or explosion effect (a riot shield neither) and
// is deleted, an object without a model loses its record; the local player's riot shield is let go.

#include <memory>

#include "SCP_SummonedDead.pb.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_SummonedDead final : public net::PacketOp<message::SCP_SummonedDead> {
public:
    SC_SummonedDead(framework::Context client, std::weak_ptr<ReplayManager> replay,
                    SummonedPacketServices services);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_SummonedDead>& obj) override;

private:
    SummonedPacketWorld m_world;
};

}  // namespace kestrow::battle
