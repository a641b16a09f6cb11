/*
 * Turns riot shield, rescue and execution requests into calls on the action machine. The machine
 * is fetched from the host for each request, and one that comes while there is none is dropped,
 * not queued. Only taking up a shield needs a search, through the player's slots and the summoned
 * rows of their skills.
 */
#include "battle/player/LocalRiotAndRescue.h"

#include <utility>

#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "data/battle/PlayerData.h"

namespace kestrow::battle {

LocalRiotAndRescue::LocalRiotAndRescue(ILocalRiotHost& host, std::shared_ptr<const IPlayerTables> tables)
    : m_host(host), m_tables(std::move(tables)) {}

void LocalRiotAndRescue::ChangeToHoldRiot(int currentHoldRiotUID) {
    auto* action = m_host.actionMachine();
    const auto* own = m_host.ownData();
    if (own == nullptr || action == nullptr) {
        return;
    }
    for (const auto& slot : own->slotsData()) {
        if (!slot) {
            continue;
        }
        // Without tables no row is found, so no slot matches and the machine is not called.
        if (const auto row = SummonedOfSkill(m_tables.get(), slot->currentSkillID());
            row && row->itemType == data::battle::ESummoned::RiotShield) {
            // The loop goes on after a match: two shield slots would give two calls with the same
            // uid.
            action->ChangeToHoldRiot(currentHoldRiotUID, slot->slotId(), slot->currentSkillID());
        }
    }
}

void LocalRiotAndRescue::ChangeToRiotIdle() {
    if (auto* action = m_host.actionMachine()) {
        action->ChangeToRiotIdle();
    }
}

void LocalRiotAndRescue::TryCancleHoldRiot() {
    if (auto* action = m_host.actionMachine()) {
        action->TryCancleHoldRiot();
    }
}

void LocalRiotAndRescue::TryPlaySaving(std::int32_t playerID) {
    if (auto* action = m_host.actionMachine()) {
        action->TryPlaySaving(playerID);
    }
}

void LocalRiotAndRescue::TryExecute(std::int32_t playerID) {
    if (auto* action = m_host.actionMachine()) {
        action->TryExecute(playerID);
    }
}

}  // namespace kestrow::battle
