/*
 * Declares a skill that is default-constructed empty and gets its ID and table row through
 * SetData.
 */
#pragma once

#include <cstdint>
#include <string>

#include "config/rows/ArsenalRows.h"
#include "data/goods/ResourceData.h"

namespace kestrow::data {

// A skill as a displayable resource: of professions, chip suits, consumables and guns.
class SkillData : public ResourceData {
public:
    std::string name() const override;
    std::string description() const override;
    // Goes through the virtual icon(), so a subclass that overrides icon() changes the image too.
    std::string image() const override { return icon(); }
    std::string icon() const override;
    virtual void SetData(std::int32_t skillID);

    std::int32_t id() const { return m_id; }
    // Null after an ID without a row; check it before reading fields.
    const config::TableSkill::RowPtr& table() const { return m_table; }
    std::int32_t skillType() const { return m_table ? m_table->skillType : 0; }
    bool isPromotion() const { return m_table && m_table->isPromotion; }

private:
    std::int32_t m_id = 0;
    config::TableSkill::RowPtr m_table;
};

}  // namespace kestrow::data
