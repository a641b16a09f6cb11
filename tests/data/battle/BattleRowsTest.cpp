// The battle room tables and the battle, robot and season constants.
#include <gtest/gtest.h>

#include <string>

#include "config/constants/BattleRoomConfig.h"
#include "config/constants/RobotConfig.h"
#include "config/constants/SeasonConfig.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SharedRows.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::data {
namespace {

namespace columns = testing::columns;
using testing::DataFixture;

// Loads constant rows under the fixed four-column header. The rows are a comma-separated list
// without outer brackets, and a value is always written as a string, with the type column saying
// how it is to be parsed.
void LoadConstants(std::string_view rows) {
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])", rows);
}

class BattleRowsTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

// Each table is loaded twice from the same one-field row: once under its own header, which must
// succeed, and once under a header that is one column wider, which must be refused with a message
// naming the expected count.
TEST_F(BattleRowsTest, EachTableHasItsColumnCountAndRefusesAnother) {
    struct Case {
        std::string_view columns;
        int count;
        // A plain function pointer is enough because Load is static. It lets one loop run over
        // different row types.
        void (*load)(std::string_view columns, std::string_view rows);
    };
    const Case cases[] = {
        {columns::kTableRoomRule, 67, &DataFixture::Load<config::TableRoomRule>},
        {columns::kTableBattleModeTips, 3, &DataFixture::Load<config::TableBattleModeTips>},
        {columns::kTableMap, 8, &DataFixture::Load<config::TableMap>},
        {columns::kTableRespawnInfo, 4, &DataFixture::Load<config::TableRespawnInfo>},
        {columns::kTableDestructibleItem, 9, &DataFixture::Load<config::TableDestructibleItem>},
        {columns::kTableSkillBuff, 24, &DataFixture::Load<config::TableSkillBuff>},
        {columns::kTableSkillEffect, 12, &DataFixture::Load<config::TableSkillEffect>},
        {columns::kTableSkillEffectClampValue, 4, &DataFixture::Load<config::TableSkillEffectClampValue>},
        {columns::kTableBattleScore, 9, &DataFixture::Load<config::TableBattleScore>},
    };
    for (const Case& c : cases) {
        // The row gives only its id, so the remaining cells are masked. The count labels a
        // failure, but 4 and 9 each belong to two tables, so it does not always single one out.
        EXPECT_NO_THROW(c.load(c.columns, R"({"id": 1})")) << c.count;
        // One column more than the row reads: the asset is not of this table.
        std::string wider(c.columns);
        // Inserting before the last bracket puts the new column at the end and leaves the order of
        // the real ones untouched.
        wider.insert(wider.rfind(']'), R"(, "extra:int")");
        try {
            c.load(wider, R"({"id": 1})");
            // Reached only when the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "a table of " << c.count + 1 << " columns loaded";
        } catch (const config::TableLoadError& e) {
            // Checks the count in the message too, so an error thrown for some other reason does
            // not pass for the column check.
            EXPECT_NE(std::string(e.what()).find("Script Column count is " + std::to_string(c.count)),
                      std::string::npos)
                << e.what();
        }
    }
}

// A row may be an object, which names its cells and leaves the others masked, or an array, which
// gives every cell in column order. Both forms are loaded here, and the checks lean on late
// columns because a misread cell would shift the ones after it.
TEST_F(BattleRowsTest, CellsReadInColumnOrderAndMaskedCellsReadEmpty) {
    DataFixture::Load<config::TableRoomRule>(columns::kTableRoomRule, R"(
        {"id": 3, "mapID": 7, "modeID": 2, "nameID": "MODE_KILL", "maxKills": 30, "time": 300,
         "unlockConflictTime": [20, 40], "AreaZoneInfo": [[1, 2, 3], [4, 5, 6], [0, 0, 1], [0, 1, 0], [1, 0, 0]],
         "fixedDropId": [9], "fixedDropPos": [[1, 0, 1]], "battleModeTips": [11, 12],
         "battleMapMarkerPosition": [[10, 20]], "battleResultPlayerDirection": [[0, 90, 0]],
         "battleResultCameraPosition": [1, 2, 3], "joinMinPlayerLevel": 5},
        {"id": 4})");
    const auto rule = config::TableRoomRule::Get(3);
    // Stops the test here if the row is missing, since the lines below dereference it.
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->mapID, 7);
    EXPECT_EQ(rule->modeID, 2);
    EXPECT_EQ(rule->maxKills, 30);
    EXPECT_EQ(rule->unlockConflictTime, (std::vector<std::int32_t>{20, 40}));
    ASSERT_EQ(rule->AreaZoneInfo.size(), 5u);
    // Nested arrays become vectors: entry 1 is [4, 5, 6], so its y is 5.
    EXPECT_EQ(rule->AreaZoneInfo[1].y, 5.0f);
    EXPECT_EQ(rule->fixedDropPos.size(), 1u);
    EXPECT_EQ(rule->battleModeTips, (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(rule->battleMapMarkerPosition.at(0).y, 20.0f);
    EXPECT_EQ(rule->battleResultPlayerDirection.at(0).y, 90.0f);
    EXPECT_EQ(rule->battleResultCameraPosition.z, 3.0f);
    EXPECT_EQ(rule->joinMinPlayerLevel, 5);  // the last column, so every cell before it was consumed

    // Row 4 has only an id. Its numbers read 0, its lists and strings are empty, and its vectors
    // are zero.
    const auto bare = config::TableRoomRule::Get(4);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->maxKills, 0);
    EXPECT_TRUE(bare->fixedDropId.empty());
    EXPECT_TRUE(bare->AreaZoneInfo.empty());
    EXPECT_EQ(bare->nameID, "");
    EXPECT_EQ(bare->BattleTeachZoneInfo.x, 0.0f);

    // The array needs one value for each of the eight columns. The last is isOpen, so reading 1
    // there shows that the seven before it were consumed.
    DataFixture::Load<config::TableMap>(
        columns::kTableMap, R"([7, "Map_Harbour", "bg_harbour", "MAP_7", 1.5, [1, 2], "img", 1])");
    DataFixture::Load<config::TableDestructibleItem>(
        columns::kTableDestructibleItem, R"([2, "crate", "CRATE", 100, 50, 5, 0.75, 0, [1, 2, 3]])");
    EXPECT_EQ(config::TableMap::Get(7)->name, "Map_Harbour");
    EXPECT_EQ(config::TableMap::Get(7)->isOpen, 1);
    EXPECT_FLOAT_EQ(config::TableDestructibleItem::Get(2)->modelRadius, 0.75f);
    // The vector is the last of nine cells, and its z is the last number in the row.
    EXPECT_EQ(config::TableDestructibleItem::Get(2)->modelPos.z, 3.0f);
    DataFixture::Load<config::TableBattleScore>(
        columns::kTableBattleScore, R"([4, "BATTLE_SCORE_MULTI_KILL", [50, 100], 1, 1, 0, 0, 0, 9])");
    EXPECT_EQ(config::TableBattleScore::Get(4)->name, "BATTLE_SCORE_MULTI_KILL");
    EXPECT_EQ(config::TableBattleScore::Get(4)->score, (std::vector<std::int32_t>{50, 100}));
    EXPECT_EQ(config::TableBattleScore::Get(4)->itemID, 9);  // the last column
    // Covers all the loads of this test: neither the masked cells nor the full rows caused a log
    // line.
    EXPECT_TRUE(m_data.log().lines.empty());
}

// A setting is parsed at its first successful read and kept from then on. The getters therefore
// have to run before the second load: one first called after it would see the new rows.
TEST_F(BattleRowsTest, FacadesReadTheirRowsOnceAndKeepThemAcrossAReload) {
    LoadConstants(R"([5014, "reviveTime", "int", "5000"], [5016, "weaponModeDropIds", "int[]", "3,-4"],
                     [5028, "assaultSpeed", "float", "7.5"], [13001, "StrategicMax", "float", "0.25"],
                     [13016, "NoReturnWayPointNum", "int", "4"], [4052, "maxSeasonDanID", "int", "12"],
                     [4002, "winningStreakExploit", "int[]", "1,2,3"], [4039, "mvpExtraExp", "float", "1.5"])");
    EXPECT_EQ(config::BattleRoomConfig::reviveTime(), 5000);
    // The list is split at the commas, and a negative entry keeps its sign.
    EXPECT_EQ(config::BattleRoomConfig::weaponModeDropIds(), (std::vector<std::int32_t>{3, -4}));
    EXPECT_FLOAT_EQ(config::BattleRoomConfig::assaultSpeed(), 7.5f);
    EXPECT_FLOAT_EQ(config::RobotConfig::StrategicMax(), 0.25f);
    EXPECT_EQ(config::RobotConfig::NoReturnWayPointNum(), 4);
    EXPECT_EQ(config::SeasonConfig::maxSeasonDanID(), 12);
    EXPECT_EQ(config::SeasonConfig::winningStreakExploit(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FLOAT_EQ(config::SeasonConfig::mvpExtraExp(), 1.5f);

    // Both rows now hold other values, 1 and 2, so getting 5000 and 12 again shows that the table
    // was not read a second time.
    LoadConstants(R"([5014, "reviveTime", "int", "1"], [4052, "maxSeasonDanID", "int", "2"])");
    EXPECT_EQ(config::BattleRoomConfig::reviveTime(), 5000);
    EXPECT_EQ(config::SeasonConfig::maxSeasonDanID(), 12);
    EXPECT_TRUE(m_data.log().lines.empty());
}

// A failed read returns 0 and is not kept, unlike a good one, so the setting recovers once its row
// is right.
TEST_F(BattleRowsTest, ABadSeasonValueIsReportedAndReadAgainOnceTheRowIsGood) {
    LoadConstants(R"([4001, "baseExploit", "int", "ten"], [4008, "exploitMax", "int", "50"])");
    // Opened after the load, so the capture holds what the getters report and nothing from loading
    // the table.
    kestrow::testing::LogCapture log;
    EXPECT_EQ(config::SeasonConfig::baseExploit(), 0);
    // The repeated call is deliberate: the count of 1 below shows that a failure is reported once
    // and not at every read.
    EXPECT_EQ(config::SeasonConfig::baseExploit(), 0);
    // The other settings are unaffected by the one that failed.
    EXPECT_EQ(config::SeasonConfig::exploitMax(), 50);
    EXPECT_EQ(config::SeasonConfig::squadSize(), 0);  // no row
    EXPECT_EQ(log.CountContaining("SeasonConfig.baseExploit (id 4001)"), 1u);
    // A missing row is treated like a bad value: it reads 0 and leaves one report naming the
    // setting and its id.
    EXPECT_EQ(log.CountContaining("SeasonConfig.squadSize (id 4028)"), 1u);
    LoadConstants(R"([4001, "baseExploit", "int", "10"])");
    EXPECT_EQ(config::SeasonConfig::baseExploit(), 10);
}

// The next dan is the given one plus 1, capped at maxSeasonDanID. With a top of 5, 4 gives 5 and 5
// stays 5, while 9, already beyond the top, is brought back to 5.
TEST_F(BattleRowsTest, TheTopDanIsItsOwnNextDan) {
    LoadConstants(R"([4052, "maxSeasonDanID", "int", "5"])");
    for (const auto& [dan, next] : {std::pair{1, 2}, std::pair{4, 5}, std::pair{5, 5}, std::pair{9, 5}}) {
        EXPECT_EQ(config::SeasonConfig::NextDanId(dan), next) << dan;
    }
}

}  // namespace
}  // namespace kestrow::data
