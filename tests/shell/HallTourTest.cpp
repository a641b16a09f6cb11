// A player's tour of the hall: the whole client on the sample content logs in at the loopback hall
// server and, by presses on object names alone, goes from home into each screen of the build, sees
// it show the server's data and leaves it by a press; and the pop-ups that open over home on its
// arrival, each closed by its own button. The pop-ups open in front of the screens that raise them,
// and what lies beneath takes no press until they close. With KESTROW_SNAPSHOT_DIR set each stop
// is pictured there as "tour-<stop>.png".
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Social.pb.h"
#include "app/account/AccountProxy.h"
#include "app/base/QualityLimitSwitch.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIColors.h"
#include "battle/hud/CustomUIData.h"
#include "config/constants/CommonConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/base/AccountFaces.h"
#include "data/goods/AccessoryData.h"
#include "diagnostics/Logger.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/arsenal/StorageGunPanel.h"
#include "hall/arsenal/StorageModule.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/OptionProxy.h"
#include "hall/shell/Reddot.h"
#include "hall/social/ChatModule.h"
#include "hall/social/ChatProxy.h"
#include "hall/social/FriendProxy.h"
#include "presentation/quality/Quality.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/run/RunPictures.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"
#include "tests/support/TempFolder.h"
#include "ui/PolygonChart.h"
#include "ui/SliderEffect.h"
#include "ui/Tips.h"
#include "ui/Toggles.h"
#include "ui/layouts/HorizontalOrVerticalLayoutGroup.h"
#include "ui/space/PerspectiveLayer.h"
#include "ui/space/UI3DCamraEffect.h"
#include "ui/visuals/Gradients.h"
#include "ui/visuals/TextGlow.h"
#include "ui/widgets/JumpingNumber.h"
#include "ui/widgets/LayoutBinders.h"
#include "ui/widgets/PageScroll.h"
#include "ui/widgets/PageScroll2.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::shell {
namespace {

// One stop of the tour: the presses from home (each a path of object names; "PATH=TEXT" presses a
// text field and types TEXT once it has the keyboard), the screen they open, a path under it that
// must show data (a text that is filled, or a list with rows) and the presses that leave it. A stop
// reached through another screen names that one's presses first. A pop-up names a control beneath
// it that takes no press while it shows.
struct TourStop {
    const char* stop;
    std::vector<const char*> presses;
    const char* screen;
    const char* shows;
    std::vector<const char*> leave;
    const char* beneath = nullptr;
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
    {"options",        {"HomeView/BtnSetUp"},          "Option",         "OptionView/IdRow/ID", {"OptionView/BtnClose"}, "HomeView/BtnShop"},
    // The options' controls page opens the HUD layout editor in front of them.
    {"hud-layout",     {"HomeView/BtnSetUp", "OptionView/Tabs/Tab1", "CustomUIRow/BtnCustomUI"}, "CustomUI", "CustomUIView/Hint",
                       {"CustomUIView/BtnQuit", "OptionView/BtnClose"}, "OptionView/BtnClose"},
    {"login-bonus",    {"HomeView/BtnLoginBonus"},     "LoginBonus",     "LoginBonusView/NextDay", {"LoginBonusView/BtnClose"}, "NavigationView/BtnMenu"},
    {"seven-days",     {"HomeView/BtnSevenDaysBonus"}, "SevenDaysBonus", "SevenDaysBonusView/Days", {"SevenDaysBonusView/BtnClose"}, "NavigationView/BtnMenu"},
    // Rewards taken show their dialog in front of the screen they were taken on.
    {"mission-reward",    {"HomeView/BtnMission", "DailyMissionView/Deliver"}, "RewardDialog", "RewardDialogView/Grid", {"RewardDialogView/OK"}, "NavigationView/BtnBack"},
    {"login-bonus-reward", {"HomeView/BtnLoginBonus", "LoginBonusView/BtnReceive"}, "RewardDialog", "RewardDialogView/Grid", {"RewardDialogView/OK"}, "HomeView/BtnShop"},
    {"seven-days-reward", {"HomeView/BtnSevenDaysBonus", "SevenDaysBonusView/BtnReceive"}, "RewardDialog", "RewardDialogView/Grid", {"RewardDialogView/OK"}, "HomeView/BtnShop"},
    {"friends",        {"HomeView/BtnFriends"},        "Friends",        "FriendsView/friendsNumber", {kBack}},
    {"chat",           {"HomeView/BtnChat"},           "Chat",           "ChatView/Messages/Content", {"ChatView/BtnClose"}},
    {"chat-hint",      {"HomeView/ChatHint"},          "Chat",           "ChatView/Messages/Content", {"ChatView/BtnClose"}},
    // A line typed and sent comes back from the server; the private channel shows the friend
    // column, a friend's lines and, on a tap on one, the pop-up menu.
    {"chat-send",         {"HomeView/BtnChat", "ChatView/Input=Hello!", "ChatView/BtnSend"}, "Chat", "ChatView/Self/Content", {"ChatView/BtnClose"}},
    {"chat-private",      {"HomeView/BtnChat", "ChatView/Channels/Private", "Friends/Row2"}, "Chat", "ChatView/Other/Content", {"ChatView/BtnClose"}},
    {"chat-menu",         {"HomeView/BtnChat", "ChatView/Channels/Private", "Friends/Row2", "Messages/ChatMessageItem"}, "Chat", "PopupMenu/BtnLookUpInfo/Label",
                          {"PopupMenu/BtnLookUpInfo", "PersonalInfoView/BtnClose"}},
    {"chat-private-send", {"HomeView/BtnChat", "ChatView/Channels/Private", "Friends/Row2", "ChatView/Input=gg", "ChatView/BtnSend"}, "Chat", "ChatView/Self/Content",
                          {"ChatView/BtnClose"}},
    {"storage",        {"HomeView/BtnStorage"},        "Storage",        "GunPanel/List/Content", {kBack}},
    {"heroes",         {"HomeView/BtnHeroes"},         "HeroSelection",  "Details/Info/Name", {kBack}},
    // The top bar and its menu.
    {"rank-track",     {"NavigationView/BtnMilitaryRank"},  "PlayerMilitaryRank", "LevelPanel/NextLevel/Name", {kBack}},
    {"rank-bonus",     {"NavigationView/SeasonRankBonus"},  "SeasonRankBonus",    "SeasonRankBonusView/Items/Content", {kBack}},
    // The track opens at the player's rank, so the level below it is in sight: its mission's
    // bundle comes in the reward dialog's large layout, in front of the track (that level opens no
    // function, so its missions are the list without unlocks).
    {"rank-level-reward", {"NavigationView/BtnMilitaryRank", "Levels/Rank#19", "NoFunctionMissions/BtnReceive"}, "RewardDialog",
                          "RewardDialogView/List/Content", {"RewardDialogView/OK", kBack}, "NavigationView/BtnBack"},
    // A milestone of hero exp lets the player pick the hero.
    {"rank-bonus-choice", {"NavigationView/SeasonRankBonus", "Milestone/BtnGet"}, "SeasonRankBonus", "ResourceSelector/Choices",
                          {"ResourceSelector/ResourceSelectorItem", "ResourceSelector/BtnGet", "RewardDialogView/OK", kBack}},
    {"squad",          {"NavigationView/BtnSquad"},         "Squad",              "SquadView/SeasonTime", {kBack}},
    {"fund-shop",      {"NavigationView/BtnFund"},          "Shop",               "ShopView/ShopGoodsItem/NameRecharge", {kBack}},
    {"diamond-shop",   {"NavigationView/BtnDiamond"},       "Shop",               "ShopView/ShopGoodsItem/CostSecond", {kBack}},
    {"fund-purchase",  {"NavigationView/BtnFund", "ShopView/ShopGoodsItem"}, "Shop", "ShopMessageBox/CostAmount",
                       {"ShopMessageBox/BtnClose", kBack}},
    {"menu-options",   {"NavigationView/BtnMenu", "NavigationView/BtnSetting"},      "Option",       "OptionView/IdRow/ID", {"OptionView/BtnClose"}, "NavigationView/BtnMenu"},
    {"mail",           {"NavigationView/BtnMenu", "NavigationView/BtnMail"},         "Mail",         "MailBoxView/List/Content", {"MailBoxView/BtnClose"}},
    {"mail-reward",    {"NavigationView/BtnMenu", "NavigationView/BtnMail", "MailBoxView/BtnReceiveAll"}, "RewardDialog", "RewardDialogView/Grid", {"RewardDialogView/OK", "MailBoxView/BtnClose"}, "NavigationView/BtnBack"},
    {"announcements",  {"NavigationView/BtnMenu", "NavigationView/BtnAnnounce"},     "Announce",     "AnnounceView/List/Content", {"AnnounceView/BtnClose"}, "NavigationView/BtnMenu"},
    {"profile",        {"NavigationView/BtnMenu", "NavigationView/BtnPersonalInfo"}, "PersonalInfo", "PersonalInfoView/Panel/playerName", {"PersonalInfoView/BtnClose"}},
    {"avatar",         {"NavigationView/BtnProfile", "PersonalInfoView/BtnAvatar"},  "Avatar",       "AvatarView/List/Content", {"AvatarView/BtnClose"}, "NavigationView/BtnMenu"},
    // The arsenal, from the storage and the heroes.
    {"storage-chips",    {"HomeView/BtnStorage", "Menu/Tab1"},                             "Storage",        "AccessoryPanel/List/Content", {kBack}},
    {"storage-parts",    {"HomeView/BtnStorage", "Menu/Tab2"},                             "Storage",        "FragmentPanel/List/Content", {kBack}},
    {"storage-part-compose", {"HomeView/BtnStorage", "Menu/Tab2", "FragmentPanel/PartWithFragmentItem#2"}, "GunPartCompose", "Lists", {kBack}},
    {"gun",              {"HomeView/BtnStorage", "GunPanel/StorageGunItem"},               "Gun",            "Power", {kBack}},
    {"gun-upgrade",      {"HomeView/BtnStorage", "GunPanel/StorageGunItem", "Upgrade/GENRAL_UPGRADE"}, "GunUpgrade", "CurLevel", {kBack}},
    {"gun-stage-up",     {"HomeView/BtnStorage", "GunPanel/StorageGunItem#3", "Upgrade/GUN_STAGE_UP"}, "GunStageUp", "Normal/MaxLevelFrom", {kBack}},
    {"gun-part",         {"HomeView/BtnStorage", "GunPanel/StorageGunItem", "Parts/GunPartTemplate"},  "GunPart",    "Kinds/Content", {kBack}},
    {"gun-part-upgrade", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate"}, "GunPartUpgrade", "Details/Selected/Name", {kBack}},
    {"gun-part-compose", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate", "BtnAdd"}, "GunPartCompose", "Lists", {kBack}},
    // The decompose box of the compose screen chooses a count and is cancelled.
    {"gun-part-decompose", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate", "BtnAdd", "Fragments/GunFragmentItem",
                            "GunPartComposeView/BtnExchange",
                            "BoxDecompose/BtnPlus"}, "GunPartCompose", "BoxDecompose/Count", {"BoxDecompose/BtnCancel", kBack}},
    {"chip-storage",     {"HomeView/BtnStorage", "Menu/Tab1", "AccessoryPanel/MaterialAndSundryItem"},         "ChipsStorage", "NormalInfo/Name", {kBack}},
    {"sundry",           {"HomeView/BtnStorage", "Menu/Tab3", "MaterialPanel/MaterialAndSundryItem"}, "Sundry",       "Page/ContentTitle", {kBack}},
    {"skills",           {"HomeView/BtnHeroes", "BtnSkillTree"},                                      "ProfessionSkill", "LevelGroups/Content", {kBack}},
    {"hero-chip",        {"HomeView/BtnHeroes", "Chips/HeroChipPanel"},                               "ChipsStorage",    "NormalInfo/Name", {kBack}},
    // A chest bought in the shop opens, shows its rewards one tap at a time (the second is pictured,
    // its card naming it), then all of them.
    {"chest-opening",    {"HomeView/BtnShop", "ShopView/ShopGoodsItem#3", "ShopMessageBox/BtnConfirm", "OpenChestView/ClickArea"}, "OpenChest", "Card/Item/Name",
                         {"OpenChestView/ClickArea", "OpenChestView/ClickArea", "OpenChestView/ClickArea", "AllRewards/BtnClose"}},
    // Goods of the event's shop cost more tickets than the player holds: the purchase leads to the event.
    {"event-mode",       {"HomeView/BtnShop", "ShopView/Tabs/Tab#2", "ShopView/ShopGoodsItem", "ShopMessageBox/BtnConfirm"}, "Activity", "ActivityView/Rules/Content", {"ActivityView/BtnClose"}},
    // The mail box's notes: the scripted mail screen.
    {"mail-notes",       {"NavigationView/BtnMenu", "NavigationView/BtnMail", "MailBoxView/BtnNotes"}, "LuaMail", "MailView/Scroll/List", {"MailView/BtnClose", "MailBoxView/BtnClose"}},
    // A rank bonus that gives a hero celebrates it, on a view named for the hero (last: the claim is
    // the season's once; the hero exp milestone before it was claimed by an earlier stop).
    {"profession-new",   {"NavigationView/SeasonRankBonus", "Milestone/BtnGet"}, "ProfessionNew", "profession_new_view2/Properties", {"profession_new_view2/BtnConfirm"}},
    // The squad screen's team button opens the team room, the player in its first place.
    {"team",             {"NavigationView/BtnSquad", "BtnTeamGroup"}, "Team", "TeamView/Slot1/Leader/Label", {"TeamView/BtnClose", kBack}},
    // The own profile's records: the past battles, the sides of the one shown beside them.
    {"profile-records",  {"NavigationView/BtnProfile", "PersonalInfoView/Tabs/Tab#2"}, "PersonalInfo", "BattleInfo/Teammates/Content",
                         {"PersonalInfoView/BtnClose"}},
    // The squad's consumable buys in a box of its own; its gun slot opens the gun's level-up and its
    // chip the chip's screen.
    {"squad-consumable", {"NavigationView/BtnSquad", "Consumable1/BtnBuy"}, "Squad", "ConsumeableBuyPanel/Count",
                         {"ConsumeableBuyPanel/BtnClose", kBack}},
    {"squad-gun",        {"NavigationView/BtnSquad", "SquadView/gun_101"}, "GunUpgrade", "CurLevel", {kBack}},
    {"squad-chip",       {"NavigationView/BtnSquad", "SquadView/Chips/Icon"}, "ChipsStorage", "NormalInfo/Name", {kBack}},
    // A mission in progress leads where it is played: its way opens the squad.
    {"mission-approach", {"HomeView/BtnMission", "DailyMissionView/Approach/Way"}, "Squad", "SquadView/SeasonTime", {kBack}},
    // The event's own shop from its screen.
    {"event-shop",       {"HomeView/BtnShop", "ShopView/Tabs/Tab#2", "ShopView/ShopGoodsItem", "ShopMessageBox/BtnConfirm",
                          "ActivityView/BtnShop"}, "Shop", "ShopView/Goods/Content", {kBack, "ActivityView/BtnClose", kBack}},
    // A friend's row opens the private chat and the profile; the blocked player's row takes the
    // player off the black list, and a search by id opens the player found. Last: they change the
    // friends' lists.
    {"friend-chat",      {"HomeView/BtnFriends", "FriendsView/Content/BtnChat"}, "Chat", "ChatView/Friends/Online",
                         {"ChatView/BtnClose", kBack}},
    {"friend-profile",   {"HomeView/BtnFriends", "FriendsView/Content/Icon"}, "PersonalInfo", "PersonalInfoView/Panel/playerName",
                         {"PersonalInfoView/BtnClose", kBack}},
    {"friend-search",    {"HomeView/BtnFriends", "FriendsView/Bottom/Input=2301", "FriendsView/Bottom/BtnSearch"}, "PersonalInfo",
                         "PersonalInfoView/Panel/playerName", {"PersonalInfoView/BtnClose", kBack}},
    {"friend-requests",  {"HomeView/BtnFriends", "Tabs/BtnApplication"}, "Friends", "FriendsView/Content/BtnAgree/Text", {kBack}},
    // A request from a blocked player asks first.
    {"friend-blocked",   {"HomeView/BtnFriends", "Tabs/BtnApplication", "FriendsView/Content/Icon",
                          "PersonalInfoView/Panel/BtnAddToBlackList", "PersonalInfoView/BtnClose", "FriendsView/Content/BtnAgree"},
                         "Friends", "BlackListBox/Message", {"BlackListBox/BtnAgree", kBack}},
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
                        .report = report,
                        .desktopDevice = true,
                        .systemLanguage = systemLanguage,
                        .unattended = unattended,
                        .snapshots = snapshots,
                        .framesAwaitServer = true});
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

    // The device's system language, which picks the client's (English when empty), and the suffix
    // of the tour's pictures in it.
    std::string systemLanguage;
    std::string pictureSuffix;
    // The whole client's run settings: nobody at the screen, the run's pictures, its report lines.
    bool unattended = false;
    std::filesystem::path snapshots;
    std::function<void(std::string_view)> report;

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
    // when it lands there (on it or a child of it), else why not. "PATH=TEXT" then types TEXT into
    // the field once it has the keyboard.
    std::string Press(std::string_view pressed) {
        const auto equals = pressed.find('=');
        const std::string_view path = pressed.substr(0, equals);
        if (std::string missed = PressAt(path, 0.5f); !missed.empty() || equals == std::string_view::npos) {
            return missed;
        }
        const app::Client::CurrentScope current(loopback.client());
        engine::GameObject* target = Find(path);
        auto* field = target != nullptr ? target->GetComponent<engine::ui::InputField>() : nullptr;
        if (field == nullptr || !field->isFocused()) {
            return std::string(path) + " took no keyboard";
        }
        field->Append(pressed.substr(equals + 1));
        return {};
    }

    // The same touch at `along` of the object's width from its left edge (a slider's value).
    std::string PressAt(std::string_view path, float along) {
        {
            // A control that shows after a while (a chest's reveal, a server's answer) is waited
            // for, as a player would: five seconds on the client's clock and in real time, so a
            // busy machine's slow server thread does not end the wait early.
            if (!Present(path)) {
                loopback.Within(5.0, [&] { return Present(path); });
            }
            // A control still moving in (a box growing from nothing as it opens, as an answer just
            // come opens it) is pressed once it stands: a touch aimed at it on the way lands beside
            // it by the frame the touch is taken. Its tweens run on the client's clock.
            if (Moving(path) && !loopback.Within(2.0, [&] { return !Moving(path); })) {
                return std::string(path) + " kept moving";
            }
            const app::Client::CurrentScope current(loopback.client());
            engine::GameObject* target = Find(path);
            if (target == nullptr) {
                return "nothing to press at " + std::string(path);
            }
            engine::ui::EventSystem* events = engine::ui::EventSystem::current();
            engine::ui::PointerEventData touch(events);
            touch.position = app::PressPoint(*target);
            if (const auto* rect = target->GetComponent<engine::ui::RectTransform>()) {
                const auto corners = rect->GetWorldCorners();
                touch.position.x = corners[0].x + (corners[2].x - corners[0].x) * along;
            }
            if (!(touch.position.x >= 0.0f && touch.position.y >= 0.0f &&
                  touch.position.x < static_cast<float>(engine::Screen::width()) &&
                  touch.position.y < static_cast<float>(engine::Screen::height()))) {
                return std::string(path) + " lies outside the canvas";
            }
            std::vector<engine::ui::RaycastResult> hits;
            const auto frontAt = [&]() -> const engine::GameObject* {
                hits.clear();
                if (events != nullptr) {
                    events->RaycastAll(touch, hits);
                }
                return hits.empty() ? nullptr : hits.front().gameObject.Get();
            };
            // The wait indicator covers the screen while a request is out: a player waits for the
            // answer before the next press.
            const auto waiting = [&] {
                const engine::GameObject* front = frontAt();
                for (const engine::Transform* t = front != nullptr ? &front->transform() : nullptr;
                     t != nullptr; t = t->parent()) {
                    if (t->gameObject().name() == "WaitForResponse") {
                        return true;
                    }
                }
                return false;
            };
            if (waiting()) {
                loopback.Until([&] { return !waiting(); });
            }
            const engine::GameObject* front = frontAt();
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

    // A tween moves, scales or turns what the path names or a parent of it.
    bool Moving(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* object = Find(path);
        for (const engine::Transform* t = object != nullptr ? &object->transform() : nullptr; t != nullptr;
             t = t->parent()) {
            if (engine::tween::IsTweening(*t)) {
                return true;
            }
        }
        return false;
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

    // The presses of the stop, what it opens and shows, and the presses that leave it.
    void Visit(const TourStop& stop) {
        if (Reach(stop)) {
            // What the server sends back for the last press shows once its answer is in.
            loopback.Within(5.0, [&] { return Showing(stop.shows).empty(); });
            EXPECT_TRUE(loopback.Shown(stop.screen)) << stop.screen << " did not open";
            EXPECT_EQ(Showing(stop.shows), "");
            if (stop.beneath != nullptr) {
                EXPECT_TRUE(IsCovered(stop.beneath))
                    << stop.beneath << " took a press beneath " << stop.screen;
            }
            loopback.Picture(std::string("tour-") + stop.stop + pictureSuffix);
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
    }

    // The stop's presses from home; false (reported) at the first a player could not make.
    bool Reach(const TourStop& stop) {
        for (const char* press : stop.presses) {
            if (const std::string missed = Press(press); !missed.empty()) {
                ADD_FAILURE() << missed;
                return false;
            }
        }
        return true;
    }

    // Something in front of the path takes the touch meant for it.
    bool IsCovered(std::string_view path) {
        const std::string refused = Press(path);
        return refused.find(" is covered by ") != std::string::npos;
    }

    // The screen point at the centre of what the path names (NaN when nothing is there).
    engine::Vector2 At(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* object = Find(path);
        return object != nullptr ? app::PressPoint(*object) : engine::Vector2{NAN, NAN};
    }

    // The right edge of what the path names, screen pixels.
    float Right(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* object = Find(path);
        const auto* rect = object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rect != nullptr ? rect->GetWorldCorners()[2].x : NAN;
    }

    int ScreenWidth() {
        const app::Client::CurrentScope current(loopback.client());
        return engine::Screen::width();
    }

    std::string TextAt(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* object = Find(path);
        const auto* text = object != nullptr ? object->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text() : "nothing at " + std::string(path);
    }

    // Unfolds the language box and presses the entry showing `shown`.
    void ChooseLanguage(std::string_view shown) {
        ASSERT_EQ(Press("LanguageBox/Header"), "");
        for (int n = 1; n <= kSampleLanguages; ++n) {
            const std::string nth = "#" + std::to_string(n);
            if (TextAt("LanguageBox/LanguageItem/Text" + nth) == shown) {
                EXPECT_EQ(Press("LanguageBox/LanguageItem" + nth), "");
                return;
            }
        }
        ADD_FAILURE() << "no language entry shows " << shown;
    }

    hall::Option Options() { return hall::Option(loopback.registry().context()); }

    // A record of the own player at `level`, as the server sends one after a change.
    void PushLevel(std::int32_t level) {
        std::int64_t uid = 0;
        {
            const app::Client::CurrentScope current(loopback.client());
            uid = data::OwnAccount()->data().id();
        }
        message::CheatReply carrier;
        *carrier.mutable_playerinfo() = kestrow::testing::HallTestServer::SnapshotFixture().playerinfo();
        carrier.mutable_playerinfo()->set_playeruid(uid);
        carrier.mutable_playerinfo()->set_player_level(level);
        loopback.server().Push(protocol::ids::CheatReply, carrier);
        ASSERT_TRUE(loopback.Until([&] {
            const app::Client::CurrentScope current(loopback.client());
            return data::OwnAccount()->data().level() == level;
        }));
    }

    // Some chip the player holds has what its next level costs.
    bool AChipCouldUpgrade() {
        const app::Client::CurrentScope current(loopback.client());
        const auto* professions = loopback.registry().GetProxy<hall::ProfessionProxy>();
        if (professions == nullptr) {
            return false;
        }
        for (const auto& [uid, chip] : professions->accessories()) {
            if (!chip->isLevelMax() && chip->upgradeCostData().isEnough()) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> LoggedExceptions() {
        const app::Client::CurrentScope current(loopback.client());
        const auto* logger = dynamic_cast<const app::Logger*>(framework::LogComponent::instance());
        return logger != nullptr ? logger->exceptionList() : std::vector<std::string>{"no logger"};
    }

    // The component of type C on what the path names.
    template <class C>
    C* At(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        engine::GameObject* object = Find(path);
        return object != nullptr ? object->GetComponent<C>() : nullptr;
    }

    // A finger put down on the centre of what the path names (or lifted there), through the input.
    void Touch(std::string_view path, bool down) {
        // What the server's answer fills (a screen's goods) shows once the answer is in.
        loopback.Until([&] { return Present(path); });
        const app::Client::CurrentScope current(loopback.client());
        engine::GameObject* target = Find(path);
        ASSERT_NE(target, nullptr) << path;
        const engine::Vector2 at = app::PressPoint(*target);
        if (down) {
            engine::Engine::Current().input().TouchDown(0, at);
        } else {
            engine::Engine::Current().input().TouchUp(0, at);
        }
    }

    // The screen rectangle of what the path names lies inside the screen.
    bool OnScreen(std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* object = Find(path);
        const auto* rect = object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (rect == nullptr) {
            return false;
        }
        const auto corners = rect->GetWorldCorners();
        const auto width = static_cast<float>(engine::Screen::width());
        const auto height = static_cast<float>(engine::Screen::height());
        return corners[0].x >= 0.0f && corners[0].y >= 0.0f && corners[2].x <= width &&
               corners[2].y <= height;
    }

    static constexpr int kSampleLanguages = 3;
    // The level of the sample chip function's unlock (its function-unlock row).
    static constexpr std::int32_t kChipUnlockLevel = 8;

    kestrow::testing::LoopbackHallClient loopback;
};

class HallTourTest : public HallPressesTest {
protected:
    void SetUp() override { Enter("spare-guns"); }
};

TEST_F(HallTourTest, EveryScreenOpensFromHomeByPressesShowsItsDataAndClosesByAPress) {
    for (const TourStop& stop : kTour) {
        SCOPED_TRACE(stop.stop);
        Visit(stop);
        ASSERT_TRUE(BackHome()) << "stuck on " << Top();
        EXPECT_TRUE(loopback.Shown("Navigation"));
    }
}

// The same tour in French: every stop opens, shows its data and closes by the same presses, its
// pictures "tour-<stop>-FR".
class HallTourInFrenchTest : public HallPressesTest {
protected:
    void SetUp() override {
        systemLanguage = "French";
        pictureSuffix = "-FR";
        Enter("spare-guns");
    }
};

TEST_F(HallTourInFrenchTest, EveryScreenOpensFromHomeByPressesShowsItsDataAndClosesByAPress) {
    for (const TourStop& stop : kTour) {
        SCOPED_TRACE(stop.stop);
        Visit(stop);
        ASSERT_TRUE(BackHome()) << "stuck on " << Top();
    }
}

// The HUD layout editor, from the options: a button dragged follows the finger, is stored by the
// save and shows where it was left when the editor opens again; the sliders' panel docks at the
// edge its grip is dropped on, and snaps back when the grip is dropped anywhere else.
TEST_F(HallTourTest, TheHudLayoutEditorStoresADraggedButtonAndDocksItsPanelWhereItsGripIsDropped) {
    ASSERT_EQ(Press("HomeView/BtnSetUp"), "");
    ASSERT_EQ(Press("OptionView/Tabs/Tab1"), "");
    ASSERT_EQ(Press("CustomUIRow/BtnCustomUI"), "");
    ASSERT_TRUE(loopback.Shown("CustomUI"));
    // The editor covers the whole screen, the top bar with it.
    EXPECT_TRUE(IsCovered("NavigationView/BtnBack"));

    const engine::Vector2 fire = At("CustomUIView/Hud/Fire");
    ASSERT_TRUE(loopback.Drag("CustomUIView/Hud/Fire", {-300, 100}));
    const engine::Vector2 moved = At("CustomUIView/Hud/Fire");
    EXPECT_NEAR(moved.x, fire.x - 300, 1.0f);
    EXPECT_NEAR(moved.y, fire.y + 100, 1.0f);
    // Against the screen's edge the button stops at it.
    ASSERT_TRUE(loopback.Drag("CustomUIView/Hud/Jump", {600, 0}));
    EXPECT_NEAR(Right("CustomUIView/Hud/Jump"), static_cast<float>(ScreenWidth()), 1.0f);

    ASSERT_EQ(Press("CustomUIView/BtnSave"), "");
    EXPECT_FALSE(loopback.Shown("CustomUI"));
    {
        const app::Client::CurrentScope current(loopback.client());
        auto* settings = battle::CustomUISettings::In(&loopback.registry());
        ASSERT_NE(settings, nullptr);
        const battle::CustomUIData* published = settings->Find("Fire");
        ASSERT_NE(published, nullptr);
        // The file holds what was published: a fresh reader of the store finds the same layout.
        const auto path = battle::CustomUIFilePath(config::CommonConfig::buttonConfigVersion(), "Fire");
        ASSERT_TRUE(path);
        battle::CustomUISettings fresh;
        const auto stored = fresh.Load(battle::CustomUIStore(&loopback.registry()), *path);
        ASSERT_TRUE(stored) << *path << " was not written";
        EXPECT_EQ(*stored, *published);
        EXPECT_NE(stored->anchorPos, (engine::Vector2{-280, 230})) << "the template's place was stored";
    }

    // Opened again, the editor shows the stored layout; nothing changed, so quitting asks nothing.
    ASSERT_EQ(Press("CustomUIRow/BtnCustomUI"), "");
    ASSERT_TRUE(loopback.Shown("CustomUI"));
    EXPECT_NEAR(At("CustomUIView/Hud/Fire").x, moved.x, 1.0f);
    EXPECT_NEAR(At("CustomUIView/Hud/Fire").y, moved.y, 1.0f);

    const engine::Vector2 panel = At("CustomUIView/Tools");
    // Dropped where no dock is, the grip snaps back and the panel stays.
    ASSERT_TRUE(loopback.Drag("Tools/Grip", {0, -300}));
    EXPECT_EQ(At("CustomUIView/Tools"), panel);
    EXPECT_EQ(At("Tools/Grip").y, panel.y);
    // Dropped on the bottom dock, where no button lies over it, the panel moves down there.
    const engine::Vector2 dock = At("CustomUIView/BottomDock") + engine::Vector2{400, 0};
    ASSERT_TRUE(loopback.Drag("Tools/Grip", dock - At("Tools/Grip")));
    EXPECT_EQ(At("CustomUIView/Tools"), At("CustomUIView/BottomDock"));
    EXPECT_EQ(At("Tools/Grip").y, At("CustomUIView/BottomDock").y);

    ASSERT_EQ(Press("CustomUIView/BtnQuit"), "");
    EXPECT_FALSE(loopback.Shown("CustomUI"));
    EXPECT_TRUE(loopback.Shown("Option")) << "the options lie beneath the editor";
    EXPECT_EQ(Press("OptionView/BtnClose"), "");
}

// The options, opened from the top bar's menu on every screen that has the bar and from home's
// own entry, stand in front of the screen and the bar: what lies beneath takes no press.
TEST_F(HallTourTest, TheOptionsOpenInFrontOfEveryScreenAndWhatLiesBeneathTakesNoPress) {
    ASSERT_EQ(Press("HomeView/BtnSetUp"), "");
    ASSERT_TRUE(loopback.Shown("Option"));
    EXPECT_TRUE(IsCovered("HomeView/BtnShop"));
    EXPECT_TRUE(IsCovered("NavigationView/BtnMenu"));
    EXPECT_EQ(Press("OptionView/BtnClose"), "");
    EXPECT_FALSE(loopback.Shown("Option"));
    int screens = 0;
    for (const TourStop& stop : kTour) {
        if (stop.leave.size() != 1 || std::string_view(stop.leave.front()) != kBack) {
            continue;  // not a screen of the bar
        }
        SCOPED_TRACE(stop.stop);
        ++screens;
        if (Reach(stop)) {
            EXPECT_EQ(Press("NavigationView/BtnMenu"), "");
            EXPECT_EQ(Press("NavigationView/BtnSetting"), "");
            EXPECT_TRUE(loopback.Shown("Option"));
            EXPECT_TRUE(IsCovered(kBack));
            EXPECT_EQ(Press("OptionView/BtnClose"), "");
            EXPECT_FALSE(loopback.Shown("Option"));
            EXPECT_TRUE(loopback.Shown(stop.screen)) << stop.screen << " closed under the options";
        }
        ASSERT_TRUE(BackHome()) << "stuck on " << Top();
    }
    EXPECT_GT(screens, 20);
}

// A level reached opens the level-up pop-up over home, then the unlock of the function that
// level opens, each in front of home, which takes no press meanwhile. The chip function opens
// with its unlock: before, no chip is marked upgradable in the storage, though one could be.
TEST_F(HallTourTest, ALevelUpOpensItsPopUpsInFrontOfHomeAndTheChipFunctionOpensWithTheUnlock) {
    EXPECT_TRUE(AChipCouldUpgrade());
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    EXPECT_FALSE(Present("Menu/ChipUp")) << "an upgrade marked while the chips are locked";
    ASSERT_TRUE(BackHome());

    PushLevel(kChipUnlockLevel);
    // The queue runs as home is arrived at again.
    ASSERT_EQ(Press("HomeView/BtnMission"), "");
    ASSERT_TRUE(BackHome());
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("MilitaryLevelup"); }));
    EXPECT_TRUE(IsCovered("HomeView/BtnShop"));
    EXPECT_EQ(Press("MilitaryLevelupView/BtnClose"), "");
    // The levels passed open two functions (the event at 4, the chips at 8): one pop-up each.
    for (int unlock = 0; unlock < 2; ++unlock) {
        SCOPED_TRACE(unlock);
        ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("FunctionUnlock"); }));
        EXPECT_TRUE(IsCovered("HomeView/BtnShop"));
        EXPECT_TRUE(IsCovered("NavigationView/BtnMenu"));
        loopback.Picture("tour-function-unlock");
        EXPECT_EQ(Press("FunctionUnlockView/BtnClose"), "");
    }
    loopback.Frames(30);
    EXPECT_FALSE(loopback.Shown("FunctionUnlock"));

    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    EXPECT_TRUE(Present("Menu/ChipUp"));
    ASSERT_TRUE(BackHome());
}

// Every visit to the storage, its guns and chips and the heroes' chips, as the tour makes them.
TEST_F(HallTourTest, VisitsToTheStorageTheGunsAndTheChipsLogNoException) {
    int visits = 0;
    for (const TourStop& stop : kTour) {
        const std::string_view first = stop.presses.front();
        if (first != "HomeView/BtnStorage" && first != "HomeView/BtnHeroes") {
            continue;
        }
        SCOPED_TRACE(stop.stop);
        Visit(stop);
        ++visits;
        ASSERT_TRUE(BackHome()) << "stuck on " << Top();
    }
    EXPECT_GT(visits, 10);
    EXPECT_EQ(LoggedExceptions(), std::vector<std::string>{});
}

// The reward dialog's pieces: the rewards enter as a wave and their amounts count up, a shine
// plays behind them, the OK glows, and a reward held down shows its tip until it is let go.
TEST_F(HallTourTest, TheRewardDialogCountsItsAmountsAndAHeldRewardShowsItsTip) {
    ASSERT_EQ(Press("HomeView/BtnMission"), "");
    ASSERT_EQ(Press("DailyMissionView/Deliver"), "");
    ASSERT_TRUE(loopback.Until([this] { return Present("RewardDialogView/Grid/GoodsItem/Amount"); }));
    constexpr const char* kAmount = "RewardDialogView/Grid/GoodsItem/Amount";
    ASSERT_NE(At<ui::JumpingNumber>(kAmount), nullptr);
    // The counter ends on the amount, written as the dialog writes it.
    EXPECT_TRUE(loopback.Until([this] {
        const auto* counter = At<ui::JumpingNumber>(kAmount);
        return counter != nullptr && !counter->jumping && counter->targetNumber > 0;
    }));
    const auto* counter = At<ui::JumpingNumber>(kAmount);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(TextAt(kAmount), "x" + std::to_string(counter->targetNumber));
    EXPECT_FLOAT_EQ(counter->currentNumber(), static_cast<float>(counter->targetNumber));
    // The wave has brought every reward in.
    const auto* wave = At<engine::ui::CanvasGroup>("RewardDialogView/Grid/GoodsItem");
    ASSERT_NE(wave, nullptr) << "the entrance gave the reward no fade";
    EXPECT_FLOAT_EQ(wave->alpha(), 1.0f);
    // The shine's effect arrived under it; the glow breathes below full.
    EXPECT_TRUE(loopback.Until([this] {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* shine = Find("RewardDialogView/Shine");
        return shine != nullptr && !shine->transform().children().empty();
    }));
    EXPECT_TRUE(loopback.Until([this] {
        const auto* glow = At<engine::ui::CanvasGroup>("RewardDialogView/OKGlow");
        return glow != nullptr && glow->alpha() < 0.9f;
    }));

    Touch("RewardDialogView/Grid/GoodsItem", true);
    loopback.Frames(10);
    const ui::Tips* tips = loopback.registry().context().get<ui::Tips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->isShow());
    {
        // One panel shows, naming the reward held.
        const app::Client::CurrentScope current(loopback.client());
        std::vector<std::string> shown;
        for (const engine::Transform* panel : tips->transform().children()) {
            if (panel->gameObject().activeSelf()) {
                shown.push_back(panel->gameObject().name());
            }
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(Showing(shown.front() + "/GoodsItem/Name"), "");
    }
    EXPECT_TRUE(OnScreen(tips->gameObject().name()));
    Touch("RewardDialogView/Grid/GoodsItem", false);
    loopback.Frames(10);
    EXPECT_FALSE(tips->isShow());
    EXPECT_EQ(Press("RewardDialogView/OK"), "");
    EXPECT_FALSE(loopback.Shown("RewardDialog"));
}

// The hero's radar draws the configured attributes at the profession's values, and a gain of
// exp runs the bar up from where it stood.
TEST_F(HallTourTest, TheHeroScreenDrawsTheProfessionsRadarAndAnimatesItsExp) {
    ASSERT_EQ(Press("HomeView/BtnHeroes"), "");
    ASSERT_TRUE(loopback.Until([this] { return Present("Model/Radar/Titles/Title"); }));
    const auto* chart = At<ui::PolygonChart>("Model/Radar");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->edgeNum, 5);
    EXPECT_EQ(TextAt("Model/Radar/Titles/Title#1"), "Attack");
    EXPECT_EQ(TextAt("Model/Radar/Titles/Title#5"), "Control");
    const auto* data = At<engine::ui::UILineRenderer>("Model/Radar/Data");
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->points().size(), 5u);
    // The first profession's attack is 80 of 100: its corner stands at 0.8 of the radius, straight up.
    EXPECT_NEAR(data->points()[0].y, 0.8f * chart->radius, 0.01f);
    EXPECT_TRUE(OnScreen("Model/Radar"));

    const auto* bar = At<ui::SliderEffect>("Details/Info/ExpBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mode(), ui::SliderMode::None);  // a profession first shown starts where it is
}

// The lists and rows of the kit: the rank bonus's track and the reward ranks page, the shop's and the
// profile's tabs lie side by side at the layout's spacing, a chat line's menu stays inside the
// screen, and home is a parallax panel.
TEST_F(HallTourTest, ThePagedListsTheTabRowsAndTheBoundMenuOfTheHall) {
    ASSERT_NE(At<ui::PerspectiveLayer>("HomeView"), nullptr);
    EXPECT_NE(ui::PerspectiveSimulation::In(loopback.registry()), nullptr);

    // The rank bonus's track pages by milestone, from the first.
    ASSERT_EQ(Press("NavigationView/SeasonRankBonus"), "");
    ASSERT_TRUE(loopback.Until([this] { return Showing("SeasonRankBonusView/Items/Content").empty(); }));
    const auto* pager = At<ui::PageScroll>("SeasonRankBonusView/Items");
    ASSERT_NE(pager, nullptr);
    EXPECT_GT(pager->GetPageCount(), 1);
    EXPECT_EQ(pager->GetCurrentPage(), 0);
    ASSERT_TRUE(BackHome());

    ASSERT_EQ(Press("HomeView/BtnLookupReward"), "");
    const auto* ranks = At<ui::PageScroll2>("LookupRewardView/Groups");
    ASSERT_NE(ranks, nullptr);
    EXPECT_GE(ranks->pageCount(), 1);
    EXPECT_EQ(ranks->currentPage(), 0);
    ASSERT_TRUE(BackHome());

    ASSERT_EQ(Press("HomeView/BtnShop"), "");
    ASSERT_NE(At<ui::HorizontalLayoutGroup>("ShopView/Tabs/Group"), nullptr);
    {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* first = Find("ShopView/Tabs/Group/Tab#1");
        const engine::GameObject* second = Find("ShopView/Tabs/Group/Tab#2");
        ASSERT_TRUE(first != nullptr && second != nullptr);
        const auto a = first->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const auto b = second->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        EXPECT_GT(b[0].x, a[2].x) << "the tabs overlap";
    }
    ASSERT_TRUE(BackHome());

    ASSERT_EQ(Press("HomeView/BtnChat"), "");
    ASSERT_EQ(Press("ChatView/Channels/Private"), "");
    ASSERT_EQ(Press("Friends/Row2"), "");
    ASSERT_EQ(Press("Messages/ChatMessageItem"), "");
    ASSERT_NE(At<ui::BoundInScreen>("PopupMenu"), nullptr);
    EXPECT_TRUE(OnScreen("PopupMenu"));
    EXPECT_EQ(Press("PopupMenu/BtnMenuClose"), "");
    EXPECT_EQ(Press("ChatView/BtnClose"), "");
}

// Each option of the screen takes a player's press and shows what it holds.
TEST_F(HallTourTest, EveryOptionTakesItsPress) {
    ASSERT_EQ(Press("HomeView/BtnSetUp"), "");
    ASSERT_TRUE(loopback.Shown("Option"));
    // The first page: the volumes, the language, the player's id and the version.
    EXPECT_EQ(PressAt("MusicSlider", 0.25f), "");
    EXPECT_NEAR(Options().musicVolume(), 0.25f, 0.02f);
    EXPECT_EQ(PressAt("SfxSlider", 0.75f), "");
    EXPECT_NEAR(Options().sfxVolume(), 0.75f, 0.02f);
    EXPECT_EQ(Showing("OptionView/IdRow/ID"), "");
    EXPECT_EQ(Showing("OptionView/VersionRow/Version"), "");
    EXPECT_EQ(Showing("OptionView/Account/Current/Text"), "");
    ChooseLanguage("Français");
    EXPECT_EQ(Options().language(), "FR");
    EXPECT_EQ(TextAt("OptionView/Title/Text"), "Réglages");  // drawn in the new language
    ChooseLanguage("English");
    EXPECT_EQ(Options().language(), "EN");
    EXPECT_EQ(TextAt("OptionView/Title/Text"), "Settings");
    // A guest binds the first account kind offered: the row then names the bound kind.
    EXPECT_EQ(TextAt("OptionView/Account/Current/Text"), "Guest");
    EXPECT_EQ(Press("OptionView/Account/Bind/SocialButton"), "");
    ASSERT_TRUE(loopback.Until([this] { return !loopback.Covering().empty(); }));  // the sign-in's box
    EXPECT_EQ(Press("BtnOK"), "");
    EXPECT_TRUE(loopback.Until([this] { return TextAt("OptionView/Account/Current/Text") != "Guest"; }));
    EXPECT_EQ(loopback.server().BindingRequests().size(), 1u);
    EXPECT_EQ(loopback.Covering(), std::vector<std::string>{"the box Message: Account linked."});
    EXPECT_EQ(Press("BtnOK"), "");

    // The controls: the sensitivities and the aim switches.
    ASSERT_EQ(Press("OptionView/Tabs/Tab1"), "");
    EXPECT_FALSE(Present("OptionView/MusicSlider"));
    const struct {
        const char* slider;
        float along;
        float (hall::Option::*value)() const;
    } kSliders[] = {
        {"MoveSensitivitySlider", 0.2f, &hall::Option::moveSensitivityValue},
        {"AimSensitivitySlider", 0.3f, &hall::Option::aimSensitivityValue},
        {"SniperSensitivitySlider", 0.9f, &hall::Option::sniperSensitivityValue},
        {"AssistSensitivitySlider", 0.1f, &hall::Option::assistSensitivityValue},
    };
    for (const auto& row : kSliders) {
        SCOPED_TRACE(row.slider);
        EXPECT_EQ(PressAt(row.slider, row.along), "");
        EXPECT_NEAR((Options().*row.value)(), row.along, 0.02f);
    }
    const bool assist = Options().assist();
    EXPECT_EQ(Press("AssistToggle"), "");
    EXPECT_EQ(Options().assist(), !assist);
    EXPECT_EQ(Present("AssistToggle/State/On"), !assist);
    const bool quickAim = Options().quickAim();
    EXPECT_EQ(Press("QuickAimToggle"), "");
    EXPECT_EQ(Options().quickAim(), !quickAim);

    // The graphics: the level chosen shows at once and applies as the screen closes.
    ASSERT_EQ(Press("OptionView/Tabs/Tab2"), "");
    EXPECT_EQ(Showing("OptionView/GraphicsPage/Description"), "");
    EXPECT_TRUE(Present("Qualities/High/On") || Present("Qualities/Middle/On"));
    EXPECT_EQ(Press("Qualities/Low"), "");
    EXPECT_TRUE(Present("Qualities/Low/On"));
    EXPECT_FALSE(Present("Qualities/High/On"));

#if KESTROW_DEVELOPER_TOOLS
    // The title's tap codes: one shows the developer group after the device's box, the other lifts
    // the device's quality limit.
    for (const char* tap : {"Sound", "Sound", "Music", "Music", "Language"}) {
        EXPECT_EQ(Press(std::string("OptionView/Title/") + tap), "") << tap;
    }
    EXPECT_EQ(Press("BtnOK"), "");
    EXPECT_TRUE(Present("OptionView/Title/BtnGroup/Cheat"));
    for (const char* tap : {"Language", "Language", "Music", "Sound"}) {
        EXPECT_EQ(Press(std::string("OptionView/Title/") + tap), "") << tap;
    }
    EXPECT_TRUE(app::IsFullQualityEnabled(&loopback.registry()));
#endif

    EXPECT_EQ(Press("OptionView/BtnClose"), "");
    EXPECT_FALSE(loopback.Shown("Option"));
    EXPECT_EQ(Options().quality(), presentation::Quality::Low);
}

// A server thread a busy machine keeps waiting: the binding's answer comes only once the client's
// clock has passed the request's time-out (or after two seconds). The tour's frames wait for the
// server's answers first, so that clock does not run ahead of the server and the binding holds.
class HallSlowServerTest : public HallPressesTest {
protected:
    void SetUp() override {
        Enter("spare-guns", [this](kestrow::testing::HallTestServer& server) {
            server.Handle(
                protocol::ids::CSP_AccountBinding,
                [this](const kestrow::testing::LoopbackPeer::Received& in) {
                    const double from = loopback.clock()->Now();
                    const auto realFrom = std::chrono::steady_clock::now();
                    while (loopback.clock()->Now() - from <= app::AccountProxy::kBindTimeoutSeconds &&
                           std::chrono::steady_clock::now() - realFrom < std::chrono::seconds(2)) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    }
                    const auto request = kestrow::testing::Parse<message::CSP_AccountBinding>(in);
                    message::SCP_AccountBinding reply;
                    reply.set_socialuuid(request.socialuuid());
                    reply.set_accounttype(request.accounttype());
                    return std::vector{
                        kestrow::testing::LoopbackPeer::Answer::Of(protocol::ids::SCP_AccountBinding, reply)};
                });
        });
    }
};

TEST_F(HallSlowServerTest, ARequestTheServerIsSlowToAnswerDoesNotTimeOut) {
    ASSERT_EQ(Press("HomeView/BtnSetUp"), "");
    ASSERT_EQ(Press("OptionView/Account/Bind/SocialButton"), "");
    ASSERT_TRUE(loopback.Until([this] { return !loopback.Covering().empty(); }));  // the sign-in's box
    EXPECT_EQ(Press("BtnOK"), "");
    EXPECT_TRUE(loopback.Until([this] { return TextAt("OptionView/Account/Current/Text") != "Guest"; }));
    EXPECT_EQ(loopback.Covering(), std::vector<std::string>{"the box Message: Account linked."});
}

// A chest bought in the shop holds a gun: one press at a time its card comes, naming the gun in
// its quality's colours with the glow of that quality drawn from the name's own glyphs; among all
// the rewards its cell shows the gun's tip, and the gun joins the arsenal.
TEST_F(HallTourTest, AChestsGunCardNamesTheGunWithItsQualitysGlow) {
    std::size_t guns = 0;
    {
        const app::Client::CurrentScope current(loopback.client());
        guns = loopback.registry().GetProxy<hall::GunProxy>()->guns().size();
    }
    ASSERT_EQ(Press("HomeView/BtnShop"), "");
    ASSERT_EQ(Press("ShopView/ShopGoodsItem#3"), "");
    ASSERT_EQ(Press("ShopMessageBox/BtnConfirm"), "");
    for (int card = 0; card < 4 && !Present("Card/Gun/Name"); ++card) {
        ASSERT_EQ(Press("OpenChestView/ClickArea"), "");
    }
    ASSERT_TRUE(Present("Card/Gun/Name")) << "no card showed the gun";
    EXPECT_EQ(Showing("Card/Gun/Name"), "");
    EXPECT_FALSE(Present("Card/Item")) << "the gun's card shows beside another kind's";

    // The sample chest's gun is of the first quality.
    const engine::Color glowColor = app::UIColors::FormatColor("eaeeef");
    const auto* glow = At<ui::TextGlow>("Card/Gun/Name");
    ASSERT_NE(glow, nullptr) << "the card's name has no glow";
    EXPECT_EQ(glow->glowColor(), glowColor);
    ASSERT_TRUE(loopback.Until([&] {
        const app::Client::CurrentScope current(loopback.client());
        return glow->glowMesh() != nullptr && !glow->glowMesh()->vertices.empty();
    }));
    {
        const app::Client::CurrentScope current(loopback.client());
        const engine::rendering::Mesh& mesh = *glow->glowMesh();
        EXPECT_EQ(mesh.vertices.size() % 6, 0u) << "a glyph is six corners";
        EXPECT_EQ(std::count(mesh.colors.begin(), mesh.colors.end(), engine::Color32(glowColor)),
                  static_cast<std::ptrdiff_t>(mesh.vertices.size()));
        ASSERT_NE(glow->glowRenderer(), nullptr);
        EXPECT_FALSE(glow->glowRenderer()->enabled()) << "the glow camera alone draws it";
    }
    // The overlay camera's glow pass draws that mesh and hands its blurred texture to the glow
    // image behind the name, which lies over the name's box grown by the glow's margin.
    const auto* glowImage = At<ui::GlowImage>("Card/Gun/Glow");
    ASSERT_NE(glowImage, nullptr);
    ASSERT_EQ(glow->glowImage(), glowImage);
    ASSERT_TRUE(loopback.Until([&] {
        const app::Client::CurrentScope current(loopback.client());
        return glowImage->glowTexture() != nullptr && glowImage->isActiveAndEnabled();
    })) << "the glow image is never fed";
    {
        const app::Client::CurrentScope current(loopback.client());
        const app::GameSceneManager* scenes = app::GameSceneManager::instance();
        ASSERT_NE(scenes, nullptr);
        const auto* pass = dynamic_cast<const ui::UI3DCamraEffect*>(scenes->UIOverlayEffect.Get());
        ASSERT_NE(pass, nullptr);
        EXPECT_EQ(glowImage->glowCamera.Get(), scenes->UIOverlayCamera.Get());
        EXPECT_EQ(glowImage->glowTexture(), pass->glowTexture());
        const auto& drawn = pass->renderers();
        EXPECT_NE(std::find(drawn.begin(), drawn.end(),
                            engine::Handle<engine::rendering::Renderer>(glow->glowRenderer())),
                  drawn.end());
        const auto name = At<engine::ui::RectTransform>("Card/Gun/Name")->GetWorldCorners();
        const auto shown = glowImage->rectTransform().GetWorldCorners();
        const engine::Vector2 margin = glow->glowUVExpand();
        EXPECT_NEAR(shown[0].x, name[0].x - margin.x, 0.5f);
        EXPECT_NEAR(shown[0].y, name[0].y - margin.y, 0.5f);
        EXPECT_NEAR(shown[2].x, name[2].x + margin.x, 0.5f);
        EXPECT_NEAR(shown[2].y, name[2].y + margin.y, 0.5f);
    }
    const auto* gradient = At<ui::Gradient>("Card/Gun/Name");
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->color3, app::UIColors::FormatColor("e5e9e9"));  // top
    EXPECT_EQ(gradient->color1, app::UIColors::FormatColor("b3babd"));  // bottom

    // Then all of them; the gun's cell, held down, shows the gun's tip.
    EXPECT_EQ(Press("OpenChestView/ClickArea"), "");
    Touch("AllRewards/GoodsItem#4", true);
    loopback.Frames(10);
    const ui::Tips* tips = loopback.registry().context().get<ui::Tips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->isShow());
    {
        const app::Client::CurrentScope current(loopback.client());
        const engine::Component* gunPanel = tips->gunPanel.Get();
        ASSERT_NE(gunPanel, nullptr);
        EXPECT_TRUE(gunPanel->gameObject().activeInHierarchy()) << "the tip is not the gun's";
    }
    Touch("AllRewards/GoodsItem#4", false);
    loopback.Frames(10);
    EXPECT_FALSE(tips->isShow());
    EXPECT_EQ(Press("AllRewards/BtnClose"), "");
    EXPECT_FALSE(loopback.Shown("OpenChest"));
    const app::Client::CurrentScope current(loopback.client());
    EXPECT_EQ(loopback.registry().GetProxy<hall::GunProxy>()->guns().size(), guns + 1);
}

// The storage's parts tab lists the parts the player holds, each with how many no gun carries,
// then every fragment, held or not; its filters narrow the list by kind and by part type, a row
// opens the compose screen of its part, and back in the storage the tab shows unfiltered again.
TEST_F(HallTourTest, TheStoragePartsTabListsThePartsThenTheFragmentsAndItsFiltersNarrowIt) {
    const auto rows = [this] {
        const app::Client::CurrentScope current(loopback.client());
        std::vector<std::string> shown;
        const engine::GameObject* list = Find("FragmentPanel/List/Content");
        if (list == nullptr) {
            return shown;
        }
        for (const engine::Transform* child : list->transform().children()) {
            const auto* row = child->gameObject().GetComponent<hall::PartWithFragmentItem>();
            if (row == nullptr || !child->gameObject().activeSelf()) {
                continue;
            }
            const hall::GunPartItem* part = row->partTemplate.Get();
            const hall::GunFragmentItem* fragment = row->fragmentTemplate.Get();
            const bool partShown = part != nullptr && part->gameObject().activeInHierarchy();
            const bool fragmentShown = fragment != nullptr && fragment->gameObject().activeInHierarchy();
            if (partShown == fragmentShown) {
                shown.push_back("both faces or none");
            } else if (partShown) {
                shown.push_back("part " + part->partName->text() + " " + part->count->text());
            } else {
                shown.push_back("fragment " + fragment->fragmentName->text() + " " + fragment->count->text());
            }
        }
        return shown;
    };
    const std::vector<std::string> all = {
        "part Scope x0",  // carried by a gun
        "part Grip x1",
        "fragment Scope fragment x25",
        "fragment Grip fragment x0",
        "fragment Stock fragment x8",
    };
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    ASSERT_EQ(Press("Menu/Tab2"), "");
    EXPECT_EQ(rows(), all);
    EXPECT_FALSE(Present("FragmentPanel/NoItem"));

    // Unfolded, a box holds the tab: a press beside it folds it and reaches nothing beneath.
    ASSERT_EQ(Press("TypeFilter"), "");
    EXPECT_TRUE(IsCovered("FragmentPanel/PartWithFragmentItem"));
    ASSERT_EQ(Press("Filters/CancelMask"), "");
    EXPECT_FALSE(Present("Filters/CancelMask"));
    ASSERT_NE(At<ui::SelectableBox>("TypeFilter"), nullptr);
    EXPECT_TRUE(At<ui::SelectableBox>("TypeFilter")->isFold());
    EXPECT_FALSE(loopback.Shown("GunPartCompose"));

    // The kind: fragments only (the third entry), named on the box.
    ASSERT_EQ(Press("TypeFilter"), "");
    ASSERT_EQ(Press("TypeFilter/SelectableItem#3"), "");
    EXPECT_EQ(rows(), std::vector<std::string>(all.begin() + 2, all.end()));
    EXPECT_EQ(TextAt("TypeFilter/Selected"), "Part fragments");
    // And the part type: the stock's (the fourth entry, after "all" and the types in order).
    ASSERT_EQ(Press("PartTypeFilter"), "");
    ASSERT_EQ(Press("PartTypeFilter/SelectableItem#4"), "");
    EXPECT_EQ(rows(), std::vector<std::string>{"fragment Stock fragment x8"});
    // A folded box's entries take no press: the row beneath them does.
    ASSERT_EQ(Press("FragmentPanel/PartWithFragmentItem"), "");
    EXPECT_TRUE(loopback.Shown("GunPartCompose"));
    ASSERT_EQ(Press(kBack), "");
    ASSERT_TRUE(loopback.Shown("Storage"));
    EXPECT_EQ(rows(), all);
    EXPECT_EQ(TextAt("TypeFilter/Selected"), "All");
    EXPECT_EQ(LoggedExceptions(), std::vector<std::string>{});
}

// The gun screen fades its details in as it opens, and out before the level-up screen opens in
// its place; back from there they fade in again.
TEST_F(HallTourTest, TheGunScreenFadesItsDetailsInAsItOpensAndOutBeforeTheLevelUpOpens) {
    // The view takes the shown gun's name ("gun_view_<uid>") as it fills.
    constexpr const char* kDetails = "Properties";
    const auto alpha = [this](const char* path) {
        const auto* group = At<engine::ui::CanvasGroup>(path);
        return group != nullptr ? group->alpha() : -1.0f;
    };
    // Frames until `done`, noting the lowest alpha of the details seen meanwhile (2: none seen).
    const auto watch = [&](const std::function<bool()>& done) {
        float lowest = 2.0f;
        for (int i = 0; i < 120 && !done(); ++i) {
            loopback.Frame();
            if (const float seen = alpha(kDetails); seen >= 0.0f) {
                lowest = std::min(lowest, seen);
            }
        }
        return lowest;
    };
    const auto tap = [this](const char* path) {
        Touch(path, true);
        loopback.Frame();
        Touch(path, false);
    };
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    tap("GunPanel/StorageGunItem");
    EXPECT_LT(watch([&] { return loopback.Shown("Gun") && alpha(kDetails) == 1.0f; }), 0.5f)
        << "the details showed at once";
    EXPECT_EQ(alpha(kDetails), 1.0f);

    tap("Upgrade/GENRAL_UPGRADE");
    // The details' alpha in the last frame they showed before the level-up opened.
    float lastSeen = -1.0f;
    for (int i = 0; i < 120 && !loopback.Shown("GunUpgrade"); ++i) {
        if (Present(kDetails)) {
            lastSeen = alpha(kDetails);
        }
        loopback.Frame();
    }
    ASSERT_TRUE(loopback.Shown("GunUpgrade"));
    EXPECT_GE(lastSeen, 0.0f);
    EXPECT_LT(lastSeen, 0.5f) << "the level-up opened before the details had faded";

    ASSERT_EQ(Press(kBack), "");
    ASSERT_TRUE(loopback.Shown("Gun"));
    ASSERT_TRUE(loopback.Until([&] { return alpha(kDetails) == 1.0f; })) << "the details stayed faded";
    EXPECT_EQ(Showing("Power"), "");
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

// The opened function's pop-up shows the way to it: following the way closes the pop-up, opens the
// function's screen and opens the function as the close button would.
TEST_F(HallArrivalTest, TheOpenedFunctionsWayClosesItsPopUpAndOpensTheFunctionsScreen) {
    const auto* account = loopback.registry().GetProxy<hall::MainPlayerProxy>();
    ASSERT_NE(account, nullptr);
    for (const auto& popUp : {std::pair{"SeasonRewards", "SeasonRewardsView/BtnOK"},
                              std::pair{"MilitaryLevelup", "MilitaryLevelupView/BtnClose"}}) {
        const char* module = popUp.first;
        ASSERT_TRUE(loopback.Until([&] { return loopback.Shown(module); })) << module << " did not open";
        ASSERT_EQ(Press(popUp.second), "");
    }
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("FunctionUnlock"); }));
    loopback.Frames(5);
    EXPECT_EQ(TextAt("FunctionUnlockView/Approach/Text"), "Daily missions");
    ASSERT_EQ(Press("FunctionUnlockView/Approach"), "");
    EXPECT_TRUE(loopback.Until([&] { return !loopback.Shown("FunctionUnlock") && Top() == "DailyMission"; }))
        << "on top: " << Top();
    EXPECT_FALSE(account->GetLockFunction(13)->isLocked());
    EXPECT_TRUE(BackHome());
}

// The rank bonus's track as a player turns it: it glides a page on after a drag and its dots, one
// per page, follow it; a dot brings its page back.
TEST_F(HallTourTest, TheRankBonusTrackTurnsAPageByADragAndBackByADot) {
    ASSERT_EQ(Press("NavigationView/SeasonRankBonus"), "");
    ASSERT_TRUE(loopback.Until([this] { return Showing("SeasonRankBonusView/Items/Content").empty(); }));
    const auto* track = At<ui::PageScroll>("SeasonRankBonusView/Items");
    const auto* dots = At<ui::PageIconGroup>("SeasonRankBonusView/PageDots");
    ASSERT_TRUE(track != nullptr && dots != nullptr);
    EXPECT_TRUE(loopback.Until([track, dots] { return dots->pageCount() == track->GetPageCount(); }))
        << dots->pageCount() << " dots for " << track->GetPageCount() << " pages";
    // The dots' backing keeps to the row, which grows with the pages.
    const auto* row = At<engine::ui::RectTransform>("SeasonRankBonusView/PageDots");
    const auto* back = At<engine::ui::RectTransform>("SeasonRankBonusView/DotsBack");
    ASSERT_TRUE(row != nullptr && back != nullptr);
    const bool kept = loopback.Until([row, back] {
        return row->rect().width > 0.0f && back->sizeDelta().x == row->rect().width + 28.0f &&
               back->anchoredPosition() == row->anchoredPosition();
    });
    EXPECT_TRUE(kept) << "a backing " << back->sizeDelta().x << " wide behind dots " << row->rect().width;

    ASSERT_TRUE(loopback.Drag("SeasonRankBonusView/Items", {-400, 0}));
    ASSERT_TRUE(loopback.Until([track] { return !track->scrolling(); }));
    EXPECT_EQ(track->GetCurrentPage(), 1) << "the drag did not turn one page";
    const auto* second = At<ui::Toggle>("PageDots/Dot#2");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isOn());
    ASSERT_EQ(Press("PageDots/Dot#1"), "");
    EXPECT_EQ(track->GetCurrentPage(), 0);
    EXPECT_TRUE(BackHome());
}

// The storage's gun tab narrows its list by its three drop-down filters, and starts over, every
// filter on "all" and folded, each time the tab is shown again.
TEST_F(HallTourTest, TheGunTabsFiltersNarrowItsListAndStartOverWhenTheTabShowsAgain) {
    const auto rows = [this] {
        const app::Client::CurrentScope current(loopback.client());
        std::vector<std::string> shown;
        if (const engine::GameObject* list = Find("GunPanel/List/Content")) {
            for (const engine::Transform* child : list->transform().children()) {
                const auto* row = child->gameObject().GetComponent<hall::StorageGunItem>();
                if (row != nullptr && child->gameObject().activeSelf() && row->title) {
                    shown.push_back(row->title->text());
                }
            }
        }
        return shown;
    };
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    ASSERT_EQ(Press("Menu/Tab0"), "");
    const std::vector<std::string> all = rows();
    ASSERT_GT(all.size(), 1u);
    EXPECT_EQ(TextAt("GunTypeFilter/Selected"), "Type");
    EXPECT_EQ(TextAt("ProfessionFilter/Selected"), "Hero");
    EXPECT_EQ(TextAt("EquipLevelFilter/Selected"), "Carrying level");

    ASSERT_EQ(Press("GunTypeFilter"), "");
    // The rifles: the entries' rows are recycled, so the entry is found by its text.
    bool chosen = false;
    for (int n = 1; n <= 6 && !chosen; ++n) {
        const std::string nth = "#" + std::to_string(n);
        if (TextAt("GunTypeFilter/SelectableItem/Text" + nth) == "Rifle") {
            ASSERT_EQ(Press("GunTypeFilter/SelectableItem" + nth), "");
            chosen = true;
        }
    }
    ASSERT_TRUE(chosen) << "no entry shows Rifle";
    EXPECT_EQ(TextAt("GunTypeFilter/Selected"), "Rifle");
    const std::vector<std::string> narrowed = rows();
    EXPECT_FALSE(narrowed.empty());
    EXPECT_LT(narrowed.size(), all.size()) << "every sample gun is a rifle";
    // Unfolded and left: shown again, the tab has every gun and its boxes folded on "all".
    ASSERT_EQ(Press("ProfessionFilter"), "");
    ASSERT_EQ(Press("Menu/Tab1"), "");
    ASSERT_EQ(Press("Menu/Tab0"), "");
    EXPECT_EQ(rows(), all);
    EXPECT_EQ(TextAt("GunTypeFilter/Selected"), "Type");
    const auto* profession = At<ui::SelectableBox>("ProfessionFilter");
    ASSERT_NE(profession, nullptr);
    EXPECT_TRUE(profession->isFold());
    EXPECT_EQ(profession->selectedID(), -1);
    EXPECT_FALSE(Present("Filters/CancelMask"));
    EXPECT_EQ(LoggedExceptions(), std::vector<std::string>{});
}

// The hero roster lays its rows out first to last, top down, at its list's spacing.
TEST_F(HallTourTest, TheHeroRosterStacksItsRowsTopDownAtTheListsSpacing) {
    ASSERT_EQ(Press("HomeView/BtnHeroes"), "");
    ASSERT_TRUE(loopback.Until([this] { return Present("ProfessionList/Content"); }));
    loopback.Frames(5);  // the layout settles
    const auto* list = At<ui::VerticalLayoutGroup>("ProfessionList/Content");
    ASSERT_NE(list, nullptr);
    const app::Client::CurrentScope current(loopback.client());
    std::vector<std::array<engine::Vector3, 4>> rows;
    float scale = 0.0f;  // world units per layout unit
    for (const engine::Transform* row : list->transform().children()) {
        if (const auto* rect = row->GetComponent<engine::ui::RectTransform>();
            rect != nullptr && row->gameObject().activeSelf()) {
            rows.push_back(rect->GetWorldCorners());
            scale = (rows.back()[1].y - rows.back()[0].y) / rect->rect().height;
        }
    }
    ASSERT_GE(rows.size(), 2u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // Corner 0 is the bottom left, corner 1 the top left.
        EXPECT_NEAR(rows[i - 1][0].y - rows[i][1].y, list->spacing() * scale, 0.5f);
    }
}

// Hero exp gained while away runs the shown hero's bar up from where it stood when the roster
// opens again; the gain's marker shows at once and then fades away.
TEST_F(HallTourTest, AHeroExpGainRunsTheBarUpAndFadesItsGainMarker) {
    constexpr const char* kBar = "Details/Info/ExpBar";
    ASSERT_EQ(Press("HomeView/BtnHeroes"), "");
    ASSERT_TRUE(loopback.Until([this] { return Present(kBar); }));
    ASSERT_TRUE(BackHome());
    // The rank bonus's first milestone gives hero exp to the hero picked.
    for (const char* press : {"NavigationView/SeasonRankBonus", "Milestone/BtnGet",
                              "ResourceSelector/ResourceSelectorItem", "ResourceSelector/BtnGet"}) {
        ASSERT_EQ(Press(press), "") << press;
    }
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("RewardDialog"); }));
    ASSERT_EQ(Press("RewardDialogView/OK"), "");
    ASSERT_TRUE(BackHome());

    ASSERT_EQ(Press("HomeView/BtnHeroes"), "");
    ASSERT_TRUE(loopback.Until([this] { return Present(kBar); }));
    const auto* bar = At<ui::SliderEffect>(kBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mode(), ui::SliderMode::Increase);
    const auto gainAlpha = [this] {
        const auto* group = At<engine::ui::CanvasGroup>("Details/Info/ExpBar/Gain");
        return group != nullptr ? group->alpha() : -1.0f;
    };
    EXPECT_GT(gainAlpha(), 0.5f) << "the gain shows as the bar starts";
    // Beside the bar, the exp gained as a signed number; the loss's text stays hidden.
    const std::string gained = TextAt(std::string(kBar) + "/Change/Increase");
    EXPECT_EQ(gained.rfind('+', 0), 0u) << gained;
    EXPECT_GT(std::atoi(gained.c_str() + 1), 0) << gained;
    EXPECT_FALSE(Present(std::string(kBar) + "/Change/Decrease"));
    EXPECT_TRUE(loopback.Until([&] { return gainAlpha() == 0.0f; }));
}

// The reward dialog's shine draws its effect in front of the dialog it shines on.
TEST_F(HallTourTest, TheRewardShineDrawsInFrontOfTheDialog) {
    ASSERT_EQ(Press("HomeView/BtnMission"), "");
    ASSERT_EQ(Press("DailyMissionView/Deliver"), "");
    constexpr const char* kShine = "RewardDialogView/Shine";
    ASSERT_TRUE(loopback.Until([this] {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* shine = Find(kShine);
        return shine != nullptr && !shine->transform().children().empty();
    }));
    loopback.Frames(2);
    {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* shine = Find(kShine);
        ASSERT_NE(shine, nullptr);
        const auto* canvas = shine->GetComponentInParent<engine::ui::Canvas>();
        ASSERT_NE(canvas, nullptr);
        const auto renderers = shine->GetComponentsInChildren<engine::rendering::Renderer>(false);
        ASSERT_FALSE(renderers.empty()) << "the effect has nothing to draw";
        for (const auto* renderer : renderers) {
            EXPECT_GT(renderer->sortingOrder, canvas->sortingOrder()) << renderer->gameObject().name();
        }
    }
    EXPECT_EQ(Press("RewardDialogView/OK"), "");
}

// A goods cell held down shows the tip panel of its goods' kind: the login bonus's days hold a
// fragment, a chip and a chest; the rank lookup's rewards show their name and description.
TEST_F(HallTourTest, AHeldGoodsCellShowsTheTipOfItsKind) {
    const ui::Tips* tips = loopback.registry().context().get<ui::Tips>();
    ASSERT_NE(tips, nullptr);
    const auto held = [&](const char* path, const engine::Handle<engine::Component>& panel) {
        Touch(path, true);
        loopback.Frames(10);
        EXPECT_TRUE(tips->isShow()) << path;
        {
            const app::Client::CurrentScope current(loopback.client());
            const engine::Component* shown = panel.Get();
            ASSERT_NE(shown, nullptr) << path;
            EXPECT_TRUE(shown->gameObject().activeInHierarchy()) << path << " shows another kind's tip";
        }
        Touch(path, false);
        loopback.Frames(10);
        EXPECT_FALSE(tips->isShow()) << path;
    };
    ASSERT_EQ(Press("HomeView/BtnLoginBonus"), "");
    held("LoginBonusView/Goods#5", tips->gunPartFragmentPanel);
    held("LoginBonusView/Goods#6", tips->accessoryPanel);
    held("LoginBonusView/Goods#8", tips->chestPanel);
    ASSERT_EQ(Press("LoginBonusView/BtnClose"), "");
    ASSERT_EQ(Press("HomeView/BtnLookupReward"), "");
    held("LookupRewardView/Goods", tips->normalPanel);
    EXPECT_TRUE(BackHome());
}

// The "+" beside the part exp opens the decompose-all box with the surplus fragments and the exp
// they give; cancel and close put it away; confirmed, the server takes them and the exp comes in
// the reward dialog.
TEST_F(HallTourTest, TheDecomposeAllBoxListsTheSurplusAndSendsIt) {
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    ASSERT_EQ(Press("Menu/Tab2"), "");
    ASSERT_EQ(Press("FragmentPanel/PartWithFragmentItem"), "");
    ASSERT_EQ(Press("GunPartComposeView/BtnAddExp"), "");
    ASSERT_TRUE(Present("BoxDecomposeAll"));
    EXPECT_EQ(Showing("BoxDecomposeAll/Remain"), "");
    EXPECT_EQ(Showing("BoxDecomposeAll/Gain"), "");
    EXPECT_NE(TextAt("BoxDecomposeAll/Gain"), "0");
    for (const char* dismiss : {"BoxDecomposeAll/BtnCancel", "BoxDecomposeAll/BtnClose"}) {
        SCOPED_TRACE(dismiss);
        ASSERT_EQ(Press(dismiss), "");
        EXPECT_FALSE(Present("BoxDecomposeAll"));
        ASSERT_EQ(Press("GunPartComposeView/BtnAddExp"), "");
    }
    ASSERT_EQ(Press("BoxDecomposeAll/BtnSure"), "");
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("RewardDialog"); }));
    EXPECT_FALSE(Present("BoxDecomposeAll"));
    // A tap anywhere on the dialog goes on as its OK does.
    EXPECT_EQ(Press("RewardDialogView/Continue"), "");
    EXPECT_TRUE(loopback.Until([this] { return !loopback.Shown("RewardDialog"); }));
    EXPECT_TRUE(BackHome());
}

// A friend's unread lines put a numbered badge from the hall's shared pool on the friend's row of
// the private channel; opening the conversation reads it and the badge goes back to the pool.
TEST_F(HallTourTest, AFriendsUnreadLinesShowAPooledBadgeOnTheRowUntilRead) {
    loopback.server().PushChatLine(message::Const::P2PChat, 2002, 0, "psst");
    loopback.Frames(30);
    ASSERT_EQ(Press("HomeView/BtnChat"), "");
    ASSERT_EQ(Press("ChatView/Channels/Private"), "");
    const auto badgeOf = [this](std::int64_t uid) -> const hall::ReddotComponent* {
        const app::Client::CurrentScope current(loopback.client());
        for (int row = 1; row <= 3; ++row) {
            const engine::GameObject* object = Find("Friends/Row" + std::to_string(row));
            const auto* badge = object != nullptr ? object->GetComponent<hall::ReddotComponent>() : nullptr;
            if (badge != nullptr && badge->id == uid) {
                return badge;
            }
        }
        return nullptr;
    };
    const hall::ReddotComponent* badge = badgeOf(2002);
    ASSERT_NE(badge, nullptr);
    ASSERT_TRUE(badge->HoldsPooledBadge());
    {
        const app::Client::CurrentScope current(loopback.client());
        const hall::ReddotItem* item = badge->poolItem();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->number.Get(), nullptr);
        // The lines Cid left while the player was away, and the new one.
        const int unread = kestrow::testing::HallTestServer::OfflineChatFixture().infos_size() + 1;
        EXPECT_EQ(item->number.Get()->text(), std::to_string(unread));
        EXPECT_TRUE(item->gameObject().activeInHierarchy());
    }
    const hall::ReddotComponent* other = badgeOf(2001);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->HoldsPooledBadge()) << "a friend without unread lines shows a badge";

    ASSERT_EQ(Press("Friends/Row2"), "");
    EXPECT_FALSE(badgeOf(2002)->HoldsPooledBadge()) << "the read conversation keeps its badge";
    EXPECT_EQ(Press("ChatView/BtnClose"), "");
}

// The announcements close when the player presses the dimmed background beside them, and the
// background goes with them instead of staying over home.
TEST_F(HallTourTest, APressBesideTheAnnouncementsClosesThem) {
    ASSERT_EQ(Press("NavigationView/BtnMenu"), "");
    ASSERT_EQ(Press("NavigationView/BtnAnnounce"), "");
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("Announce"); }));
    ASSERT_TRUE(Present("Background"));
    ASSERT_EQ(PressAt("Background", 0.02f), "");
    ASSERT_TRUE(loopback.Until([this] { return !loopback.Shown("Announce"); }));
    loopback.Frames(3);
    EXPECT_FALSE(Present("Background")) << "the background stays after its pop-up closed";

    // The run driver's touch that stays put, as the press tour makes it: it lands beside the
    // pop-up, where the background shows.
    ASSERT_EQ(Press("NavigationView/BtnMenu"), "");
    ASSERT_EQ(Press("NavigationView/BtnAnnounce"), "");
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("Announce"); }));
    ASSERT_TRUE(loopback.Drag("Background", {0.0f, 0.0f}));
    ASSERT_TRUE(loopback.Until([this] { return !loopback.Shown("Announce"); }));
    EXPECT_TRUE(BackHome());
}

// The chip tab carries the chip function's lock: while the chips are locked its badge shows the
// locked look, a press on the badge tells the level that opens them and the tab itself still
// opens the chips; once the unlock's pop-up has closed, the badge shows the open look.
TEST_F(HallTourTest, TheChipTabsLockBadgeTellsTheOpeningLevelUntilTheChipsOpen) {
    const auto toastSays = [this](std::string_view line) {
        const app::Client::CurrentScope current(loopback.client());
        for (const engine::ui::Text* text : engine::Object::FindObjectsOfType<engine::ui::Text>()) {
            if (text->text().find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    EXPECT_TRUE(Present("Tab1/Lock/Locked"));
    EXPECT_FALSE(Present("Tab1/Lock/Open"));
    ASSERT_EQ(Press("Tab1/Lock"), "");
    const std::string opening = "level " + std::to_string(kChipUnlockLevel);
    EXPECT_TRUE(loopback.Until([&] { return toastSays(opening); })) << "no toast tells " << opening;
    ASSERT_EQ(Press("Menu/Tab1"), "");
    EXPECT_EQ(Showing("AccessoryPanel/List/Content"), "");
    ASSERT_TRUE(BackHome());

    PushLevel(kChipUnlockLevel);
    ASSERT_EQ(Press("HomeView/BtnMission"), "");
    ASSERT_TRUE(BackHome());
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("MilitaryLevelup"); }));
    EXPECT_EQ(Press("MilitaryLevelupView/BtnClose"), "");
    for (int unlock = 0; unlock < 2; ++unlock) {
        SCOPED_TRACE(unlock);
        ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("FunctionUnlock"); }));
        EXPECT_EQ(Press("FunctionUnlockView/BtnClose"), "");
    }
    loopback.Frames(30);
    ASSERT_EQ(Press("HomeView/BtnStorage"), "");
    EXPECT_TRUE(Present("Tab1/Lock/Open"));
    EXPECT_FALSE(Present("Tab1/Lock/Locked"));
    ASSERT_TRUE(BackHome());
}

// A world line's menu acts on its sender: one who is no friend yet is asked for as a friend, the
// same menu blocks them, and the menu closes after each.
TEST_F(HallTourTest, AWorldLinesMenuAsksItsSenderAsAFriendOrBlocksThem) {
    static constexpr std::int64_t kStranger = 2401;
    const auto asked = [this](int id) {
        const std::string counts = loopback.server().IdCounts();
        return counts.substr(0, counts.find(';')).find(' ' + std::to_string(id) + 'x') != std::string::npos;
    };
    loopback.server().PushChatLine(message::Const::WorldChat, kStranger, 0, "Anyone up for a match?");
    ASSERT_EQ(Press("HomeView/BtnChat"), "");
    // The channel lists its lines oldest first: the stranger's comes after the friend's two.
    ASSERT_EQ(Press("Messages/ChatMessageItem#3"), "");
    ASSERT_TRUE(Present("PopupMenu"));
    ASSERT_EQ(Press("PopupMenu/BtnAddFriend"), "");
    EXPECT_TRUE(loopback.Until([&] { return asked(protocol::ids::AddFriendRequest); }))
        << "no friend request for the line's sender";
    EXPECT_FALSE(Present("PopupMenu"));

    ASSERT_EQ(Press("Messages/ChatMessageItem#3"), "");
    ASSERT_EQ(Press("PopupMenu/BtnAddToBlackList"), "");
    EXPECT_TRUE(loopback.Until([this] {
        const app::Client::CurrentScope current(loopback.client());
        return loopback.registry().GetProxy<hall::FriendProxy>()->blackList().count(kStranger) != 0;
    })) << "the sender is not blocked";
    EXPECT_FALSE(Present("PopupMenu"));
    EXPECT_EQ(Press("ChatView/BtnClose"), "");
}

// Home marks an entry whose function is still locked: the sample player, a level below the event's,
// finds the event entry dimmed, marked and not pressable.
TEST_F(HallTourTest, HomesEventEntryShowsLockedBelowItsLevel) {
    EXPECT_TRUE(Present("HomeView/BtnActivity/Lock"));
    const app::Client::CurrentScope current(loopback.client());
    const engine::GameObject* entry = Find("HomeView/BtnActivity");
    ASSERT_NE(entry, nullptr);
    const auto* control = entry->GetComponent<engine::ui::Selectable>();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->IsInteractable());
    EXPECT_TRUE(data::LockFunctionData::isActivityLocked());
}

// The reward look-up's rank list pages by its groups, five to a page: the page buttons turn it with
// an eased scroll, each only where a page lies that way, and a drag that ends far enough along
// turns it too.
TEST_F(HallTourTest, TheRewardRanksPagerTurnsByItsButtonsAndByADrag) {
    ASSERT_EQ(Press("HomeView/BtnLookupReward"), "");
    const auto* ranks = At<ui::PageScroll2>("LookupRewardView/Groups");
    const auto* content = At<engine::ui::RectTransform>("LookupRewardView/Groups/Content");
    ASSERT_TRUE(ranks != nullptr && content != nullptr);
    const auto position = [&] {
        const app::Client::CurrentScope current(loopback.client());
        return content->anchoredPosition().y;
    };
    const auto page = [&] {
        const app::Client::CurrentScope current(loopback.client());
        return ranks->currentPage();
    };
    const auto settled = [&] {
        const app::Client::CurrentScope current(loopback.client());
        return !ranks->scrolling();
    };
    {
        const app::Client::CurrentScope current(loopback.client());
        ASSERT_EQ(ranks->pageCount(), 2) << "the sample's eight groups";
    }
    const float first = position();
    EXPECT_EQ(page(), 0);
    const auto interactable = [&](std::string_view path) {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* button = Find(path);
        const auto* control = button != nullptr ? button->GetComponent<engine::ui::Selectable>() : nullptr;
        return control != nullptr && control->IsInteractable();
    };
    EXPECT_FALSE(interactable("LookupRewardView/BtnPrePage")) << "no page before the first";
    EXPECT_TRUE(interactable("LookupRewardView/BtnNextPage"));

    ASSERT_EQ(Press("LookupRewardView/BtnNextPage"), "");
    EXPECT_EQ(page(), 1);
    ASSERT_TRUE(loopback.Until(settled));
    const float second = position();
    EXPECT_GT(second, first + 100.0f) << "the list scrolled to its second page";
    loopback.Picture("tour-lookup-reward-page-2");
    EXPECT_FALSE(interactable("LookupRewardView/BtnNextPage")) << "no page after the last";
    EXPECT_TRUE(interactable("LookupRewardView/BtnPrePage"));

    ASSERT_EQ(Press("LookupRewardView/BtnPrePage"), "");
    EXPECT_EQ(page(), 0);
    ASSERT_TRUE(loopback.Until(settled));
    EXPECT_NEAR(position(), first, 0.5f);

    // A drag up the list that ends past the sensitivity turns to the next page.
    ASSERT_TRUE(loopback.Drag("LookupRewardView/Groups", {0.0f, 400.0f}));
    ASSERT_TRUE(loopback.Until([&] { return settled() && page() == 1; })) << "the drag turned no page";
    EXPECT_NEAR(position(), second, 0.5f);
    EXPECT_EQ(Showing("LookupRewardView/Groups/Content"), "");
    EXPECT_TRUE(BackHome());
}

// Home's chat hint has a button for private lines: it opens the chat on the conversation of the
// first friend whose lines are unread, which it then reads.
TEST_F(HallTourTest, TheChatHintsPrivateButtonOpensTheFirstUnreadConversation) {
    std::int64_t partner = 0;
    {
        const app::Client::CurrentScope current(loopback.client());
        const auto* chat = loopback.registry().GetProxy<hall::ChatProxy>();
        ASSERT_NE(chat, nullptr);
        ASSERT_GE(chat->notReadPrivateMsgCount(), 1) << "the fixture has no unread private line";
        partner = chat->FirstUnreadPartner();
        ASSERT_NE(partner, 0);
    }
    ASSERT_EQ(Press("HomeView/ChatHint/BtnPrivate"), "");
    ASSERT_TRUE(loopback.Until([this] { return loopback.Shown("Chat"); }));
    {
        const app::Client::CurrentScope current(loopback.client());
        const auto* view = At<hall::ChatView>("ChatView");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(static_cast<message::Const::ChatChannel>(view->channel), message::Const::P2PChat);
        EXPECT_EQ(static_cast<std::int64_t>(view->privateChatTargetUID), partner);
        EXPECT_NE(loopback.registry().GetProxy<hall::ChatProxy>()->FirstUnreadPartner(), partner)
            << "the opened conversation stays unread";
    }
    EXPECT_EQ(Showing("ChatView/Messages/Content"), "");
    EXPECT_EQ(Press("ChatView/BtnClose"), "");
}

// A daily mission's refresh first asks to be confirmed; the confirmation spends a refresh and the
// server's new mission takes the refreshed slot. A star chest of the bar, held, shows its tip.
TEST_F(HallTourTest, ADailyMissionsRefreshIsConfirmedAndAStarChestHeldShowsItsTip) {
    const auto listed = [this](std::int32_t id) {
        const app::Client::CurrentScope current(loopback.client());
        const auto& missions = loopback.registry().GetProxy<hall::DailyMissionProxy>()->missions();
        return std::count_if(missions.begin(), missions.end(), [id](const auto& m) { return m->id() == id; });
    };
    const auto refreshes = [this] {
        const app::Client::CurrentScope current(loopback.client());
        return loopback.registry().GetProxy<hall::DailyMissionProxy>()->refreshPoint();
    };
    // The loopback server's answer to any refresh.
    constexpr std::int32_t kServersNewMission = 103;
    ASSERT_EQ(Press("HomeView/BtnMission"), "");
    ASSERT_TRUE(loopback.Until([this] { return Showing("DailyMissionView/Missions/Content").empty(); }));
    // The mission of the first row whose refresh shows (a finished one offers none).
    const std::int32_t refreshed = [this] {
        const app::Client::CurrentScope current(loopback.client());
        const engine::GameObject* button = Find("MissionItem/Common/Refresh");
        const auto* item =
            button != nullptr ? button->GetComponentInParent<hall::DailyMissionItem>() : nullptr;
        return item != nullptr && item->GetData() ? item->GetData()->id() : 0;
    }();
    ASSERT_NE(refreshed, 0);
    ASSERT_NE(refreshed, kServersNewMission);
    ASSERT_EQ(listed(refreshed), 1);
    const auto newOnes = listed(kServersNewMission);
    const std::int32_t points = refreshes();

    ASSERT_EQ(Press("MissionItem/Common/Refresh"), "");
    ASSERT_TRUE(Present("BuyPanel/Panel")) << "the refresh is not asked to be confirmed";
    EXPECT_EQ(listed(refreshed), 1) << "the mission went before its refresh was confirmed";
    ASSERT_EQ(Press("BuyPanel/Panel/Confirm"), "");
    EXPECT_FALSE(Present("BuyPanel/Panel"));
    EXPECT_TRUE(loopback.Until([&] { return listed(refreshed) == 0; })) << "the refreshed mission stays";
    EXPECT_EQ(listed(kServersNewMission), newOnes + 1) << "the server's new mission does not take its slot";
    EXPECT_EQ(refreshes(), points - 1);

    const ui::Tips* tips = loopback.registry().context().get<ui::Tips>();
    ASSERT_NE(tips, nullptr);
    Touch("StarItem1/Icon", true);
    loopback.Frames(10);
    EXPECT_TRUE(tips->isShow()) << "the held star chest shows no tip";
    Touch("StarItem1/Icon", false);
    loopback.Frames(10);
    EXPECT_FALSE(tips->isShow());
    EXPECT_TRUE(BackHome());
}

// A picture file's pixels, read back; `At` takes screen pixels, y up.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    explicit Picture(const std::filesystem::path& file) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
            return;
        }
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
            rgba.clear();
            return;
        }
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
    }
    std::array<std::uint8_t, 4> At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// A rect's screen box (x0, y0, x1, y1; y up), as the picture draws it.
std::array<int, 4> ScreenBoxOf(const engine::ui::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const auto low = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const auto high = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    return {static_cast<int>(std::lround(low.x)), static_cast<int>(std::lround(low.y)),
            static_cast<int>(std::lround(high.x)), static_cast<int>(std::lround(high.y))};
}

// Where a rect lies at its own full scale (a box's panel once grown in), in screen pixels.
std::array<int, 4> FullSizeBoxOf(const engine::ui::RectTransform& rect) {
    const engine::Transform& t = rect.transform();
    const engine::Rect r = rect.rect();
    const engine::Vector3 at = t.localPosition();
    const auto screen = [&](engine::Vector2 corner) {
        const engine::Vector3 local(at.x + corner.x, at.y + corner.y, at.z);
        return engine::ui::RectTransformUtility::WorldToScreenPoint(
            nullptr, t.parent() != nullptr ? t.parent()->TransformPoint(local) : local);
    };
    const engine::Vector2 low = screen(r.min());
    const engine::Vector2 high = screen(r.max());
    return {static_cast<int>(std::lround(low.x)), static_cast<int>(std::lround(low.y)),
            static_cast<int>(std::lround(high.x)), static_cast<int>(std::lround(high.y))};
}

// The run's pictures (`--snapshots`) of a client nobody attends.
class HallRunPicturesTest : public HallPressesTest {
protected:
    // What a box's picture caught: the box's text and where its panel and message lay.
    struct BoxPicture {
        std::filesystem::path file;
        std::string text;
        std::array<int, 4> panel{};  // at its full size
        std::array<int, 4> message{};
    };

    void SetUp() override {
        unattended = true;
        snapshots = folder.path();
        report = [boxes = boxes](std::string_view line) {
            if (!line.starts_with("picture /") || !line.ends_with("-MessageBox.png")) {
                return;
            }
            for (const app::MessageBox* box : engine::Object::FindObjectsOfType<app::MessageBox>()) {
                if (box->isShowing() && box->boxTrans && box->message) {
                    boxes->push_back({std::string(line.substr(8)), app::UnattendedBoxes::Describe(*box),
                                      FullSizeBoxOf(*box->boxTrans),
                                      ScreenBoxOf(box->message->rectTransform())});
                }
            }
        };
        Enter("spare-guns");
    }

    kestrow::testing::TempFolder folder{"kestrow-run-pictures"};
    std::shared_ptr<std::vector<BoxPicture>> boxes = std::make_shared<std::vector<BoxPicture>>();
};

// Each box is pictured grown in, its text on its panel, before the run closes it: the mission
// refresh's purchase and the options' account binding.
TEST_F(HallRunPicturesTest, EachBoxIsPicturedWholeWithItsTextBeforeTheRunClosesIt) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;
        const char* text;  // "<title>: <text>" of the box
        std::vector<const char*> back;
    };
    const Case cases[] = {
        {"mission refresh",
         {"HomeView/BtnMission", "DailyMissionView/BuyRefresh"},
         "Buy refreshes: Buy 3 refreshes?",
         {"NavigationView/BtnBack"}},
        {"account binding",
         {"HomeView/BtnSetUp", "OptionView/Account/Bind/SocialButton"},
         "Message: Signed in with the games service.",
         {"OptionView/BtnClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->clear();
        for (const char* press : c.presses) {
            ASSERT_EQ(Press(press), "");
        }
        ASSERT_TRUE(loopback.Until([&] { return !boxes->empty(); })) << "no picture of the box";
        const BoxPicture shot = boxes->front();
        EXPECT_EQ(shot.text, c.text);
        ASSERT_TRUE(loopback.Until([&] {
            const app::Client::CurrentScope current(loopback.client());
            const auto all = engine::Object::FindObjectsOfType<app::MessageBox>();
            // Gone once it has shrunk away.
            return std::none_of(all.begin(), all.end(),
                                [](const app::MessageBox* b) { return b->gameObject().activeInHierarchy(); });
        })) << "the run leaves the box open";

        const Picture picture(shot.file);
        ASSERT_EQ(picture.width, engine::ScreenInfo{}.width) << shot.file;
        ASSERT_EQ(picture.height, engine::ScreenInfo{}.height);
        // The panel grown in: just inside each corner of its full size its own colour, just outside
        // another.
        const auto [x0, y0, x1, y1] = shot.panel;
        ASSERT_TRUE(x0 > 2 && y0 > 2 && x1 < picture.width - 2 && y1 < picture.height - 2 && x1 - x0 > 100);
        const auto panel = picture.At(x0 + 2, y0 + 2);
        for (const auto& [inX, inY, outX, outY] :
             std::vector<std::array<int, 4>>{{x0 + 2, y0 + 2, x0 - 2, y0 - 2},
                                             {x1 - 3, y0 + 2, x1 + 2, y0 - 2},
                                             {x0 + 2, y1 - 3, x0 - 2, y1 + 2},
                                             {x1 - 3, y1 - 3, x1 + 2, y1 + 2}}) {
            EXPECT_EQ(picture.At(inX, inY), panel) << "inside the panel at " << inX << "," << inY;
            EXPECT_NE(picture.At(outX, outY), panel) << "outside the panel at " << outX << "," << outY;
        }
        // The message's ink on the panel.
        const auto [m0, n0, m1, n1] = shot.message;
        int ink = 0;
        int ground = 0;
        for (int y = std::max(n0, y0); y < std::min(n1, y1); ++y) {
            for (int x = std::max(m0, x0); x < std::min(m1, x1); ++x) {
                (picture.At(x, y) == panel ? ground : ink) += 1;
            }
        }
        EXPECT_GT(ink, 0) << "the message shows no text";
        EXPECT_GT(ground, ink) << "the message does not lie on the panel";
        for (const char* press : c.back) {
            ASSERT_EQ(Press(press), "");
        }
        ASSERT_TRUE(loopback.Until([this] { return Top() == "Home" && loopback.Shown("Home"); }));
    }
}
}  // namespace
}  // namespace kestrow::shell
