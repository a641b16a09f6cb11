#pragma once
// One skill or item slot of a battle player, from the server's slot record.

#include <cstdint>

#include "BattleServerMessageInfos.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data::battle {

enum class SkillCastType : std::int32_t { skill_normal = 0, skill_continuous = 1, skill_active = 2 };

class SlotData {
public:
    SlotData(const message::SlotInfo& info, float serverTime, std::int32_t modelSlot);

    void SetData(const message::SlotInfo& info);
    // The cooldown starts over from now.
    void ResetCd() { m_skillCoolDownTime = 0; }

    std::int32_t slotID() const { return m_info.slotid(); }
    std::int32_t currentSkillID() const { return m_info.skillid(); }
    std::int32_t modelSlot() const { return m_modelSlot; }
    std::int32_t num() const { return m_num; }
    const message::SlotInfo& info() const { return m_info; }
    float createTime() const { return m_createTime; }
    std::int64_t skillCoolDownTime() const { return m_skillCoolDownTime; }

    SkillCastType castType = SkillCastType::skill_normal;
    float continueCoolDownTime = 0;
    float lastUseTime = 0;
    float continusLastTime = 0;

    void SetNum(std::int32_t num) { m_num = num; }
    // The summoned object the slot's last use made.
    void SetBindSumoned(std::int32_t summonedUID) { m_bindSummonedUID = summonedUID; }
    std::int32_t bindSummonedUID() const { return m_bindSummonedUID; }

private:
    message::SlotInfo m_info;
    float m_createTime = 0;
    std::int32_t m_modelSlot = -1;
    std::int32_t m_num = 0;
    std::int64_t m_skillCoolDownTime = 0;
    std::int32_t m_bindSummonedUID = 0;
};

}  // namespace kestrow::data::battle
