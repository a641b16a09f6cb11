/*
 * Exercises two independent helpers: a condition test that reads a filter text as the value's type
 * and compares the two, and a search for the samples on either side of a time. Tables of cases go
 * through small wrappers, one fixing the arguments that do not vary and one turning the
 * interpolation callback into a struct that can be compared. The tests need no engine and share no
 * state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/util/CommonHelper.h"
#include "config/format/FormatHelper.h"

namespace kestrow::app {
namespace {

using C = ConditionType;

// Lambdas without captures convert to this plain function pointer, so the comparison runs in the
// loop, where a failure is reported with its label.
struct ConditionCase {
    const char* what;
    bool (*check)();
    bool expected;
};

// The parameter type is None throughout, so these cases rely on T alone to select how the filter
// is read and compared.
template <class T>
bool Check(T value, const char* filter, ConditionType type) {
    return CommonHelper::CheckCondition<T>(value, EParamType::None, filter, type);
}

TEST(CommonHelperTest, ConditionsOnEveryComparerType) {
    // Spaces around a number are accepted, and None or an unknown condition holds whatever the
    // values. The float nearest 1000.0001 is about 0.00012 above 1000, so a fixed tolerance of one
    // millionth would refuse it. The long case has both operands above the 32-bit range, so it
    // fails if either is narrowed.
    const ConditionCase cases[] = {
        {"int 5 >= 5", [] { return Check<std::int32_t>(5, "5", C::GreaterEqual); }, true},
        {"int 5 > 5", [] { return Check<std::int32_t>(5, "5", C::Greater); }, false},
        {"int 5 <= 5", [] { return Check<std::int32_t>(5, "5", C::LessEqual); }, true},
        {"int 4 < 5", [] { return Check<std::int32_t>(4, " 5 ", C::Less); }, true},
        {"int None holds for anything", [] { return Check<std::int32_t>(-7, "5", C::None); }, true},
        {"int out-of-range type holds", [] { return Check<std::int32_t>(1, "5", static_cast<C>(99)); }, true},
        // approximate equality: 0.3 read from text equals the float 0.3f
        {"float 0.3 == 0.3", [] { return Check<float>(0.3f, "0.3", C::Equal); }, true},
        {"float 0.3 != 0.3", [] { return Check<float>(0.3f, "0.3", C::NotEqual); }, false},
        {"float within a millionth", [] { return Check<float>(1000.0001f, "1000", C::Equal); }, true},
        {"float 0.29 < 0.3", [] { return Check<float>(0.29f, "0.3", C::Less); }, true},
        {"long 1 < 2", [] { return Check<std::int64_t>(1, "2", C::Less); }, true},
        {"long beyond 32 bits", [] { return Check<std::int64_t>(5'000'000'000, "4999999999", C::Greater); },
         true},
        {"bool true == \"1\"", [] { return Check<bool>(true, "1", C::Equal); }, true},
        {"bool true == \"true\"", [] { return Check<bool>(true, "true", C::Equal); }, true},
        {"bool true == \"TRUE\"", [] { return Check<bool>(true, "TRUE", C::Equal); }, true},
        {"bool true > \"0\"", [] { return Check<bool>(true, "0", C::Greater); }, true},
        {"bool false < \"1\"", [] { return Check<bool>(false, "1", C::Less); }, true},
        {"text equal", [] { return Check<std::string>("HallState", "HallState", C::Equal); }, true},
        // the text order is reduced to its sign, so Greater (exactly 1) works
        {"text greater", [] { return Check<std::string>("b", "abc", C::Greater); }, true},
        {"text less", [] { return Check<std::string>("abc", "b", C::Less); }, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.check(), c.expected) << c.what;
    }
}

TEST(CommonHelperTest, FiltersThatDoNotReadAsTheTypeThrow) {
    // A filter that cannot be read throws instead of counting as a condition that does not hold.
    // That covers numbers out of range (3000000000 is above 2147483647), fractions for integers,
    // empty text for a float, and bool words other than the accepted ones.
    EXPECT_THROW(Check<std::int32_t>(1, "five", C::Equal), config::ParseError);
    EXPECT_THROW(Check<std::int32_t>(1, "3000000000", C::Equal), config::ParseError);
    EXPECT_THROW(Check<std::int64_t>(1, "1.5", C::Equal), config::ParseError);
    EXPECT_THROW(Check<float>(1.0f, "", C::Equal), config::ParseError);
    EXPECT_THROW(Check<bool>(true, "2", C::Equal), config::ParseError);
    EXPECT_THROW(Check<bool>(true, "yes", C::Equal), config::ParseError);
}

TEST(CommonHelperTest, ACallerComparerReplacesTheBuiltInOne) {
    // The filter passed below is no number, so the built-in comparer would throw on it; the
    // condition holding shows that only this comparer ran.
    const CommonHelper::Comparer<std::int32_t> always = [](std::string_view, const std::int32_t&) {
        return 1;
    };
    EXPECT_TRUE(
        CommonHelper::CheckCondition<std::int32_t>(0, EParamType::Int, "anything", C::Greater, always));
    EXPECT_FALSE(Check<std::int32_t>(0, "5", C::Greater));
}

// The time belongs to the base class, so it is assigned in the constructor body; a derived class
// cannot name it in its initialiser list.
struct Sample : InterpolationBase {
    explicit Sample(float t, float v = 0.0f) : value(v) { time = t; }
    float value;
};

struct Interpolated {
    int count;
    float previous;
    float next;
    float fraction;
};

Interpolated Interpolate(const std::vector<Sample>& samples, float time) {
    // Starts with values that no row expects, so a callback that was never called shows up as a
    // mismatch.
    Interpolated out{-1, -1.0f, -1.0f, -1.0f};
    out.count = CommonHelper::DoInterPolation(samples, time, [&](const Sample& a, const Sample& b, float f) {
        out.previous = a.time;
        out.next = b.time;
        out.fraction = f;
    });
    return out;
}

TEST(CommonHelperTest, InterpolationAtBetweenAndBeyondTheSamples) {
    const std::vector<Sample> samples{Sample(1), Sample(2), Sample(4)};
    // The returned count equals the number of samples earlier than the requested time, which is
    // also the index of the next one. For time 3 the samples 1 and 2 are earlier, so it is 2, and
    // the fraction is (3 - 2) / (4 - 2) = 0.5. For time 2 only sample 1 is earlier, so it is 1,
    // and the fraction is (2 - 1) / (2 - 1) = 1. Outside the range both arguments are the same end
    // sample, with fraction 1.
    struct Row {
        float time;
        Interpolated expected;
    } rows[] = {
        {3.0f, {2, 2.0f, 4.0f, 0.5f}},  // between
        {0.5f, {0, 1.0f, 1.0f, 1.0f}},  // before the first
        {5.0f, {3, 4.0f, 4.0f, 1.0f}},  // after the last
        {2.0f, {1, 1.0f, 2.0f, 1.0f}},  // at a sample: it is next, not previous
    };
    for (const Row& row : rows) {
        const Interpolated got = Interpolate(samples, row.time);
        EXPECT_EQ(got.count, row.expected.count) << row.time;
        EXPECT_EQ(got.previous, row.expected.previous) << row.time;
        EXPECT_EQ(got.next, row.expected.next) << row.time;
        EXPECT_FLOAT_EQ(got.fraction, row.expected.fraction) << row.time;
    }
}

TEST(CommonHelperTest, InterpolationOfTwinSamplesAndOfNone) {
    // Two samples at the same time would give a span of 0 to divide by. No sample is earlier than
    // 2, so the answer is the one for a time at or before the start: the first sample twice, with
    // fraction 1.
    const std::vector<Sample> twins{Sample(2, 10), Sample(2, 20)};
    float value = 0.0f;
    float fraction = 0.0f;
    const int count =
        CommonHelper::DoInterPolation(twins, 2.0f, [&](const Sample& a, const Sample& b, float f) {
            EXPECT_EQ(&a, &b);
            value = a.value;
            fraction = f;
        });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(value, 10.0f);  // the first of the two
    EXPECT_EQ(fraction, 1.0f);

    // An empty list also returns 0, as a time before the first sample does; only the missing
    // callback tells the two apart.
    bool called = false;
    EXPECT_EQ(CommonHelper::DoInterPolation(std::vector<Sample>{}, 1.0f,
                                            [&](const Sample&, const Sample&, float) { called = true; }),
              0);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kestrow::app
