// The server clock: the battle clock's synchronisation burst and replies, the interpolation
// delays, and the hall clock, on a manual clock over a connection without a socket.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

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
        const float sent = static_cast<float>(clock->Now());
        clock->Advance(2.0 * a.half);
        timer.OnSyncTime(Reply(sent, a.server));
        EXPECT_TRUE(timer.IsSync());
        if (&a == &answers[1]) {
            expected = a.server + a.half;
        }
        clock->Advance(0.5);
    }
    // 0.5 s have passed since the second reply arrived, plus the third's round trip and pause.
    EXPECT_NEAR(timer.ServerTime(), expected + 0.5f + 0.08f + 0.5f, 1e-3);
    EXPECT_NEAR(timer.GetTime(), 0.1f + 0.06f + 0.08f + 1.5f, 1e-3);
}

TEST_F(ServerClockTest, AJoinAfterAnEarlierBattleKeepsTheOldOffsetUntilTheFirstReply) {
    timer.Reset();
    timer.OnSyncTime(Reply(static_cast<float>(clock->Now()), 50.0f));  // zero round trip: offset 50 - 0
    clock->Advance(10.0);
    timer.Reset();
    EXPECT_FALSE(timer.IsSync());
    clock->Advance(1.0);
    EXPECT_NEAR(timer.ServerTime(), 1.0f + 50.0f, 1e-3);
}

TEST_F(ServerClockTest, TheDelaysOnlyRise) {
    EXPECT_FLOAT_EQ(timer.DelayTime(), 0.8f);
    EXPECT_FLOAT_EQ(timer.MaxDelayTime(), 1.0f);
    timer.Reset();
    timer.OnSyncTime(Reply(static_cast<float>(clock->Now()), 1.0f, 1.2f));
    EXPECT_FLOAT_EQ(timer.DelayTime(), 1.2f);
    EXPECT_FLOAT_EQ(timer.MaxDelayTime(), 1.2f);
    timer.OnSyncTime(Reply(static_cast<float>(clock->Now()), 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(timer.DelayTime(), 1.2f);
    EXPECT_FLOAT_EQ(timer.MaxDelayTime(), 1.2f);
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.DelayTime(), 1.2f) << "a battle join keeps them";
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
