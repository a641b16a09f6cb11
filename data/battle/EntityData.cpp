/*
 * Pairs the camps and keeps hit points from going below zero, sending each stored change through
 * the registry of the entity's context.
 */
#include "data/battle/EntityData.h"

#include <algorithm>

#include "app/events/Payloads.h"
#include "data/battle/PlayerDataFace.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::data {

ECamp EnemyCampOf(ECamp camp) {
    switch (camp) {
        case ECamp::TeamA:
            return ECamp::TeamB;
        case ECamp::TeamB:
            return ECamp::TeamA;
        default:
            return ECamp::NoTeam;
    }
}

// Compares camps only, so an entity without a team is a friend of a local player without one.
bool EntityData::isFriend(const PlayerDataFace* mainPlayerData) const {
    return mainPlayerData != nullptr && camp() == mainPlayerData->camp();
}

void LiveEntityData::SetHp(float value) {
    // Clamped before the comparison: at 0 hit points a further SetHp(-5) becomes 0 and sends
    // nothing.
    value = std::max(value, 0.0f);
    if (engine::Mathf::Approximately(value, m_hp)) {
        return;
    }
    m_hp = value;
    SendChanged();
}

// The current hit points stay as they are, even above a lowered maximum.
void LiveEntityData::SetMaxHP(float value) {
    // Compared before the clamp, as the value came.
    if (engine::Mathf::Approximately(value, m_maxHP)) {
        return;
    }
    m_maxHP = std::max(0.0f, value);
    SendChanged();
}

void LiveEntityData::SendChanged() const {
    if (auto* facade = m_context.registryOrNull()) {
        facade->SendEvent(app::event::Battle::HPChanged::Changed(type(), id, m_hp, m_maxHP));
    }
}

}  // namespace kestrow::data
