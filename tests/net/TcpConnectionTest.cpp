// The TCP connection against the loopback peer: real sockets, socket threads, bounded waits.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "engine/Log.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/router/NetMsgRouter.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/NoticeLog.h"

namespace kestrow::net {
namespace {

using testing::LoopbackPeer;
using testing::PumpUntil;
using namespace std::chrono_literals;

// The handlers are registered for kReply, so the recorders see answers to kRequest and also kReply
// messages that a peer floods without being asked.
constexpr int kRequest = protocol::ids::ChangeNameRequest;
constexpr int kReply = protocol::ids::ChangeNameReply;

class TcpConnectionTest : public ::testing::Test, protected kestrow::testing::NoticeLog {
protected:
    // The fixture keeps its own pointer to the ConnectionManager that it hands to the
    // NetworkManager. Tests act through the network but drive updates and reach routers through
    // the manager, so both must work on the same object.
    TcpConnectionTest()
        : connections(std::make_shared<ConnectionManager>()),
          network(std::make_shared<NetworkManager>(connections)) {
        network->OnInit();
        // The tests compare whole notice lists, such as a lone "connected 1", so notices of
        // connects that merely begin are left out.
        network->SetConnectionCallbacks(Handlers(/*noteStarts=*/false));
        // Each connection has its own recorder, so an answer on Account can never satisfy a wait
        // for one on Gateway.
        network->RegisterHandler(EConnection::Gateway, kReply, replies.Handler());
        network->RegisterHandler(EConnection::Account, kReply, accountReplies.Handler());
    }
    // The destructor body runs before any member is destroyed. The connections are therefore shut
    // down while the recorders, which the registered handlers point to, still exist.
    ~TcpConnectionTest() override { connections->OnDestroy(); }

    // Handler() captures this, so a recorder must stay at its address for as long as its handler
    // is registered. The main thread's id is taken when the fixture is built, on the thread that
    // also runs the test body.
    struct Replies {
        std::vector<int> requestIds;
        std::vector<std::string> names;
        bool onOtherThread = false;
        std::thread::id main = std::this_thread::get_id();
        NetworkManager::MsgHandler Handler() {
            return NetworkManager::MsgHandler([this](NetMsgRouter&, NetworkMessage& msg) {
                // Once true the flag stays true, so a single dispatch on another thread is
                // remembered whatever follows.
                onOtherThread |= std::this_thread::get_id() != main;
                requestIds.push_back(msg.requestId);
                auto* reply = msg.As<message::ChangeNameReply>();
                // A body that is not a ChangeNameReply is noted as "?", which keeps names and
                // requestIds the same length and makes the later comparison fail instead of
                // dereferencing null.
                names.push_back(reply != nullptr ? reply->name() : "?");
            });
        }
    };

    // Repeats the main loop's update until done holds or the time runs out. Waits that must not
    // let the main thread take anything up call PumpUntil with an empty step instead.
    bool Pump(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = kestrow::testing::kWaitGuard) {
        return PumpUntil([this] { connections->OnUpdate(); }, done, timeout);
    }
    // Connect only begins the attempt, and IsConnected turns true during a later update, so the
    // wait has to pump. True means that the client side is up; the peer may not have accepted yet.
    bool ConnectTo(EConnection kind, const LoopbackPeer& peer) {
        network->Connect(kind, peer.Address(), peer.Port());
        return Pump([&] { return network->IsConnected(kind); });
    }
    // Returns the request id that SendMsg gave. The first send of a test gets 1 and later ones
    // count up without gaps, so a test can compare ids with its loop index plus one.
    int SendRequest(EConnection kind, const std::string& name = "kes") {
        message::ChangeNameRequest request;
        request.set_name(name);
        return network->SendMsg(kind, kRequest, request);
    }
    static message::ChangeNameReply Reply(const std::string& name) {
        message::ChangeNameReply reply;
        reply.set_name(name);
        return reply;
    }

    // The order matters: members are initialised as declared, and network is built from
    // connections, which would still be null if it came second.
    std::shared_ptr<ConnectionManager> connections;
    std::shared_ptr<NetworkManager> network;
    Replies replies;
    Replies accountReplies;
};

// The id must make the whole round trip: the send returns 1, and the handler sees 1 again on the
// answer. The reply is set up before the connect, so it is ready whenever the request arrives.
TEST_F(TcpConnectionTest, ARequestIsAnsweredAndDispatchedOnTheMainThread) {
    LoopbackPeer peer;
    peer.ReplyTo(kRequest, kReply, Reply("answer"));
    ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
    EXPECT_EQ(SendRequest(EConnection::Gateway), 1);
    ASSERT_TRUE(Pump([&] { return !replies.requestIds.empty(); }));
    EXPECT_EQ(replies.requestIds, std::vector<int>{1});
    EXPECT_EQ(replies.names, std::vector<std::string>{"answer"});
    EXPECT_FALSE(replies.onOtherThread);
    EXPECT_EQ(Notices(), std::vector<std::string>{"connected 1"});
}

// A frame sees its link come up at the same update whether the socket threads ended the connect
// at once or late: never at the first update after the connect began, always at the second once
// the peer is reached, with its notice on the main thread.
TEST_F(TcpConnectionTest, AConnectIsTakenUpByTheSecondUpdateHoweverFastItEnded) {
    LoopbackPeer peer;
    network->Connect(EConnection::Gateway, peer.Address(), peer.Port());
    const auto connection = connections->FindConnection(Kind(EConnection::Gateway));
    ASSERT_NE(connection, nullptr);
    // A local port shows that the socket threads have finished connecting. The step is empty, so
    // no update has run by then, and the checks below test the hold itself and not a slow connect.
    ASSERT_TRUE(PumpUntil([] {}, [&] { return connection->Link().localPort != 0; }));
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
    connections->OnUpdate();
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway)) << "taken up at the first update";
    EXPECT_EQ(Count("connected"), 0);
    connections->OnUpdate();
    EXPECT_TRUE(network->IsConnected(EConnection::Gateway));
    EXPECT_EQ(Notices(), std::vector<std::string>{"connected 1"});

    // A reconnect is held the same way, and its link carries requests once taken up.
    peer.ReplyTo(kRequest, kReply, Reply("again"));
    network->ReConnect(EConnection::Gateway);
    connections->OnUpdate();
    EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
    // Here nobody waited for the socket to finish before the first update, so the number of
    // updates still needed is open and the test pumps until the link is up.
    ASSERT_TRUE(Pump([&] { return network->IsConnected(EConnection::Gateway); }));
    EXPECT_GT(SendRequest(EConnection::Gateway), 0);
    ASSERT_TRUE(Pump([&] { return !replies.names.empty(); }));
    EXPECT_EQ(replies.names, std::vector<std::string>{"again"});
}

// A connect that cannot reach its peer, refused or never resolved, is one loss as a time-out,
// then the close, and nothing more.
TEST_F(TcpConnectionTest, AConnectThatReachesNoPeerIsLostOnceAsATimeOut) {
    // Binding to port 0 lets the system pick a free port. The acceptor closes at the end of the
    // block, which leaves a port number with no listener behind it.
    int port = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        port = probe.local_endpoint().port();
    }
    const struct {
        const char* name;
        std::string host;
        int port;
    } cases[] = {
        {"a port where nothing listens", "127.0.0.1", port},
        // A label longer than 63 characters fails in the local resolver: no query leaves the machine.
        {"a name that cannot be resolved", std::string(64, 'a') + ".invalid", 9000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        network->Connect(EConnection::Gateway, c.host, c.port);
        ASSERT_TRUE(Pump([&] { return Count("closed") == 1; }));
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(Notices(), (std::vector<std::string>{"lost 1 ConnectionTimeout", "closed 1"}));
        EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
        // The wait above looks for exactly one "closed", so the second case needs an empty log to
        // start from.
        Clear();
    }
}

// Each case connects Gateway to a fresh peer, lets that peer misbehave and expects one loss with
// the given reason, while Account stays connected to a healthy peer throughout. Gateway's notices
// carry the number 1.
TEST_F(TcpConnectionTest, WhateverThePeerDoesWrongOnlyItsConnectionIsLostAndOnlyOnce) {
    struct Case {
        const char* name;
        std::function<void(LoopbackPeer&)> misbehave;
        const char* loss;
    };
    const std::vector<Case> cases = {
        {"half-closed stream", [](LoopbackPeer& p) { p.HalfClose(); }, "lost 1 ReceiveFailed"},
        {"abrupt reset", [](LoopbackPeer& p) { p.ResetConnection(); }, "lost 1 ReceiveFailed"},
        {"garbage",
         [](LoopbackPeer& p) {
             p.SendRaw({0x01, 0x00, 0x00, 0x00, 0xAB, 0xCD, 0xEF});
         },
         "lost 1 ProtocolError"},
        {"huge length",
         [](LoopbackPeer& p) {
             p.SendRaw({0xF0, 0xFF, 0xFF, 0x7F, 0x01, 0x00, 0x00});
         },
         "lost 1 ProtocolError"},
        {"reset mid-frame",
         [](LoopbackPeer& p) {
             auto frame = LoopbackPeer::Frame(kReply, 0, {0x12, 0x03, 'a', 'b', 'c'});
             // The frame still announces its full length but ends two bytes short, so the receiver
             // is waiting for the rest when the reset comes. The loss is therefore a failed
             // receive and not a protocol error.
             frame.resize(frame.size() - 2);
             p.SendRaw(frame);
             p.ResetConnection();
         },
         "lost 1 ReceiveFailed"},
    };
    LoopbackPeer healthy;
    healthy.ReplyTo(kRequest, kReply, Reply("still here"));
    ASSERT_TRUE(ConnectTo(EConnection::Account, healthy));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackPeer peer;
        ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
        // The client can count as connected before the peer has accepted, and until then the peer
        // has no stream to misbehave on.
        ASSERT_TRUE(peer.WaitForClient());
        // The log is not cleared between cases, so the loss is counted against the number before
        // it: in the third case the count goes from 2 to 3.
        const int lostBefore = Count("lost 1");
        c.misbehave(peer);
        ASSERT_TRUE(Pump([&] { return Count("lost 1") > lostBefore; }));
        // After the pause, one more update gives a second loss the chance to be noted, which the
        // exact count would then catch.
        std::this_thread::sleep_for(30ms);
        connections->OnUpdate();
        EXPECT_EQ(Count("lost 1"), lostBefore + 1);
        // The close notice follows the loss at once, so the loss stands second from the end.
        EXPECT_EQ(Notices()[Notices().size() - 2], c.loss);
        EXPECT_FALSE(network->IsConnected(EConnection::Gateway));

        // The other connection and the main loop carry on.
        const auto answered = accountReplies.requestIds.size();
        EXPECT_GT(SendRequest(EConnection::Account), 0);
        EXPECT_TRUE(Pump([&] { return accountReplies.requestIds.size() > answered; }));
    }
    EXPECT_EQ(Count("lost 0"), 0);
}

// Sends 400 requests back to back, then checks each id and name at the peer. A lost, repeated or
// reordered frame breaks the id sequence, and a torn one fails to parse or has the wrong name.
TEST_F(TcpConnectionTest, ABurstOfSendsArrivesWholeAndInOrder) {
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
    const std::string longName(3000, 'n');  // several frames per socket write, some split
    constexpr int kCount = 400;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(SendRequest(EConnection::Gateway, longName), i + 1);
    }
    // This wait runs no updates, so the queued writes have to finish without help from the main
    // thread.
    ASSERT_TRUE(peer.WaitForReceived(kCount));
    const auto received = peer.ReceivedMessages();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(received[static_cast<std::size_t>(i)].requestId, i + 1);
        message::ChangeNameRequest body;
        const auto& bytes = received[static_cast<std::size_t>(i)].body;
        ASSERT_TRUE(body.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
        ASSERT_EQ(body.name(), longName);
    }
}

// Each round waits for more than 100 pushes, to be sure that receipts are streaming in, and then
// closes. pushes runs on over all rounds, so each check compares it with a value read just before.
TEST_F(TcpConnectionTest, ClosingWhileThePeerFloodsIsClean) {
    LoopbackPeer peer;
    std::atomic<int> pushes{0};
    network->RegisterHandler(EConnection::Gateway, kReply,
                             NetworkManager::MsgHandler([&](NetMsgRouter&, NetworkMessage&) { ++pushes; }));
    peer.StartFlood(kReply, Reply("flood"));
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
        const int before = pushes.load();
        ASSERT_TRUE(Pump([&] { return pushes.load() > before + 100; }));
        network->Disconnect(EConnection::Gateway);
        EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
        // Read after Disconnect has returned; the update that follows must not add to it, even if
        // receipts were still queued at the close.
        const int afterClose = pushes.load();
        connections->OnUpdate();
        EXPECT_EQ(pushes.load(), afterClose) << "nothing of a closed connection is dispatched";
        peer.StartFlood(kReply, Reply("flood"));
    }
    EXPECT_EQ(Count("lost"), 0) << "a requested close is no loss";
}

// Twenty names of 200,000 bytes put about 4 MB in each round's send queue while echoes and the
// flood come back. Rounds 0, 2 and 4 disconnect; rounds 1, 3 and 5 reconnect, so the next connect,
// or the fixture's shutdown after round 5, meets a reconnect still under way.
TEST_F(TcpConnectionTest, ClosingWhileWritesAndReceiptsAreInFlightIsClean) {
    LoopbackPeer peer;
    peer.EchoAll();
    const std::string longName(200000, 'w');  // more than a socket buffer: async_write goes on in parts
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
        peer.StartFlood(kReply, Reply("flood"));
        for (int i = 0; i < 20; ++i) {
            ASSERT_GT(SendRequest(EConnection::Gateway, longName), 0);
        }
        connections->OnUpdate();
        if (round % 2 == 0) {
            network->Disconnect(EConnection::Gateway);
            EXPECT_FALSE(network->IsConnected(EConnection::Gateway));
        } else {
            network->ReConnect(EConnection::Gateway);
        }
    }
    EXPECT_EQ(Count("lost"), 0) << "a requested close is no loss";
}

TEST_F(TcpConnectionTest, WithoutSeveralSendsInFlightEachSendWaitsForTheLastAndSendingGoesOnAfterAReconnect) {
    // Registered again before the connect, with HAS_HEAD as the only flag, so that the connection
    // does not have several sends in flight.
    connections->RegisterConnection<TCPAsyncConnection>(Kind(EConnection::Gateway), Config::HAS_HEAD);
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
    constexpr int kCount = 30;
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(SendRequest(EConnection::Gateway, "n" + std::to_string(i)), i + 1);
    }
    ASSERT_TRUE(peer.WaitForReceived(kCount)) << "each completion starts the next send";
    auto received = peer.ReceivedMessages();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(received[static_cast<std::size_t>(i)].requestId, i + 1);
    }

    // The session is replaced while a long write is still under way.
    SendRequest(EConnection::Gateway, std::string(4 << 20, 'x'));
    network->ReConnect(EConnection::Gateway);
    // Waiting for the second accept as well makes sure that the peer serves the new session before
    // the next request goes out.
    ASSERT_TRUE(Pump([&] { return network->IsConnected(EConnection::Gateway) && peer.Accepted() == 2; }));
    const auto before = peer.ReceivedMessages().size();
    ASSERT_GT(SendRequest(EConnection::Gateway, "after"), 0);
    // If the abandoned write still counted as the send in progress, "after" would wait behind it
    // for ever and this would time out. The count is relative because the first 30 requests are
    // already recorded.
    ASSERT_TRUE(peer.WaitForReceived(before + 1));
    message::ChangeNameRequest last;
    const auto bytes = peer.ReceivedMessages().back().body;
    ASSERT_TRUE(last.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(last.name(), "after");
}

TEST_F(TcpConnectionTest, AFloodThatOutpacesTheMainThreadPausesReceivingInsteadOfQueueingWithoutEnd) {
    constexpr std::int64_t kCap = 64;
    // A failed ASSERT returns from the test body at once, so the log sink is reset in a destructor
    // and not by a last statement.
    struct SinkGuard {
        ~SinkGuard() { engine::SetLogSink({}); }
    } guard;
    std::atomic<int> reports{0};
    engine::SetLogSink([&](engine::LogSeverity, std::string_view text) {
        reports += text.find("receive queue full") != std::string_view::npos ? 1 : 0;
    });
    std::atomic<int> pushes{0};
    network->RegisterHandler(EConnection::Gateway, kReply,
                             NetworkManager::MsgHandler([&](NetMsgRouter&, NetworkMessage&) { ++pushes; }));
    LoopbackPeer peer;
    ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
    auto router = connections->GetRouter(Kind(EConnection::Gateway));
    router->SetMaxPendingReceived(kCap);  // this router's cap only
    peer.StartFlood(kReply, Reply("flood"));

    // The main thread handles nothing while the receipts fill up to the cap, and for a while after.
    ASSERT_TRUE(PumpUntil([] {}, [&] { return router->PendingReceived() >= kCap; }));
    std::this_thread::sleep_for(300ms);
    const std::size_t frame = LoopbackPeer::Frame(kReply, 0, {0x0A, 0x05, 'f', 'l', 'o', 'o', 'd'}).size();
    // A receive begun just below the cap may still bring a whole buffer. That adds BUF_LEN / frame
    // complete messages, plus one whose first part came with an earlier receipt. The frame is
    // measured with the same text as the flood, so the sizes match.
    const auto bound = static_cast<std::int64_t>(kCap + TCPAsyncConnection::BUF_LEN / frame + 1);
    EXPECT_GE(router->PendingReceived(), kCap);
    EXPECT_LE(router->PendingReceived(), bound) << "at most one receipt past the cap";

    // Handling catches up and the receive goes on, on the same connection.
    for (int round = 0; round < 3; ++round) {
        const int before = pushes.load();
        // Each round asks for more than 320 further pushes. If receiving stayed paused, only the
        // messages already queued could be handled and the wait would end in failure.
        ASSERT_TRUE(Pump([&] { return pushes.load() > before + 5 * kCap; }));
        EXPECT_LE(router->PendingReceived(), bound);
    }
    EXPECT_TRUE(network->IsConnected(EConnection::Gateway));
    EXPECT_EQ(Count("lost"), 0) << "a burst is no attack";
    EXPECT_EQ(reports.load(), 1) << "reported once per connection";
    peer.StopFlood();
}

// The peer is asked to listen on IPv6, and its address goes through the same ConnectTo as in the
// other tests. A machine without that loopback skips the test and does not fail it.
TEST_F(TcpConnectionTest, AnIPv6AddressIsUsedAsIs) {
    LoopbackPeer peer(true);
    if (!peer.Listening()) {
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    }
    peer.ReplyTo(kRequest, kReply, Reply("v6"));
    ASSERT_TRUE(ConnectTo(EConnection::Gateway, peer));
    SendRequest(EConnection::Gateway);
    ASSERT_TRUE(Pump([&] { return !replies.names.empty(); }));
    EXPECT_EQ(replies.names, std::vector<std::string>{"v6"});
}

}  // namespace
}  // namespace kestrow::net
