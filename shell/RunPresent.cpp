/*
 * Reports the sniper warning line the first time a scene search finds one that has begun; the flag
 * then ends the searching.
 */
#include "shell/RunPresent.h"

#include "battle/hud/SniperWarning.h"
#include "engine/Object.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

void RunPresent::Watch(const framework::Context& /*client*/, const Report& report) {
    if (!m_sniperLine) {
        const auto* line = engine::Object::FindObjectOfType<battle::SniperWarning>();
        if (line != nullptr && line->isBegin()) {
            m_sniperLine = true;
            report("battle: sniper warning line");
        }
    }
}

}  // namespace kestrow::app
