#pragma once
// A buff starts or is refreshed on a player: at its server time, under its target, the buff is
// recorded in the target's data (when the buff's display rule lets this client see it) and
// "refreshBuff" tells the buff engines. While the death replay plays the event names nobody, so
// no values change.

#include <memory>

#include "SCP_SkillSynchronization.pb.h"
#include "battle/combat/SkillPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_SkillSynchronization final : public net::PacketOp<message::SCP_SkillSynchronization> {
public:
    SC_SkillSynchronization(framework::Context client, std::weak_ptr<ReplayManager> replay);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_SkillSynchronization>& obj) override;

private:
    SkillPacketWorld m_world;
};

}  // namespace kestrow::battle
