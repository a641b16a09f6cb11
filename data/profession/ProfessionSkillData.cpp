/*
 * Builds a profession's skill groups from their table rows and answers whether a skill or group is
 * locked, can be unlocked or is equipped. The group's SetData makes one skill for each id in its
 * row and hands it the group id. A skill keeps that id rather than a pointer, and finds its group
 * and profession through the table and the profession store at each call. A skill's own lock is a
 * stored flag, while a group's lock is worked out afresh from the profession's level or the
 * account's season dan.
 */
#include "data/profession/ProfessionSkillData.h"

#include <algorithm>

#include "app/text/LT.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/profession/ProfessionData.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {
namespace {

using Log = framework::LogComponent;

// Skill types of the skill table that have a display type of their own; any other non-zero
// type shows as passive.
struct SkillDisplay {
    std::int32_t skillType;
    ProfessionSkillData::DisplayType display;
};
constexpr SkillDisplay kSkillDisplays[] = {
    {0, ProfessionSkillData::DisplayType::None},
    {4, ProfessionSkillData::DisplayType::Active},
    {5, ProfessionSkillData::DisplayType::Ultimate},
};

}  // namespace

// The base takes the id before table() is read, so the cost comes from this skill's row. Without a
// row the cost stays as it was.
void ProfessionSkillData::SetData(std::int32_t id, std::int32_t groupID, bool isLocked) {
    m_groupID = groupID;
    SkillData::SetData(id);
    m_isLocked = isLocked;
    if (const auto& row = table()) {
        m_unlockCost.SetData(row->costBigType, row->costSubType, row->costAmount);
    }
}

bool ProfessionSkillData::isAutoUnlock() const {
    const auto row = config::TableProfessionSkill::Get(m_groupID);
    return row && row->autoUnlock;
}

const ProfessionSkillGroupData* ProfessionSkillData::group() const {
    const auto row = config::TableProfessionSkill::Get(m_groupID);
    const IProfessionStore* store = row ? ProfessionStore() : nullptr;
    const ProfessionData* profession = store != nullptr ? store->GetData(row->professionId) : nullptr;
    return profession != nullptr ? profession->GetSkillGroup(m_groupID) : nullptr;
}

// Two locks count here: the skill's own flag must still be set and its group must be open. A skill
// already unlocked gives false, and so does a group that can't be found.
bool ProfessionSkillData::canUnlock() const {
    if (!m_isLocked || !m_unlockCost.isEnough()) {
        return false;
    }
    const ProfessionSkillGroupData* owner = group();
    return owner != nullptr && !owner->isLocked();
}

// Asks each profession's build what it selected for this group and returns the first match, so the
// cost grows with the number of professions.
const ProfessionData* ProfessionSkillData::equipedProfession() const {
    const IProfessionStore* store = ProfessionStore();
    if (store == nullptr) {
        return nullptr;
    }
    for (const ProfessionData* profession : store->GetAllData()) {
        if (profession->build().GetSelectedSkillID(m_groupID) == id()) {
            return profession;
        }
    }
    return nullptr;
}

ProfessionSkillData::DisplayType ProfessionSkillData::displayType() const {
    const std::int32_t type = skillType();
    const auto* it = std::find_if(std::begin(kSkillDisplays), std::end(kSkillDisplays),
                                  [type](const SkillDisplay& d) { return d.skillType == type; });
    return it != std::end(kSkillDisplays) ? it->display : DisplayType::Passive;
}

// No list and an empty list both leave every skill locked. With row ids 11, 12, 13 and unlocked
// 12, skills 11 and 13 are locked and the row's order is kept; an unlocked id outside the row is
// ignored.
void ProfessionSkillGroupData::SetData(std::int32_t id,
                                       const std::optional<std::vector<std::int32_t>>& unlockedSkills) {
    m_id = id;
    m_table = config::TableProfessionSkill::Get(id);
    if (!m_table) {
        Log::LogException(nullptr, "TableProfessionSkill is null with id: {0}", id);
        return;
    }
    m_skills.clear();
    for (const std::int32_t skillId : m_table->canUnlockSkillIds) {
        const bool unlocked = unlockedSkills && std::find(unlockedSkills->begin(), unlockedSkills->end(),
                                                          skillId) != unlockedSkills->end();
        auto skill = std::make_unique<ProfessionSkillData>();
        skill->SetData(skillId, id, !unlocked);
        m_skills.push_back(std::move(skill));
    }
}

void ProfessionSkillGroupData::SetData(const message::ProfessionSkillInfo& info) {
    SetData(info.professionskillid(),
            std::vector<std::int32_t>(info.unlockskillidlist().begin(), info.unlockskillidlist().end()));
}

// Sets the skill up again under the same ids with the lock off; an id outside this group changes
// nothing.
void ProfessionSkillGroupData::SetUnlockSkill(std::int32_t skillID) {
    for (const auto& skill : m_skills) {
        if (skill->id() == skillID) {
            skill->SetData(skillID, m_id, false);
            return;
        }
    }
}

const ProfessionData* ProfessionSkillGroupData::profession() const {
    const IProfessionStore* store = m_table ? ProfessionStore() : nullptr;
    return store != nullptr ? store->GetData(m_table->professionId) : nullptr;
}

// Locked unless proven open: a missing row, store, profession or account counts as locked. A row
// needing level 5 is locked at 4 and open at 5; a row needing level 0 goes by dan instead, so
// needDanId 7 is locked at 6 and open at 7.
bool ProfessionSkillGroupData::isLocked() const {
    const ProfessionData* owner = profession();
    if (owner == nullptr || owner->isLocked()) {
        return true;
    }
    if (isForSeasonDan()) {
        const IAccountProgress* account = AccountProgress();
        return account == nullptr || account->seasonDanId() < unlockSeasonDan();
    }
    return owner->level() < unlockProfessionLevel();
}

// The first skill's type stands for the group, so the order of ids in the row matters.
ProfessionSkillData::DisplayType ProfessionSkillGroupData::displayType() const {
    return m_skills.empty() ? ProfessionSkillData::DisplayType::None : m_skills.front()->displayType();
}

}  // namespace kestrow::data
