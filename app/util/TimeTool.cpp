/*
 * Converts between Unix timestamps, calendar dates and seconds, finds the next occurrence of a day
 * of the month or an hour of the day, and implements a countdown and a count-up timer. Wall time
 * and zone come from engine::CurrentClock(), while the timers run on engine::Time::time(). A timer
 * stores a start time and an amount and works out its value on each read, so it needs no update
 * per frame.
 */
#include "app/util/TimeTool.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <date/date.h>

#include "app/text/LT.h"
#include "app/text/LTKey.h"
#include "app/text/SpanText.h"

#include "engine/Clock.h"
#include "engine/Time.h"
#include "framework/text/Format.h"

namespace kestrow::app {

using framework::DateTime;
using framework::DateTimeKind;

namespace {

void CheckDay(int staticDay) {
    if (staticDay < 1 || staticDay > 28) {
        throw std::out_of_range("staticDay must be a day of every month (1 to 28)");
    }
}

void CheckHour(int staticHour) {
    if (staticHour < 0 || staticHour > 23) {
        throw std::out_of_range("staticHour must be an hour of the day (0 to 23)");
    }
}

// Whole milliseconds from now to `target` (truncated), as float seconds.
float SecondsUntil(const DateTime& target, const DateTime& now) {
    // Subtracting integer ticks first keeps the difference exact; the float result gets coarser as
    // it grows, in steps of 0.25 s at 30 days.
    const std::int64_t milliseconds = (target.Ticks() - now.Ticks()) / DateTime::kTicksPerMillisecond;
    return static_cast<float>(static_cast<double>(milliseconds) * 0.001);
}

}  // namespace

// In whole seconds, so a zone of +5:30 gives 19800; TimeZoneOffset() cuts that to hours and gives
// 5.
std::chrono::seconds TimeTool::timeZoneOffset() {
    const auto clock = engine::CurrentClock();
    return clock->ZoneOffset(std::chrono::floor<std::chrono::seconds>(clock->WallNow()));
}

DateTime TimeTool::ToDateTime(std::int64_t timeStamp) {
    return DateTime::FromUnixMilliseconds(timeStamp, DateTimeKind::Utc);
}

std::string TimeTool::DateString(const DateTime& date) {
    return framework::Format("{0}/{1}/{2}", date.Year(), date.Month(), date.Day());
}

std::string TimeTool::DateTimeString(const DateTime& date) {
    return framework::Format("{0:D4}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}", date.Year(), date.Month(),
                             date.Day(), date.Hour(), date.Minute(), date.Second());
}

// In seconds, while ToDateTime takes milliseconds, so this value needs a factor of 1000 before it
// goes there.
std::int64_t TimeTool::UnixUtcNow() {
    const auto wall = engine::CurrentClock()->WallNow();
    return std::chrono::floor<std::chrono::seconds>(wall.time_since_epoch()).count();
}

int TimeTool::TimeZoneOffset() {
    // Truncated toward zero: -3:30 gives -3.
    return static_cast<int>(timeZoneOffset().count() / 3600);
}

DateTime TimeTool::UtcToLocal(const DateTime& utc) {
    // Applies the offset in force now, whatever the date in `utc`.
    return DateTime(utc.Ticks() + timeZoneOffset().count() * DateTime::kTicksPerSecond, DateTimeKind::Local);
}

TimeRemain TimeTool::GetRemain(float seconds) {
    return TimeRemain(seconds);
}

TimeRemain TimeTool::GetRemain(double seconds) {
    return TimeRemain(static_cast<float>(seconds));
}

std::string TimeTool::GetSecondsString(int seconds) {
    return framework::Format("{0:D2}", seconds);
}

std::string TimeTool::GetMinutesString(int minutes) {
    return framework::Format("{0}", minutes);
}

int TimeTool::ToMillSeconds(float seconds) {
    // In the default rounding mode halves go to the even number: 0.0625 s is 62.5 ms and gives 62.
    // The result has to fit an int, which allows about 2.1 million seconds.
    return static_cast<int>(std::nearbyint(seconds * 1000.0f));
}

float TimeTool::ToSeconds(std::int64_t millSeconds) {
    return static_cast<float>(millSeconds) * 0.001f;
}

std::int64_t TimeTool::ToTicks(float seconds) {
    return static_cast<std::int64_t>(seconds * static_cast<float>(secondToTicksRatio));
}

DateTime TimeTool::GetNearestFutureDayTime(int staticDay, const DateTime& now) {
    CheckDay(staticDay);
    int year = now.Year();
    int month = now.Month();
    // The day itself already counts as past, even at midnight: on 15 March, 15 gives 15 April. On
    // 20 December, 5 takes the month to 13, which becomes January of the next year.
    if (now.Day() >= staticDay) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return DateTime(year, month, staticDay, 0, 0, 0, 0, DateTimeKind::Utc);
}

float TimeTool::GetNearestFutureDayRemain(int staticDay, const DateTime& now) {
    return SecondsUntil(GetNearestFutureDayTime(staticDay, now), now);
}

DateTime TimeTool::GetNearestFutureHourTime(int staticHour, const DateTime& now) {
    CheckHour(staticHour);
    const DateTime candidate(now.Year(), now.Month(), now.Day(), staticHour, 0, 0, 0, DateTimeKind::Utc);
    // Comparing hours is enough because the candidate is on the full hour: for 5, a `now` of 04:59
    // gives today and 05:00 gives tomorrow.
    return now.Hour() < staticHour ? candidate : candidate.AddTicks(DateTime::kTicksPerDay);
}

float TimeTool::GetNearestFutureHourRemain(int staticHour, const DateTime& now) {
    return SecondsUntil(GetNearestFutureHourTime(staticHour, now), now);
}

int TimeTool::GetMonthDays(const DateTime& now) {
    const date::year_month_day_last last{date::year{now.Year()} /
                                         date::month{static_cast<unsigned>(now.Month())} / date::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

void TimeRemain::SetRemain(float remain) {
    m_start = engine::Time::time();
    m_remain = remain;
}

float TimeRemain::remain() const {
    return std::max(0.0f, m_remain + m_start - engine::Time::time());
}

std::string TimeRemain::timeText() const {
    const float left = remain();
    // Hours do not wrap at a day: 90061 s gives 25:01:01. Fractions are cut, so the last part of a
    // second already shows 00:00:00.
    const int hours = static_cast<int>(left / 3600.0f);
    const int minutes = static_cast<int>(std::fmod(left / 60.0f, 60.0f));
    const int seconds = static_cast<int>(std::fmod(left, 60.0f));
    return framework::Format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds);
}

int TimeRemain::days() const {
    // Rounded up: 1 s and 86400 s both give 1, 86401 s gives 2, and 0 appears once the time has
    // run out.
    return static_cast<int>(std::ceil(remain() / 86400.0f));
}

std::string TimeRemain::stdText() const {
    return SpanText::GetStd(remain());
}

std::string TimeRemain::duoText() const {
    return SpanText::GetDuo(remain());
}

std::string TimeRemain::triText() const {
    return SpanText::GetTri(remain());
}

std::string TimeRemain::daysText() const {
    return LT::GetText(LTKey::GENRAL_TIME_N_DAYS, {days()});
}

void TimeElapse::SetElapse(float elapse) {
    m_start = engine::Time::time();
    m_elaspe = elapse;
}

float TimeElapse::elapse() const {
    // Counts up from the value set: after SetElapse(10) it reads 15 five seconds later. A negative
    // value reads 0 until enough time has passed to make up for it.
    return std::max(0.0f, m_elaspe + engine::Time::time() - m_start);
}

std::string TimeElapse::stdText() const {
    return SpanText::GetStd(elapse());
}

std::string TimeElapse::duoText() const {
    return SpanText::GetDuo(elapse());
}

std::string TimeElapse::triText() const {
    return SpanText::GetTri(elapse());
}

}  // namespace kestrow::app
