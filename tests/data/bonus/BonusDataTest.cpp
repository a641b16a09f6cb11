// The monthly sign-in bonus and the seven-day bonus over their tables and the server clock.
#include <gtest/gtest.h>

#include <string>

#include "LoginBonus.pb.h"
#include "config/rows/AccountRows.h"
#include "data/bonus/BonusData.h"
#include "net/clock/GameTimer.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;
namespace cols = testing::columns;

// Server time 2026-06-10 18:00 UTC.
void StartServerClock() {
    // The remaining-time checks in both bonus tests hang on this moment: 18:00 leaves 6 h to
    // midnight, and the 10th leaves 20 whole days of June after that. Changing the date or hour
    // means changing those numbers too.
    net::GameTimer::CreateInstance()->SetServerTimeStamp(
        framework::DateTime(2026, 6, 10, 18, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());
}

class LoginBonusDataTest : public ::testing::Test {
protected:
    // m_data is a member, so it is already constructed when this body loads tables and sets the
    // clock.
    LoginBonusDataTest() {
        testing::LoadGoodsTables();
        StartServerClock();
        // Days 1-30 of June (ids 601-630), and two days of May that never show.
        std::string rows = R"({"id": 501, "month": 5, "day": 1}, {"id": 502, "month": 5, "day": 2})";
        // Day d gets id 600 + d and amount 10 * d, so day 5 is id 605 with 50. Each row opens with
        // a comma because the two May rows already stand in front.
        for (int day = 1; day <= 30; ++day) {
            rows +=
                ", {\"id\": " + std::to_string(600 + day) +
                ", \"month\": 6, \"day\": " + std::to_string(day) +
                ", \"rewardType\": 2, \"rewardSubType\": 1, \"rewardAmount\": " + std::to_string(day * 10) +
                "}";
        }
        DataFixture::Load<config::TableLoginBonus>(cols::kTableLoginBonus, rows);
    }

    DataFixture m_data;
};

// Today's bonus follows from the count of sign-ins, not from the calendar date, which is the 10th
// here. With 3 received it is day 4 while today is still open and day 3 once today is taken. With
// all 30 received and today open there is no day 31, so no bonus is found.
TEST_F(LoginBonusDataTest, DaysAreNumberedByTheAccountsOwnSignIns) {
    struct Case {
        std::int32_t received;
        bool todayTaken;
        std::int32_t today;  // 0: none
        bool hasBonus;
    };
    // One object serves all four cases, so SetData must replace what the previous case left: the
    // total stays 30 and the received marks are worked out again, going back from 30 to none if
    // the cases were reordered.
    LoginBonusData bonus;
    for (const Case& c : {Case{0, false, 1, true}, Case{3, false, 4, true}, Case{3, true, 3, false},
                          Case{30, false, 0, false}}) {
        bonus.SetData(c.received, c.todayTaken);
        EXPECT_EQ(bonus.totalDays(), 30) << "only this month's rows";
        EXPECT_EQ(bonus.signedDays(), c.received);
        const LoginBonusItemData* today = bonus.todayBonus();
        // The title is the day number as text; a null bonus is mapped to 0 to match the case
        // table.
        EXPECT_EQ(today != nullptr ? std::stoi(today->title()) : 0, c.today) << c.received << c.todayTaken;
        EXPECT_EQ(bonus.hasBonusToday(), c.hasBonus) << c.received << c.todayTaken;
        for (const LoginBonusItemData& day : bonus.items()) {
            EXPECT_EQ(day.isReceived(), std::stoi(day.title()) <= c.received) << day.id();
        }
    }
    // Items are in day order from index 0, so index 4 is day 5 and its amount is 5 * 10.
    EXPECT_EQ(bonus.items()[4].reward()->amount(), 50);
    EXPECT_TRUE(bonus.items()[4].reward()->isFund());
    // 6 hours to the next day, 20 days and 6 hours to the 1st of July.
    EXPECT_FLOAT_EQ(bonus.nextBonusRemain().remain(), 6 * 3600.0f);
    EXPECT_FLOAT_EQ(bonus.refreshRemain().remain(), (20 * 24 + 6) * 3600.0f);
}

class SevenDaysBonusDataTest : public ::testing::Test {
protected:
    SevenDaysBonusDataTest() {
        testing::LoadGoodsTables();
        StartServerClock();
        std::string rows;
        // Day d gets id 70 + d and amount d: day 3 is id 73, and day 5 gives 5.
        for (int day = 1; day <= 7; ++day) {
            rows += std::string(day > 1 ? ", " : "") + "{\"id\": " + std::to_string(70 + day) +
                    ", \"day\": " + std::to_string(day) + ", \"rewardType\": 1, \"rewardSubType\": 7, " +
                    "\"rewardAmount\": " + std::to_string(day) + "}";
        }
        DataFixture::Load<config::TableSevenDaysBonus>(cols::kTableSevenDaysBonus, rows);
    }

    // Both arguments carry row ids, not day numbers. A current id of 0 stands for an event that
    // has ended.
    static message::SevenDaysBonusListReply Reply(std::int32_t currentID,
                                                  std::initializer_list<std::int32_t> received) {
        message::SevenDaysBonusListReply reply;
        reply.set_currentid(currentID);
        for (const std::int32_t id : received) {
            reply.add_receivedlist(id);
        }
        return reply;
    }

    DataFixture m_data;
};

// Id 73 is day 3, so days 1 and 2 are overdue. Being overdue does not depend on being received:
// day 1 is both, day 2 only overdue.
TEST_F(SevenDaysBonusDataTest, DaysBeforeTheCurrentDayAreOverdue) {
    SevenDaysBonusData bonus;
    bonus.SetData(Reply(73, {71}));
    ASSERT_EQ(bonus.items().size(), 7u);
    for (const SevenDaysBonusItemData& day : bonus.items()) {
        EXPECT_EQ(day.isOverdue(), day.day() < 3) << day.day();
        EXPECT_EQ(day.isOnDay(), day.day() == 3) << day.day();
        EXPECT_EQ(day.isReceived(), day.day() == 1) << day.day();
    }
    ASSERT_NE(bonus.todayBonus(), nullptr);
    EXPECT_EQ(bonus.todayBonus()->id(), 73);
    EXPECT_TRUE(bonus.hasBonusToday());
    EXPECT_EQ(bonus.GetItemByDay(5)->reward()->amount(), 5);
    // Marking the current day received is enough to withdraw today's bonus, with no new reply
    // needed.
    bonus.SetReceived(73);
    EXPECT_FALSE(bonus.hasBonusToday());
    EXPECT_FLOAT_EQ(bonus.remain().remain(), 6 * 3600.0f);

    // An id without an item is logged once and must not crash.
    bonus.SetReceived(99);
    EXPECT_EQ(m_data.log().CountContaining("SevenDaysBonus Receive item id 99 is null"), 1u);
}

TEST_F(SevenDaysBonusDataTest, AnEndedEventStillListsEveryDayAndAnUnknownCurrentDayNone) {
    SevenDaysBonusData bonus;
    // With no current day to compare against, day 1 is not overdue, yet the received marks are
    // still applied.
    bonus.SetData(Reply(0, {71, 72}));
    EXPECT_TRUE(bonus.isOutOfDate());
    EXPECT_EQ(bonus.items().size(), 7u);
    EXPECT_EQ(bonus.todayBonus(), nullptr);
    EXPECT_FALSE(bonus.hasBonusToday());
    EXPECT_TRUE(bonus.items()[1].isReceived());
    EXPECT_FALSE(bonus.items()[0].isOverdue());

    // An id that is neither 0 nor in the table is a data error, not an ended event. The same
    // object is reused, so this also shows that the seven old items and the out-of-date state are
    // dropped.
    bonus.SetData(Reply(404, {}));
    EXPECT_FALSE(bonus.isOutOfDate());
    EXPECT_TRUE(bonus.items().empty());
    EXPECT_FALSE(bonus.hasBonusToday());
    EXPECT_EQ(m_data.log().CountContaining("TableSevenDaysBonus Current Day id 404 is null"), 1u);
}

}  // namespace
}  // namespace kestrow::data
