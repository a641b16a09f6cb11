/*
 * Reads filter text as a typed operand and reduces its comparison with a value to -1, 0 or 1,
 * which Holds turns into the answer for a condition. The value stands on the left: Greater means
 * value > filter. Each Compare parses its filter anew, so a parse error leaves as an exception
 * before any order exists.
 */
#include "app/util/CommonHelper.h"

#include <algorithm>
#include <charconv>

#include "config/format/FormatHelper.h"
#include "framework/text/Trim.h"

namespace kestrow::app {

namespace {

// Compares instead of subtracting, so values at opposite ends of the 64-bit range cannot overflow.
template <class N>
int Order(N value, N operand) {
    return value > operand ? 1 : (value < operand ? -1 : 0);
}

std::int64_t ReadLong(std::string_view filter) {
    std::string_view s = framework::TrimWhiteSpace(filter);
    // from_chars takes a minus but no plus, so the plus is removed by hand: "+5" reads as 5, while
    // "+-5" is emptied and rejected below.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') {
            s = {};  // one sign only
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end test refuses trailing characters: "12a" yields 12 but stops before the a. A number
    // too large for 64 bits arrives here as an error code.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        throw config::ParseError("not a 64-bit integer: \"" + std::string(filter) + "\"");
    }
    return value;
}

// The tutorial writes boolean operands as "1" and "0"; the words are read as well.
bool ReadTruth(std::string_view filter) {
    const std::string_view s = framework::TrimWhiteSpace(filter);
    if (s == "1") {
        return true;
    }
    if (s == "0") {
        return false;
    }
    return config::FormatHelper::Tobool(filter);
}

}  // namespace

int CompareTo<float>::Compare(std::string_view filter, float value) {
    const float operand = config::FormatHelper::Tofloat(filter);
    // Tested before the sign, so floats that differ by rounding alone count as equal.
    if (engine::Mathf::Approximately(value, operand)) {
        return 0;
    }
    return value - operand < 0.0f ? -1 : 1;
}

int CompareTo<std::string>::Compare(std::string_view filter, std::string_view value) {
    // compare may return a number of another size, such as 3, but Holds tests for exactly 1 and
    // -1.
    const int order = value.compare(filter);
    return order > 0 ? 1 : (order < 0 ? -1 : 0);
}

int CompareTo<std::int32_t>::Compare(std::string_view filter, std::int32_t value) {
    return Order(value, config::FormatHelper::Toint(filter));
}

int CompareTo<std::int64_t>::Compare(std::string_view filter, std::int64_t value) {
    return Order(value, ReadLong(filter));
}

int CompareTo<bool>::Compare(std::string_view filter, bool value) {
    // As integers true ranks above false: the value true against the filter "0" gives 1.
    return Order(static_cast<int>(value), static_cast<int>(ReadTruth(filter)));
}

bool CommonHelper::Holds(int order, ConditionType conditionType) {
    switch (conditionType) {
        case ConditionType::Equal:
            return order == 0;
        case ConditionType::NotEqual:
            return order != 0;
        case ConditionType::Greater:
            return order == 1;
        case ConditionType::GreaterEqual:
            return order == 0 || order == 1;
        case ConditionType::Less:
            return order == -1;
        case ConditionType::LessEqual:
            return order == -1 || order == 0;
        default:
            return true;
    }
}

}  // namespace kestrow::app
