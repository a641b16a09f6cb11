// One hall frame of the season, daily mission, bonus and quota proxies' updates with 20 missions
// held (the season open with no time left and the quota below its maximum, both throttled; the
// time missions running; the bonus days ahead; the own account registered), beside the update of a proxy that
// does nothing. Reports the heap allocations per frame; once warm there should be none.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "DailyMission.pb.h"
#include "app/base/Proxy.h"
#include "config/rows/SeasonRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/ShellFaces.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;

struct InHall final : hall::IShellAccount {
    bool isInHall() const override { return true; }
    bool isInBattle() const override { return false; }
    data::LockFunctionData* GetLockFunction(std::int32_t) override { return nullptr; }
};

class IdleProxy final : public app::Proxy {};

void LoadMissions(int count) {
    std::string json =
        R"({"columns": ["id:int", "isTimeMission:int", "missionCount:int", "missionType:int"], "rows": [)";
    for (int i = 0; i < count; ++i) {
        // Every other one a time mission of an hour.
        json += fmt::format("{}[{}, {}, 60, {}]", i == 0 ? "" : ",", i + 1, i % 2, i < 16 ? 0 : 2);
    }
    json += "]}";
    config::TableManager::LoadOneTableByContent<config::TableDailyMission>(
        tools::WriteTableText(json, std::string(config::TableDailyMission::kName)));
    config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"],
            "rows": [[157, "getMedaLimit", "int", "1000"], [7105, "mission", "int", "13"]]})",
        "TableConst"));
}

template <class Run>
void Frames(benchmark::State& state, Run&& run) {
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        run();
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_HallPollsFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    auto tables = std::make_unique<kestrow::testing::TableScope>();
    auto* facade = framework::GameFacade::instance();
    auto inHall = std::make_shared<InHall>();
    hall::SetShellAccount(inHall);
    LoadMissions(20);
    // The own account is there in the hall: the mission lock is read through it.
    facade->RegisterProxy(std::make_shared<hall::MainPlayerProxy>());
    auto season = std::make_shared<hall::SeasonProxy>();
    auto missions = std::make_shared<hall::DailyMissionProxy>();
    auto bonus = std::make_shared<hall::LoginBonusProxy>();
    auto quota = std::make_shared<hall::ChallengeProxy>();
    facade->RegisterProxy(season);
    facade->RegisterProxy(missions);
    facade->RegisterProxy(bonus);
    facade->RegisterProxy(quota);

    message::SeasonInfoReply open;
    open.mutable_seasoninfo()->set_seasonid(1);
    open.mutable_seasoninfo()->set_seasonstatus(message::Const::OnSeason);
    season->UpdateData(open);
    message::DailyMissionInfoReply held;
    held.set_nextresetremaintime(1'000'000'000'000);
    for (int i = 0; i < 20; ++i) {
        auto* mission = i < 16 ? held.add_missions() : held.add_playerlevelmissions();
        mission->set_missionid(i + 1);
        mission->set_status(message::Const::MissionDoIng);
    }
    missions->UpdateData(held);
    bonus->UpdateInfoLoginBonus(message::LoginBonusListReply());
    message::SevenDaysBonusListReply over;
    bonus->UpdateInfoSevenDaysBonus(over);
    quota->UpdateMetalLimit(10, 0);
    harness.Step();
    // Warm: the throttled requests went out (unsent: no connection) and are spaced from now on.
    for (int i = 0; i < 3; ++i) {
        season->Update();
        missions->Update();
        bonus->Update();
        quota->Update();
    }
    Frames(state, [&] {
        season->Update();
        missions->Update();
        bonus->Update();
        quota->Update();
    });
    tables.reset();
    framework::GameFacade::DestroyInstance();
}
BENCHMARK(BM_HallPollsFrame);

void BM_EmptyProxyUpdate(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    framework::GameFacade::CreateInstance();
    auto idle = std::make_shared<IdleProxy>();
    framework::GameFacade::instance()->RegisterProxy(idle);
    idle->Update();
    Frames(state, [&] { idle->Update(); });
    framework::GameFacade::DestroyInstance();
}
BENCHMARK(BM_EmptyProxyUpdate);

}  // namespace
