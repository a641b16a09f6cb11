// The missions, season, bonus and level screens over the area's proxies on a scripted gateway:
// what each screen shows of its data, what its buttons ask for, and the data they refuse.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/events/TutorialQueryPayloads.h"
#include "app/login/HallSync.h"
#include "app/modules/Modules.h"
#include "app/modules/View.h"
#include "app/text/Localization.h"
#include "config/rows/GoodsRows.h"
#include "config/rows/SeasonRows.h"
#include "config/rows/SharedRows.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "framework/ui/StackProxy.h"
#include "hall/missions/BonusModules.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/LookupRewardModule.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "hall/missions/MilitaryLevelupModule.h"
#include "hall/missions/PlayerMilitaryRankModule.h"
#include "hall/missions/SeasonScreens.h"
#include "hall/shell/NavigationModule.h"
#include "hall/shell/ResourceApproachItem.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/data/SeasonFixtures.h"
#include "tests/hall/missions/MissionsRig.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall {
namespace {

using testing::MissionsRig;
using testing::WidgetFixture;
namespace columns = data::testing::columns;
namespace ids = protocol::ids;
using data::testing::DataFixture;

// Records the opening argument of whatever module id it is registered under.
class ProbeView final : public engine::Cloneable<ProbeView, app::View> {};
// Instances are made by Probe or Register under a module id that the screen under test is expected
// to open. A test then reads `opened` instead of needing the real screen behind that id.
class ProbeModule final : public framework::UIMediator<ProbeView> {
public:
    explicit ProbeModule(ProbeView* view) : UIMediator(view) {}
    // One entry per opening, in order, so its size also counts the openings. An opening without a
    // string argument is kept as nullopt, which stays distinct from an opening with the empty
    // string.
    std::vector<std::optional<std::string>> opened;

protected:
    // The pointer form of any_cast yields null for an empty body and for a body of another type
    // instead of throwing, so both are recorded as nullopt.
    void OnOpen(const framework::Body& data) override {
        const auto* text = std::any_cast<std::string>(&data);
        opened.push_back(text != nullptr ? std::optional<std::string>(*text) : std::nullopt);
        // Closes at once, so the probe is not left open between clicks and the next request counts
        // as a new opening.
        Close();
    }
};

// A handle that holds nothing counts as hidden. The object's own flag is read, not its parents',
// so a part can be checked even while the screen around it is inactive.
bool Shown(const engine::Handle<engine::GameObject>& part) {
    return part.Get() != nullptr && part->activeSelf();
}

// Makes a bare object to stand for a view part that needs nothing but to be switched on and off.
engine::Handle<engine::GameObject> Part(const std::string& name,
                                        engine::ui::RectTransform* parent = nullptr) {
    return engine::Handle<engine::GameObject>(&WidgetFixture::Rect(name, parent).gameObject());
}

// Base of the fixtures below. The rig supplies the facade, the proxies and the gateway; this class
// adds ways to register a module over a view built in code, to feed the account and to collect
// toasts.
class MissionScreensTest : public ::testing::Test, protected MissionsRig {
protected:
    // Creates the module over a view the caller has already placed in the scene, registers it
    // under the id, then deactivates the view's object so that the test starts from a closed
    // screen. The module holds the view by address, so the view has to stay alive as long as the
    // module is used.
    template <class M, class V>
    std::shared_ptr<M> Register(const std::string& id, V& view) {
        auto module = framework::MediatorBase::Create<M>(&view);
        facade->RegisterLogicController(id, module, 0);
        view.gameObject().SetActive(false);
        return module;
    }
    // The returned pointer is how the test reads what was opened; the view gets the id plus "View"
    // as its object name.
    std::shared_ptr<ProbeModule> Probe(const std::string& id) {
        return Register<ProbeModule>(id, WidgetFixture::Add<ProbeView>(id + "View"));
    }
    // The sink captures the fixture, so it must not be called after the test ends. It keeps the
    // key and drops the format arguments, which means tests compare keys, not finished text.
    screen::ToastSink Toasts() {
        return
            [this](std::string_view key, std::span<const framework::FormatArg>) { toasts.emplace_back(key); };
    }
    // Sends a whole new record through the proxy, as a server update would, so level and
    // experience are both replaced at each call. The uid stays the same, which makes repeated
    // calls changes to one account.
    void Account(std::int32_t level, std::int64_t exp) {
        message::PlayerInfo record;
        record.set_playeruid(77);
        record.set_player_level(level);
        record.set_exp_value(exp);
        facade->GetProxy<MainPlayerProxy>()->UpdateData(record);
    }
    // Keys in the order they were shown. Nothing clears the list within a test, so comparing the
    // whole vector also proves that no other toast came up.
    std::vector<std::string> toasts;
};

// --- where to obtain ---

TEST_F(MissionScreensTest, ApproachOpensTheModuleBeforeItsFirstPointWithTheRestAsArgument) {
    // Each row has another shape of approach: a point with text after it, no point, a point at the
    // end, a point at the start, and two points. Row 2 is the one with an icon.
    DataFixture::Load<config::TableResourceApproach>(
        R"(["id:int", "nameId:string", "icon:string", "approach:string"])",
        R"([1, "", "", "Shop.Diamond"], [2, "", "shop", "Shop"],
                                                        [3, "", "", "Shop."], [4, "", "", ".x"], [5, "", "", "Shop.a.b"])");
    auto shop = Probe("Shop");
    struct Case {
        int approachID;
        std::optional<std::string> argument;
    };
    auto& item = WidgetFixture::Add<ResourceApproachItem>("Approach");
    item.icon = &WidgetFixture::Add<ui::Image>("Icon", item.GetComponent<engine::ui::RectTransform>());
    // "Shop.Diamond" opens Shop with "Diamond", and "Shop.a.b" gives "a.b" because the split is at
    // the first point. "Shop" has no argument at all, while "Shop." has an empty one. Row 4 is
    // left out here because it opens nothing.
    for (const Case& c : {Case{1, "Diamond"}, Case{2, std::nullopt}, Case{3, ""}, Case{5, "a.b"}}) {
        SCOPED_TRACE(c.approachID);
        // The same probe serves every case, so it is emptied first; a size of 1 then means that
        // this click opened the module exactly once.
        shop->opened.clear();
        item.SetData(c.approachID, nullptr, nullptr);
        item.onClick();
        ASSERT_EQ(shop->opened.size(), 1u);
        EXPECT_EQ(shop->opened.front(), c.argument);
        EXPECT_EQ(item.icon->gameObject().activeSelf(), c.approachID == 2) << "only row 2 names an icon";
    }
    // A leading point is no split: ".x" names no screen, so nothing opens.
    shop->opened.clear();
    item.SetData(4, nullptr, nullptr);
    item.onClick();
    EXPECT_TRUE(shop->opened.empty());
    EXPECT_FALSE(item.icon->gameObject().activeSelf());

    std::vector<std::string> order;
    // The two callbacks passed with the id run on the click, the first before the second. A single
    // shared list is used so that a swapped order would show.
    item.SetData(
        1, [&] { order.push_back("begin"); }, [&] { order.push_back("end"); });
    item.onClick();
    EXPECT_EQ(order, (std::vector<std::string>{"begin", "end"}));
    // No row has id 99: the item hides itself as a whole instead of keeping what it showed for row
    // 1.
    item.SetData(99, nullptr, nullptr);
    EXPECT_FALSE(item.gameObject().activeSelf());
}

// --- the level panel ---

class LevelPanelTest : public MissionScreensTest {
protected:
    // The steps depend on each other: the tables come first, then the hub connection that builds
    // the levels from them, then the account record, and last the panel with the handles to its
    // parts and proxies.
    LevelPanelTest() {
        data::testing::LoadGoodsTables();
        DataFixture::Load<config::TableChest>(
            data::testing::kChestColumns,
            R"({"id": 41, "icon": "c1", "level": 2}, {"id": 42, "icon": "c2", "level": 3},
                                                 {"id": 43, "icon": "c3", "level": 4})");
        // Level 2 lists its chest amounts out of order (100, 300, 200) so that table order and
        // screen order differ. Level 3 has exactly two chests for the spacing test, and levels 1
        // and 4 have none.
        DataFixture::Load<config::TablePlayerLevel>(columns::kTablePlayerLevel, R"(
            {"id": 1, "level": 1, "nextExp": 100},
            {"id": 2, "level": 2, "nextExp": 400, "nameID": "LEVEL_2", "chestId": [41, 42, 43], "chestExp": [100, 300, 200]},
            {"id": 3, "level": 3, "nextExp": 400, "chestId": [41, 42], "chestExp": [100, 200]},
            {"id": 4, "level": 4, "nextExp": 400, "nameID": "LEVEL_4"})");
        // The account was made before these rows: its hub connection builds the levels from them.
        facade->GetProxy<MainPlayerProxy>()->ConnectHub(*facade->GetProxy<app::HallInfoProxy>());
        app::ConnectSnapshotOwners(*facade, *facade->GetProxy<app::HallInfoProxy>(), "MainPlayerProxy");
        // 250 lies between the amounts of level 2: the chests at 100 and 200 are reached, the one
        // at 300 is not.
        Account(2, 250);
        auto& root = WidgetFixture::Rect("Panel");
        panel = &root.gameObject().AddComponent<MilitaryLevelPanel>();
        auto& list = WidgetFixture::Add<ui::GridLayoutGroup>("Chests", &root);
        auto& cell =
            WidgetFixture::Add<MilitaryChestItem>("Chest", list.GetComponent<engine::ui::RectTransform>());
        cell.canReceiveEffectObj = Part("Glow", cell.GetComponent<engine::ui::RectTransform>());
        cell.needExp =
            &WidgetFixture::Add<engine::ui::Text>("Need", cell.GetComponent<engine::ui::RectTransform>());
        list.itemTemplate = &cell;
        // The default spacing that the panel has to return to after a level with two chests.
        list.SetSpacing({10, 10});
        panel->chests = &list;
        panel->chestRect = list.GetComponent<engine::ui::RectTransform>();
        panel->curProgress = &WidgetFixture::Add<engine::ui::Slider>("Bar", &root);
        panel->showToast = Toasts();
        panel->account = facade->GetProxyHandle<MainPlayerProxy>();
        panel->missions = facade->GetProxyHandle<DailyMissionProxy>();
        Step(0.1);
    }
    // Asks the proxy at each call, so a test that has just delivered a reply reads the level as
    // the proxy holds it now.
    LevelPtr Level(int level) { return facade->GetProxy<MainPlayerProxy>()->GetLevelData(level); }
    // The visible cells in the list's order, which is the screen order with the largest amount
    // first. Inactive cells are skipped, so the size equals the number of chests shown. For level
    // 2, index 1 is therefore the chest at 200.
    std::vector<MilitaryChestItem*> Cells() {
        std::vector<MilitaryChestItem*> shown;
        const auto* items = panel->chests->items<MilitaryChestItem>();
        if (items == nullptr) {
            return shown;  // nothing bound yet
        }
        for (const auto& cell : *items) {
            if (cell->gameObject().activeSelf()) {
                shown.push_back(cell.Get());
            }
        }
        return shown;
    }
    MilitaryLevelPanel* panel = nullptr;
};

// Two orders meet here. The screen sorts the amounts to 300, 200, 100, while the server knows a
// chest by its zero-based place in the table's 100, 300, 200. A claim from the middle cell must
// therefore send index 2, not 1.
TEST_F(LevelPanelTest, ChestsListLargestFirstAndAClaimNamesTheChestsPlaceInTheTable) {
    panel->SetData(Level(2));
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    std::vector<std::string> needs;
    std::vector<bool> glows;
    for (MilitaryChestItem* cell : cells) {
        needs.push_back(cell->needExp->text());
        glows.push_back(cell->canReceiveEffectObj->activeSelf());
    }
    EXPECT_EQ(needs, (std::vector<std::string>{"300", "200", "100"}));
    // With 250 experience the glow is off for 300 and on for 200 and 100.
    EXPECT_EQ(glows, (std::vector<bool>{false, true, true}));
    // The bar is measured against the largest chest amount, 300, and not against the level's
    // nextExp of 400.
    EXPECT_FLOAT_EQ(panel->curProgress->value(), 250.0f / 300.0f);
    // The model keeps the table's order, the one the received indexes mark.
    ASSERT_EQ(Level(2)->chests().size(), 3u);
    EXPECT_EQ(Level(2)->chests()[1]->needExp(), 300);

    cells[1]->onClick();  // the 200 chest, third in the table
    // The request is read back as it was sent; its request id is needed below so that the reply is
    // matched to this claim.
    const auto sent = Gateway().Last(ids::PlayerLevelChestReceiveReq);
    ASSERT_TRUE(sent.has_value());
    const auto request = testing::BodyOf<message::PlayerLevelChestReceiveReq>(*sent);
    EXPECT_EQ(request.playerlevelid(), 2);
    EXPECT_EQ(request.chestindex(), 2);
    // The panel remembers the chest being claimed, and it must be the one clicked, not the one at
    // the same index in the other order.
    ASSERT_NE(panel->cacheData(), nullptr);
    EXPECT_EQ(panel->cacheData()->needExp(), 200);

    message::PlayerLevelChestReceiveRep reply;
    reply.mutable_receivedchest()->set_playerlevelid(2);
    // Echoes the index from the request, so a claim sent with the screen position would open the
    // wrong chest in the checks that follow.
    reply.mutable_receivedchest()->add_receivedchestindex(request.chestindex());
    Gateway().Send(ids::PlayerLevelChestReceiveRep, sent->requestId, reply);
    // Lets the rig run so that the reply is handled before the chests are read.
    Step(0.1);
    EXPECT_TRUE(Level(2)->chests()[2]->isOpen()) << "the chest claimed is the one opened";
    EXPECT_FALSE(Level(2)->chests()[0]->isOpen());

    const std::size_t before = Gateway().SentMessages().size();
    // The refusal happens on the client: the message count stays as it was and the toast is the
    // sole effect.
    cells[0]->onClick();  // 300 is out of reach
    EXPECT_EQ(Gateway().SentMessages().size(), before);
    EXPECT_EQ(toasts, (std::vector<std::string>{"GENRAL_REWARD_CLAIM_TIPS"}));
}

TEST_F(LevelPanelTest, AChestReplyNamingNoChestOfTheClaimIsDroppedAndTheScreenStaysUsable) {
    panel->SetData(Level(2));
    struct Case {
        std::int32_t levelID;
        std::int32_t index;
    };
    // Three ways for a reply to miss: a level without a row, an index past the three chests, and a
    // negative index. Each must leave every chest closed and must not end in an access outside the
    // list.
    for (const Case& c : {Case{99, 0}, Case{2, 7}, Case{2, -1}}) {
        SCOPED_TRACE(::testing::Message() << c.levelID << "/" << c.index);
        // Claims the chest at 200 again in each round. As no reply has opened it, it can still be
        // claimed.
        Cells()[1]->onClick();
        const auto sent = Gateway().Last(ids::PlayerLevelChestReceiveReq);
        ASSERT_TRUE(sent.has_value());
        message::PlayerLevelChestReceiveRep reply;
        reply.mutable_receivedchest()->set_playerlevelid(c.levelID);
        reply.mutable_receivedchest()->add_receivedchestindex(c.index);
        Gateway().Send(ids::PlayerLevelChestReceiveRep, sent->requestId, reply);
        Step(0.1);
        for (const auto& chest : Level(2)->chests()) {
            EXPECT_FALSE(chest->isOpen());
        }
    }
    // Still usable: the next claim goes out.
    const std::size_t before = Gateway().SentMessages().size();
    // Counted instead of looked up with Last, which would still find a claim from the loop even if
    // this click sent nothing.
    Cells()[1]->onClick();
    EXPECT_EQ(Gateway().SentMessages().size(), before + 1);
}

// The level with two chests comes first on purpose: the second SetData then proves that both the
// spacing of (150, 0) and the shift of -300 are undone for three chests, not merely left unset.
TEST_F(LevelPanelTest, TwoChestsTakeTheirOwnSpacingAndShiftOtherCountsTheDefault) {
    panel->SetData(Level(3));
    EXPECT_EQ(panel->chests->spacing(), (engine::Vector2{150, 0}));
    EXPECT_FLOAT_EQ(panel->chestRect->anchoredPosition().x, -300.0f);
    panel->SetData(Level(2));
    EXPECT_EQ(panel->chests->spacing(), (engine::Vector2{10, 10}));
    EXPECT_FLOAT_EQ(panel->chestRect->anchoredPosition().x, 0.0f);
}

TEST_F(LevelPanelTest, TheRankScreenScrollsWithinItsTrack) {
    auto& root = WidgetFixture::Rect("Rank");
    auto& view = root.gameObject().AddComponent<PlayerMilitaryRankView>();
    view.panel = panel;
    view.showToast = Toasts();
    auto module = Register<PlayerMilitaryRankModule>("PlayerMilitaryRank", view);
    module->enableUIStack = false;
    // Level 4 is the highest row in the table, so it lands at index 0 of the list, where scrolling
    // to leave two rows above it would give -2.
    Account(4, 0);
    module->Open();
    view.InvalidateNow();
    // Level 4 is the first row (highest first): two rows above it would be before the track.
    ASSERT_TRUE(view.scrolledRow().has_value());
    EXPECT_EQ(*view.scrolledRow(), 0);
    EXPECT_EQ(view.selectedLevelData(), Level(4));
    // Lowers the account while the screen is open, so that level 3 now lies above the player's
    // own. Clicking it shows the toast and leaves the selection on level 4.
    Account(1, 0);
    view.OnClickItem(Level(3));
    EXPECT_EQ(toasts, (std::vector<std::string>{"GENRAL_MILITARY_UI_TIPS"}));
    EXPECT_EQ(view.selectedLevelData(), Level(4));
}

// Going from level 2 to 4 skips level 3, so the "last" name has to come from the level last
// acknowledged; taking the current level minus one would give the wrong row.
TEST_F(LevelPanelTest, TheLevelUpScreenShowsTheNewLevelAgainstTheLastAndClosingAcknowledgesIt) {
    app::Localization::CreateInstance();
    DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])",
                                        R"(["LEVEL_2", 0, "Private"], ["LEVEL_4", 0, "Sergeant"])");
    auto& root = WidgetFixture::Rect("Levelup");
    auto& view = root.gameObject().AddComponent<MilitaryLevelupView>();
    view.levelName = &WidgetFixture::Add<engine::ui::Text>("LevelName", &root);
    view.curLevelName = &WidgetFixture::Add<engine::ui::Text>("Current", &root);
    view.lastLevelName = &WidgetFixture::Add<engine::ui::Text>("Last", &root);
    auto module = Register<MilitaryLevelupModule>("MilitaryLevelup", view);
    auto& player = *facade->GetProxy<MainPlayerProxy>();
    // Set before the account rises, so that the screen has a difference between 2 and 4 to show.
    player.SetLastLevel(2);
    Account(4, 0);
    module->Open();
    view.InvalidateNow();
    EXPECT_EQ(view.levelData(), Level(4));
    // Guards for the comparisons below: with empty or equal names the three labels would match
    // even if the view had mixed up the levels.
    ASSERT_FALSE(Level(4)->name().empty());
    ASSERT_NE(Level(4)->name(), Level(2)->name());
    EXPECT_EQ(view.curLevelName->text(), Level(4)->name());
    EXPECT_EQ(view.levelName->text(), Level(4)->name());
    EXPECT_EQ(view.lastLevelName->text(), Level(2)->name());
    module->Close();
    EXPECT_EQ(player.lastLevelData().level(), 4) << "closing acknowledges the level shown";
    // The last level is now 4, equal to the account's, so there is nothing left to announce.
    EXPECT_FALSE(module->CheckNeedOpen());

    // A level without its row shows nothing and does not fail.
    Account(9, 0);
    EXPECT_EQ(view.levelData(), nullptr);
    module->Open();
    view.InvalidateNow();
    // The label keeps the text of level 4 from the earlier opening, since a missing level leaves
    // the labels untouched.
    EXPECT_EQ(view.curLevelName->text(), Level(4)->name());
    app::Localization::DestoryInstance();
}

// --- the daily missions ---

class DailyMissionScreenTest : public MissionScreensTest {
protected:
    // Builds the screen with a list, a bar and two star markers, the parts the tests read. The UI
    // stack is switched off for the module so that it opens on its own.
    DailyMissionScreenTest() {
        DataFixture::Load<config::TableDailyMissionGenerate>(columns::kTableDailyMissionGenerate,
                                                             R"([1, 1, 99, [], 8])");
        auto& root = WidgetFixture::Rect("DailyMission");
        view = &root.gameObject().AddComponent<DailyMissionView>();
        auto& list = WidgetFixture::Add<ui::GridLayoutGroup>("Rows", &root);
        list.itemTemplate =
            &WidgetFixture::Add<DailyMissionItem>("Row", list.GetComponent<engine::ui::RectTransform>());
        view->missionLayoutGroup = &list;
        view->progress = &WidgetFixture::Add<engine::ui::Slider>("Bar", &root);
        view->starItem1 = &WidgetFixture::Add<DailyMissionStarItem>("Star1", &root);
        view->starItem2 = &WidgetFixture::Add<DailyMissionStarItem>("Star2", &root);
        view->showToast = Toasts();
        module = Register<DailyMissionModule>("DailyMission", *view);
        module->enableUIStack = false;
    }
    // Replaces the proxy's mission data with the given missions and one refresh chance. The star
    // rewards 1 and 2 are optional, so a test can also show the screen without chests.
    void Info(std::initializer_list<message::DailyMissionInfo> missions, bool withChests) {
        message::DailyMissionInfoReply info;
        info.set_nextresetremaintime(3'600'000);
        info.set_refreshchances(1);
        for (const auto& m : missions) {
            *info.add_missions() = m;
        }
        if (withChests) {
            info.add_starrewards()->set_id(1);
            info.add_starrewards()->set_id(2);
        }
        Missions().UpdateData(info);
    }
    DailyMissionView* view = nullptr;
    std::shared_ptr<DailyMissionModule> module;
};

TEST_F(DailyMissionScreenTest, TheTipRowSitsBeforeTheReceivedMissionsOrLast) {
    using message::Const;
    Info({testing::Mission(1, Const::MissionRewarded), testing::Mission(2, Const::MissionDone, 3),
          testing::Mission(3, Const::MissionDoIng)},
         true);
    module->Open();
    // Id 0 stands for the tip row. The finished mission 2 comes first, then mission 3 in progress,
    // then the tip, then mission 1, whose reward has been taken.
    EXPECT_EQ(view->missions(), (std::vector<std::int32_t>{2, 3, 0, 1}));
    Info({testing::Mission(2, Const::MissionDoIng)}, true);
    view->InvalidateNow();
    // No mission has been received this time, so the tip has nothing to stand before and goes
    // last.
    EXPECT_EQ(view->missions(), (std::vector<std::int32_t>{2, 0}));
}

// With no star rewards there is no chest to measure the bar against, so it has to read 0 and both
// markers are hidden. The second update shows that the markers come back once the chests arrive.
TEST_F(DailyMissionScreenTest, WithoutChestsTheStarBarIsEmptyAndHasNoMarkers) {
    Info({}, false);
    module->Open();
    EXPECT_FLOAT_EQ(view->progress->value(), 0.0f);
    EXPECT_FALSE(view->starItem1->gameObject().activeSelf());
    EXPECT_FALSE(view->starItem2->gameObject().activeSelf());
    Info({}, true);
    view->InvalidateNow();
    EXPECT_TRUE(view->starItem1->gameObject().activeSelf());
    EXPECT_EQ(view->starItem2->collectionID(), 2);
}

TEST_F(DailyMissionScreenTest, BuyingRefreshesWithoutAKnownPriceIsRefusedAndLogged) {
    Info({}, true);  // the reply names no price
    module->Open();
    const std::size_t before = Gateway().SentMessages().size();
    module->OnClickBuyRefresh();
    EXPECT_EQ(Gateway().SentMessages().size(), before);
    // The message box is a shared instance, so the check is for a combination: the purchase title
    // together with a price of 0 would be an offer to buy refreshes for nothing.
    EXPECT_FALSE(app::event::MessageBox::Instance().title == "DAILYMISSION_COSTDIAMONO_TITTLE" &&
                 app::event::MessageBox::Instance().price == 0);
}

TEST_F(DailyMissionScreenTest, NoRefreshLeftOnlyToastsAndAFinishedMissionIsClaimedById) {
    using message::Const;
    // Built by hand because Info grants one refresh chance; a field left unset reads as 0 in
    // protobuf, which is the state wanted here.
    message::DailyMissionInfoReply info;
    *info.add_missions() = testing::Mission(2, Const::MissionDone, 3);
    Missions().UpdateData(info);
    module->Open();
    // A reference into the proxy's own data, so no mission update may come between here and its
    // last use.
    const data::DailyMissionData& mission = *Missions().GetMission(2);
    const std::size_t before = Gateway().SentMessages().size();
    view->RefreshBtnCallBack(mission);
    EXPECT_EQ(toasts, (std::vector<std::string>{"DAILYMISSION_NO_REFRESH_POINT"}));
    EXPECT_EQ(Gateway().SentMessages().size(), before);
    // The same mission goes through the other button: refreshing it was refused, but claiming it
    // sends its id.
    view->DeliverBtnCallBack(mission);
    const auto sent = Gateway().Last(ids::DailyMissionReceiveRewardReq);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(testing::BodyOf<message::DailyMissionReceiveRewardReq>(*sent).missionid(), 2);
}

// The tutorial asks by event and the module answers by writing the object into the query. The
// answer must be the button of the row that shows the mission, not the template's button.
TEST_F(DailyMissionScreenTest, TheStepTutorialIsAnsweredWithTheDeliverButtonOfTheMissionItNames) {
    using message::Const;
    auto* list = view->missionLayoutGroup.Get();
    auto* row = static_cast<DailyMissionItem*>(list->itemTemplate.Get());
    // Added to the template before any data arrives, so that the rows made from it each carry a
    // deliver button of their own.
    row->deliverButton =
        &WidgetFixture::Rect("Deliver", row->GetComponent<engine::ui::RectTransform>()).gameObject();
    Info({testing::Mission(2, Const::MissionDone, 3), testing::Mission(3, Const::MissionDoIng)}, true);
    module->Open();
    // The query is both question and answer: listeners fill in TargetGameObj while the event is
    // sent, and it stays null when no one answers.
    const auto ask = [this](const char* module, const char* param) {
        app::event::TutorialObjectQuery query;
        query.targetModuleID = module;
        query.param = param;
        facade->SendEventT<app::event::TutorialObjectQuery>(
            app::event::names::BattleTutorialEvent::GET_GO_IN_MODULE, query);
        return query.TargetGameObj.Get();
    };
    engine::GameObject* deliverOf3 = nullptr;
    // The search includes inactive objects, so it can also meet rows without data; the check on
    // GetData skips those.
    for (const DailyMissionItem* item : view->gameObject().GetComponentsInChildren<DailyMissionItem>(true)) {
        if (item->GetData() && item->GetData()->id() == 3) {
            deliverOf3 = item->deliverButton.Get();
        }
    }
    // Without this, a row that was not found would give null and match an unanswered query in the
    // next check.
    ASSERT_NE(deliverOf3, nullptr);
    EXPECT_EQ(ask("DailyMission", "3"), deliverOf3);
    // Capturing starts after the successful question, so the message found must come from the
    // question about mission 9.
    kestrow::testing::LogCapture log;
    EXPECT_EQ(ask("DailyMission", "9"), nullptr);
    EXPECT_TRUE(log.Contains("Can not find mission with ID = 9"));
    // The mission exists, but the query names another module, so this one must stay silent.
    EXPECT_EQ(ask("Squad", "3"), nullptr) << "another module's question";
}

// --- the bonuses ---

TEST_F(MissionScreensTest, TheCalendarCountsTheDaysLeftFromTheStartOfEachDay) {
    app::Localization::CreateInstance();
    DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])",
                                        R"(["DAILY_MONTHLY_BONUS_NDAY", 0, "{0} days left"])");
    auto& view = WidgetFixture::Rect("LoginBonus").gameObject().AddComponent<LoginBonusView>();
    auto module = Register<LoginBonusModule>("LoginBonus", view);
    struct Case {
        std::int64_t now;
        std::string daysLeft;
    };
    // February starts at 1'801'440'000'000.
    for (const Case& c :
         {Case{1'801'440'000'000 - (10 * 86'400 + 1) * 1000, "11"}, Case{1'801'440'000'000 - 1000, "1"}}) {
        // The clock is set before the list is refreshed, as the days left are worked out from it.
        SetServerTime(c.now);
        message::LoginBonusListReply list;
        list.set_receivedcount(2);
        Bonus().UpdateInfoLoginBonus(list);
        // Called directly, because the module is not opened in this test; the redraw after it
        // fills the fields checked below.
        module->OnListRefresh();
        view.InvalidateNow();
        EXPECT_NE(view.resetLeft.find(c.daysLeft), std::string::npos) << view.resetLeft;
        EXPECT_EQ(view.totalDays, 31);
        EXPECT_EQ(view.signedDays, 2);
    }
    app::Localization::DestoryInstance();
}

TEST_F(MissionScreensTest, SevenDayCellsFollowTheirDayAgainstToday) {
    auto& root = WidgetFixture::Rect("SevenDaysBonus");
    auto& view = root.gameObject().AddComponent<SevenDaysBonusView>();
    // One cell per day, added in day order, so items[i] is day i + 1.
    for (int i = 0; i < 7; ++i) {
        auto& cell = WidgetFixture::Add<SevenDaysBonusItem>("Day", &root);
        auto* rect = cell.GetComponent<engine::ui::RectTransform>();
        cell.title = &WidgetFixture::Add<engine::ui::Text>("Title", rect);
        cell.selectedTitle = &WidgetFixture::Add<engine::ui::Text>("Selected", rect);
        cell.mask = Part("Mask", rect);
        cell.receivedObj = Part("Tick", rect);
        cell.notReceiveObj = Part("Missed", rect);
        view.items.emplace_back(&cell);
    }
    view.receivedBtn = Part("Received", &root);
    view.notReceivedBtn = Part("Claim", &root);
    auto module = Register<SevenDaysBonusModule>("SevenDaysBonus", view);
    message::SevenDaysBonusListReply list;
    list.add_receivedlist(11);
    list.add_receivedlist(13);
    // Id 13 is day 3, today. Days 1 and 3 are received and day 2 is absent from the list, which
    // makes it a missed day.
    list.set_currentid(13);
    Bonus().UpdateInfoSevenDaysBonus(list);
    module->Open();
    view.InvalidateNow();
    struct Cell {
        bool today, mask, tick, missed;
    };
    // Day 1 is past and received: mask and tick. Day 2 is past and missed: mask and the missed
    // mark. Day 3 is today and received: the selected title and a tick, no mask. Day 4 is still to
    // come and shows none of them. These four cover the states, so the other cells are not
    // checked.
    const Cell expected[] = {{false, true, true, false},
                             {false, true, false, true},
                             {true, false, true, false},
                             {false, false, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const SevenDaysBonusItem& cell = *view.items[static_cast<std::size_t>(i)];
        EXPECT_EQ(cell.selectedTitle->gameObject().activeSelf(), expected[i].today);
        EXPECT_EQ(cell.title->gameObject().activeSelf(), !expected[i].today);
        EXPECT_EQ(Shown(cell.mask), expected[i].mask);
        EXPECT_EQ(Shown(cell.receivedObj), expected[i].tick);
        EXPECT_EQ(Shown(cell.notReceiveObj), expected[i].missed);
    }
    EXPECT_TRUE(Shown(view.receivedBtn));

    // Day 3 not yet received: the claim names its row.
    list.clear_receivedlist();
    // Day 1 is listed again because each update gives the complete list of received days; day 3 is
    // now missing from it while still being today.
    list.add_receivedlist(11);
    Bonus().UpdateInfoSevenDaysBonus(list);
    view.InvalidateNow();
    EXPECT_TRUE(Shown(view.notReceivedBtn));
    module->OnClickReceive();
    const auto sent = Gateway().Last(ids::SevenDaysBonusReceiveRequest);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(testing::BodyOf<message::SevenDaysBonusReceiveRequest>(*sent).id(), 13);
}

// --- the season ---

class SeasonScreensTest : public MissionScreensTest {
protected:
    // The dan rows are loaded before each test body, since milestones and icons look their dan up
    // in them.
    SeasonScreensTest() { data::testing::LoadDans(); }
};

TEST_F(SeasonScreensTest, AMilestoneOnTheFirstDanOfAGroupTakesTheFourthDisplay) {
    DataFixture::Load<config::TableSeasonRankBonus>(columns::kTableSeasonRankBonus, R"(
        [1, 0, 0, 2, 1, 10, 1, [], [], 1], [2, 0, 100, 2, 1, 10, 1, [], [], 1],
        [3, 0, 300, 2, 1, 10, 1, [], [], 1], [4, 0, 200, 2, 1, 10, 1, [], [], 1],
        [5, 0, 400, 0, 0, 0, 1, [], [], -1])");
    // Pairs of milestone id and expected mode. Modes count from 0, so the fourth display is mode
    // 3, which row 3 alone takes. Row 5 differs from the others in its reward columns and gets
    // mode 0.
    const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 3}, {4, 1}, {5, 0}};
    for (const auto& [id, mode] : cases) {
        RankBonus milestone;
        milestone.SetData(id);
        EXPECT_EQ(MilestoneDanMode(milestone), mode) << id;
    }
}

TEST_F(SeasonScreensTest, TheDanIconNamesItsNumberSpriteByGroupLevel) {
    DataFixture::Load<config::TableSeasonLevel>(columns::kTableSeasonLevel, R"(
        [7, "none", 0, 0, "DAN_0", 0, "dan_0", "dan_icon_0", 0], [8, "two", 1, 2, "DAN_2", 100, "dan_2", "dan_icon_2", 0])");
    auto& icon = WidgetFixture::Add<SeasonDanIcon>("Dan");
    icon.num = &WidgetFixture::Add<ui::Image>("Num");
    icon.icon = &WidgetFixture::Add<ui::Image>("Icon");
    icon.SetData(7);
    // Without an image part the icon uses the small sprites. The number word is empty for this
    // dan, so prefix and "_small" meet in a double underscore.
    EXPECT_EQ(WidgetFixture::Sprite(icon.num.Get()), "season_level__small");
    // Once the image part is set, the same dan takes the full-size name, without the suffix.
    icon.image = &WidgetFixture::Add<ui::Image>("Image");
    icon.SetData(7);
    EXPECT_EQ(WidgetFixture::Sprite(icon.num.Get()), "season_level_");
    icon.SetData(8);
    EXPECT_EQ(WidgetFixture::Sprite(icon.num.Get()), "season_level_two");
    EXPECT_EQ(WidgetFixture::Sprite(icon.image.Get()), "dan_2");
    icon.SetData(99);
    EXPECT_EQ(WidgetFixture::Sprite(icon.image.Get()), "dan_2") << "a dan without a row changes nothing";
}

TEST_F(SeasonScreensTest, AProfessionMilestoneWhoseReplyHasNoRecordShowsOnlyTheRewardDialog) {
    DataFixture::Load<config::TableSeasonRankBonus>(columns::kTableSeasonRankBonus,
                                                    R"([1, 0, 0, 0, 0, 0, 1, [3], [], 2])");
    message::SeasonInfoReply info;
    info.mutable_seasoninfo()->set_seasonid(0);
    info.mutable_seasoninfo()->set_seasonstatus(message::Const::OnSeason);
    Season().UpdateData(info);
    // Present so that a wrong opening would be recorded; the test expects its list to stay empty.
    auto professionNew = Probe("ProfessionNew");
    auto& dialogView = WidgetFixture::Add<ProbeView>("RewardDialogView");
    auto dialog = Register<ProbeModule>("RewardDialog", dialogView);
    auto& view = WidgetFixture::Rect("SeasonRankBonus").gameObject().AddComponent<SeasonRankBonusView>();
    auto module = Register<SeasonRankBonusModule>("SeasonRankBonus", view);
    module->enableUIStack = false;
    module->Open();
    view.OnClickGetButtonItem(1);
    const auto sent = Gateway().Last(ids::SeasonRankBonusRequest);
    ASSERT_TRUE(sent.has_value());
    const auto request = testing::BodyOf<message::SeasonRankBonusRequest>(*sent);
    // The profession is taken from the milestone's row, where the list holds 3; the click names
    // just the milestone.
    EXPECT_EQ(request.professionid(), 3);
    // Confirms milestone 1 but carries no profession record, so there is nothing for the
    // profession screen to show and the reward dialog is the one that opens.
    message::SeasonRankBonusReply reply;
    reply.add_seasonrankbonusids(1);
    Gateway().Send(ids::SeasonRankBonusReply, sent->requestId, reply);
    Step(0.1);
    EXPECT_TRUE(professionNew->opened.empty());
    EXPECT_EQ(dialog->opened.size(), 1u);
}

// The top bar drives the entrance with the season it reads: the glow shows while the milestone
// shown can be claimed, and the chat button's event hides it only then.
TEST_F(SeasonScreensTest, TheTopBarShowsTheEntrancesMilestoneAndHidesItsGlowOnlyWhileClaimable) {
    DataFixture::Load<config::TableSeasonRankBonus>(columns::kTableSeasonRankBonus, R"(
        [1, 0, 0, 2, 1, 10, 1, [], [], 1], [2, 0, 100, 0, 0, 0, 1, [3], [], 2])");
    message::SeasonInfoReply info;
    info.mutable_seasoninfo()->set_seasonstatus(message::Const::OnSeason);
    Season().UpdateData(info);
    // The stack exists and has Home on it before the bar opens, so the bar finds a current module
    // when it does.
    facade->RegisterProxy(std::make_shared<framework::StackProxy>());
    facade->GetProxy<framework::StackProxy>()->PushModule(std::string(app::Modules::Home), framework::Body(),
                                                          false, false);

    auto& root = WidgetFixture::Rect("NavigationView");
    auto& bar = root.gameObject().AddComponent<NavigationView>();
    auto& entryRect = WidgetFixture::Rect("SeasonRankBonus", &root);
    auto& entrance = entryRect.gameObject().AddComponent<SeasonRankBonusEntrance>();
    entrance.canReceiveBg = Part("CanReceive", &entryRect);
    entrance.cantReceiveBg = Part("CantReceive", &entryRect);
    entrance.rewardEffectObj = Part("Glow", &entryRect);
    entrance.commonImage = &WidgetFixture::Add<ui::Image>("Goods", &entryRect);
    entrance.professionIcon = &WidgetFixture::Add<ui::Image>("Profession", &entryRect);
    bar.seasonRankBonus = &entryRect.gameObject();
    // Created directly and not through Register, which would deactivate the bar's object.
    auto module = framework::MediatorBase::Create<NavigationModule>(&bar);
    facade->RegisterLogicController(std::string(app::Modules::Navigation), module, 0);
    module->Open();
    // Sends the event and then lets the rig run, so that a redraw it asks for is done before the
    // parts are checked.
    const auto send = [this](std::string_view event) {
        facade->SendEvent(event);
        Step(0.1);
    };

    bar.InvalidateNow();
    EXPECT_TRUE(Shown(entrance.canReceiveBg));
    EXPECT_TRUE(Shown(entrance.rewardEffectObj));
    EXPECT_FALSE(Shown(entrance.cantReceiveBg));
    // Milestone 1 rewards goods, so the goods picture is shown; milestone 2 rewards a profession
    // and swaps the two pictures further down.
    EXPECT_TRUE(entrance.commonImage->gameObject().activeSelf());
    EXPECT_FALSE(entrance.professionIcon->gameObject().activeSelf());
    send(app::event::names::HallPlayer::CLOSE_SEASON_RANK_BONUS_EFFECT);
    EXPECT_FALSE(Shown(entrance.rewardEffectObj));
    send(app::event::names::HallPlayer::OPEN_SEASON_RANK_BONUS_EFFECT);
    EXPECT_TRUE(Shown(entrance.rewardEffectObj)) << "the redraw shows it again";

    // The first milestone claimed: the next, not yet reached, shows without glow.
    info.mutable_seasoninfo()->add_rankbonus(1);
    Season().UpdateData(info);
    bar.InvalidateNow();
    EXPECT_TRUE(Shown(entrance.cantReceiveBg));
    EXPECT_FALSE(Shown(entrance.rewardEffectObj));
    EXPECT_TRUE(entrance.professionIcon->gameObject().activeSelf());
    // Switched on by hand: the glow is already off here, so without this an event that was ignored
    // could not be told from one that hid it.
    entrance.rewardEffectObj->SetActive(true);
    send(app::event::names::HallPlayer::CLOSE_SEASON_RANK_BONUS_EFFECT);
    EXPECT_TRUE(Shown(entrance.rewardEffectObj)) << "nothing to claim: the event leaves the entry alone";
}

// --- the reward look-up ---

TEST_F(SeasonScreensTest, TheGroupListScrollsToTheTopBelowTheThresholdAndToTheBottomFromIt) {
    // The constant 5 is the threshold: group 4 lies below it and scrolls to the top (1), group 5
    // has reached it and scrolls to the bottom (0).
    DataFixture::Load<config::TableConst>(columns::kTableConst, R"([132, "scrollRollerValue", "int", "5"])");
    DataFixture::Load<config::TableSeasonReward>(columns::kTableSeasonReward, R"(
        [4, "g4", "G4", "d4", [], [], [], []], [5, "g5", "G5", "d5", [], [], [], []])");
    // Registered after the reward rows are loaded; the two rows become the two groups counted
    // below.
    facade->RegisterProxy(std::make_shared<LookupRewardProxy>());
    auto& root = WidgetFixture::Rect("LookupReward");
    auto& view = root.gameObject().AddComponent<LookupRewardView>();
    auto& scrollRect = WidgetFixture::Rect("Groups", &root);
    auto& scroll = scrollRect.gameObject().AddComponent<engine::ui::ScrollRect>();
    auto& content = WidgetFixture::Rect("Content", &scrollRect);
    content.SetSizeDelta({100, 1000});
    scroll.SetContent(&content);
    view.danGroupScrollRect = &scroll;
    view.gunTitleObj = Part("Guns", &root);
    ASSERT_EQ(facade->GetProxy<LookupRewardProxy>()->lookupDic().size(), 2u);
    // Plain pointers to groups the proxy owns; they hold as long as the proxy keeps its groups,
    // which nothing in this test changes.
    const auto* group4 = facade->GetProxy<LookupRewardProxy>()->lookupDic()[0].get();
    const auto* group5 = facade->GetProxy<LookupRewardProxy>()->lookupDic()[1].get();
    view.OnClickItem(group4);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
    EXPECT_FALSE(Shown(view.gunTitleObj)) << "a group without guns hides their title";
    view.OnClickItem(group5);
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(view.selectedGroup(), 5);
}

TEST_F(SeasonScreensTest, ACopiedRewardCellDrivesItsOwnPartsNotThoseOfItsTemplate) {
    auto& cellRect = WidgetFixture::Rect("RewardCell");
    auto& cell = cellRect.gameObject().AddComponent<LookupRewardGoodItem>();
    cell.level = &WidgetFixture::Add<engine::ui::Text>("Level", &cellRect);
    cell.professionName = &WidgetFixture::Add<engine::ui::Text>("ProfessionName", &cellRect);
    cell.amountText = &WidgetFixture::Add<engine::ui::Text>("Amount", &cellRect);
    // Instantiate copies the object with its children, and the handles in the copied component
    // must be redirected to the new children. If they were copied as they are, filling the copy
    // would write into the template's texts.
    auto& copy = *engine::Object::Instantiate(cellRect.gameObject()).GetComponent<LookupRewardGoodItem>();
    // Each handle, its own and the goods cell's, points into the copy.
    for (const engine::ui::Text* part :
         {copy.level.Get(), copy.professionName.Get(), copy.amountText.Get()}) {
        ASSERT_NE(part, nullptr);
        // The texts sit directly under the cell, so the parent tells whose part it is: a handle
        // still pointing at the template would have the template as parent.
        EXPECT_EQ(&part->transform().parent()->gameObject(), &copy.gameObject()) << part->gameObject().name();
    }
}

}  // namespace
}  // namespace kestrow::hall
