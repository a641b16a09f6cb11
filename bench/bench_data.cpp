// The battle clock's derived values as a battle frame reads them, beside a plain read of the
// battle server's time; time and heap allocations per frame.
//
// Refreshing a list of 200 goods (names, icons, prices, properties) with every row read through
// the table manager's slot (what the data model's row reads use), beside the same refresh with
// every row read finding the manager through the registry's look-up by type. Time and heap
// allocations per refresh.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/text/LT.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "data/battle/BattleTimeData.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "data/property/PropertyData.h"
#include "engine/Clock.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"
#include "tests/support/CountingAllocator.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;

constexpr int kGoods = 200;
constexpr int kProperties = 3;

// The registry with a table manager holding 200 items, 200 shop goods priced in 4 currencies and
// 34 property types.
struct Tables {
    Tables() {
        framework::GameFacade::CreateInstance();
        config::TableManager::CreateInstance();
        std::string items, goods, properties;
        for (int i = 1; i <= kGoods; ++i) {
            const std::string n = std::to_string(i);
            items += (i > 1 ? "," : "") + ("[" + n + R"(, "item", "ITEM_)" + n + R"(", "", "icon_)" + n +
                                           R"(", "img", 3, 2, 0, 0])");
            goods += (i > 1 ? "," : "") + ("[" + n + ", 1, 1, " + n + R"(, 1, "", "", "", "", 0, 1, )" +
                                           std::to_string(1 + i % 4) + ", 10, 0, 0, 0, 0, 0, 0]");
        }
        for (int i = 1; i <= 34; ++i) {
            properties +=
                (i > 1 ? "," : "") + ("[" + std::to_string(i) + R"(, 0, "PROP", "icon", 1, 1, false, 0])");
        }
        Load<config::TableItem>(
            R"(["id:int", "name:string", "nameID:string", "descriptionID:string", "icon:string",
                                    "image:string", "type:int", "quality:int", "stage:int", "value:float"])",
            items);
        Load<config::TableShopGoods>(
            R"(["id:int", "shopID:int", "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string",
                "specialName:string", "specialName_GoodsNumber:string", "specialDescription:string",
                "randomWeight:float", "slotID:int", "priceType:int", "price:int", "purchaseTimesMax:int",
                "playerLevelMin:int", "playerLevelMax:int", "conditionType:int", "seasonDanMin:int",
                "seasonDanMax:int"])",
            goods);
        Load<config::TableCurrency>(R"(["id:int", "nameID:string", "descriptionID:string", "image:string",
                                        "icon:string", "smallIcon:string", "textIcon:string", "quality:int"])",
                                    R"([1, "F", "", "", "", "", "t1", 1], [2, "D", "", "", "", "", "t2", 1],
                                       [3, "M", "", "", "", "", "t3", 1], [4, "C", "", "", "", "", "t4", 1])");
        Load<config::TableProperty>(R"(["id:int", "relatedID:int", "nameID:string", "icon:string",
                                        "calculateMode:int", "displayStyle:int", "progressBar:bool",
                                        "progressBarMaxValue:float"])",
                                    properties);
    }
    ~Tables() { framework::GameFacade::DestroyInstance(); }

    template <class T>
    static void Load(std::string_view columns, const std::string& rows) {
        config::TableManager::LoadOneTableByContent<T>(tools::WriteTableText(
            std::string(R"({"columns": )") + std::string(columns) + R"(, "rows": [)" + rows + "]}"));
    }
};

// What one goods line shows.
struct Line {
    std::string name;
    std::string icon;
    std::string priceIcon;
    float power = 0.0f;
};

// The slot read every static row accessor makes.
struct SlotRows {
    template <class T>
    static typename T::RowPtr Get(std::int32_t id) {
        return T::Get(id);
    }
};

// The same read finding the manager through the registry's look-up by type first.
struct RegistryRows {
    template <class T>
    static typename T::RowPtr Get(std::int32_t id) {
        const config::TableManager* manager =
            config::TableManager::FindInRegistry(*framework::RegistryBase::Current());
        return manager != nullptr ? T::GetIn(*manager, id) : nullptr;
    }
};

template <class Rows>
void Refresh(std::vector<Line>& lines) {
    for (int i = 1; i <= kGoods; ++i) {
        Line& line = lines[static_cast<std::size_t>(i - 1)];
        const auto goods = Rows::template Get<config::TableShopGoods>(i);
        const auto item = Rows::template Get<config::TableItem>(goods->goodsID);
        const auto price = Rows::template Get<config::TableCurrency>(goods->priceType);
        line.name = app::LT::GetText(item->nameID);
        line.icon = item->icon;
        line.priceIcon = price->textIcon;
        line.power = 0.0f;
        for (int p = 1; p <= kProperties; ++p) {
            const auto property = Rows::template Get<config::TableProperty>((i + p) % 34 + 1);
            line.power += static_cast<float>(property->calculateMode);
        }
    }
}

template <class Rows>
void Measure(benchmark::State& state) {
    Tables tables;
    std::vector<Line> lines(kGoods);
    Refresh<Rows>(lines);  // texts reach their capacity before counting
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        Refresh<Rows>(lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["allocs/refresh"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["goods/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGoods, benchmark::Counter::kIsRate);
}

void BM_GoodsRefreshSlotLookup(benchmark::State& state) {
    Measure<SlotRows>(state);
}
void BM_GoodsRefreshRegistryLookup(benchmark::State& state) {
    Measure<RegistryRows>(state);
}

// The data model's own refresh of the same list: each goods object and its price refilled from
// their rows, with three properties; every row read through the slot.
void BM_GoodsRefreshDataModel(benchmark::State& state) {
    Tables tables;
    std::vector<std::shared_ptr<data::GoodsData>> goods;
    std::vector<data::CurrencyData> prices(kGoods);
    for (int i = 1; i <= kGoods; ++i) {
        goods.push_back(data::GoodsFactory::Create(data::GoodsType::ITEM, i, 1));
    }
    std::vector<Line> lines(kGoods);
    auto refresh = [&] {
        for (int i = 1; i <= kGoods; ++i) {
            const auto index = static_cast<std::size_t>(i - 1);
            data::GoodsData& g = *goods[index];
            g.SetData(g.uid(), g.id(), g.amount(), std::nullopt);
            prices[index].SetData(1 + i % 4, 10);
            data::PropertyCollectionData properties;
            for (int p = 1; p <= kProperties; ++p) {
                properties.Add((i + p) % 34 + 1, 1.0f);
            }
            lines[index].name = g.name();
            lines[index].icon = g.icon();
            lines[index].priceIcon = prices[index].textIcon();
            lines[index].power = properties.GetValue(data::PropertyType::Attack);
        }
    };
    refresh();
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        refresh();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["allocs/refresh"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// A clock moving one 30 Hz frame per iteration under a battle server timer.
struct BattleClock {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<net::GameTimer> timer = std::make_shared<net::GameTimer>(clock);

    void Frame() { clock->Advance(1.0 / 30.0); }
};

void BM_BattleClockPlainServerTime(benchmark::State& state) {
    BattleClock battle;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        battle.Frame();
        benchmark::DoNotOptimize(battle.timer->ServerTime());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// What the HUD and the mode data read of the clock in one frame.
void BM_BattleClockDerivedValues(benchmark::State& state) {
    BattleClock battle;
    data::BattleTimeData time(battle.timer);
    time.Init(5.0f, 1e6f, true);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        battle.Frame();
        benchmark::DoNotOptimize(time.remainInt());
        benchmark::DoNotOptimize(time.minutes());
        benchmark::DoNotOptimize(time.seconds());
        benchmark::DoNotOptimize(time.remainPercent());
        benchmark::DoNotOptimize(time.elapse());
        benchmark::DoNotOptimize(time.state());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_BattleClockPlainServerTime);
BENCHMARK(BM_BattleClockDerivedValues);
BENCHMARK(BM_GoodsRefreshRegistryLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoodsRefreshSlotLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GoodsRefreshDataModel)->Unit(benchmark::kMicrosecond);

}  // namespace
