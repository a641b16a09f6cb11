// The shop and event screens' per-frame steps: BM_ShopScreensFrame runs one UI frame with the shop
// screen (a shop that refreshes on its own, its countdown text every tenth frame) and the event
// screen (its time left every tenth frame) open, and the activity's phase check of the proxy;
// BM_EmptyUiFrame is the same frame with an empty screen. Reports the heap allocations per frame.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Activity.pb.h"
#include "Shop.pb.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SharedRows.h"
#include "config/table/TableManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "hall/shop/ActivityModule.h"
#include "hall/shop/ActivityProxy.h"
#include "hall/shop/ShopModule.h"
#include "hall/shop/ShopProxy.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;
using engine::ui::RectTransform;

void ReportShopFrame(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

engine::ui::Text& ShopBenchLabel(RectTransform& parent) {
    return RectTransform::Create("Label", &parent).gameObject().AddComponent<engine::ui::Text>();
}

void BM_EmptyUiFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    RectTransform::Create("Screen");
    harness.StepFrames(30);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    ReportShopFrame(state, allocations);
}
BENCHMARK(BM_EmptyUiFrame);

void BM_ShopScreensFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    kestrow::testing::TableScope tables;
    config::TableManager::LoadOneTableByContent<config::TableShop>(tools::WriteTableText(
        R"({"columns": ["id:int", "nameID:string", "descriptionID:string", "shopGroupType:int", "menuIcon:string",
            "refreshTimeInDay:int", "refreshPriceType:int", "refreshPrice:int", "refreshIncreaseRatio:float",
            "refreshTimeMax:int", "display:bool"],
            "rows": [[1, "SHOP_1", "", 1, "", 4, 2, 20, 0.5, 5, true]]})",
        "TableShop"));
    config::TableManager::LoadOneTableByContent<config::TableDeathEliminationWar>(tools::WriteTableText(
        R"({"columns": ["id:int", "beginTime:datetime", "breakTime:datetime", "endTime:datetime",
            "description:string[]", "challengeTimes:int"], "rows": [{"id": 1, "challengeTimes": 3}]})",
        "TableDeathEliminationWar"));
    auto* facade = framework::GameFacade::instance();
    facade->RegisterProxy<hall::ShopProxy>(std::make_shared<hall::ShopProxy>());
    facade->RegisterProxy<hall::ActivityProxy>(std::make_shared<hall::ActivityProxy>());
    auto* shops = facade->GetProxy<hall::ShopProxy>();
    auto* activity = facade->GetProxy<hall::ActivityProxy>();
    message::ShopRefreshReply refresh;
    refresh.set_shopid(100);
    auto* info = refresh.add_shopinfos();
    info->set_shopid(1);
    info->set_nextrefeshtime(3'600'000);
    shops->UpdateData(refresh);
    message::GetDeathEliminationWarInfoReply open;
    open.set_activitystate(1);
    open.set_activityid(1);
    open.set_activitybreakremaintime(86'400'000);
    activity->UpdateData(open);

    RectTransform& shopRoot = RectTransform::Create("ShopView");
    auto& shopView = shopRoot.gameObject().AddComponent<hall::ShopView>();
    shopView.refreshHintGO = &RectTransform::Create("Hint", &shopRoot).gameObject();
    shopView.refreshTimeText = &ShopBenchLabel(shopRoot);
    shopView.timeLimited = &ShopBenchLabel(shopRoot);
    auto shopModule = framework::MediatorBase::Create<hall::ShopModule>(&shopView);
    shopModule->enableUIStack = false;
    facade->RegisterLogicController("Shop", shopModule, 0);
    RectTransform& activityRoot = RectTransform::Create("ActivityView");
    auto& activityView = activityRoot.gameObject().AddComponent<hall::ActivityView>();
    activityView.timeRemain = &ShopBenchLabel(activityRoot);
    auto activityModule = framework::MediatorBase::Create<hall::ActivityModule>(&activityView);
    activityModule->enableUIStack = false;
    facade->RegisterLogicController("Activity", activityModule, 0);
    shopModule->Open(framework::Body(data::ShopType::Material));
    activityModule->Open();
    harness.StepFrames(30);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        activity->Update();
        harness.Step();
    }
    ReportShopFrame(state, allocations);
}
BENCHMARK(BM_ShopScreensFrame);

}  // namespace
