/*
 * Converts between tick counts, calendar fields and the engine's wall clock, leaving the calendar
 * arithmetic to the date library. The tick count is the only stored time: CivilDate derives year,
 * month and day from it on each call. Now takes the UtcNow value and shifts it by the zone offset.
 */
#include "framework/util/DateTime.h"

#include <date/date.h>

#include "engine/Clock.h"

namespace kestrow::framework {

namespace {

constexpr date::sys_days kTickZero = date::sys_days{date::year{1} / 1 / 1};

date::year_month_day CivilDate(std::int64_t ticks) {
    return date::year_month_day{kTickZero + date::days{ticks / DateTime::kTicksPerDay}};
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_kind(kind) {
    const date::sys_days days{date::year{year} / month / day};
    // For 1970-01-01 the day difference is 719,162, which times kTicksPerDay gives exactly
    // kUnixEpochTicks.
    m_ticks = (days - kTickZero).count() * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
              second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind) {
    return DateTime(kUnixEpochTicks + milliseconds * kTicksPerMillisecond, kind);
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(m_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(m_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(m_ticks).day()));
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) {
        return *this;
    }
    // The zone lookup takes whole seconds. The fraction is lost only here, since the offset is
    // added to the full m_ticks below.
    const std::chrono::sys_seconds instant(
        std::chrono::seconds((m_ticks - kUnixEpochTicks) / kTicksPerSecond));
    const std::int64_t offsetTicks = engine::CurrentClock()->ZoneOffset(instant).count() * kTicksPerSecond;
    return DateTime(m_ticks + offsetTicks, DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
    const auto since = engine::CurrentClock()->WallNow().time_since_epoch();
    // One unit is a ten-millionth of a second, the length of a tick, so the count adds directly to
    // kUnixEpochTicks.
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

}  // namespace kestrow::framework
