#pragma once
// The server's new summoned object, always queued at its server time under its owner (an owner
// not in the battle falls back to the local player's queue); made for its owner from the
// motion record, without a skill.

#include <memory>

#include "SCP_SummonedCreate.pb.h"
#include "battle/combat/SummonedPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_SummonedCreatecs final : public net::PacketOp<message::SCP_SummonedCreate> {
public:
    SC_SummonedCreatecs(framework::Context client, std::weak_ptr<ReplayManager> replay,
                        SummonedPacketServices services);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_SummonedCreate>& obj) override;

private:
    SummonedPacketWorld m_world;
};

}  // namespace kestrow::battle
