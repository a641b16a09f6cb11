/*
 * Converts between tick counts, calendar fields and the device's local time. Calendar work goes
 * through day counts based on 1970, while the time of day comes from the remainder of a day's
 * ticks. One replaceable offset function, shared by the whole process, decides the zone, and the
 * system zone is used while it is empty.
 */
#include "config/format/DateTime.h"

#include <date/date.h>
#include <date/tz.h>

#include <exception>

namespace kestrow::config {
namespace {


// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixOriginDays = 719'162;

// Tick 0 gives day -719162, which is 0001-01-01. The division rounds down only for ticks that are
// not negative.
date::sys_days ToDays(DateTime t) {
    return date::sys_days{date::days{t.ticks / (DateTime::kTicksPerSecond * 86'400) - kUnixOriginDays}};
}

std::int64_t TicksOfDay(DateTime t) { return t.ticks % (DateTime::kTicksPerSecond * 86'400); }

// The static is built on first use, so Set may be called during start-up of other static objects.
LocalTimeZone::OffsetFunction& Offset() {
    static LocalTimeZone::OffsetFunction s_offset;
    return s_offset;
}

}  // namespace

DateTime DateTime::FromCivil(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    const date::sys_days days{date::year{year} / date::month{month} / date::day{day}};
    // 1970-01-01 gives dayCount 719162, or 62,135,596,800 seconds.
    const std::int64_t dayCount = days.time_since_epoch().count() + kUnixOriginDays;
    const std::int64_t seconds = dayCount * 86'400 + hour * 3'600 + minute * 60 + second;
    return DateTime{seconds * kTicksPerSecond};
}

int DateTime::Year() const { return static_cast<int>(date::year_month_day{ToDays(*this)}.year()); }
unsigned DateTime::Month() const { return static_cast<unsigned>(date::year_month_day{ToDays(*this)}.month()); }
unsigned DateTime::Day() const { return static_cast<unsigned>(date::year_month_day{ToDays(*this)}.day()); }
int DateTime::Hour() const { return static_cast<int>(TicksOfDay(*this) / (kTicksPerSecond * 3'600)); }
// At 13:45:30 the quotient is 825 minutes since midnight, and 825 % 60 is 45.
int DateTime::Minute() const { return static_cast<int>(TicksOfDay(*this) / (kTicksPerSecond * 60) % 60); }
int DateTime::Second() const { return static_cast<int>(TicksOfDay(*this) / kTicksPerSecond % 60); }

std::chrono::seconds LocalTimeZone::OffsetAt(DateTime utc) {
    if (Offset()) {
        return Offset()(utc);
    }
    try {
        const auto sys = date::sys_seconds{std::chrono::seconds{utc.ticks / DateTime::kTicksPerSecond -
                                                                kUnixOriginDays * 86'400}};
        return date::current_zone()->get_info(sys).offset;
    } catch (const std::exception&) {
        return std::chrono::seconds{0};  // no zone database: treat the device as UTC
    }
}

void LocalTimeZone::Set(OffsetFunction offset) { Offset() = std::move(offset); }

DateTime LocalTimeZone::FromFileTime(std::int64_t fileTime) {
    // Clamping comes before the origin is added, because the sum could overflow 64 bits for a
    // large input.
    constexpr std::int64_t kMaxFileTime = DateTime::kMaxTicks - DateTime::kFileTimeOriginTicks;
    if (fileTime < 0) {
        fileTime = 0;
    } else if (fileTime > kMaxFileTime) {
        fileTime = kMaxFileTime;
    }
    const DateTime utc{fileTime + DateTime::kFileTimeOriginTicks};
    // The offset can push a time near the limit out of range, so the result is clamped again. File
    // time 0 at an offset of 3600 seconds gives 1601-01-01 01:00.
    std::int64_t local = utc.ticks + OffsetAt(utc).count() * DateTime::kTicksPerSecond;
    if (local < 0) {
        local = 0;
    } else if (local > DateTime::kMaxTicks) {
        local = DateTime::kMaxTicks;
    }
    return DateTime{local};
}

}  // namespace kestrow::config
