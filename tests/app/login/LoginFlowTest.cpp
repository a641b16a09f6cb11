// The gateway session on the manual clock: the login road to the hall state, gateways tried in
// turn, the reconnect window and its boxes, resumption, kick-out, refused logins and the sender
// role id of the envelopes.
#include <gtest/gtest.h>

#include "AccountLoginReply.pb.h"
#include "Common.pb.h"
#include "KickOutPlayerReply.pb.h"
#include "SyncInfo.pb.h"
#include "app/net/PingProxy.h"
#include "shell/HallStates.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;
using event::EMessageBoxResult;
using event::EMessageBoxStyle;
using event::MessageBoxResult;
using net::EConnection;

// Plays the server's side of a gateway session: the account login hands over addresses, the login
// proxy connects and sends the player login, and scripted replies, losses and refusals then lead
// to the hall, the reconnect window or a box. LogIn comes before AnswerSnapshot, because the
// snapshot request to be answered follows the player login. Boxes and sent messages pile up in the
// rig, so tests that loop over one rig clear the boxes and compare message counts as differences.
// Time passes only through Step, in frames of 0.1 s.
class LoginFlowTest : public ::testing::Test, protected testing::LoginRig {
protected:
    // Logs in through one gateway up to the answered player login.
    void LogIn(std::int64_t uid) {
        // One frame lets the connection come up and the player login go out; AnswerPlayerLogin
        // needs that request in the log and runs a frame of its own after replying.
        AccountLoginSucceeded({"10.0.0.1:7001"}, uid);
        Step(0.1);
        AnswerPlayerLogin(uid);
    }
    void AnswerSnapshot() {
        const auto request = Gateway().Last(ids::SyncInfoRequest);
        ASSERT_TRUE(request.has_value());
        // An account that owns its hero, so that no profession choice comes first.
        message::SyncInfoReply reply;
        reply.mutable_battlebuildinfo()->set_professionid(1);
        reply.add_professioninfo()->set_professionid(1);
        Gateway().Send(ids::SyncInfoReply, request->requestId, reply);
        Step(0.1);
    }
    bool BoxTitled(const std::string& title) const {
        for (const auto& box : boxes) {
            if (box.title == title) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LoginFlowTest, TheLoginRoadEndsInTheHallState) {
    Manager().ChangeGameState<LoginState>();
    LogIn(9001);

    const auto login = Gateway().Last(ids::PlayerLoginRequest);
    ASSERT_TRUE(login.has_value());
    message::PlayerLoginRequest request;
    ASSERT_TRUE(request.ParseFromString(login->body));
    EXPECT_EQ(request.sessionid(), "session-1");
    EXPECT_EQ(request.playeruid(), 9001);
    // 0 marks the proxy's first login; a later one carries 1, as the test with two accounts shows.
    EXPECT_EQ(request.eventtype(), 0);
    EXPECT_FALSE(request.uuid().empty());

    // The reply's uid goes into every later envelope; the HTTP addresses are asked for.
    const auto urls = Gateway().Last(ids::HttpServerUrlRequest);
    ASSERT_TRUE(urls.has_value());
    EXPECT_EQ(urls->senderRoleId, 9001);
    const auto sync = Gateway().Last(ids::SyncInfoRequest);
    ASSERT_TRUE(sync.has_value()) << "the login state asks for the snapshot after the player login";
    EXPECT_EQ(sync->senderRoleId, 9001);

    AnswerSnapshot();
    Step(0.6);  // the hall scene's load takes its frames too
    EXPECT_NE(dynamic_cast<MainUIState*>(Manager().currentGameState()), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LoginFlowTest, UnreachableGatewaysAreTriedInTurnThenTheWindowRetriesTheLastOne) {
    auto& gateway = Gateway();
    // Matched as the whole "ip:port" text, so a different port would count as reachable.
    gateway.unreachable = {"10.0.0.1:1", "10.0.0.2:2", "10.0.0.3:3"};
    AccountLoginSucceeded({"10.0.0.1:1", "10.0.0.2:2", "10.0.0.3:3"}, 1);
    // Stops at the fourth attempt and after 2 s at the latest, well inside the window, so that the
    // failure box can still be shown to be absent.
    for (int i = 0; i < 20 && gateway.attempts.size() < 4; ++i) {
        Step(0.1);
    }
    EXPECT_EQ(gateway.attempts,
              (std::vector<std::string>{"10.0.0.1:1", "10.0.0.2:2", "10.0.0.3:3", "10.0.0.3:3"}));
    // The index went 0, 1, 2 and back to 0, yet the fourth attempt above is again the third
    // address: the window retries the address last tried, not the one the index points to.
    EXPECT_EQ(Login().currentServerIndex(), 0) << "the third failure wraps the index";
    EXPECT_TRUE(BoxTitled("MSGBOX_RECONNECTING"));
    EXPECT_FALSE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED"));

    Step(10.5);
    EXPECT_TRUE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED"));
    // The rig answers the reconnect box with an id and a generation and records a hide only if the
    // generation matches. One entry means that the proxy kept both and closed its box once.
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), kReconnectBoxId), 1);
}

// An address no connection accepts closes without a loss notice, so trying it would leave the
// login waiting for ever: such entries are skipped and counted, and only a list of nothing else
// ends in the failure box.
TEST(LoginGatewayListTest, UnusableEntriesAreSkippedAndCounted) {
    struct Case {
        const char* what;
        std::vector<std::string> gateways;
        std::set<std::string> unreachable;
        std::vector<std::string> attempts;
        // Refused and skipped entries count alike: one refusal and one unusable port make 2 in the
        // last case.
        int failed;
        bool failureBox;
        bool playerLogin;
    };
    // An address of one blank is as unusable as none, and 65536 is the first port past the range.
    // In the last case the window goes back to the address that was really tried, hence the same
    // attempt twice.
    const std::vector<Case> cases = {
        {"port 0 first", {"10.0.0.1:0", "10.0.0.2:7002"}, {}, {"10.0.0.2:7002"}, 1, false, true},
        {"empty address and a port above 65535",
         {" :7001", "10.0.0.2:70000", "10.0.0.3:7003"},
         {},
         {"10.0.0.3:7003"},
         2,
         false,
         true},
        {"nothing usable", {"10.0.0.1:0", ":7001", "10.0.0.3:65536"}, {}, {}, 3, true, false},
        {"a refusal, then only an unusable entry: the reconnect window",
         {"10.0.0.1:7001", "10.0.0.2:-1"},
         {"10.0.0.1:7001"},
         {"10.0.0.1:7001", "10.0.0.1:7001"},
         2,
         false,
         false},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, since attempts, boxes and the failure count would otherwise
        // carry over; this is why the test has no fixture.
        testing::LoginRig rig;
        rig.Gateway().unreachable = c.unreachable;
        rig.AccountLoginSucceeded(c.gateways, 1);
        int frames = 0;
        // Runs at least one frame, which the case without any expected attempt needs: its
        // condition, 0 < 0, is false from the start. The others get ten frames at most.
        do {
            rig.Step(0.1);
        } while (rig.Gateway().attempts.size() < c.attempts.size() && ++frames < 10);
        EXPECT_EQ(rig.Gateway().attempts, c.attempts) << c.what;
        EXPECT_EQ(rig.Login().failedGatewayAttempts(), c.failed) << c.what;
        const bool failureBox = std::any_of(rig.boxes.begin(), rig.boxes.end(), [](const auto& box) {
            return box.title == "MSGBOX_TITLE_RECONNECT_FAILED";
        });
        EXPECT_EQ(failureBox, c.failureBox) << c.what;
        EXPECT_EQ(rig.Gateway().Last(ids::PlayerLoginRequest).has_value(), c.playerLogin) << c.what;
    }
}

TEST_F(LoginFlowTest, ALossSoonAfterResumingReturnsToLoginWithoutABox) {
    struct Case {
        // The limit for a silent return lies between the two values: 1.5 s after resuming gives no
        // box, 3 s does.
        double secondsAfterResume;
        bool box;
    };
    for (const Case c : {Case{1.5, false}, Case{3.0, true}}) {
        boxes.clear();
        Manager().ChangeGameState<LoginState>(true);
        LogIn(5);
        facade->SendEvent(event::names::Application::RESUME);
        Step(c.secondsAfterResume);
        // Set before the loss, so that every reconnect attempt fails and the window runs out.
        Gateway().unreachable = {"10.0.0.1:7001"};
        Gateway().Lose(net::EConnectionError::ReceiveFailed);
        Step(11);
        EXPECT_EQ(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED"), c.box) << c.secondsAfterResume;
        if (!c.box) {
            EXPECT_TRUE(Login().loginSessionId().empty()) << "returned to login";
            EXPECT_NE(dynamic_cast<LoginState*>(Manager().currentGameState()), nullptr);
        }
        // Reachable again, or the next pass could not log in.
        Gateway().unreachable.clear();
    }
}

TEST_F(LoginFlowTest, ASessionIsResumedAfterAShortLossOrRefused) {
    // 1 is a resumed session, 0 a refused one.
    for (int code : {1, 0}) {
        boxes.clear();
        LogIn(5);
        // Taken after the login, which may have asked for a snapshot itself; only what the
        // resumption adds is of interest.
        const int snapshots = Gateway().Count(ids::SyncInfoRequest);
        Gateway().Lose(net::EConnectionError::ReceiveFailed);
        Step(0.2);
        const auto resume = Gateway().Last(ids::CSP_ReconnectGateWay);
        ASSERT_TRUE(resume.has_value());
        message::CSP_ReconnectGateWay sent;
        ASSERT_TRUE(sent.ParseFromString(resume->body));
        EXPECT_EQ(sent.serversessionid(), "session-1");
        EXPECT_EQ(Login().reconnectCount(), 0) << "a connect closes the window";

        message::SCP_ReconnectGateWay reply;
        // A zero is protobuf's default and is not written, so the refusal arrives as an empty body
        // and must not pass for a success.
        reply.set_responsecode(code);
        Gateway().Send(ids::SCP_ReconnectGateWay, resume->requestId, reply);
        Step(0.1);
        EXPECT_GE(hideAll, 1);
        if (code == 1) {
            EXPECT_EQ(Gateway().Count(ids::SyncInfoRequest), snapshots + 1) << "the hall is asked for again";
            EXPECT_FALSE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED"));
        } else {
            EXPECT_TRUE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED")) << "0, the empty body, is a refusal";
        }
    }
}

// The window runs from the loss, whatever comes within it: a resumption sent late in it and never
// answered does not stretch it by its own time-out, and the given-up wait shows nothing more.
TEST_F(LoginFlowTest, AResumptionNobodyAnswersEndsWithTheWindowOnItsOwnClock) {
    LogIn(5);
    Gateway().unreachable = {"10.0.0.1:7001"};
    Gateway().Lose(net::EConnectionError::ReceiveFailed);
    // Six seconds of failed attempts; the address then opens for one more, so the resumption
    // leaves between 6 and 7 s after the loss.
    Step(6);
    EXPECT_TRUE(Login().reconnectWindowOpen());
    Gateway().unreachable.clear();
    Step(1);
    ASSERT_TRUE(Gateway().Last(ids::CSP_ReconnectGateWay).has_value()) << "the resumption went out late";
    // Seven seconds are gone, so this stops half a second before the window's end and the next
    // step half a second after it. A wait counted from the resumption would end later and show no
    // box there.
    Step(LoginProxy::hallReconnectTimeout - 7 - 0.5);
    EXPECT_FALSE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED"));
    Step(1);
    EXPECT_TRUE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED")) << "the window's end, not the request's";
    EXPECT_FALSE(Login().reconnectWindowOpen());
    const std::size_t shown = boxes.size();
    // Long enough for the resumption's own time-out to pass, had it been left running.
    Step(LoginProxy::kLoginTimeout);
    EXPECT_EQ(boxes.size(), shown) << "the abandoned resumption has no time-out of its own left";
}

// Where the profession-choice state stands: only the return it is asked for is recorded.
struct ChoosingStandIn final : AbstractState {
    void Enter(std::span<const std::any>) override {}
    void ReturnToLogin() override { ++returns; }
    std::optional<GameStateId> Id() const override { return GameStateId::ChooseProfession; }
    int returns = 0;
};

TEST_F(LoginFlowTest, ASessionResumedInTheProfessionChoiceReturnsToLoginOnceTheChoiceIsMade) {
    struct Case {
        bool made;
        int returns;    // silent returns to the login state
        int snapshots;  // snapshots asked for again
    };
    // Exactly one of the two happens: with the choice made, one return and no snapshot; without
    // it, one snapshot and no return.
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        boxes.clear();
        // Copied into the callback, because the proxy keeps it after this pass's case is gone.
        Login().SetProfessionChoiceMade([made = c.made] { return made; });
        LogIn(5);
        Manager().ChangeGameState<ChoosingStandIn>();
        auto* state = dynamic_cast<ChoosingStandIn*>(Manager().currentGameState());
        ASSERT_NE(state, nullptr);
        // Zeroed just before the loss, so that only a return caused by the resumption counts.
        state->returns = 0;
        const int snapshots = Gateway().Count(ids::SyncInfoRequest);
        Gateway().Lose(net::EConnectionError::ReceiveFailed);
        Step(0.2);
        const auto resume = Gateway().Last(ids::CSP_ReconnectGateWay);
        ASSERT_TRUE(resume.has_value());
        message::SCP_ReconnectGateWay reply;
        reply.set_responsecode(LoginProxy::kSessionResumed);
        Gateway().Send(ids::SCP_ReconnectGateWay, resume->requestId, reply);
        Step(0.1);
        EXPECT_EQ(state->returns, c.returns) << "made: " << c.made;
        EXPECT_EQ(Gateway().Count(ids::SyncInfoRequest), snapshots + c.snapshots) << "made: " << c.made;
        EXPECT_FALSE(BoxTitled("MSGBOX_TITLE_RECONNECT_FAILED")) << "made: " << c.made;
        Manager().ChangeGameState<::kestrow::testing::IdleState>();
    }
}

TEST_F(LoginFlowTest, AKickOutClosesEveryConnectionStopsThePingsAndItsBoxQuits) {
    LogIn(5);
    // The rig does not register this proxy, so the test does it before asking for the pings.
    facade->RegisterProxy<PingProxy>(std::make_shared<PingProxy>());
    auto* pings = facade->GetProxy<PingProxy>();
    PingProxy::ServerList servers;
    for (const char* name : {"EN", "US"}) {
        auto* server = servers.Add();
        server->set_name(name);
        server->set_ip("127.0.0.1");
        server->set_isavailable(true);
        server->set_udppingport(9);
    }
    pings->UpdatePingList(servers);
    ASSERT_EQ(pings->GetPingList().size(), 2u);
    // Checked beforehand, since finding the pings disabled after the kick-out would otherwise
    // prove nothing.
    ASSERT_TRUE(pings->GetPingList()[0]->enabled());

    message::KickOutPlayerReply kick;
    // Id 0 makes this a push: the server kicks without having been asked.
    Gateway().Send(ids::KickOutPlayerReply, 0, kick);
    Step(0.1);
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
    for (const auto& item : pings->GetPingList()) {
        EXPECT_FALSE(item->enabled());
        EXPECT_FALSE(item->data().has_value());
    }
    ASSERT_TRUE(BoxTitled("MSGBOX_PLAYER_BE_KICKED_OUT_TITLE"));
    EXPECT_EQ(boxes.back().style, EMessageBoxStyle::OK);
    EXPECT_TRUE(boxes.back().endsRun);
    // Showing the box must not quit by itself; only its answer does.
    EXPECT_FALSE(engine::Application::isQuitRequested());
    boxes.back().callback(MessageBoxResult(1, EMessageBoxResult::OK));
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(LoginFlowTest, ARefusedPlayerLoginIsShownOnceAndOffersTheWayBack) {
    // The row's id, 27, is the result the refusal below carries, and its second column is the text
    // expected in the box. It has to be loaded before the refusal arrives.
    LoadStatusRows(R"([27, "ACCOUNT_SESSION_INVALID", "TITLE_SESSION", 2, ""])");
    bus().Register(event::names::Login::SUCCEEDED,
                   framework::Callback<>([this] { trace.push_back("succeeded"); }));
    Manager().ChangeGameState<LoginState>();
    AccountLoginSucceeded({"10.0.0.1:7001"}, 77);
    Step(0.1);
    // This frame holds no message, only the request's id and the status, so the id alone ties it
    // to the player login.
    Gateway().Refuse(Gateway().Last(ids::PlayerLoginRequest).value().requestId, 27);
    Step(12);  // past the login's time-out

    int statusBoxes = 0;
    for (const auto& box : boxes) {
        statusBoxes += box.message == "ACCOUNT_SESSION_INVALID" ? 1 : 0;
        EXPECT_NE(box.message, "MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT") << "the status ended the wait";
    }
    EXPECT_EQ(statusBoxes, 1);
    EXPECT_TRUE(trace.empty());
    ASSERT_TRUE(BoxTitled("MSGBOX_TITLE_LOGIN_FAILED"));
    EXPECT_EQ(boxes.back().okText, "MSGBOX_BTN_RECONNECT");
    EXPECT_TRUE(boxes.back().endsRun);
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway)) << "a refused player login closes the gateway";
    boxes.back().callback(MessageBoxResult(1, EMessageBoxResult::OK));
    // OK here goes back to login and drops the session, where a result in the login reply quits
    // the run instead.
    EXPECT_TRUE(Login().loginSessionId().empty());
    EXPECT_FALSE(engine::Application::isQuitRequested());
}

TEST_F(LoginFlowTest, ALoginReplyWithAResultQuitsOnAnyAnswerAndSetsNoRoleId) {
    AccountLoginSucceeded({"10.0.0.1:7001"}, 77);
    Step(0.1);
    // The refusal sits in the reply's own result this time, not in the frame's status, so no table
    // row is needed and the box shows the bare number.
    AnswerPlayerLogin(77, 3);
    ASSERT_TRUE(BoxTitled("MSGBOX_TITLE_LOGIN_FAILED"));
    EXPECT_EQ(boxes.back().message, "3");
    EXPECT_EQ(boxes.back().type, event::EMessageBoxType::Image);
    EXPECT_TRUE(boxes.back().endsRun);
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway)) << "a refused player login closes the gateway";
    // A successful login asks for these addresses, so a count of 0 shows that the refused reply
    // went no further.
    EXPECT_EQ(Gateway().Count(ids::HttpServerUrlRequest), 0);
    // Close is the answer used here, so dismissing the box quits as well.
    boxes.back().callback(MessageBoxResult(1, EMessageBoxResult::Close));
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(LoginFlowTest, NoLoginReplyShowsTheTimeOutBoxWhoseOkReturnsToLogin) {
    AccountLoginSucceeded({"10.0.0.1:7001"}, 77);
    // The player login is left unanswered past its time-out.
    Step(11);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().message, "MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT");
    EXPECT_EQ(boxes.back().okText, "MSGBOX_BTN_RECONNECT");
    boxes.back().callback(MessageBoxResult(1, EMessageBoxResult::OK));
    EXPECT_FALSE(engine::Application::isQuitRequested());
}

TEST_F(LoginFlowTest, TheNextAccountNeverCarriesThePreviousUid) {
    Manager().ChangeGameState<LoginState>();
    LogIn(1111);
    Login().ReturnToLogin();
    Step(0.2);
    AccountLoginSucceeded({"10.0.0.1:7001"}, 2222, "session-2");
    Step(0.1);
    const auto second = Gateway().Last(ids::PlayerLoginRequest);
    ASSERT_TRUE(second.has_value());
    // This request leaves before any reply has named the second uid, so a role id kept from the
    // first account would show up here.
    EXPECT_NE(second->senderRoleId, 1111);
    message::PlayerLoginRequest request;
    ASSERT_TRUE(request.ParseFromString(second->body));
    EXPECT_EQ(request.eventtype(), 1) << "every later login of the proxy";
    EXPECT_EQ(request.sessionid(), "session-2");
    AnswerPlayerLogin(2222);
    EXPECT_EQ(Gateway().Last(ids::SyncInfoRequest).value().senderRoleId, 2222);
}

TEST_F(LoginFlowTest, TheAnnouncementsAreAskedForOnTheHttpAddress) {
    message::HttpServerUrlReply urls;
    Gateway();  // made by the rig
    LogIn(5);
    urls.set_activityserverurl("");
    Gateway().Send(ids::HttpServerUrlReply, 0, urls);
    Step(0.1);
    // A reply without an address must not open a connection.
    EXPECT_TRUE(Connection(EConnection::HTTP).attempts.empty());

    urls.set_activityserverurl("http://127.0.0.1:8080/notice");
    Gateway().Send(ids::HttpServerUrlReply, 0, urls);
    Step(0.2);
    // The rig records address and port joined by a colon: the URL is passed whole as the address,
    // with -1 in place of a port.
    EXPECT_EQ(Connection(EConnection::HTTP).attempts,
              (std::vector<std::string>{"http://127.0.0.1:8080/notice:-1"}));
    EXPECT_EQ(Connection(EConnection::HTTP).Count(ids::AnnouncementRequest), 1);
}

}  // namespace
}  // namespace kestrow::app
