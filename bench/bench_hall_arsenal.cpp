// The arsenal's gun order over 300 owned guns (six of them carried by three professions, the
// rest spread over qualities, levels and kinds) beside a plain sort of the same list by uid.
// Each iteration sorts a fresh copy of the unsorted list. Reports the heap allocations per sort.

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "config/rows/ArsenalRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
namespace cols = data::testing::columns;

// Compares the gun proxy's own sort with a plain sort by uid on the same shuffled list. Load wraps
// column and row text into one JSON document, has it written as table text and hands that to the
// table manager. Arsenal builds the world in order: facade, tables, proxies, gun and profession
// records, then the shuffled list. Measure builds its own Arsenal for each run, sorts once to warm
// up, then restores the shuffled order before each timed sort.
template <class T>
void Load(std::string_view columns, const std::string& rows) {
    config::TableManager::LoadOneTableByContent<T>(tools::WriteTableText(
        fmt::format(R"({{"columns": {}, "rows": [{}]}})", columns, rows), std::string(T::kName)));
}

// Guns 1-3 on one curve of 12 levels over 3 stages, promotions 1-3; professions 1-3.
void LoadTables() {
    Load<config::TableGunData>(cols::kTableGunData, R"(
        {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 1, "showOrder": 3, "fireRate": 600, "gunPowerRatio": 1},
        {"id": 2, "gunTypeID": 2, "gunLevelGroupId": 1, "showOrder": 1, "fireRate": 300, "gunPowerRatio": 1},
        {"id": 3, "gunTypeID": 5, "gunLevelGroupId": 1, "showOrder": 2, "fireRate": 60, "gunPowerRatio": 1})");
    std::string levels;
    for (int lv = 1; lv <= 12; ++lv) {
        // Integer division gives four levels to a stage: levels 1 to 4 fall in stage 1, 5 to 8 in
        // stage 2 and 9 to 12 in stage 3. Attack rises from 25 at level 1 to 80 at level 12.
        // Doubled braces are how fmt writes a literal brace.
        levels += fmt::format(R"({}{{"id": {}, "gunLevelGroupId": 1, "gunLevel": {}, "gunStage": {},
            "upgradeExp": 100, "attack": {}, "hit": 10, "crit": 5, "critDamage": 50}})",
                              lv == 1 ? "" : ",", lv, lv, (lv - 1) / 4 + 1, 20 + 5 * lv);
    }
    Load<config::TableGunLevel>(cols::kTableGunLevel, levels);
    std::string promotes;
    for (int gun = 1; gun <= 3; ++gun) {
        for (int promote = 1; promote <= 3; ++promote) {
            // The id joins gun and promotion, so gun 2 at promotion 3 is 23 and no two rows share
            // an id. The attack factor runs 1.1, 1.2, 1.3.
            promotes += fmt::format(R"({}{{"id": {}, "gunDataId": {}, "promote": {}, "mulAttack": {},
                "mulHit": 1, "mulCrit": 1, "mulCritDamage": 1}})",
                                    promotes.empty() ? "" : ",", gun * 10 + promote, gun, promote,
                                    1.0 + 0.1 * promote);
        }
    }
    Load<config::TableGunPromote>(cols::kTableGunPromote, promotes);
    Load<config::TableProfessionData>(
        cols::kTableProfessionData,
        R"({"id": 1, "showOrder": 1}, {"id": 2, "showOrder": 2}, {"id": 3, "showOrder": 3})");
}

struct Arsenal {
    Arsenal() {
        framework::GameFacade::CreateInstance();
        // The scope must exist before the tables are loaded, and the tables are in place before
        // any proxy is registered or given data.
        tables = std::make_unique<kestrow::testing::TableScope>();
        LoadTables();
        auto* facade = framework::GameFacade::instance();
        facade->RegisterProxy<hall::GunProxy>(std::make_shared<hall::GunProxy>());
        facade->RegisterProxy<hall::ProfessionProxy>(std::make_shared<hall::ProfessionProxy>());
        guns = facade->GetProxy<hall::GunProxy>();
        auto* professions = facade->GetProxy<hall::ProfessionProxy>();
        // A fixed seed gives both benchmarks the same guns in the same shuffled order, so their
        // times can be compared.
        std::mt19937 random(7);
        google::protobuf::RepeatedPtrField<message::GunInfo> records;
        for (int uid = 1; uid <= 300; ++uid) {
            auto* gun = records.Add();
            gun->set_uniqueid(uid);
            // The three remainders keep gun id, level and promotion within the rows that
            // LoadTables makes: 1 to 3, 1 to 12 and 1 to 3.
            gun->set_gunid(static_cast<int>(random() % 3) + 1);
            gun->set_gunlevel(static_cast<int>(random() % 12) + 1);
            gun->set_gunpromotelevel(static_cast<int>(random() % 3) + 1);
        }
        guns->UpdateData(records);
        for (int id = 1; id <= 3; ++id) {
            message::ProfessionInfo profession;
            profession.set_professionid(id);
            profession.set_professionlevel(1);
            profession.mutable_professionbuildinfo()->set_primarygununiqueid(100 * id);
            profession.mutable_professionbuildinfo()->set_secondgununiqueid(100 * id + 1);
            professions->UpdateData(profession);
        }
        // Copies pointers only; this struct does not own the guns, so the lists are good only
        // while their owner keeps them.
        unsorted = guns->GetList();
        std::shuffle(unsorted.begin(), unsorted.end(), random);
        // Gives work its full length now, so that restoring the order later needs no allocation.
        work = unsorted;
    }
    ~Arsenal() {
        // Undoes the constructor's order: the tables go first, then the facade and its proxies,
        // and the harness last as a member.
        tables.reset();
        framework::GameFacade::DestroyInstance();
    }

    // Declared first, so it is built before the constructor body runs and destroyed after all the
    // other members.
    kestrow::testing::EngineHarness harness;
    std::unique_ptr<kestrow::testing::TableScope> tables;
    hall::GunProxy* guns = nullptr;
    std::vector<const data::GunData*> unsorted;
    std::vector<const data::GunData*> work;
};

template <class Sort>
void Measure(benchmark::State& state, Sort sort) {
    Arsenal arsenal;
    sort(arsenal);  // warm: the sort's keys are made
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        // Without this, all iterations after the first would sort a list already in order. The
        // copy overwrites in place and relies on both lists having the same length. Its time is
        // part of both results.
        std::copy(arsenal.unsorted.begin(), arsenal.unsorted.end(), arsenal.work.begin());
        sort(arsenal);
        benchmark::DoNotOptimize(arsenal.work.front());
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_GunSort(benchmark::State& state) {
    Measure(state, [](Arsenal& a) { a.guns->SortGuns(a.work); });
}
BENCHMARK(BM_GunSort);

void BM_GunSortBaseline(benchmark::State& state) {
    Measure(state, [](Arsenal& a) {
        // The uids are distinct, so this order has no ties, and a comparison reads just one value
        // from each gun. That makes it a floor for the cost of sorting this list.
        std::sort(a.work.begin(), a.work.end(),
                  [](const auto* x, const auto* y) { return x->uid() < y->uid(); });
    });
}
BENCHMARK(BM_GunSortBaseline);

}  // namespace
