/*
 * Checks countdowns, elapsed times, server-clock resets and date texts while the test sets the
 * time itself. The harness moves game time, which TimeRemain and TimeElapse follow, and its clock
 * also supplies the device's wall time and zone offset. Server time is separate: ServerNow writes
 * it into the GameTimer singleton and Now reads it back, so a reset case first sets the moment and
 * then hands Now() to TimeTool.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/util/TimeTool.h"
#include "net/clock/GameTimer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

using framework::DateTime;
using framework::DateTimeKind;

// Goes through Unix milliseconds, so the fields count as UTC whatever the zone: Utc(1970, 1, 2) is
// 86'400'000 ms after the epoch.
std::chrono::system_clock::time_point Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    const DateTime date(y, mo, d, h, mi, s);
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(date.ToUnixMilliseconds()));
}

class TimeToolTest : public ::testing::Test {
protected:
    // Must stay above registry: members are built in declaration order and destroyed in reverse,
    // so this clock outlives the server clock that runs on it.
    testing::EngineHarness harness;

    testing::RegistryScope registry;  // its server clock runs on this harness's clock

    // The hall server's UTC time as the player login reply gives it.
    static void ServerNow(std::chrono::system_clock::time_point utc) {
        net::GameTimer::Instance().SetServerTimeStamp(
            std::chrono::duration_cast<std::chrono::milliseconds>(utc.time_since_epoch()).count());
    }
    // What the server clock says now.
    static DateTime Now() { return net::GameTimer::Instance().ServerTimeUTC(); }
};

TEST_F(TimeToolTest, RemainTexts) {
    // The text drops the half second: 90.5 shows as one minute and thirty seconds.
    TimeRemain remain(90.5f);
    EXPECT_EQ(remain.timeText(), "00:01:30");
    harness.StepSeconds(100.0);
    EXPECT_EQ(remain.remain(), 0.0f);
    EXPECT_EQ(remain.timeText(), "00:00:00");

    EXPECT_EQ(TimeRemain(3600.0f * 30).timeText(), "30:00:00");  // hours are not cut at 24
    // Days round up: one second past a full day counts as 2, exactly one day as 1.
    EXPECT_EQ(TimeRemain(86401.0f).days(), 2);
    EXPECT_EQ(TimeRemain(86400.0f).days(), 1);
    EXPECT_EQ(TimeRemain().days(), 0);
}

TEST_F(TimeToolTest, RemainAndElapseFollowTheGameTime) {
    TimeRemain remain;
    remain.SetRemainMills(10'000);
    // The 64-bit argument is in milliseconds, so elapse starts at 2 s and reads 2 + 4 = 6 after
    // the step.
    TimeElapse elapse(std::int64_t{2'000});
    harness.StepSeconds(4.0);
    EXPECT_NEAR(remain.remain(), 6.0f, 1e-4f);
    EXPECT_NEAR(elapse.elapse(), 6.0f, 1e-4f);
    EXPECT_EQ(TimeElapse(-5.0f).elapse(), 0.0f);  // never below zero
    remain.SetRemain(1.0f);                       // restarts from now
    EXPECT_NEAR(remain.remain(), 1.0f, 1e-4f);
    EXPECT_NEAR(TimeTool::GetRemain(2.5).remain(), 2.5f, 1e-6f);
}

TEST_F(TimeToolTest, ResetsOnTheServerClock) {
    // Ten years away from the server time below, so a result taken from the device's date would
    // fail.
    harness.clock().SetWallTime(Utc(2030, 6, 15));  // the device's clock does not count
    ServerNow(Utc(2020, 1, 31, 23, 59, 0));
    EXPECT_FLOAT_EQ(TimeTool::GetNextDayRemain(Now()), 60.0f);
    EXPECT_FLOAT_EQ(TimeTool::GetNextMonthRemain(Now()), 60.0f);  // across the month's end
    EXPECT_EQ(TimeTool::GetMonthDays(Now()), 31);

    ServerNow(Utc(2020, 2, 10));
    // Day 1 of February has already passed on the 10th, so the next one is in March.
    EXPECT_EQ(TimeTool::GetNearestFutureDayTime(1, Now()),
              DateTime(2020, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(TimeTool::GetMonthDays(Now()), 29);

    ServerNow(Utc(2020, 12, 1, 0, 0, 0));  // on the reset day itself: next month
    EXPECT_EQ(TimeTool::GetNearestFutureDayTime(1, Now()),
              DateTime(2021, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));

    ServerNow(Utc(2021, 3, 5, 4, 59, 0));
    // At 04:59 the reset is still ahead today; at 05:00 sharp it counts as past, leaving a full
    // day of 86400 s.
    EXPECT_EQ(TimeTool::GetNearestFutureHourTime(5, Now()), DateTime(2021, 3, 5, 5, 0, 0));
    ServerNow(Utc(2021, 3, 5, 5, 0, 0));
    EXPECT_EQ(TimeTool::GetNearestFutureHourTime(5, Now()), DateTime(2021, 3, 6, 5, 0, 0));
    EXPECT_FLOAT_EQ(TimeTool::GetNearestFutureHourRemain(5, Now()), 86400.0f);
    harness.Step(3600.5);  // the server clock moves on with the local clock, in whole seconds
    // Of the 3600.5 s stepped, 3600 count: 86400 - 3600 = 82800.
    EXPECT_FLOAT_EQ(TimeTool::GetNearestFutureHourRemain(5, Now()), 82800.0f);

    EXPECT_THROW(TimeTool::GetNearestFutureDayTime(31, Now()), std::out_of_range);
    EXPECT_THROW(TimeTool::GetNearestFutureHourTime(24, Now()), std::out_of_range);
}

TEST_F(TimeToolTest, ConversionsAndTexts) {
    EXPECT_EQ(TimeTool::ToDateTime(86'400'000), DateTime(1970, 1, 2));
    EXPECT_EQ(TimeTool::DateString(DateTime(2020, 3, 7)), "2020/3/7");
    EXPECT_EQ(TimeTool::DateTimeString(DateTime(987, 3, 7, 4, 5, 6)), "0987/03/07 04:05:06");
    EXPECT_EQ(TimeTool::GetSecondsString(7), "07");
    EXPECT_EQ(TimeTool::GetSecondsString(123), "123");
    EXPECT_EQ(TimeTool::GetMinutesString(5), "5");
    // Rounds to the nearest millisecond: 1234.6 goes up and 1234.4 goes down.
    EXPECT_EQ(TimeTool::ToMillSeconds(1.2346f), 1235);
    EXPECT_EQ(TimeTool::ToMillSeconds(1.2344f), 1234);
    EXPECT_FLOAT_EQ(TimeTool::ToSeconds(1500), 1.5f);
    EXPECT_FLOAT_EQ(TimeTool::ToSeconds(std::int64_t{-250}), -0.25f);
    EXPECT_EQ(TimeTool::ToTicks(1.5f), 15'000'000);
}

TEST_F(TimeToolTest, UnixNowIsSixtyFourBitAndZonesComeFromTheClock) {
    harness.clock().SetWallTime(Utc(2040, 1, 1));  // past the 32-bit seconds of 2038
    EXPECT_EQ(TimeTool::UnixUtcNow(), 2'208'988'800LL);

    harness.clock().SetZoneOffset(std::chrono::minutes(-210));  // -3:30
    // The whole-hour form cuts -3.5 toward zero to -3; the other keeps the minutes.
    EXPECT_EQ(TimeTool::TimeZoneOffset(), -3);
    EXPECT_EQ(TimeTool::timeZoneOffset(), std::chrono::minutes(-210));
    const DateTime local = TimeTool::UtcToLocal(DateTime(2040, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(local, DateTime(2040, 1, 1, 8, 30, 0));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
}

}  // namespace
}  // namespace kestrow::app
