// Loading a set of generated tables totalling about 20 MB, next to a plain read of the same
// files: the content folder's read against one read per file, parsing the bytes already in
// memory, and the whole load (content folder read and parse), so the ratios show what each
// step costs on top of reading the bytes. Heap allocations per round stand beside the times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "framework/registry/GameFacade.h"
#include "tests/support/CountingAllocator.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow::config;

// A typical wide row: keys, numbers, texts and lists.
struct BenchRow : TableManager::Data<BenchRow> {
    static constexpr std::string_view kName = "BenchRow";
    std::int32_t id = 0;
    std::string name;
    std::string description;
    float attack = 0;
    float range = 0;
    bool enabled = false;
    std::vector<std::int32_t> levels;
    std::vector<float> curve;
    Vector3 offset;
    Color tint;
    std::vector<std::string> tags;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        id = FormatHelper::Getint(mask, 0, reader);
        name = FormatHelper::Getstring(mask, 1, reader);
        description = FormatHelper::Getstring(mask, 2, reader);
        attack = FormatHelper::Getfloat(mask, 3, reader);
        range = FormatHelper::Getfloat(mask, 4, reader);
        enabled = FormatHelper::Getbool(mask, 5, reader);
        levels = FormatHelper::GetArrayint(mask, 6, reader);
        curve = FormatHelper::GetArrayfloat(mask, 7, reader);
        offset = FormatHelper::Getvector3(mask, 8, reader);
        tint = FormatHelper::Getcolor(mask, 9, reader);
        tags = FormatHelper::GetArraystring(mask, 10, reader);
    }
};

constexpr int kTables = 20;
constexpr int kRowsPerTable = 3300;

std::vector<std::uint8_t> MakeTable(int table) {
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 0; r < kRowsPerTable; ++r) {
        const int id = table * kRowsPerTable + r;
        nlohmann::json levels = nlohmann::json::array();
        nlohmann::json curve = nlohmann::json::array();
        for (int i = 0; i < 16; ++i) {
            levels.push_back(id + i);
            curve.push_back(i * 0.25);
        }
        rows.push_back(
            {id,
             "ITEM_NAME_" + std::to_string(id),
             std::string(84, 'd') + "\u7269\u54c1\u8bf4\u660e" + std::to_string(id),  // some CJK text
             12.5 + r,
             30.0,
             r % 2 == 0,
             levels,
             curve,
             {1, 2, 3},
             "FF8000",
             {"tag_a", "tag_b", "tag_c"}});
    }
    return kestrow::tools::WriteTable(
        {{"columns",
          {"id:int", "name:string", "description:string", "attack:float", "range:float", "enabled:bool",
           "levels:int[]", "curve:float[]", "offset:vector3", "tint:color", "tags:string[]"}},
         {"rows", rows}});
}

// Written once per process into a temporary folder, which serves as a content folder.
struct TableFiles {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "kestrow_bench_config";
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> contents;
    std::size_t totalBytes = 0;

    TableFiles() {
        std::filesystem::create_directories(folder);
        for (int t = 0; t < kTables; ++t) {
            names.push_back("BenchTable" + std::to_string(t));
            contents.push_back(MakeTable(t));
            std::ofstream(folder / names.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(contents.back().data()),
                       static_cast<std::streamsize>(contents.back().size()));
            totalBytes += contents.back().size();
        }
    }
    ~TableFiles() { std::filesystem::remove_all(folder); }
};

// The run's registry, whose table manager holds the rows.
struct Tables {
    Tables() {
        kestrow::framework::GameFacade::CreateInstance();
        TableManager::CreateInstance();
    }
};

const TableFiles& Files() {
    static const Tables s_tables;
    static const TableFiles s_files;
    return s_files;
}

// The baseline: one read of the whole file into a buffer of its size.
std::vector<std::uint8_t> PlainRead(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return bytes;
}

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& counter) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Files().totalBytes));
    state.counters["MB"] = static_cast<double>(Files().totalBytes) / 1e6;
    state.counters["allocs"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
}

void BM_PlainRead(benchmark::State& state) {
    const TableFiles& files = Files();
    const kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        for (const auto& name : files.names) {
            std::vector<std::uint8_t> bytes = PlainRead(files.folder / name);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    Report(state, counter);
}

void BM_ContentFolderRead(benchmark::State& state) {
    const TableFiles& files = Files();
    const kestrow::engine::ContentFolder content(files.folder);
    const kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        for (const auto& name : files.names) {
            auto bytes = content.ReadBytes(name);
            benchmark::DoNotOptimize(bytes->data());
        }
    }
    Report(state, counter);
}

// The rows of the last round are freed outside the timing: a load at start-up has none.
void ClearRows(benchmark::State& state) {
    state.PauseTiming();
    BenchRow::SetManualClear(true);  // the tables share one row class
    BenchRow::Clear();
    state.ResumeTiming();
}

void BM_ParseTables(benchmark::State& state) {
    const TableFiles& files = Files();
    const kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        ClearRows(state);
        for (const auto& bytes : files.contents) {
            TableManager::LoadOneTableByContent<BenchRow>(bytes);
        }
        benchmark::DoNotOptimize(BenchRow::GetIntAll());
    }
    Report(state, counter);
    state.counters["rows"] = static_cast<double>(BenchRow::GetIntAll()->Count());
}

// What the client does: each table read through the content folder, then parsed.
void BM_LoadTables(benchmark::State& state) {
    const TableFiles& files = Files();
    const kestrow::engine::ContentFolder content(files.folder);
    const kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        ClearRows(state);
        for (const auto& name : files.names) {
            const auto bytes = content.ReadBytes(name);
            TableManager::LoadOneTableByContent<BenchRow>(*bytes);
        }
        benchmark::DoNotOptimize(BenchRow::GetIntAll());
    }
    Report(state, counter);
    state.counters["rows"] = static_cast<double>(BenchRow::GetIntAll()->Count());
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentFolderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

}  // namespace
