// Tables parsed side by side end as the same rows and errors as tables read one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
#include "framework/util/DateTime.h"
#include "tests/config/TableTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/NumberedName.h"
#include "tests/support/TableScope.h"

namespace kestrow::config {
namespace {

using testing::MemoryTableLoader;

constexpr int kClasses = 10;

// Row classes 0..9; classes 8 and 9 need exactly four columns. Dates read the engine's clock.
template <int N>
struct ParallelRow : TableManager::Data<ParallelRow<N>> {
    static constexpr std::string_view kName = kestrow::testing::NumberedName<"ParallelRow", N>;
    std::int32_t id = 0;
    std::string name;
    std::vector<std::int32_t> levels;
    framework::DateTime when;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        if constexpr (N >= 8) {
            this->AssureColumnCount(4);
        }
        id = FormatHelper::Getint(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        levels = FormatHelper::GetArrayint(mask, 2, reader);
        when = FormatHelper::Getdatetime(mask, 3, reader);
    }
};

// `rows` rows over rows - 2 keys from `base` up (a few repeated keys: the later row wins).
std::string TableJson(int columns, int rows, int seed, int base = 0) {
    std::string json = R"({"columns": ["id:int", "name:string", "levels:int[]", "when:datetime")";
    if (columns == 5) {
        json += R"(, "extra:int")";
    }
    json += R"(], "rows": [)";
    for (int r = 0; r < rows; ++r) {
        const int id = base + (r * 3 + seed) % (rows - 2);
        json += (r > 0 ? ", [" : "[") + std::to_string(id) + ", \"row " + std::to_string(seed) + "." +
                std::to_string(r) + "\", [" + std::to_string(r) + ", " + std::to_string(seed) +
                "], \"2024-03-01T10:" + std::to_string(10 + r % 50) + ":00Z\"]";
    }
    return json + "]}";
}

// Everything a caller can see of one row class after a load.
struct ClassState {
    bool present = false;
    int columns = 0;
    std::vector<std::pair<std::int32_t, std::string>> rows;
    bool operator==(const ClassState&) const = default;
};

struct LoadState {
    std::vector<ClassState> classes;
    std::vector<std::string> errors;
};

template <int N>
ClassState StateOf() {
    ClassState state;
    const auto* all = ParallelRow<N>::GetIntAll();
    state.present = all != nullptr;
    state.columns = ParallelRow<N>::ColumnCount();
    if (all != nullptr) {
        for (const auto& [key, row] : *all) {
            std::string text = row->name;
            for (const std::int32_t level : row->levels) {
                text += "," + std::to_string(level);
            }
            text += "@" + std::to_string(row->when.Ticks());
            state.rows.emplace_back(key, std::move(text));
        }
    }
    return state;
}

template <int... N>
void RegisterAll(TableManager& manager, std::integer_sequence<int, N...>) {
    (manager.Rows().Register<ParallelRow<N>>(), ...);
}
template <int... N>
std::vector<ClassState> StatesOf(std::integer_sequence<int, N...>) {
    return {StateOf<N>()...};
}

// Loads the tables on `threads` threads into a manager of its own.
LoadState Load(unsigned threads) {
    kestrow::testing::TableScope scope;
    TableManager& manager = scope.tables();
    RegisterAll(manager, std::make_integer_sequence<int, kClasses>());
    auto loader = std::make_shared<MemoryTableLoader>();
    std::string list;
    for (int n = 0; n < kClasses; ++n) {
        const std::string name = "ParallelRow" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        list += name + "\n";
        std::vector<std::uint8_t> bytes =
            tools::WriteTableText(TableJson(n == 9 ? 5 : 4, 40 + 30 * n, n), name);
        if (n == 3) {
            bytes.resize(bytes.size() * 2 / 3);  // cut inside a row: the rows before it stay
        } else if (n == 5) {
            bytes.resize(6);  // cut inside the column count
        }
        loader->AddBytes("xml/" + name, std::move(bytes));
    }
    loader->AddText("xmlList", list);
    manager.SetAssetLoader(loader);
    manager.SetParseThreads(threads);
    // Rows loaded before: class 1 adds to them, class 2 has them replaced.
    ParallelRow<1>::SetManualClear(true);
    TableManager::LoadOneTableByContent<ParallelRow<1>>(tools::WriteTableText(TableJson(4, 12, 100, 1000)));
    TableManager::LoadOneTableByContent<ParallelRow<2>>(tools::WriteTableText(TableJson(4, 12, 200)));
    manager.Init();
    EXPECT_TRUE(manager.IsReady());
    return {StatesOf(std::make_integer_sequence<int, kClasses>()), manager.LoadErrors()};
}

TEST(ParallelTableLoad, SideBySideGivesTheRowsAndErrorsOfOneByOne) {
    kestrow::testing::EngineHarness harness;  // the clock dates are read with
    harness.clock().SetZoneOffset(std::chrono::minutes(60));
    const LoadState one = Load(1);
    // The fixture shows what it should: three refused tables, partial rows kept, merged rows.
    ASSERT_EQ(one.errors.size(), 3u);
    EXPECT_NE(one.errors[0].find("Kestrow.ParallelRow03: [ParallelRow03] : row "), std::string::npos)
        << one.errors[0];
    EXPECT_NE(one.errors[1].find("Kestrow.ParallelRow05: [ParallelRow05] :"), std::string::npos)
        << one.errors[1];
    EXPECT_NE(one.errors[2].find("Script Column count is 4 while Asset Column Count is 5"), std::string::npos)
        << one.errors[2];
    EXPECT_FALSE(one.classes[3].rows.empty());
    EXPECT_TRUE(one.classes[5].rows.empty());
    EXPECT_EQ(one.classes[9].columns, 5);
    EXPECT_EQ(one.classes[8].columns, 4);
    EXPECT_EQ(one.classes[1].rows.size(), 10u + 68u);  // the rows before and its own
    EXPECT_EQ(one.classes[2].rows.size(), 98u);        // its own only
    for (const unsigned threads : {2u, 4u, 16u}) {
        SCOPED_TRACE(threads);
        for (int round = 0; round < 3; ++round) {
            const LoadState many = Load(threads);
            EXPECT_EQ(many.errors, one.errors);
            for (int n = 0; n < kClasses; ++n) {
                EXPECT_EQ(many.classes[n], one.classes[n]) << "row class " << n;
            }
        }
    }
}

}  // namespace
}  // namespace kestrow::config
