/*
 * Wraps the packet in a sync event addressed by the summoned kind and the object's uid, and sends
 * it on arrival.
 */
#include "battle/combat/SC_SpoutFlames.h"

#include "app/events/Payloads.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

SC_SpoutFlames::SC_SpoutFlames(framework::Context client, std::weak_ptr<ReplayManager> replay,
                               SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_SpoutFlames::ProcessMsg() {
    // Nothing is queued; a null message is caught by the check in DoExecute.
    DoExecute(msg);
}

void SC_SpoutFlames::DoExecute(const std::shared_ptr<const message::SCP_SpoutFlames>& obj) {
    auto* events = m_world.client().events();
    if (!obj || events == nullptr) {
        return;
    }
    const app::event::Battle::SpoutFlamesSync sync(message::CustomEnum::summoned, obj->objectuid(), *obj);
    // The body points at a local, which lives until this function returns.
    events->Send(sync.KeyView(), framework::Body(&sync));
}

}  // namespace kestrow::battle
