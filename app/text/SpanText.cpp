/*
 * Turns a number of seconds into text made of whole counts and localised unit suffixes. GetText
 * converts to milliseconds, picks the largest fitting unit from one table, then steps down unit by
 * unit, with GetLT writing each part.
 */
#include "app/text/SpanText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/text/LT.h"
#include "app/text/LTKey.h"

namespace kestrow::app {

namespace {

struct UnitRow {
    std::int64_t value;
    std::string suffixKey;
};

// Rows are indexed by TimeUnit, so their order must match the enum; GetText also needs the values
// ascending. The table is built on the first call and lives on, which lets SuffixKey return a
// reference.
const std::array<UnitRow, 7>& Units() {
    static const std::array<UnitRow, 7> kUnits{{
        {SpanText::milliSecondValue, ""},
        {SpanText::secondValue, std::string(LTKey::GENRAL_TIME_SECOND_SHORT)},
        {SpanText::minuteValue, std::string(LTKey::GENRAL_TIME_MINUTE_SHORT)},
        {SpanText::hourValue, std::string(LTKey::GENRAL_TIME_HOUR_SHORT)},
        {SpanText::dayValue, std::string(LTKey::GENRAL_TIME_DAY_SHORT)},
        {SpanText::monthValue, std::string(LTKey::GENRAL_TIME_MONTH_SHORT)},
        {SpanText::yearValue, std::string(LTKey::GENRAL_TIME_YEAR_SHORT)},
    }};
    return kUnits;
}

}  // namespace

std::int64_t SpanText::UnitValue(TimeUnit unit) {
    return Units()[static_cast<std::size_t>(unit)].value;
}

const std::string& SpanText::SuffixKey(TimeUnit unit) {
    return Units()[static_cast<std::size_t>(unit)].suffixKey;
}

std::string SpanText::GetLT(TimeUnit unit, std::int64_t value) {
    std::string out = std::to_string(value);
    out.append(LT::GetText(SuffixKey(unit)));
    return out;
}

std::string SpanText::GetText(double seconds, int depth, std::string_view split, TimeUnit minUnit,
                              TimeUnit maxUnit) {
    if (depth < 1 || maxUnit < minUnit) {
        return {};
    }
    // Truncated toward zero; spans beyond the 64-bit range are held at its ends.
    const double scaled = seconds * 1000.0;
    // Just under the 64-bit maximum of about 9.223e18, so the cast stays defined. NaN is sorted
    // out first because clamp would pass it through.
    constexpr double kLimit = 9.2e18;
    const std::int64_t ms =
        std::isnan(scaled) ? 0 : static_cast<std::int64_t>(std::clamp(scaled, -kLimit, kLimit));
    int unit = static_cast<int>(maxUnit);
    for (int i = 0; i < static_cast<int>(Units().size()); ++i) {
        // A span must exceed a unit to use it: 61 s starts at minutes, exactly 60 s at seconds.
        // Zero and negative spans give -1, which the clamp below lifts to minUnit.
        if (Units()[static_cast<std::size_t>(i)].value >= ms) {
            unit = i - 1;
            break;
        }
    }
    unit = std::clamp(unit, static_cast<int>(minUnit), static_cast<int>(maxUnit));
    std::string out = GetLT(static_cast<TimeUnit>(unit), ms / UnitValue(static_cast<TimeUnit>(unit)));
    for (int part = 1; part < depth && unit - 1 >= static_cast<int>(minUnit); ++part) {
        const std::int64_t current = UnitValue(static_cast<TimeUnit>(unit));
        --unit;
        out.append(split);
        // The remainder of the whole span suffices, as each unit divides the next. For 3725 s the
        // parts are 1 hour, 125000 / 60000 = 2 minutes and 5 seconds.
        out.append(
            GetLT(static_cast<TimeUnit>(unit), (ms % current) / UnitValue(static_cast<TimeUnit>(unit))));
    }
    return out;
}

}  // namespace kestrow::app
