// The battle-server ping service: one item per server of the hall's latest list, re-targeted by
// position, and its totals as the match rules read them.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "app/net/PingProxy.h"
#include "framework/base/Errors.h"
#include "framework/registry/GameFacade.h"
#include "tests/app/net/NetProxyFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

message::BattleServer Server(const std::string& ip, bool available, int port = 7000, int index = 0) {
    message::BattleServer server;
    server.set_ip(ip);
    server.set_isavailable(available);
    server.set_udppingport(port);
    server.set_index(index);
    return server;
}

class PingProxyTest : public ::testing::Test, protected testing::NetProxyFixture {
protected:
    PingProxyTest() {
        facade->RegisterProxy<PingProxy>(std::make_shared<PingProxy>(&io, clock));
        proxy = facade->GetProxy<PingProxy>();
    }

    // Enabled items, and the address each measures ("" while idle).
    std::vector<std::string> Targets() const {
        std::vector<std::string> targets;
        for (const auto& item : proxy->GetPingList()) {
            targets.push_back(item->enabled() && item->data() ? item->data()->ip() : "");
        }
        return targets;
    }

    asio::io_context io;  // never run: the tests here send nothing
    PingProxy* proxy = nullptr;
};

TEST_F(PingProxyTest, ItemsFollowTheServersByPositionAndAreNeverRemoved) {
    PingProxy::ServerList list;
    *list.Add() = Server("10.0.0.1", true);
    *list.Add() = Server("10.0.0.2", false);
    *list.Add() = Server("10.0.0.3", true);
    proxy->UpdatePingList(list);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"10.0.0.1", "", "10.0.0.3"}));

    PingProxy::ServerList shorter;
    *shorter.Add() = Server("10.0.0.1", true);
    *shorter.Add() = Server("10.0.0.2", true);
    proxy->UpdatePingList(shorter);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2", ""}));
    EXPECT_FALSE(proxy->GetPingList()[2]->data().has_value());

    PingProxy::ServerList noPort;
    *noPort.Add() = Server("10.0.0.9", true, 0);
    proxy->UpdatePingList(noPort);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"", "", ""}));
}

// Every entry would cost an item and a socket each round: a list past the cap is cut and the cut
// logged.
TEST_F(PingProxyTest, ALongServerListIsCutAtTheCapAndTheCutLogged) {
    constexpr int kCap = static_cast<int>(protocol::hall::BattleServerPingSlots::kMaxSlots);
    struct Case {
        int servers;
        const char* logged;  // nullptr: nothing
    };
    const Case cases[] = {
        {kCap, nullptr}, {kCap + 1, "the 1 past the first 64"}, {500, "the 436 past the first 64"}};
    for (const auto& c : cases) {
        kestrow::testing::LogCapture log;
        PingProxy::ServerList list;
        for (int i = 0; i < c.servers; ++i) {
            *list.Add() = Server("10.0.1." + std::to_string(i % 250), true, 7000 + i, i);
        }
        proxy->UpdatePingList(list);
        EXPECT_EQ(proxy->GetPingList().size(), static_cast<std::size_t>(kCap)) << c.servers;
        EXPECT_EQ(proxy->GetPingList().back()->data()->index(), kCap - 1) << c.servers;
        EXPECT_EQ(log.Contains("Ping: the battle-server list has"), c.logged != nullptr) << c.servers;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.servers;
        }
    }
}

TEST_F(PingProxyTest, TheLoginReplyAndTheServerListPushSetTheList) {
    auto reply = std::make_shared<message::PlayerLoginReply>();
    *reply->add_battleserverlist() = Server("10.0.0.1", true);
    reply->set_result(3);  // refused: its list is not trusted
    Deliver(net::EConnection::Gateway, ids::PlayerLoginReply, reply);
    EXPECT_TRUE(proxy->GetPingList().empty());

    reply->set_result(0);
    Deliver(net::EConnection::Gateway, ids::PlayerLoginReply, reply);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"10.0.0.1"}));

    auto push = std::make_shared<message::GameNotifyClientBattleServerListStateChanged>();
    *push->add_battleserver() = Server("10.0.0.1", false);
    *push->add_battleserver() = Server("10.0.0.2", true);
    Deliver(net::EConnection::Gateway, ids::GameNotifyClientBattleServerListStateChanged, push);
    EXPECT_EQ(Targets(), (std::vector<std::string>{"", "10.0.0.2"}));
}

TEST_F(PingProxyTest, SlotsAndDebugRowsShowEveryItemWithAServer) {
    PingProxy::ServerList list;
    *list.Add() = Server("10.0.0.1", false, 7000, 4);
    *list.Add() = Server("10.0.0.2", true, 7000, 5);
    proxy->UpdatePingList(list);
    const auto slots = proxy->PingSlots();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].server, nullptr);
    ASSERT_NE(slots[1].server, nullptr);
    EXPECT_EQ(slots[1].server->index(), 5);
    EXPECT_EQ(slots[1].totals.sent, 0);
    EXPECT_EQ(proxy->OnDebugUI(),
              (std::vector<std::string>{"10.0.0.2 Sent : 0, Ping : 2000 ms, Loss : 1, Jitter : 2000 ms"}));
}

// Without threads of its own it takes its registry's network threads when registered, and a
// registry with no network refuses it at once instead of at the first server list.
TEST(PingProxySocketsTest, ARegistryWithoutANetworkRefusesAProxyWithoutThreads) {
    framework::GameFacade bare;
    EXPECT_THROW(bare.RegisterProxy(std::make_shared<PingProxy>()), framework::InvalidOperationError);

    asio::io_context given;
    framework::GameFacade withThreads;
    EXPECT_NO_THROW(withThreads.RegisterProxy(std::make_shared<PingProxy>(&given)));
}

}  // namespace
}  // namespace kestrow::app
