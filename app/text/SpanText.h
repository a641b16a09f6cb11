/*
 * Offers ready-made one, two and three part forms of the same duration text, which differ only in
 * the depth they hand to GetText.
 */
#pragma once
// Short duration texts from localised unit suffixes: "1h 2m 5s", largest unit first.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrow::app {

// The numbers index the unit table and are compared to order units, so they must stay consecutive
// from 0 and run from small to large.
enum class TimeUnit { MilliSecond = 0, Second = 1, Minute = 2, Hour = 3, Day = 4, Month = 5, Year = 6 };

class SpanText {
public:
    static constexpr std::int64_t milliSecondValue = 1;
    static constexpr std::int64_t secondValue = 1000;
    static constexpr std::int64_t minuteValue = 60000;
    static constexpr std::int64_t hourValue = 3600000;
    static constexpr std::int64_t dayValue = 86400000;
    static constexpr std::int64_t monthValue = 2592000000;  // 30 days
    // Twelve of the months above, so that a year splits into whole months.
    static constexpr std::int64_t yearValue = 31104000000;  // 360 days

    static std::string GetStd(double seconds) {
        return GetText(seconds, 1, " ", TimeUnit::Second, TimeUnit::Day);
    }
    // Units stay between seconds and days: 3725 s gives an hour part and a minute part, and the 5
    // seconds are dropped.
    static std::string GetDuo(double seconds) {
        return GetText(seconds, 2, " ", TimeUnit::Second, TimeUnit::Day);
    }
    static std::string GetTri(double seconds) {
        return GetText(seconds, 3, " ", TimeUnit::Second, TimeUnit::Day);
    }
    static std::string GetText(double seconds, int depth, std::string_view split, TimeUnit minUnit,
                               TimeUnit maxUnit);
    // The value's decimal text followed by the unit's localised suffix.
    static std::string GetLT(TimeUnit unit, std::int64_t value);
    static std::int64_t UnitValue(TimeUnit unit);
    static const std::string& SuffixKey(TimeUnit unit);
};

}  // namespace kestrow::app
