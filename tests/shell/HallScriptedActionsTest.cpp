// The hall's actions whose other side the loopback hall server plays by script (HallScripts.h):
// the whole client on the sample content enters the hall of a scripted snapshot, and each row's
// presses are made as a player makes them; the row ends once the server took the row's request and
// sent its answer (or its push), and the client shows the effect. The script's steps come as soon
// as their moment is seen, so the rows wait on what the client shows, never on time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "app/modules/RunPresses.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/TeamProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallScripts.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::shell {
namespace {

namespace ids = protocol::ids;
using kestrow::testing::HallScript;
using kestrow::testing::HallTestServer;
using kestrow::testing::LoopbackHallClient;

class HallScriptedActionsTest;

// One action: the presses a player makes ("PATH=TEXT" types TEXT into the field it pressed), the
// request the server must take (0: none, a push the script sends on its own), the answer or push it
// must send, and what the client shows of it.
struct ActionRow {
    const char* action;
    std::vector<const char*> presses;
    int request;
    int answer;
    std::function<bool(HallScriptedActionsTest&)> shows;
};

class HallScriptedActionsTest : public ::testing::Test {
public:
    template <class P>
    P* Proxy() {
        return loopback.registry().GetProxy<P>();
    }

    const data::TeamPlayerData* Member(std::int64_t uid) {
        auto* team = Proxy<hall::TeamProxy>();
        return team != nullptr ? team->GetPlayer(uid) : nullptr;
    }

    std::int64_t Fund() {
        const app::Client::CurrentScope current(loopback.client());
        return data::OwnAccount()->data().fund();
    }

    LoopbackHallClient loopback;

protected:
    void Enter(std::string_view snapshot) {
        script = HallScript::ForSnapshot(snapshot, std::chrono::milliseconds{0});
        loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                        .snapshot = HallScript::Snapshot(snapshot),
                        .serve = [this](HallTestServer& server) { script.SetUp(server); },
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                        .desktopDevice = true});
        ASSERT_TRUE(loopback.EnterHall([this] { return loopback.Shown("Home"); }));
        loopback.Frames(30);  // the home's arrival settles
    }

    // Frames until `done`, the script's steps coming meanwhile; one step acts per frame, so a wait
    // for a step's push ends before the next step acts.
    bool Until(const std::function<bool()>& done) {
        return loopback.Until([&] {
            script.Tick(loopback.server());
            return done();
        });
    }

    void Play(const std::vector<ActionRow>& rows) {
        for (const ActionRow& row : rows) {
            SCOPED_TRACE(row.action);
            const int requests = row.request != 0 ? loopback.server().ReceivedCount(row.request) : 0;
            for (const char* press : row.presses) {
                const std::string_view pressed = press;
                const auto equals = pressed.find('=');
                const std::string path(pressed.substr(0, equals));
                ASSERT_TRUE(loopback.Until([&] { return loopback.Press(path); }))
                    << "could not press " << path;
                if (equals != std::string_view::npos) {
                    ASSERT_TRUE(Type(path, pressed.substr(equals + 1))) << path << " took no keyboard";
                }
                // What the press opens settles before the next one, as a player waits for it (the tours' 1.5
                // s).
                loopback.Frames(45);
            }
            if (row.request != 0) {
                EXPECT_TRUE(loopback.Until([&] {
                    return loopback.server().ReceivedCount(row.request) > requests;
                })) << "the server took no "
                    << row.request;
            }
            EXPECT_TRUE(Until([&] { return Sent(row.answer); })) << "the server sent no " << row.answer;
            // The next step waits until the client shows this one's effect.
            EXPECT_TRUE(loopback.Until([&] {
                const app::Client::CurrentScope current(loopback.client());
                return row.shows(*this);
            })) << "the client does not show it";
        }
    }

    // Text typed into the field the path names, once it has the keyboard.
    bool Type(const std::string& path, std::string_view text) {
        return loopback.Until([&] {
            const app::Client::CurrentScope current(loopback.client());
            engine::GameObject* target = app::FindPressTarget(path);
            auto* field = target != nullptr ? target->GetComponent<engine::ui::InputField>() : nullptr;
            if (field == nullptr || !field->isFocused()) {
                return false;
            }
            field->Append(text);
            return true;
        });
    }

    bool Sent(int id) {
        const std::string tally = loopback.server().IdCounts();
        const auto out = tally.find("; out ");
        return out != std::string::npos &&
               (" " + tally.substr(out + 6) + " ").find(" " + std::to_string(id) + "x") != std::string::npos;
    }

    HallScript script;
};

TEST_F(HallScriptedActionsTest, FriendsComeOnlineAskToBeFriendsAndAgreeToTheOwnRequest) {
    Enter("friend-visitor");
    // clang-format off
    Play({
        {"a friend comes online", {"HomeView/BtnFriends"}, 0, ids::FriendStateUpdate,
         [](HallScriptedActionsTest& t) {
             const auto& friends = t.Proxy<hall::FriendProxy>()->friends();
             const auto found = friends.find(HallScript::kFriendOnline);
             return found != friends.end() && found->second->isOnline();
         }},
        {"another player asks to be a friend", {}, 0, ids::OtherRequestAddFriend,
         [](HallScriptedActionsTest& t) {
             return t.Proxy<hall::FriendProxy>()->addRequestList().contains(HallScript::kRequester);
         }},
        {"the searched player agrees", {"FriendsView/Bottom/Input=2301", "FriendsView/Bottom/BtnSearch",
                                         "PersonalInfoView/Panel/BtnAddFriend"},
         ids::AddFriendRequest, ids::OtherAgreeAddFriend,
         [](HallScriptedActionsTest& t) {
             return t.Proxy<hall::FriendProxy>()->friends().contains(HallScript::kSearched);
         }},
    });
    // clang-format on
}

TEST_F(HallScriptedActionsTest, AnotherPlayersTeamInvitesJoinsChangesAndDismissesAroundTheOwnPlayer) {
    Enter("team-visitor");
    const auto own = [](HallScriptedActionsTest& t) {
        const app::Client::CurrentScope current(t.loopback.client());
        return data::OwnUID();
    };
    // clang-format off
    Play({
        {"the invitation shows", {}, 0, ids::TeamBeInvited,
         [](HallScriptedActionsTest& t) { return t.loopback.Shown("TeamInvite"); }},
        {"agreed: in the inviter's team", {"TeamInviteView/Agree"}, ids::TeamAgreeJoinInRequest,
         ids::TeamAgreeJoinInReply,
         [](HallScriptedActionsTest& t) {
             return t.loopback.Shown("Team") && t.Member(HallScript::kInviter) != nullptr;
         }},
        {"ready: a third joins", {"TeamView/Ready"}, ids::TeamPlayerReadyRequest, ids::TeamOtherAgreeJoinIn,
         [](HallScriptedActionsTest& t) { return t.Member(HallScript::kThird) != nullptr; }},
        {"the third is ready", {}, 0, ids::TeamOtherReady,
         [](HallScriptedActionsTest& t) {
             const auto* third = t.Member(HallScript::kThird);
             return third != nullptr && third->isReady();
         }},
        {"the third changes hero", {}, 0, ids::TeamPlayerInfoUpdate,
         [](HallScriptedActionsTest& t) {
             const auto* third = t.Member(HallScript::kThird);
             return third != nullptr && third->professionID() == 2;
         }},
        {"the third goes offline", {}, 0, ids::TeamMemberStateChangeBroadcast,
         [](HallScriptedActionsTest& t) {
             const auto* third = t.Member(HallScript::kThird);
             return third == nullptr || !third->isOnline();
         }},
        {"the third is kicked out", {}, 0, ids::TeamPlayerBeKickOut,
         [](HallScriptedActionsTest& t) { return t.Member(HallScript::kThird) == nullptr; }},
        {"the lead passes to the player", {}, 0, ids::TeamChangeMasterBroadcast,
         [own](HallScriptedActionsTest& t) {
             const auto* leader = t.Proxy<hall::TeamProxy>()->organiser();
             return leader != nullptr && leader->id() == own(t);
         }},
        {"an invited friend refuses", {"Row1/Add"}, ids::TeamInviteRequest, ids::TeamRefuseJoinInPushBroadcast,
         [](HallScriptedActionsTest& t) { return t.Proxy<hall::TeamProxy>()->GetPlayerAll().size() == 2; }},
        {"the old leader leaves", {}, 0, ids::TeamOtherLeave,
         [](HallScriptedActionsTest& t) { return t.Member(HallScript::kInviter) == nullptr; }},
        {"the team is dismissed", {}, 0, ids::TeamDismiss,
         [](HallScriptedActionsTest& t) { return !t.Proxy<hall::TeamProxy>()->isTeamBuilt(); }},
    });
    // clang-format on
}

TEST_F(HallScriptedActionsTest, ARefreshBoughtOnTheMissionsIsFollowedByTheSeasonsNewsAndAPurchasesGains) {
    Enter("season-news");
    // clang-format off
    Play({
        {"refreshes bought", {"HomeView/BtnMission", "DailyMissionView/BuyRefresh", "MessageBox/BtnBuy"},
         ids::DailyMissionBuyRefreshReq, ids::DailyMissionBuyRefreshRep,
         [](HallScriptedActionsTest& t) { return t.loopback.Shown("DailyMission"); }},
        {"the season is calculated", {}, 0, ids::SeasonCalculateReply,
         [](HallScriptedActionsTest& t) { return t.Proxy<hall::SeasonProxy>()->isSeasonResultCached(); }},
    });
    // The purse after the refreshes' price.
    const std::int64_t fund = Fund();
    Play({
        {"a purchase's gains reach the purse", {}, 0, ids::GainModelPush,
         [fund](HallScriptedActionsTest& t) { return t.Fund() == fund + 50; }},
    });
    // clang-format on
    EXPECT_TRUE(Sent(ids::PlayerLevelMissionPush));
    EXPECT_TRUE(Sent(ids::PushDailyMissionStarRewardRefresh));
    EXPECT_TRUE(Until([this] { return Sent(ids::GameNotifyClientBattleServerListStateChanged); }));
}

TEST_F(HallScriptedActionsTest, AHeldMatchIsCancelledFromTheLoadingScreenAndADroppedLinkIsResumed) {
    Enter("match-held");
    // clang-format off
    Play({
        {"the match is asked for and held", {"NavigationView/BtnSquad", "BtnStartBattle"}, ids::PlayerJoinBattle,
         ids::CGBattleStartPush,
         [](HallScriptedActionsTest& t) { return t.loopback.Shown("Loading"); }},
        {"cancelled: back in the hall", {"BattleLoading/BtnCancel"}, ids::PlayerCancelBattleMatchRequest,
         ids::PlayerCancelBattleMatchReply,
         [](HallScriptedActionsTest& t) { return t.loopback.InHall() && t.loopback.Shown("Home"); }},
    });
    // clang-format on
    // The gateway drops the link and keeps listening: the client resumes its session.
    const auto snapshots = loopback.server().ReceivedCount(ids::SyncInfoRequest);
    ASSERT_TRUE(loopback.server().Drop(loopback.server().LastPlayer()));
    EXPECT_TRUE(Until([this] { return Sent(ids::SCP_ReconnectGateWay); }));
    EXPECT_TRUE(Until([&] {
        return loopback.server().ReceivedCount(ids::SyncInfoRequest) > snapshots && loopback.InHall();
    })) << "no new snapshot after the resumption";
}

}  // namespace
}  // namespace kestrow::shell
