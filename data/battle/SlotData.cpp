#include "data/battle/SlotData.h"

namespace kestrow::data::battle {

SlotData::SlotData(const message::SlotInfo& info, float serverTime, std::int32_t modelSlot)
    : m_createTime(serverTime), m_modelSlot(modelSlot) {
    SetData(info);
}

void SlotData::SetData(const message::SlotInfo& info) {
    m_info = info;
    m_num = info.num();
    m_skillCoolDownTime = info.skillcooldowntime();
    castType = static_cast<SkillCastType>(info.skillcasttype());
}

}  // namespace kestrow::data::battle
