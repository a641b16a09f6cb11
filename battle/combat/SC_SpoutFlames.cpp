#include "battle/combat/SC_SpoutFlames.h"

#include "app/events/EventNames.h"
#include "data/battle/PlayerRecords.h"
#include "framework/events/DispatchableKey.h"

namespace kestrow::battle {

SC_SpoutFlames::SC_SpoutFlames(framework::Context client, std::weak_ptr<ReplayManager> replay,
                               SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_SpoutFlames::ProcessMsg() {
    DoExecute(msg);
}

void SC_SpoutFlames::DoExecute(const std::shared_ptr<const message::SCP_SpoutFlames>& obj) {
    auto* events = m_world.client().events();
    if (!obj || events == nullptr) {
        return;
    }
    events->SendT(framework::DispatchableKeyView(static_cast<std::int32_t>(data::HitTypeEnum::summoned),
                                                 obj->objectuid(),
                                                 app::event::names::Battle::SpoutFlamesSync::SpoutFlames),
                  *obj);
}

}  // namespace kestrow::battle
