// Loading a set of generated tables totalling about 20 MB, next to reading the same files
// into memory, so the ratio shows what parsing costs on top of the file reads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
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
        rows.push_back({id,
                        "ITEM_NAME_" + std::to_string(id),
                        std::string(96, 'd') + std::to_string(id),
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

// Written once per process into a temporary folder.
struct TableFiles {
    std::vector<std::filesystem::path> paths;
    std::size_t totalBytes = 0;

    TableFiles() {
        const auto dir = std::filesystem::temp_directory_path() / "kestrow_bench_config";
        std::filesystem::create_directories(dir);
        for (int t = 0; t < kTables; ++t) {
            const auto path = dir / ("BenchTable" + std::to_string(t));
            const std::vector<std::uint8_t> bytes = MakeTable(t);
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
            paths.push_back(path);
            totalBytes += bytes.size();
        }
    }
    ~TableFiles() {
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / "kestrow_bench_config");
    }
};

const TableFiles& Files() {
    static const TableFiles s_files;
    return s_files;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ReadFilesIntoMemory(benchmark::State& state) {
    const TableFiles& files = Files();
    for (auto _ : state) {
        for (const auto& path : files.paths) {
            std::vector<std::uint8_t> bytes = ReadFile(path);
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.totalBytes));
    state.counters["MB"] = static_cast<double>(files.totalBytes) / 1e6;
}

void BM_LoadTables(benchmark::State& state) {
    const TableFiles& files = Files();
    for (auto _ : state) {
        BenchRow::SetManualClear(true);  // the tables share one row class
        BenchRow::Clear();
        for (const auto& path : files.paths) {
            const std::vector<std::uint8_t> bytes = ReadFile(path);
            TableManager::LoadOneTableByContent<BenchRow>(bytes);
        }
        benchmark::DoNotOptimize(BenchRow::GetIntAll());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files.totalBytes));
    state.counters["rows"] = static_cast<double>(BenchRow::GetIntAll()->Count());
}

BENCHMARK(BM_ReadFilesIntoMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

}  // namespace
