// A player's tour of the hall: the whole client on the sample content logs in at the loopback hall
// server and, by presses on object names alone, goes from home into each screen of the build, sees
// it show the server's data and leaves it by a press; and the pop-ups that open over home on its
// arrival, each closed by its own button. With KESTROW_SNAPSHOT_DIR set each stop is pictured there
// as "tour-<stop>.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/RunPictures.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"
#include "tests/support/TempFolder.h"

namespace kestrow::shell {
namespace {

// One stop of the tour: the presses from home (each a path of object names), the screen they
// open, a path under it that must show data (a text that is filled, or a list with rows) and the
// presses that leave it. A stop reached through another screen names that one's presses first.
struct TourStop {
    const char* stop;
    std::vector<const char*> presses;
    const char* screen;
    const char* shows;
    std::vector<const char*> leave;
};

constexpr const char* kBack = "NavigationView/BtnBack";

// clang-format off
const TourStop kTour[] = {
    // The home's own entries.
    {"missions",       {"HomeView/BtnMission"},        "DailyMission",   "DailyMissionView/Refreshes", {kBack}},
    {"ranking",        {"HomeView/BtnRank"},           "RankingList",    "RankingListView/List/Content", {kBack}},
    {"lookup-reward",  {"HomeView/BtnLookupReward"},   "LookupReward",   "LookupRewardView/Groups/Content", {kBack}},
    {"shop",           {"HomeView/BtnShop"},           "Shop",           "ShopView/Goods/Content", {kBack}},
    {"purchase-box",   {"HomeView/BtnShop", "ShopView/ShopGoodsItem"}, "Shop", "ShopMessageBox/GoodsName", {"ShopMessageBox/BtnClose"}},
    {"options",        {"HomeView/BtnSetUp"},          "Option",         "OptionView/Version", {"OptionView/BtnClose"}},
    {"login-bonus",    {"HomeView/BtnLoginBonus"},     "LoginBonus",     "LoginBonusView/NextDay", {"LoginBonusView/BtnClose"}},
    {"seven-days",     {"HomeView/BtnSevenDaysBonus"}, "SevenDaysBonus", "SevenDaysBonusView/Days", {"SevenDaysBonusView/BtnClose"}},
    {"friends",        {"HomeView/BtnFriends"},        "Friends",        "FriendsView/friendsNumber", {kBack}},
    {"chat",           {"HomeView/BtnChat"},           "Chat",           "ChatView/Messages/Content", {"ChatView/BtnClose"}},
    {"chat-hint",      {"HomeView/ChatHint"},          "Chat",           "ChatView/Messages/Content", {"ChatView/BtnClose"}},
    {"storage",        {"HomeView/BtnStorage"},        "Storage",        "GunPanel/List/Content", {kBack}},
    {"heroes",         {"HomeView/BtnHeroes"},         "HeroSelection",  "Details/Info/Name", {kBack}},
    // The top bar and its menu.
    {"rank-track",     {"NavigationView/BtnMilitaryRank"},  "PlayerMilitaryRank", "PlayerMilitaryRankView/Levels/Content", {kBack}},
    {"rank-bonus",     {"NavigationView/SeasonRankBonus"},  "SeasonRankBonus",    "SeasonRankBonusView/Items/Content", {kBack}},
    {"squad",          {"NavigationView/BtnSquad"},         "Squad",              "SquadView/SeasonTime", {kBack}},
    {"fund-shop",      {"NavigationView/BtnFund"},          "Shop",               "NavigationView/BtnFund/Amount", {kBack}},
    {"diamond-shop",   {"NavigationView/BtnDiamond"},       "Shop",               "ShopView/Tabs/Tab/Title", {kBack}},
    {"menu-options",   {"NavigationView/BtnMenu", "NavigationView/BtnSetting"},      "Option",       "OptionView/Version", {"OptionView/BtnClose"}},
    {"mail",           {"NavigationView/BtnMenu", "NavigationView/BtnMail"},         "Mail",         "MailBoxView/List/Content", {"MailBoxView/BtnClose"}},
    {"announcements",  {"NavigationView/BtnMenu", "NavigationView/BtnAnnounce"},     "Announce",     "AnnounceView/List/Content", {"AnnounceView/BtnClose"}},
    {"profile",        {"NavigationView/BtnMenu", "NavigationView/BtnPersonalInfo"}, "PersonalInfo", "PersonalInfoView/Panel/playerName", {"PersonalInfoView/BtnClose"}},
    {"avatar",         {"NavigationView/BtnProfile", "PersonalInfoView/BtnAvatar"},  "Avatar",       "AvatarView/List/Content", {"AvatarView/BtnClose"}},
    // The arsenal, from the storage and the heroes.
    {"storage-chips",    {"HomeView/BtnStorage", "Menu/Tab1"},                             "Storage",        "AccessoryPanel/List/Content", {kBack}},
    {"gun",              {"HomeView/BtnStorage", "GunPanel/StorageGunItem"},               "Gun",            "Power", {kBack}},
    {"gun-upgrade",      {"HomeView/BtnStorage", "GunPanel/StorageGunItem", "Upgrade/GENRAL_UPGRADE"}, "GunUpgrade", "CurLevel", {kBack}},
    {"gun-stage-up",     {"HomeView/BtnStorage", "GunPanel/StorageGunItem#3", "Upgrade/GUN_STAGE_UP"}, "GunStageUp", "Normal/MaxLevelFrom", {kBack}},
    {"gun-part",         {"HomeView/BtnStorage", "GunPanel/StorageGunItem", "Parts/GunPartTemplate"},  "GunPart",    "Kinds/Content", {kBack}},
    {"gun-part-upgrade", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate"}, "GunPartUpgrade", "Details/Selected/Name", {kBack}},
    {"gun-part-compose", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate", "BtnAdd"}, "GunPartCompose", "Lists", {kBack}},
    {"chip-storage",     {"HomeView/BtnStorage", "Menu/Tab1", "AccessoryPanel/MaterialAndSundryItem"},         "ChipsStorage", "NormalInfo/Name", {kBack}},
    {"sundry",           {"HomeView/BtnStorage", "Menu/Tab3", "MaterialPanel/MaterialAndSundryItem"}, "Sundry",       "Page/ContentTitle", {kBack}},
    {"skills",           {"HomeView/BtnHeroes", "BtnSkillTree"},                                      "ProfessionSkill", "LevelGroups/Content", {kBack}},
    {"hero-chip",        {"HomeView/BtnHeroes", "Chips/HeroChipPanel"},                               "ChipsStorage",    "NormalInfo/Name", {kBack}},
    // A chest bought in the shop opens, shows its rewards one tap at a time, then all of them.
    {"chest-opening",    {"HomeView/BtnShop", "ShopView/ShopGoodsItem#3", "ShopMessageBox/BtnConfirm"},   "OpenChest", "OpenChestView/Badge/Count",
                         {"OpenChestView/ClickArea", "OpenChestView/ClickArea", "OpenChestView/ClickArea", "OpenChestView/ClickArea", "AllRewards/BtnClose"}},
    // Goods of the event's shop cost more tickets than the player holds: the purchase leads to the event.
    {"event-mode",       {"HomeView/BtnShop", "ShopView/Tabs/Tab#2", "ShopView/ShopGoodsItem", "ShopMessageBox/BtnConfirm"}, "Activity", "ActivityView/Rules/Content", {"ActivityView/BtnClose"}},
    // The mail box's notes: the scripted mail screen.
    {"mail-notes",       {"NavigationView/BtnMenu", "NavigationView/BtnMail", "MailBoxView/BtnNotes"}, "LuaMail", "MailView/Scroll/List", {"MailView/BtnClose", "MailBoxView/BtnClose"}},
    // A rank bonus that gives a hero celebrates it, on a view named for the hero (last: the claim is
    // the season's once).
    {"profession-new",   {"NavigationView/SeasonRankBonus", "Milestone/BtnGet"}, "ProfessionNew", "profession_new_view2/Properties", {"profession_new_view2/BtnConfirm"}},
};
// clang-format on

// The whole client logged in on a named snapshot of the loopback hall server, pressed as a player.
class HallPressesTest : public ::testing::Test {
protected:
    void Enter(std::string_view snapshot, std::function<void(kestrow::testing::HallTestServer&)> serve = {}) {
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .snapshot = kestrow::testing::HallTestServer::NamedSnapshot(snapshot),
                        .serve = std::move(serve),
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                        .desktopDevice = true});
        ASSERT_TRUE(loopback.EnterHall([this] { return Top() == "Home" && loopback.Shown("Home"); }));
        // Other players talk on the world channel, which the chat screen opens on.
        loopback.server().PushChatLine(message::Const::WorldChat, 2001, 0, "Anyone up for a battle?");
        loopback.server().PushChatLine(message::Const::WorldChat, 2002, 0, "Ready in a minute");
        loopback.Frames(30);  // the home's arrival settles
        // The pictures show the UI at the client's default screen size, as a player sees it.
        const app::Client::CurrentScope current(loopback.client());
        ASSERT_EQ(engine::Screen::width(), engine::ScreenInfo{}.width);
        ASSERT_EQ(engine::Screen::height(), engine::ScreenInfo{}.height);
    }

    std::string Top() {
        auto* stack = loopback.registry().GetProxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }

    // The active object a press path names, as the run driver finds it ("List/Row#3" the third).
    static engine::GameObject* Find(std::string_view path) { return app::FindPressTarget(path); }

    bool Present(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        return Find(path) != nullptr;
    }

    // A player's touch at the centre of what the path names, through the event system: empty
    // when it lands there (on it or a child of it), else why not.
    std::string Press(std::string_view path) {
        {
            // A control that shows after a while (a chest's reveal) is waited for, as a player would.
            for (int i = 0; i < 150 && !Present(path); ++i) {
                loopback.Frame();
            }
            const app::Client::CurrentScope current(loopback.client());
            engine::GameObject* target = Find(path);
            if (target == nullptr) {
                return "nothing to press at " + std::string(path);
            }
            engine::ui::EventSystem* events = engine::ui::EventSystem::current();
            engine::ui::PointerEventData touch(events);
            touch.position = app::PressPoint(*target);
            std::vector<engine::ui::RaycastResult> hits;
            if (events != nullptr) {
                events->RaycastAll(touch, hits);
            }
            const engine::GameObject* front = hits.empty() ? nullptr : hits.front().gameObject.Get();
            bool onTarget = false;
            for (const engine::Transform* t = front != nullptr ? &front->transform() : nullptr; t != nullptr;
                 t = t->parent()) {
                onTarget = onTarget || &t->gameObject() == target;
            }
            if (!onTarget) {
                return std::string(path) + " is covered by " + (front != nullptr ? front->name() : "nothing");
            }
            engine::Engine::Current().input().TouchDown(0, touch.position);
            loopback.Frame();
            engine::Engine::Current().input().TouchUp(0, touch.position);
        }
        loopback.Frames(15);
        return {};
    }

    // The path names an active object that shows something: a text filled with more than a raw
    // key, or a list with a row.
    std::string Showing(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        engine::GameObject* object = Find(path);
        if (object == nullptr) {
            return "nothing at " + std::string(path);
        }
        if (const auto* text = object->GetComponent<engine::ui::Text>()) {
            const std::string& shown = text->text();
            if (shown.empty()) {
                return "an empty text at " + std::string(path);
            }
            const bool rawKey =
                shown.find('_') != std::string::npos &&
                shown.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos;
            return rawKey ? "the raw key " + shown + " at " + std::string(path) : std::string();
        }
        for (const engine::Transform* child : object->transform().children()) {
            if (child->gameObject().activeInHierarchy()) {
                return {};
            }
        }
        return "no row under " + std::string(path);
    }

    // Back on home as a player gets there: the top bar's back button, a few times at most.
    bool BackHome() {
        for (int i = 0; i < 6 && Top() != "Home"; ++i) {
            if (!Press(kBack).empty()) {
                return false;
            }
        }
        return Top() == "Home";
    }

    kestrow::testing::LoopbackHallClient loopback;
};

class HallTourTest : public HallPressesTest {
protected:
    void SetUp() override { Enter("spare-guns"); }
};

TEST_F(HallTourTest, EveryScreenOpensFromHomeByPressesShowsItsDataAndClosesByAPress) {
    for (const TourStop& stop : kTour) {
        SCOPED_TRACE(stop.stop);
        bool reached = true;
        for (const char* press : stop.presses) {
            if (const std::string missed = Press(press); !missed.empty()) {
                ADD_FAILURE() << missed;
                reached = false;
                break;
            }
        }
        if (reached) {
            EXPECT_TRUE(loopback.Shown(stop.screen)) << stop.screen << " did not open";
            EXPECT_EQ(Showing(stop.shows), "");
            loopback.Picture(std::string("tour-") + stop.stop);
            for (const char* press : stop.leave) {
                EXPECT_EQ(Press(press), "");
            }
            EXPECT_TRUE(!loopback.Shown(stop.screen) || Showing(stop.shows).starts_with("nothing"))
                << stop.screen << " stayed open";
        }
        // A screen the tour could not leave would cover the next stops: the failure is reported
        // above, and it goes by code so that the rest of the tour still runs.
        if (loopback.Shown(stop.screen) && std::string_view(stop.leave.back()) != kBack) {
            loopback.registry().HideModule(stop.screen);
            loopback.Frames(5);
        }
        ASSERT_TRUE(BackHome()) << "stuck on " << Top();
        EXPECT_TRUE(loopback.Shown("Navigation"));
    }
}

}  // namespace
}  // namespace kestrow::shell

namespace kestrow::shell {
namespace {

// The season ended while the player was away, and its reward takes the player from level 2 to 3,
// where the missions open: on arriving home the season's rewards show, then the level up, then the
// function opened, each only once the one before was closed by its own button.
class HallArrivalTest : public HallPressesTest {
protected:
    void SetUp() override {
        Enter("season-end", [](kestrow::testing::HallTestServer& server) { server.EndSeasonAtLogin(); });
    }

    std::string TextAt(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        engine::GameObject* object = Find(path);
        const auto* text = object != nullptr ? object->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text() : std::string();
    }

    const hall::OpenModuleChecker* Checker() {
        auto* home = dynamic_cast<hall::HomeModule*>(loopback.registry().GetController("Home"));
        return home != nullptr ? &home->openModuleChecker() : nullptr;
    }
};

TEST_F(HallArrivalTest, TheSeasonsEndTheLevelUpAndTheOpenedFunctionPopUpOneAfterAnotherOverHome) {
    struct PopUp {
        const char* module;
        const char* shows;  // a text it fills from the server's data
        const char* text;
        const char* close;
    };
    const PopUp kPopUps[] = {
        {"SeasonRewards", "SeasonRewardsView/Rewards/Content/Reward/Goods/Amount", "x500",
         "SeasonRewardsView/BtnOK"},
        {"MilitaryLevelup", "MilitaryLevelupView/LevelName", "Private First Class",
         "MilitaryLevelupView/BtnClose"},
        {"FunctionUnlock", "FunctionUnlockView/Title", "Missions", "FunctionUnlockView/BtnClose"},
    };
    const auto* account = loopback.registry().GetProxy<hall::MainPlayerProxy>();
    ASSERT_NE(account, nullptr);
    // The run's pictures: each pop-up pictured once, when it shows its data.
    kestrow::testing::TempFolder folder("kestrow-arrival");
    std::vector<std::pair<std::string, std::string>> pictured;  // the screen, its text then
    app::RunPictures* pictures = nullptr;
    {
        const app::Client::CurrentScope current(loopback.client());
        pictures = &loopback.client().entry().gameObject().AddComponent<app::RunPictures>();
        pictures->SetFolder(folder.path());
        pictures->SetContext(loopback.registry().context());
        pictures->SetReport([&](std::string_view line) {
            const std::size_t dash = line.rfind('-');
            const std::size_t png = line.rfind(".png");
            if (!line.starts_with("picture /") || dash == std::string_view::npos ||
                png == std::string_view::npos) {
                return;
            }
            const std::string screen(line.substr(dash + 1, png - dash - 1));
            const auto shown = std::find_if(std::begin(kPopUps), std::end(kPopUps),
                                            [&](const PopUp& popUp) { return screen == popUp.module; });
            pictured.emplace_back(screen, shown != std::end(kPopUps) ? TextAt(shown->shows) : std::string());
        });
    }
    for (const PopUp& popUp : kPopUps) {
        SCOPED_TRACE(popUp.module);
        ASSERT_TRUE(loopback.Until([&] { return loopback.Shown(popUp.module); }))
            << popUp.module << " did not open";
        for (const PopUp& other : kPopUps) {
            EXPECT_TRUE(&other == &popUp || !loopback.Shown(other.module))
                << other.module << " open beside it";
        }
        // Until it closes, the mission stays locked; only its own pop-up's close opens it.
        EXPECT_TRUE(account->GetLockFunction(13)->isLocked());
        loopback.Frames(5);
        EXPECT_EQ(TextAt(popUp.shows), popUp.text);
        loopback.Picture(std::string("arrival-") + popUp.module);
        EXPECT_EQ(Press(popUp.close), "");
        EXPECT_TRUE(loopback.Until([&] { return !loopback.Shown(popUp.module); }));
    }
    ASSERT_TRUE(loopback.Until([&] {
        const hall::OpenModuleChecker* checker = Checker();
        return checker != nullptr &&
               checker->index() >= static_cast<int>(checker->needOpenModules().size()) && Top() == "Home";
    }));
    EXPECT_FALSE(account->GetLockFunction(13)->isLocked());
    EXPECT_EQ(account->data().level(), 3);
    EXPECT_EQ(account->lastLevelData().level(), 3) << "the level up is acknowledged";
    // Home alone again is pictured last; between the pop-ups it may show too briefly.
    ASSERT_TRUE(loopback.Until([&] { return !pictured.empty() && pictured.back().first == "Home"; }));
    std::vector<std::pair<std::string, std::string>> popUpPictures;
    for (const auto& picture : pictured) {
        if (picture.first != "Home") {
            popUpPictures.push_back(picture);
        }
    }
    std::vector<std::pair<std::string, std::string>> expected;
    for (const PopUp& popUp : kPopUps) {
        expected.emplace_back(popUp.module, popUp.text);
    }
    EXPECT_EQ(popUpPictures, expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(pictured.size()));
    // Its report and folder end with the test, before the client does.
    const app::Client::CurrentScope current(loopback.client());
    engine::Object::DestroyImmediate(pictures);
}

}  // namespace
}  // namespace kestrow::shell
