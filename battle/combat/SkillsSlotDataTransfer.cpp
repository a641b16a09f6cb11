/*
 * Works out a skill button's state, number and ring fill from one slot, using the clock and energy
 * fixed at construction. GetState asks ContinuousCanUse first, then CanUse, and sorts the refused
 * slots by cast and cost type; GetCD and GetFillPercent both start from that state. Times and
 * fills pass through the small helpers at the top, which keep them finite and in range.
 */
#include "battle/combat/SkillsSlotDataTransfer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Math.h"

namespace kestrow::battle {

namespace {

using data::battle::SkillCastType;
using data::battle::SlotCostType;
using data::battle::SlotData;

// Seconds from the server: none when not finite or negative, at most a day.
float SlotSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return 0.0f;
    }
    return std::min(seconds, SkillsSlotDataTransfer::kMaxCooldown);
}

// A fill within 0..1; what is not finite shows empty.
float SlotFill(float fill) {
    return std::isfinite(fill) ? engine::Mathf::Clamp01(fill) : 0.0f;
}

// part / whole as a fill; a whole of 0 (or one that is not a number) is full.
float SlotShare(float part, float whole) {
    // Written as a negated comparison so that a NaN whole, for which every comparison is false, is
    // caught too. An infinite whole also gives a full fill.
    if (!(whole > 0.0f) || !std::isfinite(whole)) {
        return 1.0f;
    }
    return SlotFill(part / whole);
}

// 1 - part / whole as a fill; a whole of 0 is full as well.
float SlotShareLeft(float part, float whole) {
    if (!(whole > 0.0f) || !std::isfinite(whole)) {
        return 1.0f;
    }
    // Grows as the part runs out: 2 of 8 seconds left gives 1 - 2 / 8 = 0.75.
    return SlotFill(1.0f - part / whole);
}

}  // namespace

SkillsSlotDataTransfer::SkillsSlotDataTransfer(float now, float eneryPercent,
                                               SlotData::BoundObjectState boundObject)
    : m_now(now), m_eneryPercent(SlotFill(eneryPercent)), m_boundObject(std::move(boundObject)) {}

float SkillsSlotDataTransfer::EneryPercent(float currentEnergy, float maxEnergy) {
    if (!std::isfinite(currentEnergy) || std::isnan(maxEnergy)) {
        return 0.0f;
    }
    if (maxEnergy <= 0.0f) {
        return 1.0f;
    }
    return SlotFill(currentEnergy / maxEnergy);
}

float SkillsSlotDataTransfer::GetCooldown(const SlotData& slot) const {
    // The last use plus the cooldown is the ready time. Used at 100 with a cooldown of 8, at 103
    // there are 5 seconds left; from 108 on the result is 0.
    return SlotSeconds(slot.cdSkillCoolDown() + slot.lastUsedTime() - m_now);
}

float SkillsSlotDataTransfer::GetContinusCooldown(const SlotData& slot) const {
    return SlotSeconds(slot.skillEndTime() - m_now);
}

bool SkillsSlotDataTransfer::ContinuousCanUse(const SlotData& slot) const {
    if (slot.skillCastType() != SkillCastType::skill_continuous) {
        return false;
    }
    const auto bound = m_boundObject ? m_boundObject(slot.bindSummoned()) : std::nullopt;
    // Only an object that exists and has not reached standby blocks the slot; an absent object, or
    // no lookup, does not.
    if (bound && *bound < data::battle::ESummonedState::standby) {
        return false;
    }
    // The cooldown counts only for slots that cost CD; other cost types are usable at this point.
    return slot.costType() != SlotCostType::CD || GetCooldown(slot) <= 0.0f;
}

bool SkillsSlotDataTransfer::CanUse(const SlotData& slot) const {
    // An active slot skips the stock, cooldown and energy checks below; only the shield's button
    // type is refused.
    if (slot.skillCastType() == SkillCastType::skill_active) {
        return SlotButtonType(&slot) != SkillButtonType::DownUpRoit;
    }
    if (slot.NeedShowNum() && slot.num() < 1) {
        return false;
    }
    switch (slot.costType()) {
        case SlotCostType::None:
            return true;
        case SlotCostType::CD:
            return GetCooldown(slot) <= 0.0f;
        case SlotCostType::energy:
            return m_eneryPercent >= 1.0f;
    }
    return false;
}

SkillSlotState SkillsSlotDataTransfer::GetState(const SlotData& slot) const {
    // The order matters: a continuous slot that can be used must be caught before CanUse, or it
    // could show as plain Useable and lose its stage timer.
    if (ContinuousCanUse(slot)) {
        return SkillSlotState::ContinuousUseable;
    }
    if (CanUse(slot)) {
        return SkillSlotState::Useable;
    }
    const SkillCastType cast = slot.skillCastType();
    const SlotCostType cost = slot.costType();
    if (cast == SkillCastType::skill_continuous) {
        return SkillSlotState::Continuous;
    }
    if (cast == SkillCastType::skill_normal && cost == SlotCostType::CD) {
        return SkillSlotState::CD;
    }
    if (cast != SkillCastType::skill_normal || cost != SlotCostType::energy) {
        return SkillSlotState::None;
    }
    // Energy is empty and the use ends after it began, so the skill is still running; otherwise
    // the slot is just charging.
    if (m_eneryPercent <= 0.0f && slot.skillEndTime() > slot.lastUsedTime()) {
        return SkillSlotState::SkillUsed_NotDone;
    }
    return SkillSlotState::Charge;
}

std::int32_t SkillsSlotDataTransfer::GetCD(const SlotData& slot) const {
    const SkillSlotState state = GetState(slot);
    if (state != SkillSlotState::Continuous && state != SkillSlotState::CD) {
        return 0;
    }
    // Truncating and adding one counts down in whole seconds: 4.2 left shows 5, and 0.3 left shows
    // 1.
    return static_cast<std::int32_t>(GetCooldown(slot)) + 1;
}

float SkillsSlotDataTransfer::GetFillPercent(const SlotData& slot) const {
    switch (GetState(slot)) {
        case SkillSlotState::CD:
            return SlotShareLeft(GetCooldown(slot), slot.cdSkillCoolDown());
        case SkillSlotState::Charge:
            return m_eneryPercent;
        case SkillSlotState::Useable:
            return 1.0f;
        case SkillSlotState::Continuous:
        case SkillSlotState::ContinuousUseable:
            // The ring follows the time left in the stage, while GetCD takes its number from the
            // cooldown, so the two can differ.
            return SlotShare(GetContinusCooldown(slot), slot.continusStateTotalTime());
        case SkillSlotState::SkillUsed_NotDone:
            // Empties over the use: begun at 10 and ending at 20, at 13 the fill is 1 - 3 / 10 =
            // 0.7.
            return SlotShareLeft(m_now - slot.lastUsedTime(), slot.skillEndTime() - slot.lastUsedTime());
        case SkillSlotState::None:
            return 0.0f;
    }
    return 0.0f;
}

SkillButtonType SlotButtonType(const SlotData* slot) {
    const auto& row = slot != nullptr ? slot->tableSkill() : nullptr;
    // The range is checked before the cast so that callers receive only named enum values.
    if (row == nullptr || row->buttonType < 1 || row->buttonType > 4) {
        return SkillButtonType::None;
    }
    return static_cast<SkillButtonType>(row->buttonType);
}

}  // namespace kestrow::battle
