// The battle data of a player, the registry of every player's data and the battle profession.

#include <gtest/gtest.h>

#include "config/rows/SharedRows.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "framework/base/RegistryBase.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;
namespace cols = testing::columns;

// The attack is ten times the id, so a value read back tells which gun it came from: gun 7 gives
// 70. The fire rate is set because a record whose rate is 0 is refused, and the tests for that
// case clear it by hand. An id of -1 stands for an empty place in a list of carried guns.
TGunInfo Gun(int id, WeaponCreateType type = WeaponCreateType::skill, float crit = 0.25f) {
    TGunInfo info;
    info.gunID = id;
    info.weaponCreateType = type;
    info.critValue = crit;
    info.attack = static_cast<float>(id) * 10;
    info.fireRate = 10;
    return info;
}

class PlayerDataTest : public ::testing::Test {
protected:
    // The ids 7, 9, 11 and 12 get their rows before each test. A test that wants a gun without
    // rows uses an id outside this set or loads the table again.
    void SetUp() override {
        DataFixture::LoadBattleGuns(R"({"id": 7, "maxMoveSpeed": 5}, {"id": 9, "maxMoveSpeed": 4},
                                       {"id": 11}, {"id": 12})");
    }

    // Puts the carried list into ids, with the position as the slot. An empty slot is a null
    // pointer and becomes -1, so one comparison of vectors checks the order, the ids and the gaps
    // together.
    std::vector<int> CarriedIds(const PlayerData& data) {
        std::vector<int> ids;
        for (const auto& gun : data.carriedGunDatas()) {
            ids.push_back(gun ? gun->weaponID() : -1);
        }
        return ids;
    }

    // Members are built in the order of their declaration, so CurrentContext() below runs once the
    // fixture stands, and the fixture is destroyed after the context.
    DataFixture fixture;
    framework::Context context = kestrow::testing::CurrentContext();
};

TEST_F(PlayerDataTest, CarriedGunsKeepTheirSlotsAndTheGunInUseFollowsRemovals) {
    PlayerData data(context);
    // The second argument, 9, is the id of the gun in use. The record of id -1 holds slot 1 open,
    // so gun 9 lands in slot 2 and does not move up.
    data.SetCarriedWeaponsInfo(
        {Gun(7, WeaponCreateType::priority), Gun(-1), Gun(9, WeaponCreateType::seconed)}, 9);
    EXPECT_EQ(CarriedIds(data), (std::vector<int>{7, -1, 9}));
    EXPECT_EQ(data.GetWeaponData(7)->weaponSlot, 0);
    EXPECT_EQ(data.GetWeaponData(9)->weaponSlot, 2);
    // The gun in use is 9, so the other carried gun is the one to go back to.
    EXPECT_EQ(data.lastUsedGunID, 7);
    EXPECT_EQ(data.currentWeaponIndex(), 2);
    EXPECT_EQ(data.primaryGun()->weaponID(), 7);
    EXPECT_EQ(data.seconedGun()->weaponID(), 9);
    EXPECT_FALSE(data.currentWeaponIsPrimary());

    // A new gun takes the free slot between the two; a known one keeps its slot.
    ASSERT_TRUE(data.AddGunData(Gun(11)));
    EXPECT_EQ(data.GetWeaponData(11)->weaponSlot, 1);
    TGunInfo refilled = Gun(7, WeaponCreateType::priority);
    // The bag count differs from that of the first record, so the check below shows that the
    // record was applied and not dropped as a duplicate.
    refilled.bulletNumInBag = 40;
    ASSERT_TRUE(data.AddGunData(refilled));
    EXPECT_EQ(data.GetWeaponData(7)->weaponSlot, 0);
    EXPECT_EQ(data.GetWeaponData(7)->bulletNumInBag(), 40);

    // In use 9, last 7: removing 9 returns to 7; removing 7 then falls to the first carried gun.
    data.DelGunData(9);
    EXPECT_EQ(data.currentUseGunID, 7);
    // The removal must also clear the reference to the second gun, or it would still name a gun
    // that is no longer carried.
    EXPECT_EQ(data.seconedGun(), nullptr);
    data.DelGunData(7);
    EXPECT_EQ(data.currentUseGunID, 11);
    data.DelGunData(11);
    // With no gun left the id falls to -1 and the lookup of the current gun gives null, so callers
    // have to test the pointer.
    EXPECT_EQ(data.currentUseGunID, -1);
    EXPECT_EQ(data.GetCurrentWeaponData(), nullptr);
}

TEST_F(PlayerDataTest, ChangeGunRemembersOnlyACarriedPreviousGun) {
    PlayerData data(context);
    data.SetCarriedWeaponsInfo({Gun(7), Gun(9)}, 7);
    // Gun 7 is already in use. If the call stored the previous gun blindly, the last used id would
    // become 7 and the way back to 9 would be lost.
    data.ChangeGun(7);
    EXPECT_EQ(data.lastUsedGunID, 9);
    data.ChangeGun(9);
    EXPECT_EQ(data.currentUseGunID, 9);
    EXPECT_EQ(data.lastUsedGunID, 7);
    data.DelGunData(9);
    data.ChangeGun(12);  // the previous gun (7, now in use after the removal) is carried
    EXPECT_EQ(data.lastUsedGunID, 7);
    // This empties the carried list while the id in use is still 12, a gun that was never carried.
    // It sets up the next call, where the previous id names no gun to return to.
    data.DelGunData(7);
    data.ChangeGun(11);  // previous 12 is not carried: both ids become the new gun
    EXPECT_EQ(data.currentUseGunID, 11);
    EXPECT_EQ(data.lastUsedGunID, 11);
}

TEST_F(PlayerDataTest, AGunWithoutItsRowsOrFireRateLeavesItsSlotEmptyAndTheOthersStand) {
    // Row 406 is new here and 404 is absent, so the two ids fail at different lookups: 404 at the
    // gun row, 406 at the gun data row.
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 7}, {"id": 9}, {"id": 11}, {"id": 406})");
    TGunInfo still = Gun(11);
    still.fireRate = 0;
    PlayerData data(context);
    data.SetCarriedWeaponsInfo({Gun(7), Gun(404), still, Gun(9)}, 9);
    EXPECT_EQ(CarriedIds(data), (std::vector<int>{7, -1, -1, 9}));
    // The index counts the empty slots too: 9 was the fourth record, so it is 3 and not 1.
    EXPECT_EQ(data.currentWeaponIndex(), 3);
    EXPECT_EQ(fixture.log().CountContaining("gun 404 skipped: no TableGun row"), 1u);
    EXPECT_EQ(fixture.log().CountContaining("gun 11 skipped: no fire rate"), 1u);

    EXPECT_FALSE(data.AddGunData(Gun(406)));  // a gun row but no gun data row
    EXPECT_EQ(fixture.log().CountContaining("gun 406 skipped: no TableGunData row"), 1u);
    // A carried gun's new record without a fire rate leaves the gun as it was.
    TGunInfo stalled = Gun(7);
    stalled.fireRate = 0;
    // An attack of 1 would show up if the refused record were partly applied. The check below
    // still finds 70, the 7 * 10 of the first record.
    stalled.attack = 1;
    EXPECT_FALSE(data.AddGunData(stalled));
    EXPECT_EQ(data.GetWeaponData(7)->currentGunAttribute().attack, 70.0f);
    // Slots 1 and 2 are free, yet the refused gun 406 has neither filled one nor added an entry.
    EXPECT_EQ(data.carriedGunDatas().size(), 4u);
}

TEST_F(PlayerDataTest, ValuesWithoutAGunInUseAreZero) {
    PlayerData data(context);
    EXPECT_EQ(data.GetAttack(), 0.0f);
    EXPECT_EQ(data.GetHitRate(), 0.0f);
    // Not 1: a player without a gun never lands critical hits.
    EXPECT_EQ(data.GetCritRate(), 0.0f);
    EXPECT_EQ(data.GetCritDamageRate(), 0.0f);
    EXPECT_EQ(data.GetMaxMoveSpeed(), 0.0f);

    // The crit rate is the gun's ratio from its crit value: 0.05 + 0.5 * 0.25 / (50 + 0.25) at level 0.
    DataFixture::Load<config::TableConst>(cols::kTableConst, R"([1010, "k", "float", "0.05"],
        [1011, "k", "float", "0.5"], [1012, "k", "float", "5"], [1013, "k", "float", "50"],
        [1014, "k", "float", "0.8"], [1015, "k", "float", "0"])");
    data.SetCarriedWeaponsInfo({Gun(7)}, 7);
    // This is the attack of the record, 7 * 10, with nothing added.
    EXPECT_EQ(data.GetAttack(), 70.0f);
    // The product 0.5 * 0.25 is 0.125, and 0.125 / 50.25 is about 0.0025, so the expected rate is
    // close to 0.0525.
    EXPECT_FLOAT_EQ(data.GetCritRate(), 0.05f + 0.125f / 50.25f);
}

TEST_F(PlayerDataTest, SlotsTakeModelSlotsFourThroughElevenAndKnownIdsUpdateInPlace) {
    PlayerData data(context);
    message::SlotInfo slot;
    // One message is reused with a new id each time, so the slots must copy what they need from
    // it.
    for (int id = 1; id <= 3; ++id) {
        slot.set_slotid(id);
        data.SetSlotInfo(slot, 0);
    }
    // Model slots are handed out in order of arrival from 4 on: ids 1, 2 and 3 take 4, 5 and 6.
    EXPECT_EQ(data.GetSlotInfo(3)->modelSlot(), 6);
    for (int id = 4; id <= 9; ++id) {
        slot.set_slotid(id);
        data.SetSlotInfo(slot, 0);
    }
    EXPECT_EQ(data.GetSlotInfo(8)->modelSlot(), 11);
    // Ids 1 to 8 have used up 4 to 11. The ninth slot is still stored, but with -1 as its model
    // slot, the same value the search for a free one gives below.
    EXPECT_EQ(data.GetSlotInfo(9)->modelSlot(), -1);
    EXPECT_EQ(data.GetUnuseModelSlot(), -1);

    slot.set_slotid(2);
    slot.set_skillid(77);
    data.SetSlotInfo(slot, 5);
    // Still nine: the second record for id 2 changed the stored slot and did not append a tenth.
    EXPECT_EQ(data.slotsData().size(), 9u);
    // Id 2 was the second to arrive and got model slot 5, which the update leaves alone.
    EXPECT_EQ(data.GetSlotContainsSkillID(77)->modelSlot(), 5);
    // No slot holds skill 99, so the answer is the normal cast type and not a failure.
    EXPECT_EQ(data.GetSkillCastType(99), battle::SkillCastType::skill_normal);
}

TEST_F(PlayerDataTest, ResetOfADeadPlayerClearsTheEffectsAndCooldowns) {
    PlayerData data(context);
    // The row has to be loaded before the slot is set, since the slot takes its cooldown from it.
    // The table counts in milliseconds, so 4000 becomes the 4 s expected after the reset.
    DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"({"id": 5, "coolDown": 4000})");
    message::SlotInfo slot;
    slot.set_slotid(1);
    slot.set_skillid(5);
    slot.set_state(message::CustomEnum::slot_state_normal);
    data.SetSlotInfo(slot, 0);
    data.GetSlotInfo(1)->SetCoolDown(1);  // as a buff shortens it
    data.SetCarriedWeaponsInfo({Gun(7), Gun(9)}, 7);
    data.isStun = data.isInvisible = data.spyMarkAll = data.isHooked = true;
    data.SetCanBeLocked(false);
    data.SetExtraHp(50);
    data.freezeMotion = true;

    data.Reset({1, 2, 3}, {0, 0, 1}, 80, 100, 1.5f, 1, 2, 9, true, true);
    // The player counts as dead although its hp is 80 afterwards, so being alive is not worked out
    // from the hp.
    EXPECT_FALSE(data.isAlive());
    EXPECT_FALSE(data.isStun || data.isInvisible || data.spyMarkAll || data.isHooked);
    EXPECT_TRUE(data.canBeLocked);
    EXPECT_EQ(data.extraMaxHp, 0.0f);
    EXPECT_FALSE(data.freezeMotion);
    EXPECT_FLOAT_EQ(data.GetSlotInfo(1)->cdSkillCoolDown(), 4.0f);  // the table's cooldown again
    EXPECT_EQ(data.hp(), 80.0f);
    EXPECT_EQ(data.maxHP(), 100.0f);
    EXPECT_EQ(data.currentUseGunID, 9);
    // The reset moves the gun in use from 7 to 9, and 7, still carried, becomes the one to return
    // to.
    EXPECT_EQ(data.lastUsedGunID, 7);
    EXPECT_TRUE(data.isSubmitingResource);
    EXPECT_EQ(data.startPos, engine::Vector3(1, 2, 3));
}

TEST_F(PlayerDataTest, TheCopyOwnsItsGunsAndProfession) {
    PlayerData main(context, 5, ECamp::TeamA, true, 5);
    main.SetName("Main");
    main.SetCarriedWeaponsInfo({Gun(7, WeaponCreateType::priority), Gun(9)}, 7);
    main.SetProfessionData(std::make_unique<battle::ProfessionData>());
    main.professionData()->rawDefense = 12;

    PlayerData copy(context);
    // The copy was built from the context alone, so its name, camp and id below can come from
    // nowhere but this call.
    copy.CopyDataForm(main);
    EXPECT_EQ(copy.name(), "Main");
    EXPECT_EQ(copy.camp(), ECamp::TeamA);
    EXPECT_EQ(copy.id, 5);
    EXPECT_EQ(CarriedIds(copy), (std::vector<int>{7, 9}));
    EXPECT_EQ(copy.primaryGun()->weaponID(), 7);
    // Different addresses show that the profession was duplicated. With a shared one, a change to
    // the copy would reach the main player.
    EXPECT_NE(copy.professionData(), main.professionData());

    // Rebuilding the copy's guns leaves the main player's weapons as they were.
    copy.SetCarriedWeaponsInfo({Gun(11)}, 11);
    copy.GetWeaponData(11)->IncreaseBulletNum(5);
    EXPECT_EQ(CarriedIds(main), (std::vector<int>{7, 9}));
    // If the two players shared a gun list, the rebuild above would have taken gun 7 away from the
    // main player.
    EXPECT_EQ(main.primaryGun()->weaponID(), 7);
}

TEST_F(PlayerDataTest, AGunSkillStartsOnlyOnItsOwnSkillAndBuff) {
    PlayerData data(context);
    data.SetCarriedWeaponsInfo({Gun(7), Gun(9)}, 7);
    data.GetWeaponData(7)->gunSkillData = std::make_unique<battle::GunSkillSata>(70);  // no rows: buff 0
    data.GetWeaponData(9)->gunSkillData = std::make_unique<battle::GunSkillSata>(90);
    // The skill matches but the buff is 1 and not 0, so the gun skill must stay ready.
    data.OnGunSkillTrigger(70, 1, 5);
    EXPECT_EQ(data.GetWeaponData(7)->gunSkillData->state(), battle::EGunSkillState::canUse);
    // Now both the skill and the buff match: the skill starts and keeps 5 as its trigger time. Gun
    // 9 holds skill 90 and must not react.
    data.OnGunSkillTrigger(70, 0, 5);
    EXPECT_EQ(data.GetWeaponData(7)->gunSkillData->state(), battle::EGunSkillState::casting);
    EXPECT_EQ(data.GetWeaponData(7)->gunSkillData->triggerTime(), 5.0f);
    EXPECT_EQ(data.GetWeaponData(9)->gunSkillData->state(), battle::EGunSkillState::canUse);
    // A new record of the gun keeps its skill.
    ASSERT_TRUE(data.AddGunData(Gun(7)));
    // The test attached the skill to the gun object and the record does not carry it, so
    // rebuilding the gun from the record alone would lose it.
    EXPECT_NE(data.GetWeaponData(7)->gunSkillData, nullptr);
}

TEST_F(PlayerDataTest, PickWeaponKillHintOnlyWhenTheLevelReachesTheThreshold) {
    DataFixture::Load<config::TableConst>(cols::kTableConst,
                                          R"([116, "pickWeaponBuffThreshold", "int", "3"])");
    PlayerData data(context);
    data.SetPickWeaponBuffLevel(2);
    EXPECT_FALSE(data.pickWeaponShowKillHint());
    // Going from 2 to 3 reaches the threshold, and a level equal to it already counts as over it.
    data.SetPickWeaponBuffLevel(3);
    EXPECT_TRUE(data.pickWeaponShowKillHint());
    EXPECT_TRUE(data.IsPickWeaponBuffOverThreshold());
    // The same level again is no new crossing, so the hint goes out even though the threshold is
    // still reached.
    data.SetPickWeaponBuffLevel(3);
    EXPECT_FALSE(data.pickWeaponShowKillHint());
}

TEST(PlayerDataStatic, FemaleAndEngineerProfessions) {
    EXPECT_TRUE(PlayerData::IsFemale(2));
    EXPECT_TRUE(PlayerData::IsFemale(6));
    // Id 4 lies between two female ids and is even like them, so neither a range nor a test for
    // even ids would pass.
    EXPECT_FALSE(PlayerData::IsFemale(4));
    EXPECT_TRUE(PlayerData::IsEngineer(1));
}

class GameDataManagerTest : public ::testing::Test {
protected:
    DataFixture fixture;
    // Built after the fixture. Current() is dereferenced here, so a registry has to be in place by
    // then.
    GameDataManager& manager = GameDataManager::Start(*framework::RegistryBase::Current());
};

TEST_F(GameDataManagerTest, AnIdAlreadyPresentKeepsItsObject) {
    PlayerData& stored = manager.CreateAndGetPlayerData(3);
    // The entry is found under key 3 but its own id is still 0; the id arrives with the data added
    // below.
    EXPECT_EQ(stored.id, 0);
    auto incoming =
        std::make_shared<PlayerData>(kestrow::testing::CurrentContext(), 3, ECamp::TeamB, false, 3);
    incoming->SetName("New");
    manager.AddPlayerData(3, incoming);
    // The incoming values are copied into the stored object and the object itself is not
    // exchanged, so references taken earlier, such as stored, remain valid.
    EXPECT_EQ(manager.GetPlayerData(std::int64_t{3}), &stored);
    EXPECT_EQ(stored.name(), "New");
    EXPECT_EQ(stored.id, 3);
    EXPECT_EQ(manager.GetPlayerCount(), 1u);
}

TEST_F(GameDataManagerTest, TheLocalPlayerMovesFromTheHallIdToItsRoomIdAndSurvivesTheBattle) {
    manager.SetMainPlayerFromHall(9001, "Me");
    PlayerData* main = manager.mainPlayerData();
    ASSERT_NE(main, nullptr);
    // Before a battle the local player is kept under key 0. The hall id 9001 is held separately
    // and is not its key.
    EXPECT_EQ(manager.GetPlayerData(0), main);
    EXPECT_EQ(main->playerState, EPlayerState::invincible);
    EXPECT_TRUE(main->isMain());
    EXPECT_EQ(manager.mainPlayerHallUID(), 9001);

    // Changes the key and keeps the object: 0 no longer finds anything, and 7 gives the same
    // pointer as before.
    manager.MoveMainPlayerTo(7);
    EXPECT_EQ(manager.GetPlayerData(0), nullptr);
    EXPECT_EQ(manager.GetPlayerData(7), main);
    EXPECT_EQ(manager.mainPlayerBattleUID, 7);
    manager.CreateAndGetPlayerData(8);

    // With false the registry is emptied, the local player's entry included, yet the manager still
    // holds that player. With true, further down, it lets go of it as well.
    manager.ClearAllPlayerData(false);
    EXPECT_EQ(manager.GetPlayerCount(), 0u);
    EXPECT_EQ(manager.mainPlayerData(), main);
    manager.ClearAllPlayerData(true);
    EXPECT_EQ(manager.mainPlayerData(), nullptr);
}

class BattleProfessionTest : public ::testing::Test {
protected:
    // The promotion row 201 and the level row 305 both name profession 2, so the three tables have
    // to agree for the lookups in these tests to succeed.
    void SetUp() override {
        DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"({"id": 2})");
        DataFixture::Load<config::TableProfessionPromote>(cols::kTableProfessionPromote,
                                                          R"({"id": 201, "professionId": 2, "promote": 1})");
        DataFixture::Load<config::TableProfessionLevel>(cols::kTableProfessionLevel,
                                                        R"({"id": 305, "profession": 2, "level": 5})");
        DataFixture::Load<config::TableConst>(cols::kTableConst, R"([1000, "defRatio", "float", "1"],
            [1001, "lvRatio", "float", "10"], [1002, "adjustRatio", "float", "100"],
            [1003, "defenseMax", "float", "0.6"])");
    }
    DataFixture fixture;
};

TEST_F(BattleProfessionTest, SetFromThePromotionAndLevelRows) {
    battle::ProfessionData profession;
    profession.SetProfessionData(201, 305, {});
    // The profession id was not passed in; it is found through the rows of the promotion and the
    // level.
    EXPECT_EQ(profession.professionID, 2);
    EXPECT_EQ(profession.promoteID, 201);
    EXPECT_EQ(profession.levelID, 305);
    EXPECT_EQ(profession.moveSpeedMultiplier, 1.0f);
    ASSERT_TRUE(profession.tableLevel);
    EXPECT_EQ(profession.tableLevel->level, 5);
}

TEST_F(BattleProfessionTest, DodgeIsZeroWithoutDefenceAndCappedAtTheMaximum) {
    battle::ProfessionData profession;
    profession.SetProfessionData(201, 305, {});
    EXPECT_EQ(profession.avoid(), 0.0f);
    profession.defense = 50;  // 50 / (100 + 50 + 50)
    // In the sum above, 100 is adjustRatio, one 50 is lvRatio 10 times level 5, and the other is
    // the defence itself: 50 / 200 is 0.25.
    EXPECT_FLOAT_EQ(profession.avoid(), 0.25f);
    profession.defense = 1e9f;
    // Without the cap the share would come close to 1 at this defence; defenseMax holds it at 0.6.
    EXPECT_FLOAT_EQ(profession.avoid(), 0.6f);
}

TEST_F(BattleProfessionTest, TheCloneKeepsTheRawDefence) {
    battle::ProfessionData profession;
    profession.SetProfessionData(201, 305, {});
    profession.rawDefense = 40;
    // The two values differ on purpose: 90 shows that the clone took the current defence, and the
    // fall to 40 after its reset shows that it took the raw one too.
    profession.defense = 90;
    auto copy = profession.Clone();
    EXPECT_EQ(copy->tableLevel, profession.tableLevel);
    EXPECT_EQ(copy->defense, 90.0f);
    copy->ResetDefense();
    EXPECT_EQ(copy->defense, 40.0f);
}

}  // namespace
}  // namespace kestrow::data
