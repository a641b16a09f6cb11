// The battle copy of a carried gun: built from its rows and the server's record, raw and current
// attributes with their resets, the level formula, bullets, weapon kinds and the gun's skill.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleGunData.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data::battle {
namespace {

namespace cols = ::kestrow::data::testing::columns;
using ::kestrow::data::testing::DataFixture;

// The level formula's constants: initial, ratio, level ratio, adjust, max, min for the hit, crit
// and crit-damage ratios.
void LoadLevelFormula(std::string_view hitAdjust = "50") {
    // Each ratio takes six rows in the order given above: 1004 to 1009 for hit, 1010 to 1015 for
    // crit and 1016 to 1021 for crit damage. Cells are text that the type column converts, which
    // is why hitAdjust is passed as a string.
    const std::string rows = std::string(R"([1004, "k", "float", "0.7"], [1005, "k", "float", "0.3"],
        [1006, "k", "float", "5"], [1007, "k", "float", ")") +
                             std::string(hitAdjust) + R"("],
        [1008, "k", "float", "1"], [1009, "k", "float", "0.5"], [1010, "k", "float", "0.05"],
        [1011, "k", "float", "0.5"], [1012, "k", "float", "5"], [1013, "k", "float", "50"],
        [1014, "k", "float", "0.8"], [1015, "k", "float", "0"], [1016, "k", "float", "1.5"],
        [1017, "k", "float", "1"], [1018, "k", "float", "5"], [1019, "k", "float", "50"],
        [1020, "k", "float", "3"], [1021, "k", "float", "1.5"])";
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])", rows);
}

// A server record for a gun at level 2 and promote 2. Several values differ from the table rows,
// such as a fireRate of 8 against 600, so a test can tell which source was used.
TGunInfo Record(int gunID = 101) {
    TGunInfo info;
    info.gunID = gunID;
    info.level = 2;
    info.promote = 2;
    info.attack = 30;
    info.hitValue = 40;
    info.critValue = 20;
    info.critDamageValue = 60;
    info.fireRate = 8;
    info.magazineCapacity = 30;
    info.oneShotBulletNumber = 1;
    info.maxAimLength = 80;
    info.rechargeCd = 2.5f;
    info.recoilDesc = 0.75f;
    info.accuracyMinNormal = 1.5f;
    info.bulletNumInMagazine = 28;
    info.bulletNumInBag = 90;
    info.skillSlotID = 3;
    info.weaponCreateType = WeaponCreateType::priority;
    return info;
}

class BattleGunDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ratios are worked out from these constants when a record is set, so they must be
        // loaded before a test calls SetGunData.
        LoadLevelFormula();
        // The first string fills the gun table and the second the gun data table. Both need a row
        // for a gun id before its record can be used.
        DataFixture::LoadBattleGuns(
            R"({"id": 101, "name": "rifle", "accuracyMinNormal": 9, "recoilDec": 9, "sightInTime": 0.3,
                "maxBulletsCount": 120, "maxMoveSpeed": 5, "sightMaxMoveSpeed": 3},
               {"id": 102, "infiniteBullets": true})",
            R"({"id": 101, "gunTypeID": 1, "crosshairType": 1, "fireRate": 600, "loadBulletNumOnce": -1,
                "hitRatioByDistNormal": [1, 0.5], "skilID": 7, "needFrontSight": true},
               {"id": 102, "gunTypeID": 4, "loadBulletNumOnce": 0})");
        // Two rows match gun 101 at promote 2, and the row for promote 1 stands last, so neither
        // the lowest id nor the gun id alone leads to 1012.
        DataFixture::Load<config::TableGunModel>(cols::kTableGunModel, R"(
            {"id": 1012, "gunID": 101, "promote": 2}, {"id": 1013, "gunID": 101, "promote": 2},
            {"id": 1011, "gunID": 101, "promote": 1})");
    }

    DataFixture m_fixture;
};

TEST_F(BattleGunDataTest, AGunTakesItsRowsAndTheServersValuesOverThem) {
    GunData gun;
    // The checks below read the attributes, so the test stops here if the record is refused.
    ASSERT_TRUE(gun.SetGunData(Record()));
    const GunAttribute& a = gun.currentGunAttribute();
    EXPECT_EQ(gun.weaponID(), 101);
    EXPECT_EQ(gun.weaponKind(), EWeaponKind::gun);
    EXPECT_EQ(a.name, "rifle");  // a gun-table column
    EXPECT_FLOAT_EQ(a.sightInTime, 0.3f);
    EXPECT_FLOAT_EQ(a.accuracyMinNormal, 1.5f);  // the server's value over the table's
    EXPECT_FLOAT_EQ(a.recoilDec, 0.75f);
    EXPECT_FLOAT_EQ(a.fireRate, 8.0f);  // not the gun data row's
    // The cooldown is one shot divided by the fire rate of the server: 1 / 8 = 0.125.
    EXPECT_FLOAT_EQ(a.fireCdTime, 0.125f);
    EXPECT_EQ(a.loadBulletNumOnce, -1);
    EXPECT_EQ(a.hitRatioByDistNormal, (std::vector<float>{1, 0.5f}));
    EXPECT_EQ(a.skillID, 7);
    EXPECT_TRUE(a.useFrontSight);
    // The weapon type comes from gunTypeID 1 and the crosshair from crosshairType 1, both in the
    // gun data row.
    EXPECT_EQ(a.weaponTypeEnum, EWeaponType::Rifle);
    EXPECT_EQ(a.crosshairTypeEnum, ECrosshairType::Rifle);
    // 0.7 + 0.3 * 40 / (50 + 40 + 5 * 2)
    EXPECT_FLOAT_EQ(a.hitRatio, 0.82f);
    EXPECT_EQ(gun.tableGunModelID, 1012);  // the first row of gun and promote in table order
    EXPECT_EQ(gun.level, 2);
    EXPECT_EQ(gun.remainMagazineBullets(), 28);
    EXPECT_EQ(gun.bulletNumInBag(), 90);
    EXPECT_TRUE(gun.isSkillAddGun());
    EXPECT_EQ(gun.weaponCreateType(), WeaponCreateType::priority);
    // Right after a record is set, the raw and the current attributes agree. They part when a buff
    // changes the current ones.
    EXPECT_EQ(gun.rawGunAttribute().attack, a.attack);
}

// The gun starts out with a good record, so a refused one can be seen to leave its id and attack
// as they were.
TEST_F(BattleGunDataTest, UnusableRecordsChangeNothing) {
    GunData gun;
    ASSERT_TRUE(gun.SetGunData(Record()));
    struct Case {
        int gunID;
        float fireRate;
        std::string_view why;
    };
    const Case cases[] = {
        {404, 8, "no TableGun row"},
        {103, 8, "no TableGunData row"},
        {101, 0, "no fire rate"},
        {101, -1, "no fire rate"},
    };
    // Gun 103 gets a row in this table but none in the gun data table, so it passes the first
    // check and fails at the second. Gun 404 fails at the first.
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 101}, {"id": 102}, {"id": 103})");
    for (const Case& c : cases) {
        TGunInfo record = Record(c.gunID);
        record.fireRate = c.fireRate;
        // The gun holds an attack of 30. A refused record that had been partly applied would show
        // up as 1.
        record.attack = 1;
        EXPECT_EQ(GunData::Unusable(record), c.why) << c.gunID;
        EXPECT_FALSE(gun.SetGunData(record)) << c.gunID;
        EXPECT_EQ(gun.weaponID(), 101);
        EXPECT_EQ(gun.currentGunAttribute().attack, 30.0f);
    }
    EXPECT_EQ(GunData::Unusable(Record()), "");
}

TEST_F(BattleGunDataTest, ResetsBringTheRawValuesBackAndRatiosFollowTheCurrentValue) {
    GunData gun;
    ASSERT_TRUE(gun.SetGunData(Record()));
    // Writes through this reference change the current attributes and leave the raw ones alone,
    // which is what the resets copy back from.
    GunAttribute& current = gun.mutableCurrentGunAttribute();
    current.attack = 99;
    current.maxMoveSpeed = 1;
    current.sightMaxMoveSpeed = 1;
    current.hitValue = 90;
    current.fireRate = 2;
    gun.ResetAttack();
    // One call restores two fields, the normal speed limit of 5 and the sight speed limit of 3.
    gun.ResetMaxMoveSpeed();
    EXPECT_EQ(current.attack, 30.0f);
    EXPECT_EQ(current.maxMoveSpeed, 5.0f);
    EXPECT_EQ(current.sightMaxMoveSpeed, 3.0f);
    // The ratio of the buffed value, not the raw ratio: 0.7 + 0.3 * 90 / 150.
    gun.ResetHitRatio();
    // The buffed hit value of 90 stays in place, because this reset recomputes the ratio and does
    // not restore the value it is made from.
    EXPECT_FLOAT_EQ(current.hitRatio, 0.88f);
    // A fire rate reset leaves the cooldown until it is refreshed.
    gun.ResetFireRate();
    EXPECT_FLOAT_EQ(current.fireCdTime, 0.125f);
    current.fireRate = 0;
    gun.RefreshFireCd();
    // A fire rate of 0 has no finite cooldown. The largest float stands in for it, and the
    // division by zero is avoided.
    EXPECT_EQ(current.fireCdTime, std::numeric_limits<float>::max());
    gun.fireReduceBullet = false;
    gun.ResetFireReduceBullet();
    EXPECT_TRUE(gun.fireReduceBullet);

    // A new record replaces what buffs changed.
    current.critValue = 1;
    ASSERT_TRUE(gun.SetGunData(Record()));
    // The whole record is applied again, so the crit value returns to 20 and the cooldown to 0.125
    // without separate resets.
    EXPECT_EQ(gun.currentGunAttribute().critValue, 20.0f);
    EXPECT_FLOAT_EQ(gun.currentGunAttribute().fireCdTime, 0.125f);
}

TEST_F(BattleGunDataTest, TheLevelFormulaWithoutADenominatorGivesItsMinimum) {
    // Replaces the constants from SetUp. With an adjust of 0, a level of 0 and a hit value of 0,
    // the denominator is 0 + 0 + 5 * 0 = 0.
    LoadLevelFormula("0");
    TGunInfo record = Record();
    record.level = 0;
    record.hitValue = 0;
    GunData gun;
    ASSERT_TRUE(gun.SetGunData(record));
    EXPECT_EQ(gun.currentGunAttribute().hitRatio, 0.5f);  // 0 / 0 would be NaN
    EXPECT_EQ(gun.CalculateHitRatio(), 0.5f);
    // The formula reads the gun's own level, not the record's, so this has to be 0 as well for the
    // hit value to be the whole denominator.
    gun.level = 0;
    gun.mutableCurrentGunAttribute().hitValue = 10;  // 0.7 + 3 / 10, clamped to 1
    EXPECT_EQ(gun.CalculateHitRatio(), 1.0f);
}

TEST_F(BattleGunDataTest, BulletsStayWithinTheCapacityInUse) {
    GunData gun;
    ASSERT_TRUE(gun.SetGunData(Record()));
    // 28 + 5 would be 33; the count stops at the capacity of 30.
    gun.IncreaseBulletNum(5);
    EXPECT_EQ(gun.remainMagazineBullets(), 30);
    EXPECT_TRUE(gun.isMagazineFull());
    // A negative change takes bullets out. 30 - 40 stops at 0 and does not go below it.
    gun.IncreaseBulletNum(-40);
    EXPECT_EQ(gun.remainMagazineBullets(), 0);
    EXPECT_TRUE(gun.isCurrentMagazineIsEmpty());
    // A buff lowers the capacity: full counts against it, a refill against the raw capacity.
    gun.SetMagazineCapacity(20);
    gun.SetMagazineBullet(20);
    EXPECT_TRUE(gun.isMagazineFull());
    gun.ResetRemainMagazineBullets();
    EXPECT_EQ(gun.remainMagazineBullets(), 30);
    EXPECT_FALSE(gun.isStepReload());  // -1: the whole magazine at once

    GunData endless;
    TGunInfo record = Record(102);
    record.bulletNumInBag = 0;
    ASSERT_TRUE(endless.SetGunData(record));
    EXPECT_FALSE(endless.isBulletEmpty());
    EXPECT_TRUE(endless.isStepReload());  // 0 counts as a step reload
    // The kind comes from gunTypeID 4 in the row of gun 102; the record carries no weapon type.
    EXPECT_TRUE(endless.isShotgun());
}

TEST_F(BattleGunDataTest, WeaponKindsByType) {
    struct Case {
        EWeaponType type;
        // The flags stand in the order in which the loop checks them. The last one is
        // HaveSightAimMode, which is false for both snipers and for the automatic shotgun.
        bool oneShot, sniper, shotgun, skillGun, special, sight;
    };
    // The kinds overlap: RPG is a special gun that fires one shot, while Mine is both special and
    // a skill gun. A sniper is not tied to one shot, as AutoSniper shows.
    const Case cases[] = {
        {EWeaponType::Rifle, false, false, false, false, false, true},
        {EWeaponType::Sniper, true, true, false, false, false, false},
        {EWeaponType::AutoSniper, false, true, false, false, false, false},
        {EWeaponType::AutoShotgun, false, false, true, false, false, false},
        {EWeaponType::RPG, true, false, false, false, true, true},
        {EWeaponType::Mine, false, false, false, true, true, true},
    };
    GunData gun;
    ASSERT_TRUE(gun.SetGunData(Record()));
    for (const Case& c : cases) {
        // The kind queries read the type from the current attributes, so changing that one field
        // is enough to switch them.
        gun.mutableCurrentGunAttribute().weaponTypeEnum = c.type;
        const int t = static_cast<int>(c.type);
        EXPECT_EQ(gun.isFireOneShot(), c.oneShot) << t;
        EXPECT_EQ(gun.isSniper(), c.sniper) << t;
        EXPECT_EQ(gun.isShotgun(), c.shotgun) << t;
        EXPECT_EQ(gun.isSkillGun(), c.skillGun) << t;
        EXPECT_EQ(gun.isSpecialGun(), c.special) << t;
        EXPECT_EQ(gun.HaveSightAimMode(), c.sight) << t;
    }
    gun.ResetWeaponType();
    // The loop left the type at Mine; the reset brings back the Rifle of the raw attributes.
    EXPECT_EQ(gun.weaponType(), EWeaponType::Rifle);
    // RPG needs a press, a hold and a release even when the second argument is false.
    EXPECT_TRUE(GunData::NeedPressHoldRelaseFire(EWeaponType::RPG, false));
    EXPECT_TRUE(GunData::NeedPressHoldRelaseFire(EWeaponType::AutoSniper, true));
    EXPECT_FALSE(GunData::NeedPressHoldRelaseFire(EWeaponType::Sniper, false));
}

TEST_F(BattleGunDataTest, AGunSkillCastsThenCoolsFromItsTrigger) {
    DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"({"id": 7, "buffID": [70, 71]})");
    DataFixture::Load<config::TableSkillBuff>(cols::kTableSkillBuff, R"({"id": 70, "touchCd": 2000})");
    GunSkillSata skill(7);
    // The skill row lists two buffs and the first is taken. Its touchCd of 2000 gives a cooldown
    // of 2.0, so it is divided by 1000.
    EXPECT_EQ(skill.buffID, 70);
    EXPECT_FLOAT_EQ(skill.triggerCd(), 2.0f);
    EXPECT_EQ(skill.state(), EGunSkillState::canUse);
    // Triggered at 10, the skill casts until 10.5 and cools until 12. Both spans start at the
    // trigger, so the cooldown does not end at 12.5.
    skill.BeTriggered(10);
    skill.Update(10.4f);
    EXPECT_EQ(skill.state(), EGunSkillState::casting);
    skill.Update(10.5f);
    EXPECT_EQ(skill.state(), EGunSkillState::cd);
    skill.Update(11.0f);
    // At 11 one second of the two has passed since the trigger: (11 - 10) / 2 = 0.5.
    EXPECT_FLOAT_EQ(skill.cdProgress(), 0.5f);  // the casting counts towards the cooldown
    skill.Update(12.0f);
    EXPECT_EQ(skill.state(), EGunSkillState::canUse);

    // A copied gun has a skill of its own.
    GunData gun;
    ASSERT_TRUE(gun.SetGunData(Record()));
    gun.gunSkillData = std::make_unique<GunSkillSata>(7);
    // A unique_ptr cannot be copied, so copying a gun has to create a second skill object.
    // Triggering the copy's skill then leaves that of the first gun ready.
    GunData copy(gun);
    copy.gunSkillData->BeTriggered(1);
    EXPECT_EQ(gun.gunSkillData->state(), EGunSkillState::canUse);
}

}  // namespace
}  // namespace kestrow::data::battle
