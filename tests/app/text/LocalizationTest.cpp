/*
 * Checks how texts, fonts and text styles follow the chosen language, using small tables written
 * to a content folder for the test. The base fixture writes the English and French files first; a
 * test then calls SetLanguage, runs LoadUntilReady so the loader can deliver them, and reads the
 * result through LT, Localization or FontStyleData. StyleTest builds on that fixture with English
 * already loaded, so its tests start at the labels. The placeholder and language-mapping tests at
 * the top call static functions and need no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text/LT.h"
#include "app/text/Localization.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/text/TextRig.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using framework::FormatArg;
using testing::TextRig;

std::string Fill(std::string_view text, std::vector<FormatArg> args) {
    return Localization::ReplaceTextHolder(text, args);
}

TEST(PlaceholderTest, FillsByIndexBeforeTheColon) {
    struct Case {
        const char* text;
        std::vector<FormatArg> args;
        const char* expected;
    };
    // A holder without a leading number takes argument 0, so "{x} and {}" with "a" gives "a and
    // a". An index past the arguments loses its braces but keeps its content: "{5:x}" with two
    // arguments becomes "5:x". A null argument fills in as nothing, and an unclosed "{" stays as
    // written, while the doubled brace in "{{0}" disappears along with the holder.
    const Case cases[] = {
        {"Level {0:lv}", {7}, "Level 7"},
        {"{1:name} got {0:count}", {3, "blue"}, "blue got 3"},
        {"{x} and {}", {"a"}, "a and a"},
        {"{5:x}", {1, 2}, "5:x"},
        {"a{b:1}c", {"z"}, "azc"},
        {"{0}{null}", {nullptr}, ""},
        {"} stays {0", {"v"}, "} stays {0"},
        {"ok {0} then {open", {"v"}, "ok v then {open"},
        {"{{0}", {"v"}, "v"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fill(c.text, c.args), c.expected) << c.text;
    }
}

TEST(LanguageTest, DefaultLanguageByTheSystemLanguage) {
    EXPECT_EQ(Localization::DefaultLangIdFor("ChineseTraditional"), "CH");
    EXPECT_EQ(Localization::DefaultLangIdFor("German"), "GR");
    EXPECT_EQ(Localization::DefaultLangIdFor("Japanese"), "JA");
    // Dutch has no language of its own here and ends at English.
    EXPECT_EQ(Localization::DefaultLangIdFor("Dutch"), "EN");
}

TEST(LanguageTest, FontPathTakesTheFolderBeforeTheLastDash) {
    EXPECT_EQ(Localization::GetFontPath("Noto-Bold"), "Font/Noto/Noto-Bold");
    EXPECT_EQ(Localization::GetFontPath("A-B-C"), "Font/A-B/A-B-C");
    // Without a dash the folder part is empty, which leaves the double slash in the path.
    EXPECT_EQ(Localization::GetFontPath("Arial"), "Font//Arial");
}

class LocalizationTest : public ::testing::Test {
protected:
    // The files have to exist before SetLanguage asks for them. OLD stands in both the main and
    // the update table so that precedence shows, and ADDED in the update table alone. In the style
    // rows the third value is the font size and the fourth marks bold: style 4 comes out as 20 and
    // bold. French has style 2 only, at 16 instead of 18.
    void SetUp() override {
        text.WriteTexts("Languages/Text_EN",
                        R"(["HELLO", 0, "Hello"], ["LEVEL", 0, "Level {0:lv}"], ["OLD", 0, "old"])");
        text.WriteTexts("LanguageUpdate/Text_EN", R"(["OLD", 0, "new"], ["ADDED", 0, "added"])");
        text.WriteStyles("Languages/FontStyle_EN",
                         R"([2, "small", 18, 0], [3, "big", 24, 0], [4, "bold", 20, 1], [5, "huge", 40, 0])");
        text.WriteTexts("Languages/Text_FR", R"(["HELLO", 0, "Bonjour"])");
        text.WriteStyles("Languages/FontStyle_FR", R"([2, "small", 16, 0])");
    }
    TextRig text;
};

TEST_F(LocalizationTest, UpdateTableOverridesAndAddsToTheMainTable) {
    text.service().SetLanguage("EN");
    ASSERT_TRUE(text.LoadUntilReady());
    auto& service = text.service();
    EXPECT_EQ(LT::GetText("HELLO"), "Hello");
    EXPECT_EQ(LT::GetText("OLD"), "new");
    EXPECT_EQ(LT::GetText("ADDED"), "added");
    // A key without a text answers with itself, so a gap shows on screen as the key name.
    EXPECT_EQ(LT::GetText("MISSING"), "MISSING");
    const std::vector<FormatArg> seven{7};
    EXPECT_EQ(service.GetText("LEVEL", seven), "Level 7");
    EXPECT_EQ(LT::GetText("LEVEL"), "Level {0:lv}");
    // The fallback key is returned unfilled, even though an argument is there for its {0}.
    EXPECT_EQ(service.GetText("MISSING {0}", seven), "MISSING {0}");
    EXPECT_EQ(service.GetFont(true)->name, "Noto-Bold");
    EXPECT_EQ(service.GetFont(false)->name, "Noto-Regular");
}

TEST_F(LocalizationTest, UpdateTableAloneMakesTheLanguageReady) {
    // Japanese gets neither a main text table nor a style table, so readiness here rests on the
    // update table.
    text.WriteTexts("LanguageUpdate/Text_JA", R"(["HELLO", 0, "Konnichiwa"])");
    testing::LogCapture log;
    text.service().SetLanguage("JA");
    ASSERT_TRUE(text.LoadUntilReady());
    EXPECT_EQ(LT::GetText("HELLO"), "Konnichiwa");
    // JA's font is missing: the default "Arial" answers and the miss is logged.
    EXPECT_EQ(text.service().GetFont(false)->name, "Arial");
    // At least one report is asked for, not exactly one, so a repeated lookup of the same missing
    // asset does not fail the test.
    EXPECT_GE(log.CountContaining("Font/Mincho/Mincho-Regular' is missing"), 1u);
    EXPECT_GE(log.CountContaining("Languages/FontStyle_JA' is missing"), 1u);
}

TEST_F(LocalizationTest, SwitchingBackFindsFontsAndReplacesTexts) {
    text.service().SetLanguage("EN");
    ASSERT_TRUE(text.LoadUntilReady());
    text.service().SetLanguage("FR");
    // The default fonts and the shared language fonts are in at once; texts wait for the loader.
    EXPECT_FALSE(text.service().IsReady());
    // The English texts are dropped as soon as the switch starts, so until French arrives a lookup
    // gives the key and not a text in the old language.
    EXPECT_EQ(LT::GetText("HELLO"), "HELLO");
    ASSERT_TRUE(text.LoadUntilReady());
    EXPECT_EQ(LT::GetText("HELLO"), "Bonjour");
    // ADDED came from the English update table. Getting the key back shows that a switch replaces
    // the texts and does not merge them into the earlier ones.
    EXPECT_EQ(LT::GetText("ADDED"), "ADDED");
    EXPECT_EQ(config::FontStyleData::Get(2)->fontSize, 16);
}

TEST_F(LocalizationTest, DefaultLanguageFollowsTheDevice) {
    text.harness.engine().device().systemLanguage = "French";
    EXPECT_EQ(Localization::GetDefaultLangID(), "FR");
    // With no language set yet, the current id is the device's default; after SetLanguage the
    // chosen one wins, although the device still says French.
    EXPECT_EQ(Localization::GetLanguageID(), "FR");
    text.service().SetLanguage("EN");
    EXPECT_EQ(Localization::GetLanguageID(), "EN");
    EXPECT_EQ(Localization::GetLanguageName(), "English");
}

// The language option may name a language the content has no row for (the device's own, say):
// it falls back to the device's default language, then to English, instead of failing.
TEST_F(LocalizationTest, ALanguageWithoutARowFallsBackToTheDefault) {
    struct Case {
        const char* systemLanguage;
        const char* requested;
        const char* used;
    };
    // Korean with KO finds no row for either and ends at EN; French with KO stops one step
    // earlier, at FR. Korean with FR shows that a requested language with a row is used whatever
    // the device says.
    const Case cases[] = {
        {"Korean", "KO", "EN"},
        {"French", "KO", "FR"},
        {"Korean", "FR", "FR"},
        {"Dutch", "", "EN"},
    };
    for (const auto& c : cases) {
        testing::LogCapture log;
        text.harness.engine().device().systemLanguage = c.systemLanguage;
        text.service().SetLanguage(c.requested);
        ASSERT_TRUE(text.LoadUntilReady()) << c.requested;
        EXPECT_EQ(Localization::GetLanguageID(), c.used) << c.systemLanguage << " " << c.requested;
        // The log line is expected exactly when the language used differs from the one requested,
        // so a plain successful choice must stay silent.
        EXPECT_EQ(log.Contains("no TableLanguage row"), std::string(c.requested) != c.used) << c.requested;
    }
    EXPECT_EQ(LT::GetText("HELLO"), "Hello");
}

TEST_F(LocalizationTest, MissingLanguageFallsBackAfterTheTimeOut) {
    testing::LogCapture log;
    text.WriteTexts("Languages/Text_EN", R"(["HELLO", 0, "Hello"])");
    // SetUp has just written this file, so it is removed here, before SetLanguage asks for it. The
    // French style table stays, which is why the log names the text table alone as missing.
    std::filesystem::remove(text.rig.contentDir() / "Languages" / "Text_FR.bytes");
    text.service().SetLanguage("FR");
    for (int i = 0; i < 5; ++i) {
        text.rig.Frame();
        // True means the service still has work to do: these five frames neither finish the load
        // nor reach the time-out.
        EXPECT_TRUE(text.service().CompletionStep());
    }
    text.rig.clock->Advance(Localization::kReadyTimeoutSeconds + 1.0);
    // The clock is now past the limit, so this step reports French and switches to English. It
    // still returns true because the English load has only begun.
    EXPECT_TRUE(text.service().CompletionStep());
    EXPECT_EQ(log.CountContaining("'FR' is not ready"), 1u);
    EXPECT_EQ(log.CountContaining("missing: text table); falling back to 'EN'"), 1u);
    ASSERT_TRUE(text.LoadUntilReady());
    EXPECT_EQ(text.service().language(), "EN");
    EXPECT_EQ(LT::GetText("HELLO"), "Hello");
}

class StyleTest : public LocalizationTest {
protected:
    // The base SetUp must run first, since it writes the files that SetLanguage loads. If the load
    // fails, the fatal assertion keeps gtest from running the test body.
    void SetUp() override {
        LocalizationTest::SetUp();
        text.service().SetLanguage("EN");
        ASSERT_TRUE(text.LoadUntilReady());
    }
    // The size matters to the callers: the label's height limits which style fits.
    GameText& MakeText(engine::Vector2 size) {
        engine::ui::RectTransform& rt = engine::ui::RectTransform::Create("text", nullptr);
        rt.SetSizeDelta(size);
        return rt.gameObject().AddComponent<GameText>();
    }
};

TEST_F(StyleTest, StyleSetsFontSizeAndBestFit) {
    GameText& label = MakeText({200, 40});
    // Style 4 is the bold row of size 20. On this single-line label best fit is switched on with
    // the style's size as its upper bound; the multi-line label below gets its size without best
    // fit.
    label.SetTextStyleId(4);
    text.service().SetTextStyle(label, false);
    EXPECT_EQ(label.fontSize(), 20);
    EXPECT_EQ(label.fontStyle(), engine::ui::FontStyle::Bold);
    EXPECT_EQ(label.font()->name, "Noto-Bold");
    EXPECT_TRUE(label.resizeTextForBestFit());
    EXPECT_EQ(label.resizeTextMaxSize(), 20);

    GameText& wrapping = MakeText({200, 40});
    wrapping.SetMultiLine(true);
    wrapping.SetTextStyleId(3);
    text.service().SetTextStyle(wrapping, false);
    EXPECT_EQ(wrapping.fontSize(), 24);
    EXPECT_FALSE(wrapping.resizeTextForBestFit());

    // An unknown style keeps the size and only picks the font of the component's boldness.
    GameText& unknown = MakeText({200, 40});
    unknown.SetFontSize(13);
    EXPECT_EQ(text.service().SetTextStyle(unknown, 99), 13);
    EXPECT_EQ(unknown.font()->name, "Noto-Regular");
}

TEST_F(StyleTest, NearestAndFittingStyles) {
    // The regular sizes are 18, 24 and 40. 21 lies 3 from both 18 and 24, and the tie goes to the
    // larger, style 3; 20.5 is 2.5 from 18 and 3.5 from 24, so style 2 wins. Boldness is matched
    // before size: 10 in bold gives style 4, the one bold row, though 18 is nearer.
    EXPECT_EQ(Localization::GetNearlyTextStyle(21, false), 3);
    EXPECT_EQ(Localization::GetNearlyTextStyle(20.5f, false), 2);
    EXPECT_EQ(Localization::GetNearlyTextStyle(100, false), 5);
    EXPECT_EQ(Localization::GetNearlyTextStyle(10, true), 4);
    EXPECT_EQ(Localization::GetNearlyTextStyle(10, false), 2);

    GameText& label = MakeText({400, 30});
    label.SetText("fits");
    label.SetFontSize(24);
    label.SetTextStyleId(5);
    // Height 30 limits the fit to 30: the first regular style of at most that size is 2.
    EXPECT_EQ(Localization::GetFitTextStyle(label), 2);
    label.SetText("");
    // With empty text the label's own style 5 comes back, although its size 40 is above the height
    // of 30.
    EXPECT_EQ(Localization::GetFitTextStyle(label), 5);
}

TEST_F(StyleTest, LanguageChangeReappliesStylesToLiveTexts) {
    GameText& label = MakeText({200, 40});
    label.SetTextStyleId(2);
    text.service().SetTextStyle(label, false);
    EXPECT_EQ(label.fontSize(), 18);
    text.service().SetLanguage("FR");
    ASSERT_TRUE(text.LoadUntilReady());
    // False means nothing is left to do. The label was not touched after the switch, yet its size
    // went from 18 to the French 16 through its stored style id.
    EXPECT_FALSE(text.service().CompletionStep());
    EXPECT_EQ(label.fontSize(), 16);
}

}  // namespace
}  // namespace kestrow::app
