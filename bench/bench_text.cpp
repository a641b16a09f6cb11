// Text lookups of every screen on a 20,000-row language table: the service's GetText with and
// without placeholders and a nested template through LT::Get, next to a plain hash-map find of
// the same keys. Allocations per call are reported beside the time.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "app/text/LT.h"
#include "app/text/Localization.h"
#include "config/rows/SharedRows.h"
#include "framework/registry/GameFacade.h"
#include "tests/support/CountingAllocator.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using kestrow::app::Localization;
using kestrow::app::LT;
using kestrow::framework::FormatArg;

constexpr int kRows = 20000;

struct TextTable {
    TextTable() {
        std::string json = R"({"columns": ["id:string", "n:int", "text:string"], "rows": [)";
        for (int i = 0; i < kRows; ++i) {
            const std::string key = "GENRAL_KEY_" + std::to_string(i);
            std::string text = "Level {0:lv} of " + std::to_string(i) + " for {1:name}";
            json += i == 0 ? "[\"" : ",[\"";
            json += key + "\", 0, \"" + text + "\"]";
            keys.push_back(key);
            plain.emplace(key, std::move(text));
        }
        json += R"(, ["NESTED", 0, "Hello {0:who}"]]})";
        kestrow::framework::GameFacade::CreateInstance();  // the run's registry serves the language service
        Localization::CreateInstance();
        kestrow::config::TableManager::CreateInstance();
        kestrow::config::TableManager::LoadOneTableByContent<kestrow::config::TextData>(
            kestrow::tools::WriteTableText(json, "TextData"));
    }
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::string> plain;
};

TextTable& Table() {
    static TextTable table;
    return table;
}

class Player final : public kestrow::app::IFieldPathReader {
public:
    std::optional<kestrow::app::PathValue> TryGetFieldPathValue(std::string_view path) const override {
        if (path == "name") {
            return kestrow::app::PathValue{kestrow::app::PathValue::Kind::String, "Ana"};
        }
        return std::nullopt;
    }
};

void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocations.Count()) /
                                                       static_cast<double>(state.iterations()));
}

void BM_PlainMapFind(benchmark::State& state) {
    auto& table = Table();
    std::size_t i = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.plain.find(table.keys[i++ % kRows]));
    }
    Report(state, allocations);
}
BENCHMARK(BM_PlainMapFind);

void BM_GetText(benchmark::State& state) {
    auto& table = Table();
    const Localization& service = *Localization::instance();
    std::size_t i = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&service.GetText(table.keys[i++ % kRows]));
    }
    Report(state, allocations);
}
BENCHMARK(BM_GetText);

void BM_GetTextWithPlaceholders(benchmark::State& state) {
    auto& table = Table();
    const Localization& service = *Localization::instance();
    const FormatArg args[] = {42, "blue"};
    std::size_t i = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(service.GetText(table.keys[i++ % kRows], args));
    }
    Report(state, allocations);
}
BENCHMARK(BM_GetTextWithPlaceholders);

void BM_LtGetNestedTemplate(benchmark::State& state) {
    Table();
    const Player player;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LT::Get("{c:red4}{s:NESTED,{name}} {s:GENRAL_KEY_7} {i:coin}", {player}));
    }
    Report(state, allocations);
}
BENCHMARK(BM_LtGetNestedTemplate);

}  // namespace
