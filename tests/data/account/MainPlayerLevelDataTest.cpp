// Player levels with their chests, missions and unlocked functions, and the function locks.
#include <gtest/gtest.h>

#include "config/rows/AccountRows.h"
#include "config/rows/SharedRows.h"
#include "data/account/MainPlayerLevelData.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;
namespace cols = testing::columns;

// Level 1 has chests opening at 100 and 300 exp and missions 901-903; level 2 unlocks function 12;
// level 3 is the top level with one chest.
void LoadLevels() {
    // The level rows below refer to these chests by id: 41 is used by levels 1 and 3, 42 by level
    // 1. Chest 42 has no icon.
    DataFixture::Load<config::TableChest>(testing::kChestColumns,
                                          R"({"id": 41, "icon": "chest_41"}, {"id": 42})");
    // chestId and chestExp run in parallel, so chest 41 opens at 100 and 42 at 300. Function 77 of
    // level 2 has no row in the unlock table loaded next, and the test of missing rows depends on
    // that.
    DataFixture::Load<config::TablePlayerLevel>(cols::kTablePlayerLevel, R"(
        {"id": 1, "level": 1, "nextExp": 400, "chestId": [41, 42], "chestExp": [100, 300],
         "missionId": [901, 902, 903], "upgradeDescriptionID": ["UP_1", "UP_2"],
         "tipsGoodsBigType": [2], "tipsGoodsSmallType": [1], "tipsGoodsAmount": [50]},
        {"id": 2, "level": 2, "nextExp": 500, "functionUnlock": [12, 77]},
        {"id": 3, "level": 3, "nextExp": 0, "chestId": [41], "chestExp": [0]})");
    // Function 12 is locked below account level 10. Function 13 has another condition type, so its
    // value of 99 does not lock it at any level.
    DataFixture::Load<config::TableFunctionUnlock>(cols::kTableFunctionUnlock, R"(
        {"id": 12, "conditionType": 1, "conditionValue": 10}, {"id": 13, "conditionType": 2, "conditionValue": 99})");
}

class MainPlayerLevelDataTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the tables are loaded into a fixture
    // that is already in place.
    MainPlayerLevelDataTest() {
        testing::LoadGoodsTables();
        LoadLevels();
    }
    // The account at `level` with `exp`, and the level list built against it.
    std::shared_ptr<MainPlayerLevelData> At(std::int32_t level, std::int64_t exp, std::int32_t shown) {
        // The level asked for may differ from the account's: At(2, 0, 1) returns level 1 as an
        // account at level 2 sees it.
        m_fakes.account->Set(7, level, exp);
        m_fakes.account->BuildLevels();
        return m_fakes.account->Level(shown);
    }

    // Declared ahead of the fakes, so it is constructed before them and destroyed after them.
    DataFixture m_data;
    testing::AccountFakes m_fakes;
};

// An exp of 150 lies between the two thresholds, 100 and 300, so exactly one chest can be
// received.
TEST_F(MainPlayerLevelDataTest, ChestsOfTheCurrentLevelOpenAtTheirExp) {
    const auto level = At(1, 150, 1);
    ASSERT_EQ(level->chests().size(), 2u);
    EXPECT_TRUE(level->chests()[0]->canReceive());
    EXPECT_FALSE(level->chests()[1]->canReceive());
    EXPECT_EQ(level->chests()[0]->icon(), "chest_41");
    EXPECT_TRUE(level->isCurrentLevel());
    EXPECT_EQ(level->exp(), 150);
    EXPECT_TRUE(level->hasRewards());

    level->SetChest(std::vector<std::int32_t>{0, 5, -1});  // indexes outside the chests are ignored
    EXPECT_TRUE(level->chests()[0]->isOpen());
    // The chest that could be received is now open and the other still needs 300 exp, so nothing
    // waits until a mission finishes.
    EXPECT_FALSE(level->hasRewards());
    m_fakes.missions->Set(902, MissionState::Finish);
    EXPECT_TRUE(level->hasRewards());

    EXPECT_EQ(level->levelUpDesList(), (std::vector<std::string>{"UP_1", "UP_2"}));
    // The three tip goods columns of level 1 hold one entry each, and together they make one goods
    // item with the amount 50.
    ASSERT_EQ(level->unlockCollection().goods().size(), 1u);
    EXPECT_EQ(level->unlockCollection().goods()[0]->amount(), 50);
}

TEST_F(MainPlayerLevelDataTest, PassedLevelsCountEveryChestAndHigherLevelsNone) {
    const auto passed = At(2, 0, 1);
    EXPECT_TRUE(passed->isArrived());
    EXPECT_FALSE(passed->isCurrentLevel());
    // A passed level reports its full nextExp of 400, not the account's exp of 0, and so it meets
    // both chest thresholds.
    EXPECT_EQ(passed->exp(), 400);
    EXPECT_TRUE(passed->chests()[1]->canReceive());
    passed->SetChest(std::vector<std::int32_t>{0});
    EXPECT_TRUE(passed->hasRewards());  // chest 1 is still waiting
    // This call adds to the one before. If it replaced the open chests, chest 0 would be waiting
    // again and hasRewards would stay true.
    passed->SetChest(std::vector<std::int32_t>{1});
    EXPECT_FALSE(passed->hasRewards());
    EXPECT_TRUE(passed->hasNoCanReceiveChest());

    // The chest of level 3 needs 0 exp, which an exp of 0 would meet, so the missing reward comes
    // from the level not being reached yet.
    const auto above = m_fakes.account->Level(3);
    EXPECT_EQ(above->exp(), 0);
    EXPECT_FALSE(above->hasRewards());
    EXPECT_TRUE(m_fakes.account->Level(3)->isNextLevel());
    EXPECT_EQ(m_fakes.account->Level(2)->nextLevel(), m_fakes.account->Level(3));
}

TEST_F(MainPlayerLevelDataTest, TheTopLevelIsItsOwnNextLevel) {
    const auto top = At(3, 0, 3);
    EXPECT_TRUE(top->isMaxLevel());
    EXPECT_FALSE(m_fakes.account->Level(2)->isMaxLevel());
    // The last level returns itself rather than null, so a walk along nextLevel has to stop on
    // isMaxLevel.
    EXPECT_EQ(top->nextLevel(), top);
    // An unopened chest does not by itself make hasNoCanReceiveChest false, as the next check
    // shows.
    EXPECT_FALSE(top->chests()[0]->isOpen());
    EXPECT_TRUE(top->hasNoCanReceiveChest());
    EXPECT_TRUE(m_fakes.account->account.isLevelMax());
}

TEST_F(MainPlayerLevelDataTest, MissionsSortFinishedFirstAndTakenLast) {
    const auto level = At(1, 0, 1);
    m_fakes.missions->Set(901, MissionState::Done);
    m_fakes.missions->Set(903, MissionState::Finish);
    std::vector<std::int32_t> sorted;
    // The sorted list holds pointers to the missions, so sorting it leaves the order of
    // levelMissions alone.
    for (const auto* mission : level->sortedLevelMissions()) {
        sorted.push_back(mission->missionID());
    }
    // 903 is Finish, 902 has no entry and counts as None, and 901 is Done, which turns the row
    // order around.
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{903, 902, 901}));
    EXPECT_EQ(level->levelMissions()[0].missionID(), 901);             // the row order stays
    EXPECT_EQ(level->levelMissions()[1].state(), MissionState::None);  // unknown to the proxy
}

TEST_F(MainPlayerLevelDataTest, AMissionReadsTheProxysDataElseItsDefault) {
    const auto level = At(1, 0, 1);
    // The entry is added after the level was built, so the mission has to find it when it is read.
    m_fakes.missions->Set(903, MissionState::InProgress, 4);
    const MainPlayerLevelMission& held = level->levelMissions()[2];
    // Comparing addresses shows that the mission hands out the proxy's own object and not a copy.
    EXPECT_EQ(&held.missionData(), m_fakes.missions->GetMission(903));
    EXPECT_EQ(held.missionData().finishedCount(), 4);

    // The proxy does not hold 902: the default data of that id, with nothing done.
    const DailyMissionData& fallback = level->levelMissions()[1].missionData();
    EXPECT_EQ(fallback.id(), 902);
    EXPECT_EQ(fallback.finishedCount(), 0);
    EXPECT_EQ(fallback.missionStar(), 0);
    EXPECT_EQ(fallback.state(), MissionState::None);
    EXPECT_EQ(level->levelMissions()[1].sortWeigth(), 2.0f);

    // Once the proxy drops it the mission falls back to the default again.
    m_fakes.missions->missions.erase(903);
    // held was taken before the erase. It does not keep a pointer to the dropped entry, and its
    // default still carries the id 903.
    EXPECT_EQ(held.missionData().id(), 903);
    EXPECT_EQ(held.missionData().finishedCount(), 0);
}

TEST_F(MainPlayerLevelDataTest, MissingRowsAreReportedAndLeaveEmptyEntries) {
    MainPlayerLevelData missing;
    missing.SetData(9);
    // The lookup is reported exactly once, and the object stays usable with empty lists and zero
    // values.
    EXPECT_EQ(m_data.log().CountContaining("TablePlayerLevel is null id = 9 "), 1u);
    EXPECT_TRUE(missing.chests().empty());
    EXPECT_EQ(missing.levelUpExp(), 0);
    EXPECT_FALSE(missing.isMaxLevel());

    const auto level = At(1, 0, 2);
    // Id 77 keeps its place in the list with a null row, so a reader must check functionUnlock
    // before using it.
    ASSERT_EQ(level->functinUnlockList().size(), 2u);
    EXPECT_NE(level->functinUnlockList()[0].functionUnlock(), nullptr);
    EXPECT_EQ(level->functinUnlockList()[1].functionUnlock(), nullptr);
    EXPECT_EQ(m_data.log().CountContaining("TableFunctionUnlock is null id ==77"), 1u);

    // Masked columns read empty; tip goods columns of unequal length give no goods and a report.
    DataFixture::Load<config::TablePlayerLevel>(cols::kTablePlayerLevel,
                                                R"({"id": 5, "level": 5, "tipsGoodsBigType": [2]})");
    // Row 5 gives one big type but no small type and no amount, so the lengths are 1, 0 and 0.
    MainPlayerLevelData masked;
    masked.SetData(5);
    EXPECT_TRUE(masked.chests().empty());
    EXPECT_TRUE(masked.levelUpDesList().empty());
    EXPECT_TRUE(masked.unlockCollection().goods().empty());
    EXPECT_EQ(masked.image(), "");
    EXPECT_EQ(m_data.log().CountContaining("tip goods columns differ in length"), 1u);
}

// Inherits the loaded tables and fakes. The tests of the parent suite do not run again under this
// name.
class LockFunctionDataTest : public MainPlayerLevelDataTest {};

TEST_F(LockFunctionDataTest, ALevelConditionLocksBelowItsLevelAndAnnouncesTheOpeningOnce) {
    LockFunctionData lock;
    lock.SetData(12);
    m_fakes.account->Set(7, 9, 0);
    EXPECT_TRUE(lock.GetIsLocked());
    // ResetLockState stores the current answer, which isLocked returns. GetIsLocked works the
    // answer out from the account's level at the time of the call.
    lock.ResetLockState();
    EXPECT_TRUE(lock.isLocked());
    EXPECT_FALSE(lock.triggerUnlock());

    m_fakes.account->Set(7, 10, 0);
    // The condition value itself is enough: level 10 unlocks a function whose value is 10.
    EXPECT_FALSE(lock.GetIsLocked());
    // The stored state is still locked from level 9 while the current one is unlocked, and that
    // difference is the announcement. The next reset stores the unlocked state and ends it.
    EXPECT_TRUE(lock.triggerUnlock());
    EXPECT_TRUE(lock.triggerUnlock());  // until the next reset
    lock.ResetLockState();
    EXPECT_FALSE(lock.triggerUnlock());

    LockFunctionData other;
    other.SetData(13);
    LockFunctionData missing;
    missing.SetData(404);
    // Level 1 is below the 99 of function 13, so the level would lock it if the condition type
    // were not looked at. Id 404 has no row and counts as unlocked.
    m_fakes.account->Set(7, 1, 0);
    EXPECT_FALSE(other.GetIsLocked());  // only condition type 1 locks
    EXPECT_FALSE(missing.GetIsLocked());
}

TEST_F(LockFunctionDataTest, StaticLookUpsReadTheOwnAccountsLocksByConstant) {
    // The value of this constant is the id of the function whose lock isAccessoryLocked reads,
    // here 12.
    DataFixture::Load<config::TableConst>(cols::kTableConst, R"([7101, "accessory", "int", "12"])");
    m_fakes.account->Set(7, 1, 0);
    m_fakes.account->locks[12].SetData(12);
    // The account is at level 1, below the required 10, yet the answer is unlocked: the static
    // look-ups read the stored state, which ResetLockState fills in.
    EXPECT_FALSE(LockFunctionData::isAccessoryLocked());  // not evaluated yet
    m_fakes.account->locks[12].ResetLockState();
    EXPECT_TRUE(LockFunctionData::IsLocked(12));
    EXPECT_TRUE(LockFunctionData::isAccessoryLocked());
    EXPECT_TRUE(AccessoryFunctionLock().IsAccessoryLocked());
    // Function 13 has a table row, but the account holds no lock for it, and that reads as
    // unlocked.
    EXPECT_FALSE(LockFunctionData::IsLocked(13));  // no entry
}

}  // namespace
}  // namespace kestrow::data
