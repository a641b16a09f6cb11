// Daily missions with their time count and titles, star chests, the activity, the challenge
// chest and the performance breakdown.
#include <gtest/gtest.h>

#include <memory>

#include "Activity.pb.h"
#include "Battle.pb.h"
#include "Challenge.pb.h"
#include "GameServerInfos.pb.h"
#include "app/text/Localization.h"
#include "config/rows/AccountRows.h"
#include "data/goods/GoodsServices.h"
#include "data/mission/ActivityData.h"
#include "data/mission/DailyMissionData.h"
#include "data/mission/MissionServices.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

namespace columns = testing::columns;
using protocol::hall::EWinState;
using testing::DataFixture;

// Each row is [id, 0, text], where the middle integer fills a column nothing reads by name. The
// text table is loaded before the localization instance is created, and an existing instance is
// kept, so several tests in one process can call this.
void LoadTexts(std::string_view rows) {
    DataFixture::Load<config::TextData>(R"(["id:string", "unused:int", "text:string"])", rows);
    if (app::Localization::instance() == nullptr) {
        app::Localization::CreateInstance();
    }
}

class DailyMissionDataTest : public ::testing::Test {
protected:
    // m_data is a member, so it is fully built before this body runs and the tables load with the
    // fixture already alive.
    DailyMissionDataTest() {
        testing::LoadGoodsTables();
        // 1 a time mission of 6 minutes, 2 a count mission (isTimeMission 1) with a link,
        // 3 a target of 0, 4 a player-level mission, 5 a cup mission, 6 unequal rewards.
        DataFixture::Load<config::TableDailyMission>(columns::kTableDailyMission, R"(
            {"id": 1, "nameID": "M_TIME", "isTimeMission": 0, "missionCount": 6, "rewardType": [2, 1],
             "rewardSupType": [1, 7], "rewardAmount": [100, 2], "refresh": true},
            {"id": 2, "nameID": "M_COUNT", "isTimeMission": 1, "missionCount": 3, "approachID": 5},
            {"id": 3, "isTimeMission": 1, "missionCount": 0, "approachID": 6},
            {"id": 4, "nameID": "M_LEVEL", "isTimeMission": 1, "bigType": 101, "missionCount": 10, "missionType": 2},
            {"id": 5, "nameID": "M_CUPS", "isTimeMission": 1, "bigType": 107, "missionCount": 4, "smallType": 9},
            {"id": 6, "isTimeMission": 1, "missionCount": 1, "rewardType": [2], "rewardSupType": [], "rewardAmount": [1]})");
        // Missions reach these rows through approachID: mission 2 points at 5, whose approach is
        // "Shop.3", and mission 3 at 6, whose approach is the text "None", which counts as having
        // no link.
        DataFixture::Load<config::TableResourceApproach>(
            R"(["id:int", "nameId:string", "icon:string", "approach:string"])",
            R"([5, "", "", "Shop.3"], [6, "", "", "None"])");
    }

    DataFixture m_data;
};

// The finished count is the server's count plus the whole minutes since SetData. With a count of 3
// and 150 seconds passed, 2.5 minutes round down to 2 and give 5. A time mission in Finish and a
// count mission ignore the clock and stay at 3.
TEST_F(DailyMissionDataTest, ATimeMissionInProgressCountsWholeMinutesSinceItsUpdate) {
    struct Case {
        std::int32_t id;
        MissionState state;
        std::int64_t after150s;
    };
    for (const Case& c : {Case{1, MissionState::InProgress, 5}, Case{1, MissionState::Finish, 3},
                          Case{2, MissionState::InProgress, 3}}) {
        DailyMissionData mission;
        mission.SetData(c.id, 3, 2, c.state);
        m_data.engine().clock().Advance(150.0);
        EXPECT_EQ(mission.finishedCount(), c.after150s) << c.id;
    }
    DailyMissionData mission;
    message::DailyMissionInfo info;
    info.set_missionid(1);
    info.set_count(3);
    // The field has its own type, so the number is cast to whatever info.status() returns. The
    // count below grows with the clock, so status 1 has to act as InProgress.
    info.set_status(static_cast<decltype(info.status())>(1));
    // The loop has already moved the clock on by 450 seconds, so the checks below pass only if
    // minutes are measured from this call and not from the start of the test.
    mission.SetData(info);
    // 179 seconds are two whole minutes, so the count is 3 + 2 = 5 of 6. One more second completes
    // the third minute, and the mission finishes locally without a new state from the server.
    m_data.engine().clock().Advance(179.0);
    EXPECT_FALSE(mission.isFinished());
    m_data.engine().clock().Advance(1.0);
    EXPECT_EQ(mission.finishedCount(), 6);
    EXPECT_TRUE(mission.isFinished());
    // An update restarts the local count from the server's.
    mission.SetData(info);
    EXPECT_EQ(mission.finishedCount(), 3);
}

TEST_F(DailyMissionDataTest, RowsGiveRewardLinkAndFinishAndAMissingRowCountsAsDone) {
    DailyMissionData timed, linked, zero, missing, uneven;
    timed.SetData(1, 0, 1, MissionState::InProgress);
    linked.SetData(2, 3, 1, MissionState::Done);
    zero.SetData(3);
    missing.SetData(404, 1, 1, MissionState::Finish);
    uneven.SetData(6);

    // The three reward arrays are read in parallel: entry 0 of row 1 is type 2, sub-type 1, amount
    // 100, and entry 1 is type 1, sub-type 7, amount 2. The ASSERT guards the index on the next
    // line.
    ASSERT_EQ(timed.reward().goods().size(), 2u);
    EXPECT_TRUE(timed.reward().goods()[0]->isFund());
    EXPECT_TRUE(timed.canRefresh());
    // The column reads the other way round from its name: 0 marks a time mission, as in row 1, and
    // 1 a count mission, as in row 2.
    EXPECT_TRUE(timed.isTimeMission());
    EXPECT_FALSE(linked.isTimeMission());
    EXPECT_TRUE(linked.isFinished());
    EXPECT_TRUE(linked.hasApproach());
    // A target of 0 is already met with no progress, and SetData(3) passed neither a count nor a
    // state.
    EXPECT_TRUE(zero.isFinished());
    EXPECT_FALSE(zero.hasApproach());  // its link reads "None"

    EXPECT_TRUE(missing.isFinished());
    EXPECT_TRUE(missing.reward().goods().empty());
    EXPECT_EQ(missing.title(), "None");
    EXPECT_EQ(missing.totalMissionCount(), 0);
    EXPECT_EQ(missing.bigType(), 0);
    EXPECT_FALSE(missing.canRefresh());
    // A plain zero default for the absent column would read as a time mission, so the missing row
    // has to be handled before the column is interpreted.
    EXPECT_FALSE(missing.isTimeMission());
    // Several getters have run on the missing mission by now, yet there is a single report, so
    // reading it does not log again.
    EXPECT_EQ(m_data.log().CountContaining("TableDailyMission is null id=404"), 1u);
    // Row 6 has one reward type and one amount but no sub-type. Arrays of unequal length drop the
    // whole reward and are reported, instead of giving a partly filled one.
    EXPECT_TRUE(uneven.reward().goods().empty());
    EXPECT_EQ(m_data.log().CountContaining("TableDailyMission id=6"), 1u);

    // The weight follows the state: 3 for Finish, 2 for InProgress, 1 for Done. The mission
    // without a row still gets 3, so the weight does not depend on the table.
    EXPECT_EQ(missing.sortWeigth(), 3.0f);
    EXPECT_EQ(timed.sortWeigth(), 2.0f);
    EXPECT_EQ(linked.sortWeigth(), 1.0f);
}

TEST_F(DailyMissionDataTest, TitlesFillTheirPlaceholdersByCategory) {
    LoadTexts(R"(["M_TIME", 0, "Play {0} minutes"], ["M_LEVEL", 0, "Reach {0}"], ["LEVEL_10", 0, "Captain"],
                 ["M_CUPS", 0, "{0:n} cups with hero {1:id}"])");
    DataFixture::Load<config::TablePlayerLevel>(columns::kTablePlayerLevel,
                                                R"({"id": 10, "level": 10, "nameID": "LEVEL_10"})");
    DailyMissionData mission;
    mission.SetData(1);
    // {0} takes missionCount, which is 6 in row 1.
    EXPECT_EQ(mission.title(), "Play 6 minutes");
    EXPECT_EQ(mission.tablePlayer(), nullptr);  // no level row 6
    // The same object is filled again, so nothing of the earlier mission may remain in the title.
    // For row 4 the missionCount of 10 is the id of a player-level row, and that row's name text
    // "Captain" replaces {0} instead of the number.
    mission.SetData(4);
    ASSERT_NE(mission.tablePlayer(), nullptr);
    EXPECT_EQ(mission.tablePlayer()->level, 10);
    EXPECT_EQ(mission.title(), "Reach Captain");
    EXPECT_EQ(mission.type(), MissionType::PlayerLevel);
    mission.SetData(5);
    // {0:n} takes missionCount 4 and {1:id} takes smallType 9. The part after the colon does not
    // appear in the title.
    EXPECT_EQ(mission.title(), "4 cups with hero 9");
}

class DailyMissionStarCollectionDataTest : public ::testing::Test {
protected:
    DailyMissionStarCollectionDataTest() {
        DataFixture::Load<config::TableChest>(testing::kChestColumns, R"({"id": 40, "icon": "box"})");
        // The row is positional: its last two values are the 20 stars needed and the chest id 40,
        // which must exist in the chest table loaded just above.
        DataFixture::Load<config::TableDailyMissionStarCollection>(columns::kTableDailyMissionStarCollection,
                                                                   R"([1, 0, 0, 20, 40])");
        m_account->Set(1, 1, 0);
        SetOwnAccount(m_account);
    }

    // Builds the server's record for one milestone. The flag says whether its chest was already
    // opened; the star count is not part of the record and comes from the account.
    static message::DailyMissionStarReward Reward(std::int32_t id, bool taken) {
        message::DailyMissionStarReward reward;
        reward.set_id(id);
        reward.set_reward(taken);
        return reward;
    }

    DataFixture m_data;
    // The account's mission stars.
    void Stars(std::int64_t stars) { m_account->account.SetCurrency(CurrencyType::MISSION_STAR, stars); }

    std::shared_ptr<testing::FakeOwnAccount> m_account = std::make_shared<testing::FakeOwnAccount>();
};

TEST_F(DailyMissionStarCollectionDataTest, TheChestStateFollowsStarsAndTheOpenedFlag) {
    using State = DailyMissionStarCollectionData::CollectionState;
    DailyMissionStarCollectionData milestone;
    // A milestone that was never filled still has a chest object, so it can be asked without a
    // null check.
    EXPECT_FALSE(milestone.chest()->isOpen());
    milestone.SetData(Reward(1, false));
    EXPECT_EQ(milestone.chest()->id(), 40);
    EXPECT_EQ(milestone.chest()->amount(), 1);
    EXPECT_EQ(milestone.chest()->uid(), -1);
    EXPECT_EQ(milestone.needStar(), 20);
    // The bound is inclusive: 19 of 20 stars is InProgress and exactly 20 is Finish.
    Stars(19);
    EXPECT_EQ(milestone.state(), State::InProgress);
    Stars(20);
    EXPECT_EQ(milestone.state(), State::Finish);
    // The opened flag is tested before the stars, so a chest that was taken stays Done even when
    // the balance falls to 0.
    milestone.SetData(Reward(1, true));
    Stars(0);
    EXPECT_EQ(milestone.state(), State::Done);

    // An id without a row is reported and keeps the chest it had.
    milestone.SetData(Reward(9, false));
    EXPECT_EQ(milestone.chest()->id(), 40);
    EXPECT_EQ(milestone.needStar(), 0);
    EXPECT_EQ(m_data.log().CountContaining("TableDailyMissionStarCollection is null with id: 9"), 1u);
    DailyMissionStarCollectionData unknown;
    unknown.SetData(Reward(9, false));
    // The account holds 0 stars here and a missing row needs 0, so comparing the two would give
    // Finish. None shows that the missing row is checked first.
    EXPECT_EQ(unknown.state(), State::None);
}

class ActivityDataTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(ActivityDataTest, EntriesLeftComeFromTheRowAndNoneWithoutIt) {
    DataFixture::Load<config::TableDeathEliminationWar>(
        R"(["id:int", "beginTime:datetime", "breakTime:datetime", "endTime:datetime", "description:string[]",
            "challengeTimes:int"])",
        R"({"id": 2, "challengeTimes": 3})");
    message::GetDeathEliminationWarInfoReply reply;
    reply.set_activitystate(1);
    reply.set_activityid(2);
    reply.set_challengetimes(2);
    // The reply gives milliseconds and remain() gives seconds, so 90000 is read back as 90. The
    // entries left are the row's 3 minus the 2 used, which is 1.
    reply.set_activitybreakremaintime(90000);
    ActivityData activity;
    EXPECT_FALSE(activity.hasActivity());
    activity.SetData(reply);
    EXPECT_TRUE(activity.isInit());
    EXPECT_TRUE(activity.hasActivity());
    EXPECT_EQ(activity.remainChallengeTimes(), 1);
    EXPECT_TRUE(activity.canEnter());
    EXPECT_FLOAT_EQ(activity.onRemain().remain(), 90.0f);
    reply.set_challengetimes(3);
    activity.SetData(reply);
    EXPECT_FALSE(activity.canEnter());
    // The reply still reports activity state 1 and no entries used, but no row 5 exists. The
    // maximum falls to 0, which alone is enough to refuse entry.
    reply.set_activityid(5);
    reply.set_challengetimes(0);
    activity.SetData(reply);
    EXPECT_EQ(activity.maxChallengeTimes(), 0);
    EXPECT_FALSE(activity.canEnter());
}

// Supplies the season dan that SetData asks for, without a real season model behind it. A test
// sets the field directly.
struct FakeStanding : ISeasonStanding {
    std::int32_t dan = 0;
    std::int32_t CurrentSeasonLevelId() const override { return dan; }
};

class ChallengeDataTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(ChallengeDataTest, TheLastMetalRowOfTheChallengeShopHoldingTheDanIsOffered) {
    DataFixture::Load<config::TableChest>(testing::kChestColumns, R"({"id": 40}, {"id": 41})");
    // Rows 3 and 4 are decoys that cover dans 1 to 9 and come last: row 3 has another price type
    // and row 4 another shop. If either filter were lost, a price of 1 or 2 would turn up.
    DataFixture::Load<config::TableShopGoods>(
        R"(["id:int", "shopID:int", "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string",
            "specialName:string", "specialName_GoodsNumber:string", "specialDescription:string",
            "randomWeight:float", "slotID:int", "priceType:int", "price:int", "purchaseTimesMax:int",
            "playerLevelMin:int", "playerLevelMax:int", "conditionType:int", "seasonDanMin:int",
            "seasonDanMax:int"])",
        R"({"id": 1, "shopID": 23, "goodsID": 40, "priceType": 3, "price": 100, "seasonDanMin": 1, "seasonDanMax": 5},
           {"id": 2, "shopID": 23, "goodsID": 41, "priceType": 3, "price": 150, "seasonDanMin": 4, "seasonDanMax": 9},
           {"id": 3, "shopID": 23, "goodsID": 41, "priceType": 2, "price": 1, "seasonDanMin": 1, "seasonDanMax": 9},
           {"id": 4, "shopID": 22, "goodsID": 41, "priceType": 3, "price": 2, "seasonDanMin": 1, "seasonDanMax": 9})");
    struct Case {
        std::int32_t dan;
        std::int32_t price;
        std::int32_t chest;
    };
    // Both ends of a dan range count. Dan 2 fits only row 1, dan 4 fits rows 1 and 2 and the later
    // one wins, dan 9 is the upper end of row 2, and dan 10 fits nothing and gives an empty offer.
    for (const Case& c : {Case{2, 100, 40}, Case{4, 150, 41}, Case{9, 150, 41}, Case{10, 0, 0}}) {
        const ChallengeTable offer = ChallengeData::GetChallenge(c.dan);
        EXPECT_EQ(offer.price, c.price) << c.dan;
        EXPECT_EQ(offer.chest ? offer.chest->id : 0, c.chest) << c.dan;
        EXPECT_EQ(offer.shopGoods == nullptr, c.chest == 0) << c.dan;
    }
    // SetData takes no dan and asks the registered standing, so that has to be set first. Dan 3
    // lies only in row 1, hence 100.
    auto standing = std::make_shared<FakeStanding>();
    standing->dan = 3;
    SetSeasonStanding(standing);
    ChallengeData challenge;
    challenge.SetData();
    EXPECT_EQ(challenge.chestPrice(), 100);
}

class ChallengePerformaceResultTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(ChallengePerformaceResultTest, TheBreakdownNamesItsLinesByTheOutcome) {
    LoadTexts(R"(["SCORE_BASE", 0, "Base"], ["SCORE_KILL", 0, "Kills"], ["SCORE_WINNING_STREAK", 0, "Streak"],
                 ["SCORE_MVP_LOSE", 0, "MVP"], ["SCORE_DAN_EXTRA_LOSE", 0, "Dan bonus"])");
    // The parts add up to the total: 10 + 5 + 0 + 4 + 2 = 21. Keep them in step when changing one.
    message::PerformanceScoreInfo info;
    info.set_addperformancescore(21);
    info.set_base(10);
    info.set_kill(5);
    info.set_winningstreak(0);
    info.set_mvp(4);
    info.set_extra(2);
    ChallengePerformaceResult result;
    // A null record is accepted and leaves nothing to show.
    result.SetData(nullptr, 9, EWinState::Win);
    EXPECT_FALSE(result.needShow());
    result.SetData(&info, 9, EWinState::Lose);
    EXPECT_TRUE(result.needShow());
    EXPECT_EQ(result.total(), 21);
    EXPECT_EQ(result.lastPerformance(), 9);
    // Name and score are copied into pairs so that one comparison covers order, texts and numbers.
    // A score of 0, as for the streak, still gets its line.
    std::vector<std::pair<std::string, std::int32_t>> lines;
    for (const ScoreInfo& line : result.scoreList()) {
        lines.emplace_back(line.name, line.score);
    }
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::int32_t>>{
                         {"Base", 10}, {"Kills", 5}, {"Streak", 0}, {"MVP", 4}, {"Dan bonus", 2}}));
    // A value that is neither Win nor Lose has no text for the outcome-dependent lines, so three
    // of the five remain. It also shows that SetData replaces the old list and does not append to
    // it.
    result.SetData(&info, 9, static_cast<EWinState>(5));
    EXPECT_EQ(result.scoreList().size(), 3u);

    message::ChallengeInfoPush push;
    push.add_gains()->set_amount(3);
    result.CacheReward(&push);
    // A null push is ignored and leaves the cached goods as they were, so the count below is still
    // 1.
    result.CacheReward(nullptr);
    EXPECT_EQ(result.cachedReward().goods().size(), 1u);
}

}  // namespace
}  // namespace kestrow::data
