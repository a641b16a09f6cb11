// Loading a set of generated tables totalling about 20 MB, next to a plain read of the same
// files: the content folder's read against one read per file, parsing the bytes already in
// memory on one thread, and the whole load as the client runs it (the table manager's Init:
// the list, each table read through the content folder, the tables parsed on 1, 2, 4, 8 or
// all cores), so the ratios show what each step costs on top of reading the bytes. Each table
// has a row class of its own, as in the client. Heap allocations per round (of all threads for
// the load) stand beside the times, and the threads a load used.
//
// Two plain reads: one file at a time into a buffer freed before the next (the least a read can
// cost: a copy out of the page cache into memory already touched), and all files held at once,
// as the load holds them. The second and the load run twice: "heap", on whatever memory the
// allocator kept from the last round, and "fresh", where freed memory goes back to the system
// between rounds, so every page a round writes is a new one, as at start-up.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <algorithm>
#include <array>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "framework/registry/GameFacade.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/NumberedName.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow::config;

constexpr int kTables = 20;
constexpr int kRowsPerTable = 3300;

// A typical wide row: keys, numbers, texts and lists; one class per table.
template <int N>
struct BenchRow : TableManager::Data<BenchRow<N>> {
    static constexpr std::string_view kName = kestrow::testing::NumberedName<"BenchTable", N>;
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

template <int... N>
void RegisterRows(TableManager& manager, std::integer_sequence<int, N...>) {
    (manager.Rows().Register<BenchRow<N>>(), ...);
}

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

// Written once per process into the content folder of an engine of the benchmark's own,
// where the table manager's default loader finds them, with the list naming them all.
struct TableFiles {
    kestrow::testing::EngineHarness harness;
    std::filesystem::path folder = harness.contentDir() / "xml";
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> contents;
    std::size_t totalBytes = 0;

    TableFiles() {
        std::filesystem::create_directories(folder);
        std::string list;
        for (int t = 0; t < kTables; ++t) {
            names.push_back("BenchTable" + std::string(t < 10 ? "0" : "") + std::to_string(t));
            list += names.back() + "\n";
            contents.push_back(MakeTable(t));
            std::ofstream(folder / names.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(contents.back().data()),
                       static_cast<std::streamsize>(contents.back().size()));
            totalBytes += contents.back().size();
        }
        harness.WriteContent("xmlList", list);
    }
};

const TableFiles& Files() {
    static const TableFiles s_files;
    return s_files;
}

// The run's registry and a fresh table manager with the row classes registered: a load at
// start-up finds no rows. Made and taken down outside the timing.
class FreshTables {
public:
    explicit FreshTables(benchmark::State& state) : m_state(state) {
        if (kestrow::framework::GameFacade::instance() == nullptr) {
            kestrow::framework::GameFacade::CreateInstance();
        }
        Make();
    }
    ~FreshTables() { TableManager::DestoryInstance(); }

    TableManager& tables() { return *TableManager::instance(); }

    void Renew(bool freshMemory) {
        m_state.PauseTiming();
        Make();
        if (freshMemory) {
            malloc_trim(0);
        }
        m_state.ResumeTiming();
    }

private:
    static void Make() {
        TableManager& manager = TableManager::CreateInstance();  // the last round's rows go here
        RegisterRows(manager, std::make_integer_sequence<int, kTables>());
    }

    benchmark::State& m_state;
};

// The baseline: one read of the whole file into a buffer of its size.
std::vector<std::uint8_t> PlainRead(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return bytes;
}

// The rows of every table (all have the same count), or 0 when they did not load.
double RowsLoaded() {
    const auto* rows = BenchRow<0>::GetIntAll();
    return rows != nullptr ? static_cast<double>(rows->Count() * kTables) : 0.0;
}

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& counter) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Files().totalBytes));
    state.counters["MB"] = static_cast<double>(Files().totalBytes) / 1e6;
    state.counters["allocs"] = static_cast<double>(counter.Count()) / static_cast<double>(state.iterations());
}

enum Memory { kHeap = 0, kFresh = 1 };

const char* MemoryLabel(benchmark::State& state, int arg) {
    return state.range(arg) == kFresh ? "fresh" : "heap";
}

void BM_PlainReadEach(benchmark::State& state) {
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

// The argument is the memory state.
void BM_PlainReadAll(benchmark::State& state) {
    const TableFiles& files = Files();
    const bool fresh = state.range(0) == kFresh;
    const kestrow::testing::AllocationCounter counter;
    std::vector<std::vector<std::uint8_t>> held;
    for (auto _ : state) {
        for (const auto& name : files.names) {
            held.push_back(PlainRead(files.folder / name));
            benchmark::DoNotOptimize(held.back().data());
        }
        state.PauseTiming();
        held.clear();
        if (fresh) {
            malloc_trim(0);
        }
        state.ResumeTiming();
    }
    Report(state, counter);
    state.SetLabel(MemoryLabel(state, 0));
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

// The bytes already in memory, each table parsed in turn on this thread.
void BM_ParseTables(benchmark::State& state) {
    const TableFiles& files = Files();
    FreshTables fresh(state);
    const kestrow::testing::AllocationCounter counter;
    for (auto _ : state) {
        fresh.Renew(false);
        for (std::size_t t = 0; t < files.names.size(); ++t) {
            fresh.tables().Rows().Find("Kestrow." + files.names[t])->load(fresh.tables(), files.contents[t]);
        }
        benchmark::DoNotOptimize(BenchRow<kTables - 1>::GetIntAll());
    }
    Report(state, counter);
    state.counters["rows"] = RowsLoaded();
}

// What the client does: the table manager's load from the content folder. The arguments are
// the number of threads the tables are parsed on (0: one per core) and the memory state.
void BM_LoadTables(benchmark::State& state) {
    const TableFiles& files = Files();
    FreshTables fresh(state);
    const kestrow::testing::AllocationCounter counter(kestrow::testing::AllocationCounter::Scope::AllThreads);
    unsigned threads = 0;
    for (auto _ : state) {
        fresh.Renew(state.range(1) == kFresh);
        TableManager& manager = fresh.tables();
        manager.SetParseThreads(static_cast<unsigned>(state.range(0)));
        threads = manager.ParseThreads();
        manager.Init();
        if (!manager.IsReady() || !manager.LoadErrors().empty()) {
            state.SkipWithError("the tables did not load");
            break;
        }
        benchmark::DoNotOptimize(BenchRow<kTables - 1>::GetIntAll());
    }
    Report(state, counter);
    state.counters["threads"] = static_cast<double>(std::min<unsigned>(threads, kTables));
    state.counters["rows"] = RowsLoaded();
    state.SetLabel(MemoryLabel(state, 1));
    (void)files;
}

BENCHMARK(BM_PlainReadEach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadAll)->Arg(kHeap)->Arg(kFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentFolderRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTables)
    ->ArgsProduct({{1, 2, 4, 8, 0}, {kHeap, kFresh}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
