#pragma once

#include <chrono>
#include <cstdint>

namespace kestrow::framework {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar date and time of day counted in 100-ns ticks since 0001-01-01 00:00:00 of the
// proleptic Gregorian calendar, with a kind that says whether it is UTC or local time.
class DateTime {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_ticks(ticks), m_kind(kind) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // Ticks of 9999-12-31 23:59:59.9999999, the last instant of the calendar.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // Milliseconds since the epoch that fall within the calendar.
    static constexpr std::int64_t kMinUnixMilliseconds = -kUnixEpochTicks / kTicksPerMillisecond;
    static constexpr std::int64_t kMaxUnixMilliseconds = (kMaxTicks - kUnixEpochTicks) / kTicksPerMillisecond;

    // `milliseconds` must lie within [kMinUnixMilliseconds, kMaxUnixMilliseconds]: a value from
    // outside is checked first (IsInCalendar), since the tick count would overflow.
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind = DateTimeKind::Utc);
    static constexpr bool IsInCalendar(std::int64_t unixMilliseconds) {
        return unixMilliseconds >= kMinUnixMilliseconds && unixMilliseconds <= kMaxUnixMilliseconds;
    }

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(m_ticks / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(m_ticks / kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(m_ticks / kTicksPerMillisecond % 1000); }
    // Ticks within the second (0 to 9,999,999), for fraction patterns.
    int SubsecondTicks() const { return static_cast<int>(m_ticks % kTicksPerSecond); }

    std::int64_t ToUnixMilliseconds() const { return (m_ticks - kUnixEpochTicks) / kTicksPerMillisecond; }
    DateTime AddTicks(std::int64_t ticks) const { return DateTime(m_ticks + ticks, m_kind); }

    // UTC to local time in the zone of the engine's clock (a UTC or unspecified value is taken as
    // UTC).
    DateTime ToLocalTime() const;

    // The wall clock of the engine's clock (engine::CurrentClock); Now converts it to local time.
    static DateTime UtcNow();
    static DateTime Now();

    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.m_ticks == b.m_ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.m_ticks <=> b.m_ticks;
    }

private:
    std::int64_t m_ticks = 0;
    DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace kestrow::framework
