// The loopback hall server as the client's connections see it: the login replies its scripts
// give, over a real TCP connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "Chat.pb.h"
#include "DailyMission.pb.h"
#include "Friend.pb.h"
#include "Legion.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "Season.pb.h"
#include "engine/FileBytes.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {
namespace {

using namespace std::chrono_literals;

// Drives a hall server in the same process over real TCP, with a client's network manager on the
// other end, and checks what comes back. Nothing here waits on a bare sleep: a test sends a
// request, then turns the client's OnUpdate through a pump until its condition holds or the time
// runs out. Handlers copy replies into plain containers, which the tests then read. The fixture
// holds one connected client for the login and gateway tests; the session tests further down build
// their own clients, and the battle result tests call the server directly with no client at all.
class HallTestServerTest : public ::testing::Test {
protected:
    // The reply handler is registered before Connect, so no login reply can arrive without a
    // handler. The constructor returns only once the link is up or the wait has run out, so test
    // bodies can send straight away.
    HallTestServerTest()
        : connections(std::make_shared<net::ConnectionManager>()),
          network(std::make_shared<net::NetworkManager>(connections)) {
        network->OnInit();
        network->RegisterHandler(
            net::EConnection::Account, protocol::ids::AccountLoginReply,
            net::NetworkManager::MsgHandler([this](net::NetMsgRouter&, net::NetworkMessage& msg) {
                if (auto* reply = msg.As<message::AccountLoginReply>()) {
                    // The reply is copied, because the tests index into replies long after the
                    // handler has returned.
                    replies.push_back(*reply);
                }
            }));
        network->Connect(net::EConnection::Account, server.Address(), server.Port());
        // EXPECT rather than ASSERT: gtest's ASSERT macros return from the function, which a
        // constructor does not allow. If the connection fails, the failure is recorded here.
        EXPECT_TRUE(Pump([&] { return network->IsConnected(net::EConnection::Account); }));
    }
    // Runs before the members are destroyed, so the connections are shut down while the server,
    // the network manager and the replies the handler writes to still exist.
    ~HallTestServerTest() override { connections->OnDestroy(); }

    // Turns only the client's side. Returns true as soon as done holds and false when the timeout
    // passes first, which is what the test for silence relies on.
    bool Pump(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWaitGuard) {
        return PumpUntil([this] { connections->OnUpdate(); }, done, timeout);
    }
    // Only sends; the caller pumps for the reply. Several calls in a row put several requests on
    // the one connection.
    void Login(const std::string& uuid, const std::string& socialUUID = {},
               message::AccountType type = message::ANONYMOUS) {
        message::AccountLoginRequest request;
        request.set_uuid(uuid);
        request.set_socialuuid(socialUUID);
        request.set_accounttype(type);
        network->SendMsg(net::EConnection::Account, protocol::ids::AccountLoginRequest, request);
    }

    // Declared first, so it is built before the client's parts and destroyed after them. The order
    // of the next two matters as well: the network manager is constructed from connections.
    HallTestServer server;
    std::shared_ptr<net::ConnectionManager> connections;
    std::shared_ptr<net::NetworkManager> network;
    std::vector<message::AccountLoginReply> replies;
};

TEST_F(HallTestServerTest, LoginsAreKnownByTheirIdentityAndGetTheServerAsGateway) {
    Login("device-a");
    Login("device-b", "social-7", message::FACEBOOK);
    Login("device-c");
    Login("device-a");
    // Must stop the test when it fails, since the lines below index replies 0 to 3.
    ASSERT_TRUE(Pump([&] { return replies.size() == 4; }));

    // Ids are handed out from 1001 in the order new identities appear: device-a gets 1001,
    // device-b 1002, device-c 1003. The fourth login is device-a again and gets 1001 back, not
    // 1004.
    EXPECT_EQ(replies[0].playeruid(), 1001);
    EXPECT_EQ(replies[1].playeruid(), 1002);
    EXPECT_EQ(replies[1].accounttype(), message::FACEBOOK);
    EXPECT_EQ(replies[2].playeruid(), 1003);
    EXPECT_EQ(replies[3].playeruid(), 1001);
    ASSERT_EQ(replies[0].gatewayserver_size(), 1);
    EXPECT_EQ(replies[0].gatewayserver(0).ip(), "127.0.0.1");
    EXPECT_EQ(replies[0].gatewayserver(0).port(), server.Port());
    // The requests are kept in order of arrival, so index 1 is device-b's, the one login with a
    // social id.
    EXPECT_EQ(server.LoginRequests().at(1).socialuuid(), "social-7");
    // The run's report reads the ids the client sent and received from this line.
    const std::string counts = server.IdCounts();
    // The text searched for includes the words before the id, so the login request has to be the
    // first id listed as received, with all four logins counted. The reply is held to the same on
    // the sending side.
    EXPECT_NE(counts.find("ids in " + std::to_string(protocol::ids::AccountLoginRequest) + "x4"),
              std::string::npos)
        << counts;
    EXPECT_NE(counts.find("; out " + std::to_string(protocol::ids::AccountLoginReply) + "x4"),
              std::string::npos)
        << counts;
}

TEST_F(HallTestServerTest, ScriptsRedirectRefuseOrStaySilent) {
    // Each script replaces the one before it, while replies keeps growing. That is why the same
    // device logs in every time and the expected size goes up by one at each step.
    server.RedirectLogins({"127.0.0.1", 4242});
    Login("d");
    ASSERT_TRUE(Pump([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0].loginserver().port(), 4242);
    // A redirect names a login server and leaves the gateway list empty.
    EXPECT_EQ(replies[0].gatewayserver_size(), 0);

    server.RefuseLogins(-3);
    Login("d");
    ASSERT_TRUE(Pump([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies[1].retcode(), -3);

    // The empty gateway list is given explicitly. The login is still answered, with the script's
    // code 2 and no gateway.
    server.AcceptLogins({.retCode = 2, .gateways = std::vector<HallTestServer::Endpoint>{}});
    Login("d");
    ASSERT_TRUE(Pump([&] { return replies.size() == 3; }));
    EXPECT_EQ(replies[2].retcode(), 2);
    EXPECT_EQ(replies[2].gatewayserver_size(), 0);

    server.IgnoreLogins();
    Login("d");
    // Waits until the server has received the fourth login, counting the three answered ones.
    // Without this, the quiet spell checked next could just mean that the request had not arrived
    // yet.
    ASSERT_TRUE(server.WaitForLogins(4));
    // Proving silence takes the whole timeout when the test passes, so a short one is given in
    // place of the default guard.
    EXPECT_FALSE(Pump([&] { return replies.size() > 3; }, 200ms));
}

// The sample announcement names the endpoint's own picture, which the endpoint serves.
// The run command's snapshot forms that leave parts out, now or after a player's first snapshot.
TEST(HallTestServerSnapshotFormTest, PartsLeftOutByTheirSchemaNamesAndUnknownOnesRefused) {
    // The form is a snapshot's name, a colon, a keyword and a comma-separated list of parts. With
    // "without", the parts are already gone from the parsed snapshot and nothing is put off until
    // later.
    const auto now = HallTestServer::ParseSnapshotForm("hall:without=dailyMissions,metalLimit");
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->name, "hall");
    EXPECT_FALSE(now->snapshot.has_dailymissions());
    EXPECT_FALSE(now->snapshot.has_metallimit());
    EXPECT_TRUE(now->snapshot.has_loginbonusinfo());
    EXPECT_TRUE(now->laterLeftOut.empty());

    // With "later-without", the snapshot keeps its parts and the names are only noted, in the
    // order given, for the snapshots that follow the first.
    const auto later =
        HallTestServer::ParseSnapshotForm("in-team:later-without=loginBonusInfo,sevenDaysBonusInfo");
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->name, "in-team");
    EXPECT_TRUE(later->snapshot.has_loginbonusinfo()) << "the first snapshot is whole";
    EXPECT_EQ(later->laterLeftOut, (std::vector<std::string>{"loginBonusInfo", "sevenDaysBonusInfo"}));

    // One case for each way to be refused: an unknown snapshot name, an unknown part, an unknown
    // keyword, and a colon with nothing after it.
    for (const char* refused : {"nowhere", "hall:without=noSuchPart", "hall:sideways=metalLimit", "hall:"}) {
        EXPECT_FALSE(HallTestServer::ParseSnapshotForm(refused).has_value()) << refused;
    }
    // A name with no colon is a complete form by itself.
    EXPECT_TRUE(HallTestServer::ParseSnapshotForm("bare").has_value());
}

TEST(HallTestServerAnnouncementTest, TheSampleAnnouncementShowsAPictureTheEndpointServes) {
    HallTestServer server;
    server.ServeAnnouncements(HallTestServer::SampleAnnouncements());
    // Keeps everything up to and including the last slash, so that a file name can be appended to
    // get a neighbour of the announcement's address.
    const std::string base = server.AnnouncementUrl().substr(0, server.AnnouncementUrl().rfind('/') + 1);
    // The client takes scheme, host and port only, so the trailing slash is cut off again.
    httplib::Client client(base.substr(0, base.size() - 1));
    const auto posted =
        client.Post("/notice", "data=&action=&clientid=", "application/x-www-form-urlencoded");
    // The result is false when no response came at all, and its body may only be read once that is
    // ruled out.
    ASSERT_TRUE(posted);
    message::AnnouncementReply reply;
    ASSERT_TRUE(reply.ParseFromString(posted->body));
    ASSERT_EQ(reply.announcements_size(), 1);
    EXPECT_EQ(reply.announcements(0).content(), server.Announcements().announcements(0).content());
    // The tag must carry the full address on this server's own port. The space at the end of the
    // searched text makes sure the address stops right after the file name.
    EXPECT_NE(reply.announcements(0).content().find("<quad _raw=" + base + "notice.png "), std::string::npos);
    const auto picture = client.Get("/notice.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
}

TEST_F(HallTestServerTest, TheGatewayAnswersTheOwnAccountsRequestsAndReportsKindsItCannotAnswer) {
    namespace ids = protocol::ids;
    const std::string transcript = ::testing::TempDir() + "hall_server_transcript.tsv";
    // Opened before any request goes out, so the first exchange is already in the transcript when
    // it is read at the end.
    ASSERT_TRUE(server.WriteTranscript(transcript));
    server.ServeGateway();
    std::vector<int> answered;
    // Sees messages of every kind on the connection, not one kind as the handlers registered by id
    // do, so an unexpected extra message would show up in answered too.
    network->RegisterConnectionMsgHandler(
        net::EConnection::Account,
        net::NetworkManager::MsgHandler(
            [&answered](net::NetMsgRouter&, net::NetworkMessage& msg) { answered.push_back(msg.msgType); }));
    message::ChangeNameRequest rename;
    rename.set_name("Grace");
    message::ChangeBattleBuildRequest build;
    build.mutable_buildinfo()->set_professionid(2);
    message::AvatarSelectRequest avatar;
    avatar.set_id(9);
    message::PlayerLevelChestReceiveReq chest;
    chest.set_playerlevelid(2);
    struct Case {
        int request;
        // A reference, so the messages above must outlive the cases; they do, as locals of the
        // enclosing test.
        const google::protobuf::Message& body;
        int reply;
    };
    const message::BattleRecordRequest record;
    for (const Case& c : {Case{ids::ChangeNameRequest, rename, ids::ChangeNameReply},
                          Case{ids::BattleRecordRequest, record, ids::BattleRecordReply},
                          Case{ids::ChangeBattleBuildRequest, build, ids::ChangeBattleBuildReply},
                          Case{ids::AvatarSelectRequest, avatar, ids::AvatarSelectReply},
                          Case{ids::PlayerLevelChestReceiveReq, chest, ids::PlayerLevelChestReceiveRep}}) {
        // Emptied before each request, so a reply can't be credited to the wrong case. Requests go
        // one at a time for the same reason.
        answered.clear();
        network->SendMsg(net::EConnection::Account, c.request, c.body);
        EXPECT_TRUE(Pump([&] { return !answered.empty(); })) << c.request;
        // Comparing the whole list checks the kind of the reply and that nothing else had come
        // with it by then.
        EXPECT_EQ(answered, std::vector<int>{c.reply}) << c.request;
    }
    // Checked before the next request, which is meant to fill this list.
    EXPECT_TRUE(server.Unhandled().empty());

    // A kind the server has no answer for (the legion's).
    network->SendMsg(net::EConnection::Account, ids::LegionCreateRequest, message::LegionCreateRequest());
    // An unanswered kind gives the client nothing to wait for, so the wait watches the server's
    // own list instead.
    ASSERT_TRUE(Pump([&] { return !server.Unhandled().empty(); }));
    EXPECT_EQ(server.Unhandled().front().msgType, ids::LegionCreateRequest);
    const auto lines = engine::ReadFileText(transcript);
    ASSERT_TRUE(lines.has_value());
    // The tabs are part of the searched text, so direction, name and id must each match as a whole
    // field: 4003 would not be found inside 14003.
    EXPECT_NE(lines->find("\tin\tChangeNameRequest\t4003\t"), std::string::npos) << *lines;
    EXPECT_NE(lines->find("\tout\tPlayerLevelChestReceiveRep\t4231\t"), std::string::npos) << *lines;
    EXPECT_NE(lines->find("\tunhandled\tLegionCreateRequest\t4059\t"), std::string::npos) << *lines;
}

// What a claim gives is what was claimed: a hero exp milestone the chosen hero's exp, the first
// level mission its whole bundle; a chat line comes back under the name the player took.
TEST_F(HallTestServerTest, ClaimsGiveWhatWasClaimedAndChatComesBackUnderThePlayersName) {
    namespace ids = protocol::ids;
    server.ServeGateway();
    message::SeasonRankBonusReply bonus;
    message::DailyMissionReceiveRewardRep mission;
    message::ChatReply line;
    int answers = 0;
    // Keeps the latest reply of each of the three kinds the test reads. Other kinds, such as the
    // reply to the name change, are not kept but still count as an answer.
    network->RegisterConnectionMsgHandler(
        net::EConnection::Account,
        net::NetworkManager::MsgHandler([&](net::NetMsgRouter&, net::NetworkMessage& msg) {
            if (const auto* b = msg.As<message::SeasonRankBonusReply>()) {
                bonus = *b;
            } else if (const auto* m = msg.As<message::DailyMissionReceiveRewardRep>()) {
                mission = *m;
            } else if (const auto* c = msg.As<message::ChatReply>()) {
                line = *c;
            }
            ++answers;
        }));
    // Sends one request and waits for the count to pass its value before the send, so earlier
    // answers can't satisfy the wait. The result shows that something came back, not which kind;
    // the checks after each call establish that.
    const auto send = [&](int id, const google::protobuf::Message& body) {
        const int before = answers;
        network->SendMsg(net::EConnection::Account, id, body);
        return Pump([&] { return answers > before; });
    };
    message::SeasonRankBonusRequest claim;
    claim.set_seasonrankbonusid(4);
    claim.set_professionid(2);
    ASSERT_TRUE(send(ids::SeasonRankBonusRequest, claim));
    // Milestone 4 claimed for profession 2 matches the row {4, 2, 100} of kHeroExpMilestones: one
    // exp gain whose small type is the profession. Profession 1 would get 200.
    ASSERT_EQ(bonus.gains_size(), 1);
    EXPECT_EQ(bonus.gains(0).gainstype(), message::Const::Exp);
    EXPECT_EQ(bonus.gains(0).smalltype(), 2);
    EXPECT_EQ(bonus.gains(0).amount(), 100);

    message::DailyMissionReceiveRewardReq deliver;
    deliver.set_missionid(201);
    ASSERT_TRUE(send(ids::DailyMissionReceiveRewardReq, deliver));
    EXPECT_EQ(mission.missions().missionid(), 201);
    // kMissionRewards has eight rows for mission 201, and each becomes one gain. A mission without
    // rows would give a single gain of 200 funds.
    EXPECT_EQ(mission.gains_size(), 8) << "more than the reward dialog's grid holds";

    message::ChangeNameRequest rename;
    rename.set_name("Grace");
    // The name has to be changed before the chat line is sent, since the line is expected back
    // under the new name.
    ASSERT_TRUE(send(ids::ChangeNameRequest, rename));
    message::ChatRequest chat;
    chat.set_content("gg");
    chat.set_channel(message::Const::WorldChat);
    ASSERT_TRUE(send(ids::ChatRequest, chat));
    EXPECT_EQ(line.chatinfo().sender().sendername(), "Grace");
    EXPECT_EQ(line.chatinfo().content(), "gg");
    EXPECT_EQ(line.channel(), message::Const::WorldChat);
}

}  // namespace
}  // namespace kestrow::testing

namespace kestrow::testing {
namespace {

using namespace std::chrono_literals;

// One client of several at once: its own connection, what the server answered it.
struct HallSessionClient {
    // Must stay above network, whose initializer passes it on.
    std::shared_ptr<net::ConnectionManager> connections = std::make_shared<net::ConnectionManager>();
    std::shared_ptr<net::NetworkManager> network = std::make_shared<net::NetworkManager>(connections);
    std::vector<message::SyncInfoReply> snapshots;
    int kickOuts = 0;
    // Every message of these kinds in the order it came.
    std::vector<int> arrivals;
    std::vector<message::SeasonEndRewardReply> seasonEnds;

    // Registers everything before connecting, but unlike the fixture does not wait for the link.
    // The caller pumps for that, so several clients can be connecting at once.
    explicit HallSessionClient(const HallTestServer& server) {
        network->OnInit();
        network->RegisterHandler(
            net::EConnection::Account, protocol::ids::ReddotReply,
            net::NetworkManager::MsgHandler([this](net::NetMsgRouter&, net::NetworkMessage& msg) {
                if (auto* push = msg.As<message::ReddotReply>()) {
                    // Packs the push's kind and its type into one number: a push of type 3 is
                    // recorded as the message id times ten plus 3. A test can then check the order
                    // of arrival and the type with one comparison.
                    arrivals.push_back(protocol::ids::ReddotReply * 10 + push->type());
                }
            }));
        network->RegisterHandler(
            net::EConnection::Account, protocol::ids::SeasonEndRewardReply,
            net::NetworkManager::MsgHandler([this](net::NetMsgRouter&, net::NetworkMessage& msg) {
                if (auto* reply = msg.As<message::SeasonEndRewardReply>()) {
                    // Kept apart from arrivals, so a claimed reward doesn't change the sequence
                    // the tests compare.
                    seasonEnds.push_back(*reply);
                }
            }));
        network->RegisterHandler(
            net::EConnection::Account, protocol::ids::SyncInfoReply,
            net::NetworkManager::MsgHandler([this](net::NetMsgRouter&, net::NetworkMessage& msg) {
                if (auto* reply = msg.As<message::SyncInfoReply>()) {
                    snapshots.push_back(*reply);
                    arrivals.push_back(protocol::ids::SyncInfoReply);
                }
            }));
        network->RegisterHandler(net::EConnection::Account, protocol::ids::KickOutPlayerReply,
                                 net::NetworkManager::MsgHandler(
                                     [this](net::NetMsgRouter&, net::NetworkMessage&) { ++kickOuts; }));
        network->Connect(net::EConnection::Account, server.Address(), server.Port());
    }
    // Closes the connections while the containers the handlers write to are still alive.
    ~HallSessionClient() { connections->OnDestroy(); }
    // The handlers hold this object's address, so it must not be copied. With the copies deleted
    // there is no implicit move either, which is why a list of clients holds them by pointer.
    HallSessionClient(const HallSessionClient&) = delete;
    HallSessionClient& operator=(const HallSessionClient&) = delete;

    // Asks for the snapshot right behind the login, without waiting for the login's reply. Both
    // travel on one connection, so the server reads the login first.
    void LogIn(std::int64_t uid) {
        message::PlayerLoginRequest login;
        login.set_playeruid(uid);
        network->SendMsg(net::EConnection::Account, protocol::ids::PlayerLoginRequest, login);
        AskSnapshot();
    }
    void AskSnapshot() {
        network->SendMsg(net::EConnection::Account, protocol::ids::SyncInfoRequest,
                         message::SyncInfoRequest());
    }
};

// A player whose season ended while it was away hears of it with its first snapshot, once; the
// season-end reward's exp takes it a level up in the snapshots after.
TEST(HallTestServerSessionsTest, TheSeasonsEndFollowsTheFirstSnapshotAndItsExpShowsInTheLaterOnes) {
    HallTestServer server;
    server.ServeGateway(HallTestServer::NamedSnapshot("season-end"));
    // Set before the client connects, so that the login already finds the season ended. The
    // season-end reward includes exp only in this mode.
    server.EndSeasonAtLogin();
    HallSessionClient client(server);
    const auto pump = [&](const std::function<bool()>& done) {
        return PumpUntil([&] { client.connections->OnUpdate(); }, done);
    };
    ASSERT_TRUE(pump([&] { return client.network->IsConnected(net::EConnection::Account); }));
    client.LogIn(6001);
    // Two arrivals are the snapshot and the season-end push. Comparing the whole list afterwards
    // also checks that the snapshot came first.
    ASSERT_TRUE(pump([&] { return client.arrivals.size() == 2; }));
    const int seasonEnd = protocol::ids::ReddotReply * 10 + message::Const::REDDOT_TYPE_SEASON_END;
    EXPECT_EQ(client.arrivals, (std::vector<int>{protocol::ids::SyncInfoReply, seasonEnd}));
    // A copy rather than a reference: the second snapshot is appended to the same vector, which
    // may move its elements.
    const message::PlayerInfo before = client.snapshots[0].playerinfo();
    EXPECT_EQ(before.player_level(), 2);

    client.network->SendMsg(net::EConnection::Account, protocol::ids::SeasonEndRewardRequest,
                            message::SeasonEndRewardRequest());
    ASSERT_TRUE(pump([&] { return client.seasonEnds.size() == 1; }));
    const auto& gains = client.seasonEnds[0].reward().gains();
    // Searches all the gains because the reward holds funds besides the exp.
    EXPECT_TRUE(std::any_of(gains.begin(), gains.end(), [](const message::GainModel& gain) {
        return gain.gainstype() == message::Const::Exp && gain.amount() == HallTestServer::kSeasonEndExp;
    }));
    client.AskSnapshot();
    ASSERT_TRUE(pump([&] { return client.snapshots.size() == 2; }));
    const message::PlayerInfo after = client.snapshots[1].playerinfo();
    EXPECT_EQ(after.player_level(), 3);
    // The exp shown is what lies within the current level, so going up from 2 to 3 takes one
    // level's worth off the sum.
    EXPECT_EQ(after.exp_value(),
              before.exp_value() + HallTestServer::kSeasonEndExp - HallTestServer::kExpPerLevel);
    EXPECT_EQ(std::count(client.arrivals.begin(), client.arrivals.end(), seasonEnd), 1);
}

// Clients started together are all kept and each is answered as the player it logged in as; one
// dropped or kicked out leaves the others served.
TEST(HallTestServerSessionsTest, ClientsConnectedTogetherAreEachServedAsTheirOwnPlayer) {
    constexpr int kClients = 6;
    constexpr std::int64_t kFirstUid = 5001;
    HallTestServer server;
    server.ServeGateway();
    std::vector<std::unique_ptr<HallSessionClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<HallSessionClient>(server));
    }
    // Updates all the clients on every turn, whichever of them the condition is about, so none is
    // left unserved while another is waited for.
    const auto pumpAll = [&](const std::function<bool()>& done) {
        return PumpUntil(
            [&] {
                for (auto& client : clients) {
                    client->connections->OnUpdate();
                }
            },
            done);
    };
    ASSERT_TRUE(pumpAll([&] {
        return std::all_of(clients.begin(), clients.end(), [](const auto& client) {
            return client->network->IsConnected(net::EConnection::Account);
        });
    }));
    for (int i = 0; i < kClients; ++i) {
        clients[i]->LogIn(kFirstUid + i);
    }
    // True once each client but the excepted one has at least count snapshots. Passing -1 excepts
    // nobody, as the indexes start at 0.
    const auto allAnswered = [&](std::size_t count, int except) {
        for (int i = 0; i < kClients; ++i) {
            if (i != except && clients[i]->snapshots.size() < count) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(pumpAll([&] { return allAnswered(1, -1); }));
    EXPECT_EQ(server.peer().Open(), kClients);
    for (int i = 0; i < kClients; ++i) {
        // Client i logged in as 5001 + i, so an answer sent down the wrong link would show another
        // player's id here.
        EXPECT_EQ(clients[i]->snapshots.front().playerinfo().playeruid(), kFirstUid + i) << i;
    }

    const int dropped = 2;
    ASSERT_TRUE(server.Drop(kFirstUid + dropped));
    // The client may see its link closed before the server's thread has counted it gone.
    ASSERT_TRUE(pumpAll([&] {
        // Waits for both ends: the client has noticed the closed link, and the server counts five
        // links instead of six.
        return !clients[dropped]->network->IsConnected(net::EConnection::Account) &&
               server.peer().Open() == kClients - 1;
    })) << server.peer().Open()
        << " links open";
    ASSERT_TRUE(server.KickOut(kFirstUid));
    EXPECT_FALSE(server.KickOut(kFirstUid + 99)) << "nobody logged in as that player";
    // Client 0 is asked as well, although it was just kicked out, and the wait below needs its
    // second snapshot. A kick-out is therefore a message to the client and leaves its link open.
    for (int i = 0; i < kClients; ++i) {
        if (i != dropped) {
            clients[i]->AskSnapshot();
        }
    }
    ASSERT_TRUE(pumpAll([&] { return allAnswered(2, dropped) && clients[0]->kickOuts == 1; }));
    // Starts at 1 because client 0 is the one that was kicked out. The dropped client is included
    // in the first check: it must have received no kick-out either.
    for (int i = 1; i < kClients; ++i) {
        EXPECT_EQ(clients[i]->kickOuts, 0) << i;
        if (i != dropped) {
            EXPECT_EQ(clients[i]->snapshots.back().playerinfo().playeruid(), kFirstUid + i) << i;
        }
    }
}

}  // namespace
}  // namespace kestrow::testing

namespace kestrow::testing {
namespace {

// The battle's result as the hall pushes it at the room's real end: the room's account changes,
// its teams and who won, each push advancing the account from the last.
TEST(HallTestServerResultTest, TheResultCarriesTheRoomsEndAndAdvancesTheAccount) {
    HallTestServer server;
    server.PushBattleResults(0);
    const std::int64_t player = 4242;
    RoomEnd end;
    end.winTeam = 2;
    end.seconds = 61;
    end.exp = 400;
    end.fund = 70;
    end.metal = 25;
    end.cups = 3;
    // The first row uses the sample's own player id and comes back under the id the result is
    // asked for, 4242. Its second number is the team and its fourth, 5, is read back below as the
    // death count.
    end.players = {{kSampleOwnPlayerId, 1, 2, 5, 200}, {2, 2, 6, 1, 600}, {3, 1, 1, 2, 100}};
    const auto first = server.BattleResultFor(player, message::GlobalConst::SEASON_MODE, end);
    // The same end is applied a second time to show that the account adds up: funds are 70 above
    // the fixture after the first result and 140 after the second.
    const auto second = server.BattleResultFor(player, message::GlobalConst::SEASON_MODE, end);

    const message::PlayerInfo fixture = HallTestServer::SnapshotFixture().playerinfo();
    EXPECT_EQ(first.playerinfo().fund(), fixture.fund() + 70);
    EXPECT_EQ(second.playerinfo().fund(), fixture.fund() + 140);
    // No first battle bonus is added here, where ServeGateway was not called. The next test calls
    // it and gets the bonus.
    EXPECT_EQ(first.playeraddexp(), 400);
    // 400 twice crosses a level's 500 once at most from the fixture's exp.
    EXPECT_EQ(second.playerinfo().player_level() * 500 + second.playerinfo().exp_value(),
              fixture.player_level() * 500 + fixture.exp_value() + 800);
    // Funds, metal and cups are listed as gains in that order. The exp is not among them; it is
    // reported in its own field.
    ASSERT_EQ(first.gains_size(), 3);
    EXPECT_EQ(first.gains(0).amount(), 70);
    EXPECT_EQ(first.gains(1).amount(), 25);
    EXPECT_EQ(first.gains(2).amount(), 3);
    EXPECT_EQ(first.dropgains_size(), 0);
    const auto& teams = first.battleresultscore().teamscore();
    ASSERT_EQ(teams.size(), 2);
    // Teams are numbered from 1 in the room's end but indexed from 0 in the reply, so winTeam 2 is
    // teams[1].
    EXPECT_FALSE(teams[0].iswin());
    EXPECT_TRUE(teams[1].iswin());
    ASSERT_EQ(teams[0].playerscores_size(), 2);
    EXPECT_EQ(teams[0].playerscores(0).playeruid(), player);
    EXPECT_EQ(teams[0].playerscores(0).deadcount(), 5);
    // Team 1's rows have 2 and 1 in third place, which add up to the team's 3.
    EXPECT_EQ(teams[0].teambattlescore(), 3);
    // Team 2's only player has the highest last value of the three rows, 600.
    EXPECT_TRUE(teams[1].playerscores(0).ismvp());
}

// The hall pays the player's first battle a level's worth of exp more; the teaching battle is none
// of its battles.
TEST(HallTestServerResultTest, TheFirstBattleAfterTheTeachingBattleEarnsTheBonusExpOnce) {
    HallTestServer server;
    server.ServeGateway();
    server.PushBattleResults(0);
    const std::int64_t player = 4243;
    RoomEnd end;
    end.winTeam = 1;
    end.exp = 90;
    // The teaching battle comes first on purpose. It must neither earn the bonus nor use it up, so
    // the bonus still falls to the season battle after it.
    const auto teach = server.BattleResultFor(player, message::GlobalConst::TEACH_MODE, end);
    const auto first = server.BattleResultFor(player, message::GlobalConst::SEASON_MODE, end);
    const auto second = server.BattleResultFor(player, message::GlobalConst::SEASON_MODE, end);
    EXPECT_EQ(teach.playeraddexp(), 90);
    EXPECT_EQ(first.playeraddexp(), 90 + HallTestServer::kFirstBattleExp);
    EXPECT_EQ(second.playeraddexp(), 90);
    // The bonus is worth a level, so it lifts the player by one, and the battle's own 90 exp must
    // not carry it over a second.
    EXPECT_EQ(first.playerinfo().player_level(), teach.playerinfo().player_level() + 1);
}

}  // namespace
}  // namespace kestrow::testing
