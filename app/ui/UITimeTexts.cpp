/*
 * Formats durations in milliseconds and fractions as short display texts. The two duration methods
 * split a time by integer division, one into the largest units that fit a slot limit, the other
 * into a fixed clock form. The percentage method chooses its number of decimals by the size of the
 * value and rounds through PercentRound. The methods are static and hold no state here.
 */
#include "app/ui/UITimeTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UITables.h"
#include "config/format/FormatHelper.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

long PercentRound(double v) {
    return std::lrint(v);  // the default rounding mode rounds halves to even
}

}  // namespace

std::string UITimeTexts::GetShowTimeString(std::int64_t time, int timeLength) {
    KESTROW_PATCHABLE_STATIC(UITimeTexts, GetShowTimeString, time, timeLength);
    struct Unit {
        std::int64_t ms;
        char suffix;
    };
    static constexpr std::array<Unit, 4> kUnits = {{{DAYS_TO_MILLISEC, 'd'},
                                                    {HOURS_TO_MILLISEC, 'h'},
                                                    {MINUTES_TO_MILLISEC, 'm'},
                                                    {SEC_TO_MILLISEC, 's'}}};
    std::string out;
    if (time >= 1) {
        std::int64_t remaining = time;
        int slots = 0;
        for (std::size_t i = 0; i < kUnits.size() && slots < timeLength; ++i) {
            const std::int64_t n = remaining / kUnits[i].ms;
            if (n > 0) {
                remaining -= n * kUnits[i].ms;
                // One slot shows the unit rounded up, only when something is left to round.
                const bool roundUp = timeLength == 1 && i + 1 < kUnits.size() && remaining > 0;
                if (slots > 0) {
                    out += ' ';
                }
                // With timeLength 1, 5400000 ms gives n = 1 and leaves 1800000, so the text is
                // "2h"; exactly 3600000 stays "1h".
                out += std::to_string(roundUp ? n + 1 : n);
                out += kUnits[i].suffix;
                ++slots;
            } else if (slots > 0) {
                // A zero unit after the first shown one uses up a slot without text: one day and
                // five minutes at length 2 gives "1d", not "1d 5m".
                ++slots;
            }
        }
    }
    // Nothing was written for zero, negative times, times below one second or a timeLength below
    // 1.
    return out.empty() ? std::string("1s") : out;
}

std::string UITimeTexts::GetShowTimeHoursString(std::int64_t time) {
    KESTROW_PATCHABLE_STATIC(UITimeTexts, GetShowTimeHoursString, time);
    if (time < 1) {
        return {};
    }
    // Hours are not folded into days: 90061000 ms gives "25:01:01". Leftover milliseconds are
    // dropped, so 999 gives "00:00:00".
    const std::int64_t hours = time / HOURS_TO_MILLISEC;
    const std::int64_t minutes = time % HOURS_TO_MILLISEC / MINUTES_TO_MILLISEC;
    const std::int64_t seconds = time % MINUTES_TO_MILLISEC / SEC_TO_MILLISEC;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

std::string UITimeTexts::ToPercentStr(float value) {
    KESTROW_PATCHABLE_STATIC(UITimeTexts, ToPercentStr, value);
    const double v = value;
    if (value == 0.0f) {
        return "0%";
    }
    if (value < 0.001f) {
        // n counts thousandths of a percent, padded to two digits: 0.00005 gives 5 and "0.005%".
        const long n = PercentRound(v * 100000);
        return n >= 100 ? "0.1%" : fmt::format("0.0{:02}%", n);
    }
    if (value < 0.01f) {
        // The band was chosen before rounding, so n can reach 100: 0.00999 gives 99.9, rounded to
        // 100, which the plain format would print as "0.100%".
        const long n = PercentRound(v * 10000);
        return n >= 100 ? "1.0%" : fmt::format("0.{}%", n);
    }
    if (value < 0.1f) {
        // n counts tenths of a percent: 0.0456 gives 46, split into "4.6%".
        const long n = PercentRound(v * 1000);
        return n >= 100 ? "10%" : fmt::format("{}.{}%", n / 10, n % 10);
    }
    // Halves go to the even neighbour: 0.125 gives 12.5 and so "12%".
    return fmt::format("{}%", PercentRound(v * 100));
}

std::string UITimeTexts::QuadStr(const std::string& spriteName) {
    KESTROW_PATCHABLE_STATIC(UITimeTexts, QuadStr, spriteName);
    return LT::FormatRelativeString(spriteName, 40);
}

}  // namespace kestrow::app
