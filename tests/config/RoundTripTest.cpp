// Text -> table writer -> binary -> reader gives back the same values, for every cell type.
#include <gtest/gtest.h>

#include <chrono>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
#include "framework/util/DateTime.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::config {
namespace {

// A row with a field for each cell type the writer accepts. The two last columns have no field,
// standing in for data that the row class does not need.
struct AllCells : TableManager::Data<AllCells> {
    static constexpr std::string_view kName = "AllCells";

    std::int32_t id = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Vector2 v2;
    Vector3 v3;
    Color c;
    std::vector<std::int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<Vector2> v2s;
    std::vector<Vector3> v3s;
    std::vector<Color> colors;
    DateTime when;

    // The cells follow one another with no gaps or names, so the getters have to run in column
    // order, with indices matching the positions in kColumns. An absent cell consumes no bytes and
    // gives the default, which is why every getter takes the mask.
    void Read(const BitArrayMask& mask, ByteReader& reader) {
        id = FormatHelper::Getint(mask, 0, reader);
        f = FormatHelper::Getfloat(mask, 1, reader);
        b = FormatHelper::Getbool(mask, 2, reader);
        s = FormatHelper::Getstring(mask, 3, reader);
        v2 = FormatHelper::Getvector2(mask, 4, reader);
        v3 = FormatHelper::Getvector3(mask, 5, reader);
        c = FormatHelper::Getcolor(mask, 6, reader);
        ints = FormatHelper::GetArrayint(mask, 7, reader);
        floats = FormatHelper::GetArrayfloat(mask, 8, reader);
        strings = FormatHelper::GetArraystring(mask, 9, reader);
        v2s = FormatHelper::GetArrayVector2(mask, 10, reader);
        v3s = FormatHelper::GetArrayVector3(mask, 11, reader);
        colors = FormatHelper::GetArrayColor(mask, 12, reader);
        when = FormatHelper::Getdatetime(mask, 13, reader);
        // Columns the row does not use are still read, or the next row is misread.
        FormatHelper::Getint(mask, 14, reader);
        FormatHelper::Getstring(mask, 15, reader);
    }
};

// A fragment of a JSON object: the test adds the braces and the rows. Its order fixes the indices
// used in Read, from id at 0 to unused9 at 15.
constexpr const char* kColumns =
    R"("columns": ["id:int", "f:float", "b:bool", "s:string", "v2:vector2", "v3:vector3", "c:color",
                   "ints:int[]", "floats:float[]", "strings:string[]", "v2s:vector2[]", "v3s:vector3[]",
                   "colors:color[]", "when:datetime", "unused8:int", "unused9:string"])";

class RoundTripTest : public ::testing::Test {
protected:
    // Set before any table is loaded, because dates are converted while the row is read. With a
    // zero offset a missing conversion would go unnoticed.
    void SetUp() override { harness.clock().SetZoneOffset(std::chrono::minutes(120)); }

    // Declared before the tables, so it is built first and destroyed last, and the clock exists
    // for as long as the tables do.
    kestrow::testing::EngineHarness harness;
    kestrow::testing::TableScope tables;
};

TEST_F(RoundTripTest, EveryCellTypeComesBackUnchanged) {
    // A row may be an array, filled by position, or an object, filled by column name. Columns that
    // an object leaves out are marked absent in the mask.
    const std::string json = std::string("{") + kColumns + R"(, "rows": [
        [-2147483648, 0.1, true, "héllo\nwörld", [1.5, -2], [0, 0.25, 1e-3], "#FF000080",
         [1, -1, 2147483647], [0.5, -0.0, 3.4e38], ["", "a", "日本"], [[1, 2], [3, 4]], [[1, 2, 3]],
         ["00FF00", "FF0000FF", 16744448], "2024-03-01T10:30:00.5Z", 9, "tail"],
        {"id": 7, "s": ""},
        {"id": 8, "ints": [], "c": "000000"}
    ]})";
    TableManager::LoadOneTableByContent<AllCells>(tools::WriteTableText(json));
    // The count comes from the table, so it includes the two columns without a field.
    EXPECT_EQ(AllCells::ColumnCount(), 16);

    const auto row = AllCells::Get(INT32_MIN);
    ASSERT_NE(row, nullptr);
    // Exact equality holds because the text and the literal both round to the same nearest float.
    EXPECT_EQ(row->f, 0.1f);
    EXPECT_TRUE(row->b);
    EXPECT_EQ(row->s, "héllo\nwörld");
    EXPECT_EQ(row->v2.x, 1.5f);
    EXPECT_EQ(row->v2.y, -2.0f);
    EXPECT_EQ(row->v3.z, 1e-3f);
    EXPECT_EQ(row->c.r, 1.0f);
    EXPECT_EQ(row->c.a, 128.0f / 255.0f);
    EXPECT_EQ(row->ints, (std::vector<std::int32_t>{1, -1, 2147483647}));
    ASSERT_EQ(row->floats.size(), 3u);
    // -0.0 compares equal to 0.0, so a lost sign would show only in the sign bit.
    EXPECT_TRUE(std::signbit(row->floats[1]));
    EXPECT_EQ(row->floats[2], 3.4e38f);
    EXPECT_EQ(row->strings, (std::vector<std::string>{"", "a", "日本"}));
    // The sizes are asserted, not just expected, because the test must stop before it indexes into
    // a vector that is too short.
    ASSERT_EQ(row->v2s.size(), 2u);
    EXPECT_EQ(row->v2s[1].y, 4.0f);
    ASSERT_EQ(row->v3s.size(), 1u);
    EXPECT_EQ(row->v3s[0].z, 3.0f);
    ASSERT_EQ(row->colors.size(), 3u);
    EXPECT_EQ(row->colors[0].g, 1.0f);  // RRGGBB, alpha 1
    EXPECT_EQ(row->colors[0].a, 1.0f);
    EXPECT_EQ(row->colors[1].r, 1.0f);  // opaque red in the RRGGBBAA form
    EXPECT_EQ(row->colors[1].b, 0.0f);
    EXPECT_EQ(row->colors[2].g, 128.0f / 255.0f);  // raw 0x00FF8000: orange
    // Stored as UTC, read in the device's local time (two hours ahead here).
    EXPECT_EQ(row->when, framework::DateTime(2024, 3, 1, 12, 30, 0, 500));

    // This row follows the full one in the data. It is found under key 7 only if the row before
    // consumed all its bytes, the unused int and string included.
    const auto sparse = AllCells::Get(7);
    ASSERT_NE(sparse, nullptr);
    EXPECT_EQ(sparse->f, 0.0f);
    EXPECT_TRUE(sparse->ints.empty());
    // The mask keeps absent and black apart: alpha is 0 here, and 1 for the stored "000000" of row
    // 8.
    EXPECT_EQ(sparse->c.a, 0.0f);
    EXPECT_EQ(sparse->when, framework::DateTime());
    EXPECT_EQ(AllCells::Get(8)->c.a, 1.0f);  // present black RRGGBB
}

TEST(TableWriter, WritesTheExactLayout) {
    // 9 columns: two mask bytes; column 8 is bit 0 of the second byte.
    const auto bytes = tools::WriteTableText(
        R"({"columns": ["a:int","b:int","c:int","d:int","e:int","f:int","g:int","h:int","i:bool"],
            "rows": [{"a": 5, "i": true}, []]})");
    // Both counts are four-byte little-endian integers. In the first row only a and i are present,
    // so each mask byte is 0x01 and b to h take no space: two mask bytes, four for the int, one
    // for the bool.
    const std::vector<std::uint8_t> expected = {
        2,    0,    0, 0,                       // rows
        9,    0,    0, 0,                       // columns
        0x01, 0x01, 5, 0, 0, 0, 1, 0x00, 0x00,  // a row of absent cells is its mask only
    };
    EXPECT_EQ(bytes, expected);
}

TEST(TableWriter, RejectsTextItCannotWriteFaithfully) {
    // Each text has one fault, so the throw can be traced to it. Among them are an int one above
    // the 32-bit maximum, two cells for one column, a vector2 with one number, a cell for an
    // undeclared column, and JSON that breaks off. The unknown type "vector" is refused even
    // though the table has no rows.
    const char* const bad[] = {
        R"({"columns": ["c:color"], "rows": [["0000FF80"]]})",  // red 00 would read as RRGGBB
        R"({"columns": ["i:int"], "rows": [[2147483648]]})",
        R"({"columns": ["i:int"], "rows": [[1, 2]]})",
        R"({"columns": ["i:vector"], "rows": []})",
        R"({"columns": ["v:vector2"], "rows": [[[1]]]})",
        R"({"columns": ["i:int"], "rows": [{"j": 1}]})",
        R"({"columns": ["d:datetime"], "rows": [["2024-01-01"]]})",
        R"({"columns": [)",
    };
    for (const char* text : bad) {
        EXPECT_THROW(tools::WriteTableText(text), tools::TableWriteError) << text;
    }
}

}  // namespace
}  // namespace kestrow::config
