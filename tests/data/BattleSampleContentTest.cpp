// The sample battle, mission and season content loads with no error and builds its objects.
#include <gtest/gtest.h>

#include "GameServerInfos.pb.h"
#include "config/constants/SeasonConfig.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SeasonRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillBuffData.h"
#include "data/mission/DailyMissionData.h"
#include "data/season/SeasonLevelData.h"
#include "tests/data/SampleContent.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::data {
namespace {

// Checks that ids in one sample table lead to rows in the others, so a broken reference in the
// content fails here with the id printed.
TEST(BattleSampleContent, RoomRulesMissionsAndDansBuildFromTheSampleTables) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());

    BattleSelection& selection = BattleSelection::CreateInstance();
    for (const std::int32_t mode : {2, 3}) {
        selection.SetData(ECompetition::Season, static_cast<EGameMode>(mode), 1);
        ASSERT_NE(selection.tableRoomRule(), nullptr) << mode;
        const auto map = config::TableMap::Get(selection.tableRoomRule()->mapID);
        ASSERT_NE(map, nullptr) << mode;
        EXPECT_FALSE(map->name.empty());
        // The rule holds tip ids, not rows, so each one is looked up to prove that it exists.
        for (const std::int32_t tip : selection.tableRoomRule()->battleModeTips) {
            EXPECT_NE(config::TableBattleModeTips::Get(tip), nullptr) << tip;
        }
    }

    SeasonLevelData dan;
    // One object is refilled with rising cups, and the checks after the loop read what the last
    // value left. 1000 has to stay last and has to reach the top dan.
    for (const std::int32_t cups : {0, 150, 1000}) {
        dan.SetData(cups);
        EXPECT_NE(dan.tableSeasonLevel(), nullptr) << cups;
    }
    EXPECT_TRUE(dan.isLevelMax());
    EXPECT_EQ(dan.id(), config::SeasonConfig::maxSeasonDanID());
    EXPECT_NE(config::TableSeasonTimes::Get(1), nullptr);

    // Walks whatever rows the table holds, so a mission added to the content is covered without a
    // change here. EXPECT lets the loop go on and name every row without a reward.
    for (const auto& [key, row] : *config::TableDailyMission::GetIntAll()) {
        DailyMissionData mission;
        mission.SetData(row->id);
        EXPECT_FALSE(mission.reward().goods().empty()) << row->id;
    }
    for (const std::int32_t id : {1, 2}) {
        message::DailyMissionStarReward reward;
        reward.set_id(id);
        DailyMissionStarCollectionData milestone;
        milestone.SetData(reward);
        ASSERT_NE(milestone.chest()->table(), nullptr) << id;
        EXPECT_GT(milestone.needStar(), 0) << id;
    }
    // Comes last because the logger collects lines from the content's construction on, so this
    // also covers errors that the lookups above logged without failing.
    EXPECT_TRUE(content.NothingReported());
}

TEST(BattleSampleContent, APlayersReviveWaitIsTheRoomsReviveTimeInSeconds) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());
    // The tables must be loaded before the player is made: nothing is set on it afterwards, so the
    // wait it reports was settled during construction.
    const PlayerData player(kestrow::testing::CurrentContext(), 7, ECamp::TeamA, true, 0);
    EXPECT_FLOAT_EQ(player.reviveTotalTime, 5.0f);
    EXPECT_TRUE(content.NothingReported());
}

TEST(BattleSampleContent, TheSampleGunsAndHeroSkillsBuildTheirBattleData) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());
    struct Case {
        std::int32_t gun;
        battle::EWeaponType type;
    };
    // One gun for each of three weapon types, so a gun row pointing at the wrong type shows up as
    // a mismatch.
    for (const Case c : {Case{101, battle::EWeaponType::Rifle}, Case{401, battle::EWeaponType::Shotgun},
                         Case{301, battle::EWeaponType::Sniper}}) {
        TGunInfo record;
        record.gunID = c.gun;
        record.level = 1;
        record.promote = 1;
        record.fireRate = 5;
        record.hitValue = 20;
        // A new object for each case keeps values of the previous gun from satisfying the checks.
        battle::GunData gun;
        // Asserted, since the reads below mean nothing for a gun that was not built.
        ASSERT_TRUE(gun.SetGunData(record)) << c.gun;
        EXPECT_EQ(gun.weaponType(), c.type) << c.gun;
        // The record is given no model id and no move speed, so these checks look at what the gun
        // data holds beyond the fields set above.
        EXPECT_NE(gun.tableGunModelID, 0) << c.gun;
        EXPECT_GT(gun.currentGunAttribute().maxMoveSpeed, 0.0f) << c.gun;
        EXPECT_GT(gun.currentGunAttribute().hitRatio, 0.0f) << c.gun;
    }

    // Every buff of the heroes' skills and items names effects with rows, and their clamps exist.
    battle::SkillBuffData buffs;
    // Follows each skill to its buffs, their effects and the effects' clamp rows. The ASSERTs stop
    // the test before a missing row is dereferenced.
    for (const std::int32_t skill : {7101, 7102, 7103, 7104, 7201, 7202, 7203, 7204, 9001, 9002}) {
        const auto row = config::TableSkill::Get(skill);
        ASSERT_NE(row, nullptr) << skill;
        ASSERT_FALSE(row->buffID.empty()) << skill;
        for (const std::int32_t buffID : row->buffID) {
            const auto buff = config::TableSkillBuff::Get(buffID);
            ASSERT_NE(buff, nullptr) << buffID;
            for (const std::int32_t effectID : buff->effectID) {
                const auto effect = config::TableSkillEffect::Get(effectID);
                ASSERT_NE(effect, nullptr) << effectID;
                // An id of 0 means that the effect has no clamp, so only other ids need a row.
                if (effect->clampValueID != 0) {
                    EXPECT_NE(config::TableSkillEffectClampValue::Get(effect->clampValueID), nullptr)
                        << effectID;
                }
            }
            // Buffs of all the skills gather in the same object, which is why the search by effect
            // name after the loop can find one whichever skill brought it.
            buffs.AddBuff(skill, buffID, 1, 0, 5);
        }
    }
    std::int32_t effectID = 0;
    EXPECT_TRUE(buffs.HaveBuffByEffectName("Tactical_Visor", 1, effectID));
    EXPECT_TRUE(content.NothingReported());
}

}  // namespace
}  // namespace kestrow::data
