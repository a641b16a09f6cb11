#pragma once
// The server's answer to a slot use, sent for every player of the room. The local player's own
// runs at once: the reply event, its energy, the slot's times and (on success) its cast type and
// count, or the object it made ahead goes. Another player's waits for its server time: on failure
// the slot's count is restored (and its object goes); on success the cast plays and the object is
// made.

#include <cstdint>
#include <memory>

#include "SCP_UseSlot.pb.h"
#include "battle/combat/SkillPacketWorld.h"
#include "net/manager/PacketOp.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

class IBattlePlayer;

class SC_UseSlot final : public net::PacketOp<message::SCP_UseSlot> {
public:
    SC_UseSlot(framework::Context client, std::weak_ptr<ReplayManager> replay);

    void ProcessMsg() override;
    void DoExecute(const std::shared_ptr<const message::SCP_UseSlot>& obj) override;

    // The object of another player's use, from the server's motion record.
    static void CreateSummoned(const message::MotionInfo& motionInfo, IBattlePlayer& player,
                               std::int32_t skillId);

private:
    void ProcessOwn(const message::SCP_UseSlot& msg);

    SkillPacketWorld m_world;
};

}  // namespace kestrow::battle
