// The loopback hall server's party over a real TCP connection: the team it answers with, alone
// or in a team of two, and the broadcasts it sends back for the requests the gateway does not
// reply to.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Team.pb.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {
namespace {

namespace ids = protocol::ids;

// Nothing moves on the connection by itself: sending, receiving and connecting are driven by
// calling OnUpdate through Pump, so each wait in these tests goes through it.
class TeamRepliesTest : public ::testing::Test {
protected:
    TeamRepliesTest()
        : connections(std::make_shared<net::ConnectionManager>()),
          network(std::make_shared<net::NetworkManager>(connections)) {
        // Has to come before Connect, which asks the server for its address and port.
        server.ServeGateway();
        network->OnInit();
        network->RegisterConnectionMsgHandler(
            net::EConnection::Account,
            net::NetworkManager::MsgHandler([this](net::NetMsgRouter&, net::NetworkMessage& msg) {
                answered.push_back(msg.msgType);
                // As gives null for other kinds, so team keeps the last team reply while answered
                // records each message in order of arrival.
                if (auto* info = msg.As<message::TeamInfoReply>()) {
                    team = *info;
                }
            }));
        network->Connect(net::EConnection::Account, server.Address(), server.Port());
        // Waits for the real TCP connection, so that a test's first request does not go out before
        // it is up.
        EXPECT_TRUE(Pump([&] { return network->IsConnected(net::EConnection::Account); }));
    }
    // Closed here while answered and team, which the handler writes to, still exist. As later
    // members they are destroyed before network and connections.
    ~TeamRepliesTest() override { connections->OnDestroy(); }

    bool Pump(const std::function<bool()>& done) {
        return PumpUntil([this] { connections->OnUpdate(); }, done);
    }
    // The kinds that came back for one request.
    std::vector<int> Ask(int request, const google::protobuf::Message& body) {
        // Without this, the answer to the previous request would end the wait at once and be
        // returned for this one.
        answered.clear();
        network->SendMsg(net::EConnection::Account, request, body);
        EXPECT_TRUE(Pump([&] { return !answered.empty(); })) << request;
        return answered;
    }

    HallTestServer server;
    std::shared_ptr<net::ConnectionManager> connections;
    std::shared_ptr<net::NetworkManager> network;
    std::vector<int> answered;
    message::TeamInfoReply team;
};

TEST_F(TeamRepliesTest, ThePlayerIsAloneUnlessInATeamOfTwo) {
    EXPECT_EQ(Ask(ids::TeamInfoRequest, message::TeamInfoRequest()), std::vector<int>{ids::TeamInfoReply});
    // A team that was never filled has size 0 too. The check above, that a TeamInfoReply did
    // arrive, gives this one its meaning.
    EXPECT_EQ(team.playerinfos_size(), 0);

    server.ServeTeamRequests(true);
    Ask(ids::TeamInfoRequest, message::TeamInfoRequest());
    // Must stop the test on failure, since the records are read by index below.
    ASSERT_EQ(team.playerinfos_size(), 2);
    EXPECT_TRUE(team.playerinfos(0).isorganiser());
    EXPECT_EQ(team.playerinfos(1).playerid(), HallTestServer::kTeamMate);
    EXPECT_TRUE(team.playerinfos(1).isjoin());
    EXPECT_TRUE(server.Unhandled().empty());
}

TEST_F(TeamRepliesTest, EveryTeamRequestIsAnsweredByItsReplyOrBroadcast) {
    message::TeamInviteRequest invite;
    invite.set_targetuid(8);
    message::TeamAgreeJoinInRequest agree;
    agree.set_isagree(true);
    agree.set_fromplayeruid(5);
    message::TeamKickOutRequest kick;
    kick.set_playerid(8);
    message::TeamChangeMasterRequest lead;
    lead.set_targetplayuid(8);
    const message::TeamPlayerReadyRequest ready;
    const message::TeamPlayerLeaveRequest leave;
    // The bodies are held by reference, so the messages above must outlive the loop.
    struct Case {
        int request;
        const google::protobuf::Message& body;
        int answer;
    };
    // Agreeing, getting ready and leaving bring a reply of their own. Inviting, kicking and
    // handing over the lead are answered by the broadcast that a team member would see.
    for (const Case& c : {Case{ids::TeamInviteRequest, invite, ids::TeamInviteBroadcast},
                          Case{ids::TeamAgreeJoinInRequest, agree, ids::TeamAgreeJoinInReply},
                          Case{ids::TeamPlayerReadyRequest, ready, ids::TeamPlayerReadyReply},
                          Case{ids::TeamPlayerLeaveRequest, leave, ids::TeamPlayerLeaveReply},
                          Case{ids::TeamKickOutRequest, kick, ids::TeamPlayerBeKickOut},
                          Case{ids::TeamChangeMasterRequest, lead, ids::TeamChangeMasterBroadcast}}) {
        // Compares with a list of one, so a second message arriving together with the expected one
        // fails the case as well.
        EXPECT_EQ(Ask(c.request, c.body), std::vector<int>{c.answer}) << c.request;
    }
    EXPECT_TRUE(server.Unhandled().empty());
}

}  // namespace
}  // namespace kestrow::testing
