#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace kestrow::config {

// A date and time as 100-ns ticks since 0001-01-01 00:00:00, in whatever zone the
// producer chose (table dates are converted to the device's local time).
struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    // Ticks from 0001-01-01 to 1601-01-01, the origin of file times.
    static constexpr std::int64_t kFileTimeOriginTicks = 504'911'232'000'000'000;
    // Ticks of 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;

    static DateTime MinValue() { return {}; }
    // Calendar fields are not checked beyond what the caller validated.
    static DateTime FromCivil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              int second = 0);

    int Year() const;
    unsigned Month() const;
    unsigned Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

// The device's offset from UTC at a UTC instant; replaceable so tests fix the zone.
class LocalTimeZone {
public:
    using OffsetFunction = std::function<std::chrono::seconds(DateTime utc)>;

    static std::chrono::seconds OffsetAt(DateTime utc);
    // An empty function restores the system zone.
    static void Set(OffsetFunction offset);
    // Local time of a file time (100-ns ticks since 1601-01-01 UTC); out-of-range values clamp.
    static DateTime FromFileTime(std::int64_t fileTime);
};

}  // namespace kestrow::config
