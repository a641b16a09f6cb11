/*
 * Keeps a slot's cooldown state as last-use times on the battle clock and derives remaining time,
 * current skill and usability from them on demand, so nothing has to tick. There are two pairs of
 * cooldown and last-use time, one for the first skill and one for its continuous stage, and the
 * cast type in the server record selects which pair the getters read. A change of record or cast
 * type therefore goes through ResetTableSkill, which reloads the rows and cooldowns.
 */
#include "data/battle/SlotData.h"

#include <algorithm>

namespace kestrow::data::battle {

namespace {
// Turns the milliseconds of the table and the server record into the seconds used here: 1500
// becomes 1.5.
constexpr float kMillisecond = 0.001f;
constexpr std::string_view kNoModel = "null";
constexpr std::string_view kHuntPrecondition = "Hunt";
// The riot shield's button: held down and released, never cast as an active stage.
constexpr std::int32_t kRiotButtonType = 3;
}  // namespace

SlotData::SlotData(const message::SlotInfo& slotInfo, float serverTime, std::int32_t modelSlot)
    : m_modelSlot(modelSlot) {
    SetData(slotInfo, serverTime);
    ResetCoolDown();
}

void SlotData::SetData(const message::SlotInfo& slotInfo, float serverTime) {
    m_slotInfo = slotInfo;
    // The held cooldown minus the time run equals the remaining cooldown the server reports.
    m_lastUsedTime =
        serverTime - (m_cdSkillCoolDown - static_cast<float>(slotInfo.skillcooldowntime()) * kMillisecond);
    lastBeginUseTime = m_lastUsedTime;
    // Comes after the main last-use time is stored, because the setter compares the continuous
    // time with it.
    SetContinusLastUsedTime(
        serverTime -
        (m_continusSkillCoolDown - static_cast<float>(slotInfo.continusskillcooldowntime()) * kMillisecond));
    ResetTableSkill();
}

// Loads both cooldowns from the first skill, whatever the stage, since the getters may switch
// pairs later. The continuous one comes from the second skill's `secondSkillCDMills`, not its
// `coolDown`. An early return leaves the values already held untouched; a successful load replaces
// one given through SetCoolDown.
void SlotData::ResetCoolDown() {
    if (state() == message::CustomEnum::slot_state_null) {
        return;
    }
    const auto first = config::TableSkill::Get(firstSkillID());
    if (!first) {
        return;
    }
    m_cdSkillCoolDown = static_cast<float>(first->coolDown) * kMillisecond;
    if (first->secondTriggerSkillId < 1) {
        return;
    }
    if (const auto second = config::TableSkill::Get(first->secondTriggerSkillId)) {
        m_continusSkillCoolDown = static_cast<float>(second->secondSkillCDMills) * kMillisecond;
    }
}

void SlotData::ResetTableSkill() {
    m_tableSkill = config::TableSkill::Get(currentSkillID());
    m_firstSkillTable = config::TableSkill::Get(firstSkillID());
    m_hasAnimationModel = m_tableSkill && m_tableSkill->animationModelPath != kNoModel;
    ResetCoolDown();
}

// Works back to the moment of use: with a cooldown of 8 and 5 seconds left at 103, the use was at
// 103 - (8 - 5) = 100. The cooldown has to be loaded first.
void SlotData::SetLastUsedTime(float serverTime, float coolDownLastTime) {
    SetLastUsedTime(serverTime - (m_cdSkillCoolDown - coolDownLastTime));
}

void SlotData::SetContinusLastUsedTime(float serverTime, float coolDownLastTime) {
    SetContinusLastUsedTime(serverTime - (m_continusSkillCoolDown - coolDownLastTime));
}

void SlotData::SetLastUsedTime(float lastUsedTime) {
    m_lastUsedTime = lastUsedTime;
    lastBeginUseTime = lastUsedTime;
}

void SlotData::SetContinusLastUsedTime(float lastUsedTime) {
    m_continusLastUsedTime = lastUsedTime;
    // Only a skill with this precondition lets the continuous use move the displayed start, and
    // only forward, so an older continuous time cannot replace a later main use.
    if (m_tableSkill && m_tableSkill->precondition == kHuntPrecondition && m_lastUsedTime < lastUsedTime) {
        lastBeginUseTime = lastUsedTime;
    }
}

void SlotData::SetCdSkillCastType(SkillCastType castType) {
    m_slotInfo.set_skillcasttype(static_cast<message::CustomEnum::SkillCastType>(castType));
    // The current skill depends on the cast type just written, so the cached rows would otherwise
    // belong to the previous stage.
    ResetTableSkill();
}

void SlotData::CostOne() {
    m_slotInfo.set_num(std::max(0, num() - 1));
}

bool SlotData::ContinuousCanUse(float serverTime, const BoundObjectState& boundObject) const {
    if (skillCastType() != SkillCastType::skill_continuous) {
        return false;
    }
    // An empty callback counts like a vanished object and does not block. Of the known states,
    // notActive and installing fail the comparison below.
    const std::optional<ESummonedState> bound = boundObject ? boundObject(bindSummoned()) : std::nullopt;
    if (bound && *bound < ESummonedState::standby) {
        return false;
    }
    return costType() != SlotCostType::CD || RemainingCoolDown(serverTime) <= 0.0f;
}

bool SlotData::CanUse(float serverTime, float energyPercent) const {
    if (state() == message::CustomEnum::slot_state_null) {
        return false;
    }
    if (skillCastType() == SkillCastType::skill_active) {
        return !m_tableSkill || m_tableSkill->buttonType != kRiotButtonType;
    }
    // Stock is checked before cost, so an empty consumable is refused even when its cooldown has
    // run out.
    if (NeedShowNum() && num() < 1) {
        return false;
    }
    switch (costType()) {
        case SlotCostType::None:
            return true;
        case SlotCostType::CD:
            return RemainingCoolDown(serverTime) <= 0.0f;
        case SlotCostType::energy:
            return energyPercent >= 1.0f;
    }
    return false;
}

float SlotData::RemainingCoolDown(float serverTime) const {
    // A cooldown of 8 used at 100 leaves 5 at 103; at 110 the raw result is -2 and is raised to 0.
    return std::max(0.0f, cdSkillCoolDown() + lastUsedTime() - serverTime);
}

float SlotData::RemainingSkillTime(float serverTime) const {
    return std::max(0.0f, m_SkillEndTime - serverTime);
}

// Only the continuous stage moves on to the second skill; the active stage stays on the first. A
// missing row or a second id of 0 also falls back to the first.
std::int32_t SlotData::currentSkillID() const {
    if (skillCastType() == SkillCastType::skill_continuous) {
        if (const auto first = config::TableSkill::Get(firstSkillID());
            first && first->secondTriggerSkillId != 0) {
            return first->secondTriggerSkillId;
        }
    }
    return firstSkillID();
}

float SlotData::cdSkillCoolDown() const {
    return skillCastType() == SkillCastType::skill_continuous ? m_continusSkillCoolDown : m_cdSkillCoolDown;
}

float SlotData::lastUsedTime() const {
    return skillCastType() == SkillCastType::skill_continuous ? m_continusLastUsedTime : m_lastUsedTime;
}

bool SlotData::NeedShowNum() const {
    return type() == message::CustomEnum::slot_type_consume ||
           type() == message::CustomEnum::slot_type_hp_packet;
}

float SlotData::continusStateTotalTime() const {
    // Measured from the main last use, not the continuous one: a use at 100 with an end time of
    // 106 gives 6.
    return m_firstSkillTable ? m_SkillEndTime - m_lastUsedTime : 0.0f;
}

SlotCostType SlotData::costType() const {
    if (!m_tableSkill) {
        return SlotCostType::None;
    }
    // Comes before the slot type, so a continuous stage runs on cooldown even if its first skill
    // costs energy.
    if (skillCastType() == SkillCastType::skill_continuous) {
        return SlotCostType::CD;
    }
    switch (type()) {
        case message::CustomEnum::slot_type_skill:
        case message::CustomEnum::slot_type_skill_2:
            if (m_tableSkill->skillType == 0) {
                return SlotCostType::None;
            }
            // Type 4 uses the cooldown; any other nonzero type, such as 5, uses energy.
            return m_tableSkill->skillType == static_cast<std::int32_t>(SkillTypeEnum::cdSkill)
                       ? SlotCostType::CD
                       : SlotCostType::energy;
        case message::CustomEnum::slot_type_hp_packet:
        case message::CustomEnum::slot_type_consume:
            return SlotCostType::CD;
        default:
            return SlotCostType::None;
    }
}

}  // namespace kestrow::data::battle
