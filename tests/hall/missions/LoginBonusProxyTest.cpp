// The sign-in bonuses over a scripted gateway: the month's calendar and the seven-day row from
// their list replies with the red dots, the claims, the polls over a day boundary, and the
// tutorial's request by message id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/Modules.h"
#include "hall/missions/EventForProxyModule.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/hall/missions/MissionsRig.h"

namespace kestrow::hall::testing {
namespace {

// Drives the sign-in proxy along two paths: lists handed straight to its update methods, and
// replies sent through the scripted gateway, which must carry the id of a waiting request. Results
// are read back from the proxy's two bonus objects, the fund balance, the logger and the recorded
// event trace. Server time decides which month's rows apply and when the next poll is due, so each
// timed test sets it before handing over a list. The instants are Unix milliseconds, two of them a
// few seconds before midnight so that a short run crosses the boundary.
constexpr std::int64_t kJan15 = 1'799'989'140'000;      // 2027-01-15 04:59 UTC
constexpr std::int64_t kFeb10 = 1'802'235'600'000;      // 2027-02-10 05:00 UTC, no rows
constexpr std::int64_t kJan15Late = 1'800'057'590'000;  // 2027-01-15 23:59:50 UTC
constexpr std::int64_t kJan31Late = 1'801'439'995'000;  // 2027-01-31 23:59:55 UTC

// The reply carries a count of signed days and whether today is among them, not a date. Count 3
// with today false makes day 4 today's; with today true it is day 3.
message::LoginBonusListReply LoginList(int received, bool today) {
    message::LoginBonusListReply reply;
    reply.set_receivedcount(received);
    reply.set_istodayreceived(today);
    return reply;
}

// Both arguments speak of row ids, not day numbers: id 11 is day 1 and id 13 is day 3. A current
// id of 0 means the bonus is over.
message::SevenDaysBonusListReply SevenDays(std::vector<int> received, int current) {
    message::SevenDaysBonusListReply reply;
    for (int id : received) {
        reply.add_receivedlist(id);
    }
    reply.set_currentid(current);
    return reply;
}

class LoginBonusProxyTest : public ::testing::Test, protected MissionsRig {
protected:
    // Searches from the newest entry back, so earlier dots of the same module do not matter. The
    // space and the equals sign around the name make it match as a whole word. Without a match the
    // result is empty, which fails the comparison with an expected dot.
    std::string LastDot(std::string_view module) const {
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            if (it->find(fmt::format(" {}=", module)) != std::string::npos) {
                return *it;
            }
        }
        return {};
    }
};

// Today's cell follows from the signed days, not from the calendar date: on 15 January with 3 days
// signed it is day 4. The date only picks the month whose rows fill the calendar.
TEST_F(LoginBonusProxyTest, TheMonthsCalendarFollowsTheSignedDaysAndSetsItsRedDot) {
    struct Case {
        std::int64_t at;
        int received;
        bool today;
        std::size_t days;
        int claimable;  // the day claimable today, 0 for none
        int onDay;      // today's day, 0 for none
        std::string dot;
    };
    for (const Case& c : {Case{kJan15, 3, false, 31, 4, 4, "Event.Reddot.Set LoginBonus=1"},
                          Case{kJan15, 3, true, 31, 0, 3, "Event.Reddot.Set LoginBonus=0"},
                          Case{kFeb10, 3, false, 0, 0, 0, "Event.Reddot.Set LoginBonus=0"},
                          // A negative count from the server reads as none signed.
                          Case{kJan15, -5, false, 31, 1, 1, "Event.Reddot.Set LoginBonus=1"}}) {
        SetServerTime(c.at);
        // Cleared for each case, because the whole trace is compared below: the list refresh must
        // come first, then one dot, and nothing else.
        trace.clear();
        Bonus().UpdateInfoLoginBonus(LoginList(c.received, c.today));
        const auto& bonus = Bonus().loginBonus();
        ASSERT_EQ(bonus.items().size(), c.days) << c.at;
        for (const auto& item : bonus.items()) {
            // With 3 signed, days 1 to 3 are received and day 4 is not. With -5 no day number is
            // low enough, so none is.
            EXPECT_EQ(item.isReceived(), item.table()->day <= c.received) << item.table()->day;
        }
        const auto* today = bonus.todayBonus();
        EXPECT_EQ(today != nullptr ? today->table()->day : 0, c.onDay);
        // A claimable bonus implies a cell for today, which is why the pointer is read without a
        // check. In the month without rows both are absent and the expected value is 0.
        EXPECT_EQ(bonus.hasBonusToday() ? today->table()->day : 0, c.claimable);
        EXPECT_EQ(trace, (std::vector<std::string>{"Event.LoginBonus.LoginBonusListRefresh", c.dot}));
    }
}

// One row object is taken through claim, unknown id and end of bonus. The reference stays in use
// throughout, since each update refills the same object rather than replacing it.
TEST_F(LoginBonusProxyTest, TheSevenDayRowNamesOverdueTodayAndTheEndOfTheBonus) {
    trace.clear();
    Bonus().UpdateInfoSevenDaysBonus(SevenDays({11}, 13));
    const auto& row = Bonus().sevenDaysBonus();
    ASSERT_EQ(row.items().size(), 7u);
    const auto* first = row.GetItemByDay(1);
    const auto* second = row.GetItemByDay(2);
    const auto* third = row.GetItemByDay(3);
    EXPECT_TRUE(first->isOverdue() && first->isReceived());
    // Overdue tells only that the day lies before the current one. Received is a separate mark, so
    // day 2 is overdue and unclaimed while day 1 is overdue and claimed.
    EXPECT_TRUE(second->isOverdue() && !second->isReceived());
    EXPECT_TRUE(third->isOnDay() && !third->isReceived());
    EXPECT_TRUE(row.hasBonusToday());
    EXPECT_EQ(trace, (std::vector<std::string>{"Event.LoginBonus.SevenDaysBonusListRefresh",
                                               "Event.Reddot.Set SevenDaysBonus=1",
                                               "Event.Tutorial.Receive_Message 7906"}));

    // Claimed: marked, paid, announced and its dot removed; a claim of an id not in the row
    // still pays, with a line.
    const std::int64_t fundBefore = facade->GetProxy<MainPlayerProxy>()->data().fund();
    Bonus().ReceiveSevenDaysBonus(13);
    const auto request = Gateway().Last(ids::SevenDaysBonusReceiveRequest);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(BodyOf<message::SevenDaysBonusReceiveRequest>(*request).id(), 13);
    message::SevenDaysBonusReceiveReply claimed;
    claimed.set_id(13);
    auto* gain = claimed.add_gains();
    gain->set_gainstype(message::Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(30);
    // The reply carries the id of the request just sent; that is what leads it to the waiting
    // claim.
    Gateway().Send(ids::SevenDaysBonusReceiveReply, request->requestId, claimed);
    Step(0.1);
    EXPECT_TRUE(row.GetItemByDay(3)->isReceived());
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), fundBefore + 30);
    EXPECT_EQ(LastDot("SevenDaysBonus"), "Event.Reddot.Remove SevenDaysBonus=1");
    claimed.set_id(404);
    // Called directly, with the 30 of the earlier claim still in the message. The payment does not
    // depend on finding the cell, so the total gain becomes 60.
    Bonus().OnSevenDaysBonusReceiveReply(claimed);
    EXPECT_EQ(logger->CountContaining("SevenDaysBonus Receive item id 404 is null"), 1u);
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), fundBefore + 60);

    // A current id without a row leaves the row empty, with a line.
    Bonus().UpdateInfoSevenDaysBonus(SevenDays({}, 99));
    // The cells are gone even though a full row was held before: an unknown current id does not
    // leave the old days standing.
    EXPECT_TRUE(row.items().empty());
    EXPECT_EQ(logger->CountContaining("TableSevenDaysBonus Current Day id 99 is null"), 1u);
    EXPECT_EQ(LastDot("SevenDaysBonus"), "Event.Reddot.Set SevenDaysBonus=0");

    // Over: every day has current day -1, nothing is today, the dot is 0.
    Bonus().UpdateInfoSevenDaysBonus(SevenDays({11}, 0));
    EXPECT_TRUE(row.isOutOfDate());
    for (const auto& item : row.items()) {
        EXPECT_FALSE(item.isOnDay() || item.isOverdue()) << item.day();
    }
    EXPECT_EQ(row.todayBonus(), nullptr);
    EXPECT_EQ(LastDot("SevenDaysBonus"), "Event.Reddot.Set SevenDaysBonus=0");
}

// The lists arrive 10 s before midnight. Nothing is asked after 9.8 s; by 30.3 s requests have
// gone out at about 10, 20 and 30 s, three for each list.
TEST_F(LoginBonusProxyTest, OverMidnightEachListIsAskedAtOnceThenEvery10sUntilItsReply) {
    SetServerTime(kJan15Late);
    Bonus().UpdateInfoLoginBonus(LoginList(14, true));
    Bonus().UpdateInfoSevenDaysBonus(SevenDays({11}, 12));
    RunFor(9.8);
    EXPECT_TRUE(SentTimes(ids::LoginBonusListRequest).empty());
    RunFor(20.5);
    ASSERT_EQ(SentTimes(ids::LoginBonusListRequest).size(), 3u);
    ASSERT_EQ(SentTimes(ids::SevenDaysBonusListRequest).size(), 3u);
    EXPECT_NEAR(SentTimes(ids::LoginBonusListRequest)[1] - SentTimes(ids::LoginBonusListRequest)[0], 10.0,
                0.05);
    // Each reply resets its timer to the next boundary: the polls stop.
    Answer(ids::LoginBonusListRequest, ids::LoginBonusListReply, LoginList(15, false));
    Answer(ids::SevenDaysBonusListRequest, ids::SevenDaysBonusListReply, SevenDays({11, 12}, 13));
    RunFor(30);
    // The counts stay at three for 30 s, time enough for three more polls had a timer not been
    // reset.
    EXPECT_EQ(SentTimes(ids::LoginBonusListRequest).size(), 3u);
    EXPECT_EQ(SentTimes(ids::SevenDaysBonusListRequest).size(), 3u);
}

// Two things outlive or end with a proxy here: the time of the last poll is kept across the
// re-login, while the wait for a reply ends with the proxy that asked.
TEST_F(LoginBonusProxyTest, AReLoginBetweenTwoPollsPollsForTheNewProxyAndDropsTheOldOnesReply) {
    SetServerTime(kJan15Late);
    Bonus().UpdateInfoLoginBonus(LoginList(14, true));
    RunFor(10.2);
    const auto old = Gateway().Last(ids::LoginBonusListRequest);
    ASSERT_TRUE(old.has_value());
    // A new login makes the proxy anew; its snapshot is again 10 s before midnight. The throttle
    // keeps only its time, so the next poll is the new proxy's own.
    facade->RegisterProxy(std::make_shared<LoginBonusProxy>());
    // The hub and the snapshot owners are connected again after the new proxy is registered and
    // before the snapshot is synced, so that the snapshot reaches the new proxy.
    ConnectMissionsHub(*facade, Hub());
    for (std::string_view owner : {"SeasonProxy", "DailyMissionProxy", "LoginBonusProxy", "ChallengeProxy"}) {
        app::ConnectSnapshotOwners(*facade, Hub(), owner);
    }
    // Set back to 10 s before midnight, so the new proxy's poll falls due about 10.2 s after the
    // old one's, just beyond the 10 s throttle.
    SetServerTime(kJan15Late);
    message::SyncInfoReply snapshot;
    *snapshot.mutable_loginbonusinfo() = LoginList(14, true);
    Sync(snapshot);
    RunFor(9.5);
    EXPECT_EQ(Gateway().Count(ids::LoginBonusListRequest), 1);
    RunFor(1);
    ASSERT_EQ(Gateway().Count(ids::LoginBonusListRequest), 2) << "the new proxy asks";
    const auto fresh = Gateway().Last(ids::LoginBonusListRequest);
    // The old proxy's wait went with it; the new one takes its own reply.
    Gateway().Send(ids::LoginBonusListReply, old->requestId, LoginList(1, false));
    Step(0.1);
    // The late reply says 1 signed day; staying at 14 shows that it was dropped and not applied to
    // the new proxy.
    EXPECT_EQ(Bonus().loginBonus().signedDays(), 14);
    Gateway().Send(ids::LoginBonusListReply, fresh->requestId, LoginList(15, false));
    Step(0.1);
    EXPECT_EQ(Bonus().loginBonus().signedDays(), 15);
    RunFor(30);
    EXPECT_EQ(Gateway().Count(ids::LoginBonusListRequest), 2);
}

// Five seconds before the end of January the day and the month run out together, and both would
// ask for the same list.
TEST_F(LoginBonusProxyTest, AtTheFirstOfTheMonthOneLoginRequestAndAnEndedSevenDayBonusIsNotAsked) {
    SetServerTime(kJan31Late);
    Bonus().UpdateInfoLoginBonus(LoginList(30, true));
    Bonus().UpdateInfoSevenDaysBonus(SevenDays({}, 0));
    shell->inHall = false;
    RunFor(8);
    EXPECT_TRUE(SentTimes(ids::LoginBonusListRequest).empty()) << "nothing outside the hall";
    shell->inHall = true;
    // Shorter than the 10 s between repeats, so a second request here could only come from the
    // second timer.
    RunFor(5);
    EXPECT_EQ(SentTimes(ids::LoginBonusListRequest).size(), 1u) << "both timers ran out: one request";
    EXPECT_TRUE(SentTimes(ids::SevenDaysBonusListRequest).empty());
}

// The tutorial sends a message id over the bus, and the module turns just the seven-day list's id
// into a request. Another real request's id, an unknown number and a negative one send nothing.
TEST_F(LoginBonusProxyTest, TheTutorialAsksForTheSevenDayListByItsMessageIdOnly) {
    shell->inHall = false;  // the fresh proxy's own polls stay away
    facade->RegisterLogicController(std::string(app::Modules::EventForProxy),
                                    std::make_shared<EventForProxyModule>(), -1);
    for (int id : {static_cast<int>(ids::LoginBonusListRequest), 123456, -1}) {
        bus().SendT<std::int32_t>(names::BattleTutorialEvent::SEND_MESSAGE, id);
    }
    Step(0.1);
    EXPECT_EQ(Gateway().Count(ids::SevenDaysBonusListRequest), 0);
    EXPECT_EQ(Gateway().Count(ids::LoginBonusListRequest), 0);
    bus().SendT<std::int32_t>(names::BattleTutorialEvent::SEND_MESSAGE, ids::SevenDaysBonusListRequest);
    Step(0.1);
    EXPECT_EQ(Gateway().Count(ids::SevenDaysBonusListRequest), 1);
}

// The month is rebuilt from the claim's own reply; no new list is needed. Count 4 with today
// signed makes day 4 today's cell, no longer claimable.
TEST_F(LoginBonusProxyTest, ClaimingTodaysLoginBonusRebuildsTheMonthAndRemovesItsDot) {
    Bonus().UpdateInfoLoginBonus(LoginList(3, false));
    const std::int64_t fundBefore = facade->GetProxy<MainPlayerProxy>()->data().fund();
    bool announced = false;
    bus().RegisterT<message::LoginBonusReceiveReply>(
        names::LoginBonusEvent::LOGIN_BONUS_RECEIVED,
        framework::Callback<const message::LoginBonusReceiveReply&>(
            [&](const message::LoginBonusReceiveReply& reply) { announced = reply.receivedcount() == 4; }));
    // The claim has to be sent first, since the answer below is addressed to the waiting request.
    Bonus().ReceiveLoginBonus(104);
    message::LoginBonusReceiveReply reply;
    reply.set_receivedcount(4);
    reply.set_istodayreceived(true);
    auto* gain = reply.add_gains();
    gain->set_gainstype(message::Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(40);
    Answer(ids::LoginBonusReceiveRequest, ids::LoginBonusReceiveReply, reply);
    EXPECT_TRUE(announced);
    EXPECT_FALSE(Bonus().loginBonus().hasBonusToday());
    EXPECT_EQ(Bonus().loginBonus().todayBonus()->table()->day, 4);
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), fundBefore + 40);
    EXPECT_EQ(LastDot("LoginBonus"), "Event.Reddot.Remove LoginBonus=1");
}

// The reply is properly addressed and only its content is odd: 99 is not an id of the row. The
// claimed day 13 must not be marked in its place.
TEST_F(LoginBonusProxyTest, ASevenDayReplyNamingAnUnknownDayIsLoggedAndMarksNoCell) {
    Bonus().UpdateInfoSevenDaysBonus(SevenDays({11}, 13));
    Bonus().ReceiveSevenDaysBonus(13);
    message::SevenDaysBonusReceiveReply reply;
    reply.set_id(99);
    Answer(ids::SevenDaysBonusReceiveRequest, ids::SevenDaysBonusReceiveReply, reply);
    EXPECT_EQ(logger->CountContaining("SevenDaysBonus Receive item id 99 is null"), 1u)
        << ::testing::PrintToString(logger->lines);
    for (const auto& item : Bonus().sevenDaysBonus().items()) {
        // Only id 11, received from the start, may be marked.
        EXPECT_EQ(item.isReceived(), item.id() == 11) << item.id();
    }
    EXPECT_TRUE(Bonus().sevenDaysBonus().hasBonusToday()) << "today's day can still be claimed";
}

}  // namespace
}  // namespace kestrow::hall::testing
