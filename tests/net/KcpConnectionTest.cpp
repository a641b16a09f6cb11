// The KCP battle connection against a KCP echo peer: real loopback UDP, the "KCP" thread,
// socket threads, bounded waits. KCP time is the harness's manual clock, which the waits move
// on; the peer, like a server, keeps its own clock.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/AsioService.h"
#include "net/connection/KCPConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/router/NetMsgRouter.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/KcpEchoPeer.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/NoticeLog.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::net {
namespace {

using testing::KcpEchoPeer;
using testing::LoopbackPeer;
using testing::PumpUntil;
using namespace std::chrono_literals;

constexpr int kRequest = protocol::ids::ChangeNameRequest;
constexpr int kReply = protocol::ids::ChangeNameReply;
constexpr auto kBattle = EConnection::Gameplay;

// A server frame of exactly `total` bytes carrying a ChangeNameReply, and the length of its
// name; an empty frame when none fits.
std::pair<std::vector<std::uint8_t>, std::size_t> ReplyFrameOfLength(std::size_t total) {
    for (std::size_t name = total - 40; name < total; ++name) {
        message::ChangeNameReply reply;
        reply.set_name(std::string(name, 'x'));
        const std::string body = reply.SerializeAsString();
        auto frame = LoopbackPeer::Frame(kReply, 0, {body.begin(), body.end()});
        if (frame.size() == total) {
            return {std::move(frame), name};
        }
    }
    return {};
}

class KcpConnectionTest : public ::testing::Test, protected kestrow::testing::NoticeLog {
protected:
    KcpConnectionTest()
        : connections(std::make_shared<ConnectionManager>()),
          network(std::make_shared<NetworkManager>(connections)) {
        network->OnInit();
        network->SetConnectionCallbacks(Handlers(/*noteStarts=*/true));
        network->RegisterHandler(kBattle, kRequest,
                                 NetworkManager::MsgHandler([this](NetMsgRouter&, NetworkMessage& msg) {
                                     onOtherThread |= std::this_thread::get_id() != main;
                                     echoedIds.push_back(msg.requestId);
                                     auto* body = msg.As<message::ChangeNameRequest>();
                                     echoedNames.push_back(body != nullptr ? body->name() : "?");
                                 }));
        network->RegisterHandler(kBattle, kReply,
                                 NetworkManager::MsgHandler([this](NetMsgRouter&, NetworkMessage& msg) {
                                     auto* body = msg.As<message::ChangeNameReply>();
                                     replyNames.push_back(body != nullptr ? body->name() : "?");
                                 }));
    }
    ~KcpConnectionTest() override {
        connections->OnDestroy();
        // Let every "KCP" thread of the test leave before the next test starts.
        for (const auto& socket : sockets) {
            WaitFor([&] { return socket.expired(); });
        }
    }

    // Each poll moves KCP time on by kTick; Pump also dispatches what arrived.
    void Tick() { harness.clock().Advance(kTick); }
    bool WaitFor(const std::function<bool()>& done) {
        return PumpUntil([this] { Tick(); }, done);
    }
    bool Pump(const std::function<bool()>& done) {
        return PumpUntil(
            [this] {
                Tick();
                connections->OnUpdate();
            },
            done);
    }
    // Lets the threads run for `duration` with the clock moving and nothing dispatched.
    void Idle(std::chrono::milliseconds duration) {
        PumpUntil([this] { Tick(); }, [] { return false; }, duration);
    }
    bool PeerGot(const KcpEchoPeer& peer, std::size_t count) {
        return WaitFor([&] { return peer.Messages().size() >= count; });
    }
    std::shared_ptr<KCPConnection> Connection() {
        return std::static_pointer_cast<KCPConnection>(connections->FindConnection(Kind(kBattle)));
    }
    std::shared_ptr<KCPSocket> Socket() {
        auto connection = Connection();
        auto socket = connection ? connection->Socket() : nullptr;
        if (socket) {
            sockets.push_back(socket);
        }
        return socket;
    }
    void ConnectTo(const KcpEchoPeer& peer, std::uint32_t configure = NetworkFactory::kKeepConfigure) {
        if (configure != NetworkFactory::kKeepConfigure) {
            connections->RegisterConnection<KCPConnection>(Kind(kBattle), configure);
        }
        network->Connect<KCPConnection>(kBattle, peer.Address(), peer.Port());
    }
    int SendRequest(const std::string& name = "kes") {
        message::ChangeNameRequest request;
        request.set_name(name);
        return network->SendMsg(kBattle, kRequest, request);
    }

    static constexpr double kTick = 0.002;
    kestrow::testing::EngineHarness harness;  // first: the connections read its clock
    std::shared_ptr<ConnectionManager> connections;
    std::shared_ptr<NetworkManager> network;
    std::vector<int> echoedIds;
    std::vector<std::string> echoedNames;
    std::vector<std::string> replyNames;
    bool onOtherThread = false;
    std::thread::id main = std::this_thread::get_id();
    std::vector<std::weak_ptr<KCPSocket>> sockets;
};

TEST_F(KcpConnectionTest, ConnectsAtOnceAndEchoedFramesComeBackDecodedOnTheMainThreadInOrder) {
    KcpEchoPeer peer;
    ConnectTo(peer);
    // No handshake: connected before the base's start-of-connect notice, with nothing sent yet.
    EXPECT_EQ(Notices(), (std::vector<std::string>{"connected 2", "start 2"}));
    ASSERT_TRUE(network->IsConnected(kBattle));
    auto socket = Socket();
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->Conversation(), 10u);
    EXPECT_EQ(socket->Identifier(), "Battle");
    EXPECT_EQ(socket->status(), KCPSocket::Status::Connected);

    // Sent right after connect, and a burst that the send pump passes on in one go.
    constexpr int kCount = 60;
    for (int i = 1; i <= kCount; ++i) {
        ASSERT_EQ(SendRequest("name " + std::to_string(i)), i);
    }
    ASSERT_TRUE(Pump([&] { return echoedIds.size() >= kCount; }));
    ASSERT_EQ(echoedIds.size(), static_cast<std::size_t>(kCount));
    for (int i = 1; i <= kCount; ++i) {
        EXPECT_EQ(echoedIds[i - 1], i);
        EXPECT_EQ(echoedNames[i - 1], "name " + std::to_string(i));
    }
    EXPECT_FALSE(onOtherThread);
    // One KCP message per frame.
    EXPECT_EQ(peer.Messages().size(), static_cast<std::size_t>(kCount));
}

TEST_F(KcpConnectionTest, KcpTimeIsTheEnginesClockSoAStoppedClockHoldsTheNextFlush) {
    KcpEchoPeer peer;
    peer.SetEcho(false);
    ConnectTo(peer);
    SendRequest("first");
    ASSERT_TRUE(PeerGot(peer, 1));
    // The clock stops: the "KCP" thread goes on stepping (every 5 ms of real time), but the
    // 20 ms flush interval never ends, so the next message stays inside KCP.
    std::this_thread::sleep_for(20ms);
    SendRequest("second");
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(peer.Messages().size(), 1u);
    harness.clock().Advance(0.025);
    EXPECT_TRUE(PeerGot(peer, 2));
}

TEST_F(KcpConnectionTest, WhileTheMainThreadLagsMessagesWaitInsideKcpNotInTheQueue) {
    constexpr std::int64_t kCap = 8;
    KcpEchoPeer peer;
    ConnectTo(peer);
    auto router = connections->GetRouter(Kind(kBattle));
    ASSERT_TRUE(router);
    router->SetMaxPendingReceived(kCap);  // this router's cap only
    constexpr int kCount = 40;
    for (int i = 1; i <= kCount; ++i) {
        ASSERT_EQ(SendRequest("name " + std::to_string(i)), i);
    }
    // Nothing is dispatched while the echoes come back.
    ASSERT_TRUE(WaitFor([&] { return peer.Messages().size() >= static_cast<std::size_t>(kCount); }));
    ASSERT_TRUE(WaitFor([&] { return router->PendingReceived() >= kCap; }));
    Idle(100ms);
    EXPECT_LE(router->PendingReceived(), kCap);

    ASSERT_TRUE(Pump([&] { return echoedIds.size() >= kCount; }));
    ASSERT_EQ(echoedIds.size(), static_cast<std::size_t>(kCount));
    for (int i = 1; i <= kCount; ++i) {
        EXPECT_EQ(echoedIds[i - 1], i);
    }
    EXPECT_TRUE(network->IsConnected(kBattle));
}

TEST_F(KcpConnectionTest, ACloseStopsTheKcpThreadAtItsNextStepWithoutALoss) {
    KcpEchoPeer peer;
    peer.SetEcho(false);
    ConnectTo(peer);
    std::weak_ptr<KCPSocket> socket = Socket();
    ASSERT_FALSE(socket.expired());
    SendRequest();
    ASSERT_TRUE(PeerGot(peer, 1));

    network->Disconnect(kBattle);
    EXPECT_FALSE(network->IsConnected(kBattle));
    EXPECT_FALSE(Connection()->Socket());
    // The close wakes the thread from its 5 ms sleep: gone, and the socket object with it.
    EXPECT_TRUE(WaitFor([&] { return socket.expired(); }));
    EXPECT_EQ(Count("lost"), 0);
    EXPECT_EQ(Count("closed 2"), 1);
}

TEST_F(KcpConnectionTest, NoKcpStepRunsAfterTheSocketIsClosed) {
    KcpEchoPeer peer;
    AsioService sockets;
    std::atomic<int> steps{0};
    auto socket = std::make_shared<KCPSocket>("Battle", 10, sockets.Context(), [&] {
        ++steps;
        return engine::WrappingMilliseconds(harness.clock());
    });
    std::mutex lock;
    std::vector<KCPSocket::MessageType> notices;
    socket->Connect(
        peer.Address(), peer.Port(),
        [&](KCPSocket::MessageType type, std::span<const std::uint8_t>, std::exception_ptr) {
            std::lock_guard guard(lock);
            notices.push_back(type);
        },
        false);
    ASSERT_TRUE(WaitFor([&] { return steps.load() >= 3; }));
    socket->Close();
    const int atClose = steps.load();
    ASSERT_TRUE(WaitFor([&] { return !socket->ThreadRunning(); }));
    EXPECT_EQ(steps.load(), atClose) << "a step under way finished before the close returned";
    EXPECT_EQ(socket->status(), KCPSocket::Status::Disconnect);
    // Sends after the close are dropped, not raised, and say so.
    const std::uint8_t byte = 1;
    EXPECT_FALSE(socket->Send(&byte, 1));
    // A failure met after the close (a late ICMP error on the other thread) reports nothing.
    socket->Close(std::make_exception_ptr(std::runtime_error("late socket error")));
    std::lock_guard guard(lock);
    ASSERT_GE(notices.size(), 3u);
    EXPECT_EQ(notices[0], KCPSocket::MessageType::Connected);
    for (std::size_t i = 1; i < notices.size(); ++i) {
        EXPECT_EQ(notices[i], KCPSocket::MessageType::Disconnected) << "a repeated close only says so again";
    }
}

// A message the battle socket drops (it closed under the connection) raises no sent notice: the
// heartbeat would take it for traffic. The drop reaches the exception handler instead.
TEST_F(KcpConnectionTest, AMessageTheSocketDropsIsReportedAndNotCountedAsSent) {
    KcpEchoPeer peer;
    ConnectTo(peer);
    ASSERT_TRUE(Pump([&] { return network->IsConnected(kBattle); }));
    std::atomic<int> sentNotices{0};
    std::vector<std::string> reports;
    auto handlers = *Connection()->Handlers();
    handlers.onSent = [&](std::uint32_t) { ++sentNotices; };
    handlers.onException = [&](const std::exception& e) { reports.emplace_back(e.what()); };
    Connection()->SetHandlers(handlers);
    Socket()->Close();
    NetOutMessage message;
    message.stream = std::make_unique<NetStream>(false);
    message.stream->Write(reinterpret_cast<const std::uint8_t*>("frame"), 5);
    Connection()->SendMessage(std::move(message));
    EXPECT_EQ(sentNotices.load(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("dropped"), std::string::npos) << reports[0];
}

// A refused datagram is the peer gone: a connection event with one line, never an exception report.
TEST_F(KcpConnectionTest, APeerPortThatClosesLosesTheConnectionWithConnectionException) {
    kestrow::testing::LogCapture log;
    KcpEchoPeer peer;
    std::atomic<int> exceptions{0};
    ConnectTo(peer);
    ASSERT_TRUE(network->IsConnected(kBattle));
    Connection()->SetHandlers([&] {
        auto handlers = *Connection()->Handlers();
        handlers.onException = [&](const std::exception&) { ++exceptions; };
        return handlers;
    }());
    Socket();
    peer.CloseSocket();
    SendRequest();  // its datagram draws the ICMP error
    ASSERT_TRUE(Pump([&] { return Count("closed 2") == 1; }));
    Idle(30ms);
    EXPECT_EQ(Count("lost 2"), 1);
    EXPECT_EQ(Count("lost 2 ConnectionException"), 1);
    EXPECT_EQ(Count("closed 2"), 1);
    EXPECT_EQ(exceptions.load(), 0) << "the refusal is no exception";
    EXPECT_EQ(log.CountContaining("KCP connection: KCP datagram"), 1u);
    EXPECT_FALSE(network->IsConnected(kBattle));
}

TEST_F(KcpConnectionTest, AMessageThatDoesNotFitTheReceiveBufferGrowsItBeforeDelivery) {
    struct Case {
        std::size_t message;
        std::size_t buffer;
    };
    const std::vector<Case> cases = {
        {32767, 32768},                 // fits
        {32768, 32768 + 32768 + 4096},  // exactly as long as the buffer: replaced too
        {40000, 40000 + 32768 + 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        KcpEchoPeer peer;
        ConnectTo(peer);
        auto socket = Socket();
        ASSERT_TRUE(socket);
        EXPECT_EQ(socket->ReceiveBufferLength(), KCPSocket::BUF_LEN);
        const auto [frame, nameLength] = ReplyFrameOfLength(c.message);
        ASSERT_EQ(frame.size(), c.message);
        // The peer learns the client's address from its first datagram.
        SendRequest();
        ASSERT_TRUE(PeerGot(peer, 1));
        replyNames.clear();
        peer.Send(frame);
        ASSERT_TRUE(Pump([&] { return !replyNames.empty(); }));
        EXPECT_EQ(replyNames.front(), std::string(nameLength, 'x'));
        EXPECT_EQ(socket->ReceiveBufferLength(), c.buffer);
        network->Disconnect(kBattle);
    }
}

TEST_F(KcpConnectionTest, AFailedConnectIsLostAsATimeoutAndLeavesTheConnectionClosed) {
    struct Case {
        const char* ip;
        int port;
    };
    for (const Case c : {Case{"not an address", 4000}, Case{"127.0.0.1", 0}, Case{"127.0.0.1", 70000}}) {
        SCOPED_TRACE(std::string(c.ip) + ":" + std::to_string(c.port));
        const int lost = Count("lost 2 ConnectionTimeout");
        network->Connect<KCPConnection>(kBattle, c.ip, c.port);
        EXPECT_EQ(Count("lost 2 ConnectionTimeout"), lost + (c.port > 0 ? 1 : 0));
        EXPECT_FALSE(network->IsConnected(kBattle));
        EXPECT_TRUE(Connection()->Closed());
        EXPECT_FALSE(Connection()->Socket());
    }
}

TEST_F(KcpConnectionTest, WithTheHandshakeTheConnectionWaitsForThePeerToEchoItsIdentifier) {
    KcpEchoPeer peer;
    ConnectTo(peer, Config::HAS_HEAD | Config::MULTIPLE_SENDS | Config::KCP_HANDSHAKE);
    auto socket = Socket();
    ASSERT_TRUE(socket);
    EXPECT_EQ(Count("connected"), 0);
    EXPECT_EQ(socket->status(), KCPSocket::Status::Connecting);
    ASSERT_TRUE(PeerGot(peer, 1));
    EXPECT_EQ(peer.Messages().front(), (std::vector<std::uint8_t>{'B', 'a', 't', 't', 'l', 'e'}));
    ASSERT_TRUE(WaitFor([&] { return Count("connected 2") == 1; }));
    EXPECT_EQ(socket->status(), KCPSocket::Status::Connected);
    SendRequest("after handshake");
    ASSERT_TRUE(Pump([&] { return !echoedNames.empty(); }));
    EXPECT_EQ(echoedNames, std::vector<std::string>{"after handshake"});
}

// Holds the first decode on the "KCP" thread until the main thread has begun to close, and
// checks that the stream it decodes from is not given back (cleared) meanwhile.
class HoldingSerializer : public ProtobufMsgSerializer {
public:
    bool Decode(NetStream& stream, std::uint32_t flags, NetInMessage& inMsg) override {
        if (!m_held.exchange(true)) {
            const auto before = stream.GetLength();
            {
                std::unique_lock lock(m_lock);
                m_entered = true;
                m_changed.notify_all();
                m_changed.wait_for(lock, 2s, [&] { return m_closing; });
            }
            // Give the close time to reach the stream if nothing kept it out.
            std::this_thread::sleep_for(30ms);
            m_intact.store(stream.GetLength() == before);
        }
        return ProtobufMsgSerializer::Decode(stream, flags, inMsg);
    }
    bool Entered() {
        std::lock_guard lock(m_lock);
        return m_entered;
    }
    void Closing() {
        std::lock_guard lock(m_lock);
        m_closing = true;
        m_changed.notify_all();
    }
    bool Intact() const { return m_intact.load(); }

private:
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_intact{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_closing = false;
};

TEST_F(KcpConnectionTest, ACloseDuringDeliveryWaitsForTheDeliveryBeforeGivingBackTheStream) {
    KcpEchoPeer peer;
    ConnectTo(peer);
    auto holding = std::make_shared<HoldingSerializer>();
    connections->GetRouter(Kind(kBattle))->SetSerializer(holding);
    std::weak_ptr<KCPSocket> socket = Socket();
    SendRequest();
    ASSERT_TRUE(WaitFor([&] { return holding->Entered(); }));
    holding->Closing();
    network->Disconnect(kBattle);
    EXPECT_TRUE(holding->Intact());
    EXPECT_TRUE(WaitFor([&] { return socket.expired(); }));
    connections->OnUpdate();
    EXPECT_TRUE(echoedIds.empty()) << "nothing of a closed connection is dispatched";
    EXPECT_EQ(Count("lost"), 0);
}

TEST_F(KcpConnectionTest, RepeatedClosesWhileEchoesStreamInAreClean) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        KcpEchoPeer peer;  // a new connect is a new conversation from a new port
        ConnectTo(peer);
        ASSERT_TRUE(network->IsConnected(kBattle));
        Socket();
        const auto before = echoedIds.size();
        for (int i = 0; i < 20; ++i) {
            SendRequest(std::string(3000, 'r'));  // several segments each
        }
        ASSERT_TRUE(Pump([&] { return echoedIds.size() > before; }));
        network->Disconnect(kBattle);
        const auto atClose = echoedIds.size();
        connections->OnUpdate();
        EXPECT_EQ(echoedIds.size(), atClose);
    }
    EXPECT_EQ(Count("lost"), 0);
}

}  // namespace
}  // namespace kestrow::net
