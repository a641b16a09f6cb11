/*
 * Reads ranges such as "3-7" from text and interpolates numbers. Parsing splits the text at its
 * dashes, then converts each part, and falls back to zeros instead of throwing. LerpArray is the
 * strict one: it throws on bad lists and otherwise holds the end values outside the keys.
 */
#include "app/ui/UIRanges.h"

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

// Each part of a range, a leading minus kept with its number.
struct RangeParts {
    std::string_view first;
    std::string_view second;
    int count = 0;  // 1, 2, or 3 for "more than two"
};

// A dash at the start of a part is its sign, the next one a separator: "-5--2" splits into "-5"
// and "-2".
RangeParts SplitRange(std::string_view text) {
    RangeParts parts;
    std::size_t at = 0;
    auto next = [&]() -> std::string_view {
        const std::size_t start = at;
        std::size_t i = at;
        if (i < text.size() && text[i] == '-') {
            ++i;  // the sign of this part
        }
        const std::size_t dash = text.find('-', i);
        const std::size_t end = dash == std::string_view::npos ? text.size() : dash;
        // One past the size means no separator was left, while exactly the size means an empty
        // part follows: "5-" has two parts, the second empty.
        at = dash == std::string_view::npos ? text.size() + 1 : dash + 1;
        return text.substr(start, end - start);
    };
    parts.first = next();
    parts.count = 1;
    if (at <= text.size()) {
        parts.second = next();
        parts.count = 2;
        if (at <= text.size()) {
            parts.count = 3;
        }
    }
    return parts;
}

template <class N>
bool ParseNumber(std::string_view text, N& out) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    // std::from_chars accepts neither leading blanks nor a plus sign, hence the trimming above.
    // The end test rejects trailing text such as "5x".
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && error == std::errc() && end == s.data() + s.size();
}

template <class N>
std::pair<N, N> ParseRangeOf(std::string_view str) {
    const RangeParts parts = SplitRange(str);
    // Three or more parts, as in "1-2-3", give zeros without a log entry.
    if (parts.count > 2) {
        return {N{}, N{}};
    }
    N first{};
    if (!ParseNumber(parts.first, first)) {
        framework::LogComponent::LogExceptionDontRefresh(
            fmt::format("Parse Range Error, Check raw value: {}", str));
        return {N{}, N{}};
    }
    if (parts.count == 1) {
        return {first, first};
    }
    N second{};
    if (!ParseNumber(parts.second, second)) {
        framework::LogComponent::LogExceptionDontRefresh(
            fmt::format("Parse Range Error, Check raw value: {}", str));
        // N{} is returned and not second, since from_chars may have stored the 5 of "5x" before
        // the end test failed.
        return {first, N{}};
    }
    return {first, second};
}

}  // namespace

std::pair<int, int> UIRanges::ParseRangeInt(std::string_view str) {
    KESTROW_PATCHABLE_STATIC(UIRanges, ParseRangeInt, str);
    return ParseRangeOf<int>(str);
}

std::pair<float, float> UIRanges::ParseRange(std::string_view str) {
    KESTROW_PATCHABLE_STATIC(UIRanges, ParseRange, str);
    return ParseRangeOf<float>(str);
}

float UIRanges::LerpLimit(float from, float to, float t, float maxDiff) {
    KESTROW_PATCHABLE_STATIC(UIRanges, LerpLimit, from, to, t, maxDiff);
    // Moves the start to within maxDiff of the target before interpolating: from 0 to 100 with
    // maxDiff 10 starts at 90, so t = 0.5 gives 95. t is not clamped.
    if (to - from > maxDiff) {
        from = to - maxDiff;
    } else if (to - from < -maxDiff) {
        from = to + maxDiff;
    }
    return from + (to - from) * t;
}

float UIRanges::LerpArray(float key, std::span<const float> keys, std::span<const float> values) {
    KESTROW_PATCHABLE_STATIC(UIRanges, LerpArray, key, keys, values);
    if (keys.size() != values.size()) {
        throw std::invalid_argument("Can not Lerp with different array Length!");
    }
    if (keys.empty()) {
        return key;
    }
    if (keys.size() == 1) {
        return values[0];
    }
    // The first and last keys alone decide the direction. Rising keys may repeat; falling keys
    // must drop strictly.
    const bool increasing = keys.back() >= keys.front();
    if (increasing ? key <= keys.front() : key >= keys.front()) {
        return values[0];
    }
    std::size_t i = 1;
    for (;; ++i) {
        const bool inOrder = increasing ? keys[i] >= keys[i - 1] : keys[i] < keys[i - 1];
        if (!inOrder) {
            throw std::invalid_argument("Lerp Key array is not monotone!");
        }
        // Stops at the segment holding the key, or at the last one for a key beyond the end. Pairs
        // after that are not checked for order.
        if ((increasing ? key < keys[i] : key >= keys[i]) || i + 1 == keys.size()) {
            break;
        }
    }
    if (keys[i - 1] != keys[i]) {
        // With keys {0, 10, 20}, values {0, 100, 400} and key 15, i is 2, f is 0.5 and the result
        // 250. The clamp holds the last value for keys past the end.
        const float f = std::clamp((key - keys[i - 1]) / (keys[i] - keys[i - 1]), 0.0f, 1.0f);
        return values[i - 1] + (values[i] - values[i - 1]) * f;
    }
    // Equal keys would divide by zero above. With keys {0, 1, 1} and key 2 the scan ends on the
    // equal pair and returns values[2].
    return increasing ? values[i] : values[i - 1];
}

}  // namespace kestrow::app
