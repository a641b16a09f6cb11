// The hall's item and shop services. BM_ItemLists: the typed lists a storage screen reads (every
// consumable, the owned materials, the gun exp cards) over 200 items, beside the same filters over
// a plain vector into one reserved list. BM_ShopAutoRefreshCheck: the shops' per-frame update in
// the hall with 10 shops that refresh on their own and are not due (every shop is read), beside
// the update of a proxy with nothing to do. Reports the heap allocations per iteration.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "Shop.pb.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "config/rows/GoodsRows.h"
#include "config/table/TableManager.h"
#include "engine/Engine.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "tests/support/CountingAllocator.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
using data::ItemType;

// Five types handed out in turn make 40 items of each, and the even indices are owned, which is 20
// of each type. The proxy's table and the plain vector of the baseline are both sized from this,
// so a new count moves the two benchmarks together.
constexpr int kItems = 200;
constexpr int kShops = 10;

// Always the hall.
struct InHall final : app::IGameStates {
    // Both battle answers are no and the hall answer is yes, and the calls that would change the
    // state do nothing, so code that asks gets the same answer for the whole run.
    bool isInBattleOrLoadingBattle() const override { return false; }
    bool isInHall() const override { return true; }
    bool isInBattle() const override { return false; }
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId, bool, bool) override {}
    // An empty optional: a caller wanting a state id finds none here and has to go by the yes and
    // no answers above.
    std::optional<app::GameStateId> currentStateId() const override { return std::nullopt; }
    void ReturnToHallFromBattle(bool) override {}
};

// Item types in turn: materials, consumables, gun exp cards, hero exp, fragments.
constexpr ItemType kTypes[] = {ItemType::Steel, ItemType::Consumable, ItemType::GunExp, ItemType::HeroExp,
                               ItemType::NORMAL_MATERIAL};

// Members are initialised before the constructor body runs, so the engine and the game states
// exist when the proxies are made. `states` is set from `inHall` and has to stay declared after
// it.
struct Hall {
    Hall() {
        framework::GameFacade::CreateInstance();
        config::TableManager::CreateInstance();
        std::string items = R"({"columns": ["id:int", "name:string", "nameID:string", "descriptionID:string",
            "icon:string", "image:string", "type:int", "quality:int", "stage:int", "value:float"], "rows": [)";
        for (int i = 0; i < kItems; ++i) {
            // Ids run from 1000 to 1199 and the types cycle: 1000 is Steel, 1001 Consumable, 1005
            // Steel again. The comma goes before each row but the first, which keeps the JSON
            // valid.
            items += fmt::format(R"({}[{}, "", "", "", "", "", {}, 1, 0, 10])", i == 0 ? "" : ",", 1000 + i,
                                 static_cast<int>(kTypes[i % std::size(kTypes)]));
        }
        config::TableManager::LoadOneTableByContent<config::TableItem>(
            tools::WriteTableText(items + "]}", "TableItem"));
        std::string shops = R"({"columns": ["id:int", "nameID:string", "descriptionID:string",
            "shopGroupType:int", "menuIcon:string", "refreshTimeInDay:int", "refreshPriceType:int",
            "refreshPrice:int", "refreshIncreaseRatio:float", "refreshTimeMax:int", "display:bool"], "rows": [)";
        for (int i = 0; i < kShops; ++i) {
            shops +=
                fmt::format(R"({}[{}, "", "", 1, "", 4, 2, 20, 0.5, 5, true])", i == 0 ? "" : ",", i + 1);
        }
        config::TableManager::LoadOneTableByContent<config::TableShop>(
            tools::WriteTableText(shops + "]}", "TableShop"));
        auto* facade = framework::GameFacade::instance();
        // The player proxy goes in first, because the shop proxy's constructor takes a handle to
        // it from the registry.
        facade->RegisterProxy<hall::MainPlayerProxy>(std::make_shared<hall::MainPlayerProxy>(states));
        facade->RegisterProxy<hall::ItemProxy>(std::make_shared<hall::ItemProxy>());
        facade->RegisterProxy<hall::ShopProxy>(
            std::make_shared<hall::ShopProxy>(facade->GetProxyHandle<hall::MainPlayerProxy>()));
        items_ = facade->GetProxy<hall::ItemProxy>();
        shops_ = facade->GetProxy<hall::ShopProxy>();
        google::protobuf::RepeatedPtrField<message::ItemInfo> owned;
        // In steps of two, 1000, 1002 and on to 1198 are owned, three of each; the odd ids stay in
        // the table with no owned amount, so a filter on ownership has something to drop.
        for (int i = 0; i < kItems; i += 2) {
            auto* info = owned.Add();
            info->set_itemid(1000 + i);
            info->set_itemnum(3);
        }
        items_->UpdateData(owned);
        message::ShopRefreshReply reply;
        reply.set_shopid(hall::ShopProxy::kAllShops);
        for (int i = 0; i < kShops; ++i) {
            auto* shop = reply.add_shopinfos();
            shop->set_shopid(i + 1);
            // A shop that came due would add refresh work to the update, and the figure would no
            // longer be that of the check alone.
            shop->set_nextrefeshtime(3'600'000);
        }
        shops_->UpdateData(reply);
    }
    // This body runs before the members are destroyed, so the registry goes while the engine and
    // `inHall` are still alive. `items_` and `shops_` are borrowed from the registry and must not
    // be used after it.
    ~Hall() { framework::GameFacade::DestroyInstance(); }

    engine::Engine engine;
    std::shared_ptr<InHall> inHall = std::make_shared<InHall>();
    app::GameStatesHandle states = inHall;
    hall::ItemProxy* items_ = nullptr;
    hall::ShopProxy* shops_ = nullptr;
};

// The lists live until the sum is taken, so one call has three of them out at the same time. The
// warm call goes through this same function and so grows as many lists as a timed call needs.
std::size_t ReadLists(const hall::ItemProxy& items) {
    const auto consumables = items.GetAll(ItemType::Consumable);
    const auto materials = items.ownMaterialList();
    const auto cards = items.gunExpList();
    return consumables.size() + materials.size() + cards.size();
}

// Call it straight after the loop, before any teardown, or the count takes in work that is not the
// benchmark's. 400 allocations over 200 iterations report as 2.
void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_ItemLists(benchmark::State& state) {
    Hall hall;
    benchmark::DoNotOptimize(ReadLists(*hall.items_));  // warm: the pooled lists grow once
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadLists(*hall.items_));
    }
    Report(state, allocations);
}
BENCHMARK(BM_ItemLists);

void BM_ItemListsBaseline(benchmark::State& state) {
    struct Plain {
        ItemType type;
        std::int64_t amount;
    };
    std::vector<Plain> items;
    for (int i = 0; i < kItems; ++i) {
        // Amounts follow the owned items of Hall: three on even indices, none on odd ones.
        items.push_back({kTypes[i % std::size(kTypes)], i % 2 == 0 ? 3 : 0});
    }
    std::vector<const Plain*> list;
    // Room for the whole item set, and clear() keeps the capacity, so no push_back in the timed
    // loop can allocate.
    list.reserve(kItems);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        std::size_t total = 0;
        for (const auto filter : {0, 1, 2}) {
            list.clear();
            for (const Plain& item : items) {
                // Index 0 (Steel, amount 3) passes filter 1 and index 5 (Steel, amount 0) does
                // not; index 2 (GunExp, amount 3) passes filters 1 and 2. Each filter keeps 40
                // items, so the total is 120.
                const bool keep = filter == 0   ? item.type == ItemType::Consumable
                                  : filter == 1 ? item.amount > 0 && (item.type == ItemType::Steel ||
                                                                      item.type == ItemType::GunExp)
                                                : item.type == ItemType::GunExp;
                if (keep) {
                    list.push_back(&item);
                }
            }
            total += list.size();
        }
        benchmark::DoNotOptimize(total);
    }
    Report(state, allocations);
}
BENCHMARK(BM_ItemListsBaseline);

void BM_ShopAutoRefreshCheck(benchmark::State& state) {
    Hall hall;
    hall.shops_->Update();  // warm
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        hall.shops_->Update();
    }
    Report(state, allocations);
}
BENCHMARK(BM_ShopAutoRefreshCheck);

// A proxy whose update has nothing to do.
class IdleProxy : public app::Proxy {};

void BM_ShopAutoRefreshCheckBaseline(benchmark::State& state) {
    Hall hall;
    // The idle proxy is registered beside the full Hall setup, so the baseline runs in the same
    // surroundings as the shop check and differs in the update it calls.
    framework::GameFacade::instance()->RegisterProxy<IdleProxy>(std::make_shared<IdleProxy>());
    auto* idle = framework::GameFacade::instance()->GetProxy<IdleProxy>();
    idle->Update();
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        idle->Update();
    }
    Report(state, allocations);
}
BENCHMARK(BM_ShopAutoRefreshCheckBaseline);

}  // namespace
