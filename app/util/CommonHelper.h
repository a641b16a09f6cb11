#pragma once
// Typed condition tests against operands authored as text, and the search for the two
// time-stamped samples around a moment.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace kestrow::app {

enum class ConditionType : std::int32_t {
    None = 0,
    Equal = 1,
    NotEqual = 2,
    Greater = 3,
    GreaterEqual = 4,
    Less = 5,
    LessEqual = 6,
};

// The kind of value a condition is about; carried along with it, never interpreted here.
enum class EParamType : std::int32_t {
    None = 0,
    String = 1,
    Float = 2,
    Int = 3,
    Long = 4,
    Boolean = 5,
    Vector2 = 6,
    Vector3 = 7,
    Object = 8,
};

// A time-stamped sample (seconds on the battle clock).
struct InterpolationBase {
    float time = 0.0f;
};

// The order of a value relative to the operand read from the filter text: 1 greater, 0 equal,
// -1 smaller. Defined for float, text, int, long and bool only; a filter that does not read as
// the type's value throws config::ParseError.
template <class T>
struct CompareTo;

template <>
struct CompareTo<float> {
    static int Compare(std::string_view filter, float value);
};
template <>
struct CompareTo<std::string> {
    static int Compare(std::string_view filter, std::string_view value);
};
template <>
struct CompareTo<std::int32_t> {
    static int Compare(std::string_view filter, std::int32_t value);
};
template <>
struct CompareTo<std::int64_t> {
    static int Compare(std::string_view filter, std::int64_t value);
};
template <>
struct CompareTo<bool> {
    static int Compare(std::string_view filter, bool value);
};

class CommonHelper {
public:
    // A comparer of the caller's own: (filter, value) -> -1, 0 or 1.
    template <class T>
    using Comparer = std::function<int(std::string_view, const T&)>;

    // Whether `t` meets the condition with the operand in `filter`. `paramType` is not used.
    template <class T>
    static bool CheckCondition(const T& t, EParamType paramType, std::string_view filter,
                               ConditionType conditionType) {
        (void)paramType;
        return Holds(CompareTo<T>::Compare(filter, t), conditionType);
    }
    // The same with the caller's comparer in place of the built-in one of T.
    template <class T>
    static bool CheckCondition(const T& t, EParamType paramType, std::string_view filter,
                               ConditionType conditionType, const Comparer<T>& compare) {
        (void)paramType;
        return Holds(compare(filter, t), conditionType);
    }

    // Reads an order (-1, 0, 1) as the condition: Greater and Less need exactly 1 and -1; None
    // and unknown types hold for any order.
    static bool Holds(int order, ConditionType conditionType);

    // Finds the samples around `time` in `buffers` (ordered by time) and calls
    // interpolate(previous, next, fraction); returns the number of samples before `time`.
    // Before the first or after the last sample both are that sample and the fraction is 1.
    // An empty list calls nothing and gives 0.
    template <class T, class Interpolate>
    static int DoInterPolation(const std::vector<T>& buffers, float time, Interpolate&& interpolatFunction) {
        if (buffers.empty()) {
            return 0;
        }
        int count = 0;
        const T* previous = nullptr;
        const T* next = nullptr;
        for (const T& sample : buffers) {
            if (!(Time(sample) < time)) {
                next = &sample;
                break;
            }
            previous = &sample;
            ++count;
        }
        if (next == nullptr) {
            next = previous;
        } else if (previous == nullptr) {
            previous = next;
        }
        const float span = Time(*next) - Time(*previous);
        float fraction = 1.0f;
        if (!engine::Mathf::Approximately(span, 0.0f)) {
            fraction = std::clamp((time - Time(*previous)) / span, 0.0f, 1.0f);
        }
        interpolatFunction(*previous, *next, fraction);
        return count;
    }

private:
    template <class T>
    static float Time(const T& sample) {
        if constexpr (requires { sample->time; }) {
            return sample->time;
        } else {
            return sample.time;
        }
    }
};

}  // namespace kestrow::app
