/*
 * Declares a skill with its lock and unlock cost, and the group that owns such skills. The owning
 * profession fills a group either with defaults or from the server's record, and later unlocks
 * single skills in it. Skills point back to their group by id only, so neither type holds a
 * pointer to its owner.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/ResourceData.h"
#include "data/goods/SkillData.h"

namespace kestrow::data {

// Pointers are all this header needs of the profession, so its full header is included in the
// source file alone.
class ProfessionData;
class ProfessionSkillGroupData;

// A skill inside a profession's skill group, with its lock and unlock cost.
class ProfessionSkillData : public SkillData {
public:
    enum class DisplayType : std::int32_t { None = 0, Passive = 1, Active = 2, Ultimate = 3 };

    using SkillData::SetData;
    // Hides the base's SetData by name; the using declaration above keeps the base's overloads
    // callable.
    void SetData(std::int32_t id, std::int32_t groupID, bool isLocked);

    std::int32_t groupID() const { return m_groupID; }
    bool isLocked() const { return m_isLocked; }
    const GoodsDataCollection& unlockCost() const { return m_unlockCost; }

    bool isAutoUnlock() const;
    const ProfessionSkillGroupData* group() const;
    bool canUnlock() const;
    const ProfessionData* equipedProfession() const;
    // Runs the whole search over professions at each call.
    bool isEquiped() const { return equipedProfession() != nullptr; }
    DisplayType displayType() const;

private:
    std::int32_t m_groupID = 0;
    bool m_isLocked = true;
    GoodsDataCollection m_unlockCost;
};

// One skill group of a profession with its unlock condition.
class ProfessionSkillGroupData : public ResourceData {
public:
    // Passing no list locks every skill of the group.
    void SetDefaultData(std::int32_t id) { SetData(id, std::nullopt); }
    void SetData(const message::ProfessionSkillInfo& info);
    void SetUnlockSkill(std::int32_t skillID);

    std::int32_t id() const { return m_id; }
    const config::TableProfessionSkill::RowPtr& table() const { return m_table; }
    const std::vector<std::unique_ptr<ProfessionSkillData>>& skills() const { return m_skills; }

    bool isLocked() const;
    ProfessionSkillData::DisplayType displayType() const;
    // Also true without a row, since the level then reads 0.
    bool isForSeasonDan() const { return unlockProfessionLevel() < 1; }
    std::int32_t professionID() const { return m_table ? m_table->professionId : 0; }
    const ProfessionData* profession() const;
    std::int32_t unlockProfessionLevel() const { return m_table ? m_table->needProfessionLevel : 0; }
    std::int32_t unlockSeasonDan() const { return m_table ? m_table->needDanId : 0; }

private:
    // Lets the profession call the private SetData with an optional list.
    friend class ProfessionData;
    void SetData(std::int32_t id, const std::optional<std::vector<std::int32_t>>& unlockedSkills);

    std::int32_t m_id = 0;
    config::TableProfessionSkill::RowPtr m_table;
    // Held by pointer, so a skill's address stays the same when the vector grows; refilling the
    // group destroys the old skills.
    std::vector<std::unique_ptr<ProfessionSkillData>> m_skills;
};

}  // namespace kestrow::data
