// The loading screen, the gameplay tips panel, the hall tutorial overlay and the HUD layout screen
// opened on fixture data, their views built in code: what each binding shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/assets/ResourceManager.h"
#include "app/base/BattleEntryFaces.h"
#include "app/base/GameStates.h"
#include "app/events/Payloads.h"
#include "app/login/HallSync.h"
#include "app/modules/LoadingModule.h"
#include "app/text/Localization.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SharedRows.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/CustomUIModule.h"
#include "hall/shell/GameplayTipsModule.h"
#include "hall/shell/HallTutorialModule.h"
#include "tests/hall/shell/ShellFixture.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"

namespace kestrow::hall {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// Answers as a game on its way into a battle: neither in the hall nor in the battle yet, but
// loading one, with the state id agreeing. The calls that would change the state do nothing.
struct LoadingBattle final : app::IGameStates {
    bool isInBattleOrLoadingBattle() const override { return true; }
    bool isInHall() const override { return false; }
    bool isInBattle() const override { return false; }
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId, bool, bool) override {}
    std::optional<app::GameStateId> currentStateId() const override {
        return app::GameStateId::GameplayLoading;
    }
    void ReturnToHallFromBattle(bool) override {}
};

struct GalleryMatch final : app::IMatchService {
    std::int32_t matchModeID() const override { return 1; }
    void CancelMatch() override {}
    // Keeps the match in the phase before the battle starts, the phase in which the loading screen
    // is checked for its cancel button.
    bool awaitsBattleStart() const override { return true; }
};

struct GalleryChoice final : app::IBattleChoice {
    std::int32_t roomRuleID() const override { return 0; }
    // Mode and map are both 1; the map id is the key of the one map row loaded in the Loading
    // test, whose picture the screen must then show.
    std::int32_t modeID() const override { return 1; }
    std::int32_t mapID() const override { return 1; }
};

class FrameFixtureViews : public ::testing::Test {
protected:
    // canvas is a reference and needs an engine to be created in, which is why fx is declared
    // above it. An existing Localization instance is kept, since it outlives a single test.
    FrameFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {
        // No text table: the fixture's texts read as they stand.
        if (app::Localization::instance() == nullptr) {
            app::Localization::CreateInstance();
        }
    }

    // A coloured rectangle under the parent, used for backgrounds, bars and buttons alike; callers
    // that need more add components to its object.
    RectTransform& Box(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
        return rect;
    }
    engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at,
                            Vector2 size = {900, 60}) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
    RectTransform& Screen(const std::string& name) {
        RectTransform& root = RectTransform::Create(name, &canvas.rectTransform());
        root.SetSizeDelta({1400, 800});
        root.gameObject().AddComponent<engine::ui::Image>().SetColor({0.15f, 0.2f, 0.3f, 1.0f});
        return root;
    }
    // Binds a mediator to a finished view and registers it under the id. The view goes in as a
    // plain pointer and stays with its game object, so only the module is shared. It does not open
    // anything: each test does that itself.
    template <class M, class V>
    std::shared_ptr<M> Register(const std::string& id, V& view) {
        auto module = framework::MediatorBase::Create<M>(&view);
        framework::GameFacade::instance()->RegisterLogicController(id, module, 0);
        return module;
    }
    // Moves the engine on by one frame, so the checks that follow see the views as that frame left
    // them.
    void Draw(std::string_view moduleID) { fx.engine().Step(); }

    testing::WidgetFixture fx;  // row copies remap their text references
    engine::ui::Canvas& canvas;
};

TEST_F(FrameFixtureViews, Loading) {
    ::kestrow::testing::TempFolder folder;
    // The folders are made first, because a file stream does not create them. The stream is a
    // temporary and closes at the end of the statement, so the bytes are written out before
    // anything reads the file; binary mode keeps the PNG bytes unchanged.
    const auto write = [&](const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((folder.path() / path).parent_path());
        std::ofstream(folder.path() / path, std::ios::binary) << bytes;
    };
    write("Texture/Single/Splash/splash_bg.png", ::kestrow::testing::PngBytes(16, 9, 40, 60, 110));
    // The path is the map row's imagePath with .png added; the two have to be changed together.
    write("Texture/Single/Loading/harbour.png", ::kestrow::testing::PngBytes(16, 9, 60, 130, 170));
    write("Texture/Single/Splash/splash_text_en.png", ::kestrow::testing::PngBytes(8, 2, 240, 200, 80));
    engine::ContentFolder content(folder.path());
    auto loader = std::make_shared<app::ResourceManager>(nullptr, content, engine::Engine::Current().clock());
    // The face is global to the program, so the test takes it back at its end: this loader reads
    // from a folder that belongs to this test alone.
    app::SetFace<app::ResourceManager>(loader);
    auto states = std::make_shared<LoadingBattle>();
    auto match = std::make_shared<GalleryMatch>();
    auto choice = std::make_shared<GalleryChoice>();
    // The three fakes are also held by locals, so they live to the end of the test whatever the
    // setters keep.
    app::SetFace<app::IGameStates>(states);
    app::SetMatchService(match);
    app::SetBattleChoice(choice);
    testing::ShellFixture::Load<config::TableMap>(
        R"(["id:int", "name:string", "imagePath:string", "nameId:string", "levelHeight:float",
            "destructibleItemIdArray:int[]", "image:string", "isOpen:int"])",
        R"([1, "Map_Harbour", "Texture/Single/Loading/harbour", "MAP", 0, [], "", 1])");

    RectTransform& root = Screen("BattleLoading");
    // Inactive until each reference of the view is set, so that nothing run on activation meets a
    // half-built view.
    root.gameObject().SetActive(false);
    auto& view = root.gameObject().AddComponent<app::LoadingView>();
    RectTransform& bg = RectTransform::Create("Background", &root);
    bg.SetSizeDelta({1400, 800});
    view.bgImage = &bg.gameObject().AddComponent<engine::ui::RawImage>();
    RectTransform& title = RectTransform::Create("Title", &root);
    title.SetSizeDelta({600, 150});
    title.SetAnchoredPosition({0, 200});
    view.splashTextImage = &title.gameObject().AddComponent<engine::ui::RawImage>();
    RectTransform& bar = Box("Bar", root, {0, -300}, {1100, 24}, {0.3f, 0.3f, 0.3f, 1.0f});
    RectTransform& fill = Box("Fill", bar, {0, 0}, {0, 0}, {0.9f, 0.6f, 0.1f, 1.0f});
    // Anchors from (0, 0) to (0, 1) with no size of its own start the fill at zero width and the
    // bar's full height; its width then follows the anchors alone.
    fill.SetAnchorMin({0, 0});
    fill.SetAnchorMax({0, 1});
    auto& slider = bar.gameObject().AddComponent<engine::ui::Slider>();
    slider.SetFillRect(&fill);
    view.processBar = &slider;
    view.label = &Label("Label", root, {0, -250});
    view.cancelButton =
        &Box("BtnCancel", root, {550, -180}, {200, 70}, {0.7f, 0.2f, 0.15f, 1.0f}).gameObject();
    root.gameObject().SetActive(true);
    auto module = Register<app::LoadingModule>("Loading", view);
    // Set before Open, because opening is the step the flag is meant for.
    module->enableUIStack = false;
    module->Open();
    view.SetProgress(0.6f);
    view.SetLabel("Loading the battle...");
    // The loader is the test's own and is updated by hand, after Open has had the chance to ask
    // for pictures and before the frame is stepped.
    loader->Update();
    Draw("Loading");
    // The map's picture, not the splash one: both files exist, so the choice comes from the
    // loading state and map 1 and not from a missing file.
    EXPECT_EQ(view.bgPath(), "Texture/Single/Loading/harbour");
    EXPECT_TRUE(view.cancelButton->activeSelf());
    app::SetFace<app::ResourceManager>({});
}

TEST_F(FrameFixtureViews, GameplayTips) {
    testing::ShellFixture::Load<config::TableConst>(testing::columns::kTableConst,
                                                    R"([113, "", "int", "3"], [114, "", "int", "0"])");
    // One tip for mode 1 and two for mode 0. The fake match reports mode 1, yet three items are
    // expected, so the mode 0 tips are shown along with those of the match's own mode.
    testing::ShellFixture::Load<config::TableGameplayTips>(
        R"(["id:int", "gamemode:int", "nameID:string"])",
        R"([1, 1, "Hold the zone to score."], [2, 0, "Reload behind cover."], [3, 0, "Grenades bounce off walls."])");
    auto hub = std::make_shared<app::HallInfoProxy>();
    framework::GameFacade::instance()->RegisterProxy<app::HallInfoProxy>(hub);
    std::size_t next = 0;
    // Picks 0, 1, 2 and so on instead of a chance index, so each run shows the same tips. It holds
    // next by reference and may therefore be called only while this test is running.
    hub->SetTipPicker([&next](std::size_t) { return next++; });
    auto match = std::make_shared<GalleryMatch>();
    app::SetMatchService(match);

    RectTransform& root = Screen("GameplayTipsView");
    root.SetSizeDelta({1200, 320});
    root.gameObject().SetActive(false);
    auto& view = root.gameObject().AddComponent<GameplayTipsView>();
    RectTransform& gridRect = RectTransform::Create("Tips", &root);
    gridRect.SetSizeDelta({1160, 280});
    auto& grid = gridRect.gameObject().AddComponent<ui::GridLayoutGroup>();
    // Three rows fit the grid's 280 units: 3 times 80 plus 2 gaps of 10 makes 260.
    grid.SetCellSize({1160, 80});
    grid.SetSpacing({0, 10});
    // This row is the template the grid makes its items from, so its item and label must be wired
    // before the module opens.
    RectTransform& row = Box("Tip", gridRect, {0, 0}, {1160, 80}, {0.1f, 0.12f, 0.2f, 1.0f});
    auto& item = row.gameObject().AddComponent<GameplayTipsItem>();
    item.content = &Label("Content", row, {0, 0}, {1100, 70});
    grid.itemTemplate = &item;
    view.tipsGroup = &grid;
    auto module = Register<GameplayTipsModule>("GameplayTips", view);
    module->Open();
    Draw("GameplayTips");
    // The grid returns a pointer, so it is checked for null before the size is read.
    const auto* items = grid.items<GameplayTipsItem>();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->size(), 3u);
}

TEST_F(FrameFixtureViews, HallTutorial) {
    RectTransform& home = Screen("HomeView");
    // The button the arrow will point at; the mask check below compares against this very object,
    // not against a copy or a position.
    RectTransform& battle = Box("BtnBattle", home, {450, -250}, {300, 120}, {0.9f, 0.5f, 0.1f, 1.0f});
    Box("BtnShop", home, {-450, -250}, {300, 120}, {0.2f, 0.5f, 0.9f, 1.0f});
    RectTransform& root = RectTransform::Create("HallTutorialView", &canvas.rectTransform());
    root.SetSizeDelta({1400, 800});
    root.gameObject().SetActive(false);
    auto& view = root.gameObject().AddComponent<HallTutorialView>();
    RectTransform& maskRect = Box("Mask", root, {0, 0}, {1400, 800}, {0, 0, 0, 0.6f});
    view.mask = &maskRect.gameObject().AddComponent<TutorialMask>();
    RectTransform& tip = Box("FullScreenTip", root, {0, 320}, {1400, 90}, {0.1f, 0.15f, 0.25f, 0.9f});
    view.fullScreenTip = &tip;
    view.fullScreenTipText = &Label("TipText", tip, {0, 0});
    root.gameObject().SetActive(true);
    auto module = Register<HallTutorialModule>("HallTutorial", view);
    app::event::ArrowParameter p;
    p.rectTransform = &battle;
    p.isUseArrowMask = true;
    p.enableClick = true;
    p.followOnUpdate = true;  // a mask remembers its target only while following it
    // Goes over the bus, not straight to the view, so the module has to be registered by now: it
    // is the link that brings the target to the mask.
    fx.bus().Send(app::event::names::BattleTutorialEvent::SET_ARROW, framework::Body(p));
    // Called on the view directly, as the arrow event above carries no text for the tip.
    view.OnShowTopTip("Press Battle to start your first match");
    Draw("HallTutorial");
    EXPECT_EQ(view.mask->targetForShow(), &battle);
    EXPECT_TRUE(tip.gameObject().activeSelf());
}

TEST_F(FrameFixtureViews, CustomUI) {
    RectTransform& root = Screen("CustomUIView");
    root.gameObject().SetActive(false);
    auto& view = root.gameObject().AddComponent<CustomUIView>();
    Label("Title", root, {0, 340}).SetText("Controls layout");
    // The first pair is spelled out because the list takes its element type from it; bare braces
    // alone would give the compiler nothing to deduce.
    for (const auto& [name, x] : {std::pair{"BtnQuit", -500.0f}, {"BtnReset", 250.0f}, {"BtnSave", 500.0f}}) {
        // The label hangs under its button, so its {0, 0} is the button's own centre. Cutting
        // three characters turns BtnQuit into Quit, so a new name needs a prefix of that length.
        Label(std::string(name) + "Text", Box(name, root, {x, 340}, {200, 70}, {0.3f, 0.4f, 0.5f, 1.0f}),
              {0, 0}, {200, 60})
            .SetText(std::string(name).substr(3));
    }
    // The HUD's controls as the editor group places them.
    Box("Joystick", root, {-480, -220}, {260, 260}, {0.4f, 0.4f, 0.45f, 0.8f});
    Box("Fire", root, {500, -200}, {180, 180}, {0.8f, 0.3f, 0.2f, 0.8f});
    Box("Skill", root, {320, -280}, {120, 120}, {0.3f, 0.6f, 0.8f, 0.8f});
    auto module = Register<CustomUIModule>("CustomUI", view);
    module->Open();
    Draw("CustomUI");
    // Checked after a frame, so the screen must not only open but still be open once the engine
    // has stepped.
    EXPECT_TRUE(module->IsActive());
}

}  // namespace
}  // namespace kestrow::hall
