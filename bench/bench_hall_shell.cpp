// The hall shell's per-event work: the event action lookup that runs for every event the game
// sends (300 rows, the event matching none of them, so every row is read) beside a send with no
// module listening; and a red-dot set with its totals over 500 stored keys beside a set into an
// empty store. Reports the heap allocations per iteration.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "config/rows/SharedRows.h"
#include "framework/events/EventManager.h"
#include "hall/shell/EventActionModule.h"
#include "hall/shell/Reddot.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;

void LoadEventActions(int rows) {
    std::string json =
        R"({"columns": ["id:int", "eventName:string", "viewCondition:string[]", "playAudioID:int"], "rows": [)";
    for (int i = 0; i < rows; ++i) {
        json += fmt::format(R"({}[{}, "Event.Content.Row{:03}", [], 1])", i == 0 ? "" : ",", i + 1, i);
    }
    json += "]}";
    config::TableManager::LoadOneTableByContent<config::TableEventAction>(
        tools::WriteTableText(json, std::string(config::TableEventAction::kName)));
}

void EventSend(benchmark::State& state, bool withModule) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::TableScope tables;
    LoadEventActions(300);
    auto module = std::make_shared<hall::EventActionModule>();
    if (withModule) {
        module->OnInit();
    }
    framework::EventManager& bus = *framework::EventManager::instance();
    bus.Send("Event.Battle.Unlisted");  // warm
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bus.Send("Event.Battle.Unlisted");
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    if (withModule) {
        module->OnDestroy();
    }
}

void BM_EventActionLookup(benchmark::State& state) {
    EventSend(state, true);
}
BENCHMARK(BM_EventActionLookup);

void BM_EventSendBaseline(benchmark::State& state) {
    EventSend(state, false);
}
BENCHMARK(BM_EventSendBaseline);

void ReddotSet(benchmark::State& state, int storedKeys) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::TableScope tables;
    auto module = std::make_shared<hall::ReddotModule>();
    module->OnInit();
    for (int i = 0; i < storedKeys; ++i) {
        module->SetReddot(false, hall::Reddot::Key("Chat", "", i), 1);
    }
    const hall::Reddot::Key key("Chat", "", 7);
    module->SetReddot(false, key, 2);  // warm: the key is stored
    kestrow::testing::AllocationCounter allocations;
    int count = 0;
    for (auto _ : state) {
        module->SetReddot(false, key, ++count & 7);
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    module->OnDestroy();
}

void BM_ReddotSet(benchmark::State& state) {
    ReddotSet(state, 500);
}
BENCHMARK(BM_ReddotSet);

void BM_ReddotSetOneKeyBaseline(benchmark::State& state) {
    ReddotSet(state, 0);
}
BENCHMARK(BM_ReddotSetOneKeyBaseline);

}  // namespace
