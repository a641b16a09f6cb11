// The mission, season, bonus and level screens opened on fixture data over the area's proxies,
// their views built in code: what each binding shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/text/Localization.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SeasonRows.h"
#include "engine/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/BonusModules.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/LookupRewardModule.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "hall/missions/MilitaryLevelupModule.h"
#include "hall/missions/PlayerMilitaryRankModule.h"
#include "hall/missions/SeasonScreens.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/data/SeasonFixtures.h"
#include "tests/hall/missions/MissionsRig.h"

namespace kestrow::hall {
namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using message::Const;
namespace columns = data::testing::columns;
using data::testing::DataFixture;

// Opaque background shared by the template cells that Grid makes and the hand-placed cells of the
// seven-day screen.
constexpr engine::Color kCellColor{0.25f, 0.3f, 0.45f, 1.0f};

// Each test follows one path: load the table rows the screen reads, build a root with Screen, hang
// widgets under it and store them in the view's fields, then bind a module to the view with
// Register. The proxies inherited from the rig are fed a reply message, the module is opened and
// Draw steps a frame. Widgets are wired before Register and before Open, so the module finds its
// fields filled when it starts. Most tests feed the proxy before opening; LoginBonus opens first
// and lets the reply arrive on a live screen.
class MissionFixtureViews : public ::testing::Test, protected testing::MissionsRig {
protected:
    // The rig base is constructed before the canvas, and the canvas before this body runs, so the
    // tables and texts load into a rig that already exists.
    MissionFixtureViews() : canvas(engine::ui::Canvas::Create("Canvas")) {
        data::testing::LoadGoodsTables();
        data::testing::LoadDans();
        // The sample English texts, so the pictures read as the screens do.
        app::Localization::CreateInstance();
        const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
        config::TableManager::LoadOneTableByContent<config::TextData>(
            *content.ReadBytes("Languages/Text_EN"));
    }
    // Runs before the rig's own destructor, so the text singleton goes while the proxies still
    // exist. It is shared by the whole process; destroying it here lets the next test's
    // constructor create a new one.
    ~MissionFixtureViews() override { app::Localization::DestoryInstance(); }

    // Base of the other coloured widgets: Mark and Bar both build on it. The new object belongs to
    // the parent's tree, so the returned reference is good only while that parent lives.
    RectTransform& Box(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size,
                       engine::Color color) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        rect.gameObject().AddComponent<engine::ui::Image>().SetColor(color);
        return rect;
    }
    // A Box handed back as a handle to its game object, the form the views use for parts that are
    // switched on and off rather than written to.
    engine::Handle<engine::GameObject> Mark(const std::string& name, RectTransform& parent, Vector2 at,
                                            Vector2 size, engine::Color color) {
        return engine::Handle<engine::GameObject>(&Box(name, parent, at, size, color).gameObject());
    }
    // Text without an Image, so whatever lies behind it shows through. Two labels put at the same
    // position are alternatives, such as a normal and a selected title.
    engine::ui::Text& Label(const std::string& name, RectTransform& parent, Vector2 at,
                            Vector2 size = {600, 50}) {
        RectTransform& rect = RectTransform::Create(name, &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return rect.gameObject().AddComponent<engine::ui::Text>();
    }
    // The slider sits on the same object as the dark image Box gave it, so the bar's track is
    // visible even while its value is zero.
    engine::ui::Slider& Bar(const std::string& name, RectTransform& parent, Vector2 at, Vector2 size) {
        RectTransform& rect = Box(name, parent, at, size, {0.1f, 0.1f, 0.12f, 1.0f});
        return rect.gameObject().AddComponent<engine::ui::Slider>();
    }
    // Hangs the root under the fixture's canvas. The caller adds the view component to this same
    // object, so hiding the view hides the whole screen.
    RectTransform& Screen(const std::string& name) {
        RectTransform& root = RectTransform::Create(name, &canvas.rectTransform());
        root.SetSizeDelta({1400, 800});
        root.gameObject().AddComponent<engine::ui::Image>().SetColor({0.15f, 0.2f, 0.3f, 1.0f});
        return root;
    }
    // A grid of `cell` items at `at`, its template a hidden child of kind T with a background.
    template <class T>
    T& Grid(ui::GridLayoutGroup*& grid, RectTransform& parent, Vector2 at, Vector2 size, Vector2 cell) {
        RectTransform& rect = RectTransform::Create("Grid", &parent);
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        // The grid goes out through the reference parameter because the return value is taken by
        // the template item, whose fields the caller still has to wire. That wiring must be
        // finished before the module opens and fills the grid, since the cells are copies of the
        // template.
        grid = &rect.gameObject().AddComponent<ui::GridLayoutGroup>();
        grid->SetCellSize(cell);
        grid->SetSpacing({12, 12});
        RectTransform& templ = Box("Cell", rect, {0, 0}, cell, kCellColor);
        auto& item = templ.gameObject().AddComponent<T>();
        grid->itemTemplate = &item;
        templ.gameObject().SetActive(false);  // the grid woke before it had a template
        return item;
    }
    template <class M, class V>
    std::shared_ptr<M> Register(const std::string& id, V& view) {
        auto module = framework::MediatorBase::Create<M>(&view);
        // The flag is looked up at compile time: a module type without enableUIStack skips the
        // branch instead of failing to build. Those that have it are opened outside the UI stack,
        // as the fixture opens a single screen.
        if constexpr (requires { module->enableUIStack; }) {
            module->enableUIStack = false;
        }
        facade->RegisterLogicController(id, module, 0);
        // Starts the view hidden, so the activeSelf checks at the end of the tests prove that Open
        // showed it. Left active, they would pass even if Open did nothing.
        view.gameObject().SetActive(false);
        return module;
    }
    // Draws the frame.
    void Draw(std::string_view moduleID) { Step(0.1); }
    // Sets up the account for the two level screens. It must run before the module opens; the
    // tables come first so that the level named in the player record has a row when the record is
    // applied.
    void Levels() {
        DataFixture::Load<config::TableChest>(
            data::testing::kChestColumns,
            R"({"id": 41, "icon": "c1", "level": 2}, {"id": 42, "icon": "c2", "level": 3},
                                                 {"id": 43, "icon": "c3", "level": 4})");
        // Level 2 lists its chest thresholds out of order: 100, 300, 200. With the 250 exp set
        // below, the first and third are passed and the middle one is not, so a screen that
        // assumed ascending order would show the wrong chests as reached. Levels 1 and 4 have no
        // chests at all.
        DataFixture::Load<config::TablePlayerLevel>(columns::kTablePlayerLevel, R"(
            {"id": 1, "level": 1, "nextExp": 100},
            {"id": 2, "level": 2, "nextExp": 400, "chestId": [41, 42, 43], "chestExp": [100, 300, 200]},
            {"id": 3, "level": 3, "nextExp": 400, "chestId": [41, 42], "chestExp": [100, 200]},
            {"id": 4, "level": 4, "nextExp": 400})");
        facade->GetProxy<MainPlayerProxy>()->ConnectHub(Hub());
        app::ConnectSnapshotOwners(*facade, Hub(), "MainPlayerProxy");
        message::PlayerInfo record;
        record.set_playeruid(77);
        record.set_player_level(2);
        record.set_exp_value(250);
        facade->GetProxy<MainPlayerProxy>()->UpdateData(record);
    }
    // Builds the level panel as a child of the given root, so it is hidden and shown with that
    // screen. The caller still has to store the returned panel in its view.
    MilitaryLevelPanel& Panel(RectTransform& parent) {
        RectTransform& root = Box("Panel", parent, {0, -200}, {1200, 320}, {0.12f, 0.15f, 0.22f, 1.0f});
        auto& panel = root.gameObject().AddComponent<MilitaryLevelPanel>();
        panel.levelName = &Label("LevelName", root, {-400, 120}, {300, 40});
        panel.curLevelExp = &Label("Exp", root, {400, 120}, {300, 40});
        panel.curProgress = &Bar("Bar", root, {0, 60}, {1000, 24});
        ui::GridLayoutGroup* chests = nullptr;
        // Level 2's three chests fit on one row: 3 * 140 + 2 * 12 = 444 of the 900 available.
        auto& chest = Grid<MilitaryChestItem>(chests, root, {0, -60}, {900, 160}, {140, 140});
        auto* chestRect = chest.GetComponent<RectTransform>();
        chest.needExp = &Label("Need", *chestRect, {0, -50}, {140, 36});
        chest.canReceiveEffectObj = Mark("Glow", *chestRect, {0, 60}, {120, 12}, {1, 0.85f, 0.2f, 1});
        panel.chests = chests;
        // The rect of the grid itself, not of a chest cell.
        panel.chestRect = chests->GetComponent<RectTransform>();
        return panel;
    }

    // Parent of the roots made by Screen. Being a reference, it has to be bound in the
    // constructor's initialiser list.
    engine::ui::Canvas& canvas;
};

// Covers the three mission states on one list, with two missions in progress beside one done and
// one rewarded. Four rows need 4 * 110 + 3 * 12 = 476 of the grid's 560 height, so they all fit.
TEST_F(MissionFixtureViews, DailyMission) {
    DataFixture::Load<config::TableDailyMissionGenerate>(columns::kTableDailyMissionGenerate,
                                                         R"([1, 1, 99, [], 8])");
    RectTransform& root = Screen("DailyMissionView");
    auto& view = root.gameObject().AddComponent<DailyMissionView>();
    ui::GridLayoutGroup* rows = nullptr;
    auto& row = Grid<DailyMissionItem>(rows, root, {0, -60}, {1200, 560}, {1160, 110});
    auto* rowRect = row.GetComponent<RectTransform>();
    row.doneText = &Label("Name", *rowRect, {-300, 20}, {500, 40});
    row.timesText = &Label("Times", *rowRect, {-300, -25}, {500, 36});
    row.progress = &Bar("Bar", *rowRect, {150, 0}, {300, 20});
    // The done image and the deliver button share one place, so a row that showed both would draw
    // one over the other.
    row.doneImage = Mark("Done", *rowRect, {480, 0}, {120, 60}, {0.3f, 0.75f, 0.35f, 1});
    row.deliverButton = Mark("Deliver", *rowRect, {480, 0}, {120, 60}, {0.95f, 0.7f, 0.2f, 1});
    row.refreshButton = Mark("Refresh", *rowRect, {340, 0}, {80, 60}, {0.4f, 0.5f, 0.8f, 1});
    view.missionLayoutGroup = rows;
    view.progress = &Bar("Stars", root, {0, 320}, {1000, 24});
    view.collectedStarCountText = &Label("StarCount", root, {-500, 360}, {300, 40});
    view.remainingRefreshTimesText = &Label("Refreshes", root, {500, 360}, {300, 40});
    // Iterates over the addresses of the view's fields, so that the assignment in the body fills
    // the fields themselves and not copies.
    for (auto* star : {&view.starItem1, &view.starItem2}) {
        RectTransform& rect = Box("Star", root, {0, 320}, {60, 60}, {0.95f, 0.8f, 0.3f, 1});
        *star = &rect.gameObject().AddComponent<DailyMissionStarItem>();
        (*star)->numberText = &Label("Need", rect, {0, -40}, {80, 30});
    }
    auto module = Register<DailyMissionModule>("DailyMission", view);
    message::DailyMissionInfoReply info;
    info.set_nextresetremaintime(3'600'000);
    info.set_refreshchances(2);
    *info.add_missions() = testing::Mission(1, Const::MissionDoIng, 2);
    *info.add_missions() = testing::Mission(2, Const::MissionDone, 3);
    *info.add_missions() = testing::Mission(3, Const::MissionRewarded, 6);
    *info.add_missions() = testing::Mission(4, Const::MissionDoIng, 1);
    info.add_starrewards()->set_id(1);
    info.add_starrewards()->set_id(2);
    // The proxy is filled before Open, so the screen builds its rows from complete data.
    Missions().UpdateData(info);
    module->Open();
    Draw("DailyMission");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

// Checks the cells themselves and not just that the screen opened, because a copied cell that kept
// pointing at the template's widgets would still draw something.
TEST_F(MissionFixtureViews, LoginBonus) {
    RectTransform& root = Screen("LoginBonusView");
    auto& view = root.gameObject().AddComponent<LoginBonusView>();
    ui::GridLayoutGroup* days = nullptr;
    // Seven cells fit across: 7 * 160 + 6 * 12 = 1192 of 1260, while an eighth would need 1364.
    auto& day = Grid<LoginBonusItem>(days, root, {0, -40}, {1260, 620}, {160, 140});
    auto* dayRect = day.GetComponent<RectTransform>();
    day.title = &Label("Day", *dayRect, {0, 45}, {150, 36});
    day.mask = Mark("Mask", *dayRect, {0, 0}, {160, 140}, {0, 0, 0, 0.5f});
    day.receivedTag = Mark("Tick", *dayRect, {50, -40}, {40, 40}, {0.3f, 0.8f, 0.35f, 1});
    day.selectedImage = Mark("Today", *dayRect, {0, -60}, {150, 10}, {1, 0.85f, 0.2f, 1});
    view.listGroup = days;
    view.nextDayLeft = &Label("DaysLeft", root, {400, 340}, {400, 40});
    // Claim and Claimed occupy the same spot, as alternatives for a day not yet signed and one
    // already signed.
    view.receiveBtn = Mark("Claim", root, {0, 340}, {200, 60}, {0.95f, 0.7f, 0.2f, 1});
    view.hasReceivedBtn = Mark("Claimed", root, {0, 340}, {200, 60}, {0.4f, 0.4f, 0.45f, 1});
    auto module = Register<LoginBonusModule>("LoginBonus", view);
    message::LoginBonusListReply list;
    list.set_receivedcount(5);
    module->Open();  // asks for the calendar; the reply fills it
    Bonus().UpdateInfoLoginBonus(list);
    Draw("LoginBonus");
    // Each copied cell shows its own day: the ticks of the five signed days, no other.
    const auto* cells = days->items<LoginBonusItem>();
    // A fatal assertion, as the next lines dereference the pointer.
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->size(), 31u);
    for (std::size_t i = 0; i < cells->size(); ++i) {
        const LoginBonusItem& cell = *(*cells)[i];
        // The copy's handle must lead to its own tick. Were it still the template's, all cells
        // would read one shared object and the check below could not hold for both signed and
        // unsigned days.
        EXPECT_NE(cell.receivedTag.Get(), day.receivedTag.Get()) << i;
        // The index is zero-based: 0 to 4 are the five signed days, and index 5, the sixth day,
        // must already be without a tick.
        EXPECT_EQ(cell.receivedTag->activeSelf(), i < 5) << i;
    }
}

// Uses no grid or template: the seven cells are built one by one and wired separately, so no
// copying is involved.
TEST_F(MissionFixtureViews, SevenDaysBonus) {
    RectTransform& root = Screen("SevenDaysBonusView");
    auto& view = root.gameObject().AddComponent<SevenDaysBonusView>();
    for (int i = 0; i < 7; ++i) {
        // Centres run from -570 for the first cell through 0 for the fourth to 570 for the
        // seventh. A step of 190 with cells 170 wide leaves a gap of 20.
        RectTransform& cell =
            Box("Day", root, {-570.0f + 190.0f * static_cast<float>(i), 0}, {170, 300}, kCellColor);
        auto& item = cell.gameObject().AddComponent<SevenDaysBonusItem>();
        item.title = &Label("Title", cell, {0, 120}, {160, 40});
        item.selectedTitle = &Label("Selected", cell, {0, 120}, {160, 40});
        item.mask = Mark("Mask", cell, {0, 0}, {170, 300}, {0, 0, 0, 0.5f});
        item.receivedObj = Mark("Tick", cell, {0, -100}, {50, 50}, {0.3f, 0.8f, 0.35f, 1});
        item.notReceiveObj = Mark("Missed", cell, {0, -100}, {50, 50}, {0.8f, 0.3f, 0.3f, 1});
        // The cells go in from left to right, so an index into items matches the position on the
        // screen.
        view.items.emplace_back(&item);
    }
    view.receivedBtn = Mark("Claimed", root, {0, -300}, {220, 60}, {0.4f, 0.4f, 0.45f, 1});
    view.notReceivedBtn = Mark("Claim", root, {0, -300}, {220, 60}, {0.95f, 0.7f, 0.2f, 1});
    auto module = Register<SevenDaysBonusModule>("SevenDaysBonus", view);
    message::SevenDaysBonusListReply list;
    // Ids 11 and 13 are received and 14 is current, which leaves 12 as a gap before the current
    // day. That puts received, skipped and current days on one screen.
    list.add_receivedlist(11);
    list.add_receivedlist(13);
    list.set_currentid(14);
    Bonus().UpdateInfoSevenDaysBonus(list);
    module->Open();
    Draw("SevenDaysBonus");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

TEST_F(MissionFixtureViews, SeasonRankBonus) {
    // Four milestones at 0, 100, 200 and 300 cups. Their second column is the season, the same 0
    // that the reply below carries; changing one means changing the other.
    DataFixture::Load<config::TableSeasonRankBonus>(columns::kTableSeasonRankBonus, R"(
        [1, 0, 0, 2, 1, 10, 1, [], [], 1], [2, 0, 100, 2, 1, 20, 1, [], [], 1],
        [3, 0, 200, 2, 1, 30, 1, [], [], 1], [4, 0, 300, 2, 1, 40, 1, [], [], 1])");
    message::SeasonInfoReply info;
    // Calling mutable_seasoninfo creates the nested message, so the season part is present in the
    // reply although its id is 0.
    info.mutable_seasoninfo()->set_seasonid(0);
    info.mutable_seasoninfo()->set_seasonstatus(Const::OnSeason);
    Season().UpdateData(info);
    RectTransform& root = Screen("SeasonRankBonusView");
    auto& view = root.gameObject().AddComponent<SeasonRankBonusView>();
    ui::GridLayoutGroup* milestones = nullptr;
    // The four milestones take 4 * 280 + 3 * 12 = 1156 of 1260, a single row.
    auto& item = Grid<SeasonRankBonusItem>(milestones, root, {0, -40}, {1260, 560}, {280, 420});
    auto* itemRect = item.GetComponent<RectTransform>();
    item.cupNum = &Label("Cups", *itemRect, {0, 170}, {260, 40});
    item.progressBar = &Bar("Bar", *itemRect, {0, 120}, {260, 20});
    item.receivedSign = Mark("Received", *itemRect, {0, -150}, {120, 50}, {0.3f, 0.8f, 0.35f, 1});
    item.getButtonObj = Mark("Claim", *itemRect, {0, -150}, {160, 60}, {0.95f, 0.7f, 0.2f, 1});
    view.seasonRankGroup = milestones;
    view.seasonTime = &Label("SeasonTime", root, {0, 340}, {600, 40});
    auto module = Register<SeasonRankBonusModule>("SeasonRankBonus", view);
    module->Open();
    Draw("SeasonRankBonus");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

TEST_F(MissionFixtureViews, SeasonRewards) {
    message::SeasonInfoReply info;
    info.mutable_seasoninfo()->set_seasonid(0);
    info.mutable_seasoninfo()->set_seasonstatus(Const::OnSeason);
    Season().UpdateData(info);
    RectTransform& root = Screen("SeasonRewardsView");
    auto& view = root.gameObject().AddComponent<SeasonRewardsView>();
    ui::GridLayoutGroup* rewards = nullptr;
    // The returned template is ignored on purpose of layout only: its item has no fields wired
    // here, so a reward cell shows just its background.
    Grid<SeasonRewardItem>(rewards, root, {0, -200}, {1000, 220}, {160, 200});
    view.rewardsGroup = rewards;
    view.lastSeasonDanName = &Label("LastDan", root, {-300, 200}, {400, 50});
    view.seasonDanName = &Label("Dan", root, {300, 200}, {400, 50});
    view.resetNum = &Label("Reset", root, {0, 60}, {400, 40});
    view.danName = &Label("DanName", root, {0, 300}, {600, 50});
    // Two bars at one position tell the cases apart by colour: gold for a player with a dan, grey
    // for one without.
    view.hasDanObj = Mark("HasDan", root, {0, 120}, {300, 10}, {0.95f, 0.8f, 0.3f, 1});
    view.noDanTips = Mark("NoDan", root, {0, 120}, {300, 10}, {0.5f, 0.5f, 0.5f, 1});
    auto module = Register<SeasonRewardsModule>("SeasonRewards", view);
    module->Open();
    Draw("SeasonRewards");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

TEST_F(MissionFixtureViews, MilitaryLevelup) {
    // The player record has to be in the account before Open, since the screen names the level
    // reached.
    Levels();
    RectTransform& root = Screen("MilitaryLevelupView");
    auto& view = root.gameObject().AddComponent<MilitaryLevelupView>();
    view.levelName = &Label("LevelName", root, {0, 260}, {600, 60});
    view.curLevelName = &Label("Current", root, {200, 120}, {300, 50});
    view.lastLevelName = &Label("Last", root, {-200, 120}, {300, 50});
    // Scenery only: no field of the view refers to it, so the module cannot change it.
    Box("Badge", root, {0, 0}, {200, 200}, {0.95f, 0.8f, 0.3f, 1});
    auto module = Register<MilitaryLevelupModule>("MilitaryLevelup", view);
    module->Open();
    Draw("MilitaryLevelup");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

TEST_F(MissionFixtureViews, PlayerMilitaryRank) {
    Levels();
    RectTransform& root = Screen("PlayerMilitaryRankView");
    auto& view = root.gameObject().AddComponent<PlayerMilitaryRankView>();
    // The panel is built inside the root before Register, so it is hidden together with the view
    // and wakes with it on Open.
    view.panel = &Panel(root);
    auto module = Register<PlayerMilitaryRankModule>("PlayerMilitaryRank", view);
    module->Open();
    Draw("PlayerMilitaryRank");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

TEST_F(MissionFixtureViews, LookupReward) {
    DataFixture::Load<config::TableConst>(columns::kTableConst, R"([132, "scrollRollerValue", "int", "5"])");
    DataFixture::Load<config::TableSeasonReward>(columns::kTableSeasonReward, R"(
        [1, "g1", "G1", "d1", [], [], [], []], [2, "g2", "G2", "d2", [], [], [], []],
        [3, "g3", "G3", "d3", [], [], [], []])");
    // This proxy is added by the test itself, and before the module is created and opened, so that
    // a lookup by type in the facade finds it.
    facade->RegisterProxy(std::make_shared<LookupRewardProxy>());
    RectTransform& root = Screen("LookupRewardView");
    auto& view = root.gameObject().AddComponent<LookupRewardView>();
    ui::GridLayoutGroup* dans = nullptr;
    // Three dans stacked in one column take 3 * 100 + 2 * 12 = 324 of 700; a second column would
    // not fit into a width of 360.
    auto& dan = Grid<LookupSeasonDanItem>(dans, root, {-450, 0}, {360, 700}, {320, 100});
    auto* danRect = dan.GetComponent<RectTransform>();
    // The plain and the selected name lie exactly on top of each other, so a cell is readable only
    // when one of them is showing.
    dan.danCommonText = &Label("Name", *danRect, {0, 0}, {300, 40});
    dan.danSelectText = &Label("Selected", *danRect, {0, 0}, {300, 40});
    dan.selectObj = Mark("Select", *danRect, {-150, 0}, {12, 90}, {1, 0.85f, 0.2f, 1});
    view.danGroup = dans;
    view.gunTitleObj = Mark("Guns", root, {200, 300}, {600, 40}, {0.3f, 0.35f, 0.5f, 1});
    view.consumeTitleObj = Mark("Consumables", root, {200, 0}, {600, 40}, {0.3f, 0.35f, 0.5f, 1});
    auto module = Register<LookupRewardModule>("LookupReward", view);
    module->Open();
    Draw("LookupReward");
    EXPECT_TRUE(view.gameObject().activeSelf());
}

}  // namespace
}  // namespace kestrow::hall
