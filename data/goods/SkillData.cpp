/*
 * Looks up a skill's row by ID and answers the display texts from it, as empty strings while there
 * is no row.
 */
#include "data/goods/SkillData.h"

#include "app/text/LT.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

std::string SkillData::name() const {
    return m_table ? app::LT::GetText(m_table->nameId) : std::string();
}

std::string SkillData::description() const {
    return m_table ? app::LT::GetText(m_table->descriptionId) : std::string();
}

std::string SkillData::icon() const {
    return m_table ? m_table->icon : std::string();
}

void SkillData::SetData(std::int32_t skillID) {
    // The ID is kept even when the lookup fails, while the row of an earlier skill is replaced by
    // null.
    m_id = skillID;
    m_table = config::TableSkill::Get(skillID);
    if (!m_table) {
        framework::LogComponent::LogException(nullptr, "TableSkill 技能ID不存在: {0}", skillID);
    }
}

}  // namespace kestrow::data
