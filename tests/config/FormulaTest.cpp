// Gun formulas over a fixed set of coefficients. Expected values were computed
// independently, rounding to single precision after every operation in the order written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "config/constants/FormulaCalculator.h"
#include "config/constants/FormulaConfig.h"
#include "config/rows/SharedRows.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::config {
namespace {

// Loads the same coefficient table before each test, because the formulas take their constants
// from table rows and not from their arguments. Changing a coefficient here changes the expected
// figures below.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* const coefficients[][2] = {
            {"1004", "0.7"}, {"1005", "0.3"},  {"1006", "5"},   {"1007", "50"},   {"1008", "1"},
            {"1009", "0.5"}, {"1010", "0.05"}, {"1011", "0.5"}, {"1012", "5"},    {"1013", "50"},
            {"1014", "0.8"}, {"1015", "0"},    {"1016", "1.5"}, {"1017", "1"},    {"1018", "5"},
            {"1019", "50"},  {"1020", "3"},    {"1021", "1.5"}, {"1022", "0.01"}, {"1041", "100"},
            {"1042", "0"},   {"1043", "100"},  {"1044", "0"},   {"1047", "100"},  {"1048", "0"},
            {"1049", "200"}, {"1050", "10"},   {"1051", "0.5"}, {"1052", "2"},    {"1053", "10"},
            {"1054", "1"},   {"1055", "0.1"},  {"1056", "0.2"}, {"1057", "0.3"},  {"1058", "0.4"},
            {"1059", "0.5"}, {"1060", "0.6"},  {"1061", "0.7"}, {"1062", "0.8"},  {"1063", "0.9"},
            {"1064", "0.8"}, {"1065", "0.7"},  {"1066", "0.6"}, {"1067", "0.5"},  {"1068", "0.4"},
            {"1069", "0.3"}, {"1070", "0.2"},  {"1071", "0.1"},
        };
        std::string rows;
        for (const auto& c : coefficients) {
            // Builds JSON rows such as [1004, "k", "float", "0.7"], with a comma before each row
            // but the first. The value stays quoted because its column is declared as a string.
            rows +=
                std::string(rows.empty() ? "" : ",") + "[" + c[0] + ", \"k\", \"float\", \"" + c[1] + "\"]";
        }
        TableManager::LoadOneTableByContent<TableConst>(tools::WriteTableText(
            R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [)" + rows +
            "]}"));
    }

    // Built with the fixture object, before SetUp runs, so the coefficients are loaded while this
    // scope is in place. GoogleTest makes a new fixture for each test, so no test sees the tables
    // of another.
    kestrow::testing::TableScope m_tables;
};

using FC = FormulaCalculator;

TEST_F(FormulaTest, LevelScaledRatiosInSinglePrecision) {
    // 0.7 + 0.3 * 33.3 / (33.3 + 5 * 7 + 50) is about 0.7844. The literals are hexadecimal and
    // compared exactly, so even a reordered operation that changes the last bit fails the test.
    EXPECT_EQ(FC::GetGunHitRatio(7, 33.3f), 0x1.91a2f2p-1f);
    // 0.05 + 0.5 * 17.7 / (17.7 + 5 * 12 + 50) is about 0.1193.
    EXPECT_EQ(FC::GetGunCritRatio(12, 17.7f), 0x1.e8aa54p-4f);
    // 1.5 + 250 / (250 + 5 * 3 + 50) is about 2.2937.
    EXPECT_EQ(FC::GetGunCritDamageRatio(3, 250.0f), 0x1.25965ap+1f);
    // No attribute value: the initial figure, within its bounds.
    EXPECT_EQ(FC::GetGunHitRatio(7, 0.0f), FormulaConfig::initialHit());
    EXPECT_EQ(FC::GetGunCritDamageRatio(1, 0.0f), 1.5f);
    // Below the bounds: exactly the bound (0.7 - 12 / 10).
    EXPECT_EQ(FC::GetGunHitRatio(0, -40.0f), 0.5f);
}

TEST_F(FormulaTest, PowerCapsTheHitRatioAtOne) {
    // The critical share gives 0.7 + 0.3 * 1.8 = 1.24, and 1.24 * 123.4 * 9.5 * 1.1 / 100 is about
    // 15.99. A hit ratio of 1.3 that was not capped would raise this to about 20.79.
    EXPECT_EQ(FC::GetGunPower(0.3f, 1.8f, 123.4f, 1.3f, 9.5f, 1.1f, 1.0f), 0x1.ffaf8p+3f);
    EXPECT_EQ(FC::GetGunPower(0.3f, 1.8f, 123.4f, 1.3f, 9.5f, 1.1f, 1.0f),
              FC::GetGunPower(0.3f, 1.8f, 123.4f, 1.0f, 9.5f, 1.1f, 1.0f));
    // No criticals: the critical damage does not matter; all criticals: it alone scales.
    EXPECT_EQ(FC::GetGunPower(0.0f, 7.0f, 100.0f, 1.0f, 2.0f, 1.0f, 1.0f),
              FC::GetGunPower(0.0f, 2.0f, 100.0f, 1.0f, 2.0f, 1.0f, 1.0f));
    // With a critical ratio of 1 the non-critical share is zero: 3 * 100 * 2 / 100 = 6.
    EXPECT_EQ(FC::GetGunPower(1.0f, 3.0f, 100.0f, 1.0f, 2.0f, 1.0f, 1.0f), 6.0f);
}

TEST_F(FormulaTest, AccuracyAndStability) {
    // Each argument has a different value, so mixing up two parameters is likely to show in the
    // result. The base figure, about 22.4, and the final one, about 12.8, come from the same
    // inputs.
    EXPECT_EQ(FC::GetGunBaseAccuracy(1.1f, 2.2f, 3.3f, 4.4f, 5.5f, 6.6f, 7.7f, 8.8f), 0x1.670a3ep+4f);
    EXPECT_EQ(FC::GetGunAccurary(1.1f, 2.2f, 3.3f, 4.4f, 5.5f, 6.6f, 7.7f, 8.8f), 0x1.9b213ap+3f);
    EXPECT_EQ(FC::GetGunBaseStability(0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f, 0.99f),
              0x1.d0a3dap+0f);
    EXPECT_EQ(FC::GetGunStability(0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, 0.88f, 0.99f),
              0x1.76ff2ap+3f);
    // Huge inputs drive the final figures to their upper bound of 100.
    EXPECT_EQ(FC::GetGunAccurary(1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f), 100.0f);
    EXPECT_EQ(FC::GetGunStability(1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f, 1e6f), 100.0f);
}

TEST_F(FormulaTest, ReloadSpeedByLoadingKind) {
    struct Case {
        float loadOnce, rechargeCD, magazine, expected;
    };
    // Per round the time is multiplied by the magazine: 200 / (2.5 * 30) is about 2.667. For a
    // whole magazine it is 200 / 2.5 = 80, and 200 / 0.7, about 286, is cut to 100. The -2 row
    // shows that not every negative value means a whole magazine.
    const Case cases[] = {
        {3.0f, 2.5f, 30.0f, 0x1.555556p+1f},  // per round: the 3 does not matter
        {1.0f, 2.5f, 30.0f, 0x1.555556p+1f},
        {-1.0f, 2.5f, 30.0f, 80.0f},  // whole magazine: capacity not used
        {-1.0f, 2.5f, 7.0f, 80.0f},
        {-1.0f, 0.7f, 30.0f, 100.0f},  // bounded
        {0.0f, 2.5f, 30.0f, 0.0f},     // neither kind: 0, no bounds
        {-2.0f, 2.5f, 30.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FC::GetGunReloadSpeed(c.loadOnce, c.rechargeCD, c.magazine), c.expected) << c.loadOnce;
    }
}

TEST_F(FormulaTest, ClampLetsNaNThrough) {
    // Comparisons with NaN are false, so neither bound applies. isnan is needed here because NaN
    // does not equal itself, and EXPECT_EQ would fail even on the right result.
    EXPECT_TRUE(std::isnan(FC::Clamp(NAN, 0.0f, 1.0f)));
    EXPECT_EQ(FC::Clamp(INFINITY, 0.0f, 1.0f), 1.0f);
}

}  // namespace
}  // namespace kestrow::config
