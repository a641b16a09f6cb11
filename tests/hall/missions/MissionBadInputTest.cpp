// Replies of the missions' claims that the client cannot take as they are: a reply to a claim
// never sent, milestones the season lacks, gains of kinds the client does not know. Each is
// logged, changes nothing it cannot name, and the claims still work after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DailyMission.pb.h"
#include "LoginBonus.pb.h"
#include "Season.pb.h"
#include "data/goods/GoodsDataCollection.h"
#include "hall/shell/MainPlayerProxy.h"
#include "tests/hall/missions/MissionsRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;

// Sends claim replies that are unasked for or name things the client lacks, then checks funds,
// mission state, season milestones and log lines. Each test starts from one finished daily
// mission, delivered by the snapshot the fixture syncs in its constructor. A reply takes effect
// only when a claim is waiting for it, so tests that want it applied send the claim first and
// answer that request. Funds are compared with the balance read beforehand, not with a fixed sum.
message::GainModel Funds(std::int64_t amount) {
    message::GainModel gain;
    gain.set_gainstype(Const::CURRENCY);
    gain.set_smalltype(1);
    gain.set_amount(amount);
    return gain;
}

class MissionBadInputTest : public ::testing::Test, protected MissionsRig {
protected:
    // Mission 2 is finished but unclaimed, so a wrongly applied reward would show as Done. The
    // reset lies an hour away, far beyond the short steps taken here, so no reset poll falls due.
    MissionBadInputTest() {
        message::SyncInfoReply snapshot;
        auto* daily = snapshot.mutable_dailymissions();
        daily->set_nextresetremaintime(3'600'000);
        *daily->add_missions() = Mission(2, Const::MissionDone, 3);
        Sync(snapshot);
    }
    std::int64_t HeldFunds() {
        return facade->GetProxy<MainPlayerProxy>()->GetCurrencyAmount(app::CurrencyType::FUND);
    }
};

// Every reply here would be valid if it had been asked for. Each pays 500 and is sent twice, so
// applying them all would add 3000.
TEST_F(MissionBadInputTest, RepliesToClaimsNeverSentChangeNothingAndTheClaimStillGoesOut) {
    const std::int64_t funds = HeldFunds();
    message::DailyMissionReceiveRewardRep mission;
    *mission.mutable_missions() = Mission(2, Const::MissionRewarded, 3);
    *mission.add_gains() = Funds(500);
    message::LoginBonusReceiveReply signIn;
    signIn.set_receivedcount(20);
    *signIn.add_gains() = Funds(500);
    message::SeasonRankBonusReply rankBonus;
    *rankBonus.add_gains() = Funds(500);
    // A request id nobody waits for, and the same replies as pushes.
    for (int requestId : {4242, 0}) {
        Gateway().Send(ids::DailyMissionReceiveRewardRep, requestId, mission);
        Gateway().Send(ids::LoginBonusReceiveReply, requestId, signIn);
        Gateway().Send(ids::SeasonRankBonusReply, requestId, rankBonus);
        Step(0.1);
    }
    EXPECT_EQ(HeldFunds(), funds);
    ASSERT_NE(Missions().GetMission(2), nullptr);
    EXPECT_EQ(Missions().GetMission(2)->state(), data::MissionState::Finish);
    // The sign-in reply names 20 signed days; 0 shows that its count was ignored along with its
    // gains.
    EXPECT_EQ(Bonus().loginBonus().signedDays(), 0);

    // The stray replies must not use up the mission: its claim can still be sent.
    Missions().DeliverMission(2);
    EXPECT_TRUE(Gateway().Last(ids::DailyMissionReceiveRewardReq).has_value());
}

// The season holds milestones 1 and 2 and the reply names 1 and 77. The known one is marked, the
// other only logged, so one bad id does not spoil the rest.
TEST_F(MissionBadInputTest, MilestonesTheSeasonLacksAreLoggedAndMarkNothing) {
    DataFixture::Load<config::TableSeasonRankBonus>(data::testing::columns::kTableSeasonRankBonus, R"(
        [1, 0, 0, 2, 1, 10, 1, [], [], 1], [2, 0, 0, 2, 1, 10, 1, [], [], 1])");
    message::SeasonInfoReply info;
    info.mutable_seasoninfo()->set_seasonstatus(Const::OnSeason);
    Season().UpdateData(info);
    // Capturing begins after the season is set up, so only lines from the claim onwards are
    // counted.
    kestrow::testing::LogCapture log;
    Season().SeasonRankBonusRequest(1, 0);
    message::SeasonRankBonusReply reply;
    reply.add_seasonrankbonusids(1);
    reply.add_seasonrankbonusids(77);
    Answer(ids::SeasonRankBonusRequest, ids::SeasonRankBonusReply, reply);
    const auto& items = Season().season().bonusData().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].isReceived());
    EXPECT_FALSE(items[1].isReceived()) << "still claimable";
    EXPECT_EQ(log.CountContaining("milestones the season lacks: 77"), 1u);
}

// An unknown gain is dropped by itself. The known 100 is still paid, the mission still becomes
// Done and the reward event still goes out.
TEST_F(MissionBadInputTest, GainsOfUnknownKindsAreLeftOutOfTheRewardAndTheKnownOnesApplied) {
    std::vector<std::size_t> shown;
    bus().RegisterT<data::GoodsDataCollection>(
        names::DailyMission::DELIVERY_RECEIVE_REWARAD,
        framework::Callback<const data::GoodsDataCollection&>(
            [&](const data::GoodsDataCollection& gains) { shown.push_back(gains.goods().size()); }));
    const std::int64_t funds = HeldFunds();
    kestrow::testing::LogCapture log;
    Missions().DeliverMission(2);
    message::DailyMissionReceiveRewardRep reply;
    *reply.mutable_missions() = Mission(2, Const::MissionRewarded, 3);
    *reply.add_gains() = Funds(100);
    message::GainModel strange;
    // The cast forces in a value the client has no kind for. The log names the gain by type and
    // small type, here 99:5, without its amount.
    strange.set_gainstype(static_cast<Const::GainsType>(99));
    strange.set_smalltype(5);
    strange.set_amount(3);
    *reply.add_gains() = strange;
    Answer(ids::DailyMissionReceiveRewardReq, ids::DailyMissionReceiveRewardRep, reply);
    EXPECT_EQ(HeldFunds(), funds + 100);
    EXPECT_EQ(Missions().GetMission(2)->state(), data::MissionState::Done);
    EXPECT_EQ(shown, std::vector<std::size_t>{1});
    EXPECT_EQ(log.CountContaining("gains of unknown kinds left out of the reward shown: 99:5"), 1u);
}

}  // namespace
}  // namespace kestrow::hall::testing
