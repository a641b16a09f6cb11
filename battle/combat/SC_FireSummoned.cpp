#include "battle/combat/SC_FireSummoned.h"

#include "app/events/EventNames.h"
#include "data/battle/PlayerRecords.h"
#include "framework/events/DispatchableKey.h"

namespace kestrow::battle {

SC_FireSummoned::SC_FireSummoned(framework::Context client, std::weak_ptr<ReplayManager> replay,
                                 SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_FireSummoned::ProcessMsg() {
    DoExecute(msg);
}

void SC_FireSummoned::DoExecute(const std::shared_ptr<const message::SCP_FireSummoned>& obj) {
    auto* events = m_world.client().events();
    if (!obj || events == nullptr) {
        return;
    }
    events->SendT(framework::DispatchableKeyView(static_cast<std::int32_t>(data::HitTypeEnum::summoned),
                                                 obj->objectuid(),
                                                 app::event::names::Battle::FireSummonedSync::FireSummoned),
                  *obj);
}

}  // namespace kestrow::battle
