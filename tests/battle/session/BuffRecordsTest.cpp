// A battle's buff records are filled at its start for its room, from what the buff and skill tables
// let a player carry at once: the room at that peak takes no new record, and one more buff still
// arrives whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/SkillBuffData.h"
#include "framework/pool/ListPool.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::battle::testing {
namespace {

namespace cols = data::testing::columns;
using data::battle::BuffInfo;
using data::battle::SkillBuffData;
using data::battle::SkillInfo;

constexpr int kRoom = 4;
constexpr std::int32_t kSkill = 40;
constexpr std::int32_t kLastSkill = 48;
constexpr std::int32_t kStacking = 1;  // three effects, stacks to two
constexpr std::int32_t kPassive = 2;
constexpr std::int32_t kStagger = 9;  // no skill row lists it: a blast's, under no skill

// Skill 40 lists buffs 1 and 2, skills 41 to 48 buff 2 each: with the stagger, no skill's, more
// working skills than a map starts with.
void LoadTables() {
    data::testing::DataFixture::Load<config::TableSkillEffect>(
        cols::kTableSkillEffect, R"({"id": 11, "upAction": "Speed"}, {"id": 12, "upAction": "Damage"},
           {"id": 13, "upAction": "Stagger"})");
    data::testing::DataFixture::Load<config::TableSkillBuff>(
        cols::kTableSkillBuff, R"({"id": 1, "effectID": [11, 12, 13], "buffMaxCover": 2},
           {"id": 2, "effectID": [11]}, {"id": 9, "effectID": [13], "lastTime": 800})");
    data::testing::DataFixture::Load<config::TableSkill>(
        cols::kTableSkill,
        R"({"id": 40, "buffID": [1, 2]}, {"id": 41, "buffID": [2]},
           {"id": 42, "buffID": [2]}, {"id": 43, "buffID": [2]}, {"id": 44, "buffID": [2]},
           {"id": 45, "buffID": [2]}, {"id": 46, "buffID": [2]}, {"id": 47, "buffID": [2]},
           {"id": 48, "buffID": [2]}, {"id": 49})");
    // Records other tests gave back would hide an empty fill.
    framework::CommonPool<SkillInfo>::Pool().Clear();
    framework::CommonPool<BuffInfo>::Pool().Clear();
    framework::ListPool<framework::PooledPtr<BuffInfo>>::Pool().Clear();
}

TEST(BuffRecordsTest, ARoomCarryingAllItsBuffsTakesNoNewRecordAndOneMoreArrivesWhole) {
    PlayersFixture f{kRoom, LoadTables};
    // Each player's passive from its join: its first buff sizes the player's working-skill map.
    std::array<SkillBuffData, kRoom> players;
    for (int id = 0; id < kRoom; ++id) {
        players[id].AddBuff(kSkill, kPassive, id, 0.0f, -1.0f);
    }

    // Every player at once: buff 1 from two casters, every other skill's buff, the stagger. The
    // tables allow no more.
    std::int64_t allocations = 0;
    {
        const kestrow::testing::AllocationCounter counter;
        for (SkillBuffData& player : players) {
            player.AddBuff(kSkill, kStacking, 7, 1.0f, 5.0f);
            player.AddBuff(kSkill, kStacking, 8, 1.0f, 5.0f);
            for (std::int32_t skill = kSkill + 1; skill <= kLastSkill; ++skill) {
                player.AddBuff(skill, kPassive, 8, 1.0f, 5.0f);
            }
            player.AddBuff(0, kStagger, 8, 1.0f, 0.8f);
        }
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    for (const SkillBuffData& player : players) {
        ASSERT_NE(player.GetBuff(kSkill, kStacking, 8), nullptr);
        EXPECT_EQ(player.GetBuff(kSkill, kStacking, 8)->effectList().size(), 3u);
        EXPECT_NE(player.GetBuff(kSkill, kStacking, 7), nullptr);
        EXPECT_NE(player.GetBuff(kLastSkill, kPassive, 8), nullptr);
        EXPECT_NE(player.GetBuff(0, kStagger, 8), nullptr);
        EXPECT_EQ(player.GetWorkingSkills().Count(), 10u);
    }

    // A player past the room, from new records, whole.
    SkillBuffData extra;
    extra.AddBuff(kSkill, kStacking, 3, 1.0f, 5.0f);
    extra.AddBuff(0, kStagger, 3, 1.0f, 0.8f);
    const BuffInfo* more = extra.GetBuff(kSkill, kStacking, 3);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->effectList().size(), 3u);
    EXPECT_FLOAT_EQ(more->duration, 5.0f);
    EXPECT_NE(extra.GetBuff(0, kStagger, 3), nullptr);
}

}  // namespace
}  // namespace kestrow::battle::testing
