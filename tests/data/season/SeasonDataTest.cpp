// Dans of cup counts, the season with its milestones, the season-end reward, the reward look-up
// and the ranking lists.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Friend.pb.h"
#include "GameServerInfos.pb.h"
#include "Rank.pb.h"
#include "Season.pb.h"
#include "app/ui/UITables.h"
#include "data/goods/ItemData.h"
#include "data/season/RankingData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonRewardsData.h"
#include "data/season/SeasonServices.h"
#include "data/social/SocialData.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/data/SeasonFixtures.h"

namespace kestrow::data {
namespace {

namespace columns = testing::columns;
using testing::DataFixture;

using testing::LoadDans;

struct Dan {
    std::int32_t cups;
    std::int32_t current;
    std::int32_t next;  // 0: the top dan
};

// A missing next row is written as 0 in Dan, so one number checks both the next dan and
// isLevelMax. The cup count is printed with each failure to tell the cases apart.
void ExpectDan(const SeasonLevelData& level, const Dan& d) {
    EXPECT_EQ(level.id(), d.current) << d.cups;
    EXPECT_EQ(level.tableNextSeasonLevel() ? level.tableNextSeasonLevel()->id : 0, d.next) << d.cups;
    EXPECT_EQ(level.isLevelMax(), d.next == 0) << d.cups;
}

class SeasonLevelDataTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(SeasonLevelDataTest, CupsReachTheDanOfTheLargestThresholdNotAbove) {
    LoadDans();
    SeasonLevelData level;
    // One object takes all counts in turn, going up to 500 and back to 250 twice, so a search that
    // only moves forward from the last dan would fail. The last count is 250, which the checks
    // after the loop rely on: dan 2, with dan 3 starting at 300.
    for (const Dan& d :
         {Dan{99, 1, 2}, Dan{100, 2, 3}, Dan{500, 3, 0}, Dan{250, 2, 3}, Dan{500, 3, 0}, Dan{250, 2, 3}}) {
        level.SetData(d.cups);
        ExpectDan(level, d);
    }
    EXPECT_EQ(level.nextSeasonLevelCups(), 300);
    EXPECT_EQ(level.groupLevelIcon(), "season_group_level_2");
    EXPECT_EQ(level.image(), "dan_2");
    EXPECT_TRUE(m_data.log().lines.empty());
}

TEST_F(SeasonLevelDataTest, OnEqualThresholdsTheLaterRowIsCurrentAndTheEarlierNext) {
    DataFixture::Load<config::TableSeasonLevel>(columns::kTableSeasonLevel, R"(
        {"id": 1, "cups": 0}, {"id": 5, "cups": 200}, {"id": 6, "cups": 200}, {"id": 7, "cups": 400})");
    SeasonLevelData level;
    // At 199 the next dan is the first row above the count, 5. At 200 both 5 and 6 are reached and
    // the last of them, 6, is current, so 5 is the current dan for no count.
    for (const Dan& d : {Dan{199, 1, 5}, Dan{200, 6, 7}, Dan{399, 6, 7}}) {
        level.SetData(d.cups);
        ExpectDan(level, d);
    }
}

TEST_F(SeasonLevelDataTest, CupsBelowEveryDanAreReportedAndReadEmpty) {
    DataFixture::Load<config::TableSeasonLevel>(columns::kTableSeasonLevel, R"({"id": 2, "cups": 100})");
    SeasonLevelData level;
    // A valid count goes first so that the next call has a found dan to clear: -5 must not leave
    // dan 2 behind.
    level.SetData(150);
    level.SetData(-5);
    EXPECT_EQ(level.tableSeasonLevel(), nullptr);
    EXPECT_EQ(level.tableNextSeasonLevel()->id, 2);
    EXPECT_EQ(level.id(), 0);
    EXPECT_EQ(level.name(), "");
    EXPECT_EQ(level.group(), 0);
    EXPECT_EQ(level.groupLevelIcon(), "season_group_level_0");
    EXPECT_EQ(m_data.log().CountContaining("Can't find season level with cups -5"), 1u);
}

// The season proxy's current season, as the milestones and the look-up read it.
struct FakeSeason : ICurrentSeason {
    SeasonData season;
    // Hands out the object itself, so what a test sets through season() is what the milestones
    // read as the current season.
    const SeasonData& currentSeason() const override { return season; }
};

class SeasonDataTest : public ::testing::Test {
protected:
    SeasonDataTest() {
        LoadDans();
        testing::LoadGoodsTables();
        // Milestone 10 (every season, 300 cups), 11 (season 2 only), 12 (season 3 only), 13 (every
        // season, no reward), 14 (every season, 50 cups, professions with exp).
        DataFixture::Load<config::TableSeasonRankBonus>(columns::kTableSeasonRankBonus, R"(
            [10, 9, 300, 2, 1, 500, 1, [], [], 1],
            [11, 2, 100, 1, 7, 2, 2, [], [], 1],
            [12, 3, 100, 1, 7, 2, 2, [], [], 1],
            [13, 0, 200, 0, 0, 0, 1, [], [], -1],
            [14, 0, 50, 0, 0, 0, 1, [1, 2], [30, 40], 3])");
        SetCurrentSeason(m_season);
        SetProfessionCups(150);
    }

    // Replaces the whole list by a single profession, so the season's cups equal the number given
    // here. Cups are read from the professions; the season records built by Info set none.
    void SetProfessionCups(std::int32_t cups) {
        message::ProfessionInfo info;
        info.set_professionid(1);
        info.set_cups(cups);
        m_fakes.professions->professions.clear();
        m_fakes.professions->professions.push_back(std::make_unique<ProfessionData>());
        m_fakes.professions->professions.back()->SetData(info);
    }

    SeasonData& season() { return m_season->season; }

    // Times go in as milliseconds and are read back in seconds: 60000 gives 60 remaining seconds
    // and 5000 a penalty of 5. Status 2 reads as ESeasonState::Open. The received ids are passed
    // on unchecked, which lets tests name milestones that do not exist.
    static message::SeasonInfo Info(std::int32_t id, std::vector<std::int32_t> received) {
        message::SeasonInfo info;
        info.set_seasonid(id);
        info.set_seasonstatus(static_cast<decltype(info.seasonstatus())>(2));
        info.set_seasonremaintime(60000);
        info.set_penaltyscore(3);
        info.set_remainpenaltytime(5000);
        for (const std::int32_t r : received) {
            info.add_rankbonus(r);
        }
        return info;
    }

    static std::vector<std::int32_t> Ids(const SeasonRankBonusData& bonus) {
        std::vector<std::int32_t> ids;
        for (const auto& item : bonus.items()) {
            ids.push_back(item.id());
        }
        return ids;
    }

    DataFixture m_data;
    testing::ArsenalFakes m_fakes;
    std::shared_ptr<FakeSeason> m_season = std::make_shared<FakeSeason>();
};

TEST_F(SeasonDataTest, TheSeasonTakesItsRecordTheDanOfItsCupsAndItsMilestones) {
    const message::SeasonInfo info = Info(2, {10, 99});
    season().SetData(&info);
    EXPECT_EQ(season().seasonID(), 2);
    EXPECT_EQ(season().state(), ESeasonState::Open);
    EXPECT_FLOAT_EQ(season().seasonRemainTime().remain(), 60.0f);
    EXPECT_EQ(season().cups(), 150);
    EXPECT_EQ(season().levelData().id(), 2);
    EXPECT_EQ(season().penaltyScore(), 3);
    EXPECT_TRUE(season().isInPenalty());
    // Moves the clock by exactly the 5000 ms of the penalty: at zero time left the penalty is
    // over.
    m_data.engine().StepSeconds(5.0);
    EXPECT_FALSE(season().isInPenalty());

    // Season 2's own milestone and the every-season ones, ascending by cups; 99 is no milestone.
    const SeasonRankBonusData& bonus = season().bonusData();
    // Row 10 carries season number 9 but is listed for season 2 and, below, for season 3: the
    // number limits only rows 11 and 12. In cups the order is 50, 100, 200, 300.
    EXPECT_EQ(Ids(bonus), (std::vector<std::int32_t>{14, 11, 13, 10}));
    EXPECT_TRUE(bonus.items()[3].isReceived());
    EXPECT_FALSE(bonus.items()[0].isReceived());

    // A new season swaps 11 for 12 and forgets what was received: milestone 10 was marked before
    // and is open again with an empty list.
    const message::SeasonInfo next = Info(3, {});
    season().SetData(&next);
    EXPECT_EQ(Ids(season().bonusData()), (std::vector<std::int32_t>{14, 12, 13, 10}));
    EXPECT_FALSE(season().bonusData().items()[3].isReceived());

    // A null record is reported and leaves the former season in place.
    season().SetData(nullptr);
    EXPECT_EQ(season().seasonID(), 3);
    EXPECT_EQ(m_data.log().CountContaining("SeasonInfo is Null"), 1u);
}

TEST_F(SeasonDataTest, MilestonesBuildTheirRewardAndAreReceivableWithTheCups) {
    const message::SeasonInfo info = Info(2, {});
    season().SetData(&info);
    // Holds references into the season's own list, so SetData must not be called on the season
    // again while they are in use. The positions follow the cups: 14, 11, 13, 10.
    const auto& items = season().bonusData().items();
    const SeasonRankBonusItemData& exp = items[0];  // 14, 50 cups
    EXPECT_EQ(exp.rewardType(), SeasonRankBonusItemData::RewardType::ProfessionExp);
    EXPECT_EQ(exp.professions(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(exp.professionExps(), (std::vector<std::int32_t>{30, 40}));
    EXPECT_EQ(exp.goodsData(), nullptr);
    const SeasonRankBonusItemData& fund = items[3];  // 10, 300 cups
    ASSERT_NE(fund.goodsData(), nullptr);
    EXPECT_TRUE(fund.goodsData()->isFund());
    EXPECT_EQ(fund.goodsData()->amount(), 500);

    EXPECT_TRUE(exp.canReceive());
    EXPECT_TRUE(items[1].canReceive());   // 100 cups
    EXPECT_FALSE(items[2].canReceive());  // 200 cups, and no reward
    EXPECT_FALSE(fund.canReceive());      // 300 cups
    // Only the professions change here. The season is not set again, so canReceive must compare
    // with the cups at the time of the call: 1000 now covers 300.
    SetProfessionCups(1000);
    EXPECT_FALSE(items[2].canReceive());  // a milestone without reward never is
    EXPECT_TRUE(items[2].noRewards());
    EXPECT_TRUE(fund.canReceive());

    // The neighbours are found in the same list and returned by address, with null at both ends.
    EXPECT_EQ(exp.GetPrevious(), nullptr);
    EXPECT_EQ(exp.GetNext(), &items[1]);
    EXPECT_EQ(fund.GetPrevious(), &items[2]);
    EXPECT_EQ(fund.GetNext(), nullptr);
}

TEST_F(SeasonDataTest, ReceivedIdsMarkOnlyTheirItems) {
    SeasonRankBonusData bonus;
    // Built apart from the season, the list still asks the current season for its id. It is 0
    // here, so 11 and 12, bound to seasons 2 and 3, are left out.
    bonus.SetData(std::vector<std::int32_t>{});
    EXPECT_EQ(Ids(bonus), (std::vector<std::int32_t>{14, 13, 10}));  // the current season is 0
    const std::vector<std::int32_t> received{13, 404};
    bonus.SetReceived(received);
    for (const auto& item : bonus.items()) {
        EXPECT_EQ(item.isReceived(), item.id() == 13) << item.id();
    }
    SeasonRankBonusItemData missing;
    // An unknown id leaves a milestone at 0 cups. The profession's 150 cups would cover that, yet
    // it must not be receivable.
    missing.SetData(77);
    EXPECT_EQ(missing.cups(), 0);
    EXPECT_FALSE(missing.canReceive());
    EXPECT_EQ(m_data.log().CountContaining("TableSeasonRankBonus is null id=77"), 1u);
}

using testing::Gain;

TEST_F(SeasonDataTest, TheSeasonEndRewardIsRebuiltEachTime) {
    message::SeasonEndReward reward;
    // The reset count feeds levelData(), where 100 just reaches dan 2; the last season's 320 feeds
    // lastLevelData() and gives dan 3.
    reward.set_resetcups(100);
    reward.set_lastseasoncups(320);
    *reward.add_gains() = Gain(2, 1, 300);
    *reward.add_gains() = Gain(1, 7, 2);
    SeasonRewardsData end;
    end.SetData(reward);
    EXPECT_EQ(end.levelData().id(), 2);
    EXPECT_EQ(end.lastLevelData().id(), 3);
    ASSERT_EQ(end.items().size(), 2u);
    EXPECT_TRUE(end.items()[0]->isFund());

    message::SeasonEndReward empty;
    end.SetData(empty);
    EXPECT_TRUE(end.items().empty());  // no gains this time: none of the last season's stay
}

TEST_F(SeasonDataTest, TheLookUpSortsTheGroupsRewardsAndKnowsTheCurrentGroup) {
    // The three number lists of the first row are read by position: item 8 once, item 7 twice, and
    // 50 of a type 2 goods. The second row has two types but one id, so its lists cannot be
    // paired.
    DataFixture::Load<config::TableSeasonReward>(columns::kTableSeasonReward, R"(
        [1, "low", "GROUP_1", "group_1", [1, 1, 2], [8, 7, 1], [1, 2, 50], [1, 5]],
        [2, "bad", "GROUP_2", "group_2", [1, 1], [8], [1], []])");
    // Row 1 also lists profession 5. A profession with only its defaults is enough for the look-up
    // to find it.
    m_fakes.professions->professions.push_back(std::make_unique<ProfessionData>());
    m_fakes.professions->professions.back()->SetDataDefault(5);
    const message::SeasonInfo info = Info(2, {});
    season().SetData(&info);  // 150 cups: dan 2, group 1

    LookupRewardData lookup;
    lookup.SetData(1);
    EXPECT_EQ(lookup.collection().goods().size(), 3u);
    ASSERT_EQ(lookup.consumeList().size(), 1u);
    // All three goods are in the collection, but only item 8 is sorted under the consumables.
    EXPECT_EQ(lookup.consumeList()[0]->id(), 8);
    EXPECT_TRUE(lookup.gunList().empty());
    EXPECT_EQ(lookup.danImage(), "group_1");
    ASSERT_EQ(lookup.professionList().size(), 2u);
    EXPECT_EQ(lookup.professionList()[1]->id(), 5);
    EXPECT_TRUE(lookup.isCurrentDanGroup());

    // Unequal reward arrays give no goods and a report; an unknown group is reported and empty.
    lookup.SetData(2);
    EXPECT_TRUE(lookup.collection().goods().empty());
    EXPECT_FALSE(lookup.isCurrentDanGroup());
    EXPECT_EQ(m_data.log().CountContaining("TableSeasonReward id=2"), 1u);
    lookup.SetData(3);
    EXPECT_EQ(lookup.danImage(), "");
    EXPECT_TRUE(lookup.consumeList().empty());
    EXPECT_EQ(m_data.log().CountContaining("TableSeasonReward is null id=3"), 1u);
}

class RankingDataTest : public ::testing::Test {
protected:
    RankingDataTest() {
        LoadDans();
        DataFixture::Load<config::TablePlayerCountry>(columns::kTablePlayerCountry,
                                                      R"([7, "COUNTRY_7", "flag_7", "x", "y"])");
        // Uid 42 becomes the own account, against which isSelf compares. Only country 7 has a row
        // above, so another id leads to the general flag.
        m_account->Set(42, 1, 0);
        SetOwnAccount(m_account);
    }

    static message::RankElement Element(std::int64_t uid, std::int64_t rank, std::int32_t cups,
                                        std::int32_t country) {
        message::RankElement e;
        e.set_uuid(uid);
        e.set_rank(rank);
        e.set_playercups(cups);
        e.set_ipcountryid(country);
        e.set_name("n" + std::to_string(uid));
        return e;
    }

    DataFixture m_data;
    std::shared_ptr<testing::FakeOwnAccount> m_account = std::make_shared<testing::FakeOwnAccount>();
};

TEST_F(RankingDataTest, RowsAreCopiedInReplyOrderWithTheirDansAndFlags) {
    message::RankReply reply;
    *reply.add_toprank() = Element(5, 1, 320, 7);
    *reply.add_toprank() = Element(42, 2, 120, 8);
    *reply.mutable_mainplayer() = Element(42, 2, 120, 8);
    reply.set_allserverplayernum(1000);
    RankingData ranking;
    ranking.SetData(reply);
    ASSERT_EQ(ranking.items().size(), 2u);
    const RankingItemData& top = ranking.items()[0];
    EXPECT_EQ(top.rankSort(), 1);
    EXPECT_EQ(top.levelData().id(), 3);
    EXPECT_EQ(top.danGroup(), "season_group_level_1");
    EXPECT_EQ(top.countryImage(), "flag_7");
    EXPECT_FALSE(top.isSelf());
    EXPECT_EQ(ranking.items()[1].countryImage(), "rank_country_general_flag");
    EXPECT_TRUE(ranking.items()[1].isSelf());
    EXPECT_EQ(ranking.mainPlayer().playerName(), "n42");
    EXPECT_EQ(ranking.allPlayers(), 1000);

    // The next list has no own row: the last one's does not stay.
    message::RankReply next;
    *next.add_toprank() = Element(5, 1, 320, 7);
    ranking.SetData(next);
    EXPECT_EQ(ranking.items().size(), 1u);
    EXPECT_EQ(ranking.mainPlayer().playerUID(), 0);
    EXPECT_EQ(ranking.mainPlayer().playerName(), "");
}

TEST_F(RankingDataTest, AFriendsRowTakesNameLevelUidAndAvatarOnly) {
    RankingItemData row;
    // Fills rank, country and cups first, so that the friend's data has values to leave alone. The
    // friend's own 10 cups must not replace the 320 here.
    row.SetData(Element(5, 9, 320, 7));
    message::FriendInfo info;
    info.set_playeruid(42);
    info.set_name("pal");
    info.set_level(12);
    info.set_avatarid(3);
    info.set_playercups(10);
    FriendData pal;
    pal.SetData(info);
    row.SetData(pal.asRankingPlayer());
    EXPECT_EQ(row.playerName(), "pal");
    EXPECT_EQ(row.playerLevel(), 12);
    EXPECT_EQ(row.playerUID(), 42);
    EXPECT_EQ(row.avatarID(), 3);
    // The uid changed from 5 to 42, so isSelf follows the row's present uid.
    EXPECT_TRUE(row.isSelf());
    // The rank, country and cups are the friend ranking's own to set.
    EXPECT_EQ(row.rankSort(), 9);
    EXPECT_EQ(row.countryID(), 7);
    EXPECT_EQ(row.playerCups(), 320);
    EXPECT_EQ(row.levelData().id(), 3);
    row.SetRankSort(2);
    EXPECT_EQ(row.rankSort(), 2);

    SeasonRankBonusItemData milestone;
    // A milestone without any data still reaches the own account, and by address: it is the
    // installed one and not a copy.
    EXPECT_EQ(milestone.mainplayer(), &m_account->account);
}

}  // namespace
}  // namespace kestrow::data
