#pragma once
// The continuous stage of one of the local player's slots is over, applied on arrival: a held use
// of the slot's skill ends, and the slot goes back to its first skill with the packet's times.

#include <memory>

#include "SCP_SkillContinuousEnd.pb.h"
#include "battle/combat/SkillPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_SkillContinuousEnd final : public net::PacketOp<message::SCP_SkillContinuousEnd> {
public:
    SC_SkillContinuousEnd(framework::Context client, std::weak_ptr<ReplayManager> replay);

    void ProcessMsg() override;

private:
    SkillPacketWorld m_world;
};

}  // namespace kestrow::battle
