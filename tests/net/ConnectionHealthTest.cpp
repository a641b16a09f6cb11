// Heartbeats, receive time-outs and status events, on a manual clock.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "framework/events/EventManager.h"
#include "framework/tasks/TaskManager.h"
#include "net/health/ConnectionProxy.h"
#include "tests/net/support/NetTestRig.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::net {
namespace {

using testing::NetTestRig;

constexpr int kHeartbeat = protocol::ids::CSP_Heartbeat;

class ConnectionHealthTest : public ::testing::Test {
protected:
    ConnectionHealthTest() {
        clock.Set(100.0);
        bus = framework::EventManager::sharedInstance();
        for (const char* name : {NetworkEvents::CONNECTION_CONNECTED, NetworkEvents::CONNECTION_CLOSED,
                                 NetworkEvents::CONNECTION_LOST, NetworkEvents::HEARTBEAT_TIMEOUT}) {
            bus->Register(
                framework::DispatchableKey(name),
                framework::Callback<const framework::Body&>([this, name](const framework::Body& body) {
                    const auto& status = std::any_cast<const Network&>(body);
                    events.push_back(std::string(name) + " " + ToString(status.connectionType) + " " +
                                     ToString(status.error));
                }));
        }
        proxy = std::make_shared<ConnectionProxy>(rig.network.get());  // the registry's task manager
        proxy->SetContext(registry.registry().context());
        proxy->OnInit();
    }
    ~ConnectionHealthTest() override { proxy->OnDestroy(); }

    // One frame: the network dispatch, the tasks, the proxies (as the registry orders them).
    void Frame(double seconds) {
        clock.Advance(seconds);
        proxy->Update();
        rig.Frame();
        registry.registry().GetManager<framework::TaskManager>()->OnUpdate();
    }
    int Heartbeats(EConnection kind) const {
        int n = 0;
        if (auto connection = rig.connections->FindConnection(Kind(kind))) {
            for (const auto& sent :
                 std::static_pointer_cast<testing::FakeConnection>(connection)->SentMessages()) {
                n += sent.msgType == kHeartbeat ? 1 : 0;
            }
        }
        return n;
    }
    int Timeouts() const {
        int n = 0;
        for (const auto& e : events) {
            n += e.rfind(NetworkEvents::HEARTBEAT_TIMEOUT, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    kestrow::testing::EngineHarness harness;  // its manual clock is the network's
    engine::ManualClock& clock = harness.clock();
    kestrow::testing::RegistryScope registry;  // serves the bus and the task manager
    std::shared_ptr<framework::EventManager> bus;
    std::vector<std::string> events;
    NetTestRig rig;
    std::shared_ptr<ConnectionProxy> proxy;
};

TEST_F(ConnectionHealthTest, ASilentGatewayGetsHeartbeatsEveryTwoSecondsAndATimeOutEveryThirty) {
    rig.Connect(EConnection::Gateway);
    Frame(0.0);
    EXPECT_EQ(Heartbeats(EConnection::Gateway), 1) << "nothing sent yet: a heartbeat at the first check";
    for (int i = 0; i < 20; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Heartbeats(EConnection::Gateway), 2) << "2 s after the last send";
    // Silence up to just before 30 s after the connect.
    for (int i = 0; i < 279; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Timeouts(), 0);
    Frame(0.1);
    Frame(0.0);
    EXPECT_EQ(Timeouts(), 1);
    for (int i = 0; i < 300; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Timeouts(), 2) << "repeats every further 30 s of silence";
    EXPECT_GE(Heartbeats(EConnection::Gateway), 30);
}

TEST_F(ConnectionHealthTest, ReceivingKeepsTheConnectionAliveAndTheBattleTimesOutAfterEightSeconds) {
    auto gateway = rig.Connect(EConnection::Gateway);
    rig.Connect(EConnection::Gameplay);
    for (int i = 0; i < 100; ++i) {  // 10 s; the gateway hears from its server every second
        Frame(0.1);
        if (i % 10 == 0) {
            proxy->OnReceiveSuccess(Kind(EConnection::Gateway));
        }
    }
    ASSERT_EQ(Timeouts(), 1);
    EXPECT_EQ(events.back(), "Event.Network.Timeout Gameplay None");
}

// A battle transport of the reliable-UDP kind: it records the attributes it is given and asks
// for the long receive time-out.
class ReliableUdpFake : public testing::FakeConnection {
public:
    std::vector<std::string> attributes;
    bool UsesLongReceiveTimeout() const override { return true; }
    ConnectionBase& SetAttribute(std::string_view name, int value) override {
        attributes.push_back(std::string(name) + " int " + std::to_string(value));
        return *this;
    }
    ConnectionBase& SetAttribute(std::string_view name, float value) override {
        attributes.push_back(std::string(name) + " real " + std::to_string(value));
        return *this;
    }
};

TEST_F(ConnectionHealthTest, AReliableUdpBattleGetsItsAttributesInOrderAndTimesOutOnlyAfterAMinute) {
    rig.connections->RegisterConnection<ReliableUdpFake>(Kind(EConnection::Gameplay),
                                                         NetworkFactory::kKeepConfigure);
    auto battle = std::static_pointer_cast<ReliableUdpFake>(rig.Connect(EConnection::Gameplay));
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->attributes, (std::vector<std::string>{
                                      "PingInterval real 2.000000",
                                      "ConnectionTimeout real 5.000000",
                                      "ResendHandshakeInterval real 3.000000",
                                      "MaximumHandshakeAttempts int 2",
                                  }));
    for (int i = 0; i < 599; ++i) {  // 59.9 s of silence: far past the 8 s of other transports
        Frame(0.1);
    }
    EXPECT_EQ(Timeouts(), 0);
    Frame(0.2);
    Frame(0.0);
    EXPECT_EQ(Timeouts(), 1);
    EXPECT_EQ(events.back(), "Event.Network.Timeout Gameplay None");
}

TEST_F(ConnectionHealthTest, APausedGatewayNeitherBeatsNorTimesOutAndResumingRestartsTheSilence) {
    rig.Connect(EConnection::Gateway);
    Frame(0.0);
    const int before = Heartbeats(EConnection::Gateway);
    proxy->EnablePing(EConnection::Gateway, false);
    for (int i = 0; i < 400; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Heartbeats(EConnection::Gateway), before);
    EXPECT_EQ(Timeouts(), 0);
    proxy->EnablePing(EConnection::Gateway, true);
    for (int i = 0; i < 295; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Timeouts(), 0) << "the silence is measured from the resume";
    for (int i = 0; i < 10; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Timeouts(), 1);
}

TEST_F(ConnectionHealthTest, TwoTimeOutsInOneFrameAreReportedInTwoFrames) {
    rig.Connect(EConnection::Gateway);
    Frame(0.0);
    for (int i = 0; i < 22; ++i) {
        Frame(1.0);
    }
    rig.Connect(EConnection::Gameplay);
    for (int i = 0; i < 7; ++i) {
        Frame(1.0);
    }
    events.clear();
    // 30 s of the gateway's silence and 8 s of the battle's are over in the same frame.
    clock.Advance(1.0);
    proxy->Update();
    EXPECT_EQ(events, std::vector<std::string>{"Event.Network.Timeout Gateway None"});
    proxy->Update();
    EXPECT_EQ(events.back(), "Event.Network.Timeout Gameplay None");
}

// The client's own stall (a frame of seconds on the main thread) is no silence of the server: the
// heartbeat goes out once the frame is over, and the time-out counts from there.
TEST_F(ConnectionHealthTest, AStalledFrameIsNoSilenceAndTheTimeOutCountsFromItsEnd) {
    rig.Connect(EConnection::Gateway);
    rig.Connect(EConnection::Gameplay);
    Frame(0.0);
    const int beats = Heartbeats(EConnection::Gameplay);
    Frame(1.0);
    Frame(40.0);  // longer than either time-out
    EXPECT_EQ(Timeouts(), 0);
    EXPECT_EQ(Heartbeats(EConnection::Gameplay), beats + 1) << "the heartbeat goes out after the stall";
    // The second before the stall counts: 7 s more of silence make the battle's 8.
    for (int i = 0; i < 69; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(Timeouts(), 0);
    Frame(0.1);
    Frame(0.0);
    ASSERT_EQ(Timeouts(), 1) << "an unanswered battle still times out after the stall";
    EXPECT_EQ(events.back(), "Event.Network.Timeout Gameplay None");
}

TEST_F(ConnectionHealthTest, StatusEventsReachTheMainThreadInOrderAndALossIsReportedOnce) {
    auto gateway = rig.Connect(EConnection::Gateway);
    EXPECT_TRUE(events.empty()) << "status events wait for the task manager's update";
    Frame(0.0);
    EXPECT_EQ(events, std::vector<std::string>{"Event.Network.ConnectionConnected Gateway None"});
    events.clear();
    gateway->Lose(EConnectionError::ReceiveFailed);
    Frame(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"Event.Network.ConnectionLost Gateway ReceiveFailed",
                                                "Event.Network.ConnectionClose Gateway None"}));
    EXPECT_EQ(proxy->GetStatisticsDesc(EConnection::Gateway), "");
}

TEST_F(ConnectionHealthTest, StatisticsShowTheLastFinishedWindow) {
    rig.Connect(EConnection::Gateway);
    Frame(0.0);
    for (int i = 0; i < 7; ++i) {
        proxy->OnReceiveSuccess(Kind(EConnection::Gateway));
    }
    for (int i = 0; i < 4; ++i) {
        proxy->OnSendSuccess(Kind(EConnection::Gateway));
    }
    // The window of 10 s also counts the heartbeats at 0, 2, 4, 6, 8 and 10 s.
    for (int i = 0; i < 100; ++i) {
        Frame(0.1);
    }
    EXPECT_EQ(proxy->GetStatisticsDesc(EConnection::Gateway), "s:10,r:7");
}

// The watch holds its network manager by handle: it may outlive it.
TEST(ConnectionHealthLifetime, AWatchThatOutlivesItsNetworkManagerGoesOnWithoutIt) {
    kestrow::testing::EngineHarness harness;
    auto tasks = std::make_shared<framework::TaskManager>();
    auto rig = std::make_unique<NetTestRig>();
    rig->Connect(EConnection::Gateway);
    kestrow::testing::RegistryScope registry;  // serves the bus; the watch has a task manager of its own
    auto proxy = std::make_shared<ConnectionProxy>(rig->network.get(), tasks);
    std::vector<std::string> closed;
    framework::EventManager::sharedInstance()->Register(
        framework::DispatchableKey(NetworkEvents::CONNECTION_CLOSED),
        framework::Callback<const framework::Body&>([&](const framework::Body& body) {
            closed.push_back(ToString(std::any_cast<const Network&>(body).connectionType));
        }));
    proxy->SetContext(registry.registry().context());  // the registry's bus
    proxy->OnInit();
    rig.reset();
    harness.clock().Advance(3.0);  // a heartbeat is due, with no network to send it on
    proxy->Update();
    proxy->OnClosed(Kind(EConnection::Gateway));
    tasks->OnUpdate();
    EXPECT_EQ(closed, std::vector<std::string>{"Gateway"}) << "notices still arrive without the network";
    // Its task manager may go first too: a status notice then has nowhere to go and is dropped.
    tasks.reset();
    proxy->OnClosed(Kind(EConnection::Gateway));
    proxy->Update();
    EXPECT_EQ(closed.size(), 1u);
    proxy->OnDestroy();
    EXPECT_EQ(closed.size(), 1u) << "nothing queued for later either";
}

}  // namespace
}  // namespace kestrow::net
