// A whole login into the hall against the loopback hall server's "polls-due" snapshot, on the
// manual clock: 70 seconds in the hall, then the server's transcript (stamped with the client's
// clock, which waits for the server after each frame) shows each poll about every 10 s, never closer than 9.5
// s, each answered, and nothing the server had no answer for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "config/rows/SharedRows.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "shell/Client.h"
#include "tests/hall/missions/MissionsLoopback.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

using Line = ::kestrow::testing::LoopbackHallClient::TranscriptLine;

class HallPollsLoopbackTest : public ::testing::Test {
protected:
    HallPollsLoopbackTest() { ::kestrow::hall::testing::PrepareMissionsLogin(*facade); }
    ~HallPollsLoopbackTest() override { config::TableMessageStatus::Clear(); }

    void Frame(double dt) { loopback.Frame(dt); }
    std::vector<Line> Transcript() const { return loopback.Transcript(); }

    ::kestrow::testing::LoopbackHallClient loopback;
    Client& client = loopback.Start(
        {.snapshot = ::kestrow::testing::HallTestServer::PollsDueSnapshot(), .transcript = true});
    std::shared_ptr<engine::ManualClock> clock = loopback.clock();
    framework::GameFacade* facade = &client.registry();
};

TEST_F(HallPollsLoopbackTest, SeventySecondsInTheHallPollEachDueThingEvery10sAndEachIsAnswered) {
    ASSERT_TRUE(loopback.EnterHall()) << "the hall was not reached";
    ASSERT_NE(facade->GetProxy<hall::DailyMissionProxy>(), nullptr) << "the login made the mission proxy";
    ASSERT_NE(facade->GetProxy<hall::LoginBonusProxy>(), nullptr);
    const double hallFrom = clock->Now();
    for (int i = 0; i < 700; ++i) {
        Frame(0.1);
        // The server stamps what it receives with the client's clock: the clock waits for it.
        ASSERT_TRUE(loopback.AwaitSentRequests()) << "frame " << i;
    }

    const auto lines = Transcript();
    std::map<int, std::vector<double>> polls;
    std::map<int, int> answers;  // request id -> answers, in the hall (one gateway connection)
    for (const Line& line : lines) {
        EXPECT_NE(line.direction, "unhandled") << line.name;
        if (line.at < hallFrom) {
            continue;
        }
        if (line.direction == "in") {
            polls[line.id].push_back(line.at);
        } else if (line.direction == "out" && line.requestId != 0) {
            ++answers[line.requestId];
        }
    }
    for (const Line& line : lines) {
        if (line.at >= hallFrom && line.direction == "in" && line.id != ids::ClientActionTagRequest) {
            EXPECT_EQ(answers[line.requestId], 1) << line.name << " " << line.requestId;
        }
    }
    for (int poll : {ids::SeasonInfoRequest, ids::MetalLimitRequest, ids::DailyMissionInfoRequest}) {
        const auto& times = polls[poll];
        EXPECT_GE(times.size(), 7u) << poll;
        EXPECT_LE(times.size(), 8u) << poll;
        for (std::size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], 9.5) << poll << " #" << i;
            EXPECT_LE(times[i] - times[i - 1], 10.6) << poll << " #" << i;
        }
    }
}

}  // namespace
}  // namespace kestrow::app
