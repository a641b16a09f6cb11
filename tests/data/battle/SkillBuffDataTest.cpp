// The skills and buffs working on a player: stacking, removal, the time summary, the queries and
// the one formula by which an effect changes a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/SkillBuffData.h"
#include "data/battle/SkillConstString.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data::battle {
namespace {

namespace cols = ::kestrow::data::testing::columns;
using ::kestrow::data::testing::DataFixture;

class SkillBuffDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1 does not stack, 2 stacks to two; 3 is harmful. Effects: 11 speed, 12 damage, 13 visor.
        DataFixture::Load<config::TableSkillBuff>(cols::kTableSkillBuff, R"(
            {"id": 1, "effectID": [11, 12], "buffType": 1, "buffMaxCover": 0},
            {"id": 2, "effectID": [13], "buffType": 1, "buffMaxCover": 2},
            {"id": 3, "effectID": [12], "buffType": 2})");
        DataFixture::Load<config::TableSkillEffect>(cols::kTableSkillEffect, R"(
            {"id": 11, "upAction": "Speed", "effectValue": 20, "effectPer": 100},
            {"id": 12, "upAction": "Damage", "effectValue": 15, "effectPer": 2},
            {"id": 13, "upAction": "Tactical_Visor", "effectValue": 1, "effectPer": 1})");
        // Skill 50 forbids weapon switching while it works.
        DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"(
            {"id": 40, "weaponLimit": 0}, {"id": 50, "weaponLimit": 1}, {"id": 60, "weaponLimit": 2},
            {"id": 70, "weaponLimit": 3})");
    }

    static std::vector<int> Casters(const SkillBuffData& data, int skillID, int buffID) {
        std::vector<int> casters;
        const auto* skill = data.GetWorkingSkills().Find(skillID);
        if (skill != nullptr) {
            if (const auto* list = (*skill)->buffLst.Find(buffID)) {
                for (const auto& buff : **list) {
                    casters.push_back(buff->castPlayerID);
                }
            }
        }
        return casters;
    }

    DataFixture m_fixture;
};

TEST_F(SkillBuffDataTest, ABuffStacksUpToItsLimitAndOneThatDoesNotStackIsReplaced) {
    SkillBuffData data;
    for (int caster : {7, 8, 9}) {
        data.AddBuff(40, 1, caster, 10.0f + caster, 5);
        data.AddBuff(40, 2, caster, 10.0f + caster, 5);
    }
    EXPECT_EQ(Casters(data, 40, 1), std::vector<int>{9});
    // At the limit the newest instance takes the third call's caster and times.
    EXPECT_EQ(Casters(data, 40, 2), (std::vector<int>{7, 9}));
    const BuffInfo* refreshed = data.GetBuff(40, 2, 9);
    ASSERT_NE(refreshed, nullptr);
    EXPECT_EQ(refreshed->createTime, 19.0f);
    // Each instance carries its row's effects in row order.
    const BuffInfo* first = data.GetBuff(40, 1, 9);
    ASSERT_NE(first, nullptr);
    const auto actions = first->GetActions();
    EXPECT_EQ(std::vector<std::string_view>(actions.begin(), actions.end()),
              (std::vector<std::string_view>{SkillConstString::Speed, SkillConstString::Damage}));
}

TEST_F(SkillBuffDataTest, RemovalTakesOneCasterAllCastersOrTheWholeSkill) {
    SkillBuffData data;
    data.AddBuff(40, 2, 7, 0, 5);
    data.AddBuff(40, 2, 8, 0, 5);
    data.AddBuff(40, 1, 7, 0, 5);

    data.RemoveBuff(40, 2, 99);  // no instance of that caster: nothing changes
    EXPECT_EQ(Casters(data, 40, 2), (std::vector<int>{7, 8}));
    data.RemoveBuff(40, 2, 7);
    EXPECT_EQ(Casters(data, 40, 2), std::vector<int>{8});
    data.RemoveBuff(40, 2, -1);
    EXPECT_FALSE(data.GetWorkingSkills().Find(40)->get()->buffLst.Contains(2));
    data.RemoveBuff(40, -1, -1);
    EXPECT_TRUE(data.GetWorkingSkills().Empty());
    data.RemoveBuff(40, 1, 7);  // a skill no longer working: nothing to do
    EXPECT_TRUE(data.GetWorkingSkills().Empty());
}

TEST_F(SkillBuffDataTest, TheSkillSummaryFollowsTheLongestOrThePermanentBuff) {
    SkillBuffData data;
    data.AddBuff(40, 1, 7, 10, 5);
    const SkillInfo& skill = **data.GetWorkingSkills().Find(40);
    EXPECT_EQ(skill.createTime, 10.0f);
    EXPECT_EQ(skill.duration, 5.0f);
    EXPECT_FLOAT_EQ(skill.cooldown(12), 3.0f);
    data.AddBuff(40, 2, 7, 12, 8);  // ends later: it leads
    EXPECT_EQ(skill.createTime, 12.0f);
    EXPECT_EQ(skill.duration, 8.0f);
    data.AddBuff(40, 3, 7, 13, -1);  // permanent
    EXPECT_LT(skill.duration, 0.0f);
    EXPECT_EQ(skill.uiCooldownPercent(20), 1.0f);
    EXPECT_EQ(skill.actionType(), EBuffType::Decr);

    // A pooled skill record taken again starts from no times, not the last skill's.
    data.RemoveBuff(40, -1, -1);
    data.AddBuff(41, 1, 7, 3, 2);
    const SkillInfo& next = **data.GetWorkingSkills().Find(41);
    EXPECT_EQ(next.createTime, 3.0f);
    EXPECT_EQ(next.duration, 2.0f);
    EXPECT_EQ(next.actionType(), EBuffType::Incr);
}

TEST_F(SkillBuffDataTest, CooldownSharesAtADurationOfZeroAreWholeNotNaN) {
    SkillBuffData data;
    data.AddBuff(40, 1, 7, 10, 0);
    data.AddBuff(41, 2, 7, 10, -1);
    const SkillInfo& instant = **data.GetWorkingSkills().Find(40);
    EXPECT_EQ(instant.cooldownPercent(10), 1.0f);
    EXPECT_EQ(instant.uiCooldownPercent(10), 1.0f);
    EXPECT_EQ(data.GetBuff(40, 1, 7)->cooldownPercent(10), 1.0f);
    EXPECT_EQ(data.GetBuff(41, 2, 7)->cooldownPercent(10), 0.0f);  // permanent: nothing counts down
    data.AddBuff(42, 1, 7, 10, 4);
    EXPECT_FLOAT_EQ(data.GetBuff(42, 1, 7)->cooldownPercent(11), 0.75f);
}

TEST_F(SkillBuffDataTest, QueriesFindEffectsByActionAndCaster) {
    SkillBuffData data;
    data.AddBuff(40, 1, 7, 0, 5);
    data.AddBuff(50, 2, 8, 0, 5);
    std::int32_t effect = -1;
    EXPECT_TRUE(data.HaveBuffByEffectName(SkillConstString::Damage, 7, effect));
    EXPECT_EQ(effect, 12);
    EXPECT_FALSE(data.HaveBuffByEffectName(SkillConstString::Damage, 8, effect));
    EXPECT_EQ(effect, 0);
    EXPECT_EQ(data.GetBuffInfoByEffectType(SkillConstString::Tactical_Visor, 8), data.GetBuff(50, 2, 8));
    EXPECT_EQ(data.GetBuffInfoByEffectType(SkillConstString::Tactical_Visor, 7), nullptr);

    EXPECT_TRUE(data.limitChangeWeapon());
    data.RemoveBuff(50, -1, -1);
    EXPECT_FALSE(data.limitChangeWeapon());
}

TEST_F(SkillBuffDataTest, SkillsAreUsableByTheirWeaponLimit) {
    struct Case {
        int skill;
        bool primary;
        bool usable;
    };
    const Case cases[] = {
        {40, false, true}, {50, true, true},  {50, false, false},
        {60, false, true}, {60, true, false}, {70, true, false},  // an unknown limit forbids
        {99, true, false},                                        // no row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillBuffData::SkillCanUseWithWeapon(c.skill, c.primary), c.usable) << c.skill << c.primary;
    }
}

TEST_F(SkillBuffDataTest, GetResultAppliesOneEffect) {
    DataFixture::Load<config::TableSkillEffectClampValue>(
        cols::kTableSkillEffectClampValue,
        R"({"id": 5, "upAction": "Speed", "minValue": 0.5, "maxValue": 1.5})");
    struct Case {
        int per;
        int value;
        int clamp;
        float origin;
        float base;
        int scale;
        float expected;
    };
    const Case cases[] = {
        {2, 15, 0, 0, 0.5f, 1, 0.65f},  // hundredths
        {100, -20, 0, 10, 10, 1, 8},    // percent of the raw value
        {1, 5, 0, 0, 3, 2, 13},         // absolute, times the scale
        {100, 500, 5, 10, 10, 1, 15},   // 60 clamped to 1.5 times the raw value
        {100, -90, 5, 10, 10, 1, 5},    // 1 clamped to half the raw value
        {1, 10, 5, 0, 10, 1, 20},       // no raw value: no clamp
        {100, 50, 0, 0, 7, 1, 7},       // no raw value: a percentage changes nothing
        {0, 15, 0, 10, 10, 1, 0},       // an unknown kind gives 0
        {1, 10, 6, 10, 10, 1, 20},      // a clamp id without a row clamps nothing
    };
    for (const Case& c : cases) {
        config::TableSkillEffect effect;
        effect.effectPer = c.per;
        effect.effectValue = c.value;
        effect.clampValueID = c.clamp;
        EXPECT_FLOAT_EQ(SkillBuffData::GetResult(c.origin, c.base, effect, c.scale), c.expected)
            << c.per << " " << c.value << " on " << c.base;
    }
}

}  // namespace
}  // namespace kestrow::data::battle
