// Battle-server pings: the ping datagrams and their check, and one measuring item against a
// loopback UDP ping port that the test answers at exact points of a manual clock.
#include <gtest/gtest.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <memory>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "net/ping/PingMessages.h"
#include "net/ping/ServerPingItem.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/UdpEchoPeer.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::net {
namespace {

using Bytes = std::vector<std::uint8_t>;
using TotalPing = ServerPingItem::TotalPing;

Bytes Message(const PingMessages& messages, int index) {
    const auto m = messages.Message(index);
    return {m.begin(), m.end()};
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PingMessagesTest, EachMessageStartsWithItsIndexAndTheRandomBytesDifferPerTable) {
    const PingMessages a(1);
    const PingMessages b(2);
    for (int i = 0; i < PingMessages::MAX_PING_MESSAGES; ++i) {
        EXPECT_EQ(PingMessages::GetMessageStart(i), 8 * i);
        EXPECT_EQ(a.Messages()[8 * i], i);
        EXPECT_EQ(a.ValidateMessage(a.Messages(), 8 * i), i);
    }
    EXPECT_EQ(PingMessages::GetMessageStart(-1), -1);
    EXPECT_EQ(PingMessages::GetMessageStart(10), -1);
    EXPECT_FALSE(std::equal(a.Messages().begin(), a.Messages().end(), b.Messages().begin()));
    // Another table's message is not an echo of ours.
    EXPECT_EQ(a.ValidateMessage(Message(b, 3), 0), -1);
}

TEST(PingMessagesTest, ValidateMessage) {
    const PingMessages messages(7);
    const Bytes three = Message(messages, 3);
    EXPECT_EQ(messages.ValidateMessage(three, 0), 3);
    for (std::size_t changed = 1; changed < 8; ++changed) {
        Bytes forged = three;
        forged[changed] ^= 0x01;
        EXPECT_EQ(messages.ValidateMessage(forged, 0), -1) << "byte " << changed;
    }
    for (std::uint8_t first : {10, 11, 200, 255}) {
        Bytes wrong = three;
        wrong[0] = first;
        EXPECT_EQ(messages.ValidateMessage(wrong, 0), -1) << int(first);
    }

    const Bytes twoInARow = Concat(Message(messages, 5), Message(messages, 9));
    EXPECT_EQ(messages.ValidateMessage(twoInARow, 0), 5);
    EXPECT_EQ(messages.ValidateMessage(twoInARow, 8), 9);

    const Bytes atTheEnd = Concat({0xAA, 0xBB, 0xCC}, Message(messages, 2));  // last byte is the buffer's
    EXPECT_EQ(messages.ValidateMessage(atTheEnd, 3), 2);
    EXPECT_EQ(messages.ValidateMessage(atTheEnd, 4), -1);  // would run one byte past the end
    EXPECT_EQ(messages.ValidateMessage(atTheEnd, 11), -1);
    EXPECT_EQ(messages.ValidateMessage(atTheEnd, 1000), -1);
    EXPECT_EQ(messages.ValidateMessage({}, 0), -1);
}

TEST(PingMessagesTest, ScanEchoesChecksEachDatagramOnItsOwnInWholeMessages) {
    const PingMessages messages(7);
    const Bytes one = Message(messages, 1);
    Bytes forged = Message(messages, 4);
    forged[7] ^= 0x80;
    struct Case {
        const char* what;
        Bytes datagram;
        std::vector<int> echoes;
        int unknown;
        bool malformed;
    };
    const std::vector<Case> cases = {
        {"one echo", one, {1}, 0, false},
        {"two echoes in one datagram", Concat(one, Message(messages, 0)), {1, 0}, 0, false},
        {"an echo and a forged message", Concat(forged, one), {1}, 1, false},
        {"trailing bytes are dropped, never joined to the next datagram",
         Concat(one, {1, 2, 3}),
         {1},
         0,
         true},
        {"shorter than a message", {0, 1, 2}, {}, 0, true},
        {"empty", {}, {}, 0, true},
    };
    for (const auto& c : cases) {
        std::vector<int> echoes;
        const EchoScan scan = ScanEchoes(messages, c.datagram, [&](int index) { echoes.push_back(index); });
        EXPECT_EQ(echoes, c.echoes) << c.what;
        EXPECT_EQ(scan.recognised, static_cast<int>(c.echoes.size())) << c.what;
        EXPECT_EQ(scan.unknown, c.unknown) << c.what;
        EXPECT_EQ(scan.malformed, c.malformed) << c.what;
    }
}

// One item measuring the echo peer. Frames are stepped by hand: each advances the manual clock
// by `dt` and updates the item; answers are sent by the test between frames.
class ServerPingItemTest : public ::testing::Test {
protected:
    ServerPingItemTest() : m_work(asio::make_work_guard(m_io)), m_thread([this] { m_io.run(); }) {
        message::BattleServer server;
        server.set_ip(peer.Address());
        server.set_udppingport(peer.Port());
        server.set_isavailable(true);
        item.SetData(server);
    }
    ~ServerPingItemTest() override {
        item.Reset(true);
        m_work.reset();
        m_io.stop();
        m_thread.join();
    }

    // Items pace their sends by the frame's delta time; the clock times the answers.
    void Frame(float dt = 0.1f, double clockSeconds = -1.0) {
        clock->Advance(clockSeconds < 0.0 ? dt : clockSeconds);
        item.Update(dt);
    }
    // Waits for the item's `count`-th datagram to reach the peer.
    Bytes Sent(std::size_t count) {
        EXPECT_TRUE(peer.WaitForDatagrams(count));
        const auto all = peer.Datagrams();
        return all.size() >= count ? all[count - 1] : Bytes{};
    }
    // Answers with `bytes` after `ms` of clock time and waits until the item has taken it.
    void AnswerAfter(double ms, const Bytes& bytes, int index) {
        clock->Advance(ms / 1000.0);
        peer.Reply(bytes);
        EXPECT_TRUE(testing::PumpUntil([] {}, [&] { return item.IsReceived(index); })) << "message " << index;
    }
    // Steps frames until the round in progress has ended.
    void FinishRound() {
        for (int i = 0; i < 100 && item.IsConnected(); ++i) {
            Frame();
        }
        ASSERT_FALSE(item.IsConnected());
    }

    testing::UdpEchoPeer peer;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(0.0);
    std::shared_ptr<const PingMessages> messages = std::make_shared<const PingMessages>(42);
    asio::io_context m_io;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::thread m_thread;
    ServerPingItem item{messages, m_io, clock};
};

TEST_F(ServerPingItemTest, ThreeAnswersThenSevenLossesTotalTheRound) {
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    const double afters[] = {40, 60, 50};
    for (int i = 0; i < 3; ++i) {
        Frame(0.1f, i == 0 ? 0.1 : 0.1 - afters[i - 1] / 1000.0);
        const Bytes sent = Sent(static_cast<std::size_t>(i) + 1);
        EXPECT_EQ(sent, Message(*messages, i));
        AnswerAfter(afters[i], sent, i);
        EXPECT_EQ(item.Ping(i), static_cast<int>(afters[i]));
    }
    Frame(0.1f, 0.05);
    EXPECT_EQ(item.GetPing(), (TotalPing{3, 0, 150, 30})) << "a round in progress counts its answers only";
    FinishRound();
    EXPECT_TRUE(peer.WaitForDatagrams(10));  // the last ones may still be on their way
    EXPECT_EQ(peer.Datagrams().size(), 10u);
    // 40 + 60 + 50 + 7 × 2000; |40-60| + |60-50| + |50-2000|, then 0 between the losses.
    EXPECT_EQ(item.GetPing(), (TotalPing{10, 7, 14150, 1980}));
    EXPECT_EQ(item.PingGroup().size(), 1u);
}

TEST_F(ServerPingItemTest, AServerThatNeverAnswersCountsEveryMessageLost) {
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    Frame();
    FinishRound();
    const TotalPing total = item.GetPing();
    EXPECT_EQ(total, (TotalPing{10, 10, 20000, 0}));
    EXPECT_FLOAT_EQ(total.AvgPing(), 2000.0f);
    EXPECT_FLOAT_EQ(total.Loss(), 1.0f);
    EXPECT_FLOAT_EQ(total.AvgJitter(), 0.0f);
}

TEST_F(ServerPingItemTest, RoundsStartSixSecondsApartAndOnlyTheLastFiveAreKept) {
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    int rounds = 0;
    bool wasOpen = false;
    for (int frame = 0; frame < 340; ++frame) {  // six round starts, not a seventh
        Frame();
        rounds += item.IsConnected() && !wasOpen ? 1 : 0;
        wasOpen = item.IsConnected();
    }
    FinishRound();
    EXPECT_EQ(rounds, 6);
    EXPECT_EQ(item.PingGroup().size(), 5u);
    EXPECT_EQ(item.GetPing(), (TotalPing{50, 50, 100000, 0}));
}

// An idle hall pings all the time: once the first round has run, a round's opening, sends and
// close take nothing from the heap on the main thread.
TEST_F(ServerPingItemTest, RoundsAfterTheFirstAllocateNothingOnTheMainThread) {
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    Frame();
    FinishRound();
    const testing::AllocationCounter allocations;
    int rounds = 0;
    bool wasOpen = false;
    for (int frame = 0; frame < 130; ++frame) {  // two more round starts
        Frame();
        rounds += item.IsConnected() && !wasOpen ? 1 : 0;
        wasOpen = item.IsConnected();
    }
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(rounds, 2);
}

TEST_F(ServerPingItemTest, BadAnswersAreCountedAndNeverTakenAsEchoes) {
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    Frame();
    const Bytes zero = Sent(1);
    Bytes changed = zero;
    changed[5] ^= 0xFF;
    Bytes forgedIndex = zero;
    forgedIndex[0] = 12;
    clock->Advance(0.02);
    peer.Reply(changed);
    peer.Reply(forgedIndex);
    peer.Reply(Message(*messages, 6));  // a message not sent yet in this round
    peer.Reply({1, 2, 3, 4, 5});
    peer.Reply(Bytes(64, 0));  // longer than the receive buffer
    for (int i = 0; i < 100; ++i) {
        peer.Reply(Bytes(8, static_cast<std::uint8_t>(i)));  // a flood of junk
    }
    AnswerAfter(10, zero, 0);
    const auto firstEcho = item.ReceiveTime(0);
    clock->Advance(0.03);
    peer.Reply(zero);  // duplicated echo
    peer.Reply(Message(*messages, 0));
    ASSERT_TRUE(testing::PumpUntil([] {}, [&] { return item.Counters().duplicated == 2; }));

    const auto counters = item.Counters();
    EXPECT_EQ(counters.accepted, 1u);
    EXPECT_EQ(counters.malformed, 2u);
    // changed, forged index, unsent, 3 pieces of the long one, 100 of junk (the pieces of
    // junk whose first byte is an index still differ in the other seven)
    EXPECT_EQ(counters.unknown, 3u + 3u + 100u);
    EXPECT_EQ(item.ReceiveTime(0), firstEcho) << "only the first echo counts";
    EXPECT_EQ(item.Ping(0), 30);
    EXPECT_FALSE(item.IsReceived(6));
}

TEST_F(ServerPingItemTest, ResetStopsMeasuringAndForgetsTheServer) {
    item.StartPing(0.1f, 10, 1.0f, 5.0f, 5);
    Frame();
    EXPECT_TRUE(item.IsConnected());
    item.Reset(true);
    EXPECT_FALSE(item.IsConnected());
    EXPECT_FALSE(item.enabled());
    EXPECT_FALSE(item.data().has_value());
    EXPECT_FALSE(item.IsStarted(0));
    EXPECT_EQ(item.GetPing(), TotalPing{});
}

}  // namespace
}  // namespace kestrow::net
