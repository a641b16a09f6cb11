// The HTTP connections through the connection manager against a loopback endpoint: the
// announcement form and its bare reply, the order envelope and its reply, refusals, stalls,
// garbage and the URL policy. Frames step the engine (its web requests) on the manual clock,
// then the connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Order.pb.h"
#include "engine/Log.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/http/HTTPConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/registry/MessageRegistry.h"
#include "net/router/NetMsgRouter.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/HttpEndpointPeer.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/NoticeLog.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::net {
namespace {

using testing::HttpEndpointPeer;
using namespace std::chrono_literals;
namespace ids = protocol::ids;

// Serializes the reply alone, with no envelope around it. It holds one announcement because the
// fixture's handler reads announcements(0) without checking the count.
std::string AnnouncementReplyBytes(const std::string& title) {
    message::AnnouncementReply reply;
    reply.add_announcements()->set_title(title);
    return reply.SerializeAsString();
}

// Members are destroyed in reverse order, so the network and its connections go before the peer
// they talk to and the engine that runs their web requests. The notice log is a base class and
// outlives them all, which the handlers taken from it depend on.
class HttpConnectionTest : public ::testing::Test, protected kestrow::testing::NoticeLog {
protected:
    HttpConnectionTest()
        : connections(std::make_shared<ConnectionManager>()),
          network(std::make_shared<NetworkManager>(connections)) {
        network->OnInit();
        network->SetConnectionCallbacks(Handlers(false));
        UrlPolicy policy;
        policy.orderSchemes = {"http"};  // as the tests' configuration sets it
        policy.hosts = {"127.0.0.1"};
        network->SetUrlPolicy(policy);
        // Type 0 is registered as well, so a reply dispatched without a proper type would be
        // recorded and fail the comparisons instead of passing unseen.
        for (int id :
             {static_cast<int>(ids::AnnouncementReply), static_cast<int>(ids::OrderConsumeReply), 0}) {
            for (auto kind : {EConnection::HTTP, EConnection::IAP}) {
                network->RegisterHandler(
                    kind, id, NetworkManager::MsgHandler([this](NetMsgRouter&, NetworkMessage& msg) {
                        delivered.push_back(msg.msgType);
                        deliveredIds.push_back(msg.requestId);
                        // As returns null for a message of another type, so each message adds a
                        // title from the one branch that fits it.
                        if (auto* reply = msg.As<message::AnnouncementReply>()) {
                            titles.push_back(reply->announcements(0).title());
                        }
                        if (auto* reply = msg.As<message::OrderConsumeReply>()) {
                            titles.push_back(reply->orderid());
                        }
                    }));
            }
        }
    }

    // The engine goes first: it completes the web requests, and the update after it can dispatch
    // their results within the same frame.
    void Frame(double dt = 0.01) {
        harness.Step(dt);
        connections->OnUpdate();
    }
    // Runs frames until the condition holds and returns false on a time-out, so callers have to
    // assert the result. Replies arrive from a real loopback socket, and the number of frames they
    // take is not fixed.
    bool FramesUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = kestrow::testing::kWaitGuard) {
        return testing::PumpUntil([this] { Frame(); }, done, timeout);
    }
    // The wrapper names the reply id next to the request id. A bare reply does not say what type
    // it is, so the type it is dispatched under has to come from the request.
    int SendAnnouncementRequest() {
        const MessageRequestObject wrapper(std::make_shared<message::AnnouncementRequest>(),
                                           ids::AnnouncementRequest, ids::AnnouncementReply);
        return network->SendMsg(EConnection::HTTP, ids::AnnouncementRequest, MessageObject(wrapper));
    }
    // The cast is unchecked, so this is meant for the kinds that are bound to HTTPConnection.
    // Callers use the result directly and must have connected the kind before.
    std::shared_ptr<HTTPConnection> Http(EConnection kind) {
        return std::static_pointer_cast<HTTPConnection>(connections->FindConnection(Kind(kind)));
    }
    bool Logged(const std::string& text) const { return log.Contains(text); }

    testing::EngineHarness harness;
    HttpEndpointPeer peer;
    std::shared_ptr<ConnectionManager> connections;
    std::shared_ptr<NetworkManager> network;
    std::vector<int> delivered;
    std::vector<int> deliveredIds;
    std::vector<std::string> titles;
    kestrow::testing::LogCapture log;
};

TEST_F(HttpConnectionTest, TheAnnouncementFormIsPostedAndItsBareReplyDispatchedUnderTheReplyId) {
    // The peer's answer is set before the request goes out, since the post may reach it as soon as
    // it is sent.
    peer.SetAnswer([](const HttpEndpointPeer::Post&) {
        return HttpEndpointPeer::Answer{200, AnnouncementReplyBytes("Hello")};
    });
    network->Connect(EConnection::HTTP, peer.Url("/activity"), -1);
    EXPECT_EQ(Http(EConnection::HTTP)->Url(), peer.Url("/activity")) << "port -1: the text as it is";
    EXPECT_EQ(Count("connected 3"), 1);
    const int id = SendAnnouncementRequest();
    // A failed send returns -1. Zero is a valid id, so the check must not ask for more than 0.
    ASSERT_GE(id, 0);
    ASSERT_TRUE(FramesUntil([&] { return !delivered.empty(); }));
    EXPECT_EQ(delivered, (std::vector<int>{ids::AnnouncementReply}));
    EXPECT_EQ(deliveredIds, (std::vector<int>{id}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Hello"}));

    const auto posts = peer.Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].path, "/activity");
    EXPECT_EQ(posts[0].accept, "application/x-protobuf");
    // Searched for and not compared whole, because a multipart content type also carries a
    // boundary that differs between requests.
    EXPECT_NE(posts[0].contentType.find("multipart/form-data"), std::string::npos);
    EXPECT_EQ(posts[0].fields.at("action"), "9014");
    // The form carries the request id, the same number the reply is later delivered under.
    EXPECT_EQ(posts[0].fields.at("clientid"), std::to_string(id));
    EXPECT_EQ(posts[0].fields.at("data"), "") << "the field-less request encodes to nothing";
}

TEST_F(HttpConnectionTest, TwoPostsOfOneFrameAreBothDeliveredAlsoAfterAClose) {
    peer.SetAnswer([](const HttpEndpointPeer::Post& post) {
        // Each answer names the client id of its post, so the two replies have different contents.
        return HttpEndpointPeer::Answer{200, AnnouncementReplyBytes("for " + post.fields.at("clientid"))};
    });
    network->Connect(EConnection::HTTP, peer.Url("/activity"), -1);
    const int first = SendAnnouncementRequest();
    const int second = SendAnnouncementRequest();
    // No frame has run since the two sends, so both replies are still outstanding when the
    // connection closes. The close stops new sends but must not drop these.
    network->Disconnect(EConnection::HTTP);
    EXPECT_EQ(SendAnnouncementRequest(), -1) << "closed: no new sends";
    ASSERT_TRUE(FramesUntil([&] { return delivered.size() >= 2; }));
    // The two posts are independent and may be answered in either order, so the ids are sorted
    // before they are compared.
    std::vector<int> sorted = deliveredIds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{first, second}));
}

TEST_F(HttpConnectionTest, AnOrderGoesAsABareEnvelopeAndItsEnvelopeReplyIsDispatched) {
    peer.SetAnswer([](const HttpEndpointPeer::Post& post) {
        // The post body is the envelope itself with no length in front, so it parses as a whole.
        RawMessage request;
        request.ParseFromString(post.body);
        message::OrderConsumeReply reply;
        reply.set_orderid("A-7");
        RawMessage answer;
        answer.set_messagetype(ids::OrderConsumeReply);
        // The envelope brings its own request id, and the peer has to copy it over for the reply
        // to match its request.
        answer.set_requestid(request.requestid());
        answer.set_messagebody(reply.SerializeAsString());
        return HttpEndpointPeer::Answer{200, answer.SerializeAsString()};
    });
    network->Connect(EConnection::IAP, peer.Url("/order"), -1);
    auto order = std::make_shared<message::OrderConsumeRequest>();
    // Calling the mutable accessor marks the sub-message as present even though it is empty. The
    // order then encodes to something, and the body comparison at the end does not compare two
    // empty strings.
    order->mutable_orderinfos();
    const MessageRequestObject wrapper(order, ids::OrderConsumeRequest, ids::OrderConsumeReply);
    network->SendMsg(EConnection::IAP, ids::OrderConsumeRequest, MessageObject(wrapper));  // id 0, the first
    // The second send supplies the id to look for, because it is not 0 and therefore arrives
    // unchanged.
    const int id = network->SendMsg(EConnection::IAP, ids::OrderConsumeRequest, MessageObject(wrapper));
    ASSERT_TRUE(FramesUntil([&] { return delivered.size() >= 2; }));
    EXPECT_EQ(delivered, (std::vector<int>{ids::OrderConsumeReply, ids::OrderConsumeReply}));
    // (Request id 0 is replaced by a pool reference at dispatch, as on every connection.)
    EXPECT_EQ(std::count(deliveredIds.begin(), deliveredIds.end(), id), 1)
        << "the reply under its request's id";
    EXPECT_EQ(titles.back(), "A-7");
    RawMessage posted;
    // Either of the two posts may be the last one. That does not matter, because they differ in
    // the request id alone, which is not compared.
    ASSERT_TRUE(posted.ParseFromString(peer.Posts().back().body));
    EXPECT_EQ(posted.messagetype(), ids::OrderConsumeRequest);
    EXPECT_EQ(posted.messagebody(), order->SerializeAsString());
}

TEST_F(HttpConnectionTest, ARefusalAStallAndGarbageAreReportedAndDeliverNothing) {
    network->Connect(EConnection::HTTP, peer.Url("/activity"), -1);
    struct Case {
        const char* what;
        HttpEndpointPeer::Answer answer;
        double wait;  // clock seconds stepped before the outcome
        // A part of the expected log text and not the whole line. For the stall it ends before the
        // reason, so the wording of the time-out is left open.
        std::string reported;
    };
    const std::vector<Case> cases = {
        {"refused",
         {500, "", false},
         0.0,
         "Exception request:AnnouncementRequest [" + peer.Url("/activity") + "]) : 500"},
        {"garbage", {200, std::string("\x0a\xff\xff\xff", 4), false}, 0.0, "AnnouncementReply"},
        {"stall",
         {200, "", true},
         31.0,
         "Exception request:AnnouncementRequest [" + peer.Url("/activity") + "], "},
    };
    for (const auto& c : cases) {
        peer.SetAnswer([&c](const HttpEndpointPeer::Post&) { return c.answer; });
        log.Clear();
        // The peer keeps the posts of earlier cases, so the arrival of this one is recognised by
        // the count growing.
        const std::size_t posts = peer.Posts().size();
        SendAnnouncementRequest();
        // The clock may be moved only once the peer has the post. A big step taken earlier could
        // time the request out before it ever reached the peer.
        ASSERT_TRUE(FramesUntil([&] { return peer.Posts().size() > posts; })) << c.what;
        if (c.wait > 0) {
            // One frame of 31 clock seconds brings the time-out about at once, without waiting
            // that long in real time.
            Frame(c.wait);  // the web request's own time-out, on the engine's clock
        }
        ASSERT_TRUE(FramesUntil([&] { return Http(EConnection::HTTP)->OpenRequests() == 0; })) << c.what;
        // One more frame gives a wrongly queued message the chance to be dispatched, so the empty
        // list below really means nothing was delivered.
        Frame();
        EXPECT_TRUE(Logged(c.reported)) << c.what;
        EXPECT_TRUE(delivered.empty()) << c.what;
        EXPECT_TRUE(network->IsConnected(EConnection::HTTP)) << c.what;
    }
    // Frees the answer the peer is still holding back from the stall case.
    peer.ReleaseStalls();
    // A failed request is a matter of that request alone and does not count as a loss of the
    // connection.
    EXPECT_EQ(Count("lost"), 0);
}

// A redirect would carry the posted body to a host the URL policy never checked; an oversized
// reply would be buffered whole. Both are reported and deliver nothing, and the connection goes on.
TEST_F(HttpConnectionTest, RedirectsAreNotFollowedAndAnOversizedReplyIsReported) {
    // A second endpoint that would answer properly. If a redirect were followed, it would show up
    // here as a post and in the fixture as a delivered "moved".
    HttpEndpointPeer elsewhere;
    elsewhere.SetAnswer([](const HttpEndpointPeer::Post&) {
        return HttpEndpointPeer::Answer{200, AnnouncementReplyBytes("moved")};
    });
    network->Connect(EConnection::HTTP, peer.Url("/activity"), -1);
    const std::string request = "Exception request:AnnouncementRequest [" + peer.Url("/activity") + "]) : ";
    // Replies are held to the codec's default frame length. The last case sends one byte more, the
    // smallest size that must be refused.
    const std::size_t cap = ProtobufMsgSerializer::kDefaultMaxFrameLength;
    struct Case {
        HttpEndpointPeer::Answer answer;
        std::string reported;
    };
    const std::vector<Case> cases = {
        {{301, "", false, elsewhere.Url("/moved")}, request + "301"},
        {{302, "", false, elsewhere.Url("/moved")}, request + "302"},
        {{307, "", false, elsewhere.Url("/moved")}, request + "307"},
        {{308, "", false, elsewhere.Url("/moved")}, request + "308"},
        {{200, std::string(cap + 1, 'x'), false, ""}, request + "reply too large"},
    };
    for (const auto& c : cases) {
        // The case is named by status and body size, since printing the oversized body itself
        // would flood the output.
        const std::string what =
            std::to_string(c.answer.status) + " of " + std::to_string(c.answer.body.size());
        peer.SetAnswer([&c](const HttpEndpointPeer::Post&) { return c.answer; });
        log.Clear();
        SendAnnouncementRequest();
        // The report in the log marks the end of the request, and the log was cleared before the
        // send, so a match belongs to this case.
        ASSERT_TRUE(FramesUntil([&] { return Logged(c.reported); })) << what;
        Frame();
        EXPECT_TRUE(delivered.empty()) << what;
        EXPECT_TRUE(elsewhere.Posts().empty()) << what;
        EXPECT_TRUE(network->IsConnected(EConnection::HTTP)) << what;
    }
    // After five failed requests an ordinary answer still gets through on the same connection,
    // without connecting again.
    peer.SetAnswer([](const HttpEndpointPeer::Post&) {
        return HttpEndpointPeer::Answer{200, AnnouncementReplyBytes("after")};
    });
    SendAnnouncementRequest();
    ASSERT_TRUE(FramesUntil([&] { return !delivered.empty(); }));
    EXPECT_EQ(titles, (std::vector<std::string>{"after"}));
    EXPECT_EQ(Count("lost"), 0);
}

TEST_F(HttpConnectionTest, ServerSuppliedUrlsOutsideThePolicyAreRefused) {
    // A refused address does not throw. The kind simply stays unconnected and the reason goes to
    // the log.
    network->Connect(EConnection::HTTP, "http://example.invalid/activity", -1);
    EXPECT_FALSE(network->IsConnected(EConnection::HTTP));
    EXPECT_TRUE(Logged("host not allowed"));

    UrlPolicy strict;
    strict.hosts = {"127.0.0.1"};  // the order endpoint: https only
    network->SetUrlPolicy(strict);
    // The host is on the list, so the scheme is the one thing left that can refuse this address.
    network->Connect(EConnection::IAP, peer.Url("/order"), -1);
    EXPECT_FALSE(network->IsConnected(EConnection::IAP));
    EXPECT_TRUE(Logged("scheme not allowed: http"));
    // Scheme and host would both pass here. The user name in front of the host is what gets the
    // address refused.
    network->Connect(EConnection::HTTP, "http://user@127.0.0.1/activity", -1);
    EXPECT_FALSE(network->IsConnected(EConnection::HTTP));
    network->Connect(EConnection::HTTP, "127.0.0.1", 8080);
    EXPECT_FALSE(network->IsConnected(EConnection::HTTP)) << "no scheme";

    // With a real port, the number is appended to the text, unlike -1, which leaves it as it is.
    // The kind counts as connected straight away, with no frame run in between, so nothing has to
    // answer on 8080.
    network->Connect(EConnection::HTTP, "http://127.0.0.1", 8080);
    EXPECT_TRUE(network->IsConnected(EConnection::HTTP));
    EXPECT_EQ(Http(EConnection::HTTP)->Url(), "http://127.0.0.1:8080");
    // Only a refused address with a port counts as lost (the base's rule for a closed attempt).
    EXPECT_EQ(Count("lost"), 1);
    EXPECT_EQ(Count("lost 3 ConnectionException"), 1);
}

}  // namespace
}  // namespace kestrow::net
