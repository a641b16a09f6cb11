#pragma once
// The server cancelled a skill's summoned object: at its server time, another player's riot
// shield deletes itself (other kinds stay), and an object known only as data leaves the world.
// The local player's own objects are left as they are.

#include <memory>

#include "SCP_CancelSkill.pb.h"
#include "battle/combat/SkillPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class SC_CancleUseSkill final : public net::PacketOp<message::SCP_CancelSkill> {
public:
    SC_CancleUseSkill(framework::Context client, std::weak_ptr<ReplayManager> replay);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_CancelSkill>& obj) override;

private:
    SkillPacketWorld m_world;
};

}  // namespace kestrow::battle
