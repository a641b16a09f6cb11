// The party proxy over a scripted gateway on the manual clock: the own record a player alone
// reads, invitations with their answer time and the automatic refusal, the requests and their
// replies, the pushes and the hall's toasts, and pushes naming players it does not list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <asio/io_context.hpp>

#include "SyncInfo.pb.h"
#include "Team.pb.h"
#include "app/events/EventNames.h"
#include "app/net/PingProxy.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/text/Localization.h"
#include "app/util/IntervalSend.h"
#include "data/social/TeamServices.h"
#include "hall/shell/ShellFaces.h"
#include "hall/social/TeamProxy.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::TeamPlayerData;
using data::testing::DataFixture;

// The uid the login push hands to the proxy. The other uids in the tests (5, 6, 8, 9, 10 and 42)
// are all smaller, so an expected list such as {8, 9, 77} fits both ascending uids and the own
// record last.
constexpr std::int64_t kOwn = 77;
// Has to match the "15" in the table row that the fixture loads, because the proxy takes its
// answer time from there and the tests step the clock by this constant.
constexpr float kAnswerTime = 15.0f;

// Online follows joined, and an invited player (joined = false) also gets profession 0 instead of
// 3. The ready flag is not set here, so a test that wants it sets it on the result.
message::TeamPlayerInfo Info(std::int64_t uid, const std::string& name, bool joined = true,
                             bool organiser = false) {
    message::TeamPlayerInfo info;
    info.set_playerid(uid);
    info.set_name(name);
    info.set_isjoin(joined);
    info.set_isorganiser(organiser);
    info.set_isonline(joined);
    info.set_professionid(joined ? 3 : 0);
    return info;
}

// Where the player is, for the hall's toasts.
struct FakeShell : IShellAccount {
    // Tests flip this between pushes: toasts are expected only while it is true, while the list is
    // expected to change either way.
    bool inHall = true;
    bool isInHall() const override { return inHall; }
    bool isInBattle() const override { return false; }
    data::LockFunctionData* GetLockFunction(std::int32_t) override { return nullptr; }
};

// Serialized protobuf bytes carry no type of their own, so the caller has to name the T that
// belongs to the message id the send was looked up by.
template <class T>
T BodyOf(const kestrow::testing::ScriptedConnection::Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

// Before the rig, so that it outlives a ping proxy made on it.
struct PingContext {
    asio::io_context io;  // never run: nothing is pinged
};

// Tests judge the proxy by two logs: trace holds the team events in the order they were raised,
// and toasts holds the finished text of each toast. What was sent is read back from the scripted
// gateway.
class TeamProxyTest : public ::testing::Test, protected PingContext, protected kestrow::testing::LoginRig {
protected:
    // The order counts: the answer time and the texts are loaded before the proxy is registered,
    // the toast and the event listeners are hooked up next, and the connection and login come
    // last, so that the proxy knows its own uid before a test body starts.
    TeamProxyTest()
        : m_logger(&engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>()) {
        DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst,
                                              R"([134, "teamInviteAgreeTimeOutSecond", "int", "15"])");
        app::Localization::CreateInstance();
        // The leave and kick texts start with a space because the name is put in front of them, as
        // in "Cy was removed.". The refusal text instead takes the name through its {0:s}
        // placeholder.
        DataFixture::Load<config::TextData>(R"(["id:string", "n:int", "text:string"])", R"(
            ["TEAM_PLAYER_LEAVE_TEAM", 0, " left."], ["TEAM_PLAYER_BE_KICKED_OUT", 0, " was removed."],
            ["TEAM_SELF_BE_KICKED_OUT", 0, "You were removed."], ["TOAST_TEAM_BECOME_LEADER", 0, "You lead."],
            ["TOAST_TEAM_PLAYER_REFUSE", 0, "{0:s} declined."])");
        facade->RegisterProxy<TeamProxy>(std::make_shared<TeamProxy>());
        // Ties the proxy to the hall info proxy, whose OnSyncInfo a later test expects to bring
        // about a TeamInfoRequest.
        Team().ConnectHub(*facade->GetProxy<app::HallInfoProxy>());
        // As the toast shows them.
        Team().SetToast([this](std::string_view key, std::span<const framework::FormatArg> args) {
            // Rendered to text at once: args is only a view of the caller's arguments and may not
            // be kept past the call.
            toasts.push_back(app::LT::GetText(key, args));
        });
        // In the hall, where the toasts show.
        SetShellAccount(shell);
        using names::Team;
        // These events carry no record, so they are traced by their bare name. Those in the next
        // loop carry a player record and need the typed registration.
        for (std::string_view name : {Team::RESET, Team::AGREE_INVITE, Team::REFUSE_INVITE, Team::LEAVE_TEAM,
                                      Team::DISMISS, Team::READY_REPLY}) {
            bus().Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
        for (std::string_view name :
             {Team::BE_INVITED, Team::INVITE_BROADCAST, Team::OTHER_JOIN_IN, Team::PLAYER_INFO_UPDATE,
              Team::OTHER_READY, Team::OTHER_LEAVE_TEAM, Team::BE_KICK_OUT, Team::TRANSFER_ORGANIZER,
              Team::REFUSE_INVITE_BROADCAST}) {
            bus().RegisterT<TeamPlayerData>(
                name, framework::Callback<const TeamPlayerData&>([this, name](const TeamPlayerData& record) {
                    // The name goes in as the record holds it, without escaping, so an entry reads
                    // "Event.Team.OtherReady Bo". Only toasts are expected to show the escaped
                    // form.
                    trace.push_back(std::string(name) + " " + record.name());
                }));
        }
        // The connection needs a step to come up before the gateway can push the login over it.
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        Step(0.1);
        message::PlayerLoginReply login;
        login.set_playeruid(kOwn);
        Push(ids::PlayerLoginReply, login);
        // Drops whatever connecting and logging in have raised, so that a test can compare the
        // whole trace with its own events.
        trace.clear();
    }

    // The text instance is global and would otherwise stay on into the next test, whose
    // constructor creates it again. This body runs before the members and the rig are destroyed.
    ~TeamProxyTest() override { app::Localization::DestoryInstance(); }

    TeamProxy& Team() { return *facade->GetProxy<TeamProxy>(); }
    // Request id 0 marks a message that answers no request. The step delivers it, so each push
    // also moves the clock on by 0.1 s, which the countdown tests have to allow for.
    void Push(int id, const google::protobuf::Message& body, int requestId = 0) {
        Gateway().Send(id, requestId, body);
        Step(0.1);
    }
    void Answer(int requestType, int replyType, const google::protobuf::Message& reply) {
        // The reply must carry the id of the request it answers, so the id is taken from the
        // latest request of that type. If none was sent, ASSERT_TRUE fails and leaves only this
        // helper; the calling test runs on.
        const auto request = Gateway().Last(requestType);
        ASSERT_TRUE(request.has_value());
        Push(replyType, reply, request->requestId);
    }
    // The own player leading "Bo" (uid 8) and "Cy" (uid 9).
    void JoinTeam() {
        // Sent without a request before it: the proxy takes the list from the reply all the same.
        // The trace is cleared afterwards because such a reply raises a Reset that the tests do
        // not want to see.
        message::TeamInfoReply reply;
        *reply.add_playerinfos() = Info(kOwn, "Me", true, true);
        *reply.add_playerinfos() = Info(8, "Bo");
        *reply.add_playerinfos() = Info(9, "Cy");
        Push(ids::TeamInfoReply, reply);
        trace.clear();
    }
    void Invited(std::int64_t from, const std::string& name) {
        message::TeamBeInvited push;
        *push.mutable_fromplayerinfo() = Info(from, name, true, true);
        Push(ids::TeamBeInvited, push);
    }
    // Keeps the order of GetPlayerAll, so comparing the result checks the order of the list as
    // well as its members.
    std::vector<std::int64_t> Uids() {
        std::vector<std::int64_t> uids;
        for (const TeamPlayerData* record : Team().GetPlayerAll()) {
            uids.push_back(record->id());
        }
        return uids;
    }
    // Counts all matching log lines since the fixture was built, so a test has to compare the
    // counts before and after a push.
    std::size_t Ignored() const { return m_logger->CountContaining("TeamProxy:"); }

    // Not owned: the component belongs to the "Logger" game object made in the constructor.
    data::testing::RecordingLogger* m_logger;
    // Shared with the hall's shell account, so setting inHall here is seen at the proxy's next
    // toast.
    std::shared_ptr<FakeShell> shell = std::make_shared<FakeShell>();
    std::vector<std::string> toasts;
};

TEST_F(TeamProxyTest, APlayerAloneReadsOnlyTheOwnRecordLeadingJoinedAndOnline) {
    const auto all = Team().GetPlayerAll();
    // Stops the test when the list is empty, since the lines below index into it.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->id(), kOwn);
    EXPECT_TRUE(all[0]->isOrganiser());
    EXPECT_TRUE(all[0]->isJoin());
    EXPECT_TRUE(all[0]->isOnline());
    EXPECT_FALSE(all[0]->isReady());
    EXPECT_FALSE(Team().isTeamBuilt());
    // Compares pointers: alone, the organiser is the very own record and not a copy of it.
    EXPECT_EQ(Team().organiser(), Team().mainPlayer());
    // The face the hall shell and matchmaking read is this proxy.
    EXPECT_EQ(data::TeamParty(), static_cast<data::ITeamParty*>(&Team()));
    EXPECT_TRUE(data::TeamParty()->isOrganiser());
    EXPECT_EQ(data::TeamParty()->inviter(), nullptr);

    // Three listed is not full, four is; an invited player shows without his flags.
    JoinTeam();
    EXPECT_TRUE(Team().isTeamBuilt());
    EXPECT_FALSE(Team().isFull());
    message::TeamInviteBroadcast invite;
    message::TeamPlayerInfo pending = Info(10, "Di", false);
    // Set on purpose although the player has not joined, to show that the proxy drops the flag:
    // isReady is expected to be false below. The online flag and the profession are already false
    // and 0 from Info.
    pending.set_isready(true);
    *invite.mutable_myteamplayerinfo() = pending;
    Push(ids::TeamInviteBroadcast, invite);
    // Own, Bo and Cy make three, and the invited Di is the fourth: an invitation takes up a place
    // before it is accepted.
    EXPECT_TRUE(Team().isFull());
    const TeamPlayerData* di = Team().GetPlayer(10);
    ASSERT_NE(di, nullptr);
    EXPECT_FALSE(di->isJoin());
    EXPECT_FALSE(di->isReady());
    EXPECT_FALSE(di->isOnline());
    EXPECT_EQ(di->professionID(), 0);
}

TEST_F(TeamProxyTest, AnAcceptedInvitationRebuildsTheListBeforeItIsAnnounced) {
    Team().AgreeInvite(true);  // nothing pending: nothing sent
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 0);

    Invited(5, "Lea");
    ASSERT_NE(Team().inviter(), nullptr);
    EXPECT_EQ(Team().inviter()->id(), 5);
    // Still the full 15 s, although Push has already stepped 0.1 s: the step that delivers the
    // invitation does not count against it.
    EXPECT_FLOAT_EQ(Team().beInvitedCd(), kAnswerTime);
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.BeInvited Lea"}));
    EXPECT_FALSE(Team().isTeamBuilt());  // the inviter is held apart from the list

    trace.clear();
    Team().AgreeInvite(true);
    const auto sent = Gateway().Last(ids::TeamAgreeJoinInRequest);
    ASSERT_TRUE(sent.has_value());
    const auto request = BodyOf<message::TeamAgreeJoinInRequest>(*sent);
    EXPECT_TRUE(request.isagree());
    // AgreeInvite takes only yes or no, so the uid comes from the pending inviter that the proxy
    // keeps.
    EXPECT_EQ(request.fromplayeruid(), 5);
    message::TeamAgreeJoinInReply reply;
    reply.set_isagree(true);
    *reply.add_playerinfos() = Info(5, "Lea", true, true);
    *reply.add_playerinfos() = Info(kOwn, "Me");
    Answer(ids::TeamAgreeJoinInRequest, ids::TeamAgreeJoinInReply, reply);
    // Comparing the whole trace checks the order, Reset before AgreeInvite, and also that no other
    // traced event was raised.
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.Reset", "Event.Team.AgreeInvite"}));
    EXPECT_EQ(Team().inviter(), nullptr);
    EXPECT_EQ(Team().beInvitedCd(), 0.0f);
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{5, kOwn}));
    // Alone, the player was the organiser. The records in the reply now decide, and there only Lea
    // has the flag.
    EXPECT_FALSE(Team().isOrganiser());
    EXPECT_EQ(Team().organiser()->id(), 5);
}

TEST_F(TeamProxyTest, ARefusalReplyLeavesTheListAsItWasWhateverItCarries) {
    JoinTeam();
    Invited(5, "Lea");
    trace.clear();
    Team().RefuseInvite();
    EXPECT_FALSE(
        BodyOf<message::TeamAgreeJoinInRequest>(*Gateway().Last(ids::TeamAgreeJoinInRequest)).isagree());
    // isagree stays at its default of false, which makes this the reply to a refusal. Lea's record
    // is added to show that it is not taken over: the list must stay {8, 9, 77} and no Reset may
    // be raised.
    message::TeamAgreeJoinInReply reply;
    *reply.add_playerinfos() = Info(5, "Lea", true, true);
    Answer(ids::TeamAgreeJoinInRequest, ids::TeamAgreeJoinInReply, reply);
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.RefuseInvite"}));
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{8, 9, kOwn}));
    EXPECT_EQ(Team().inviter(), nullptr);
}

TEST_F(TeamProxyTest, AnUnansweredInvitationIsRefusedAtItsEndThenEveryTenSecondsUntilTheReply) {
    Invited(5, "Lea");
    // 14.5 s of the 15 s have passed. The next step brings the total to 15.2 s, past the end.
    Step(kAnswerTime - 0.5);
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 0);
    Step(0.7);  // the answer time is over: refused at once
    ASSERT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 1);
    EXPECT_FALSE(
        BodyOf<message::TeamAgreeJoinInRequest>(*Gateway().Last(ids::TeamAgreeJoinInRequest)).isagree());
    Step(9.5);  // no reply yet, but the last refusal is under 10 s old
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 1);
    // 9.5 s and 0.6 s make 10.1 s since the first refusal, so the second is due. The full 10 s
    // step after it brings the third.
    Step(0.6);
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 2);
    Step(10.0);
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 3);

    // An empty reply counts as a refusal by its default isagree. It clears the inviter, and that
    // ends the repeats.
    Answer(ids::TeamAgreeJoinInRequest, ids::TeamAgreeJoinInReply, message::TeamAgreeJoinInReply());
    EXPECT_EQ(Team().inviter(), nullptr);
    // Long enough for two more refusals at ten-second intervals, so an unchanged count shows that
    // the repeating has stopped.
    Step(25.0);
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 3);

    // A later invitation is refused at its own end.
    Invited(6, "Max");
    // Steps 0.2 s past the second invitation's own 15 s. The count goes up by one only, and the
    // request has to name Max (6) and not the earlier inviter (5).
    Step(kAnswerTime + 0.2);
    EXPECT_EQ(Gateway().Count(ids::TeamAgreeJoinInRequest), 4);
    EXPECT_EQ(
        BodyOf<message::TeamAgreeJoinInRequest>(*Gateway().Last(ids::TeamAgreeJoinInRequest)).fromplayeruid(),
        6);
}

TEST_F(TeamProxyTest, ReadyCarriesThePingReportAndMarksTheOwnRecordOnItsReply) {
    facade->RegisterProxy<app::PingProxy>(std::make_shared<app::PingProxy>(&io, clock));
    app::PingProxy::ServerList servers;
    // Two indexes with a gap between them, so that the report is seen to carry each server's own
    // index and not its position in the list.
    for (int index : {3, 5}) {
        auto* server = servers.Add();
        server->set_ip("127.0.0.1");
        server->set_isavailable(true);
        server->set_udppingport(7000);
        server->set_index(index);
    }
    facade->GetProxy<app::PingProxy>()->UpdatePingList(servers);
    JoinTeam();

    Team().Ready(true);
    const auto request =
        BodyOf<message::TeamPlayerReadyRequest>(*Gateway().Last(ids::TeamPlayerReadyRequest));
    EXPECT_TRUE(request.isready());
    // Both servers are reported although no ping has ever been made, as io is never run.
    ASSERT_EQ(request.battleserverindexandpinglist_size(), 2);
    EXPECT_EQ(request.battleserverindexandpinglist(0).index(), 3);
    EXPECT_EQ(request.battleserverindexandpinglist(1).index(), 5);
    EXPECT_FALSE(Team().mainPlayer()->isReady());  // not before the reply
    Answer(ids::TeamPlayerReadyRequest, ids::TeamPlayerReadyReply, message::TeamPlayerReadyReply());
    EXPECT_TRUE(Team().mainPlayer()->isReady());
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.ReadyReply"}));

    // A reply that never comes leaves the flag as it was.
    Team().Ready(false);
    // No answer is sent to the second request. Had Ready(false) changed the flag when it was sent,
    // the record would read not ready here.
    Step(11.0);
    EXPECT_TRUE(Team().mainPlayer()->isReady());
}

TEST_F(TeamProxyTest, LeavingEmptiesTheListWithoutAReset) {
    JoinTeam();
    Team().LeaveTeam();
    Answer(ids::TeamPlayerLeaveRequest, ids::TeamPlayerLeaveReply, message::TeamPlayerLeaveReply());
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.LeaveTeam"}));
    // The reply alone takes {8, 9, 77} down to the own record, which never leaves the list.
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{kOwn}));
    EXPECT_TRUE(Team().isOrganiser());
}

// The player is alone here, so 8, 9 and 10 are not listed: the requests go out without the target
// being in the list. Three different uids make a mixed-up target show.
TEST_F(TeamProxyTest, RequestsWithoutAReplyCarryTheirTargets) {
    Team().SendInvite(8, "gs-1");
    Team().KickOut(9);
    Team().TransferOrganizer(10);
    Team().SyncInfo();
    EXPECT_EQ(BodyOf<message::TeamInviteRequest>(*Gateway().Last(ids::TeamInviteRequest)).targetuid(), 8);
    EXPECT_EQ(BodyOf<message::TeamKickOutRequest>(*Gateway().Last(ids::TeamKickOutRequest)).playerid(), 9);
    EXPECT_EQ(BodyOf<message::TeamChangeMasterRequest>(*Gateway().Last(ids::TeamChangeMasterRequest))
                  .targetplayuid(),
              10);
    // Exactly one, so it comes from SyncInfo: neither the login in the fixture nor the other three
    // calls asked for the team.
    EXPECT_EQ(Gateway().Count(ids::TeamInfoRequest), 1);
}

TEST_F(TeamProxyTest, TheSnapshotIsFollowedByTheTeamRequestWhoseAnswerResetsTheList) {
    facade->GetProxy<app::HallInfoProxy>()->OnSyncInfo(message::SyncInfoReply());
    EXPECT_EQ(Gateway().Count(ids::TeamInfoRequest), 1);
    message::TeamInfoReply reply;
    *reply.add_playerinfos() = Info(8, "Bo", true, true);
    Answer(ids::TeamInfoRequest, ids::TeamInfoReply, reply);
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.Reset"}));
    // The answer lists only Bo, yet the own record is still there after the reset.
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{8, kOwn}));
}

TEST_F(TeamProxyTest, InvitationBroadcastsStartACountdownOnlyForTheOrganiser) {
    message::TeamInviteBroadcast invite;
    *invite.mutable_myteamplayerinfo() = Info(8, "Bo", false);
    Push(ids::TeamInviteBroadcast, invite);  // alone: the organiser
    EXPECT_FLOAT_EQ(Team().GetInviteCD(8), kAnswerTime);
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.InviteBroadcast Bo"}));
    // The same uid again replaces its row.
    *invite.mutable_myteamplayerinfo() = Info(8, "Bo2", false);
    Push(ids::TeamInviteBroadcast, invite);
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{8, kOwn}));
    EXPECT_EQ(Team().GetPlayer(8)->name(), "Bo2");

    // A refusal drops the row, toasts the name to the organiser and leaves the countdown, which
    // runs out to 0.
    *invite.mutable_myteamplayerinfo() = Info(8, "<b>Bo</b>", false);
    Push(ids::TeamInviteBroadcast, invite);
    message::TeamRefuseJoinInPushBroadcast refused;
    // The push names only a uid, so the name in the toast has to be read from the row before the
    // row is dropped.
    refused.set_playeruid(8);
    Push(ids::TeamRefuseJoinInPushBroadcast, refused);
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{kOwn}));
    EXPECT_EQ(toasts, (std::vector<std::string>{app::EscapeRichText("<b>Bo</b>") + " declined."}));
    // The line above uses EscapeRichText on its expected side and would also pass if that returned
    // the name unchanged. Finding the break shows that the name really was altered.
    EXPECT_NE(toasts[0].find(app::kRichTextBreak), std::string::npos);
    EXPECT_GT(Team().GetInviteCD(8), 0.0f);
    Step(kAnswerTime);
    // An exact 0, not a negative rest: the countdown stops at its end.
    EXPECT_EQ(Team().GetInviteCD(8), 0.0f);

    // A member who is not the organiser starts none.
    message::TeamInfoReply team;
    *team.add_playerinfos() = Info(5, "Lea", true, true);
    *team.add_playerinfos() = Info(kOwn, "Me");
    // Makes Lea the organiser in place of the own player, so the invitation that follows must add
    // its row without a countdown.
    Push(ids::TeamInfoReply, team);
    *invite.mutable_myteamplayerinfo() = Info(9, "Cy", false);
    Push(ids::TeamInviteBroadcast, invite);
    EXPECT_EQ(Team().GetInviteCD(9), 0.0f);
    EXPECT_NE(Team().GetPlayer(9), nullptr);
}

TEST_F(TeamProxyTest, PushesChangeTheListAndToastNamesEscapedInTheHallOnly) {
    JoinTeam();
    message::TeamOtherAgreeJoinIn joined;
    *joined.mutable_playerinfo() = Info(10, "<color=red>Di</color>");
    Push(ids::TeamOtherAgreeJoinIn, joined);
    message::TeamOtherReady ready;
    ready.set_playerid(8);
    ready.set_isready(true);
    Push(ids::TeamOtherReady, ready);
    EXPECT_TRUE(Team().GetPlayer(8)->isReady());
    message::TeamMemberStateChangeBroadcast offline;
    // Only the uid is set. The other fields keep their defaults, and the proxy reads that as
    // offline.
    offline.set_playeruid(9);
    Push(ids::TeamMemberStateChangeBroadcast, offline);
    EXPECT_FALSE(Team().GetPlayer(9)->isOnline());

    // The leader leaves and hands over to Bo; then Bo hands the lead back to the player.
    message::TeamOtherLeave left;
    left.set_playerid(10);
    // One push does two things, removing Di and giving Bo the lead. The trace shows a single
    // OtherLeaveTeam for it and no TransferOrganizer.
    left.set_neworganiserid(8);
    Push(ids::TeamOtherLeave, left);
    EXPECT_EQ(Team().GetPlayer(10), nullptr);
    EXPECT_TRUE(Team().GetPlayer(8)->isOrganiser());
    message::TeamChangeMasterBroadcast lead;
    lead.set_newroommasterplayuid(kOwn);
    Push(ids::TeamChangeMasterBroadcast, lead);
    EXPECT_TRUE(Team().isOrganiser());
    EXPECT_FALSE(Team().GetPlayer(8)->isOrganiser());

    message::TeamPlayerBeKickOut kicked;
    kicked.set_playerid(9);
    Push(ids::TeamPlayerBeKickOut, kicked);
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{8, kOwn}));

    // Written out by hand, with a break after each "<", so that the expected text does not depend
    // on EscapeRichText.
    const std::string escaped = std::string("<") + std::string(app::kRichTextBreak) + "color=red>Di<" +
                                std::string(app::kRichTextBreak) + "/color>";
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "Event.Team.OtherJoinIn <color=red>Di</color>", "Event.Team.OtherReady Bo",
                         "Event.Team.PlayerInfoUpdate Cy", "Event.Team.OtherLeaveTeam <color=red>Di</color>",
                         "Event.Team.TransferOrganizer Me", "Event.Team.BeKickOut Cy"}));
    // Three toasts for six pushes: joining, getting ready and going offline show none, and neither
    // does Bo's taking the lead.
    EXPECT_EQ(toasts, (std::vector<std::string>{escaped + " left.", "You lead.", "Cy was removed."}));

    // Outside the hall the list changes and no toast shows; the own kick clears every row.
    shell->inHall = false;
    toasts.clear();
    kicked.set_playerid(kOwn);
    Push(ids::TeamPlayerBeKickOut, kicked);
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{kOwn}));
    EXPECT_TRUE(toasts.empty());
    shell->inHall = true;
    // The list is already down to the own record, but the toast comes again: it depends on the
    // push and on being in the hall, not on rows being removed.
    Push(ids::TeamPlayerBeKickOut, kicked);
    EXPECT_EQ(toasts, (std::vector<std::string>{"You were removed."}));

    // The team dissolves.
    JoinTeam();
    Push(ids::TeamDismiss, message::TeamDismiss());
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Team.Dismiss"}));
    EXPECT_EQ(Uids(), (std::vector<std::int64_t>{kOwn}));
}

TEST_F(TeamProxyTest, PushesNamingAPlayerNotListedAreLoggedAndChangeNothing) {
    JoinTeam();
    message::TeamOtherReady ready;
    ready.set_playerid(42);
    ready.set_isready(true);
    message::TeamPlayerBeKickOut kicked;
    kicked.set_playerid(42);
    message::TeamRefuseJoinInPushBroadcast refused;
    refused.set_playeruid(42);
    message::TeamChangeMasterBroadcast lead;
    lead.set_newroommasterplayuid(42);
    message::TeamOtherLeave left;
    left.set_playerid(42);
    message::TeamMemberStateChangeBroadcast state;
    state.set_playeruid(42);
    // Its player record is left unset, so the broadcast names nobody to add.
    message::TeamInviteBroadcast noRecord;
    struct Case {
        int id;
        // A reference because protobuf's Message is abstract and cannot be held by value. The
        // messages above therefore have to live as long as the loop.
        const google::protobuf::Message& push;
    };
    for (const Case& c :
         {Case{ids::TeamOtherReady, ready}, Case{ids::TeamPlayerBeKickOut, kicked},
          Case{ids::TeamRefuseJoinInPushBroadcast, refused}, Case{ids::TeamChangeMasterBroadcast, lead},
          Case{ids::TeamOtherLeave, left}, Case{ids::TeamMemberStateChangeBroadcast, state},
          Case{ids::TeamInviteBroadcast, noRecord}}) {
        // Taken anew for each case, so that the check asks for exactly one new log line per push.
        const std::size_t logged = Ignored();
        Push(c.id, c.push);
        EXPECT_EQ(Ignored(), logged + 1) << c.id;
        // Checked after each push and not once at the end, so a failure names, by the id streamed
        // to it, the push that changed something.
        EXPECT_EQ(Uids(), (std::vector<std::int64_t>{8, 9, kOwn})) << c.id;
        EXPECT_TRUE(Team().isOrganiser()) << c.id;
        EXPECT_TRUE(Team().GetPlayer(8)->isOnline()) << c.id;
    }
    EXPECT_TRUE(toasts.empty());
    // No event names a record for them.
    EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace kestrow::hall
