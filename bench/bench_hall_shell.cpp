// The hall shell's per-event work: the event action lookup that runs for every event the game
// sends (300 rows, the event matching none of them, so every row is read) beside a send with no
// module listening; and a red-dot set with its totals over 500 stored keys beside a set into an
// empty store. Reports the heap allocations per iteration.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "config/rows/SharedRows.h"
#include "data/mission/ActivityData.h"
#include "data/mission/MissionServices.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/EventActionModule.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/NavigationModule.h"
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

namespace {

// The metal quota below its cap, its refill a little nearer each frame.
struct BenchQuota : kestrow::data::IMetalQuota {
    mutable float remain = 3725.0f;
    std::int32_t cap = 500;
    std::int64_t curMetalQuota() const override { return 499; }
    std::int32_t metalMaxLimit() const override { return cap; }
    std::int32_t metalRecoveryCount() const override { return 5; }
    float refreshRemain() const override { return remain -= 1.0f / 30.0f; }
    const kestrow::data::ChallengeData& challenge() const override { return chest; }
    kestrow::data::ChallengeData chest;
};

// One engine frame with the top bar open: counting its refill down below the cap, beside the same
// frame at the cap (the countdown left alone).
void NavigationBarFrame(benchmark::State& state, bool belowCap) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::TableScope tables;
    auto quota = std::make_shared<BenchQuota>();
    quota->cap = belowCap ? 500 : 499;
    data::SetMetalQuota(quota);
    auto& root = engine::ui::RectTransform::Create("NavigationView");
    auto& view = root.gameObject().AddComponent<hall::NavigationView>();
    view.metalTips =
        &engine::ui::RectTransform::Create("Tips", &root).gameObject().AddComponent<engine::ui::Text>();
    auto module = framework::MediatorBase::Create<hall::NavigationModule>(&view);
    framework::GameFacade::instance()->RegisterLogicController("Navigation", module, 0);
    module->Open();
    harness.StepFrames(60);  // warm
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_NavigationBarFrame(benchmark::State& state) {
    NavigationBarFrame(state, true);
}
BENCHMARK(BM_NavigationBarFrame);

void BM_NavigationBarFrameAtCap(benchmark::State& state) {
    NavigationBarFrame(state, false);
}
BENCHMARK(BM_NavigationBarFrameAtCap);

class BareView final : public kestrow::engine::Cloneable<BareView, kestrow::app::View> {};

// A home redraw (entries, tags, bonus, the mission panel) beside the redraw of a bare view.
void HomeRefresh(benchmark::State& state, bool home) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::TableScope tables;
    auto& root = engine::ui::RectTransform::Create("HomeView");
    kestrow::app::View* view = nullptr;
    if (home) {
        auto& homeView = root.gameObject().AddComponent<hall::HomeView>();
        homeView.missionObj = &engine::ui::RectTransform::Create("Mission", &root).gameObject();
        homeView.rankObj = &engine::ui::RectTransform::Create("Rank", &root).gameObject();
        homeView.storageTagUp = &engine::ui::RectTransform::Create("Storage", &root).gameObject();
        homeView.taskMenu = &engine::ui::RectTransform::Create("TaskMenu", &root).gameObject();
        view = &homeView;
    } else {
        view = &root.gameObject().AddComponent<BareView>();
    }
    view->InvalidateNow();  // warm: missing services are reported once
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        view->InvalidateNow();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_HomeRefresh(benchmark::State& state) {
    HomeRefresh(state, true);
}
BENCHMARK(BM_HomeRefresh);

void BM_BareViewRefresh(benchmark::State& state) {
    HomeRefresh(state, false);
}
BENCHMARK(BM_BareViewRefresh);

}  // namespace
