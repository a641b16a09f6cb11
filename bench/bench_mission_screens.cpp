// One UI frame with the daily mission screen (16 rows, every tenth frame their progress) and the
// login bonus calendar (31 days, its countdown every tenth frame) open, beside one UI frame with
// no screen open. "allocs" is the heap allocations per frame once warm: the goal is none.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "DailyMission.pb.h"
#include "LoginBonus.pb.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/BonusModules.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "net/clock/GameTimer.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
using engine::ui::RectTransform;

// Two screens are assembled by hand from tables, proxies, views and modules, then engine frames
// are timed with both open. The config tables are written as JSON text and passed through the
// table writer, and the proxies receive protobuf replies built in place, so no server is involved.
// Data goes in before the modules are created and opened. UiFrames() warms up, then counts
// allocations over the measured frames; BM_EmptyUiFrame gives the matching figure for a bare
// screen. Teardown releases the tables before the facade.
void LoadScreenTables() {
    std::string missions =
        R"({"columns": ["id:int", "isTimeMission:int", "missionCount:int", "missionType:int"], "rows": [)";
    for (int i = 0; i < 16; ++i) {
        // The comma leads, so the first row has none: i = 0 gives "[1, 0, 60, 0]" and i = 1 gives
        // ",[2, 1, 60, 0]". The ids run from 1 to 16, and the second column alternates between 0
        // and 1.
        missions += fmt::format("{}[{}, {}, 60, 0]", i == 0 ? "" : ",", i + 1, i % 2);
    }
    missions += "]}";
    config::TableManager::LoadOneTableByContent<config::TableDailyMission>(
        tools::WriteTableText(missions, std::string(config::TableDailyMission::kName)));
    std::string days =
        R"({"columns": ["id:int", "month:int", "day:int", "rewardType:int", "rewardSubType:int",
                            "rewardAmount:int"], "rows": [)";
    for (int day = 1; day <= 31; ++day) {
        // Ids start at 101 and the month stays 1, matching the January date the benchmark sets as
        // server time. Day 1 gives "[101, 1, 1, 2, 1, 10]".
        days += fmt::format("{}[{}, 1, {}, 2, 1, 10]", day == 1 ? "" : ",", 100 + day, day);
    }
    days += "]}";
    config::TableManager::LoadOneTableByContent<config::TableLoginBonus>(
        tools::WriteTableText(days, std::string(config::TableLoginBonus::kName)));
}

// Creates a named child under parent and puts a T on its game object. The returned reference does
// not own the component.
template <class T>
T& Add(const std::string& name, RectTransform& parent) {
    return RectTransform::Create(name, &parent).gameObject().template AddComponent<T>();
}

template <class Run>
void UiFrames(benchmark::State& state, Run&& run) {
    // These frames come before the counter exists, so first-time growth of buffers is not charged
    // to the measured frames. Twenty frames also span two of the ten-frame refreshes.
    for (int i = 0; i < 20; ++i) {
        run();
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        run();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// Shaped as the other screen benchmarks' baseline: one frame of the harness with a bare screen.
void BM_EmptyUiFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    RectTransform::Create("Screen");
    // Warm-up before counting, for the same reason as in UiFrames().
    harness.StepFrames(30);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyUiFrame);

void BM_MissionScreensFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    // Held by pointer so that it can be released at a chosen point before the end of the function.
    auto tables = std::make_unique<kestrow::testing::TableScope>();
    auto* facade = framework::GameFacade::instance();
    LoadScreenTables();
    // 2027-01-15 04:59 UTC.
    net::GameTimer::Instance().SetServerTimeStamp(1'799'989'140'000);
    facade->RegisterProxy(std::make_shared<hall::MainPlayerProxy>());
    auto missions = std::make_shared<hall::DailyMissionProxy>();
    auto bonus = std::make_shared<hall::LoginBonusProxy>();
    facade->RegisterProxy(missions);
    facade->RegisterProxy(bonus);
    message::DailyMissionInfoReply held;
    held.set_nextresetremaintime(1'000'000'000);
    for (int i = 0; i < 16; ++i) {
        auto* mission = held.add_missions();
        // Must match the ids written by LoadScreenTables(), since a mission's status comes from
        // here and its other columns from the table; i + 1 is used in both places.
        mission->set_missionid(i + 1);
        mission->set_status(message::Const::MissionDoIng);
    }
    missions->UpdateData(held);
    message::LoginBonusListReply list;
    list.set_receivedcount(3);
    bonus->UpdateInfoLoginBonus(list);

    auto& canvas = engine::ui::Canvas::Create("Canvas");
    RectTransform& missionRoot = RectTransform::Create("DailyMissionView", &canvas.rectTransform());
    auto& missionView = missionRoot.gameObject().AddComponent<hall::DailyMissionView>();
    // The row template is wired up by hand: its text and slider are children of the row, and the
    // pointers are set before the module opens.
    auto& rows = Add<ui::GridLayoutGroup>("Rows", missionRoot);
    auto& row = Add<hall::DailyMissionItem>("Row", rows.rectTransform());
    row.timesText = &Add<engine::ui::Text>("Times", *row.GetComponent<RectTransform>());
    row.progress = &Add<engine::ui::Slider>("Progress", *row.GetComponent<RectTransform>());
    rows.itemTemplate = &row;
    missionView.missionLayoutGroup = &rows;
    auto missionModule = framework::MediatorBase::Create<hall::DailyMissionModule>(&missionView);
    facade->RegisterLogicController("DailyMission", missionModule, 0);
    // Set ahead of Open() so that it already applies when the screen opens.
    missionModule->enableUIStack = false;
    missionModule->Open();

    RectTransform& bonusRoot = RectTransform::Create("LoginBonusView", &canvas.rectTransform());
    auto& bonusView = bonusRoot.gameObject().AddComponent<hall::LoginBonusView>();
    auto& days = Add<ui::GridLayoutGroup>("Days", bonusRoot);
    // The template sits under the layout that will use it, as with the mission rows.
    days.itemTemplate = &Add<hall::LoginBonusItem>("Day", days.rectTransform());
    bonusView.listGroup = &days;
    bonusView.nextDayLeft = &Add<engine::ui::Text>("NextDay", bonusRoot);
    auto bonusModule = framework::MediatorBase::Create<hall::LoginBonusModule>(&bonusView);
    facade->RegisterLogicController("LoginBonus", bonusModule, 0);
    bonusModule->Open();
    // The proxy got its list before this module existed, so the refresh is called directly here.
    bonusModule->OnListRefresh();

    // The measured work is a plain engine step; the open screens do their updating inside it,
    // which keeps the figure comparable with the empty frame.
    UiFrames(state, [&] { harness.Step(); });
    // Tables go first, while the facade still exists. The harness, declared first in this
    // function, is destroyed last.
    tables.reset();
    framework::GameFacade::DestroyInstance();
}
BENCHMARK(BM_MissionScreensFrame);

}  // namespace
