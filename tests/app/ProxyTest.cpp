// The game proxy base: typed requests and their reply waits, handlers and operators that leave
// with the proxy. Frames are stepped by hand on a manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/base/Proxy.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "protocol/MessageNamespace.h"
#include "shell/Client.h"
#include "tests/net/support/FakeConnection.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::app {
namespace {

using net::EConnection;
namespace ids = protocol::ids;
using namespace std::chrono_literals;

// Nearly all the tests send this one request and wait for this one reply, so several waits can be
// open for the same reply id at once and are told apart by request id alone.
constexpr int kRequest = ids::ChangeNameRequest;
constexpr int kReply = ids::ChangeNameReply;

// Writes down how each request ended as one string, in the order the handlers ran. The tests
// compare the whole vector, so a handler called twice, or a second kind of ending for the same
// request, fails them as surely as a missing one.
class NameProxy : public Proxy {
public:
    std::vector<std::string> outcomes;

    // The three handlers capture this and run in a later frame, not inside the call, so they must
    // never run once the proxy is destroyed; the lifetime test further down holds the base class
    // to that.
    void Rename(const std::string& name, float timeout = 10.0f, bool indicator = false) {
        message::ChangeNameRequest request;
        request.set_name(name);
        SendNetworkMessage(Request<message::ChangeNameReply>{
            .serverType = EConnection::Gateway,
            .requestProto = kRequest,
            .msg = request,
            .responseProto = kReply,
            .handler =
                [this](std::shared_ptr<message::ChangeNameReply> reply) {
                    // A null reply is written as "-" instead of being dereferenced. The thread
                    // mark is added only off the proxy's own thread, so comparing with plain
                    // "reply accepted" also proves where the handler ran.
                    outcomes.push_back("reply " + (reply ? reply->name() : std::string("-")) +
                                       (std::this_thread::get_id() == m_main ? "" : " off main thread"));
                },
            .showTimeout = indicator,
            .timeout = timeout,
            .timeOutHandler = [this] { outcomes.push_back("timeout"); },
            .refusalHandler = [this](int code) { outcomes.push_back("refused " + std::to_string(code)); }});
    }

    // Takes the overload whose wrapper object carries the body and both ids. It passes no refusal
    // handler and records no thread mark, so a good reply reads the same as one from Rename.
    void RenameWrapped(const std::string& name) {
        auto request = std::make_shared<message::ChangeNameRequest>();
        request->set_name(name);
        const net::MessageRequestObject wrapper(request, kRequest, kReply);
        SendNetworkMessage<message::ChangeNameReply>(
            EConnection::Gateway, wrapper,
            [this](std::shared_ptr<message::ChangeNameReply> reply) {
                outcomes.push_back("reply " + (reply ? reply->name() : std::string("-")));
            },
            false, 10.0f, [this] { outcomes.push_back("timeout"); });
    }

    // Exposed for the lifetime test.
    using Proxy::RegisterNetworkHandler;
    using Proxy::RegisterNetworkOperator;

private:
    // Set when the proxy is constructed. This works as a main-thread mark because the fixture
    // constructs the proxy on the same thread that later steps the frames.
    std::thread::id m_main = std::this_thread::get_id();
};

// Counts the calls instead of drawing anything. Show hands out 1, 2, 3 and so on as tokens, and
// Hide does not check which token comes back.
struct FakeIndicator : net::INetworkWaitIndicator {
    int shown = 0;
    int hidden = 0;
    int hiddenByTimeout = 0;
    // Set by the test by hand; Show and Hide leave it alone. That lets a test hold the indicator
    // up for as long as it likes, whatever the waits do.
    bool showing = false;
    Token Show(float) override { return static_cast<Token>(++shown); }
    // A hide caused by a time-out raises both counters, so hiddenByTimeout is a part of hidden and
    // not a separate tally.
    void Hide(Token, bool isTimeout) override {
        ++hidden;
        hiddenByTimeout += isTimeout ? 1 : 0;
    }
    bool IsShowing() const override { return showing; }
};

class ProxyTest : public ::testing::Test {
protected:
    // Runs after every member below has been initialised, so client, facade and network are ready
    // here. The proxy is fetched back from the registry, which holds the owning pointer.
    ProxyTest() {
        network->SetWaitIndicator(indicator);
        facade->RegisterProxy<NameProxy>(std::make_shared<NameProxy>());
        proxy = facade->GetProxy<NameProxy>();
    }
    // Static because it is called from a member initialiser, while the fixture is still being
    // built, and so it cannot lean on members that do not exist yet.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        return config;
    }

    // Gateway over real TCP to a peer that answers every rename with "accepted".
    bool ConnectOverTcp(testing::LoopbackPeer& peer) {
        // The peer learns its answer before the connection is opened, so even the first request
        // finds one. The result is false if the gateway did not come up while frames were pumped;
        // callers assert on it, since nothing after it would make sense.
        network->OnInit();
        message::ChangeNameReply reply;
        reply.set_name("accepted");
        peer.ReplyTo(kRequest, kReply, reply);
        network->Connect(EConnection::Gateway, peer.Address(), peer.Port());
        return testing::PumpUntil([&] { Frame(); },
                                  [&] { return network->IsConnected(EConnection::Gateway); });
    }
    // Gateway over a connection without a socket.
    std::shared_ptr<testing::FakeConnection> ConnectFake() {
        // Registers the fake as the common transport before connecting, so that the gateway is
        // built from it. The gateway is then found as number 1, and the static cast relies on that
        // registration: it checks nothing at run time.
        auto& connections = network->Connections();
        connections
            .RegisterCommonConnection<testing::FakeConnection>(net::Config::HAS_HEAD |
                                                               net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
        network->Connect(EConnection::Gateway, "127.0.0.1", 9000);
        return std::static_pointer_cast<testing::FakeConnection>(connections.FindConnection(1));
    }
    // Feeds one framed reply into the fake connection; handlers run in the next Frame(), so each
    // test steps one before it looks. A resultType other than 0 makes the frame a refusal with
    // that code, as 1007 does below. It needs ConnectFake() first, because the cast to
    // FakeConnection is unchecked.
    void Answer(int msgType, int requestId, const std::string& name, int resultType = 0,
                EConnection kind = EConnection::Gateway) {
        message::ChangeNameReply reply;
        reply.set_name(name);
        auto bytes = reply.SerializeAsString();
        auto frame =
            testing::LoopbackPeer::Frame(msgType, requestId, {bytes.begin(), bytes.end()}, resultType);
        auto connection = network->Connections().FindConnection(net::Kind(kind));
        std::static_pointer_cast<testing::FakeConnection>(connection)->Feed(frame);
    }
    // Reads the id from what the fake gateway recorded as sent last, or -1 when nothing was sent.
    // Not for the TCP tests, whose connection is not a FakeConnection.
    int LastRequestId() {
        auto sent =
            std::static_pointer_cast<testing::FakeConnection>(network->Connections().FindConnection(1))
                ->SentMessages();
        return sent.empty() ? -1 : sent.back().requestId;
    }
    // The clock moves before the update, so the update already sees the new time. Frame() with no
    // argument dispatches what has arrived and lets no time pass.
    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        facade->Update();
    }

    // A small root of the test's own: engine, registry and network on a manual clock.
    std::shared_ptr<engine::ManualClock> manualClock = std::make_shared<engine::ManualClock>(50.0);
    // The order of these members matters, since they are initialised from top to bottom: the
    // client is built on manualClock, clock refers into it, and facade points into the client.
    // Moving one above what it uses would read an object not yet constructed.
    app::Client client{OnClock(manualClock)};
    engine::ManualClock& clock = *manualClock;
    std::shared_ptr<FakeIndicator> indicator = std::make_shared<FakeIndicator>();
    framework::GameFacade* facade = &client.registry();
    // A share of the manager held by the fixture itself. A test that wants the manager gone has to
    // reset this pointer as well as destroy the instance.
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    // Not owning: it dangles as soon as the proxy is unregistered, so tests that do so must not
    // touch it afterwards.
    NameProxy* proxy = nullptr;
};

TEST_F(ProxyTest, AGatewayRequestIsAnsweredByThePeerAndHandledOnTheMainThreadInTheNextFrame) {
    testing::LoopbackPeer peer;
    ASSERT_TRUE(ConnectOverTcp(peer));

    proxy->Rename("kes");
    // Not even a fast peer may have its reply handled inside the sending call; handlers wait for a
    // frame.
    EXPECT_TRUE(proxy->outcomes.empty());
    ASSERT_TRUE(peer.WaitForReceived(1));
    // Pumps with an empty step on purpose. Stepping frames here would dispatch the reply at once,
    // and the moment between received and dispatched could not be observed.
    ASSERT_TRUE(testing::PumpUntil(
        [] {}, [&] { return network->Connections().FindConnection(1)->Router()->PendingReceived() > 0; }));
    EXPECT_TRUE(proxy->outcomes.empty()) << "received, not yet dispatched";
    Frame();
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"reply accepted"});
    // Request ids start at 1, which several tests below rely on when they write the id out.
    EXPECT_EQ(peer.ReceivedMessages()[0].requestId, 1);
}

// Once warm, a request and its reply over loopback TCP cost the main thread at most two heap
// allocations (the wait, its place among the pending replies, the send and the dispatch).
TEST_F(ProxyTest, ARoundTripOverTcpAllocatesAtMostTwiceOnTheMainThreadOnceWarm) {
    testing::LoopbackPeer peer;
    ASSERT_TRUE(ConnectOverTcp(peer));

    // The request and the three functions are made once, ahead of the counted part, so that
    // whatever building them allocates is not charged to the round trips.
    message::ChangeNameRequest request;
    request.set_name("kes");
    int answered = 0;
    int target = 0;
    const std::function<void(std::shared_ptr<message::ChangeNameReply>)> onReply =
        [&answered](const std::shared_ptr<message::ChangeNameReply>& body) { answered += body ? 1 : 0; };
    const std::function<void()> frame = [this] { Frame(); };
    const std::function<bool()> answeredAll = [&] { return answered == target; };
    // Runs one request at a time: the next is sent only when answered has caught up with target. A
    // reply without a body is not counted, so it leaves the two apart and ends the run with false
    // instead of passing unnoticed.
    auto roundTrips = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++target;
            proxy->SendNetworkMessage(
                Proxy::Request<message::ChangeNameReply>{.serverType = EConnection::Gateway,
                                                         .requestProto = kRequest,
                                                         .msg = request,
                                                         .responseProto = kReply,
                                                         .handler = onReply,
                                                         .showTimeout = false,
                                                         .timeout = 10.0f,
                                                         .timeOutHandler = nullptr,
                                                         .refusalHandler = nullptr});
            if (!testing::PumpUntil(frame, answeredAll)) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(roundTrips(50));  // pools, recycled blocks and queue storage warm up
    constexpr int kRoundTrips = 200;
    // Created after the warm-up, so the 50 trips that fill the pools stay out of the count.
    const testing::AllocationCounter mainThread;
    ASSERT_TRUE(roundTrips(kRoundTrips));
    // The limit is on the total, 400 allocations for 200 trips, so a single trip may cost more as
    // long as the others make up for it.
    EXPECT_LE(mainThread.Count(), 2 * kRoundTrips);
    EXPECT_EQ(network->ReplyWaits().Count(), 0u);
}

TEST_F(ProxyTest, ARefusalReachesTheRequesterAndNothingElse) {
    ConnectFake();
    proxy->Rename("taken");
    // The refusal comes as a status message and not under the awaited reply id, so it can find its
    // requester only through the request id.
    Answer(ids::SCP_Status, LastRequestId(), "", 1007);
    Frame();
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"refused 1007"});
    // Thirty seconds is well past the default time-out of 10, so a wait that had outlived the
    // refusal would add "timeout" here. The late reply then carries id 1, that of the refused
    // request.
    Frame(30.0);
    Answer(kReply, 1, "late");
    Frame();
    EXPECT_EQ(proxy->outcomes.size(), 1u) << "no time-out and no late reply after the refusal";
}

TEST_F(ProxyTest, ATimedOutRequestCallsItsTimeOutHandlerOnceAndIgnoresALateReply) {
    ConnectFake();
    proxy->Rename("slow");
    // The limit itself still counts as in time: at exactly 10.0 seconds nothing happens, and at
    // 10.1 the wait gives up.
    Frame(10.0);
    EXPECT_TRUE(proxy->outcomes.empty()) << "not more than the time-out yet";
    Frame(0.1);
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"timeout"});
    // The late reply has the right request id, so what keeps it out is that its wait has ended.
    // The two further frames would show a time-out handler that fires again.
    Answer(kReply, 1, "late");
    Frame(1.0);
    Frame(1.0);
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"timeout"});
}

TEST_F(ProxyTest, AWaitWithTheIndicatorTimesOutOnlyOnceTheIndicatorIsDown) {
    ConnectFake();
    indicator->showing = true;
    proxy->Rename("slow", 10.0f, true);
    EXPECT_EQ(indicator->shown, 1);
    // The wait is 5 seconds over its limit by now, but the raised indicator holds the time-out
    // back.
    Frame(15.0);
    EXPECT_TRUE(proxy->outcomes.empty());
    indicator->showing = false;
    // No time passes in this frame. The limit was exceeded long ago, so lowering the indicator is
    // all that was still needed.
    Frame(0.0);
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"timeout"});
    EXPECT_EQ(indicator->hiddenByTimeout, 1);
}

// Every end of a wait goes to telemetry: the reply's name, "ERROR: <code>" for a refusal,
// "TIMEOUT ERROR" ending when the wait gave up for a time-out, which is also logged as an error.
TEST_F(ProxyTest, EachEndOfAWaitIsReportedToTelemetryAndATimeOutIsLogged) {
    std::vector<net::ResponseTelemetry> reports;
    // Both sinks capture locals of this test by reference. They are taken off again before the
    // first ASSERT, because an ASSERT that fails returns at once and would leave them pointing at
    // dead variables.
    network->SetTelemetrySink([&](const net::ResponseTelemetry& entry) { reports.push_back(entry); });
    std::vector<std::string> errors;
    engine::SetLogSink([&](engine::LogSeverity severity, std::string_view line) {
        if (severity == engine::LogSeverity::Error) {
            errors.emplace_back(line);
        }
    });
    ConnectFake();
    proxy->Rename("answered");
    Frame(1.0);
    Answer(kReply, LastRequestId(), "ok");
    Frame();
    proxy->Rename("refused");
    // Message type 0 this time, where the refusal test uses the status id: with a result code set,
    // the request id is enough to find the wait.
    Answer(0, LastRequestId(), "", 1007);
    Frame(0.5);
    proxy->Rename("unanswered", 2.0f);
    // The time-out of 2 seconds is passed by half a second, so the reported end will be the time
    // of the frame that noticed it and not the deadline.
    Frame(2.5);
    network->SetTelemetrySink({});
    engine::SetLogSink({});

    struct Expected {
        int requestId;
        const char* response;
        double requestTime;
        double endTime;
    };
    // The clock starts at 50. The first request is sent at 50 and answered at 51; the second is
    // sent at 51 and refused in the frame at 51.5; the third is sent at 51.5, was due at 53.5 and
    // ends in the frame at 54.
    const Expected expected[] = {
        {1, "ChangeNameReply", 50.0, 51.0},
        {2, "ERROR: 1007", 51.0, 51.5},
        {3, "TIMEOUT ERROR", 51.5, 54.0},
    };
    // Has to be an ASSERT, since the loop below indexes expected by the size of reports.
    ASSERT_EQ(reports.size(), std::size(expected));
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(expected[i].response);
        EXPECT_EQ(reports[i].remoteIp, "127.0.0.1");
        EXPECT_EQ(reports[i].requestId, expected[i].requestId);
        EXPECT_EQ(reports[i].requestName, "ChangeNameRequest");
        EXPECT_EQ(reports[i].responseText, expected[i].response);
        EXPECT_DOUBLE_EQ(reports[i].requestTime, expected[i].requestTime);
        EXPECT_DOUBLE_EQ(reports[i].endTime, expected[i].endTime);
    }
    // Comparing the whole list also shows that the refusal was not logged as an error.
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Connection : Gateway,  Response Timeout : ChangeNameReply,  requestId = 3"});
}

TEST_F(ProxyTest, ARequestThatCouldNotBeSentFailsInTheNextFrame) {
    proxy->Rename("offline");  // the gateway is not connected
    // The failure is not reported from inside the call, so a caller meets the same order of events
    // whether or not the send worked.
    EXPECT_TRUE(proxy->outcomes.empty());
    EXPECT_EQ(indicator->shown, 0);
    // The failure takes the time-out path at once: no time has passed on the clock, yet the
    // time-out handler runs. The 20 seconds after it show that no wait stayed behind to time out
    // again.
    Frame();
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"timeout"});
    Frame(20.0);
    EXPECT_EQ(proxy->outcomes.size(), 1u);
}

TEST_F(ProxyTest, EachWaitAcceptsOnlyTheReplyWithItsOwnRequestId) {
    ConnectFake();
    proxy->Rename("first");
    const int first = LastRequestId();
    proxy->Rename("second");
    const int second = LastRequestId();
    // Id 999 belongs to no wait and must be dropped, although two waits are open for this very
    // reply id. The real answers then come in the opposite order to the requests, so matching by
    // age would hand them to the wrong one.
    Answer(kReply, 999, "stray");
    Answer(kReply, second, "for second");
    Frame();
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"reply for second"});
    Answer(kReply, first, "for first");
    Frame();
    EXPECT_EQ(proxy->outcomes, (std::vector<std::string>{"reply for second", "reply for first"}));
}

// Adds nothing but a type of its own, by which the dynamic_cast below can tell the new connection
// from the old.
class BattleTransport : public testing::FakeConnection {};

TEST_F(ProxyTest, ConnectingWithAnotherTransportRebindsAtTheNextUpdateAndKeepsTheRouter) {
    ConnectFake();
    network->Connections().RegisterConnection<testing::FakeConnection>(2,
                                                                       net::NetworkFactory::kKeepConfigure);
    network->Connections().RegisterConnection<testing::FakeConnection>(
        net::Kind(EConnection::Gameplay), net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS);
    network->Connect(EConnection::Gameplay, "127.0.0.1", 9001);
    ASSERT_TRUE(network->IsConnected(EConnection::Gameplay));
    // Holding this share keeps the replaced connection alive, so that it can still be asked
    // whether it was closed.
    auto old = network->Connections().FindConnection(2);
    ASSERT_TRUE(old && old->Connected());
    message::ChangeNameRequest request;
    // The first id given out on this connection; the last line of the test compares against it.
    ASSERT_EQ(network->SendMsg(EConnection::Gameplay, kRequest, request), 1);
    auto router = old->Router();

    network->Connect<BattleTransport>(EConnection::Gameplay, "127.0.0.1", 9002);
    EXPECT_EQ(network->Connections().FindConnection(2), old) << "nothing happens before the next update";
    Frame();
    auto fresh = network->Connections().FindConnection(2);
    ASSERT_NE(dynamic_cast<BattleTransport*>(fresh.get()), nullptr);
    EXPECT_FALSE(old->Connected()) << "the previous battle connection was closed";
    EXPECT_TRUE(fresh->Connected());
    EXPECT_EQ(fresh->Router(), router);
    // The count goes on at 2 instead of starting over at 1, because the new connection took over
    // the router. Replies to requests sent before the switch therefore cannot be mistaken for
    // replies to later ones.
    EXPECT_EQ(network->SendMsg(EConnection::Gameplay, kRequest, request), 2);
}

TEST_F(ProxyTest, AWrappedRequestGoesOutUnderItsRequestIdAndWaitsForItsReplyId) {
    auto connection = ConnectFake();
    const net::MessageRequestObject plain(std::make_shared<message::ChangeNameRequest>(), kRequest, kReply);
    // Sent without a handler: the call returns the request id, 1 here, and nobody waits for the
    // reply.
    EXPECT_EQ(proxy->SendNetworkMessage(EConnection::Gateway, plain), 1);
    proxy->RenameWrapped("wrapped");
    const auto sent = connection->SentMessages();
    ASSERT_EQ(sent.size(), 2u);
    // Both messages must leave under the request id. The wrapper carries the reply id next to it,
    // and swapping the two would show here.
    EXPECT_EQ(sent[0].msgType, kRequest);
    EXPECT_EQ(sent[1].msgType, kRequest);
    // This reply belongs to the plain send. The wrapped request waits for the same reply id, so
    // taking it would put the wrong text into outcomes.
    Answer(kReply, 1, "for the plain send");
    Answer(kReply, sent[1].requestId, "done");
    Frame();
    EXPECT_EQ(proxy->outcomes, std::vector<std::string>{"reply done"});
}

TEST_F(ProxyTest, ADeferredConnectDoesNothingOnceItsManagerIsGone) {
    ConnectFake();
    // The switch of transport is put off to the next update, so it is still outstanding when the
    // manager is destroyed.
    network->Connect<BattleTransport>(EConnection::Gameplay, "127.0.0.1", 9002);
    net::NetworkManager::DestroyInstance();
    // Gives up the fixture's own share too; with it held, the manager object would live on and the
    // deferred call would still find it.
    network.reset();
    Frame();
    // Also shows that running the leftover call did not bring a new manager into being.
    EXPECT_EQ(net::NetworkManager::instance(), nullptr);
}

// An operator that counts how often it is run. It keeps its id because the interface asks for it
// back, and ignores the message.
struct NullOp : net::IPacketOP {
    int calls = 0;
    int p = 0;
    int proto() const override { return p; }
    void setProto(int value) override { p = value; }
    void SetMessage(const net::MessagePtr&, int) override {}
    void ProcessMsg() override { ++calls; }
};

TEST_F(ProxyTest, ADestroyedProxyLeavesNoHandlerOperatorOrWaitBehind) {
    ConnectFake();
    int handled = 0;
    net::NetworkManager::MsgHandler handler([&](net::NetMsgRouter&, net::NetworkMessage&) { ++handled; });
    // One handler under three ids and one operator under two, so clean-up that forgot all but the
    // last registration would be caught.
    const int handledIds[] = {ids::RefreshMainPanelRequest, ids::MailInfoRequest, ids::MailInfoReply};
    const int operatedIds[] = {ids::MailReadRequest, ids::MailReadReply};
    for (int id : handledIds) {
        proxy->RegisterNetworkHandler(EConnection::Gateway, id, handler);
    }
    auto op = std::make_shared<NullOp>();
    for (int id : operatedIds) {
        proxy->RegisterNetworkOperator(EConnection::Gateway, id, op);
    }
    proxy->Rename("pending", 10.0f, true);
    const int pending = LastRequestId();

    // From here on the fixture's proxy pointer dangles and outcomes is gone with it, so everything
    // below is checked through objects that live outside the proxy: the indicator, handled and op.
    facade->UnRegisterProxy<NameProxy>();
    EXPECT_EQ(indicator->hidden, 1) << "the pending wait gave its share of the indicator back";
    for (int id : handledIds) {
        Answer(id, 0, "");
    }
    for (int id : operatedIds) {
        Answer(id, 0, "");
    }
    // If the wait had survived, this reply, or the time-out 20 seconds later, would call a lambda
    // holding the destroyed proxy.
    Answer(kReply, pending, "too late");
    Frame();
    Frame(20.0);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(op->calls, 0);
}

// The same handler twice under one key: one registration on the network manager, and the
// destruction's two unregistrations are harmless. One the proxy unregistered itself stays gone.
TEST_F(ProxyTest, HandlerRegistrationsEndWithTheProxyHoweverTheyWereMade) {
    struct Case {
        const char* name;
        int registrations;
        bool unregisteredFirst;
        int handledWhileAlive;
    };
    const Case cases[] = {
        {"registered twice", 2, false, 1},
        {"unregistered before destruction", 1, true, 0},
    };
    ConnectFake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        facade->RegisterProxy<NameProxy>(std::make_shared<NameProxy>());
        auto* owner = facade->GetProxy<NameProxy>();
        int handled = 0;
        int othersHandled = 0;
        net::NetworkManager::MsgHandler handler([&](net::NetMsgRouter&, net::NetworkMessage&) { ++handled; });
        net::NetworkManager::MsgHandler other(
            [&](net::NetMsgRouter&, net::NetworkMessage&) { ++othersHandled; });
        // Registered on the manager directly, so it does not belong to the proxy and has to
        // outlive it.
        network->RegisterHandler(EConnection::Gateway, ids::MailInfoReply, other);
        for (int i = 0; i < c.registrations; ++i) {
            owner->RegisterNetworkHandler(EConnection::Gateway, ids::MailInfoReply, handler);
        }
        if (c.unregisteredFirst) {
            owner->UnRegisterNetworkHandler(EConnection::Gateway, ids::MailInfoReply, handler);
        }
        Answer(ids::MailInfoReply, 0, "");
        Frame();
        EXPECT_EQ(handled, c.handledWhileAlive);
        facade->UnRegisterProxy<NameProxy>();
        Answer(ids::MailInfoReply, 0, "");
        Frame();
        EXPECT_EQ(handled, c.handledWhileAlive) << "nothing of the proxy runs after it";
        // Once while the proxy lived and once after it was gone.
        EXPECT_EQ(othersHandled, 2) << "another handler under the same key is not touched";
        // No proxy cleans this one up. Its lambda refers to othersHandled of this pass, so leaving
        // it registered would let the next case write to a dead variable.
        network->UnRegisterHandler(EConnection::Gateway, ids::MailInfoReply, other);
    }
}

// What the battle's frame queue is handed: each queued packet, run on demand.
struct RecordingFrameQueue : net::IPendingFrameQueue {
    struct Entry {
        ExecutePtr execute;
        int proto;
        std::shared_ptr<const google::protobuf::Message> msg;
        float serverTime;
        int playerID;
        bool inReplay;
    };
    std::vector<Entry> entries;
    void AddPendingFrame(ExecutePtr execute, int proto, std::shared_ptr<const google::protobuf::Message> msg,
                         int /*requestID*/, float serverTime, int playerID, bool isPendingInReplay) override {
        entries.push_back(
            {std::move(execute), proto, std::move(msg), serverTime, playerID, isPendingInReplay});
    }
    // Leaves the entries in place, so the same packets can be run a second time after their proxy
    // is gone.
    void RunAll() {
        for (auto& entry : entries) {
            (*entry.execute)(entry.msg);
        }
    }
};

// A typed handler runs at dispatch without a server-time function or when the immediate test
// accepts the packet; otherwise the packet waits in the frame queue at its server time (the
// name carries it here), under the player the battle form names (-1 for the plain form), and is
// dropped while no frame queue exists.
TEST_F(ProxyTest, TypedHandlersRunAtOnceOrWaitInTheFrameQueueAtTheirServerTime) {
    using Reply = message::ChangeNameReply;
    auto serverTime = [](const Reply& m) { return std::stof(m.name()); };
    // With these functions a packet named "0.5" runs at once, while "2.5" and "3" have to wait in
    // the queue.
    auto lateOnly = [](const Reply& m) { return std::stof(m.name()) < 1.0f; };
    auto player = [](const Reply&) { return 7; };
    struct Case {
        const char* name;
        bool battle;
        bool timed;
        bool withQueue;
        std::string packet;
        std::vector<std::string> atOnce;
        std::string queued;  // "time/player", empty when nothing was queued
    };
    const std::vector<Case> cases = {
        {"no server time", false, false, true, "5", {"5"}, ""},
        {"accepted by the immediate test", false, true, true, "0.5", {"0.5"}, ""},
        {"queued under player -1", false, true, true, "2.5", {}, "2.5/-1"},
        {"battle: queued under its player", true, true, true, "3", {}, "3/7"},
        {"no frame queue: dropped", true, true, false, "3", {}, ""},
    };
    ConnectFake();
    network->Connections().RegisterConnection<testing::FakeConnection>(
        net::Kind(EConnection::Gameplay), net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS);
    network->Connect(EConnection::Gameplay, "127.0.0.1", 9001);
    ASSERT_TRUE(network->IsConnected(EConnection::Gameplay));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto queue = std::make_shared<RecordingFrameQueue>();
        // The queue object exists in every case, even when the manager is not given it, so the
        // check that it stayed empty works for the dropped packet too.
        network->SetFrameQueue(c.withQueue ? queue : nullptr);
        facade->RegisterProxy<NameProxy>(std::make_shared<NameProxy>());
        auto* owner = facade->GetProxy<NameProxy>();
        std::vector<std::string> ran;
        auto record = [&](const Reply& m) { ran.push_back(m.name()); };
        const int id = kReply;
        // The battle form takes no connection argument. Its packets are fed through the Gameplay
        // connection, those of the other two forms through the gateway.
        if (c.battle) {
            owner->RegisterBattleNetworkHandler<Reply>(id, record, serverTime, lateOnly, player);
        } else if (c.timed) {
            owner->RegisterNetworkHandler<Reply>(EConnection::Gateway, id, record, serverTime, lateOnly);
        } else {
            owner->RegisterNetworkHandler<Reply>(EConnection::Gateway, id, record);
        }
        Answer(id, 0, c.packet, 0, c.battle ? EConnection::Gameplay : EConnection::Gateway);
        Frame();
        EXPECT_EQ(ran, c.atOnce);
        if (c.queued.empty()) {
            EXPECT_TRUE(queue->entries.empty());
        } else {
            ASSERT_EQ(queue->entries.size(), 1u);
            const auto& entry = queue->entries[0];
            // A stream prints the float 3 as "3" and 2.5 as "2.5", which is how the table spells
            // them; std::to_string would add trailing zeros.
            std::ostringstream where;
            where << entry.serverTime << "/" << entry.playerID;
            EXPECT_EQ(where.str(), c.queued);
            EXPECT_EQ(entry.proto, id);
            EXPECT_FALSE(entry.inReplay);
            // A later packet of the id does not disturb the queued one.
            Answer(id, 0, "9", 0, c.battle ? EConnection::Gameplay : EConnection::Gateway);
            // The name "9" is not below 1, so this packet is queued as well. The vector may move
            // its elements as it grows, so entry must not be used after this point.
            Frame();
            ran.clear();
            queue->RunAll();
            // Each entry still holds its own message, and they run in the order they arrived.
            EXPECT_EQ(ran, (std::vector<std::string>{c.packet, "9"}));
        }
        // A queued packet whose operator went with its proxy runs nothing.
        facade->UnRegisterProxy<NameProxy>();
        ran.clear();
        // The entries still hold their callables, and running them must be harmless: nothing may
        // reach record now that the proxy is gone.
        queue->RunAll();
        EXPECT_TRUE(ran.empty());
    }
    network->SetFrameQueue({});
}

}  // namespace
}  // namespace kestrow::app
