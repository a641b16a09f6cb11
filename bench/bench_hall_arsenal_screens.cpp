// The arsenal's screens on the manual clock, put together as their templates lay them out.
// BM_GunUpgradeHoldFrame: one frame of the gun level-up screen while a card is held (ten card
// rows, the preview copy filling, the held card's count redrawn) beside the same frame with no
// hold. BM_StorageRefresh: a storage redraw (the tabs' up marks over 200 guns and 100 chips, the
// gun tab's list, the chip tab's list and the material tab's 50 items) beside a plain walk over
// the same guns, chips and items. Each reports the heap allocations per iteration once warm.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/UiTemplateTypes.h"
#include "hall/arsenal/ArsenalModuleClasses.h"
#include "hall/shell/ShellModuleClasses.h"
#include "tests/hall/arsenal/screens/ArsenalScreenBuilders.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"
#include "tests/support/CountingAllocator.h"
#include "ui/UiKitTemplateTypes.h"

namespace {

using namespace kestrow;
using hall::testing::DataFixture;

struct Screens {
    Screens() {
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        hall::RegisterShellTemplateTypes(types);
        hall::RegisterArsenalTemplateTypes(types);
        canvas = &engine::ui::Canvas::Create("Canvas");
    }
    framework::GameFacade& facade() { return hall::testing::ScreensFixture::facade(); }
    void Frame() {
        fx.data.engine().Step();
        facade().Update();
    }

    hall::testing::ScreensFixture fx;
    engine::ui::Canvas* canvas = nullptr;
};

// Ten exp cards of 100 to 1000 exp, plenty of each; gun 1 on levels that take a long hold to fill.
struct HoldScreen : Screens {
    explicit HoldScreen(bool hold) {
        std::string items;
        for (int i = 0; i < 10; ++i) {
            items += fmt::format(R"({}[{}, "card", "ITEM_{}", "", "icon", "card", 11, {}, 0, {}])",
                                 i == 0 ? "" : ",", 11 + i, 11 + i, i % 4 + 1, 100 * (i + 1));
        }
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, items);
        for (int i = 0; i < 10; ++i) {
            fx.inventory->Put(11 + i, 1'000'000'000);
        }
        hall::testing::LoadGunLevels(1'000'000'000, 10, 2);
        fx.guns().SetData(hall::testing::GunOf(1, 1));
        view = &hall::testing::GunUpgradeScreen(canvas->rectTransform());
        view->SetContent(1);
        view->InvalidateNow();
        if (hold) {
            view->mCardProcess.UseBegin(11);
        }
    }
    hall::GunUpgradeView* view = nullptr;
};

void HoldFrame(benchmark::State& state, bool hold) {
    HoldScreen screen(hold);
    for (int i = 0; i < 120; ++i) {
        screen.Frame();  // warm: the rows, the texts and the pools reach their sizes
    }
    if (hold && !screen.view->mCardProcess.isProcessing) {
        state.SkipWithError("the hold ended while warming");
        return;
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        screen.Frame();
        benchmark::DoNotOptimize(screen.view->mCardProcess.totalAddExp);
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
    state.counters["charged"] = static_cast<double>(screen.view->mCardProcess.costAmount);
}

void BM_GunUpgradeHoldFrame(benchmark::State& state) {
    HoldFrame(state, true);
}
BENCHMARK(BM_GunUpgradeHoldFrame);

void BM_GunUpgradeIdleFrameBaseline(benchmark::State& state) {
    HoldFrame(state, false);
}
BENCHMARK(BM_GunUpgradeIdleFrameBaseline);

// 200 guns, 100 chips (chips 301-305 in turn), 50 owned materials and consumables.
struct StorageScreen : Screens {
    StorageScreen() {
        std::string items;
        for (int i = 0; i < 50; ++i) {
            items += fmt::format(R"({}[{}, "item", "ITEM_{}", "", "icon", "item", {}, {}, 0, 0])",
                                 i == 0 ? "" : ",", 500 + i, 500 + i, i % 2 == 0 ? 9 : 6, i % 4 + 1);
        }
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, items);
        for (int i = 0; i < 50; ++i) {
            fx.inventory->Put(500 + i, 1 + i);
        }
        google::protobuf::RepeatedPtrField<message::GunInfo> guns;
        for (int uid = 1; uid <= 200; ++uid) {
            *guns.Add() = hall::testing::GunOf(uid, uid % 12 + 1, 0, uid % 3 + 1);
        }
        fx.guns().UpdateData(guns);
        for (int uid = 1; uid <= 100; ++uid) {
            fx.professions().AddAccessory(1000 + uid, 301 + uid % 5);
        }
        view = &hall::testing::StorageScreen(canvas->rectTransform());
        view->SetContent(hall::StorageView::ContentType::Gun);
        view->ResetUI(1.0f);
        view->accessoryPanel->Show();
        view->materialPanel->Show();
    }
    void Redraw() {
        view->InvalidateNow();
        view->gunPanel->Refresh();
        view->accessoryPanel->SetFilter(-1, -1);
        view->materialPanel->Show();
    }
    hall::StorageView* view = nullptr;
};

template <class Body>
void MeasureStorage(benchmark::State& state, Body body) {
    StorageScreen screen;
    for (int i = 0; i < 3; ++i) {
        body(screen);  // warm
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        body(screen);
    }
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_StorageRefresh(benchmark::State& state) {
    MeasureStorage(state, [](StorageScreen& s) {
        s.Redraw();
        benchmark::DoNotOptimize(s.view->gunPanel->shown().data());
    });
}
BENCHMARK(BM_StorageRefresh);

void BM_StorageRefreshBaseline(benchmark::State& state) {
    MeasureStorage(state, [](StorageScreen& s) {
        std::int64_t sum = 0;
        for (const auto& [uid, gun] : s.fx.guns().guns()) {
            sum += gun->level();
        }
        for (const auto& [uid, chip] : s.fx.professions().accessories()) {
            sum += chip->suitID();
        }
        for (const auto& [id, item] : s.fx.inventory->items) {
            sum += item->amount();
        }
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_StorageRefreshBaseline);

}  // namespace
