// The shared hall widgets on the manual-clock engine: a reward list of 50 goods cells refilled on
// a warm pool (beside setting 50 texts), one frame of a currency fly with 20 icons and two rolling
// counters, and one frame of a turning showcase avatar with its gun (each beside an idle frame).
// Reports the heap allocations per iteration.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ui/Purse.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/GoodsRows.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplateTypes.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/ShellModuleClasses.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"
#include "ui/CurrencyFlyEffect.h"
#include "ui/CurrencyJumpNumber.h"
#include "ui/Showcase.h"
#include "ui/UiKitTemplateTypes.h"

namespace {

using namespace kestrow;
using engine::ui::RectTransform;

// Divides by the iterations run, so the figure does not depend on how long the library chose to
// run the loop. Teardown of the scene comes after this call and stays out of the count.
void Report(benchmark::State& state, const kestrow::testing::AllocationCounter& allocations) {
    state.counters["allocs"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

// Ids 1 to 3 are the currencies the goods list below cycles through; a good with another id would
// have no row here. Needs the table manager, so a TableScope has to be alive first.
void LoadCurrencies() {
    config::TableManager::LoadOneTableByContent<config::TableCurrency>(tools::WriteTableText(
        R"({"columns": ["id:int", "nameID:string", "descriptionID:string", "image:string", "icon:string",
            "smallIcon:string", "textIcon:string", "quality:int"],
            "rows": [[1, "F", "", "f", "icon_f", "f_s", "f_t", 1], [2, "D", "", "d", "icon_d", "d_s", "d_t", 4],
                     [3, "M", "", "m", "icon_m", "m_s", "m_t", 2]]})",
        "TableCurrency"));
}

// The types go into the registry of the current engine, so a harness must exist before this is
// called, and a new harness needs the call again.
void RegisterTypes() {
    auto& types = engine::Engine::Current().templateTypes();
    engine::ui::RegisterUiTemplateTypes(types);
    ui::RegisterUiKitTemplateTypes(types);
    hall::RegisterShellTemplateTypes(types);
}

// Builds the template cell: a root with the item component and three children it points to. The
// pointers are borrowed from the scene, which owns the objects. The root is switched off last, so
// the template itself does not show in the row beside the cells made for the goods.
hall::GoodsItem& Cell(RectTransform& parent) {
    RectTransform& root = RectTransform::Create("Cell", &parent);
    auto& item = root.gameObject().AddComponent<hall::GoodsItem>();
    item.amountText = &RectTransform::Create("Amount", &root).gameObject().AddComponent<engine::ui::Text>();
    item.nameText = &RectTransform::Create("Name", &root).gameObject().AddComponent<engine::ui::Text>();
    item.icon = &RectTransform::Create("Icon", &root).gameObject().AddComponent<ui::Image>();
    root.gameObject().SetActive(false);
    return item;
}

void BM_GoodsItemFill(benchmark::State& state) {
    // Declared in this order so that destruction runs backwards: the tables go first, then the
    // registry, and the engine last.
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    kestrow::testing::TableScope tables;
    RegisterTypes();
    LoadCurrencies();
    RectTransform& row = RectTransform::Create("Row");
    auto& group = row.gameObject().AddComponent<hall::GoodsItemGroup>();
    group.itemTemplate = &Cell(row);
    data::GoodsDataCollection goods;
    for (int i = 0; i < 50; ++i) {
        // Currency ids cycle 1, 2, 3 and amounts run from 100 to 149, so neighbouring cells differ
        // in both icon and amount.
        goods.Add(data::GoodsType::CURRENCY, 1 + i % 3, 100 + i);
    }
    group.SetData(&goods);  // warm: the 50 cells exist and show these goods
    // One frame lets work left over from the first fill finish before counting starts.
    harness.Step();
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        // The same 50 goods again: the number of cells does not change, so this measures refilling
        // and not the making of cells.
        group.SetData(&goods);
    }
    Report(state, allocations);
}
BENCHMARK(BM_GoodsItemFill);

void BM_GoodsItemFillBaseline(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    RectTransform& row = RectTransform::Create("Row");
    std::vector<engine::ui::Text*> texts;
    for (int i = 0; i < 50; ++i) {
        texts.push_back(&RectTransform::Create("Text", &row).gameObject().AddComponent<engine::ui::Text>());
        // The loop sets this same text again, so the string never has to grow there.
        texts.back()->SetText("x100");
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        for (engine::ui::Text* text : texts) {
            text->SetText("x100");
        }
    }
    Report(state, allocations);
}
BENCHMARK(BM_GoodsItemFillBaseline);

// Balances are fixed, so nothing the counters read from the purse changes during the run.
struct Purse final : app::IPurse {
    std::int64_t GetCurrencyAmount(app::CurrencyType type) const override {
        return type == app::CurrencyType::DIAMOND ? 5000 : 9000;
    }
};

void BM_CurrencyFlyFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    kestrow::testing::TableScope tables;
    LoadCurrencies();
    auto purse = std::make_shared<Purse>();
    app::SetPurse(purse);
    RectTransform& screen = RectTransform::Create("Screen");
    auto& manager = screen.gameObject().AddComponent<hall::CurrencyFlyManager>();
    std::vector<ui::CurrencyJumpNumber*> counters;
    for (const auto pos : {data::CurrencyEffectPos::Diamond, data::CurrencyEffectPos::Fund}) {
        RectTransform& rect = RectTransform::Create("Counter", &screen);
        // Switched off while the text and the counter are added and set up, so that when the
        // object is switched on the counter already has its type, its duration and a text beside
        // it.
        rect.gameObject().SetActive(false);
        rect.gameObject().AddComponent<engine::ui::Text>();
        auto& counter = rect.gameObject().AddComponent<ui::CurrencyJumpNumber>();
        counter.type = pos;
        counter.duration = 1000.0f;  // keeps rolling through the run
        rect.gameObject().SetActive(true);
        counters.push_back(&counter);
    }
    auto& effect =
        RectTransform::Create("Effect", &screen).gameObject().AddComponent<ui::CurrencyFlyEffect>();
    // With no delay the icons can start at once, inside the warm frames, and not part way through
    // the count.
    effect.firstDelay = 0.0f;
    effect.duration = 1000.0f;  // the icons stay in flight through the run
    for (int i = 0; i < 20; ++i) {
        // Each icon is a child of the effect's own rect. The list has to be filled before Play,
        // which otherwise would have no icons to move.
        effect.imgs.emplace_back(&RectTransform::Create("Icon", effect.GetComponent<RectTransform>())
                                      .gameObject()
                                      .AddComponent<ui::Image>());
    }
    manager.effect = &effect;
    effect.Play(data::CurrencyEffectPos::ScreenCenter, data::CurrencyEffectPos::Diamond, 1000);
    for (ui::CurrencyJumpNumber* counter : counters) {
        counter->JumpText(4000);
    }
    harness.StepFrames(30);  // warm: every icon moving, both counters rolling
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    Report(state, allocations);
}
BENCHMARK(BM_CurrencyFlyFrame);

void BM_IdleFrameBaseline(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    // One empty rect and the same harness and registry as the fly and showcase benchmarks, so what
    // they report above this is the cost of their widgets.
    RectTransform::Create("Screen");
    harness.StepFrames(30);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    Report(state, allocations);
}
BENCHMARK(BM_IdleFrameBaseline);

// Loads answer at once with a character that has its hand node.
struct InstantAssets final : ui::IShowcaseAssets {
    // `done` runs before this returns, so a caller must be ready for its callback inside the call.
    // The hand node is added before `done`, so the receiver can find it at once. The model belongs
    // to the scene under `parent`.
    void LoadModel(const std::string& path, engine::Transform& parent, ModelDone done) override {
        engine::GameObject& model = engine::GameObject::Create(path, &parent);
        engine::GameObject::Create(std::string(ui::AvatarModel::kHandNode), &model.transform());
        done(&model);
    }
    // Answers with null, meaning no controller, so the avatar is shown without one.
    void LoadController(const std::string&, ControllerDone done) override { done(nullptr); }
    void LoadClips(const std::vector<std::string>& paths, ClipsDone done) override {
        // One null clip for each path asked for, so a caller that matches clips to paths by index
        // finds the sizes equal: three paths give three nulls.
        done(std::vector<std::shared_ptr<const engine::animation::AnimationClip>>(paths.size()));
    }
};

void BM_ShowcaseFrame(benchmark::State& state) {
    kestrow::testing::EngineHarness harness;
    kestrow::testing::RegistryScope registry;
    kestrow::testing::TableScope tables;
    // Row 3 gives the model path "hero" and the gun table's row 7 gives "gun"; these are the ids
    // passed to GetAvatar and ShowAvatar below, so the rows have to be loaded first.
    config::TableManager::LoadOneTableByContent<config::TableProfessionModel>(tools::WriteTableText(
        R"({"columns": ["id:int", "professionID:int", "skinID:int", "name:string", "nameId:string",
            "descriptionId:string", "uiModelPath:string"], "rows": [[3, 1, 1, "", "", "", "hero"]]})",
        "TableProfessionModel"));
    config::TableManager::LoadOneTableByContent<config::TableGunModel>(tools::WriteTableText(
        R"({"columns": ["id:int", "gunName:string", "gunID:int", "promote:int", "battleModelPath:string"],
            "rows": [[7, "", 70, 1, "gun"]]})",
        "TableGunModel"));
    auto assets = std::make_shared<InstantAssets>();
    engine::GameObject& stage = engine::GameObject::Create("Exhibition");
    auto& exhibition = stage.AddComponent<ui::Exhibition>();
    exhibition.avatarRootTrans = &engine::GameObject::Create("Avatars", &stage.transform()).transform();
    auto& pool = stage.AddComponent<ui::AvatarContainer>();
    // The assets have to be in place before GetAvatar, since the avatar's loads go through them.
    pool.SetAssets(assets);
    ui::AvatarModel* avatar = pool.GetAvatar(3, 7);
    avatar->ShowAvatar(3, 7, {});
    auto& rotator = engine::GameObject::Create("Rotator").AddComponent<ui::AvatarRotator>();
    rotator.autoRotate = true;
    // No wait before turning, so the warm frames already include the rotation that the loop
    // measures.
    rotator.autoRotateDelay = 0.0f;
    // The lambda holds a bare pointer to an avatar it does not own, so the avatar has to live as
    // long as the rotator keeps turning.
    rotator.onRotate = [avatar](float angle) { avatar->RotateModel(angle); };
    harness.StepFrames(30);
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        harness.Step();
    }
    Report(state, allocations);
}
BENCHMARK(BM_ShowcaseFrame);

}  // namespace

// Defines the program's main, which runs the benchmarks that the BENCHMARK lines registered at
// start-up. It stands outside the unnamed namespace, where main would not be the program's entry
// point, and may appear once in the program: a second one would fail to link.
BENCHMARK_MAIN();
