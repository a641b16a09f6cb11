// The metal quota over a scripted gateway: the poll in the hall below the maximum, a reply that
// arrives after the hall was left, the snapshot's quota, and the constants read once.
#include <gtest/gtest.h>

#include <limits>

#include "tests/hall/missions/MissionsRig.h"

namespace kestrow::hall::testing {
namespace {

class ChallengeProxyTest : public ::testing::Test, protected MissionsRig {};

message::MetalLimitReply QuotaReply(std::int64_t amount, std::int64_t remainMs) {
    message::MetalLimitReply reply;
    reply.set_curmetalquota(amount);
    reply.set_nextrefreshremaintime(remainMs);
    return reply;
}

TEST_F(ChallengeProxyTest, WithoutDataOrBelowTheMaximumWithTheRefillDueItAsksEvery10sInTheHall) {
    // No data yet: quota 0, nothing left to wait: one request at once.
    RunFor(0.2);
    ASSERT_EQ(SentTimes(ids::MetalLimitRequest).size(), 1u);
    RunFor(9.5);
    EXPECT_EQ(SentTimes(ids::MetalLimitRequest).size(), 1u);
    // Unanswered, the next goes 10 s after the first; answered with 0 left, they go on.
    RunFor(0.5);
    EXPECT_EQ(SentTimes(ids::MetalLimitRequest).size(), 2u);
    Answer(ids::MetalLimitRequest, ids::MetalLimitReply, QuotaReply(400, 0));
    EXPECT_EQ(Quota().curMetalQuota(), 400);
    RunFor(10);
    EXPECT_EQ(SentTimes(ids::MetalLimitRequest).size(), 3u);
    // At the maximum nothing goes out whatever the countdown says; outside the hall neither.
    Answer(ids::MetalLimitRequest, ids::MetalLimitReply, QuotaReply(1000, 0));
    RunFor(30);
    EXPECT_EQ(SentTimes(ids::MetalLimitRequest).size(), 3u);
    Quota().UpdateMetalLimit(10, 0);
    shell->inHall = false;
    RunFor(30);
    EXPECT_EQ(SentTimes(ids::MetalLimitRequest).size(), 3u);
    // A refill an hour away stops the polling until then.
    shell->inHall = true;
    RunFor(0.2);
    Answer(ids::MetalLimitRequest, ids::MetalLimitReply, QuotaReply(500, 3'600'000));
    RunFor(30);
    EXPECT_EQ(SentTimes(ids::MetalLimitRequest).size(), 4u);
    EXPECT_NEAR(Quota().refreshRemain(), 3600.0f - 30.1f, 0.5f);
}

TEST_F(ChallengeProxyTest, AReplyAfterLeavingTheHallStillAppliesAndAnnounces) {
    RunFor(0.2);
    shell->inHall = false;
    trace.clear();
    Answer(ids::MetalLimitRequest, ids::MetalLimitReply, QuotaReply(250, 90'000));
    EXPECT_EQ(Quota().curMetalQuota(), 250);
    EXPECT_NEAR(Quota().refreshRemain(), 90.0f, 0.2f);
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.Challenge.InfoUpate"}));
    EXPECT_EQ(data::MetalQuota(), static_cast<const data::IMetalQuota*>(&Quota()));
}

TEST_F(ChallengeProxyTest, TheSnapshotSetsTheQuotaAndTheConstantsAreReadOnce) {
    message::SyncInfoReply snapshot;
    *snapshot.mutable_metallimit() = QuotaReply(500, 3'600'000);
    Sync(snapshot);
    EXPECT_EQ(Quota().curMetalQuota(), 500);
    EXPECT_EQ(Quota().metalMaxLimit(), 1000);
    EXPECT_EQ(Quota().metalRecoveryCount(), 100);
    DataFixture::Load<config::TableConst>(
        data::testing::columns::kTableConst,
        R"([157, "getMedaLimit", "int", "5"], [159, "medalRecoveryAmount", "int", "1"])");
    EXPECT_EQ(Quota().metalMaxLimit(), 1000);
    EXPECT_EQ(Quota().metalRecoveryCount(), 100);
}

}  // namespace
}  // namespace kestrow::hall::testing

namespace kestrow::hall::testing {
namespace {

// Countdowns from the server that make no sense: a negative one is due now and polls no faster
// than every 10 s; one of the largest 64-bit value never runs out in a session.
TEST_F(ChallengeProxyTest, AbsurdCountdownsPollAtMostEvery10sOrNotAtAll) {
    struct Case {
        std::int64_t remainMs;
        std::size_t polls;  // in 30.5 s
    };
    for (const Case& c : {Case{-86'400'000, 4}, Case{std::numeric_limits<std::int64_t>::max(), 0}}) {
        std::map<int, int> before;
        for (int poll : {ids::SeasonInfoRequest, ids::DailyMissionInfoRequest, ids::MetalLimitRequest}) {
            before[poll] = Gateway().Count(poll);
        }
        message::SyncInfoReply snapshot;
        auto* season = snapshot.mutable_seasoninfo()->mutable_seasoninfo();
        season->set_seasonstatus(message::Const::OnSeason);
        season->set_seasonremaintime(c.remainMs);
        snapshot.mutable_dailymissions()->set_nextresetremaintime(c.remainMs);
        *snapshot.mutable_metallimit() = QuotaReply(10, c.remainMs);
        Sync(snapshot);
        RunFor(30.5);
        for (int poll : {ids::SeasonInfoRequest, ids::DailyMissionInfoRequest, ids::MetalLimitRequest}) {
            EXPECT_EQ(static_cast<std::size_t>(Gateway().Count(poll) - before[poll]), c.polls)
                << poll << " " << c.remainMs;
        }
    }
}

}  // namespace
}  // namespace kestrow::hall::testing
