// The shell's screens opened on fixture data, their views built in code: what each binding shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "config/rows/SharedRows.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/FunctionUnlockModule.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/NavigationModule.h"
#include "hall/shell/OpenChestModule.h"
#include "hall/shell/OptionModule.h"
#include "hall/shell/OptionProxy.h"
#include "hall/shell/RewardDialogModule.h"
#include "hall/shell/TipsPanels.h"
#include "tests/hall/shell/ShellFixture.h"
#include "tests/hall/shell/WidgetFixture.h"

namespace kestrow::hall {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;

// A goods cell of the shared widgets: frame, icon, amount and name.
GoodsItem& GalleryCell(RectTransform& parent, const std::string& name) {
    RectTransform& cell = RectTransform::Create(name, &parent);
    cell.SetSizeDelta({160, 200});
    cell.gameObject().AddComponent<engine::ui::Image>().SetColor({0.25f, 0.3f, 0.45f, 1.0f});
    // The item's fields are wired by hand below, as no template fills them here. Fields left out,
    // such as qualityBg, stay as the component was created.
    auto& item = cell.gameObject().AddComponent<GoodsItem>();
    RectTransform& icon = RectTransform::Create("Icon", &cell);
    icon.SetSizeDelta({110, 110});
    icon.SetAnchoredPosition({0, 25});
    item.icon = &icon.gameObject().AddComponent<ui::Image>();
    item.icon->SetColor({0.95f, 0.8f, 0.3f, 1.0f});
    RectTransform& amount = RectTransform::Create("Amount", &cell);
    amount.SetSizeDelta({150, 40});
    amount.SetAnchoredPosition({0, -55});
    item.amountText = &amount.gameObject().AddComponent<engine::ui::Text>();
    RectTransform& label = RectTransform::Create("Name", &cell);
    label.SetSizeDelta({160, 30});
    label.SetAnchoredPosition({0, -85});
    item.nameText = &label.gameObject().AddComponent<engine::ui::Text>();
    return item;
}

// Even positions hold currency, switching between ids 1 and 2, and odd positions hold item 7.
// Amounts start at 100 and rise by 10, so n = 4 adds currency 1 with 100, item 7 with 110,
// currency 2 with 120 and item 7 with 130. With n = 0 the collection stays empty.
data::GoodsDataCollection GalleryGoods(int n) {
    data::GoodsDataCollection goods;
    for (int i = 0; i < n; ++i) {
        goods.Add(i % 2 == 0 ? data::GoodsType::CURRENCY : data::GoodsType::ITEM,
                  i % 2 == 0 ? 1 + (i / 2) % 2 : 7, 100 + 10 * i);
    }
    return goods;
}

// Gives each test an empty canvas, the goods tables and one unlockable function. A test builds its
// view under a Screen, wires the fields by hand, registers the module, opens it, steps a frame and
// then reads the widgets back.
class ShellFixtureViews : public ::testing::Test {
protected:
    ShellFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {
        data::testing::LoadGoodsTables();
        // Copies of cells point into themselves through the registered fields, as in the game.
        auto& types = engine::Engine::Current().templateTypes();
        engine::ui::RegisterUiTemplateTypes(types);
        ui::RegisterUiKitTemplateTypes(types);
        RegisterShellTemplateTypes(types);
        // Row 12 is the function that the FunctionUnlock test opens. It is loaded before the lock
        // entry below is set to the same id.
        testing::ShellFixture::Load<config::TableFunctionUnlock>(
            testing::columns::kTableFunctionUnlock,
            R"([12, "accessory", "FUNC_ACCESSORY", "FUNC_ACCESSORY_DESC", "icon_accessory", 1, 1, 8])");
        fx.account().Set(1001, 8, 0);
        // The subscript creates the entry if it is absent. The shell account reads this same map,
        // so its GetLockFunction(12) finds the entry too.
        fx.account().locks[12].SetData(12);
        // Each value is written as text with its type beside it, so the number 0.5 and the flag
        // true are both quoted strings.
        testing::ShellFixture::Load<config::TableConst>(
            testing::columns::kTableConst,
            R"([138, "", "float", "0.5"], [139, "", "float", "0.4"], [140, "", "float", "0.3"],
               [153, "", "float", "0.6"], [141, "", "bool", "true"], [142, "", "bool", "false"],
               [143, "", "bool", "true"], [152, "", "string", "v1"])");
    }

    // Returns the rect rather than the image, so that callers can put more on the same object, as
    // Option does with its sliders and OpenChest with the card.
    RectTransform& Box(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
        return rect;
    }
    // Returns the text component, so a view's field can be set from its address in one statement.
    engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta({600, 60});
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
    // Every screen hangs directly under the canvas at 1400 by 800; Navigation and the tip panels
    // set a smaller size afterwards.
    RectTransform& Screen(const std::string& name) {
        RectTransform& root = RectTransform::Create(name, &canvas.rectTransform());
        root.SetSizeDelta({1400, 800});
        root.gameObject().AddComponent<engine::ui::Image>().SetColor({0.15f, 0.2f, 0.3f, 1.0f});
        return root;
    }
    // Registered closed, as the catalogue leaves a module until it is shown.
    template <class M, class V>
    std::shared_ptr<M> Register(const std::string& id, V& view) {
        // The module gets the view when it is created, so the view component must exist by then.
        // Switching the view off comes last, which leaves showing it to the module. The returned
        // pointer lets a test close the module or change its settings before opening it.
        auto module = framework::MediatorBase::Create<M>(&view);
        framework::GameFacade::instance()->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);
        return module;
    }

    // Draws the frame.
    void Draw(std::string_view moduleID) { fx.engine().Step(); }

    // Builds both layouts the dialog can choose between, a plain grid and a scrolling list, each
    // with its own cell template. The RewardDialog test uses them on both sides of the limit: 7
    // goods are not large, 8 are.
    RewardDialogView& RewardScreen() {
        RectTransform& root = Screen("RewardDialogView");
        auto& view = root.gameObject().AddComponent<RewardDialogView>();
        view.title = &Label("Title", root, {0, 340});
        view.subTitle = &Label("SubTitle", root, {0, 290});
        RectTransform& gridRect = RectTransform::Create("Grid", &root);
        gridRect.SetSizeDelta({1000, 440});
        auto& grid = gridRect.gameObject().AddComponent<ui::GridLayoutGroup>();
        grid.SetCellSize({160, 200});
        grid.SetSpacing({20, 20});
        // The template sits inside the grid it serves, so it is switched off itself; otherwise it
        // would show as an extra blank cell.
        GoodsItem& cellTemplate = GalleryCell(gridRect, "Cell");
        cellTemplate.gameObject().SetActive(false);
        grid.itemTemplate = &cellTemplate;
        view.simpleGroup = &grid;
        RectTransform& listView = RectTransform::Create("List", &root);
        listView.SetSizeDelta({1100, 460});
        auto& scroll = listView.gameObject().AddComponent<engine::ui::ScrollRect>();
        RectTransform& content = RectTransform::Create("Content", &listView);
        // Anchors and pivot at the top left keep the content's top edge in place, so a taller list
        // grows downwards from its first row.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 1});
        content.SetSizeDelta({1100, 460});
        scroll.SetContent(&content);
        scroll.horizontal = false;
        auto& list = content.gameObject().AddComponent<ui::ListLayoutGroup>();
        // Six cells of 180 take 1080 of the content's 1100 units, so a row fits the width before
        // any spacing and horizontal scrolling can stay off.
        list.SetCellSize({180, 220});
        list.SetConstraintCount(6);
        view.listGroup = &list;
        RectTransform& templates = RectTransform::Create("Templates", &root);
        // Here the parent is switched off and the cell's own flag stays on. The template is hidden
        // all the same, but a copy placed under an active parent shows without being switched on,
        // unlike one made from the grid's template.
        view.listItemTemplate = &GalleryCell(templates, "ListCell");
        templates.gameObject().SetActive(false);
        auto& radio = root.gameObject().AddComponent<ui::RadioObjects>();
        // The second entry is the scroll area and not its content, so switching it off hides the
        // whole list, scrolling included.
        radio.gameObjects = {engine::Handle<engine::GameObject>(&gridRect.gameObject()),
                             engine::Handle<engine::GameObject>(&listView.gameObject())};
        view.groupRadio = &radio;
        return view;
    }

    // Must stay above canvas: members are built in declaration order, and the canvas needs the
    // engine that fx brings up. The canvas is only a reference, so this class does not own it.
    testing::ShellFixture fx;
    engine::ui::Canvas& canvas;
};

TEST_F(ShellFixtureViews, FunctionUnlock) {
    RectTransform& root = Screen("FunctionUnlockView");
    auto& view = root.gameObject().AddComponent<FunctionUnlockView>();
    view.title = &Label("Title", root, {0, 250});
    view.desc = &Label("Desc", root, {0, -200});
    // Only there to fill the picture's place in the drawn frame; no field of the view points to
    // it.
    Box("Picture", root, {0, 20}, {300, 300}, {0.9f, 0.7f, 0.2f, 1.0f});
    auto module = Register<FunctionUnlockModule>("FunctionUnlock", view);
    // The body carries the function's id. The checks compare with the lock entry's own name and
    // description, so they hold whatever text the row's keys lead to.
    module->Open(framework::Body(12));
    Draw("FunctionUnlock");
    EXPECT_EQ(view.title->text(), fx.account().locks[12].name());
    EXPECT_EQ(view.desc->text(), fx.account().locks[12].description());
}

TEST_F(ShellFixtureViews, Option) {
    // The proxy has to be registered before the next line fetches it through the context.
    framework::GameFacade::instance()->RegisterProxy(std::make_shared<OptionProxy>());
    // Set before the module opens, so the slider can show 0.8 only by taking it from the option
    // data.
    Option(framework::GameFacade::instance()->context()).proxy()->data.musicVolume = 0.8f;
    RectTransform& root = Screen("OptionView");
    auto& view = root.gameObject().AddComponent<OptionView>();
    // Each pair holds the address of a view field and a height, so one loop can create and wire
    // all six sliders. The tracks are 40 tall and 100 apart, which leaves a gap of 60.
    const std::pair<engine::Handle<engine::ui::Slider>*, float> sliders[] = {
        {&view.musicSlider, 300},
        {&view.sfxSlider, 200},
        {&view.moveSensitivitySlider, 100},
        {&view.aimSensitivitySlider, 0},
        {&view.sniperSensitivitySlider, -100},
        {&view.assistSensitivitySlider, -200}};
    for (const auto& [slider, y] : sliders) {
        RectTransform& track = Box("Slider", root, {0, y}, {800, 40}, {0.4f, 0.4f, 0.4f, 1.0f});
        *slider = &track.gameObject().AddComponent<engine::ui::Slider>();
    }
    view.version = &Label("Version", root, {0, -330});
    auto module = Register<OptionModule>("Option", view);
    module->Open();
    Draw("Option");
    EXPECT_FLOAT_EQ(view.musicSlider->value(), 0.8f);
    EXPECT_FALSE(view.version->text().empty());
}

TEST_F(ShellFixtureViews, RewardDialog) {
    RewardDialogView& view = RewardScreen();
    auto module = Register<RewardDialogModule>("RewardDialog", view);
    // The dialog is opened through the data side's call and not through the module, so the module
    // must already be registered.
    data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), GalleryGoods(7));
    view.InvalidateNow();
    Draw("RewardDialog");
    EXPECT_FALSE(view.IsLarge());
    // Closed first, so the second set of goods starts from a closed dialog and not on top of the
    // seven already shown.
    module->Close();
    data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), GalleryGoods(8));
    view.InvalidateNow();
    // With the step inside Draw, the list gets two frames before the check, where the grid got
    // one.
    fx.engine().Step();
    Draw("RewardDialog-list");
    EXPECT_TRUE(view.IsLarge());
}

TEST_F(ShellFixtureViews, OpenChest) {
    RectTransform& root = Screen("OpenChestView");
    auto& view = root.gameObject().AddComponent<OpenChestView>();
    view.redDotCount = &Label("Badge", root, {560, 330});
    RectTransform& card = Box("Card", root, {0, 60}, {600, 460}, {0.2f, 0.25f, 0.4f, 1.0f});
    auto& item = card.gameObject().AddComponent<OpenChestItem>();
    RectTransform& panelRect = RectTransform::Create("Currency", &card);
    auto& panel = panelRect.gameObject().AddComponent<OpenChestKindPanel>();
    // Box already puts an engine image on the object; the panel's field needs the UI kit's own
    // image type, so that is added to the same object.
    panel.icon = &Box("Icon", panelRect, {0, 60}, {220, 220}, {0.95f, 0.8f, 0.3f, 1.0f})
                      .gameObject()
                      .AddComponent<ui::Image>();
    panel.name = &Label("Name", panelRect, {0, -110});
    panel.count = &Label("Count", panelRect, {0, -170});
    // Only the currency panel is wired. GalleryGoods(3) holds currency 1, item 7 and currency 2,
    // so the set starts with a kind that has a panel.
    item.currency = &panel;
    view.item = &item;
    view.rewardItemObj = &card.gameObject();
    RectTransform& all = RectTransform::Create("All", &root);
    all.SetAnchoredPosition({0, -300});
    all.SetSizeDelta({1200, 220});
    view.rewardsAllObj = &all.gameObject();
    auto module = Register<OpenChestModule>("OpenChest", view);
    // Changed before the module is shown, so that it opens with the setting already in force.
    module->enableUIStack = false;
    data::OpenChest::Show(framework::GameFacade::instance()->context(), 1, GalleryGoods(3));
    // Moves the manual clock on by 3.1 seconds, so the opening sequence advances without the test
    // waiting in real time.
    fx.engine().StepSeconds(3.1);
    Draw("OpenChest");
    // Three goods went in, and at this point the badge counts two while the card is still up.
    EXPECT_EQ(view.redDotCount->text(), "2");
    EXPECT_TRUE(card.gameObject().activeSelf());
}

TEST_F(ShellFixtureViews, Home) {
    RectTransform& root = Screen("HomeView");
    auto& view = root.gameObject().AddComponent<HomeView>();
    const std::pair<const char*, Vector2> entries[] = {
        {"BtnMission", {-500, 200}}, {"BtnRank", {-500, 80}},   {"BtnSetUp", {-500, -40}},
        {"BtnShop", {-500, -160}},   {"BtnChat", {-500, -300}}, {"BtnChallengeChest", {420, -120}}};
    for (const auto& [name, at] : entries) {
        RectTransform& entry = Box(name, root, at, {260, 90}, {0.3f, 0.45f, 0.7f, 1.0f});
        // The label is a sibling of its box at the same position, created after it so that it
        // draws on top. Dropping the first three letters turns "BtnMission" into "Mission".
        Label(std::string(name) + "Label", root, at).SetText(std::string(name).substr(3));
        // The name is a plain character pointer, so it is wrapped in a string_view to compare the
        // text and not the addresses.
        if (std::string_view(name) == "BtnMission") {
            view.missionObj = &entry.gameObject();
        }
    }
    Box("BtnBattle", root, {420, -300}, {380, 140}, {0.9f, 0.55f, 0.15f, 1.0f});
    // The panel starts switched on, so the check at the end passes only if the module or view
    // turns it off.
    view.taskMenu = &Box("TaskMenu", root, {0, 150}, {400, 300}, {0.1f, 0.1f, 0.2f, 1.0f}).gameObject();
    view.tutorialMissionUnlockObjs = {
        &Box("MissionsOver", root, {0, 200}, {400, 100}, {0.2f, 0.5f, 0.3f, 1.0f}).gameObject()};
    auto module = Register<HomeModule>("Home", view);
    module->enableUIStack = false;
    module->Open();
    view.InvalidateNow();
    Draw("Home");
    // Without tutorial missions the panel gives way to what replaces it.
    EXPECT_FALSE(view.taskMenu->activeSelf());
    EXPECT_TRUE(view.tutorialMissionUnlockObjs[0]->activeSelf());
}

TEST_F(ShellFixtureViews, Navigation) {
    RectTransform& root = Screen("NavigationView");
    root.SetSizeDelta({1400, 120});
    auto& view = root.gameObject().AddComponent<NavigationView>();
    view.playerName = &Label("Name", root, {-400, 15});
    view.playerLevel = &Label("Level", root, {-400, -30});
    view.metalQuota = &Label("Quota", root, {200, 0});
    Box("BtnBack", root, {-630, 0}, {120, 90}, {0.35f, 0.4f, 0.5f, 1.0f});
    Box("BtnMenu", root, {630, 0}, {120, 90}, {0.35f, 0.4f, 0.5f, 1.0f});
    // Replaces the player set in the constructor with one whose name carries markup; the check
    // below wants the tag gone from the shown name.
    fx.account().Set(1001, 8, 0, "Kestrel <b>7</b>");
    auto module = Register<NavigationModule>("Navigation", view);
    module->Open();
    view.InvalidateNow();
    Draw("Navigation");
    EXPECT_EQ(view.playerName->text().find("<b>"), std::string::npos);
    // The test sets up no quota, and the label still shows both numbers, as zeros.
    EXPECT_EQ(view.metalQuota->text(), "0/0");
}

TEST_F(ShellFixtureViews, TipPanels) {
    // The chest goods made below use id 40, so this row is loaded first. The preview arrays run in
    // parallel with two entries each, and the star texts cover both forms, "1-2" and "3".
    testing::WidgetFixture::Load<config::TableChest>(data::testing::kChestColumns,
                                                     R"({"id": 40, "icon": "chest", "type": 3, "quality": 3,
                                                          "previewNameID": ["A", "B"], "previewIcon": ["a", "b"],
                                                          "previewQuality": [2, 3], "previewStar": ["1-2", "3"]})");
    // The component type differs from panel to panel, so each entry brings a function that adds
    // its own type and returns the shared base. The loop can then wire and check them all alike.
    struct Panel {
        std::string name;
        std::function<TipsPanelGoodsBase*(engine::GameObject&)> add;
        data::GoodsPtr goods;
    };
    const auto make = [](data::GoodsType type, int id) {
        // The collection lives only inside the lambda; the pointer to its single entry is copied
        // out as the result.
        data::GoodsDataCollection one;
        one.Add(type, id, 1);
        return one.goods().front();
    };
    const std::vector<Panel> panels = {
        {"TipsPanelGoods", [](engine::GameObject& go) { return &go.AddComponent<TipsPanelGoods>(); },
         make(data::GoodsType::CURRENCY, 1)},
        {"TipsPanelGun", [](engine::GameObject& go) { return &go.AddComponent<TipsPanelGun>(); },
         make(data::GoodsType::GUN, 1)},
        {"TipsPanelGunPartFragment",
         [](engine::GameObject& go) { return &go.AddComponent<TipsPanelGunPartFragment>(); },
         make(data::GoodsType::ITEM, 12)},
        {"TipsPanelAccessory", [](engine::GameObject& go) { return &go.AddComponent<TipsPanelAccessory>(); },
         make(data::GoodsType::ACCESSORY, 1)},
        {"TipsPanelChest", [](engine::GameObject& go) { return &go.AddComponent<TipsPanelChest>(); },
         make(data::GoodsType::CHEST, 40)},
    };
    for (const Panel& entry : panels) {
        // Names the panel in a failure message, since all five run through the same checks.
        SCOPED_TRACE(entry.name);
        RectTransform& root = Screen(entry.name);
        root.SetSizeDelta({600, 400});
        TipsPanelGoodsBase* panel = entry.add(root.gameObject());
        // The cell and the approach label are wired before SetData, which fills them from the
        // goods.
        panel->goodsItem = &GalleryCell(root, "Goods");
        panel->goodsItem->GetComponent<RectTransform>()->SetAnchoredPosition({-180, 60});
        panel->approach = &Label("Approach", root, {0, -150});
        panel->SetData(entry.goods);
        Draw(entry.name);
        // Compares pointers: the cell must hold the very goods that were passed in, not an equal
        // copy.
        EXPECT_EQ(panel->goodsItem->data(), entry.goods);
        // Switched off so that this panel is not drawn over or under the next one on the shared
        // canvas.
        root.gameObject().SetActive(false);
    }
    // The plain panel takes a title and a text instead of goods, so it stays out of the loop.
    RectTransform& root = Screen("TipsPanelNormal");
    root.SetSizeDelta({600, 300});
    auto& normal = root.gameObject().AddComponent<TipsPanelNormal>();
    normal.title = &Label("Title", root, {0, 90});
    normal.content = &Label("Content", root, {0, -20});
    normal.SetData("GENRAL_REWARD", "DAILYMISSION_REWARD");
    Draw("TipsPanelNormal");
    EXPECT_TRUE(normal.title->gameObject().activeSelf());
}

}  // namespace
}  // namespace kestrow::hall
