#pragma once
// One skill or item slot of a battle player: the server's slot record with the cooldowns of the
// skill table and the last-use times on the battle clock.

#include <cstdint>
#include <functional>
#include <optional>

#include "BattleServerMessageInfos.pb.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/SummonedData.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data::battle {

enum class SkillCastType : std::int32_t { skill_normal = 0, skill_continuous = 1, skill_active = 2 };

// The `skillType` column of the skill table.
enum class SkillTypeEnum : std::int32_t {
    SkillTypeEnum_unknown = 0,
    passiveSkill = 2,
    summonedSkill = 3,
    cdSkill = 4,
    chargeSkill = 5
};

// What using a slot costs.
enum class SlotCostType : std::int32_t { None = 0, CD = 1, energy = 2 };

class SlotData {
public:
    using SlotType = message::CustomEnum::SlotType;
    using SlotState = message::CustomEnum::SlotState;

    SlotData(const message::SlotInfo& slotInfo, float serverTime, std::int32_t modelSlot);

    // Takes a newer server record: the last-use times follow its remaining cooldowns.
    void SetData(const message::SlotInfo& slotInfo, float serverTime);
    void ResetCoolDown();
    void ResetTableSkill();
    // From a remaining cooldown in seconds at `serverTime`.
    void SetLastUsedTime(float serverTime, float coolDownLastTime);
    void SetContinusLastUsedTime(float serverTime, float coolDownLastTime);
    void SetLastUsedTime(float lastUsedTime);
    void SetContinusLastUsedTime(float lastUsedTime);
    void SetSkillEndTime(float value) { m_SkillEndTime = value; }
    void SetCoolDown(float coolDown) { m_cdSkillCoolDown = coolDown; }
    void SetCdSkillContinueTypeCastCoolDownTime(float value) { cdSkillContinueTypeCastCoolDownTime = value; }
    void SetNum(std::int32_t num) { m_slotInfo.set_num(num); }
    void SetBindSumoned(std::int32_t summonedID) { m_slotInfo.set_bindsummoneduid(summonedID); }
    // Switches the slot's stage: the current skill, its rows and cooldowns follow.
    void SetCdSkillCastType(SkillCastType castType);
    // One use spent; never below 0.
    void CostOne();

    // The state of the object the slot's last cast made; none when the world no longer holds it.
    using BoundObjectState = std::function<std::optional<ESummonedState>(std::int32_t uid)>;
    // A continuous slot may be used again once its object is gone or stands by (or later), and,
    // for a cool-down slot, once the continuous cool-down has run.
    bool ContinuousCanUse(float serverTime, const BoundObjectState& boundObject) const;
    // An empty slot never; an active-cast slot always but for a riot-shield button; a slot that
    // shows a stock only while it holds one; otherwise by its cost: the cool-down run, or the
    // energy (0..1 of the maximum) full.
    bool CanUse(float serverTime, float energyPercent) const;

    // The cooldown left at `serverTime`, by the pair the cast type selects.
    float RemainingCoolDown(float serverTime) const;
    // The continuous stage left at `serverTime`.
    float RemainingSkillTime(float serverTime) const;

    const message::SlotInfo& info() const { return m_slotInfo; }
    std::int32_t slotId() const { return m_slotInfo.slotid(); }
    SlotType type() const { return m_slotInfo.type(); }
    SlotState state() const { return m_slotInfo.state(); }
    std::int32_t firstSkillID() const { return m_slotInfo.skillid(); }
    std::int32_t secondSkillID() const { return m_slotInfo.secskillid(); }
    std::int32_t itemId() const { return m_slotInfo.itemid(); }
    std::int32_t num() const { return m_slotInfo.num(); }
    SkillCastType skillCastType() const { return static_cast<SkillCastType>(m_slotInfo.skillcasttype()); }
    std::int32_t bindSummoned() const { return m_slotInfo.bindsummoneduid(); }
    std::int32_t currentSkillID() const;
    float cdSkillCoolDown() const;
    float lastUsedTime() const;
    float skillEndTime() const { return m_SkillEndTime; }
    bool NeedShowNum() const;
    float continusStateTotalTime() const;
    SlotCostType costType() const;
    bool hasAnimationModel() const { return m_hasAnimationModel; }
    const config::TableSkill::RowPtr& tableSkill() const { return m_tableSkill; }
    const config::TableSkill::RowPtr& firstSkillTable() const { return m_firstSkillTable; }

    std::int32_t modelSlot() const { return m_modelSlot; }
    void SetModelSlot(std::int32_t value) { m_modelSlot = value; }
    float lastBeginUseTime = 0;
    float cdSkillContinueTypeCastCoolDownTime = 0;

private:
    message::SlotInfo m_slotInfo;
    std::int32_t m_modelSlot = -1;
    float m_cdSkillCoolDown = 0;
    float m_continusSkillCoolDown = 0;
    float m_lastUsedTime = 0;
    float m_continusLastUsedTime = 0;
    float m_SkillEndTime = 0;
    bool m_hasAnimationModel = false;
    config::TableSkill::RowPtr m_tableSkill;
    config::TableSkill::RowPtr m_firstSkillTable;
};

}  // namespace kestrow::data::battle
