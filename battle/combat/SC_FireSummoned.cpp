/*
 * Creates a fired projectile as a summoned object, then sends the shot as an event keyed by the
 * object that fired. Both happen as soon as the packet arrives, and the creation comes first, so
 * receivers of the event run after it.
 */
#include "battle/combat/SC_FireSummoned.h"

#include "app/events/Payloads.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

SC_FireSummoned::SC_FireSummoned(framework::Context client, std::weak_ptr<ReplayManager> replay,
                                 SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_FireSummoned::ProcessMsg() {
    DoExecute(msg);
}

void SC_FireSummoned::DoExecute(const std::shared_ptr<const message::SCP_FireSummoned>& obj) {
    auto* events = m_world.client().events();
    if (!obj) {
        return;
    }
    // The projectile is a summoned object of its own, made as a listed one.
    if (obj->has_motioninfo()) {
        m_world.InitSummonedByMotionInfo(obj->motioninfo(), "SCP_FireSummoned");
    }
    // Tested only now, so a client without an event bus still gets its projectile.
    if (events == nullptr) {
        return;
    }
    // The payload is a local passed by address, so a receiver must not keep the pointer after the
    // send.
    const app::event::Battle::FireSummonedSync sync(message::CustomEnum::summoned, obj->objectuid(), *obj);
    events->Send(sync.KeyView(), framework::Body(&sync));
}

}  // namespace kestrow::battle
