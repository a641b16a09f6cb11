// A player's tour of the hall: the whole client on the sample content logs in at the loopback hall
// server and, by presses on object names alone, goes from home into each screen of the build, sees
// it show the server's data and leaves it by a press. With KESTROW_SNAPSHOT_DIR set each stop is
// pictured there as "tour-<stop>.png".
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/modules/RunPresses.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::shell {
namespace {

// One stop of the tour: the presses from home (each a path of object names), the screen they
// open, a path under it that must show data (a text that is filled, or a list with rows) and the
// press that leaves it. A stop reached through another screen names that one's presses first.
struct TourStop {
    const char* stop;
    std::vector<const char*> presses;
    const char* screen;
    const char* shows;
    const char* leave;
};

constexpr const char* kBack = "NavigationView/BtnBack";

// clang-format off
const TourStop kTour[] = {
    // The home's own entries.
    {"missions",        {"HomeView/BtnMission"},        "DailyMission",     "DailyMissionView/Text",           kBack},
    {"ranking",         {"HomeView/BtnRank"},           "RankingList",      "RankingListView/Text",            kBack},
    {"lookup-reward",   {"HomeView/BtnLookupReward"},   "LookupReward",     "LookupRewardView/Text",           kBack},
    {"shop",            {"HomeView/BtnShop"},           "Shop",             "ShopView/Text",                   kBack},
    {"options",         {"HomeView/BtnSetUp"},          "Option",           "OptionView/Version",              "OptionView/BtnClose"},
    {"login-bonus",     {"HomeView/BtnLoginBonus"},     "LoginBonus",       "LoginBonusView/Text",             "LoginBonusView/BtnClose"},
    {"seven-days",      {"HomeView/BtnSevenDaysBonus"}, "SevenDaysBonus",   "SevenDaysBonusView/Text",         "SevenDaysBonusView/BtnClose"},
    {"friends",         {"HomeView/BtnFriends"},        "Friends",          "FriendsView/Text",                kBack},
    {"chat",            {"HomeView/BtnChat"},           "Chat",             "ChatView/Online",                 "ChatView/BtnClose"},
    {"storage",         {"HomeView/BtnStorage"},        "Storage",          "GunPanel/Content",                kBack},
    {"heroes",          {"HomeView/BtnHeroes"},         "HeroSelection",    "HeroSelectionView/Text",          kBack},
    // The top bar and its menu.
    {"rank-track",      {"NavigationView/BtnMilitaryRank"}, "PlayerMilitaryRank", "PlayerMilitaryRankView/Text", kBack},
    {"rank-bonus",      {"NavigationView/SeasonRankBonus"}, "SeasonRankBonus",    "SeasonRankBonusView/Text",    kBack},
    {"squad",           {"NavigationView/BtnSquad"},        "Squad",              "SquadView/Text",              kBack},
    {"menu-options",    {"NavigationView/BtnMenu", "NavigationView/BtnSetting"},      "Option",       "OptionView/Version", "OptionView/BtnClose"},
    {"mail",            {"NavigationView/BtnMenu", "NavigationView/BtnMail"},         "Mail",         "MailBoxView/Text",   kBack},
    {"announcements",   {"NavigationView/BtnMenu", "NavigationView/BtnAnnounce"},     "Announce",     "AnnounceView/Text",  kBack},
    {"profile",         {"NavigationView/BtnMenu", "NavigationView/BtnPersonalInfo"}, "PersonalInfo", "PersonalInfoView/Text", kBack},
    {"profile-avatar",  {"NavigationView/BtnMenu", "NavigationView/BtnPersonalInfo", "PersonalInfoView/BtnAvatar"}, "Avatar", "AvatarView/Text", "AvatarView/BtnClose"},
    {"fund-shop",       {"NavigationView/BtnFund"},    "Shop", "ShopView/Text", kBack},
    {"diamond-shop",    {"NavigationView/BtnDiamond"}, "Shop", "ShopView/Text", kBack},
    // The arsenal, from the storage and the heroes.
    {"storage-chips",   {"HomeView/BtnStorage", "StorageView/Tab1"},                              "Storage",         "AccessoryPanel/Content", kBack},
    {"gun",             {"HomeView/BtnStorage", "GunPanel/Content/StorageGunItem"},               "Gun",             "GunView/Text",          kBack},
    {"gun-upgrade",     {"HomeView/BtnStorage", "GunPanel/Content/StorageGunItem", "BtnUpgrade"}, "GunUpgrade",      "GunUpgradeView/Text",   kBack},
    {"gun-stage-up",    {"HomeView/BtnStorage", "GunPanel/Content/StorageGunItem", "BtnStageUp"}, "GunStageUp",      "GunStageUpView/Text",   kBack},
    {"gun-part",        {"HomeView/BtnStorage", "GunPanel/Content/StorageGunItem", "GunParts/EmptySlot"}, "GunPart", "GunPartView/Text",     kBack},
    {"gun-part-upgrade",{"HomeView/BtnStorage", "GunPanel/Content/StorageGunItem", "GunParts/FilledSlot"}, "GunPartUpgrade", "GunPartUpgradeView/Text", kBack},
    {"gun-part-compose",{"HomeView/BtnStorage", "StorageView/Tab2", "FragmentPanel/Content/PartWithFragmentItem"}, "GunPartCompose", "GunPartComposeView/Text", kBack},
    {"chip-storage",    {"HomeView/BtnStorage", "StorageView/Tab1", "AccessoryPanel/Content/ChipTemplate"}, "ChipsStorage", "ChipsStorageView/Text", kBack},
    {"sundry",          {"HomeView/BtnStorage", "StorageView/Tab3", "MaterialPanel/Content/MaterialAndSundryItem"}, "Sundry", "SundryView/Text", kBack},
    {"skills",          {"HomeView/BtnHeroes", "BtnSkillTree"},                                    "ProfessionSkill", "ProfessionSkillView/Text", kBack},
    {"hero-chip",       {"HomeView/BtnHeroes", "ChipSlot0"},                                       "ChipsStorage",    "ChipsStorageView/Text",    kBack},
};
// clang-format on

class HallTourTest : public ::testing::Test {
protected:
    void SetUp() override {
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
        ASSERT_TRUE(loopback.EnterHall([this] { return Top() == "Home" && loopback.Shown("Home"); }));
        loopback.Frames(30);  // the home's arrival settles
    }

    std::string Top() {
        auto* stack = loopback.registry().GetProxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }

    // The path names an active object that shows something: a filled text, or a list with a row.
    std::string Showing(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        engine::GameObject* object = app::FindPressTarget(path);
        if (object == nullptr) {
            return "nothing at " + std::string(path);
        }
        if (const auto* text = object->GetComponent<engine::ui::Text>()) {
            return text->text().empty() ? "an empty text at " + std::string(path) : std::string();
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
            if (!loopback.Press(kBack)) {
                return false;
            }
            loopback.Frames(10);
        }
        return Top() == "Home";
    }

    kestrow::testing::LoopbackHallClient loopback;
};

TEST_F(HallTourTest, EveryScreenOpensFromHomeByPressesShowsItsDataAndClosesByAPress) {
    for (const TourStop& stop : kTour) {
        SCOPED_TRACE(stop.stop);
        bool reached = true;
        for (const char* press : stop.presses) {
            if (!loopback.Press(press)) {
                ADD_FAILURE() << "nothing to press at " << press;
                reached = false;
                break;
            }
            loopback.Frames(15);
        }
        if (reached) {
            EXPECT_TRUE(loopback.Shown(stop.screen)) << stop.screen << " did not open";
            EXPECT_EQ(Showing(stop.shows), "");
            loopback.Picture(std::string("tour-") + stop.stop);
            EXPECT_TRUE(loopback.Press(stop.leave)) << "nothing to press at " << stop.leave;
            loopback.Frames(15);
            EXPECT_FALSE(loopback.Shown(stop.screen)) << stop.screen << " stayed open";
        }
        ASSERT_TRUE(BackHome()) << "stuck on " << Top();
        EXPECT_TRUE(loopback.Shown("Navigation"));
    }
}

}  // namespace
}  // namespace kestrow::shell
