// Constants facades over the constants table. Each test has a table manager of its own, and
// with it the constants' caches.
#include <gtest/gtest.h>

#include <string>

#include "config/constants/CommonConfig.h"
#include "config/constants/ExploitDetailsName.h"
#include "config/constants/GameParamConfig.h"
#include "config/constants/LockConfig.h"
#include "config/constants/UIConfigExt.h"
#include "config/rows/SharedRows.h"
#include "tests/config/LogCapture.h"
#include "tests/support/ExpectColor.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::config {
namespace {

using testing::LogCapture;

// Loads a constants table of (id, value) rows, replacing the one loaded before.
void LoadConstants(const std::string& rows) {
    // The rows go between the brackets as they are, so they must be comma-separated JSON arrays
    // without a trailing comma; an empty string gives a table with no rows.
    TableManager::LoadOneTableByContent<TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [)" + rows + "]}"));
}

using kestrow::testing::ExpectColor;

class Constants : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so nothing cached by one test can satisfy a
    // read in the next.
    kestrow::testing::TableScope m_tables;
};

// Texts and arrays are shared references to the cache; everything else is a value.
static_assert(std::is_same_v<decltype(CommonConfig::fund()), std::int32_t>);
// decltype does not run the call, so these checks need no table.
static_assert(std::is_same_v<decltype(CommonConfig::friendBatteryRobotColor()), Color>);
static_assert(std::is_same_v<decltype(CommonConfig::chatKeyWords()), const std::string&>);
static_assert(std::is_same_v<decltype(UIConfigExt::gunRarityColor()), const std::vector<Color>&>);

TEST_F(Constants, EveryValueTypeReadsFromItsRow) {
    LoadConstants(R"(
        [1, "fund", "int", " 12 "], [94, "playerRadius", "float", "0.4"], [141, "optionAssist", "bool", "TRUE"],
        [82, "chatKeyWords", "string", "gm,admin"], [46, "friendBatteryRobotColor", "Color", "#FF8000"],
        [3, "professionid", "int[]", "1,2,3"], [91, "radarAttributesMax", "float[]", "100,50.5"],
        [90, "radarAttributes", "string[]", "a,,b"], [6049, "perceptionUIPosOffset", "Vector2", "3, -4"],
        [6120, "gunRarityColor", "Color[]", "ffffff,aa00ff80"], [7101, "accessory", "int", "12"],
        [7001, "lockHomeShop", "bool", "True"], [12003, "dragRotateFactorDist", "float", "0.5"],
        [10002, "KILL_EXPLOIT", "string", "EXPLOIT_KILL"], [10003, "WINNING_STREAK_EXPLOIT", "string"])");
    // Opened after the load, so the empty check at the end of the test is about the reads.
    LogCapture log;
    // The cell is " 12 ": blanks around a number are accepted.
    EXPECT_EQ(CommonConfig::fund(), 12);
    EXPECT_FLOAT_EQ(CommonConfig::playerRadius(), 0.4f);
    // Flags ignore case, as "TRUE" here and "True" for lockHomeShop show.
    EXPECT_TRUE(CommonConfig::optionAssist());
    EXPECT_EQ(CommonConfig::chatKeyWords(), "gm,admin");
    // Hex 80 is 128, hence 128/255 for green; six digits carry no alpha, which then reads as 1.
    ExpectColor(CommonConfig::friendBatteryRobotColor(), 1, 128.0f / 255.0f, 0, 1);
    EXPECT_EQ(CommonConfig::professionid(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(CommonConfig::radarAttributesMax(), (std::vector<float>{100.0f, 50.5f}));
    // The empty piece between the two commas is kept, so "a,,b" gives three entries.
    EXPECT_EQ(CommonConfig::radarAttributes(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(UIConfigExt::perceptionUIPosOffset().x, 3.0f);
    EXPECT_EQ(UIConfigExt::perceptionUIPosOffset().y, -4.0f);
    ASSERT_EQ(UIConfigExt::gunRarityColor().size(), 2u);
    // The second entry, aa00ff80, has no leading # and eight digits: aa is 170, 00 is 0, ff is 255
    // and the last pair, 80, is an alpha of 128/255.
    ExpectColor(UIConfigExt::gunRarityColor()[1], 170.0f / 255.0f, 0, 1, 128.0f / 255.0f);
    EXPECT_EQ(LockConfig::accessory(), 12);
    EXPECT_TRUE(LockConfig::lockHomeShop());
    EXPECT_EQ(GameParamConfig::dragRotateFactorDist(), 0.5f);
    EXPECT_EQ(ExploitDetailsName::KILL_EXPLOIT(), "EXPLOIT_KILL");
    // An absent value cell is the empty text, which a string constant accepts.
    EXPECT_EQ(ExploitDetailsName::WINNING_STREAK_EXPLOIT(), "");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Constants, AReadValueIsCachedAndShared) {
    LoadConstants(R"([2, "diamond", "int", "50"], [7, "equipLevel", "int[]", "5,10"])");
    EXPECT_EQ(CommonConfig::diamond(), 50);
    // Bound by reference on purpose: the checks after the reload need the address and contents of
    // the array from the first read.
    const std::vector<std::int32_t>& levels = CommonConfig::equipLevel();
    LoadConstants(R"([2, "diamond", "int", "99"], [7, "equipLevel", "int[]", "1"])");
    EXPECT_EQ(CommonConfig::diamond(), 50);
    // The same address shows that the second read returned the cached array and did not build an
    // equal one.
    EXPECT_EQ(&CommonConfig::equipLevel(), &levels);
    // Read through the reference taken before the reload: the cached array does not depend on the
    // table it was parsed from.
    EXPECT_EQ(levels, (std::vector<std::int32_t>{5, 10}));
}

TEST_F(Constants, AReadBeforeTheTableLoadsIsReportedOnceAndRetriedLater) {
    // The loaded flag used to be set before the lookup, so this read stuck at 0.0 for good.
    LoadConstants(R"([1, "fund", "int", "1"])");
    LogCapture log;
    // The table holds only id 1, so this read finds no row for id 95 and falls back to 0.
    EXPECT_EQ(CommonConfig::playerSavingStateTime(), 0.0f);
    EXPECT_EQ(CommonConfig::playerSavingStateTime(), 0.0f);
    EXPECT_EQ(log.CountContaining("CommonConfig.playerSavingStateTime (id 95)"), 1u);
    LoadConstants(R"([95, "playerSavingStateTime", "float", "3.5"])");
    // The fallback was not cached, so the row loaded since is found.
    EXPECT_EQ(CommonConfig::playerSavingStateTime(), 3.5f);
    // Still the one line from the first miss; the successful retry logs nothing.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(Constants, MalformedTextReadsAsTheDefaultAndIsReportedOnce) {
    LoadConstants(R"([10, "killScore", "int", "abc"], [7002, "lockHomeMission", "bool", "1"],
                     [87, "reviveTotalTime", "float", "1,5"])");
    LogCapture log;
    // Three rounds over three constants make nine reads, but each constant is reported once, so
    // three lines are expected below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CommonConfig::killScore(), 0);
        // The cell is "1": a flag takes the word true in any case, not a number.
        EXPECT_FALSE(LockConfig::lockHomeMission());
        EXPECT_EQ(CommonConfig::reviveTotalTime(), 0.0f);  // invariant: ',' is no decimal point
    }
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.CountContaining("CommonConfig.killScore (id 10): 'abc'"), 1u);
    EXPECT_EQ(log.CountContaining("LockConfig.lockHomeMission (id 7002)"), 1u);
    // Fixed data is picked up on a later read.
    LoadConstants(R"([10, "killScore", "int", "100"])");
    // Having been reported does not stop a constant from being parsed again: a failed read is not
    // cached, unlike the good values in AReadValueIsCachedAndShared.
    EXPECT_EQ(CommonConfig::killScore(), 100);
}

TEST_F(Constants, EmptyTextPerValueType) {
    LoadConstants(R"([13, "mutilKillScore", "int", ""], [142, "optionAutoFire", "bool", ""],
                     [151, "buttonConfigVersion", "string", ""], [47, "enemyBatteryRobotColor", "Color", ""],
                     [8, "consumableId", "int[]", ""], [104, "pickWeaponStarPos", "float[]", ""],
                     [6018, "lockPlayerHpBarPosOffset", "Vector2", ""], [6068, "perceptionBaseMargin", "float[]", ""])");
    LogCapture log;
    EXPECT_EQ(CommonConfig::mutilKillScore(), 0);
    EXPECT_FALSE(CommonConfig::optionAutoFire());
    // Counted here and again at the end, so the reads in between are shown to accept the empty
    // text silently.
    EXPECT_EQ(log.lines.size(), 2u);  // numbers and flags reject the empty text
    EXPECT_EQ(CommonConfig::buttonConfigVersion(), "");
    // Empty colour text reads as opaque black, alpha 1, whereas a missing row reads as
    // transparent, alpha 0.
    ExpectColor(CommonConfig::enemyBatteryRobotColor(), 0, 0, 0, 1);
    EXPECT_TRUE(CommonConfig::consumableId().empty());
    EXPECT_TRUE(CommonConfig::pickWeaponStarPos().empty());
    EXPECT_EQ(UIConfigExt::lockPlayerHpBarPosOffset().x, 0.0f);
    EXPECT_TRUE(UIConfigExt::perceptionBaseMargin().empty());
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(Constants, AMissingColourRowReadsTransparent) {
    // The table is loaded but has no rows, so the lookup itself fails; with no table manager at
    // all, nothing would be logged.
    LoadConstants("");
    LogCapture log;
    ExpectColor(UIConfigExt::teammateNameColor(), 0, 0, 0, 0);
    EXPECT_EQ(log.CountContaining("UIConfigExt.teammateNameColor (id 6033): no row"), 1u);
}

TEST_F(Constants, ALaterTableManagerReadsItsOwnConstants) {
    // The caches used to be process-wide: a value once read stayed for every later manager.
    LoadConstants(R"([4, "medal", "int", "7"], [152, "optionConfigVersion", "string", "old"])");
    // These first reads fill the old manager's caches; without them the later checks would pass
    // even if the caches were shared between managers.
    EXPECT_EQ(CommonConfig::medal(), 7);
    EXPECT_EQ(CommonConfig::optionConfigVersion(), "old");
    // The new manager starts without tables, so the constants have to be loaded again before the
    // next reads.
    TableManager::CreateInstance();  // replaces the manager, and its caches with it
    LoadConstants(R"([4, "medal", "int", "8"], [152, "optionConfigVersion", "string", "new"])");
    EXPECT_EQ(CommonConfig::medal(), 8);
    EXPECT_EQ(CommonConfig::optionConfigVersion(), "new");
}

// Plain TEST and not the fixture, whose table scope would supply a manager.
TEST(ConstantsWithoutTables, ReadTheDefaultWhileNoTableManagerLives) {
    LogCapture log;
    EXPECT_EQ(CommonConfig::medal(), 0);
    EXPECT_EQ(CommonConfig::optionConfigVersion(), "");
    // This accessor returns a reference, so even without a manager it needs an empty array to
    // refer to.
    EXPECT_TRUE(CommonConfig::equipLevel().empty());
    // Unlike a missing row, a missing manager is not reported.
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace kestrow::config
