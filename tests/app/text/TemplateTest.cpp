/*
 * Formats templates with LT::Get and checks what each kind of variable turns into: object fields,
 * colours, sprites and named texts. Data objects come in two forms, readers that answer a path and
 * getters that answer a variable name, and they are asked in list order until one answers. The
 * fixture loads English first, because "s:" variables and time spans take their texts from the
 * language service. The remaining tests cover sprite tags, time spans and colour rows, which rest
 * on the same texts and tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/text/ColorConfig.h"
#include "app/text/LT.h"
#include "app/text/SpanText.h"
#include "tests/app/text/TextRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using testing::TextRig;

// Answers a fixed set of paths; strings, numbers and null as the field reader gives them.
class MapReader final : public IFieldPathReader {
public:
    // std::less<> lets find take the string_view directly, without building a std::string for each
    // lookup.
    std::map<std::string, PathValue, std::less<>> fields;
    std::optional<PathValue> TryGetFieldPathValue(std::string_view path) const override {
        const auto it = fields.find(path);
        return it != fields.end() ? std::optional<PathValue>(it->second) : std::nullopt;
    }
};

// Returning false leaves the variable untouched and hands the question to the next data object.
class MapGetter final : public LT::IVariableGetter {
public:
    std::map<std::string, std::string, std::less<>> variables;
    bool GetVariable(std::string_view key, std::string& variable) const override {
        const auto it = variables.find(key);
        if (it == variables.end()) {
            return false;
        }
        variable = it->second;
        return true;
    }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SELF names itself and serves the depth-limit test; the short time units are what
        // SpanTexts prints. The player's guild is null, which is a different case from a field
        // that is absent.
        text.WriteTexts("Languages/Text_EN", R"(
            ["HELLO", 0, "Hello {name}"], ["GREET", 0, "Dear {0:who}, {1:x}"], ["SELF", 0, "again {s:SELF}"],
            ["WITH", 0, "{0:a} and {1:b}"], ["GENRAL_TIME_SECOND_SHORT", 0, "s"], ["GENRAL_TIME_MINUTE_SHORT", 0, "m"],
            ["GENRAL_TIME_HOUR_SHORT", 0, "h"], ["GENRAL_TIME_DAY_SHORT", 0, "d"])");
        text.service().SetLanguage("EN");
        ASSERT_TRUE(text.LoadUntilReady());
        player.fields["name"] = {PathValue::Kind::String, "Ana"};
        player.fields["level"] = {PathValue::Kind::Other, "12"};
        player.fields["guild"] = {PathValue::Kind::Null, ""};
    }
    TextRig text;
    MapReader player;
};

TEST_F(TemplateTest, FormsOfTheTemplateLanguage) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Spaces just inside the braces are ignored, but one after "c:" counts as part of the name, so
    // "{c: red4}" gets the white fallback, as does the wrong case in RED4. Index 3 has no object,
    // yet level is still found in the player. A null field gives empty text, while an unknown one
    // keeps its braces and loses its index. In "{na{c:None}}" the inner variable goes first, and
    // the outer name it forms is unknown. A variable left open at the end is still evaluated.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"{ c:red4 }", "#fb4925"},
        {"{c:RED4}", "#ffffff"},
        {"{c: red4}", "#ffffff"},
        {"{c:None}", "#FFFFFF"},
        {"{ i: coin }", "<quad name=coin />"},
        {"{name} is {3:level}", "Ana is 12"},
        {"[{guild}]", "[]"},
        {"{missing} {7:missing}", "{missing} {missing}"},
        {"{:name}", "{:name}"},
        {"{x:name}", "{x:name}"},
        {"{s:HELLO}", "Hello Ana"},
        {"{s:WITH,one,two}", "one and two"},
        {"{s:NO_SUCH_KEY}", "NO_SUCH_KEY"},
        {"{na{c:None}}", "{na#FFFFFF}"},
        {"{{s:HELLO}}", "{Hello Ana}"},
        {"open {name", "open Ana"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LT::Get(c.text, {player}), c.expected) << c.text;
    }
    EXPECT_EQ(LT::Get("{name}", {}), "{name}");
}

TEST_F(TemplateTest, NestedVariableIsEvaluatedFirst) {
    player.fields["key"] = {PathValue::Kind::String, "name"};
    // The inner {key} gives "name", and the outer braces then look up that name and give "Ana".
    EXPECT_EQ(LT::Get("{{key}}", {player}), "Ana");
    EXPECT_EQ(LT::Get("{s:GREET,{name},{c:red4}}", {player}), "Dear Ana, #fb4925");
}

TEST_F(TemplateTest, StrayClosingBraceStaysAndIsLoggedOncePerText) {
    testing::LogCapture log;
    EXPECT_EQ(LT::Get("a } b {name}", {player}), "a } b Ana");
    EXPECT_EQ(LT::Get("a } b {name}", {player}), "a } b Ana");
    EXPECT_EQ(LT::Get("}", {player}), "}");
    // Three calls but two different texts, so two reports: the repeated text is not logged again.
    EXPECT_EQ(log.CountContaining("Parse: Too many closing brackets"), 2u);
}

TEST_F(TemplateTest, SelfNamingTextEndsAtTheDepthLimit) {
    testing::LogCapture log;
    const std::string result = LT::Get("{s:SELF}", {});
    std::string expected;
    // The bound is inclusive because the outermost text counts besides the nested ones. With a
    // limit of 2 the result would be "again " three times, followed by the refused variable in its
    // braces.
    for (int i = 0; i <= LT::kMaxNestedTexts; ++i) {
        expected += "again ";
    }
    EXPECT_EQ(result, expected + "{s:SELF}");
    EXPECT_EQ(log.CountContaining("nests deeper than"), 1u);
}

TEST_F(TemplateTest, ValuesFromPathsAndGettersAreNeverMarkup) {
    // The value looks like a text variable, a colour and a stray brace; all of it has to come out
    // as plain characters. The getter's "{name}" below must likewise not turn into the player's
    // name.
    player.fields["name"] = {PathValue::Kind::String, "{s:SELF}{c:red4}}"};
    MapGetter getter;
    getter.variables["chat"] = "{name}";
    EXPECT_EQ(LT::Get("<{name}>", {player}), "<{s:SELF}{c:red4}}>");
    // The getter answers first; an object that does not answer passes to the next.
    EXPECT_EQ(LT::Get("{chat}|{level}", {getter, player}), "{name}|12");
}

// Player text that an "s:" variable passes on fills the text's holes as it is: no colour or sprite
// tag comes out of it, and its commas do not split it into more values.
TEST_F(TemplateTest, ValuesPassedThroughATextStayLiteral) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // The template's own commas are what split values, so "Smith, J" fills one hole. Markup
    // written in the template itself still works: in the last case {c:red4} is evaluated before it
    // is passed on.
    const Case cases[] = {
        {"{c:red4}{i:x _raw=URL}", "{s:GREET,{name},x}", "Dear {c:red4}{i:x _raw=URL}, x"},
        {"Smith, J", "{s:WITH,{name},b}", "Smith, J and b"},
        {"a}b{", "{s:WITH,{name},{name}}", "a}b{ and a}b{"},
        {"Ana", "{s:WITH,one,{c:red4}}", "one and #fb4925"},
    };
    for (const Case& c : cases) {
        player.fields["name"] = {PathValue::Kind::String, c.name};
        EXPECT_EQ(LT::Get(c.text, {player}), c.expected) << c.name;
    }
}

// Parse reads through the data objects of the Get that is running, never through those of one that
// has returned (they may be gone); a nested Get gives the outer one its objects back.
class NestedGetter final : public LT::IVariableGetter {
public:
    // Not owned: the reader must outlive the Get that calls this getter.
    const MapReader* inner = nullptr;
    bool GetVariable(std::string_view key, std::string& variable) const override {
        if (key == "inner") {
            variable = LT::Get("{x}", {*inner});
            return true;
        }
        return false;
    }
};

TEST_F(TemplateTest, DataObjectsServeOnlyTheGetThatIsRunning) {
    auto gone = std::make_unique<MapReader>();
    gone->fields["name"] = {PathValue::Kind::String, "Bo"};
    EXPECT_EQ(LT::Get("{name}", {*gone}), "Bo");
    gone.reset();
    // No Get is running, so there is no object to ask and the variable stays. Reaching for the
    // reader of the earlier call would touch freed memory.
    EXPECT_EQ(LT::Parse("{name}!"), "{name}!");

    MapReader inner;
    inner.fields["x"] = {PathValue::Kind::String, "X"};
    NestedGetter nested;
    nested.inner = &inner;
    // {inner} runs a complete Get that knows the inner reader alone. {name} comes after it and
    // needs the outer list back to find the player.
    EXPECT_EQ(LT::Get("{inner}/{name}", {nested, player}), "X/Ana");
}

// A getter that formats a text of its own (with enough data objects to move the list), then
// declines the variable: the objects after it still answer, as if it had not formatted anything.
class DecliningFormatter final : public LT::IVariableGetter {
public:
    const MapReader* inner = nullptr;
    // Mutable because GetVariable is const; it lets the test see that the nested format really
    // took place.
    mutable std::string formatted;
    bool GetVariable(std::string_view, std::string&) const override {
        // The outer list has three objects, so 64 are enough to force shared storage to grow. A
        // reference or iterator held into the outer list across this call would then dangle.
        const std::vector<LT::DataObject> many(64, LT::DataObject(*inner));
        formatted = LT::Get("{x}", many);
        return false;
    }
};

TEST_F(TemplateTest, NestedFormatThatDeclinesGivesTheSameTextAsWithoutIt) {
    MapReader inner;
    inner.fields["x"] = {PathValue::Kind::String, "X"};
    DecliningFormatter declining;
    declining.inner = &inner;
    const std::string plain = LT::Get("{name} is {level} {nothing}", {player, inner});
    EXPECT_EQ(plain, "Ana is 12 {nothing}");
    // The declining getter stands first, so it formats its own text before player and inner are
    // asked for a variable.
    EXPECT_EQ(LT::Get("{name} is {level} {nothing}", {declining, player, inner}), plain);
    EXPECT_EQ(declining.formatted, "X");
}

TEST_F(TemplateTest, SpriteTagsUseTheSpriteSizes) {
    LT::SetSpriteSizeSource([](std::string_view name) {
        return name == "coin" ? engine::Vector2{60, 40} : engine::Vector2{};
    });
    // The width is the sprite's width over its height, 60 / 40 = 1.5, and the native size is its
    // height. An unknown sprite has a zero size and gets width 0, not the result of a division by
    // zero.
    EXPECT_EQ(LT::FormatNativeSizeSpriteString("coin"), "<quad name=coin size=40 width=1.5 />");
    EXPECT_EQ(LT::FormatKeepRateSpriteString("coin"), "<quad name=coin width=1.5 />");
    EXPECT_EQ(LT::FormatKeepRateSpriteString("unknown"), "<quad name=unknown width=0 />");
    EXPECT_EQ(LT::FormatRelativeString("coin", 40), "<quad name=coin width=1.5 />");
    // Remembered by name: a later size change does not reach a tag already made.
    LT::SetSpriteSizeSource([](std::string_view) { return engine::Vector2{10, 10}; });
    EXPECT_EQ(LT::FormatKeepRateSpriteString("coin"), "<quad name=coin width=1.5 />");
}

TEST_F(TemplateTest, GetTextWithoutAServiceIsEmpty) {
    EXPECT_EQ(LT::GetText("WITH", {1, 2}), "1 and 2");
    app::Localization::DestoryInstance();
    // Without a service the answer is empty text, not the key as for a missing text. Colour codes
    // do not need the service.
    EXPECT_EQ(LT::GetText("WITH"), "");
    EXPECT_EQ(LT::Get("{c:red4}", {}), "#fb4925");
}

TEST_F(TemplateTest, SpanTexts) {
    struct Case {
        double seconds;
        int depth;
        const char* expected;
    };
    // The leading unit steps up only when its size is exceeded: 60 stays "60s" and 61 becomes
    // "1m"; likewise 3600 gives "60m 0s". Later units divide normally, so 90000 = 86400 + 3600
    // gives "1d 1h". Fractions are cut, turning 59.9 into 59s.
    const Case cases[] = {
        {0, 1, "0s"},          {59.9, 1, "59s"},    {60, 1, "60s"},      {61, 1, "1m"},
        {3725, 3, "1h 2m 5s"}, {3600, 2, "60m 0s"}, {90000, 2, "1d 1h"}, {-5, 1, "-5s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpanText::GetText(c.seconds, c.depth, " ", TimeUnit::Second, TimeUnit::Day), c.expected)
            << c.seconds;
    }
    EXPECT_EQ(SpanText::GetTri(3725), "1h 2m 5s");
    // A depth of 0 leaves no unit to print, and a smallest unit above the largest leaves no range;
    // both give empty text.
    EXPECT_EQ(SpanText::GetText(10, 0, " ", TimeUnit::Second, TimeUnit::Day), "");
    EXPECT_EQ(SpanText::GetText(10, 1, " ", TimeUnit::Day, TimeUnit::Second), "");
    EXPECT_EQ(SpanText::GetText(1.5, 2, ":", TimeUnit::MilliSecond, TimeUnit::Second), "1s:500");
    // The input is capped, not overflowed: the days shown equal about 9.2e15 seconds, far below
    // 1e30.
    EXPECT_EQ(SpanText::GetStd(1e30), "106481481481d");
}

TEST_F(TemplateTest, ColourRowsAndCodes) {
    text.WriteTable("colors",
                    R"({"columns": ["id:int", "desc:string", "name:string", "value:color", "order:float"],
        "rows": [[54, "warning", "red4", "fb4925ff", 1]]})");
    config::TableManager::LoadOneTableByContent<config::TableTextColor>(
        *engine::ContentFolder(text.rig.contentDir()).ReadBytes("colors"));
    const engine::Color red = ColorConfig::red4();
    // The tolerance is smaller than one 8-bit colour step, 1/255 or about 0.004, so a neighbouring
    // value would fail.
    EXPECT_NEAR(red.r, 0xfb / 255.0f, 1e-3f);
    EXPECT_NEAR(red.g, 0x49 / 255.0f, 1e-3f);
    testing::LogCapture log;
    // Row 63 is not in the table, so the colour falls back and the miss is logged. The code lookup
    // by name below still knows green3, so it does not depend on the loaded rows, and it is
    // case-sensitive.
    EXPECT_EQ(ColorConfig::green3().r, 1.0f);
    EXPECT_EQ(log.CountContaining("no TableTextColor row 63"), 1u);
    EXPECT_EQ(ColorConfig::GetColorCode("green3"), "#327974");
    EXPECT_EQ(ColorConfig::GetColorCode("Green3"), "#ffffff");

    GameText& label = engine::ui::RectTransform::Create("t", nullptr).gameObject().AddComponent<GameText>();
    label.SetTextColorId(54);
    LT::SetTextColor(label);
    EXPECT_NEAR(label.color().r, 0xfb / 255.0f, 1e-3f);
    label.SetTextColorId(70);
    // An id without a row throws here, unlike the named colour above, which logs and falls back.
    EXPECT_THROW(LT::SetTextColor(label), std::out_of_range);
}

}  // namespace
}  // namespace kestrow::app
