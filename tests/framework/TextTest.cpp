#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "framework/text/Format.h"
#include "framework/text/StringTools.h"
#include "framework/text/Utf8.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::framework {
namespace {

struct FormatCase {
    const char* format;
    FormatArg arg;
    const char* expected;
};

void ExpectCases(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) {
        const FormatArg args[] = {c.arg};
        EXPECT_EQ(Format(c.format, std::span<const FormatArg>(args)), c.expected) << "format " << c.format;
    }
}

TEST(Format, Integers) {
    ExpectCases({
        {"{0}", 5, "5"},
        {"{0}", -2147483647 - 1, "-2147483648"},
        {"{0:D2}", 5, "05"},
        {"{0:D2}", -5, "-05"},
        {"{0:D2}", 123, "123"},
        {"{0:d3}", 7, "007"},
        {"{0:D4}", 2024, "2024"},
        {"{0:X2}", 255, "FF"},
        {"{0:X2}", 10, "0A"},
        {"{0:x}", 255, "ff"},
        {"{0:X}", -1, "FFFFFFFF"},  // two's complement of the argument's width
        {"{0:X}", std::int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        {"{0:X2}", std::uint8_t{200}, "C8"},
        {"{0:F1}", 3, "3.0"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:P0}", 1, "100 %"},
        {"'{0:D2}", 7, "'07"},
    });
}

TEST(Format, FixedNumberAndPercentOfFloatingPoint) {
    ExpectCases({
        {"{0:F1}", 2.45f, "2.5"},  // a float keeps 7 digits (2.450000) before rounding
        {"{0:F1}", 0.25, "0.3"},   // halves round away from zero
        {"{0:F1}", 0.35, "0.4"},   // a double keeps 15 digits before rounding
        {"{0:F0}", 2.5, "3"},
        {"{0:F2}", -0.001, "0.00"},  // rounded to zero: no sign
        {"{0:F2}", -0.0f, "0.00"},   // nor does negative zero keep one
        {"{0:N2}", -0.0, "0.00"},
        {"{0:P2}", -0.0f, "0.00 %"},
        {"{0:F2}", 9.999, "10.00"},
        {"{0:f3}", 0.0456f, "0.046"},
        {"{0:f2}", 0.5f, "0.50"},
        {"{0:F}", 1.0, "1.00"},
        {"{0:N2}", 1234567.891, "1,234,567.89"},
        {"{0:N1}", 999.96, "1,000.0"},
        {"{0:P2}", 0.1234, "12.34 %"},
        {"{0:P2}", 0.5f, "50.00 %"},
        {"{0:P2}", 12.3456, "1,234.56 %"},
        {"{0:P2}", -0.00001, "0.00 %"},
        {"{0:P2}", 0.0, "0.00 %"},
    });
}

TEST(Format, DefaultTextOfFloatAndDouble) {
    ExpectCases({
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.0f / 3.0f, "0.3333333"},
        {"{0}", 100.0f, "100"},
        {"{0}", 1.5f, "1.5"},
        {"{0}", 1e10f, "1E+10"},
        {"{0}", 123456789.0f, "1.234568E+08"},
        {"{0}", 1234567.0f, "1234567"},
        {"{0}", 0.1 + 0.2, "0.3"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 123456789012345.0, "123456789012345"},
        {"{0}", 1.5e-300, "1.5E-300"},
        {"{0}", -2.5, "-2.5"},
        {"{0}", -0.0, "0"},
        {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0}", std::numeric_limits<float>::infinity(), "Infinity"},
        {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
    });
    EXPECT_EQ(FloatToText(0.7f), "0.7");
    EXPECT_EQ(DoubleToText(0.7f), "0.699999988079071");
}

// The fewest digits that read back as the same float, in the formatter's own notation.
TEST(Format, FloatsRoundTripInTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {-0.3f, "-0.3"},
        {0.0f, "0"},
        {2.5f, "2.5"},
        {1.0000001f, "1.0000001"},  // needs eight digits, where the float text shows seven
        {16777216.0f, "16777216"},
        {123456792.0f, "1.2345679E+08"},
        {1e-10f, "1E-10"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToRoundTripText(c.value), c.text) << c.text;
    }
    for (float value = 1e-7f; value < 1e9f; value *= 1.37f) {
        const std::string text = FloatToRoundTripText(value);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    }
}

TEST(Format, DatePatterns) {
    const DateTime afternoon(2024, 3, 9, 14, 5, 9, 37);
    const DateTime midnight(2023, 12, 31, 0, 7, 0);
    ExpectCases({
        {"{0:yyyy-MM-dd HH:mm:ss}", afternoon, "2024-03-09 14:05:09"},
        {"{0:yyyy-MM-dd hh:mm:ss}", afternoon, "2024-03-09 02:05:09"},
        {"{0:yyyy-MM-dd hh:mm:ss}", midnight, "2023-12-31 12:07:00"},
        {"{0:HH:mm:ss}", afternoon, "14:05:09"},
        {"{0:yy M d H:m:s.fff tt}", afternoon, "24 3 9 14:5:9.037 PM"},
        {"{0:yyyy'y'MM\\m}", afternoon, "2024y03m"},
        {"{0}", afternoon, "03/09/2024 14:05:09"},
    });
}

TEST(Format, CompositeSyntax) {
    EXPECT_EQ(Format("{1}-{0}-{1}", 1, "b"), "b-1-b");
    EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(Format("[{0,4}][{0,-4}]", 7), "[   7][7   ]");
    EXPECT_EQ(Format("{0:D2}:{1:D2}:{2:D2}", 1, 2, 30), "01:02:30");
    EXPECT_EQ(Format("{0} {1}", "a", true), "a True");
    EXPECT_EQ(Format("{0:D2}", "abc"), "abc");                     // a text ignores the specifier
    EXPECT_EQ(Format("{0:a}}b{{c}-{1:D3}", "abc", 7), "abc-007");  // escaped braces inside a specifier
    EXPECT_EQ(Format("[{0}]", nullptr), "[]");
    EXPECT_EQ(Format("no items"), "no items");
}

TEST(Format, MalformedFormatsGiveTheEmptyStringAndAReason) {
    struct Bad {
        const char* format;
        FormatArg arg;
    };
    const std::vector<Bad> cases{
        {"{1}", 1},
        {"{0", 1},
        {"abc}", 1},
        {"{0:Q}", 1},
        {"{0:D2}", 1.5},
        {"{0:X2}", 1.0f},
        {"{0:lv}", 7},
        {"{0:D100}", 1},
        {"{x}", 1},
        {"{0:MMMM}", DateTime(2024, 1, 1)},
        {"{0:zz}", DateTime(2024, 1, 1)},
        {"{0:d}", DateTime(2024, 1, 1)},
        {"{0,}", 1},
        {"{0:a{b}", 1},
    };
    for (const auto& c : cases) {
        const FormatArg args[] = {c.arg};
        std::string out = "kept";
        std::string error;
        EXPECT_FALSE(TryFormatTo(out, c.format, args, &error)) << c.format;
        EXPECT_EQ(out, "kept") << c.format;
        EXPECT_FALSE(error.empty()) << c.format;
        EXPECT_EQ(Format(c.format, std::span<const FormatArg>(args)), "") << c.format;
    }
}

// ---- StringTools

TEST(Utf8, OnlyWellFormedTextIsValid) {
    const std::string ascii(37, 'a');  // more than the eight-byte steps, with a tail
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {ascii, true},
        {ascii + "\xC3\xA9" + ascii, true},  // U+00E9
        {"\xE2\x82\xAC", true},              // U+20AC
        {"\xF0\x9F\x98\x80", true},          // U+1F600
        {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF, the last
        {"\xED\x9F\xBF", true},              // U+D7FF, just below the surrogates
        {ascii + "\x80", false},             // a continuation byte first, after a long run
        {"\xC0\x80", false},                 // over-long forms
        {"\xC1\xBF", false},
        {"\xE0\x9F\xBF", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
        {ascii + "\xE2\x82", false},  // cut short at the end
        {"\xE2\x28\xA1", false},      // a bad second byte
        {"\xF0\x9F\x98\x28", false},  // a bad last byte
        // The last bytes of a long text are read through its last eight, some of which were
        // checked before: only the unchecked ones may decide.
        {"abcdefgh\xE2\x82\xAC" + std::string("ab"), true},
        {"abcdefgh\xE2\x82\xAC" + std::string("a\x80"), false},
        {"abcdefghij\xC3\xA9", true},
        {"abcdefghijk\xC3", false},
        {"abc\xC3\xA9" + std::string("defghijkl"), true},  // a sequence inside a word
        {std::string(64, 'a'), true},                      // ends on a 32-byte step, with no tail
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << ::testing::PrintToString(c.text);
    }
}

TEST(StringTools, FormatStrGivesEmptyForNullInputs) {
    EXPECT_EQ(StringTools::FormatStr("x {0}", "y"), "x y");
    EXPECT_EQ(StringTools::FormatStr("{0}/{1}", 3, 4), "3/4");
    EXPECT_EQ(StringTools::FormatStr("{2}{1}{0}", "a", "b", "c"), "cba");
    EXPECT_EQ(StringTools::FormatStr("x {0}", nullptr), "");
    EXPECT_EQ(StringTools::FormatStr("{0}{1}", 1, static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(StringTools::FormatStr(static_cast<const char*>(nullptr), 1), "");
    const FormatArg many[] = {1, 2, 3, 4};
    EXPECT_EQ(StringTools::FormatStr("{3}{0}", many), "41");
    EXPECT_EQ(StringTools::FormatStr("{1}", 1), "");  // missing argument
}

TEST(StringTools, CachesReturnOneSharedStringPerValue) {
    const std::string& seven = StringTools::IntToString(7);
    EXPECT_EQ(&StringTools::IntToString(7), &seven);
    EXPECT_EQ(seven, "7");
    EXPECT_EQ(StringTools::IntToString(-3), "-3");

    const std::string& padded = StringTools::FormatStrInt("{0:D2}", 7);
    EXPECT_EQ(padded, "07");
    EXPECT_EQ(&StringTools::FormatStrInt("{0:D2}", 7), &padded);
    EXPECT_NE(&StringTools::FormatStrInt("Lv.{0}", 7), &padded);

    const std::string& name = StringTools::ConcatStr("icon_", "gun", "_01");
    EXPECT_EQ(name, "icon_gun_01");
    EXPECT_EQ(&StringTools::ConcatStr("icon_", "gun", "_01"), &name);
    EXPECT_NE(&StringTools::ConcatStr("icon_", "gun", "_02"), &name);
    // The hash is an exclusive-or of the parts; swapped parts are still different keys.
    EXPECT_EQ(StringTools::ConcatStr("gun", "icon_", "_01"), "gunicon__01");
}

TEST(StringTools, CachedTextsAllocateNothingAfterFirstUse) {
    StringTools::IntToString(42);
    StringTools::ConcatStr("a", "b", "c");
    testing::AllocationCounter counter;
    StringTools::IntToString(42);
    StringTools::ConcatStr("a", "b", "c");
    EXPECT_EQ(counter.Count(), 0);
}

TEST(StringTools, BuilderPoolHandsOutEmptyBuilders) {
    auto builder = StringTools::GetStringBuilderFromPool();
    builder->append("left over");
    const auto* address = builder.get();
    StringTools::ReleaseStringBuilder(std::move(builder));
    auto again = StringTools::GetStringBuilderFromPool();
    EXPECT_EQ(again.get(), address);
    EXPECT_TRUE(again->empty());
    StringTools::ReleaseStringBuilder(std::move(again));
}

TEST(StringUnsafeTools, Split) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    std::vector<std::string> parts{"stale"};
    for (const Case& c : std::vector<Case>{
             {"", {""}}, {"abc", {"abc"}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}}, {",a", {"", "a"}}}) {
        StringUnsafeTools::Split(c.text, u',', parts);
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    StringUnsafeTools::Split("x\xC2\xB7y", u'\u00B7', parts);  // a separator beyond ASCII
    EXPECT_EQ(parts, (std::vector<std::string>{"x", "y"}));
    // Half of a surrogate pair cannot occur in UTF-8 text: the text stays whole.
    StringUnsafeTools::Split(
        "a\xF0\x9F\x98\x80"
        "b",
        char16_t{0xD83D}, parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"a\xF0\x9F\x98\x80"
                                               "b"}));
}

TEST(StringUnsafeTools, PrefixAndSuffixTests) {
    EXPECT_TRUE(StringUnsafeTools::EndsWith_("body_01", "body_01"));
    EXPECT_TRUE(StringUnsafeTools::EndsWith_("body_01", "_01"));
    EXPECT_FALSE(StringUnsafeTools::EndsWith_("01", "_01"));
    EXPECT_TRUE(StringUnsafeTools::StartsWith_("body_01", "body"));
    EXPECT_FALSE(StringUnsafeTools::StartsWith_("bo", "body"));

    const std::vector<std::string> two{"head", "body"};
    EXPECT_TRUE(StringUnsafeTools::StartsWith_("body_01", two));
    EXPECT_FALSE(StringUnsafeTools::StartsWith_("bod", two));
    EXPECT_FALSE(StringUnsafeTools::StartsWith_("anything", std::vector<std::string>{""}));
    EXPECT_TRUE(StringUnsafeTools::StartsWith_("hb", std::vector<std::string>{"h", "hb"}));
}

// With more prefixes than the 32-bit mask holds the test must still be right, for a match
// beyond the 31st prefix and for none at all.
TEST(StringUnsafeTools, ManyPrefixesFallBackToAPlainLoop) {
    std::vector<std::string> prefixes;
    for (int i = 0; i < 40; ++i) {
        prefixes.push_back("p" + std::to_string(i) + "_");
    }
    EXPECT_TRUE(StringUnsafeTools::StartsWith_("p35_x", prefixes));
    EXPECT_TRUE(StringUnsafeTools::StartsWith_("p0_x", prefixes));
    EXPECT_FALSE(StringUnsafeTools::StartsWith_("p40_x", prefixes));
    prefixes.resize(31);
    EXPECT_TRUE(StringUnsafeTools::StartsWith_("p30_", prefixes));
}

}  // namespace
}  // namespace kestrow::framework
