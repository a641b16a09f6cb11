// The reliable-UDP battle connection (ENet) through the connection manager against a loopback
// ENet peer: real UDP, the "ENet" thread, bounded waits. The handshake deadline is measured on
// the engine's manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "engine/Log.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ReliableUdpConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/router/NetMsgRouter.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/EnetEchoPeer.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/NoticeLog.h"
#include "tests/net/support/UdpEchoPeer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::net {
namespace {

using testing::EnetEchoPeer;
using testing::LoopbackPeer;
using testing::PumpUntil;
using namespace std::chrono_literals;
namespace ids = protocol::ids;

constexpr auto kBattle = EConnection::Gameplay;

class ReliableUdpConnectionTest : public ::testing::Test, protected kestrow::testing::NoticeLog {
protected:
    ReliableUdpConnectionTest()
        : connections(std::make_shared<ConnectionManager>()),
          network(std::make_shared<NetworkManager>(connections)) {
        network->OnInit();
        network->SetConnectionCallbacks(Handlers(/*noteStarts=*/false));
        network->RegisterHandler(kBattle, ids::ChangeNameRequest,
                                 NetworkManager::MsgHandler([this](NetMsgRouter&, NetworkMessage& msg) {
                                     onOtherThread |= std::this_thread::get_id() != main;
                                     echoedIds.push_back(msg.requestId);
                                 }));
        network->RegisterHandler(kBattle, ids::ChangeNameReply,
                                 NetworkManager::MsgHandler([this](NetMsgRouter&, NetworkMessage& msg) {
                                     auto* body = msg.As<message::ChangeNameReply>();
                                     replyNames.push_back(body != nullptr ? body->name() : "?");
                                 }));
    }
    ~ReliableUdpConnectionTest() override { connections->OnDestroy(); }

    bool Pump(const std::function<bool()>& done,
              std::chrono::milliseconds timeout = kestrow::testing::kWaitGuard) {
        return PumpUntil([this] { connections->OnUpdate(); }, done, timeout);
    }
    std::shared_ptr<ReliableUdpConnection> Connection() {
        return std::static_pointer_cast<ReliableUdpConnection>(connections->FindConnection(Kind(kBattle)));
    }
    // Through the manager's deferred re-bind, as the battle entry connects.
    void ConnectTo(const std::string& ip, int port) {
        network->Connect<ReliableUdpConnection>(kBattle, ip, port);
        harness.Step();  // the task manager's next update re-binds and connects
        connections->OnUpdate();
    }
    bool ConnectToPeer(const EnetEchoPeer& peer) {
        ConnectTo(peer.Address(), peer.Port());
        return Pump([&] { return network->IsConnected(kBattle) && Count("connected") > 0; });
    }
    int SendRequest(const std::string& name = "kes") {
        message::ChangeNameRequest request;
        request.set_name(name);
        return network->SendMsg(kBattle, ids::ChangeNameRequest, request);
    }
    bool Logged(const std::string& text) const { return log.Contains(text); }

    kestrow::testing::EngineHarness harness;  // first: the connections read its clock
    std::shared_ptr<ConnectionManager> connections;
    std::shared_ptr<NetworkManager> network;
    std::vector<int> echoedIds;
    std::vector<std::string> replyNames;
    bool onOtherThread = false;
    std::thread::id main = std::this_thread::get_id();
    kestrow::testing::LogCapture log;
};

TEST_F(ReliableUdpConnectionTest, ConnectsSendsAndGetsEchoesAndRepliesOnTheMainThreadInOrder) {
    EnetEchoPeer peer(ReliableUdpConnection::ConnectData());
    ASSERT_TRUE(ConnectToPeer(peer));
    EXPECT_EQ(Count("connected 2"), 1);
    EXPECT_TRUE(Pump([&] { return peer.Accepted() == 1; })) << "the server's side completes a moment later";

    constexpr int kCount = 60;
    for (int i = 1; i <= kCount; ++i) {
        ASSERT_EQ(SendRequest("name " + std::to_string(i)), i);
    }
    ASSERT_TRUE(Pump([&] { return echoedIds.size() >= kCount; }));
    for (int i = 1; i <= kCount; ++i) {
        EXPECT_EQ(echoedIds[static_cast<std::size_t>(i - 1)], i);
    }
    EXPECT_FALSE(onOtherThread);

    message::ChangeNameReply reply;
    reply.set_name("from the server");
    const std::string body = reply.SerializeAsString();
    peer.Send(LoopbackPeer::Frame(ids::ChangeNameReply, 0, {body.begin(), body.end()}));
    ASSERT_TRUE(Pump([&] { return !replyNames.empty(); }));
    EXPECT_EQ(replyNames, (std::vector<std::string>{"from the server"}));
    EXPECT_EQ(Count("lost"), 0);
}

TEST_F(ReliableUdpConnectionTest, EveryConnectFailureEndsLostAsATimeoutOnce) {
    {  // a handshake that nobody answers, given up after its attempts (2 × 3 s of the clock)
        kestrow::testing::UdpEchoPeer silent;
        ConnectTo(silent.Address(), silent.Port());
        ASSERT_TRUE(Connection());
        EXPECT_EQ(Connection()->CurrentSettings().maximumHandshakeAttempts, 2);
        harness.clock().Advance(5.9);
        EXPECT_FALSE(Pump([&] { return Count("lost") > 0; }, 100ms)) << "still within the attempts";
        harness.clock().Advance(0.2);
        ASSERT_TRUE(Pump([&] { return Count("lost") > 0; }));
    }
    {  // a server that refuses the application identifier (it disconnects the client)
        EnetEchoPeer other(ReliableUdpConnection::ConnectData() ^ 1u);
        ConnectTo(other.Address(), other.Port());
        ASSERT_TRUE(Pump([&] { return Count("lost") > 1; }));
        EXPECT_EQ(other.Refused(), 1);
    }
    {  // not an address
        ConnectTo("no such host .invalid", 7000);
        ASSERT_TRUE(Pump([&] { return Count("lost") > 2; }));
    }
    Pump([] { return false; }, 100ms);
    EXPECT_EQ(Count("lost 2 ConnectionTimeout"), 3);
    EXPECT_EQ(Count("lost"), 3);
    // The refusing server completes the transport's handshake before it disconnects.
    EXPECT_LE(Count("connected"), 1);
    EXPECT_FALSE(network->IsConnected(kBattle));
}

TEST_F(ReliableUdpConnectionTest, AServerDropIsALossAndACloseIsNot) {
    EnetEchoPeer peer(ReliableUdpConnection::ConnectData());
    ASSERT_TRUE(ConnectToPeer(peer));
    ASSERT_TRUE(Pump([&] { return peer.Accepted() == 1; }));
    peer.DropClients();
    ASSERT_TRUE(Pump([&] { return Count("lost") > 0; }));
    EXPECT_EQ(Count("lost 2 ConnectionTimeout"), 1);
    EXPECT_FALSE(network->IsConnected(kBattle));

    network->ReConnect(kBattle);
    ASSERT_TRUE(Pump([&] { return network->IsConnected(kBattle); }));
    const int closedBefore = Count("closed");
    network->Disconnect(kBattle);
    EXPECT_EQ(Count("closed"), closedBefore + 1);
    ASSERT_TRUE(Pump([&] { return peer.Disconnected() >= 2; })) << "the server hears the farewell";
    EXPECT_EQ(Count("lost"), 1);
}

TEST_F(ReliableUdpConnectionTest, ASendWhileNotConnectedIsReportedAndNotCountedAsSent) {
    kestrow::testing::UdpEchoPeer silent;
    int sentNotices = 0;
    auto handlers = Handlers(false);
    handlers.onSent = [&sentNotices](std::uint32_t) { ++sentNotices; };
    network->SetConnectionCallbacks(handlers);
    ConnectTo(silent.Address(), silent.Port());  // the handshake is under way: not connected
    auto connection = Connection();
    ASSERT_TRUE(connection);
    NetOutMessage message;
    message.stream = std::make_unique<NetStream>();
    message.channelType = ReliableUdpConnection::kReliableOrdered;
    connection->SendMessage(std::move(message));
    EXPECT_EQ(sentNotices, 0);
    EXPECT_TRUE(Logged("not connected"));
}

TEST_F(ReliableUdpConnectionTest, AttributesByNameAndForm) {
    auto detached = std::make_shared<ReliableUdpConnection>();
    ConnectionHandlers reports;
    reports.onException = [this](const std::exception& e) { network->OnException(e); };
    detached->SetHandlers(reports);
    detached->SetAttribute("PingInterval", 1.0f);
    EXPECT_TRUE(Logged("Connection is Null"));

    EnetEchoPeer peer(ReliableUdpConnection::ConnectData());
    ASSERT_TRUE(ConnectToPeer(peer));
    auto connection = Connection();
    connection->SetAttribute("PingInterval", 0.5f).SetAttribute("ConnectionTimeout", 4.0f);
    connection->SetAttribute("ResendHandshakeInterval", 1.5f).SetAttribute("MaximumHandshakeAttempts", 3);
    const auto settings = connection->CurrentSettings();
    EXPECT_FLOAT_EQ(settings.pingInterval, 0.5f);
    EXPECT_FLOAT_EQ(settings.connectionTimeout, 4.0f);
    EXPECT_FLOAT_EQ(settings.resendHandshakeInterval, 1.5f);
    EXPECT_EQ(settings.maximumHandshakeAttempts, 3);

    log.Clear();
    connection->SetAttribute("PingInterval", 2);  // the integer form
    EXPECT_TRUE(Logged("Wrong Attribute!"));
    log.Clear();
    connection->SetAttribute("MaximumHandshakeAttempts", 2.0f);
    EXPECT_TRUE(Logged("Wrong Attribute!"));
    EXPECT_TRUE(network->IsConnected(kBattle)) << "a wrong name is only reported";
}

TEST_F(ReliableUdpConnectionTest, ALatencyUpdateWithoutDataCountsAsReceivedTraffic) {
    std::atomic<int> received{0};
    auto handlers = Handlers(false);
    handlers.onReceived = [&received](std::uint32_t) { ++received; };
    network->SetConnectionCallbacks(handlers);
    EnetEchoPeer peer(ReliableUdpConnection::ConnectData());
    ASSERT_TRUE(ConnectToPeer(peer));
    Connection()->SetAttribute("PingInterval", 0.02f);  // the transport's own pings, on its clock
    const int before = received.load();
    EXPECT_TRUE(Pump([&] { return received.load() >= before + 2; }));
    EXPECT_TRUE(peer.Messages().empty()) << "no data went either way";
}

// A ChangeNameReply frame of exactly `size` bytes, and the name it carries.
std::pair<std::vector<std::uint8_t>, std::size_t> FrameOfSize(std::size_t size) {
    for (std::size_t name = size - 40; name < size; ++name) {
        message::ChangeNameReply reply;
        reply.set_name(std::string(name, 'x'));
        const std::string body = reply.SerializeAsString();
        auto frame = LoopbackPeer::Frame(ids::ChangeNameReply, 0, {body.begin(), body.end()});
        if (frame.size() == size) {
            return {std::move(frame), name};
        }
    }
    return {};
}

// The receive buffer grows for a packet it cannot hold and is given back afterwards; a packet over
// the frame cap is refused by the host itself, so it never reaches the buffer.
TEST_F(ReliableUdpConnectionTest, LargePacketsGrowTheBufferOnlyWhileTheyAreHandled) {
    constexpr std::size_t kCap = 200000;
    struct Case {
        std::size_t size;
        bool delivered;
    };
    const std::vector<Case> cases = {
        {65536, true},  // exactly the buffer: grown before the copy
        {150000, true},
        {kCap + 100000, false},
    };
    for (const auto& c : cases) {
        EnetEchoPeer peer(ReliableUdpConnection::ConnectData());
        ASSERT_TRUE(ConnectToPeer(peer)) << c.size;
        auto* codec = dynamic_cast<ProtobufMsgSerializer*>(Connection()->Router()->Serializer().get());
        ASSERT_NE(codec, nullptr);
        codec->SetMaxFrameLength(static_cast<std::int32_t>(kCap));
        const int connected = Count("connected");
        ConnectTo(peer.Address(), peer.Port());  // the host takes its limits from the cap at connect
        ASSERT_TRUE(Pump([&] { return network->IsConnected(kBattle) && Count("connected") > connected; }));
        ASSERT_TRUE(Pump([&] { return peer.Accepted() == 2; }));  // the peer sends only to a client it knows
        replyNames.clear();
        const auto [frame, name] = FrameOfSize(c.size);
        ASSERT_EQ(frame.size(), c.size);
        peer.Send(frame);
        if (c.delivered) {
            ASSERT_TRUE(Pump([&] { return !replyNames.empty(); })) << c.size;
            EXPECT_EQ(replyNames[0].size(), name) << c.size;
        } else {
            EXPECT_FALSE(Pump([&] { return !replyNames.empty(); }, 500ms)) << c.size;
        }
        // The receive thread gives the buffer back after it has queued the message, so the
        // reply can be handled first.
        EXPECT_TRUE(Pump([&] { return Connection()->BufferCapacity() == ReliableUdpConnection::BUF_LEN; }))
            << c.size << ": " << Connection()->BufferCapacity();
        codec->SetMaxFrameLength(ProtobufMsgSerializer::kDefaultMaxFrameLength);
        network->Disconnect(kBattle);
    }
}

// While the router holds its most received messages, the thread leaves packets in ENet: the queue
// never grows past the cap, and everything arrives, in order, once the main thread dispatches.
TEST_F(ReliableUdpConnectionTest, AFloodWaitsInTheTransportWhileTheRouterIsFull) {
    EnetEchoPeer peer(ReliableUdpConnection::ConnectData());
    ASSERT_TRUE(ConnectToPeer(peer));
    ASSERT_TRUE(Pump([&] { return peer.Accepted() == 1; }));  // the peer sends only to a client it knows
    const auto router = Connection()->Router();
    router->SetMaxPendingReceived(4);
    constexpr int kSent = 60;
    for (int i = 0; i < kSent; ++i) {
        message::ChangeNameReply reply;
        reply.set_name(std::to_string(i));
        const std::string body = reply.SerializeAsString();
        peer.Send(LoopbackPeer::Frame(ids::ChangeNameReply, 0, {body.begin(), body.end()}));
    }
    ASSERT_TRUE(PumpUntil([] {}, [&] { return router->PendingReceived() >= 4; }));
    std::this_thread::sleep_for(100ms);  // the thread keeps servicing the host meanwhile
    EXPECT_LE(router->PendingReceived(), 4);
    ASSERT_TRUE(Pump([&] { return replyNames.size() >= static_cast<std::size_t>(kSent); }))
        << replyNames.size() << " arrived, " << router->PendingReceived() << " pending";
    for (int i = 0; i < kSent; ++i) {
        EXPECT_EQ(replyNames[static_cast<std::size_t>(i)], std::to_string(i));
    }
    EXPECT_TRUE(network->IsConnected(kBattle));
}

}  // namespace
}  // namespace kestrow::net
