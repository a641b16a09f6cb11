// The hall's actions as a player makes them: the whole client on the sample content enters the
// hall of a snapshot of the loopback hall server and each row's presses go through the run driver,
// as `--press` makes them. A row holds when every press lands (a control missing, hidden, covered
// or dead fails it there), the server takes the row's request and sends its answer, and the client
// shows what the answer changes. Each row starts on a fresh client.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Shop.pb.h"
#include "app/modules/MessageBoxModule.h"
#include "app/text/ColorConfig.h"
#include "app/ui/UIQualityTables.h"
#include "data/account/AvatarData.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/profession/ProfessionData.h"
#include "data/social/SocialData.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ShopModule.h"
#include "hall/social/MailProxy.h"
#include "hall/social/TeamProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::shell {
namespace {

namespace ids = protocol::ids;
using kestrow::testing::HallTestServer;
using kestrow::testing::LoopbackHallClient;

// Declared ahead because Effect takes the fixture by reference, while the fixture needs
// HallAction, which holds an Effect, as its parameter type.
class HallActionsTest;

// What the client shows once the answer is in, armed before the presses: it may read the state as
// it stood then.
using Effect = std::function<std::function<bool()>(HallActionsTest&)>;

// One row of the table. The presses run in order, each on the screen the one before left; request
// and answer are message ids looked up in the server's tally. The snapshot's name does double
// duty: "in-team" also makes the server answer team requests.
struct HallAction {
    const char* name;
    const char* snapshot;
    std::vector<const char*> presses;
    int request;
    int answer;
    Effect effect;
};

// Failures name the row.
void PrintTo(const HallAction& action, std::ostream* out) {
    *out << action.name;
}

// Its members are public because the effects are free functions and lambdas that read the client
// through the fixture they are handed.
class HallActionsTest : public ::testing::TestWithParam<HallAction> {
public:
    template <class P>
    P* Proxy() {
        return loopback.registry().GetProxy<P>();
    }

    // Read on the client's own context, as its code reads it.
    template <class F>
    auto Read(F&& read) {
        // The scope ends when the call returns, and `auto` hands the result back by value. A
        // reader should therefore finish its work inside the lambda and return a plain figure, not
        // something that needs the client's context later.
        const app::Client::CurrentScope current(loopback.client());
        return read();
    }

    // Opens the scope itself, so it can be called from anywhere, unlike Profession below.
    std::size_t Guns() {
        return Read([this] { return Proxy<hall::GunProxy>()->guns().size(); });
    }
    // Opens no scope: callers wrap their whole reading in Read, since they go on to use the
    // returned pointer. Effects that cannot count on the hero being there check it for null.
    const data::ProfessionData* Profession(std::int32_t id) {
        return Proxy<hall::ProfessionProxy>()->GetData(id);
    }
    std::string Top() {
        auto* stack = Proxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }

    LoopbackHallClient loopback;
};

// How many messages of that id the server counted in one direction ("in": from the client).
int Counted(const std::string& tally, bool in, int id) {
    // The tally is text: what comes before "; out " counts messages from the client, the rest
    // those sent to it. Without that separator the incoming side would be the whole text, and the
    // outgoing side would throw std::out_of_range.
    const std::size_t split = tally.find("; out ");
    const std::string side = in ? tally.substr(0, split) : tally.substr(split);
    // The leading space and the trailing x fence the id in. For id 12 the key " 12x" finds the
    // entry " 12x3" but neither " 112x3" nor " 120x3".
    const std::string key = " " + std::to_string(id) + "x";
    const std::size_t at = side.find(key);
    // stoi reads digits up to the first other character, so " 12x3" gives 3 whatever follows it.
    // An id that is not in the tally counts as 0.
    return at == std::string::npos ? 0 : std::stoi(side.substr(at + key.size()));
}

// A figure of the client's state that the answer moves by `by`.
Effect Moves(std::function<long long(HallActionsTest&)> figure, long long by) {
    // Works in two stages. The outer lambda runs when the effect is armed and notes the figure;
    // the inner one is polled after the presses and compares. The inner one copies `figure` and
    // `before`, as both end with the arming call, but refers to the fixture, which lives for the
    // whole test. The match is exact: Moves(Chips, -1) armed at 5 chips holds at 4, not at 3.
    return [=](HallActionsTest& t) {
        const long long before = t.Read([&] { return figure(t); });
        return [&t, figure, before, by] { return t.Read([&] { return figure(t); }) == before + by; };
    };
}

// Summing over all guns spares the row from knowing which gun the presses pick: one level gained
// anywhere raises the sum by one.
long long GunLevels(HallActionsTest& t) {
    long long sum = 0;
    for (const auto& [uid, gun] : t.Proxy<hall::GunProxy>()->guns()) {
        sum += gun->level();
    }
    return sum;
}

long long StageUpGunsStage(HallActionsTest& t) {
    const data::GunData* gun =
        t.Proxy<hall::GunProxy>()->GetData(HallTestServer::SpareGunsFixture::kStageUpGun);
    // A gun missing at both readings gives -1 where Moves(..., 1) expects 0, so its absence cannot
    // pass for a stage gained.
    return gun != nullptr ? gun->stage() : -1;
}

// Like GunLevels, a sum over everything held, so the row need not name the part it upgrades.
long long PartLevels(HallActionsTest& t) {
    long long sum = 0;
    for (const data::GunPartData* part : t.Proxy<hall::GunProxy>()->GetAllParts()) {
        sum += part->level();
    }
    return sum;
}

// Counts parts through the guns that carry them, so taking one off lowers the sum whatever becomes
// of the part itself.
long long FittedParts(HallActionsTest& t) {
    long long sum = 0;
    for (const auto& [uid, gun] : t.Proxy<hall::GunProxy>()->guns()) {
        sum += static_cast<long long>(gun->partUIDs().size());
    }
    return sum;
}

// Converted to a signed type because Moves also works with negative steps.
long long Chips(HallActionsTest& t) {
    return static_cast<long long>(t.Proxy<hall::ProfessionProxy>()->accessories().size());
}

// Hero 1 must be in the snapshot, as the pointer is used unchecked.
long long ChipsWornByFirstHero(HallActionsTest& t) {
    return static_cast<long long>(t.Profession(1)->build().accessories().size());
}

// The parameter is there only to fit Moves. The account is asked for without naming a client, so
// this relies on the scope that Moves opens through Read.
long long Funds(HallActionsTest&) {
    return data::OwnAccount()->data().fund();
}

long long MissionRefreshes(HallActionsTest& t) {
    return t.Proxy<hall::DailyMissionProxy>()->refreshPoint();
}

long long TeamRecords(HallActionsTest& t) {
    return static_cast<long long>(t.Proxy<hall::TeamProxy>()->GetPlayerAll().size());
}

Effect GunGone() {
    return [](HallActionsTest& t) {
        const std::size_t before = t.Guns();
        // Adding one to the new count, not taking one from the old, keeps the unsigned arithmetic
        // from wrapping when the client held no guns: 0 - 1 would be a huge number.
        return [&t, before] { return t.Guns() + 1 == before; };
    };
}

// Describes an end state and notes nothing beforehand, so it tells something only if the snapshot
// starts with the skill locked. An unknown hero, group or skill reads as false, and the wait
// simply goes on.
Effect SkillUnlocked(std::int32_t profession, std::int32_t group, std::int32_t skill) {
    return [=](HallActionsTest& t) {
        return [&t, profession, group, skill] {
            return t.Read([&] {
                const data::ProfessionData* hero = t.Profession(profession);
                const auto* skills = hero != nullptr ? hero->GetSkillGroup(group) : nullptr;
                if (skills == nullptr) {
                    return false;
                }
                for (const auto& owned : skills->skills()) {
                    if (owned->id() == skill) {
                        return !owned->isLocked();
                    }
                }
                return false;
            });
        };
    };
}

// Asks the hero's build which skill is selected in the group. As with SkillUnlocked, the snapshot
// has to start with another choice for this to show a change.
Effect SkillChosen(std::int32_t profession, std::int32_t group, std::int32_t skill) {
    return [=](HallActionsTest& t) {
        return [&t, profession, group, skill] {
            return t.Read([&] {
                const data::ProfessionData* hero = t.Profession(profession);
                return hero != nullptr && hero->build().GetSelectedSkillID(group) == skill;
            });
        };
    };
}

Effect PrimaryGunChanged(std::int32_t profession) {
    return [=](HallActionsTest& t) {
        // Armed on the gun worn before the presses; any other gun satisfies the check afterwards.
        // The hero is used unchecked, so the snapshot must contain it.
        const std::int64_t before = t.Read([&] { return t.Profession(profession)->build().primaryGunUID(); });
        return [&t, profession, before] {
            return t.Read([&] { return t.Profession(profession)->build().primaryGunUID() != before; });
        };
    };
}

Effect AChipLevelledUp() {
    return [](HallActionsTest& t) {
        const auto levels = [&t] {
            return t.Read([&] {
                int sum = 0;
                for (const auto& [uid, chip] : t.Proxy<hall::ProfessionProxy>()->accessories()) {
                    sum += chip->level();
                }
                return sum;
            });
        };
        const int before = levels();
        // The check takes its own copy of `levels`, since the local one is gone by the time the
        // check is polled. One lambda for both readings means that they sum the same chips in the
        // same way.
        return [levels, before] { return levels() == before + 1; };
    };
}

Effect MailRead(std::int64_t mail) {
    return [=](HallActionsTest& t) {
        return [&t, mail] {
            return t.Read([&] {
                const auto held = t.Proxy<hall::MailProxy>()->GetMail(mail);
                // A mail that has disappeared counts as not read, so deleting it cannot satisfy
                // this.
                return held != nullptr && held->isRead();
            });
        };
    };
}

Effect MailGone(std::int64_t mail) {
    return [=](HallActionsTest& t) {
        return [&t, mail] {
            // Also true for a mail the client never had, so the id must be one that the snapshot
            // delivers.
            return t.Read([&] { return t.Proxy<hall::MailProxy>()->GetMail(mail) == nullptr; });
        };
    };
}

Effect AvatarChangedAndClosed() {
    return [](HallActionsTest& t) {
        const std::int32_t before =
            t.Read([&] { return t.Proxy<hall::MainPlayerProxy>()->avatar().selectedID(); });
        // Both halves must hold in the same poll: another avatar is selected and the avatar screen
        // is no longer shown. The second half is asked outside the Read scope, through the
        // loopback.
        return [&t, before] {
            return t.Read([&] {
                return t.Proxy<hall::MainPlayerProxy>()->avatar().selectedID() != before;
            }) && !t.loopback.Shown("Avatar");
        };
    };
}

// Size and leadership are checked together, because either alone could miss the point: handing
// over the lead keeps two members and only turns `leading` false, while a kick leaves one member
// who still leads.
Effect TeamOf(std::size_t members, bool leading) {
    return [=](HallActionsTest& t) {
        return [&t, members, leading] {
            return t.Read([&] {
                auto* team = t.Proxy<hall::TeamProxy>();
                return team->GetPlayerAll().size() == members && team->isOrganiser() == leading;
            });
        };
    };
}

Effect NoTeam() {
    return [](HallActionsTest& t) {
        return [&t] { return t.Read([&] { return !t.Proxy<hall::TeamProxy>()->isTeamBuilt(); }); };
    };
}

// The mended controls of the hall's screens, then the actions that already took their presses.
// clang-format off
const HallAction kActions[] = {
    {"gun-decompose",   "spare-guns", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#4", "Decompose/GENRAL_DECOMPOSE",
                                       "DecomposeMessageBox/BtnConfirm"},
     ids::GunDecomposeRequest, ids::GunDecomposeReply, GunGone()},
    {"skill-unlock",    "spare-guns", {"HomeView/BtnHeroes", "BtnSkillTree", "ProfessionList/profession_2", "Info/Button/GENRAL_UNLOCK"},
     ids::ProfessionSkillUnlockRequest, ids::ProfessionSkillUnlockReply, SkillUnlocked(2, 21, 7201)},
    {"skill-choose",    "spare-guns", {"HomeView/BtnHeroes", "BtnSkillTree", "LevelGroups/ProfessionSkillItem#2", "Info/Button/GENRAL_EQUIP"},
     ids::ProfessionBuildRequest, ids::ProfessionBuildReply,
     SkillChosen(1, HallTestServer::SpareGunsFixture::kOwnedSkillGroup, HallTestServer::SpareGunsFixture::kOwnedSkill)},
    // The upgrade face's way back leaves the detail face's buttons free to press again.
    {"chip-upgrade",    "spare-guns", {"HomeView/BtnStorage", "Menu/Tab1", "AccessoryPanel/MaterialAndSundryItem", "Buttons/BtnUpgrade",
                                       "Controls/BtnUpgradeSure", "Controls/BtnUpgradeBack", "Buttons/BtnUpgrade"},
     ids::UpgradeProfessionAccessoryRequest, ids::UpgradeProfessionAccessoryReply, AChipLevelledUp()},
    {"mail-row",        "spare-guns", {"NavigationView/BtnMenu", "NavigationView/BtnMail", "mail_2"},
     ids::MailReadRequest, ids::MailReadReply, MailRead(2)},
    // The list lays its rows out by the avatars' order, the chosen one first: this row shows another.
    {"avatar-row",      "spare-guns", {"NavigationView/BtnProfile", "PersonalInfoView/BtnAvatar", "AvatarView/List/Content/Row2"},
     ids::AvatarSelectRequest, ids::AvatarSelectReply, AvatarChangedAndClosed()},
    // The team screen opens over home on arrival while the player leads a team of two.
    {"team-kick",       "in-team",    {"Slot2/Menu", "Slot2/Menu/SelectableItem#3"},
     ids::TeamKickOutRequest, ids::TeamPlayerBeKickOut, TeamOf(1, true)},
    {"team-leader",     "in-team",    {"Slot2/Menu", "Slot2/Menu/SelectableItem#2"},
     ids::TeamChangeMasterRequest, ids::TeamChangeMasterBroadcast, TeamOf(2, false)},
    {"hero-gun",        "spare-guns", {"HomeView/BtnHeroes", "Details/gun_101", "Guns/GunItem#2", "Equip/GENRAL_EQUIP"},
     ids::ProfessionBuildRequest, ids::ProfessionBuildReply, PrimaryGunChanged(1)},
    {"gun-level-up",    "spare-guns", {"HomeView/BtnStorage", "GunPanel/StorageGunItem", "Upgrade/GENRAL_UPGRADE", "GunExpCardItem"},
     ids::GunUpgradeRequest, ids::GunUpgradeReply, Moves(GunLevels, 1)},
    {"gun-stage-up",    "spare-guns", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#3", "Upgrade/GUN_STAGE_UP",
                                       "GunStageUpCostGunItem", "BtnStageUp"},
     ids::GunStageUpgradeRequest, ids::GunStageUpgradeReply, Moves(StageUpGunsStage, 1)},
    {"part-upgrade",    "spare-guns", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate", "BtnUpgrade"},
     ids::GunPartUpgradeRequest, ids::GunPartUpgradeReply, Moves(PartLevels, 1)},
    // Taking a part off asks first.
    {"part-take-off",   "spare-guns", {"HomeView/BtnStorage", "GunPanel/StorageGunItem#2", "Parts/GunPartTemplate", "BtnTakeOff", "BtnOK"},
     ids::GunPartUninstallRequest, ids::GunPartUninstallReply, Moves(FittedParts, -1)},
    {"chip-decompose",  "spare-guns", {"HomeView/BtnStorage", "Menu/Tab1", "AccessoryPanel/MaterialAndSundryItem#3",
                                       "Buttons/BtnDecompose", "DecomposeMessageBox/BtnConfirm"},
     ids::AccessoryDecomposeRequest, ids::AccessoryDecomposeReply, Moves(Chips, -1)},
    {"chip-take-off",   "spare-guns", {"HomeView/BtnHeroes", "Chips/HeroChipPanel", "Buttons/BtnRemove"},
     ids::ProfessionBuildRequest, ids::ProfessionBuildReply, Moves(ChipsWornByFirstHero, -1)},
    {"rank-chest",      "spare-guns", {"NavigationView/BtnMilitaryRank", "MilitaryChestItem"},
     ids::PlayerLevelChestReceiveReq, ids::PlayerLevelChestReceiveRep, Moves(Funds, 100)},
    // Deleting every mail asks first; the server keeps the mails whose rewards wait.
    {"mail-delete-all", "spare-guns", {"NavigationView/BtnMenu", "NavigationView/BtnMail", "BtnDeleteAll", "BtnOK"},
     ids::MailDeleteRequest, ids::MailDeleteReply, MailGone(1)},
    {"daily-refresh",   "spare-guns", {"HomeView/BtnMission", "MissionItem/Common/Refresh", "BuyPanel/Panel/Confirm"},
     ids::DailyMissionRefreshRequest, ids::DailyMissionRefreshReply, Moves(MissionRefreshes, -1)},
    {"team-invite",     "spare-guns", {"NavigationView/BtnSquad", "BtnTeamGroup", "Add"},
     ids::TeamInviteRequest, ids::TeamInviteBroadcast, Moves(TeamRecords, 1)},
    {"team-leave",      "in-team",    {"TeamView/Leave", "BtnOK"},
     ids::TeamPlayerLeaveRequest, ids::TeamPlayerLeaveReply, NoTeam()},
};
// clang-format on

TEST_P(HallActionsTest, ThePressesReachTheRequestAndTheAnswerShows) {
    const HallAction& action = GetParam();
    loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                    .snapshot = HallTestServer::NamedSnapshot(action.snapshot),
                    // As the run command serves it: the player leads a team of two.
                    .serve = std::string_view(action.snapshot) == "in-team"
                                 ? std::function<void(HallTestServer&)>(
                                       [](HallTestServer& server) { server.ServeTeamRequests(true); })
                                 : nullptr,
                    .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                    .desktopDevice = true});
    ASSERT_TRUE(loopback.EnterHall([this] { return loopback.Shown("Home"); }));
    loopback.Frames(30);  // the home's arrival settles
    // Taken only after the hall has settled, so messages exchanged on the way in are part of the
    // baseline. The request and answer checks below look for an increase over it.
    const std::string before = loopback.server().IdCounts();
    // Armed before the first press; a later reading could already include what the answer changes.
    const std::function<bool()> shows = action.effect(*this);
    for (const char* press : action.presses) {
        // Polled because a control may need some frames to appear after the previous press. The
        // assertion ends the row at the first press that cannot land, as the following ones need
        // the screen it opens.
        ASSERT_TRUE(loopback.Until([&] { return loopback.Press(press); })) << "could not press " << press;
        loopback.Frames(10);
    }
    // Greater, not equal: a screen may send the same request more than once. This check and the
    // two after it are expectations, so a failing row still reports on all three and shows where
    // the chain broke.
    EXPECT_TRUE(loopback.Until([&] {
        return Counted(loopback.server().IdCounts(), true, action.request) >
               Counted(before, true, action.request);
    })) << "the server took no "
        << action.request;
    EXPECT_TRUE(loopback.Until([&] {
        return Counted(loopback.server().IdCounts(), false, action.answer) >
               Counted(before, false, action.answer);
    })) << "the server sent no "
        << action.answer;
    // Polled separately, since the server counting its answer as sent does not mean the client has
    // taken it in yet.
    EXPECT_TRUE(loopback.Until(shows)) << "the client does not show the answer";
}

// The shop's paid refresh: its box's buy button shows the price, white while the player can pay
// it and red while not; bought, the refresh of the shop on screen goes out and its cost is paid;
// unaffordable, nothing goes out and the diamonds' page shows.
TEST(ShopRefreshBoxTest, TheBuyButtonShowsThePriceAndBuysOnlyWhatThePlayerCanPay) {
    constexpr std::int64_t kPrice = 30;  // the sample material shop's second refresh
    // The two cases stand on either side of the price: 80 diamonds leave 50 after paying 30, and
    // 29 are one too few.
    const struct {
        std::int64_t diamonds;
        bool buys;
    } cases[] = {{80, true}, {kPrice - 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.diamonds);
        LoopbackHallClient loopback;
        // A copy, so the diamonds set on the next line touch this case alone.
        message::SyncInfoReply snapshot = *HallTestServer::NamedSnapshot("hall");
        snapshot.mutable_playerinfo()->set_diamond(c.diamonds);
        loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                        .snapshot = snapshot,
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                        .desktopDevice = true});
        ASSERT_TRUE(loopback.EnterHall([&] { return loopback.Shown("Home"); }));
        loopback.Frames(30);
        ASSERT_TRUE(loopback.Until([&] { return loopback.Press("HomeView/BtnShop"); }));
        loopback.Frames(10);
        ASSERT_TRUE(loopback.Until([&] { return loopback.Press("ShopView/RefreshHint/BtnRefresh"); }));
        loopback.Frames(10);

        // Held to the end of the loop body, because the object search, the colours and the proxies
        // below are read directly and not through a helper that opens its own scope.
        const app::Client::CurrentScope current(loopback.client());
        const app::MessageBox* box = nullptr;
        // The search can also return boxes that are not on screen, so only one that is showing is
        // taken; null after the loop means that the press opened none.
        for (const app::MessageBox* shown : engine::Object::FindObjectsOfType<app::MessageBox>()) {
            if (shown->isShowing()) {
                box = shown;
            }
        }
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->btnBuy);
        const auto* price = box->btnBuy->gameObject().GetComponentInChildren<engine::ui::Text>();
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->text(), app::UIQualityTables::GetPriceText(2, kPrice));
        const engine::Color shade = c.buys ? app::ColorConfig::white1() : app::ColorConfig::red2();
        // Only red, green and blue are compared; alpha is left out.
        EXPECT_EQ(std::tuple(price->color().r, price->color().g, price->color().b),
                  std::tuple(shade.r, shade.g, shade.b));

        // Pressed once without waiting, as the box has just been found showing.
        ASSERT_TRUE(loopback.Press("BtnBuy"));
        auto* account = loopback.registry().GetProxy<hall::MainPlayerProxy>();
        if (c.buys) {
            // Waiting for the balance to drop first means that the request has gone out by the
            // time the requests are read.
            ASSERT_TRUE(loopback.Until([&] { return account->data().diamond() == c.diamonds - kPrice; }));
            const auto sent = loopback.Requests(ids::ShopRefreshRequest);
            // Exactly one, so a press that bought twice would fail here.
            ASSERT_EQ(sent.size(), 1u);
            const auto request = kestrow::testing::Parse<message::ShopRefreshRequest>(sent[0]);
            EXPECT_TRUE(request.ispay());
            EXPECT_EQ(request.shopid(), static_cast<std::int32_t>(data::ShopType::Material));
        } else {
            auto* shop = loopback.Module<hall::ShopModule>("Shop");
            // Waits for the diamonds' page before looking for requests; checked straight after the
            // press, an empty list would prove little, since the client might not have reacted
            // yet.
            ASSERT_TRUE(
                loopback.Until([&] { return shop->innerView()->shopType() == data::ShopType::Diamond; }));
            EXPECT_TRUE(loopback.Requests(ids::ShopRefreshRequest).empty());
            EXPECT_EQ(account->data().diamond(), c.diamonds);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Hall, HallActionsTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<HallAction>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "gun-decompose" becomes "gundecompose". Row
                             // names must stay distinct once their hyphens are gone.
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace kestrow::shell
