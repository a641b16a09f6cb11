// The server clock: the battle clock's synchronisation burst and replies, the interpolation
// delays, and the hall clock, on a manual clock over a connection without a socket.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <cmath>
#include <limits>

#include "CSP_SyncTime.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_SyncTime.pb.h"
#include "engine/Clock.h"
#include "net/clock/GameTimer.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/NetTestRig.h"

namespace kestrow::net {
namespace {

namespace ids = protocol::ids;

message::SCP_SyncTime Reply(float clientTime, float serverTime, float delayTime = 0.0f) {
    message::SCP_SyncTime reply;
    reply.set_clienttime(clientTime);
    reply.set_servertime(serverTime);
    reply.set_delaytime(delayTime);
    return reply;
}

class ServerClockTest : public ::testing::Test {
protected:
    ServerClockTest() { battle = rig.Connect(EConnection::Gameplay); }

    int SyncRequestsSent() const {
        int n = 0;
        for (const auto& sent : battle->SentMessages()) {
            n += sent.msgType == ids::CSP_SyncTime ? 1 : 0;
        }
        return n;
    }
    // One frame of `dt`; true when it sent a request.
    bool Frame(double dt) {
        clock->Advance(dt);
        const int before = SyncRequestsSent();
        timer.Update(rig.network.get());
        rig.Frame();
        return SyncRequestsSent() > before;
    }

    // A frame past the send interval, which sends the next request of the burst; its client time.
    float Send() {
        EXPECT_TRUE(Frame(GameTimer::kSyncInterval + 0.01));
        message::CSP_SyncTime request;
        EXPECT_TRUE(request.ParseFromString(battle->SentMessages().back().body));
        return request.clienttime();
    }

    testing::NetTestRig rig;
    std::shared_ptr<testing::FakeConnection> battle;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(100.0);
    GameTimer timer{clock};
};

TEST_F(ServerClockTest, AJoinSendsTenRequestsAtLeastATenthOfASecondApart) {
    EXPECT_FALSE(Frame(0.03)) << "no burst before the first battle join";
    timer.Reset();
    std::vector<double> sentAt;
    for (int frame = 0; frame < 100; ++frame) {
        if (Frame(0.03)) {
            sentAt.push_back(clock->Now());
        }
    }
    ASSERT_EQ(sentAt.size(), 10u);
    EXPECT_NEAR(sentAt.front(), 100.06, 1e-9) << "the first frame after the join";
    for (std::size_t i = 1; i < sentAt.size(); ++i) {
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 0.1 - 1e-4) << i;
    }
    EXPECT_FALSE(Frame(1.0)) << "past the deadline, the eleventh sends nothing";
    EXPECT_GT(timer.SyncCount(), GameTimer::c_syncMaxCount);
}

TEST_F(ServerClockTest, TheFastestRoundTripOfTheBurstSetsTheOffset) {
    timer.Reset();  // begin = 100
    EXPECT_FALSE(timer.IsSync());
    struct Answer {
        float half;    // half the round trip
        float server;  // the server's clock when it answered
    };
    // The second is the fastest: it wins, and the third, slower, is ignored.
    const Answer answers[] = {{0.05f, 20.0f}, {0.03f, 30.0f}, {0.04f, 40.0f}};
    float expected = 0;
    for (const auto& a : answers) {
        const float sent = Send();
        clock->Advance(2.0 * a.half);
        timer.OnSyncTime(Reply(sent, a.server));
        EXPECT_TRUE(timer.IsSync());
        if (&a == &answers[1]) {
            expected = a.server + a.half;
        }
        clock->Advance(0.5);
    }
    // 0.5 s have passed since the second reply arrived, plus the third's send, round trip and pause.
    EXPECT_NEAR(timer.ServerTime(), expected + 0.5f + 0.11f + 0.08f + 0.5f, 1e-3);
    EXPECT_NEAR(timer.GetTime(), 3 * 0.11f + 0.1f + 0.06f + 0.08f + 1.5f, 1e-3);
}

TEST_F(ServerClockTest, AJoinAfterAnEarlierBattleKeepsTheOldOffsetUntilTheFirstReply) {
    timer.Reset();
    timer.OnSyncTime(Reply(Send(), 50.0f));  // zero round trip 0.11 s after the join: offset 50 - 0.11
    clock->Advance(10.0);
    timer.Reset();
    EXPECT_FALSE(timer.IsSync());
    clock->Advance(1.0);
    EXPECT_NEAR(timer.ServerTime(), 1.0f + 50.0f - 0.11f, 1e-3);
}

TEST_F(ServerClockTest, TheDelaysOnlyRise) {
    EXPECT_FLOAT_EQ(timer.DelayTime(), 0.8f);
    EXPECT_FLOAT_EQ(timer.MaxDelayTime(), 1.0f);
    timer.Reset();
    const float sent = Send();
    timer.OnSyncTime(Reply(sent, 1.0f, 1.2f));
    EXPECT_FLOAT_EQ(timer.DelayTime(), 1.2f);
    EXPECT_FLOAT_EQ(timer.MaxDelayTime(), 1.2f);
    timer.OnSyncTime(Reply(sent, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(timer.DelayTime(), 1.2f);
    EXPECT_FLOAT_EQ(timer.MaxDelayTime(), 1.2f);
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.DelayTime(), 1.2f) << "a battle join keeps them";
}

// Only an echo of a request of this burst, with finite values, moves the clock; an announced delay
// is taken up to its ceiling.
TEST_F(ServerClockTest, RepliesThatEchoNoRequestOfTheBurstOrHoldNonFiniteValuesAreIgnored) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float clientShift;  // added to the echoed client time
        bool earlierBurst;  // echo a request sent before the join instead
        float server;
        float delay;
        bool accepted;
        float delayAfter;
    };
    const std::vector<Case> cases = {
        {"a true echo", 0.0f, false, 5.0f, 1.0f, true, 1.0f},
        {"an announced delay past the ceiling", 0.0f, false, 5.0f, 1000.0f, true,
         GameTimer::kMaxAnnouncedDelay},
        {"a time never sent", -0.05f, false, 5.0f, 1.0f, false, 0.8f},
        {"a request of the earlier burst", 0.0f, true, 5.0f, 1.0f, false, 0.8f},
        {"a NaN client time", kNaN, false, 5.0f, 1.0f, false, 0.8f},
        {"an infinite server time", 0.0f, false, kInf, 1.0f, false, 0.8f},
        {"a NaN delay", 0.0f, false, 5.0f, kNaN, false, 0.8f},
    };
    for (const auto& c : cases) {
        GameTimer fresh{clock};
        fresh.Reset();
        clock->Advance(0.2);
        fresh.Update(rig.network.get());
        rig.Frame();
        message::CSP_SyncTime earlier;
        ASSERT_TRUE(earlier.ParseFromString(battle->SentMessages().back().body));
        fresh.Reset();
        clock->Advance(0.2);
        fresh.Update(rig.network.get());
        rig.Frame();
        message::CSP_SyncTime request;
        ASSERT_TRUE(request.ParseFromString(battle->SentMessages().back().body));
        ASSERT_NE(request.clienttime(), earlier.clienttime());
        clock->Advance(0.04);
        const float echoed = (c.earlierBurst ? earlier.clienttime() : request.clienttime()) + c.clientShift;
        fresh.OnSyncTime(Reply(echoed, c.server, c.delay));
        EXPECT_EQ(fresh.IsSync(), c.accepted) << c.what;
        EXPECT_FLOAT_EQ(fresh.DelayTime(), c.delayAfter) << c.what;
        EXPECT_TRUE(std::isfinite(fresh.ServerTime())) << c.what;
        if (c.accepted) {
            EXPECT_NEAR(fresh.ServerTime(), c.server + 0.02f, 1e-3) << c.what;
        }
    }
}

TEST_F(ServerClockTest, TheHallClockAdvancesInWholeSeconds) {
    timer.SetServerTimeStamp(1000);
    clock->Advance(2.9);
    EXPECT_EQ(timer.ServerTimeStamp(), 3000);
    timer.SetServerTimeStamp(1'700'000'000'000);
    clock->Advance(61.5);
    const auto utc = timer.ServerTimeUTC();
    EXPECT_EQ(utc, framework::DateTime::FromUnixMilliseconds(1'700'000'061'000));
}

}  // namespace
}  // namespace kestrow::net
