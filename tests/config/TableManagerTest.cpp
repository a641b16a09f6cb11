// Loading the table list into row dictionaries, and what happens with bad tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "tests/config/TableTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TableScope.h"

namespace kestrow::config {
namespace {

using kestrow::testing::AllocationCounter;
using testing::MemoryTableLoader;

// Row classes of these tests only. Each test has a table manager of its own, so it starts
// from tables never loaded.
struct TestRowA : TableManager::Data<TestRowA> {
    // The name is matched against the lines of the name list, and load errors show it with
    // "Kestrow." in front.
    static constexpr std::string_view kName = "TestRowA";
    std::int32_t id = 0;
    std::string name;
    void Read(const BitArrayMask& mask, ByteReader& reader) { FormatHelper::ReadRow(mask, reader, id, name); }
};

struct TestRowB : TableManager::Data<TestRowB> {
    static constexpr std::string_view kName = "TestRowB";
    std::int32_t id = 0;
    std::string name;
    void Read(const BitArrayMask& mask, ByteReader& reader) { FormatHelper::ReadRow(mask, reader, id, name); }
};

// Left out of the Register calls in SetUp, so its lookups run against a table the manager has
// never seen.
struct TestRowNeverLoaded : TableManager::Data<TestRowNeverLoaded> {
    // Named as every row is, though no test loads it.
    [[maybe_unused]] static constexpr std::string_view kName = "TestRowNeverLoaded";
    std::int32_t id = 0;
    void Read(const BitArrayMask& mask, ByteReader& reader) { id = FormatHelper::Getint(mask, 0, reader); }
};

// The string id gives this table a string-keyed dictionary: rows are found with Get("CH") and
// GetStringAll, while GetIntAll answers null.
struct TestNamedRow : TableManager::Data<TestNamedRow> {
    static constexpr std::string_view kName = "TestNamedRow";
    std::string id;
    std::int32_t value = 0;
    void Read(const BitArrayMask& mask, ByteReader& reader) {
        id = FormatHelper::Getstring(mask, 0, reader);
        value = FormatHelper::Getint(mask, 1, reader);
    }
};

struct ThreeColumnRow : TableManager::Data<ThreeColumnRow> {
    static constexpr std::string_view kName = "ThreeColumnRow";
    std::int32_t id = 0;
    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // Checked before the first cell is read, so a table with another number of columns is
        // refused before a row is filled. The loader passes the mismatch on as a TableLoadError.
        AssureColumnCount(3);
        id = FormatHelper::Getint(mask, 0, reader);
    }
};

const char* const kTwoColumns = R"({"columns": ["id:int", "name:string"], "rows": [%ROWS%]})";

// Puts the rows into the two-column table text. Table("") gives "rows": [], a table without rows.
std::string Table(const std::string& rows) {
    std::string t = kTwoColumns;
    // 6 is the length of the placeholder %ROWS%, which has to change together with it.
    t.replace(t.find("%ROWS%"), 6, rows);
    return t;
}

class TableManagerTest : public ::testing::Test {
protected:
    // A name in the list loads only if its row class is registered, so this has to happen before
    // Init. LoadOneTableByContent takes the row class as its template argument and works without
    // registration, as ThreeColumnRow shows.
    void SetUp() override {
        TestRowA::SetManualClear(false);
        m_manager.Rows().Register<TestRowA>();
        m_manager.Rows().Register<TestRowB>();
        m_manager.Rows().Register<TestNamedRow>();
        m_manager.SetAssetLoader(m_loader);
    }

    std::shared_ptr<MemoryTableLoader> m_loader = std::make_shared<MemoryTableLoader>();
    // Must stay above m_manager: members are initialized in declaration order, and the reference
    // is taken from this object.
    kestrow::testing::TableScope m_tables;
    TableManager& m_manager = m_tables.tables();
};

TEST_F(TableManagerTest, LoadsEveryListedTableInFileRowOrder) {
    // Mixes CRLF ends, a blank line and spaces around a name; the blank line must not count as a
    // table and the spaces must not become part of the asset path.
    m_loader->AddText("xmlList", "TestRowA\r\n\r\n  TestNamedRow  \r\n");
    // The keys are out of numeric order so that the order check below can tell file order 3, 1, 2
    // from sorted order 1, 2, 3. The null cell of row 2 reads as an empty string.
    m_loader->AddTable("TestRowA", Table(R"([3, "c"], [1, "a"], [2, null])"));
    m_loader->AddTable("TestNamedRow",
                       R"({"columns": ["id:string", "value:int"], "rows": [["EN", 1], ["CH", 2]]})");
    m_manager.Init();

    ASSERT_TRUE(m_manager.IsReady());
    EXPECT_TRUE(m_manager.LoadErrors().empty());
    ASSERT_NE(TestRowA::Get(1), nullptr);
    EXPECT_EQ(TestRowA::Get(1)->name, "a");
    EXPECT_EQ(TestRowA::Get(2)->name, "");
    EXPECT_EQ(TestRowA::Get(9), nullptr);
    std::vector<int> order;
    for (const auto& [key, row] : *TestRowA::GetIntAll()) {
        order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(TestRowA::ColumnCount(), 2);
    EXPECT_EQ(TestNamedRow::Get("CH")->value, 2);
    EXPECT_EQ(TestNamedRow::GetIntAll(), nullptr);
    // Both tables are asked for in a single group, and each asset is released once its table has
    // been handled.
    EXPECT_EQ(m_loader->groups.at(0), (std::vector<std::string>{"xml/TestRowA", "xml/TestNamedRow"}));
    EXPECT_EQ(m_loader->released, (std::vector<std::string>{"xml/TestRowA", "xml/TestNamedRow"}));
}

TEST_F(TableManagerTest, PredicateLookupsScanInTableOrder) {
    m_loader->AddText("xmlList", "TestRowA");
    m_loader->AddTable("TestRowA", Table(R"([5, "x"], [4, "y"], [6, "y"])"));
    m_manager.Init();
    // Rows 4 and 6 are both named "y"; the scan stops at the first in file order, which is 4.
    EXPECT_EQ(TestRowA::Get([](const TestRowA& r) { return r.name == "y"; })->id, 4);
    EXPECT_EQ(
        TestRowA::Get(std::string("x"), [](const TestRowA& r, const std::string& n) { return r.name == n; })
            ->id,
        5);
    // The extra arguments are passed on to the predicate: 6 + 1 = 7 matches none of the ids 5, 4
    // and 6, so the answer is null.
    EXPECT_EQ(TestRowA::Get(6, 1, [](const TestRowA& r, int a, int b) { return r.id == a + b; }), nullptr);
}

TEST_F(TableManagerTest, AnUnknownTableNameIsReportedAndTheRestStillLoads) {
    // An unknown name used to stop the load with the ready flag never set.
    m_loader->AddText("xmlList", "TestRowA\nNoSuchTable\nTestRowB\nTestRowA\n");
    m_loader->AddTable("TestRowA", Table(R"([1, "a"])"));
    m_loader->AddTable("TestRowB", Table(R"([2, "b"])"));
    m_manager.Init();

    EXPECT_TRUE(m_manager.IsReady());
    EXPECT_EQ(TestRowB::Get(2)->name, "b");
    // One error is for the unknown name and one for the second TestRowA line; TestRowB, listed
    // between them, still loads.
    ASSERT_EQ(m_manager.LoadErrors().size(), 2u);
    EXPECT_NE(m_manager.LoadErrors()[0].find("Kestrow.NoSuchTable"), std::string::npos);
    EXPECT_NE(m_manager.LoadErrors()[1].find("listed twice"), std::string::npos);
}

TEST_F(TableManagerTest, AListedTableWhoseAssetCannotBeReadIsALoadErrorNamingIt) {
    m_loader->AddText("xmlList", "TestRowA\nTestRowB");
    // Only TestRowB gets an asset, so the load of TestRowA finds no bytes.
    m_loader->AddTable("TestRowB", Table(R"([2, "b"])"));
    m_manager.Init();
    EXPECT_TRUE(m_manager.IsReady());
    // ListFailed speaks of the name list alone. A table that cannot be read adds to LoadErrors,
    // and the manager still becomes ready.
    EXPECT_FALSE(m_manager.ListFailed());
    ASSERT_EQ(m_manager.LoadErrors().size(), 1u);
    EXPECT_EQ(m_manager.LoadErrors()[0], "table \"TestRowA\" cannot be read (xml/TestRowA); it is skipped");
    EXPECT_EQ(TestRowA::Get(1), nullptr);
    EXPECT_EQ(TestRowB::Get(2)->name, "b");
}

TEST_F(TableManagerTest, WithoutTheNameListNothingLoadsAndTheListFailsAtOnce) {
    // The loader holds nothing yet, so the name list itself is missing. Unlike a missing table,
    // this keeps the manager from becoming ready.
    m_manager.Init();
    EXPECT_FALSE(m_manager.IsReady());
    EXPECT_TRUE(m_manager.ListFailed());
    EXPECT_EQ(m_manager.LoadErrors().size(), 1u);
    // A later Init that finds the list starts afresh.
    m_loader->AddText("xmlList", "TestRowB");
    m_loader->AddTable("TestRowB", Table(R"([2, "b"])"));
    m_manager.Init();
    EXPECT_FALSE(m_manager.ListFailed());
    EXPECT_TRUE(m_manager.IsReady());
}

TEST_F(TableManagerTest, CorruptTablesAreReportedByNameRowAndColumn) {
    std::vector<std::uint8_t> good = tools::WriteTableText(Table(R"([1, "a"], [2, "bb"])"));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    // Drops the last byte of "bb". Rows and columns are counted from 0 in the messages, so the
    // second row's name is reported as row 1, column 1.
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> hugeRowCount = good;
    // The row count is the first four bytes, low byte first: 02 00 00 00 becomes 02 00 00 7F.
    hugeRowCount[3] = 0x7F;  // rowCount 0x7F000002
    std::vector<std::uint8_t> longString = good;
    longString.back() = 'b';
    // The bytes end with the string's length byte and then its two letters, so the length sits
    // three from the end.
    longString[longString.size() - 3] = 0x7F;                   // second row's string claims 127 bytes
    // One row, then the column count 01 01 00 00, which is 1 + 256 = 257.
    std::vector<std::uint8_t> wide = {1, 0, 0, 0, 1, 1, 0, 0};  // 257 columns
    // Four bytes of 0xFF are -1 as a signed 32-bit count.
    std::vector<std::uint8_t> negativeColumns = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {
        {"truncated", truncated, "[TestRowA] : row 1, column 1:"},
        {"row count past the bytes", hugeRowCount, "row count"},
        {"string past the end", longString, "[TestRowA] : row 1, column 1:"},
        {"too many columns", wide, "column count 257"},
        {"negative column count", negativeColumns, "column count -1"},
        {"three bytes", {1, 0, 0}, "[TestRowA] :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a manager of its own instead of m_manager, so rows and errors of one
        // case cannot reach the next. Row classes and loader must therefore be set up again here.
        TableManager& manager = TableManager::CreateInstance();  // the next case's replaces it
        manager.Rows().Register<TestRowA>();
        manager.Rows().Register<TestRowB>();
        auto loader = std::make_shared<MemoryTableLoader>();
        loader->AddText("xmlList", "TestRowA\nTestRowB");
        loader->AddBytes("xml/TestRowA", c.bytes);
        // TestRowB is listed after the corrupt table, so finding its row proves that the load went
        // on past the error.
        loader->AddTable("TestRowB", Table(R"([7, "ok"])"));
        manager.SetAssetLoader(loader);
        manager.Init();

        EXPECT_TRUE(manager.IsReady());
        EXPECT_EQ(TestRowB::Get(7)->name, "ok");
        ASSERT_EQ(manager.LoadErrors().size(), 1u);
        EXPECT_NE(manager.LoadErrors()[0].find("Kestrow.TestRowA"), std::string::npos)
            << manager.LoadErrors()[0];
        EXPECT_NE(manager.LoadErrors()[0].find(c.expected), std::string::npos) << manager.LoadErrors()[0];
    }
}

TEST_F(TableManagerTest, RowsBeforeAnErrorStayStored) {
    std::vector<std::uint8_t> bytes = tools::WriteTableText(Table(R"([1, "a"], [2, "bb"])"));
    bytes.pop_back();
    // A direct load throws, where Init would catch the error and put it in LoadErrors. Rows are
    // stored as they are read, so row 1 is already in the table when the shortened row 2 fails.
    EXPECT_THROW(TableManager::LoadOneTableByContent<TestRowA>(bytes), TableLoadError);
    EXPECT_NE(TestRowA::Get(1), nullptr);
    EXPECT_EQ(TestRowA::Get(2), nullptr);
}

TEST_F(TableManagerTest, EmptyTableIsValidAndNotNull) {
    const std::vector<std::uint8_t> empty = tools::WriteTableText(Table(""));
    // With no rows the writer puts down the four-byte row count and nothing more, not even a
    // column count. That is why ColumnCount is 0 although the text names two columns.
    ASSERT_EQ(empty, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    TableManager::LoadOneTableByContent<TestRowB>(empty);
    ASSERT_NE(TestRowB::GetIntAll(), nullptr);
    EXPECT_EQ(TestRowB::GetIntAll()->Count(), 0u);
    EXPECT_EQ(TestRowB::ColumnCount(), 0);
}

TEST_F(TableManagerTest, RowsWithoutColumnsAreOneAllDefaultRowHoweverManyThereAre) {
    // Rows of no columns hold no bytes: each is the all-default row under the default key.
    const std::vector<std::uint8_t> threeRows = {3, 0, 0, 0, 0, 0, 0, 0};
    // Claims 0x7FFFFFFF rows, or 2147483647, in only eight bytes. The row count cannot be checked
    // against the remaining bytes when a row takes none, so the load must not do work for each
    // claimed row.
    const std::vector<std::uint8_t> mostRows = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    for (const auto& bytes : {threeRows, mostRows}) {
        TableManager::LoadOneTableByContent<TestRowB>(bytes);
        ASSERT_EQ(TestRowB::GetIntAll()->Count(), 1u);
        EXPECT_EQ(TestRowB::Get(0)->name, "");
        EXPECT_EQ(TestRowB::ColumnCount(), 0);
        TableManager::LoadOneTableByContent<TestNamedRow>(bytes);
        ASSERT_EQ(TestNamedRow::GetStringAll()->Count(), 1u);
        EXPECT_EQ(TestNamedRow::Get("")->value, 0);
    }
    // A row class that needs its columns still refuses the table.
    try {
        // AssureColumnCount(3) inside Read meets a column count of 0, so even a table whose rows
        // hold no bytes has to reach Read at least once.
        TableManager::LoadOneTableByContent<ThreeColumnRow>(mostRows);
        ADD_FAILURE() << "a row class of three columns took a table of none";
    } catch (const TableLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Asset Column Count is 0"), std::string::npos) << e.what();
    }
}

TEST_F(TableManagerTest, ALaterRowWithTheSameKeyWinsAtTheEarlierPlace) {
    TableManager::LoadOneTableByContent<TestRowA>(
        tools::WriteTableText(Table(R"([1, "a"], [2, "b"], [1, "c"])")));
    EXPECT_EQ(TestRowA::Get(1)->name, "c");
    // The third row replaces the value under key 1 but does not move it: the order stays 1, 2 and
    // the count is 2, not 3.
    EXPECT_EQ(TestRowA::GetIntAll()->begin()->first, 1);
    EXPECT_EQ(TestRowA::GetIntAll()->Count(), 2u);
}

TEST_F(TableManagerTest, ManualClearAddsToTheRowsPresent) {
    const auto first = tools::WriteTableText(Table(R"([1, "a"], [2, "b"])"));
    const auto second = tools::WriteTableText(Table(R"([2, "B"], [3, "c"])"));
    TableManager::LoadOneTableByContent<TestRowA>(first);
    // Holds shared ownership of the row, which the last check of this test relies on after the
    // table has dropped it.
    const auto kept = TestRowA::Get(1);
    // With manual clear on, a load keeps the rows present and merges by key: 1 and 2 plus 2 and 3
    // gives three rows, with key 2 taken from the later table.
    TestRowA::SetManualClear(true);
    TableManager::LoadOneTableByContent<TestRowA>(second);
    EXPECT_EQ(TestRowA::GetIntAll()->Count(), 3u);
    EXPECT_EQ(TestRowA::Get(2)->name, "B");
    // Back to the default, a load empties the table first, so only keys 2 and 3 remain.
    TestRowA::SetManualClear(false);
    TableManager::LoadOneTableByContent<TestRowA>(second);
    EXPECT_EQ(TestRowA::GetIntAll()->Count(), 2u);
    EXPECT_EQ(TestRowA::Get(1), nullptr);
    EXPECT_EQ(kept->name, "a");  // a held row outlives the reload
}

TEST_F(TableManagerTest, RowsComeInBlocksThatLiveAsLongAsAnyOfTheirRows) {
    std::string rows;
    for (int i = 0; i < 200; ++i) {
        rows += (i > 0 ? ", [" : "[") + std::to_string(i) + ", \"r" + std::to_string(i) + "\"]";
    }
    const auto bytes = tools::WriteTableText(Table(rows));
    // Created after the table bytes are built, so the count covers the load and not the making of
    // its input.
    const AllocationCounter counter;
    TableManager::LoadOneTableByContent<TestRowA>(bytes);
    // Short texts need no storage of their own: what is left is a few blocks of rows and the
    // dictionary, sized once for the row count.
    EXPECT_LE(counter.Count(), 8);
    // Keys were written as 0 to 199 in order, so the loop also proves that rows split over several
    // blocks are still walked in file order.
    int expected = 0;
    for (const auto& [key, row] : *TestRowA::GetIntAll()) {
        EXPECT_EQ(key, expected);
        EXPECT_EQ(row->name, "r" + std::to_string(expected));
        ++expected;
    }
    EXPECT_EQ(expected, 200);
    // Rows of the first and the last block, held across a reload.
    const auto first = TestRowA::Get(0);
    const auto last = TestRowA::Get(199);
    // The reload drops the old dictionary, and the two held pointers are then what keeps their
    // rows' blocks alive.
    TableManager::LoadOneTableByContent<TestRowA>(tools::WriteTableText(Table(R"([0, "new"])")));
    EXPECT_EQ(TestRowA::Get(0)->name, "new");
    EXPECT_EQ(first->name, "r0");
    EXPECT_EQ(last->name, "r199");
}

TEST_F(TableManagerTest, NeverLoadedTablesAnswerEmpty) {
    EXPECT_EQ(TestRowNeverLoaded::Get(5), nullptr);
    EXPECT_EQ(TestRowNeverLoaded::GetIntAll(), nullptr);
    EXPECT_EQ(TestRowNeverLoaded::Get([](const TestRowNeverLoaded&) { return true; }), nullptr);
}

TEST_F(TableManagerTest, AssureColumnCountNamesBothCounts) {
    // The single row gives one cell for four columns. The column count comes from the table's
    // columns, not from how many cells a row fills.
    TableManager::LoadOneTableByContent<TestRowB>(
        tools::WriteTableText(R"({"columns": ["id:int", "a:int", "b:int", "c:int"], "rows": [[1]]})"));
    try {
        // A fresh row object is enough: the count compared belongs to the loaded table, not to the
        // row. The table's 4 columns against the 3 asked for make the message.
        TestRowB().AssureColumnCount(3);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "TestRowB : Script Column count is 3 while Asset Column Count is 4");
    }
}

TEST_F(TableManagerTest, ALoaderCallingBackAfterTheManagerIsGoneIsIgnored) {
    auto loader = std::make_shared<MemoryTableLoader>();
    loader->SetDeferred(true);
    loader->AddText("xmlList", "TestRowA");
    {
        // The inner scope destroys the manager while its name list request is still queued in the
        // loader, which outlives it.
        TableManager manager;
        manager.SetAssetLoader(loader);
        manager.Init();
    }
    loader->Flush();  // must not touch the destroyed manager
    SUCCEED();
}

TEST_F(TableManagerTest, AnAsynchronousLoaderFinishesInALaterFrame) {
    m_loader->SetDeferred(true);
    m_loader->AddText("xmlList", "TestRowA");
    m_loader->AddTable("TestRowA", Table(R"([1, "a"])"));
    // Only queues the request for the name list. Its callback then asks for the table group, so
    // two flushes are needed before the manager is ready.
    m_manager.Init();
    EXPECT_FALSE(m_manager.IsReady());
    m_loader->Flush();  // the name list
    EXPECT_FALSE(m_manager.IsReady());
    m_loader->Flush();  // the group
    EXPECT_TRUE(m_manager.IsReady());
    EXPECT_EQ(TestRowA::Get(1)->name, "a");
}

TEST(TableManagerLifetime, WithoutAManagerTablesReadEmptyAndLoadsAreRefused) {
    // This test has no fixture, so no manager should exist; a live one left by another test would
    // make the checks below meaningless.
    ASSERT_EQ(TableManager::instance(), nullptr);
    TestRowA::SetManualClear(true);  // nowhere to keep it: ignored
    TestRowA::Clear();
    EXPECT_EQ(TestRowA::Get(1), nullptr);
    EXPECT_EQ(TestRowA::GetIntAll(), nullptr);
    EXPECT_EQ(TestNamedRow::Get("x"), nullptr);
    EXPECT_EQ(TestRowA::ColumnCount(), 0);
    EXPECT_FALSE(TestRowA::ManualClear());
    try {
        // Reads without a manager quietly answer empty, but a load would lose its rows, so it is
        // refused with an error.
        TableManager::LoadOneTableByContent<TestRowA>(tools::WriteTableText(Table(R"([1, "a"])")));
        ADD_FAILURE() << "a table loaded with no manager to hold it";
    } catch (const TableLoadError& e) {
        EXPECT_STREQ(e.what(), "Kestrow.TestRowA: no table manager is live; nothing was loaded");
    }
}

TEST(TableManagerLifetime, HeldRowsOutliveTheManagerAndTheNextOneStartsEmpty) {
    // Declared outside the scope so that the row pointer is still held once the manager has been
    // destroyed.
    TestRowA::RowPtr held;
    {
        kestrow::testing::TableScope tables;
        // The flag is kept by the manager, not by the row class, so the next manager starts with
        // it off again.
        TestRowA::SetManualClear(true);
        TableManager::LoadOneTableByContent<TestRowA>(tools::WriteTableText(Table(R"([1, "a"], [2, "b"])")));
        held = TestRowA::Get(2);
    }
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->name, "b");
    kestrow::testing::TableScope next;
    EXPECT_EQ(TestRowA::Get(1), nullptr);
    EXPECT_FALSE(TestRowA::ManualClear());
    TableManager::LoadOneTableByContent<TestRowA>(tools::WriteTableText(Table(R"([3, "c"])")));
    EXPECT_EQ(TestRowA::GetIntAll()->Count(), 1u);
}

TEST(SharedRows, TextCellsTurnBackslashNIntoLineFeeds) {
    kestrow::testing::TableScope tables;
    TableManager::LoadOneTableByContent<TextData>(tools::WriteTableText(
        R"({"columns": ["id:string", "n:int", "text:string"], "rows": [["A", 1, "one\\ntwo\\\\n"], ["B"]]})"));
    // JSON decoding turns the cell into one\ntwo\\n with literal backslashes. Each backslash
    // directly before an n then becomes a line feed together with it, so the first of the last two
    // backslashes stays. A doubled backslash is no escape.
    EXPECT_EQ(TextData::Get("A")->text, "one\ntwo\\\n");
    // Row B ends after its first cell, and the cells left out read as defaults.
    EXPECT_EQ(TextData::Get("B")->text, "");
    // The row class expects the middle column too, so a table of two columns is refused instead of
    // being read shifted.
    EXPECT_THROW(TableManager::LoadOneTableByContent<TextData>(tools::WriteTableText(
                     R"({"columns": ["id:string", "text:string"], "rows": [["A", "x"]]})")),
                 TableLoadError);
}

TEST(SharedRows, ResourceApproachSplitsModuleAndParameter) {
    struct Case {
        const char* approach;
        const char* module;
        const char* parameter;
    };
    // The split is at the first dot, so "A.b.c" gives "A" and "b.c". A dot in first place does not
    // split: ".x" stays whole as the module, with no parameter.
    const Case cases[] = {
        {"Shop.3", "Shop", "3"}, {"Shop", "Shop", ""}, {".x", ".x", ""}, {"A.b.c", "A", "b.c"}};
    for (const Case& c : cases) {
        TableResourceApproach row;
        row.approach = c.approach;
        EXPECT_EQ(row.ModuleAndParameter(), std::make_pair(std::string(c.module), std::string(c.parameter)));
    }
}

}  // namespace
}  // namespace kestrow::config
