#pragma once
// What a skill button shows of its slot at a moment of the battle clock: the display state, the
// whole seconds of cooldown and the fill of its ring. Server values that are not finite, negative
// or huge are read as none, and a zero total (cooldown, maximum energy, continuous stage) reads as
// a full fill instead of a division by zero, so the button never writes a non-finite fill.

#include <cstdint>

#include "data/battle/SlotData.h"

namespace kestrow::battle {

// The display state of a skill button.
enum class SkillSlotState : std::int32_t {
    None = 0,
    CD = 1,
    Charge = 2,
    Useable = 3,
    Continuous = 4,
    ContinuousUseable = 5,
    SkillUsed_NotDone = 6
};

// The `buttonType` column of the skill table as the buttons read it.
enum class SkillButtonType : std::int32_t { None = 0, Click = 1, Drag = 2, DownUpRoit = 3, ActiveCast = 4 };

class SkillsSlotDataTransfer {
public:
    // `now`: the battle clock; `eneryPercent`: the local player's energy over its maximum (see
    // EneryPercent); `boundObject`: where a continuous slot's object is looked up (none: absent).
    SkillsSlotDataTransfer(float now, float eneryPercent,
                           data::battle::SlotData::BoundObjectState boundObject = {});

    // The player's energy over its maximum, within 0..1; a maximum of 0 (nothing to charge) is full,
    // a value that is not finite is empty.
    static float EneryPercent(float currentEnergy, float maxEnergy);

    SkillSlotState GetState(const data::battle::SlotData& slot) const;
    // Whole seconds shown for a cooling or continuous slot (cooldown truncated, plus one); else 0.
    std::int32_t GetCD(const data::battle::SlotData& slot) const;
    // The ring's fill, 0..1.
    float GetFillPercent(const data::battle::SlotData& slot) const;
    float GetCooldown(const data::battle::SlotData& slot) const;
    float GetContinusCooldown(const data::battle::SlotData& slot) const;
    bool ContinuousCanUse(const data::battle::SlotData& slot) const;
    bool CanUse(const data::battle::SlotData& slot) const;

    float now() const { return m_now; }
    float eneryPercent() const { return m_eneryPercent; }

    // The most seconds a cooldown is counted with: a huge server value still gives a whole number.
    static constexpr float kMaxCooldown = 86400.0f;

private:
    float m_now;
    float m_eneryPercent;
    data::battle::SlotData::BoundObjectState m_boundObject;
};

// The slot's skill row's button type; None without a row or for a value outside the table's.
SkillButtonType SlotButtonType(const data::battle::SlotData* slot);

}  // namespace kestrow::battle
