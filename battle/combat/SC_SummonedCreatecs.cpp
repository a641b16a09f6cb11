/*
 * Holds a creation until its server time, then checks the motion record and has the packet world
 * make the object.
 */
#include "battle/combat/SC_SummonedCreatecs.h"

namespace kestrow::battle {

SC_SummonedCreatecs::SC_SummonedCreatecs(framework::Context client, std::weak_ptr<ReplayManager> replay,
                                         SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_SummonedCreatecs::ProcessMsg() {
    // Tested first because the time and the queue's player are read from the message.
    if (!msg) {
        return;
    }
    // Also the local player's own: it shows when its server time is due.
    AddPendingFrame(msg->servertime(), msg->motioninfo().ownerplayeruid(), false);
}

void SC_SummonedCreatecs::DoExecute(const std::shared_ptr<const message::SCP_SummonedCreate>& obj) {
    // A motion record that fails the check makes nothing.
    if (!obj || !m_world.CheckMotionInfo(obj->motioninfo(), "SCP_SummonedCreate")) {
        return;
    }
    m_world.CreateFromMotionInfo(obj->motioninfo(), 0, false);
}

}  // namespace kestrow::battle
