// The own account: records, currencies, exp and levels, gains and costs, tutorial segments.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GameServerInfos.pb.h"
#include "config/rows/AccountRows.h"
#include "data/account/MainPlayerData.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;

// Levels 1-3 leaving at 100, 200 and 300 exp: the totals are 100, 300 and 600.
void LoadThreeLevels() {
    // These rows are objects with column names, unlike the positional arrays of the goods tables.
    // Load adds the outer brackets itself.
    DataFixture::Load<config::TablePlayerLevel>(testing::columns::kTablePlayerLevel, R"(
        {"id": 1, "level": 1, "nextExp": 100}, {"id": 2, "level": 2, "nextExp": 200},
        {"id": 3, "level": 3, "nextExp": 300})");
}

// Every test starts with the goods tables and three levels in place. The level rows are loaded
// before BuildLevels, which makes the account's levels.
class MainPlayerDataTest : public ::testing::Test {
protected:
    MainPlayerDataTest() {
        testing::LoadGoodsTables();
        LoadThreeLevels();
        m_fakes.account->BuildLevels();
    }

    MainPlayerData& account() { return m_fakes.account->account; }

    DataFixture m_data;
    testing::AccountFakes m_fakes;
};

// Exp counts from the start of the current level, not from the start of the account. A gain of 350
// at level 1 pays 100 to reach level 2 and 200 to reach level 3, which leaves 50.
TEST_F(MainPlayerDataTest, ExpGainsPassWholeLevelsUntilTheTopLevel) {
    struct Case {
        std::int32_t level;
        std::int64_t exp;
        std::int64_t gain;
        std::int32_t endLevel;
        std::int64_t endExp;
    };
    for (const Case& c : {Case{1, 0, 350, 3, 50},          // 100 and 200 taken, the row looked up each pass
                          Case{1, 0, 99, 1, 99},           // short of the first level
                          Case{1, 0, 100, 2, 0},           // exactly one level
                          Case{3, 250, 1000, 3, 1250}}) {  // the top level keeps its exp
        // All cases share one account, so each has to put back its own level and exp before the
        // gain.
        m_fakes.account->Set(7, c.level, c.exp);
        account().IncreaseExp(c.gain);
        EXPECT_EQ(account().level(), c.endLevel) << c.gain;
        EXPECT_EQ(account().exp(), c.endExp) << c.gain;
    }
    // Reads the state left by the last case. The top level still reports its row's 300 as the exp
    // to level up, although the account holds 1250.
    EXPECT_TRUE(account().isLevelMax());
    EXPECT_EQ(account().levelUpExp(), 300);
}

// Totals add up the exp of each level and those before it: 100, then 100 + 200, then 100 + 200 +
// 300.
TEST_F(MainPlayerDataTest, TheLevelOfATotalExpIsTheLargestLevelWhoseTotalItReaches) {
    EXPECT_EQ(MainPlayerData::GetTotalLevelExp(1), 100);
    EXPECT_EQ(MainPlayerData::GetTotalLevelExp(2), 300);
    EXPECT_EQ(MainPlayerData::GetTotalLevelExp(3), 600);
    struct Case {
        std::int64_t total;
        std::int32_t level;
    };
    // 150 reaches the total of level 1 but not the 300 of level 2, so it gives 1. Totals below
    // 100, even negative ones, also give 1, and those above 600 stay at 3. This differs from
    // IncreaseExp, where exactly 100 exp at level 1 already moves the account to level 2.
    for (const Case& c : {Case{50, 1}, Case{100, 1}, Case{150, 1}, Case{300, 2}, Case{301, 2}, Case{600, 3},
                          Case{601, 3}, Case{-1, 1}}) {
        EXPECT_EQ(MainPlayerData::GetLevelFromTotalExp(c.total), c.level) << c.total;
    }
    // A battle's start level from the level and exp after it.
    EXPECT_EQ(MainPlayerData::GetLevelFromTotalExp(MainPlayerData::GetTotalLevelExp(3) + 50 - 250), 2);
}

TEST_F(MainPlayerDataTest, ARecordFillsEveryCurrencyAndRefillsTheSameGoods) {
    message::PlayerInfo info;
    // Too large for 32 bits, so the id string also proves that the uid is not cut short.
    info.set_playeruid(1234567890123);
    info.set_fund(10);
    info.set_diamond(20);
    info.set_medal(30);
    info.set_eventticket(40);
    info.set_partexp(50);
    info.set_mission_star(60);
    info.set_novicestate(2);
    info.set_changenametimes(1);
    info.set_state(message::Const::PLAYER_STATE_BATTLE);
    account().SetData(info);
    EXPECT_EQ(account().idString(), "1234567890123");
    EXPECT_EQ(account().state(), PlayerState::PLAYER_STATE_BATTLE);
    EXPECT_EQ(account().noviceState, NoviceState::Old);
    EXPECT_EQ(account().changeNameTimes, 1);
    EXPECT_EQ(account().fund(), 10);
    EXPECT_EQ(account().diamond(), 20);
    EXPECT_EQ(account().metal(), 30);
    EXPECT_EQ(account().eventTicket(), 40);
    EXPECT_EQ(account().gunPartExp(), 50);
    EXPECT_EQ(account().missionStar(), 60);
    // The record sets no amount for CNY, yet the account has an entry for it at 0. USD gets no
    // entry, and the increase further down relies on that.
    ASSERT_NE(account().GetCurrency(CurrencyType::CNY), nullptr);
    EXPECT_EQ(account().money(), 0);
    EXPECT_EQ(account().GetCurrency(CurrencyType::USD), nullptr);

    // Held across the second SetData to prove that the goods object is refilled in place and not
    // replaced.
    const auto fund = account().GetCurrency(CurrencyType::FUND);
    info.set_fund(99);
    account().SetData(info);
    EXPECT_EQ(account().GetCurrency(CurrencyType::FUND), fund);  // a view holding it sees the change
    EXPECT_EQ(fund->amount(), 99);
    ASSERT_NE(fund->table(), nullptr);
    EXPECT_EQ(fund->table()->nameID, "CUR_FUND");

    account().IncreaseCurrency(CurrencyType::USD, 5);  // no entry: nothing
    EXPECT_EQ(account().GetCurrency(CurrencyType::USD), nullptr);
    account().IncreaseCurrency(CurrencyType::DIAMOND, 5);
    // Set overwrites where Increase adds: the tickets go from 40 to 7, while the diamonds go from
    // 20 to 25.
    account().SetCurrency(CurrencyType::EVENT_TICKET, 7);
    EXPECT_EQ(account().diamond(), 25);
    EXPECT_EQ(account().eventTicket(), 7);
}

TEST_F(MainPlayerDataTest, CurrenciesAndExpNeverGoBelowZero) {
    m_fakes.account->Set(7, 2, 40);
    // No record has been set in this test, so the call that can add an entry is used before the
    // one that takes from it.
    account().SetOrAddCurrency(CurrencyType::FUND, 30);
    account().DecreaseCurrency(CurrencyType::FUND, 50);
    EXPECT_EQ(account().fund(), 0);
    account().DecreaseExp(100);
    EXPECT_EQ(account().exp(), 0);
    EXPECT_EQ(account().level(), 2);  // a decrease never lowers the level
    // One line for the fund, 30 - 50, and one for the exp, 40 - 100: a cost cut off at zero is
    // still reported.
    EXPECT_EQ(m_data.log().CountContaining("would go below 0"), 2u);

    // Gains at the end of the range hold there instead of wrapping round.
    account().SetCurrency(CurrencyType::FUND, INT64_MAX - 1);
    // The limit has to be applied before the addition, because signed overflow is undefined in
    // C++.
    account().IncreaseCurrency(CurrencyType::FUND, 10);
    EXPECT_EQ(account().fund(), INT64_MAX);
}

TEST_F(MainPlayerDataTest, ItemGainsAndCostsChangeTheItemHoldersItem) {
    // The item starts with an amount of 3, and the test keeps this pointer to watch the changes
    // made through the account.
    auto item = GoodsFactory::Create<ItemData>(-1, 7, 3);
    m_fakes.items->items[7] = item;
    // A gain narrowed to 32 bits would add only 5 and leave 8.
    account().IncreaseItem(7, (std::int64_t{1} << 32) + 5);  // all 64 bits are added
    EXPECT_EQ(item->amount(), (std::int64_t{1} << 32) + 8);
    account().DecreaseItem(7, INT64_MAX);
    EXPECT_EQ(item->amount(), 0);

    // Ids that the holder does not have change nothing and log one line each, with different
    // wording for a gain and a cost.
    account().IncreaseItem(404, 1);
    account().DecreaseItem(405, 1);
    EXPECT_EQ(m_data.log().CountContaining("Gain Item is null with id:404"), 1u);
    EXPECT_EQ(m_data.log().CountContaining("Cost Item is null with id:405"), 1u);

    // Goods of other proxies without a uid are only reported.
    account().IncreaseGun(0, 1001, {});
    account().DecreaseGun(-2);
    account().IncreasePart(0, 501);
    account().IncreaseAccessory(0, 31);
    account().DecreaseAccessory(0);
    for (const char* line : {"Gain a Gun with uid null and outputID:1001", "Cost a Gun with uid -2",
                             "Gain a part with uid null and uid:0",
                             "Gain a Accessory with uid 0 and tableID:31", "Cost a Accessory with uid 0"}) {
        EXPECT_EQ(m_data.log().CountContaining(line), 1u) << line;
    }
}

TEST_F(MainPlayerDataTest, TutorialSegmentsAreReplacedAndTheNoviceSkipFinishesSegmentZero) {
    google::protobuf::RepeatedPtrField<message::SegmentMsg> segments;
    auto* first = segments.Add();
    first->set_id(3);
    first->add_stepid(31);
    first->add_stepid(32);
    account().SetTutorStepFromServer(&segments);
    // Sent twice on purpose: if the segments were added to the old ones, the list would hold two
    // entries.
    account().SetTutorStepFromServer(&segments);
    ASSERT_EQ(account().Seg_StepList().size(), 1u);
    EXPECT_EQ(account().Seg_StepList()[0].stepList, (std::vector<std::int32_t>{31, 32}));

    // Appends segment 0 after the existing one, with -1 as its only step. The second call below
    // finds it there and adds nothing.
    account().ResetTutorialFromOldNoviceState();
    ASSERT_EQ(account().Seg_StepList().size(), 2u);
    EXPECT_EQ(account().Seg_StepList()[1].segID, 0);
    EXPECT_EQ(account().Seg_StepList()[1].stepList, std::vector<std::int32_t>{-1});
    account().ResetTutorialFromOldNoviceState();
    EXPECT_EQ(account().Seg_StepList().size(), 2u);

    // A null list is accepted and clears the segments, including the one added by the reset.
    account().SetTutorStepFromServer(nullptr);
    EXPECT_TRUE(account().Seg_StepList().empty());
}

}  // namespace
}  // namespace kestrow::data
