// The text model: four vertices per UTF-16 unit, markup included; advances, lines, wrapping,
// truncation, alignment and best fit; preferred sizes; font records; the UTF-16 helpers.

#include <gtest/gtest.h>

#include "engine/Utf16.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace kestrow::engine::ui {
namespace {

using testing::Near;

// The default font advances half its size per unit and makes lines one size high, so at size 20
// every glyph is 10 wide and every line 20 high.
class TextTest : public testing::UiTest {
protected:
    Text& MakeText(std::string_view value, Vector2 size, int fontSize = 20) {
        RectTransform& rt = Child("Text", size);
        Text& text = rt.gameObject().AddComponent<Text>();
        text.SetFontSize(fontSize);
        text.SetText(value);
        return text;
    }
    static Vector2 Corner(const Text& text, int glyph, int corner) {
        const auto& v = text.canvasRenderer().mesh().vertices;
        const Vector3 p = v.at(static_cast<std::size_t>(glyph * 4 + corner)).position;
        return {p.x, p.y};
    }
};

TEST_F(TextTest, EveryUtf16UnitGetsFourVerticesMarkupIncluded) {
    struct Case {
        const char* text;
        bool richText;
        int vertices;
        float preferredWidth;  // markup takes no room
    };
    const Case cases[] = {
        {"Hello", true, 20, 50},
        {"<b>Hi</b>", true, 36, 20},
        {"<b>Hi</b>", false, 36, 90},
        {"<color=#ff0000>a</color>", true, 96, 10},
        {"<colour=red>a", true, 52, 130},  // not a tag: shown as text
        {"a\xF0\x9F\x98\x80"
         "b",
         true, 16, 40},  // the emoji is a surrogate pair: two units
        {"", true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& text = MakeText(c.text, {1000, 100});
        text.SetSupportRichText(c.richText);
        Update();
        EXPECT_EQ(text.canvasRenderer().vertexCount(), c.vertices);
        EXPECT_EQ(text.cachedTextGenerator().characterCount() * 4, c.vertices);
        EXPECT_FLOAT_EQ(text.preferredWidth(), c.preferredWidth);
        Object::DestroyImmediate(&text.gameObject());
    }
}

TEST_F(TextTest, GlyphsRunFromTheUpperLeftCornerInQuadOrder) {
    Text& text = MakeText("ab", {100, 40});
    Update();
    // Upper-left, upper-right, lower-right, lower-left; the rect spans -50..50 by -20..20.
    EXPECT_TRUE(Near({-50, 20}, Corner(text, 0, 0)));
    EXPECT_TRUE(Near({-40, 20}, Corner(text, 0, 1)));
    EXPECT_TRUE(Near({-40, 0}, Corner(text, 0, 2)));
    EXPECT_TRUE(Near({-50, 0}, Corner(text, 0, 3)));
    EXPECT_TRUE(Near({-40, 20}, Corner(text, 1, 0)));
    // Two triangles per glyph: six entries in the triangle stream.
    EXPECT_EQ(text.canvasRenderer().mesh().indices.size(), 12u);
}

TEST_F(TextTest, AlignmentPlacesEachLineAndTheBlock) {
    struct Case {
        TextAnchor alignment;
        Vector2 firstCorner;  // upper-left of "ab" (20 wide, 20 high) in a 100 x 40 rect
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, {-50, 20}},
        {TextAnchor::MiddleCenter, {-10, 10}},
        {TextAnchor::LowerRight, {30, 0}},
    };
    for (const Case& c : cases) {
        Text& text = MakeText("ab", {100, 40});
        text.SetAlignment(c.alignment);
        Update();
        EXPECT_TRUE(Near(c.firstCorner, Corner(text, 0, 0))) << static_cast<int>(c.alignment);
        Object::DestroyImmediate(&text.gameObject());
    }
}

TEST_F(TextTest, WrapsAtTheRectWidthAfterTheLastSpaceOrWithinAWord) {
    struct Case {
        const char* text;
        int lines;
        int secondLineStart;
    };
    // Five glyphs fit a line of 50.
    const Case cases[] = {
        {"aaa bbb", 2, 4},  // breaks after the space
        {"abcdefg", 2, 5},  // no space: breaks inside the word
        {"ab\ncd", 2, 3},   // a new line always breaks
        {"abcde", 1, -1},   // exactly full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& text = MakeText(c.text, {50, 100});
        Update();
        const auto& gen = text.cachedTextGenerator();
        ASSERT_EQ(gen.lineCount(), c.lines);
        if (c.lines > 1) {
            EXPECT_EQ(gen.lines()[1].startCharIdx, c.secondLineStart);
            // The second line's first glyph starts at the left edge, one line lower.
            EXPECT_TRUE(Near({-25, 30}, Corner(text, c.secondLineStart, 0)));
        }
        EXPECT_FLOAT_EQ(text.preferredHeight(), 20.0f * static_cast<float>(c.lines));
        Object::DestroyImmediate(&text.gameObject());
    }
}

TEST_F(TextTest, TruncationDropsLinesThatDoNotFitAndTheirVertices) {
    Text& text = MakeText("aaa bbb", {50, 30});
    Update();
    EXPECT_EQ(text.cachedTextGenerator().lineCount(), 1);
    EXPECT_EQ(text.canvasRenderer().vertexCount(), 4 * 4);  // "aaa " only
    text.SetVerticalOverflow(VerticalWrapMode::Overflow);
    Update();
    EXPECT_EQ(text.canvasRenderer().vertexCount(), 7 * 4);
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Update();
    EXPECT_EQ(text.cachedTextGenerator().lineCount(), 1);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 20);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 70);
}

TEST_F(TextTest, LineSpacingAndSizeTagsSetLineHeights) {
    Text& text = MakeText("a\n<size=40>b</size>\nc", {200, 200});
    text.SetLineSpacing(1.5f);
    Update();
    const auto& lines = text.cachedTextGenerator().lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0].height, 30);  // 20 x 1.5
    EXPECT_FLOAT_EQ(lines[1].height, 60);  // the tallest glyph on it, 40 x 1.5
    EXPECT_FLOAT_EQ(lines[2].topY, 100 - 90);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 120);
}

TEST_F(TextTest, QuadTagReservesOneGlyphAndColorTagsTintTheirGlyphs) {
    Text& text = MakeText("<color=#ff000080>a</color><quad name=icon size=30 width=2/>b", {400, 100});
    Update();
    const auto& v = text.canvasRenderer().mesh().vertices;
    const int a = static_cast<int>(text.text16().find(u'a'));
    const int quad = static_cast<int>(text.text16().find(u"<quad"));
    const int b = static_cast<int>(text.text16().size()) - 1;
    EXPECT_EQ(v[static_cast<std::size_t>(a) * 4].color, Color32(255, 0, 0, 128));
    EXPECT_EQ(v[static_cast<std::size_t>(b) * 4].color, Color32(255, 255, 255, 255));
    // One line, 30 high (the quad's size), its bottom at 50 - 30: 'a' is 10 x 20 on it, the quad
    // 2 x 30 wide and 30 high, then 'b'. The tag's other units are empty boxes after the quad.
    EXPECT_TRUE(Near({-200, 40}, Corner(text, a, 0)));
    EXPECT_TRUE(Near({-190, 50}, Corner(text, quad, 0)));
    EXPECT_TRUE(Near({-130, 20}, Corner(text, quad, 2)));
    EXPECT_TRUE(Near({-130, 20}, Corner(text, quad + 1, 0)));
    EXPECT_TRUE(Near({-130, 40}, Corner(text, b, 0)));
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFitsInPixels) {
    struct Case {
        Vector2 rect;
        float scale;
        int used;  // in pixels
    };
    // "abcdefghij": ten glyphs of half the size each.
    const Case cases[] = {
        {{100, 20}, 1, 20},   // one line of 100 at size 20
        {{100, 100}, 1, 40},  // the maximum fits on two lines
        {{10, 5}, 1, 10},     // nothing fits: the minimum
        {{100, 20}, 2, 40},   // twice the pixels per unit: the same layout at twice the pixel size
    };
    for (const Case& c : cases) {
        canvas.SetScaleFactor(c.scale);
        Text& text = MakeText("abcdefghij", c.rect);
        text.SetResizeTextForBestFit(true);
        Update();
        EXPECT_EQ(text.cachedTextGenerator().fontSizeUsedForBestFit(), c.used);
        Object::DestroyImmediate(&text.gameObject());
    }
    canvas.SetScaleFactor(1);
}

TEST_F(TextTest, VerticesAreInCanvasUnitsWhateverTheScaleFactor) {
    canvas.SetScaleFactor(2);
    Text& text = MakeText("ab", {100, 40});
    Update();
    EXPECT_TRUE(Near({-40, 20}, Corner(text, 0, 1)));
    EXPECT_FLOAT_EQ(text.preferredWidth(), 20);
}

TEST_F(TextTest, TextChangesRelayoutTheParentGroup) {
    RectTransform& row = Child("Row", {500, 40});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    Text& text = MakeText("abc", {10, 10});
    text.transform().SetParent(&row.transform(), false);
    Update();
    EXPECT_FLOAT_EQ(text.rectTransform().rect().width, 30);
    text.SetText("abcdef");
    Update();
    EXPECT_FLOAT_EQ(text.rectTransform().rect().width, 60);
}

TEST_F(TextTest, FontsLoadFromContentAndSetTheAdvance) {
    harness.WriteContent("Fonts/Wide.json", R"({"name": "Wide", "advance": 1})");
    const FontPtr wide = Font::Load("Fonts/Wide");
    ASSERT_TRUE(wide);
    EXPECT_FALSE(Font::Load("Fonts/Missing"));
    Text& text = MakeText("ab", {100, 40});
    EXPECT_FLOAT_EQ(text.preferredWidth(), 20);
    text.SetFont(wide);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 40);
}

TEST(FontRecordTest, ParsesRecordsAndRefusesBadOnes) {
    const auto font = Font::Parse(R"({"name": "Main", "fontSize": 24, "advance": 0.6, "lineHeight": 1.25})");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "Main");
    EXPECT_EQ(font->fontSize, 24);
    EXPECT_FLOAT_EQ(font->advance, 0.6f);
    EXPECT_FLOAT_EQ(font->lineHeight, 1.25f);
    EXPECT_EQ(Font::Parse(R"({"name": "Only"})")->fontSize, 14);  // defaults for the rest

    struct Bad {
        const char* json;
        const char* error;
    };
    const Bad cases[] = {
        {"not json", "font: not a JSON object"},
        {"[1]", "font: not a JSON object"},
        {R"({"fontSize": 10})", "font: no name"},
        {R"({"name": ""})", "font: no name"},
        {R"({"name": "x", "fontSize": "big"})", "font: \"fontSize\" is not a number"},
        {R"({"name": "x", "fontSize": 0})", "font: \"fontSize\" is out of range"},
        {R"({"name": "x", "advance": -1})", "font: \"advance\" is out of range"},
    };
    for (const Bad& c : cases) {
        std::string error;
        EXPECT_FALSE(Font::Parse(c.json, &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(Utf16Test, CountsConvertsAndCutsByUnits) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xC3\xA9"), 1u);  // é
    EXPECT_EQ(Utf16Length("a" + emoji), 3u);
    EXPECT_EQ(Utf16Length("a\xFF"
                          "b"),
              3u);  // a bad byte counts as one replacement unit
    EXPECT_EQ(ToUtf16("a" + emoji), (std::u16string{u'a', 0xD83D, 0xDE00}));
    EXPECT_EQ(FromUtf16(ToUtf16("x" + emoji + "\xC3\xA9")), "x" + emoji + "\xC3\xA9");
    EXPECT_EQ(FromUtf16(std::u16string{u'a', 0xD83D}), "a\xEF\xBF\xBD");  // a lone half
    EXPECT_EQ(Utf16Prefix("a" + emoji + "b", 2), "a");                    // never half a pair
    EXPECT_EQ(Utf16Prefix("a" + emoji + "b", 3), "a" + emoji);
    EXPECT_EQ(Utf16Prefix("ab", 10), "ab");
}

}  // namespace
}  // namespace kestrow::engine::ui
