// Text parsers of constant values: scanners, the count rule and the strict parsers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config/format/FormatHelper.h"

namespace kestrow::config {
namespace {

// Pins down two families of text parsers in FormatHelper by feeding them literal text and
// comparing the result. The scanners take what they can read and fill the rest with zeros or
// defaults, while the strict parsers reject malformed text with ParseError. Dates form a third
// case, since bad text gives the minimum DateTime instead of an exception. The table-driven tests
// stream the input text into each assertion, so a failure names the row that broke.
TEST(TextParsers, NumberScannerFollowsItsWalk) {
    struct Case {
        const char* text;
        float x;
    };
    // Only x is compared here. In "1e3" the letter ends the first number, so x is 1 and not 1000,
    // and text with no digits gives 0.
    const Case cases[] = {
        {"0.25", 0.25f}, {"-3", -3.0f}, {" 7 ", 7.0f}, {"-.5", -0.5f},
        {"1e3", 1.0f},   {"abc", 0.0f}, {"", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FormatHelper::Tovector2(c.text).x, c.x) << c.text;
    }
    // The second '.' restarts the fraction: 0.1 + 0.1 * 2, in single precision.
    EXPECT_EQ(FormatHelper::Tovector2("0.1.2").x, 0.1f + 0.1f * 2.0f);
}

TEST(TextParsers, VectorsScanNumbersInTurn) {
    // Two numbers for three components: z has nothing left to read and stays 0.
    const Vector3 v = FormatHelper::Tovector3("1, 2");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_EQ(v.z, 0.0f);

    // The bar separates vectors and the comma separates components, so this text holds two
    // triples.
    const std::vector<Vector3> triples = FormatHelper::ToArrayVector3("1,2,3|4,5,6");
    ASSERT_EQ(triples.size(), 2u);
    EXPECT_EQ(triples[1].x, 4.0f);
    EXPECT_EQ(triples[1].z, 6.0f);

    // A space separates components as well as a comma does.
    const std::vector<Vector2> pairs = FormatHelper::ToArrayVector2("1 2|3 4");
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].y, 2.0f);
    EXPECT_EQ(pairs[1].x, 3.0f);
    EXPECT_EQ(pairs[1].y, 4.0f);
}

TEST(TextParsers, CountRuleTable) {
    struct Case {
        const char* text;
        std::vector<std::int32_t> array;
        std::vector<std::int32_t> list;
    };
    // The returned array and the filled list differ after a trailing comma: "1,2," gives three
    // elements with a final 0 in the array, but two in the list. In "1e3,2" one comma makes two
    // slots, and the 'e' splits the first piece, so 1 and 3 fill them and the 2 has no slot.
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}, {1, 2, 3}},
        {"1,2,", {1, 2, 0}, {1, 2}},
        {",5", {5}, {5}},
        {"a,b", {0}, {0}},
        {"", {}, {}},
        {"1.5,2", {1, 2}, {1, 2}},
        {"-3, 4", {-3, 4}, {-3, 4}},
        {"1e3,2", {1, 3}, {1, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatHelper::ToArrayint(c.text), c.array) << c.text;
        // The list starts with stale values, so the comparison also proves that the overload
        // replaces old content, even for empty text.
        std::vector<std::int32_t> list = {99, 98};
        FormatHelper::ToArrayint(c.text, list);
        EXPECT_EQ(list, c.list) << c.text;
    }
    std::vector<float> floats;
    FormatHelper::ToArrayfloat("0.5,-2,", floats);
    // Floats follow the same trailing comma rule: two elements in the list, three in the returned
    // array.
    EXPECT_EQ(floats, (std::vector<float>{0.5f, -2.0f}));
    EXPECT_EQ(FormatHelper::ToArrayfloat("0.5,-2,"), (std::vector<float>{0.5f, -2.0f, 0.0f}));
}

TEST(TextParsers, IntegerScannerIgnoresFractionsAndWraps) {
    EXPECT_EQ(FormatHelper::ToArrayint("-.5"), std::vector<std::int32_t>{0});
    // 4294967297 is 2^32 + 1, so wrapping to 32 bits leaves 1. Toint, by contrast, throws on a
    // value out of range.
    EXPECT_EQ(FormatHelper::ToArrayint("4294967297"), std::vector<std::int32_t>{1});
}

TEST(TextParsers, HexColourScanner) {
    // One step of an 8-bit channel: the hex pair 80 is 128, which gives 128 / 255, about 0.502.
    const float k = 1.0f / 255.0f;
    struct Case {
        const char* text;
        Color expected;
    };
    // Six digits leave alpha at 1 and eight digits set it. Text without a usable colour gives
    // opaque black.
    const Case cases[] = {
        {"FF8000", {1, 128 * k, 0, 1}},
        {"#ff800080", {1, 128 * k, 0, 128 * k}},
        {"", {0, 0, 0, 1}},
        {"zz", {0, 0, 0, 1}},
        {"0x12", {0, 0, 0, 1}},
        {" 0000FF", {0, 0, 1, 1}},
        {"1122334455667788", {0x55 * k, 0x66 * k, 0x77 * k, 0x88 * k}},  // the last eight digits count
    };
    for (const Case& c : cases) {
        const Color got = FormatHelper::Tocolor(c.text);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.text;
    }
}

TEST(TextParsers, ColourListsCountEveryColourWhateverItsFirstDigit) {
    // Counting only decimal digits before the first comma dropped a colour starting a-f.
    const std::vector<Color> colours = FormatHelper::ToArrayColor("FF0000,00FF00");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].r, 1.0f);
    EXPECT_EQ(colours[1].g, 1.0f);
    EXPECT_EQ(FormatHelper::ToArrayColor("00FF00,FF0000").size(), 2u);
    EXPECT_TRUE(FormatHelper::ToArrayColor("").empty());
    // A trailing comma leaves the last colour at its zero value.
    const std::vector<Color> trailing = FormatHelper::ToArrayColor("abcdef,");
    ASSERT_EQ(trailing.size(), 2u);
    // Alpha 0 marks a slot that was not parsed, because Tocolor on empty text would have given
    // alpha 1.
    EXPECT_EQ(trailing[1].a, 0.0f);
}

TEST(TextParsers, StringListsSplitAtEveryComma) {
    EXPECT_EQ(FormatHelper::ToArraystring("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    // Pieces keep their spaces and a trailing comma adds an empty string, yet wholly empty text
    // gives no element at all.
    EXPECT_EQ(FormatHelper::ToArraystring(" a ,b,"), (std::vector<std::string>{" a ", "b", ""}));
    EXPECT_TRUE(FormatHelper::ToArraystring("").empty());
}

TEST(TextParsers, StrictParsersAreCultureInvariant) {
    EXPECT_EQ(FormatHelper::Toint(" -12 "), -12);
    EXPECT_EQ(FormatHelper::Toint("+7"), 7);
    // The lowest value has no positive counterpart in 32 bits, so reading the digits as a positive
    // int32 and negating afterwards would not reach it.
    EXPECT_EQ(FormatHelper::Toint("-2147483648"), INT32_MIN);
    EXPECT_EQ(FormatHelper::Tofloat("0.5"), 0.5f);
    EXPECT_EQ(FormatHelper::Tofloat(" -1.25e2 "), -125.0f);
    EXPECT_EQ(FormatHelper::Tofloat(".5"), 0.5f);
    EXPECT_EQ(FormatHelper::Tofloat("1."), 1.0f);
    EXPECT_TRUE(FormatHelper::Tobool(" TRUE "));
    EXPECT_FALSE(FormatHelper::Tobool("False"));
    for (const char* bad : {"", "abc", "1.5", "2147483648", "1 2", "0x10"}) {
        EXPECT_THROW(FormatHelper::Toint(bad), ParseError) << bad;
    }
    for (const char* bad : {"", "abc", "1,5", ".", "e5", "1e", "--1"}) {
        EXPECT_THROW(FormatHelper::Tofloat(bad), ParseError) << bad;
    }
    for (const char* bad : {"", "1", "yes", "tru"}) {
        EXPECT_THROW(FormatHelper::Tobool(bad), ParseError) << bad;
    }
}

TEST(TextParsers, TostringSharesOneInstancePerText) {
    const std::string& a = FormatHelper::Tostring("hello");
    const std::string& b = FormatHelper::Tostring(std::string("hel") + "lo");
    // Addresses are compared, not text: equal strings built separately must yield the same stored
    // instance.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a, "hello");
}

TEST(TextParsers, DatesParseInvariantFormsOrGiveTheMinimum) {
    const DateTime t = FormatHelper::Todatetime("2024-02-29 13:45:10");
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 10);
    EXPECT_EQ(FormatHelper::Todatetime("2024/01/05"), DateTime(2024, 1, 5));
    // Besides impossible dates and times, these rows cover malformed offsets, an offset without a
    // time, and a first-day time that its offset would push before the minimum.
    for (const char* bad : {"", "yesterday", "2023-02-29", "2024-13-01", "2024-01-01 25:00",
                            "2024-01-01 08:00+8", "2024-01-01 08:00+15:00", "2024-01-01 08:00+08:60",
                            "2024-01-01 08:00+08:00Z", "2024-01-01+08:00", "0001-01-01 00:00+01:00"}) {
        EXPECT_EQ(FormatHelper::Todatetime(bad), DateTime()) << bad;
    }
}

TEST(TextParsers, DatesWithAZoneAreTurnedIntoUtcAndDatesWithoutOneAreUtc) {
    const DateTime utc(2026, 1, 1, 0, 0, 0);
    // The offset is subtracted to reach UTC: 08:00 at +08:00 is midnight, and 19:00 at -05:00 on
    // 31 December is midnight of the next day.
    for (const char* text :
         {"2026-01-01 00:00:00", "2026-01-01T00:00:00Z", "2026-01-01T08:00:00+08:00", "2026-01-01 08:00+0800",
          "2026-01-01 08:00:00+08", "2025-12-31 19:00:00-05:00", "2026-01-01T05:30:00+05:30"}) {
        EXPECT_EQ(FormatHelper::Todatetime(text), utc) << text;
    }
    // Half past the first second at +01:00 falls in the previous year, and the fraction has to
    // survive the shift.
    EXPECT_EQ(FormatHelper::Todatetime("2026-01-01T00:00:00.5+01:00"),
              DateTime(2025, 12, 31, 23, 0, 0).AddTicks(DateTime::kTicksPerSecond / 2));
}

}  // namespace
}  // namespace kestrow::config
