// Skill groups of professions: building from rows and records, lock states, display types.
#include <gtest/gtest.h>

#include "config/rows/ArsenalRows.h"
#include "data/profession/ProfessionData.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data {
namespace {

namespace cols = testing::columns;
using testing::DataFixture;

// Profession 1 has a level group 10 (skills 11, 12, 13; from level 10) and a dan group 20
// (skill 21; from dan 5). Skill 11 costs 300 of goods kind 0.
void LoadSkillTables() {
    DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"({"id": 1}, {"id": 2})");
    DataFixture::Load<config::TableProfessionSkill>(cols::kTableProfessionSkill, R"(
        {"id": 10, "professionId": 1, "needProfessionLevel": 10, "canUnlockSkillIds": [11, 12, 13]},
        {"id": 20, "professionId": 1, "needProfessionLevel": 0, "needDanId": 5, "canUnlockSkillIds": [21],
         "autoUnlock": true},
        {"id": 30, "professionId": 2, "needProfessionLevel": 1, "canUnlockSkillIds": []})");
    DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"(
        {"id": 11, "icon": "icon_11", "skillType": 4, "costBigType": [0], "costSubType": [1], "costAmount": [300]},
        {"id": 12, "skillType": 5}, {"id": 13, "skillType": 0}, {"id": 21, "skillType": 3})");
}

message::ProfessionInfo Record(std::int32_t id, std::int32_t level) {
    message::ProfessionInfo info;
    info.set_professionid(id);
    info.set_professionlevel(level);
    info.set_promote(1);
    return info;
}

class ProfessionSkillGroupDataTest : public ::testing::Test {
protected:
    ProfessionSkillGroupDataTest() { LoadSkillTables(); }

    // Sets the defaults for the id first and lays the record over them. The list holds unique
    // pointers, so the returned reference survives later calls that grow the list, but clearing
    // the list destroys the profession.
    ProfessionData& Own(const message::ProfessionInfo& info) {
        auto profession = std::make_unique<ProfessionData>();
        profession->SetDataDefault(info.professionid());
        profession->SetData(info);
        m_fakes.professions->professions.push_back(std::move(profession));
        return *m_fakes.professions->professions.back();
    }

    DataFixture m_data;
    testing::ArsenalFakes m_fakes;
};

TEST_F(ProfessionSkillGroupDataTest, SkillTypesShowAsTheirDisplayTypes) {
    const ProfessionData& profession = Own(Record(1, 1));
    using D = ProfessionSkillData::DisplayType;
    // Traced from the rows: skill 11 has type 4 and shows as Active, 12 has type 5 and shows as
    // Ultimate, 13 has type 0 and shows as None. The order is that of canUnlockSkillIds.
    const D expected[] = {D::Active, D::Ultimate, D::None};
    const auto& skills = profession.GetSkillGroup(10)->skills();
    ASSERT_EQ(skills.size(), 3u);
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_EQ(skills[i]->displayType(), expected[i]) << skills[i]->id();
    }
    EXPECT_EQ(profession.GetSkill(20, 21)->displayType(), D::Passive);
    EXPECT_EQ(profession.activeSkill()->id(), 11);
    // Skill 12 is an ultimate, but it sits second in group 10 behind the active skill 11, so no
    // group counts as the ultimate one.
    EXPECT_EQ(profession.ultimateSkillGroup(), nullptr) << "a group shows its first skill's type";
    EXPECT_EQ(skills[0]->icon(), "icon_11");
    EXPECT_EQ(skills[0]->image(), "icon_11");
    EXPECT_EQ(Own(Record(2, 1)).GetSkillGroup(30)->displayType(), D::None);
    EXPECT_EQ(profession.professionSkillGroups().size(), 1u);
    EXPECT_EQ(profession.danSkillGroups().front()->id(), 20);
}

TEST_F(ProfessionSkillGroupDataTest, ARecordUnlocksExactlyItsSkillsInTheRowsOrder) {
    message::ProfessionInfo info = Record(1, 1);
    auto* unlocked = info.add_professionskillinfo();
    unlocked->set_professionskillid(10);
    // 13 is named before 11: the record only opens skills, and their positions must still follow
    // the row, 11, 12, 13.
    unlocked->add_unlockskillidlist(13);
    unlocked->add_unlockskillidlist(11);
    // No row has group 99, so this entry has to be reported once and skipped without disturbing
    // group 10.
    auto* stray = info.add_professionskillinfo();
    stray->set_professionskillid(99);
    const ProfessionData& profession = Own(info);

    const auto& skills = profession.GetSkillGroup(10)->skills();
    ASSERT_EQ(skills.size(), 3u);
    EXPECT_EQ(skills[0]->id(), 11);
    EXPECT_FALSE(skills[0]->isLocked());
    EXPECT_TRUE(skills[1]->isLocked());
    EXPECT_FALSE(skills[2]->isLocked());
    EXPECT_TRUE(profession.GetSkill(20, 21)->isLocked()) << "a group absent from the record stays locked";
    EXPECT_EQ(m_data.log().CountContaining("ProfessionSkillID is not in SkillGroups: 99"), 1u);
    // Skill 21 exists, but in group 20: the look-up needs the skill to belong to the given group.
    EXPECT_EQ(profession.GetSkill(10, 21), nullptr);
}

TEST_F(ProfessionSkillGroupDataTest, GroupsOpenByLevelOrByDanOnlyForAnOwnedProfession) {
    ProfessionData& locked = Own(Record(1, 10));
    // Setting the defaults again takes the profession back to the not owned state although it is
    // still in the list. Level 10 and dan 5 meet both thresholds exactly, so the locks seen below
    // can come only from that state.
    locked.SetDataDefault(1);
    locked.SetLevel(10);
    m_fakes.account->dan = 5;
    EXPECT_TRUE(locked.GetSkillGroup(10)->isLocked());
    EXPECT_TRUE(locked.GetSkillGroup(20)->isLocked());

    // This destroys the profession behind locked, so that reference must not be used from here on.
    m_fakes.professions->professions.clear();
    struct Case {
        std::int32_t level;
        std::int32_t dan;
        bool levelGroupLocked;
        bool danGroupLocked;
    };
    // The first case is one short of each threshold, 9 against 10 and 4 against 5; the second
    // meets both exactly, which shows that the limits are inclusive.
    for (const Case c : {Case{9, 4, true, true}, Case{10, 5, false, false}}) {
        m_fakes.professions->professions.clear();
        const ProfessionData& owned = Own(Record(1, c.level));
        // The dan is set after the groups were built: isLocked reads it from the account when
        // called.
        m_fakes.account->dan = c.dan;
        EXPECT_EQ(owned.GetSkillGroup(10)->isLocked(), c.levelGroupLocked) << c.level;
        EXPECT_EQ(owned.GetSkillGroup(20)->isLocked(), c.danGroupLocked) << c.dan;
    }
}

TEST_F(ProfessionSkillGroupDataTest, OnlyALockedSkillOfAnOpenGroupWithItsCostHeldCanUnlock) {
    ProfessionData& profession = Own(Record(1, 10));
    ProfessionSkillGroupData* group = profession.GetSkillGroupToChange(10);
    const ProfessionSkillData& skill = *group->skills()[0];
    ASSERT_EQ(skill.unlockCost().goods().size(), 1u);
    // Goods of kind 0 are never held: the cost is not enough.
    EXPECT_FALSE(skill.canUnlock());
    EXPECT_TRUE(group->skills()[1]->canUnlock()) << "no cost, open group";

    // An id outside the group changes nothing here: skill 12 stays locked until its own id is
    // given.
    group->SetUnlockSkill(77);
    EXPECT_TRUE(group->skills()[1]->isLocked());
    group->SetUnlockSkill(12);
    EXPECT_FALSE(group->skills()[1]->isLocked());
    EXPECT_FALSE(group->skills()[1]->canUnlock()) << "already unlocked";
    EXPECT_TRUE(profession.GetSkill(20, 21)->isAutoUnlock());
}

TEST_F(ProfessionSkillGroupDataTest, TheFirstProfessionChoosingASkillCarriesIt) {
    // Both passes build a profession with id 1 that chose skill 12; the loop value only reaches
    // AddExp. What matters is the position in the list, and the first must win.
    for (std::int32_t id : {2, 1}) {
        message::ProfessionInfo info = Record(1, 1);
        info.set_professionid(1);
        auto* chosen = info.mutable_professionbuildinfo()->add_professionchooseskillinfo();
        chosen->set_professionskillid(10);
        chosen->set_chooseskillid(12);
        Own(info).AddExp(id);
    }
    const ProfessionData& first = *m_fakes.professions->professions[0];
    const ProfessionSkillData* skill = first.GetSkill(10, 12);
    // Compares addresses, since both professions carry the same id and an id check could not tell
    // them apart.
    EXPECT_EQ(skill->equipedProfession(), &first);
    EXPECT_FALSE(first.GetSkill(10, 11)->isEquiped());
}

}  // namespace
}  // namespace kestrow::data
