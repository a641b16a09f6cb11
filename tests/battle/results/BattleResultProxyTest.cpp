// The hall's battle result as the proxy keeps it: the outcome read from the scoreboard, what a
// reply sets and keeps, the level before the gain, and the flags the screens and home clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/battle/BattleResultGains.h"
#include "tests/battle/results/ResultsFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle::testing {
namespace {

using protocol::hall::EWinState;

class BattleResultProxyTest : public ResultsFixture {
protected:
    kestrow::testing::LogCapture capture;
};

struct WinCase {
    const char* name;
    // Per team: its id, whether it won, whether it lists the own uid.
    std::vector<std::tuple<int, bool, bool>> teams;
    EWinState expected;
};

TEST_F(BattleResultProxyTest, TheOutcomeFollowsTheOwnTeamOnTheScoreboard) {
    const WinCase cases[] = {
        {"own team won", {{1, true, true}, {2, false, false}}, EWinState::Win},
        {"own team lost", {{1, false, true}, {2, true, false}}, EWinState::Lose},
        {"both won", {{1, true, true}, {2, true, false}}, EWinState::Draw},
        {"neither won", {{1, false, true}, {2, false, false}}, EWinState::Draw},
        {"only the own team, even one that lost", {{2, false, true}}, EWinState::Win},
        // Without the own row the flags say nothing about us: not the win a missing entry reads as.
        {"own uid absent", {{1, true, false}, {2, false, false}}, EWinState::Draw},
        {"empty scoreboard", {}, EWinState::Draw},
    };
    for (const WinCase& c : cases) {
        message::BattleResultReply reply;
        auto* score = reply.mutable_battleresultscore();
        for (const auto& [id, won, own] : c.teams) {
            auto* team = score->add_teamscore();
            team->set_teamid(id);
            team->set_iswin(won);
            AddRow(*team, own ? kOwnUid : 4000 + id, "P");
        }
        result->HandleResult(reply);
        EXPECT_EQ(result->winState(), c.expected) << c.name;
    }
}

TEST_F(BattleResultProxyTest, NoScoreIsADrawAndAMissingOwnRowIsReportedOncePerReply) {
    EXPECT_EQ(result->winState(), EWinState::Draw);
    message::BattleResultReply reply;
    auto* team = reply.mutable_battleresultscore()->add_teamscore();
    team->set_teamid(1);
    team->set_iswin(true);
    AddRow(*team, 4001, "Other");
    result->HandleResult(reply);
    EXPECT_EQ(result->winState(), EWinState::Draw);
    EXPECT_EQ(result->winState(), EWinState::Draw);
    EXPECT_EQ(result->mainPlayerCamp(), 0);
    EXPECT_EQ(capture.CountContaining("does not list the own player"), 1u);
}

// The push arrives on the gateway: every part is taken over and the screens hear of it once.
TEST_F(BattleResultProxyTest, AReplyOnTheGatewayIsKeptAndAnnounced) {
    int announced = 0;
    framework::Callback<> onResult([&] { ++announced; });
    auto* bus = f.facade->GetManager<framework::EventManager>();
    bus->Register(BattleResultProxy::kBattleResultEvent, onResult);
    FeedResult(SeasonWin(2, 0));
    bus->UnRegister(BattleResultProxy::kBattleResultEvent, onResult);

    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(result->needShow());
    EXPECT_TRUE(result->needShowAddFund());
    EXPECT_EQ(result->competition(), data::ECompetition::Season);
    EXPECT_EQ(result->winState(), EWinState::Win);
    EXPECT_EQ(result->mainPlayerCamp(), 1);
    EXPECT_EQ(result->seasonResult().addFund(), 150);
    EXPECT_EQ(result->seasonResult().dropGains().size(), 2u);
    ASSERT_TRUE(result->metalInfo().has_value());
    EXPECT_EQ(result->metalInfo()->curmetalquota(), 0);
    EXPECT_EQ(result->gains()->goods().size(), 1u);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].fund(), 1350);
    // 3 + 480 exp from level 3 with 40 is level 4 with 20: the reply's account minus the gain.
    EXPECT_EQ(lastLevels, (std::vector<std::int32_t>{3}));
}

TEST_F(BattleResultProxyTest, AReplyWithoutScoreOrQuotaKeepsTheOldScoreAndHoldsNoQuota) {
    result->HandleResult(SeasonWin());
    message::BattleResultReply bare;
    bare.set_battlemode(message::GlobalConst::COMMON_MODE);
    result->HandleResult(bare);
    ASSERT_TRUE(result->scoreData().isInit());
    EXPECT_EQ(result->scoreData().teammateScore()->teambattlescore(), 30);
    EXPECT_EQ(result->winState(), EWinState::Win);
    EXPECT_FALSE(result->metalInfo().has_value());
    EXPECT_EQ(result->competition(), data::ECompetition::Normal);
    // No account record: nothing replaced, no level aimed.
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(lastLevels.size(), 1u);
}

// The level before the gain comes from the reply's account, never below the first level, for
// any amounts the server sends.
TEST_F(BattleResultProxyTest, TheLevelBeforeTheGainIsTheReplysAccountMinusTheGain) {
    struct LevelCase {
        std::int32_t level;
        std::int64_t exp;
        std::int64_t gain;
        std::int32_t before;
    };
    const LevelCase cases[] = {
        {4, 20, 480, 3},               // one level up
        {3, 40, 0, 3},                 // nothing gained
        {3, 90, 50, 3},                // a gain within the level
        {2, 0, 1000000, 1},            // more than was ever earned
        {0, -5, -7, 1},                // no level, negative amounts
        {4, INT64_MAX, INT64_MIN, 5},  // bounded amounts: the top level, no wrapped sum
    };
    for (const LevelCase& c : cases) {
        lastLevels.clear();
        message::PlayerInfo info;
        info.set_player_level(c.level);
        info.set_exp_value(c.exp);
        result->SetMainPlayerLastLevelData(info, c.gain);
        EXPECT_EQ(lastLevels, (std::vector<std::int32_t>{c.before}))
            << c.level << " " << c.exp << " " << c.gain;
    }
}

// A result the player never saw (it came while no end screen was open) waits for home's currency
// flight, which clears it once; the rank screen's flag is cleared apart.
TEST_F(BattleResultProxyTest, HomeFindsTheGainsInTheRegistryAndClearsTheirFlightOnce) {
    result->HandleResult(SeasonWin());
    data::IBattleResultGains* gains = app::FindFace<data::IBattleResultGains>(f.facade);
    ASSERT_EQ(gains, static_cast<data::IBattleResultGains*>(result.get()));
    EXPECT_TRUE(gains->needShowAddFund());
    gains->ClearNeedShowAddFund();
    EXPECT_FALSE(gains->needShowAddFund());
    EXPECT_TRUE(result->needShow());
    result->ClearNeedShow();
    EXPECT_FALSE(result->needShow());
    f.facade->UnRegisterProxy<BattleResultProxy>();
    EXPECT_EQ(app::FindFace<data::IBattleResultGains>(f.facade), nullptr);
    f.facade->RegisterProxy(result);
}

}  // namespace
}  // namespace kestrow::battle::testing
