// Countdown and percentage texts, range parsing, the quality and currency lookups, colours, and
// the deferred show and hide queue.

#include <gtest/gtest.h>

#include <string>

#include "app/ui/UIColors.h"
#include "app/ui/UIHelperState.h"
#include "app/ui/UIQualityTables.h"
#include "app/ui/UIRanges.h"
#include "app/ui/UIShowQueue.h"
#include "app/ui/UITables.h"
#include "app/ui/UITimeTexts.h"
#include "config/rows/SharedRows.h"
#include "engine/GameObject.h"
#include "framework/log/LogComponent.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::app {
namespace {

using engine::Vector3;

// All in milliseconds, the unit the countdown texts take.
constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;

TEST(UILibrary, CountdownTexts) {
    struct Case {
        std::int64_t ms;
        int slots;
        const char* text;
    };
    // The slots limit how many units are shown, counted from the largest one present. A zero unit
    // is not printed but still uses its slot: a day and a minute in two slots gives "1d", the zero
    // hours having taken the second. With one slot a remainder rounds up, so 2 minutes and 1 ms
    // reads "3m". Anything under a second, zero included, reads "1s".
    for (const Case& c : {
             Case{kDay + kHour + kMinute + kSecond, 2, "1d 1h"},
             Case{kDay + kMinute, 2, "1d"},
             Case{59 * kSecond, 1, "59s"},
             Case{0, 2, "1s"},
             Case{999, 3, "1s"},
             Case{kHour, 4, "1h"},
             // One slot rounds up only when something is left over.
             Case{kDay, 1, "1d"},
             Case{kHour + kMinute + kSecond, 1, "2h"},
             Case{2 * kMinute + 1, 1, "3m"},
         }) {
        EXPECT_EQ(UITimeTexts::GetShowTimeString(c.ms, c.slots), c.text)
            << c.ms << " ms, " << c.slots << " slots";
    }
    // Hours run on past a day instead of wrapping. A started second is cut off, so 1 ms gives
    // "00:00:00", and only exactly zero gives the empty text.
    EXPECT_EQ(UITimeTexts::GetShowTimeHoursString(kHour + 2 * kMinute + 5 * kSecond), "01:02:05");
    EXPECT_EQ(UITimeTexts::GetShowTimeHoursString(100 * kHour), "100:00:00");
    EXPECT_EQ(UITimeTexts::GetShowTimeHoursString(1), "00:00:00");
    EXPECT_EQ(UITimeTexts::GetShowTimeHoursString(0), "");
}

TEST(UILibrary, PercentTexts) {
    struct Case {
        float value;
        const char* text;
    };
    // The smaller the percentage, the more decimals it gets: 0.05 shows three, 0.15 two, 5.5 one
    // and 25 none. The value 0.0999 is 9.99 percent, which rounds up to 10 and must then read
    // "10%", without a trailing ".0".
    for (const Case& c :
         {Case{0.0f, "0%"}, Case{0.0005f, "0.050%"}, Case{0.00005f, "0.005%"}, Case{0.0015f, "0.15%"},
          Case{0.055f, "5.5%"}, Case{0.25f, "25%"}, Case{1.5f, "150%"}, Case{0.1f, "10%"},
          Case{0.0999f, "10%"}, Case{0.00099f, "0.099%"}}) {
        EXPECT_EQ(UITimeTexts::ToPercentStr(c.value), c.text) << c.value;
    }
}

// Keeps each logged line so that a test can count them and read their text. The line arrives as a
// view, so it is copied into a string of its own.
class RecordingLogger : public framework::LogComponent {
public:
    std::vector<std::string> lines;

protected:
    void OnLogException(std::string_view line, bool) override { lines.emplace_back(line); }
};

TEST(UILibrary, RangesKeepTheirSignsAndBadPartsLogOnceAndReadZero) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    auto& logger = engine::GameObject::Create("Logger").AddComponent<RecordingLogger>();
    struct Case {
        const char* text;
        std::pair<int, int> range;
        bool logs;
    };
    // A minus at the start or straight after the separator is a sign: "-7--3" splits into -7 and
    // -3. A single number fills both ends, and the ends are not put in order, as "2--3" shows. In
    // "4-y" the good half is kept and the bad one reads zero. Three parts give {0, 0} without a
    // log line, unlike the empty text.
    for (const Case& c :
         {Case{"3-7", {3, 7}, false}, Case{"5", {5, 5}, false}, Case{"-5", {-5, -5}, false},
          Case{"-7--3", {-7, -3}, false}, Case{"2--3", {2, -3}, false}, Case{"x", {0, 0}, true},
          Case{"4-y", {4, 0}, true}, Case{"1-2-3", {0, 0}, false}, Case{"", {0, 0}, true}}) {
        logger.lines.clear();
        EXPECT_EQ(UIRanges::ParseRangeInt(c.text), c.range) << c.text;
        EXPECT_EQ(logger.lines.size(), c.logs ? 1u : 0u) << c.text;
    }
    logger.lines.clear();
    EXPECT_EQ(UIRanges::ParseRange("-1.5-2.25"), (std::pair<float, float>{-1.5f, 2.25f}));
    ASSERT_EQ(logger.lines.size(), 0u);
    // Only the logged text matters here: it must quote the raw input, so that a bad table value
    // can be found from the log.
    UIRanges::ParseRange("a-1");
    ASSERT_EQ(logger.lines.size(), 1u);
    EXPECT_NE(logger.lines[0].find("Parse Range Error, Check raw value: a-1"), std::string::npos);
}

TEST(UILibrary, QualityTablesFallBackBeyondTheirLength) {
    EXPECT_EQ(UIQualityTables::GetQualityColor(7), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(UIQualityTables::GetQualityColor(2), UIColors::FormatColor("368031"));
    EXPECT_EQ(UIQualityTables::GetQualityBg(9), "quality_bg_default");
    EXPECT_EQ(UIQualityTables::GetNewQualityBg(6), "common_gun_bg_yellow");
    // Both answers are the argument less 11: 12 gives "1" and 17 gives "6".
    EXPECT_EQ(UIQualityTables::GetPlayerHeadIconUIDDefault(12), "1");
    EXPECT_EQ(UIQualityTables::GetPlayerHeadIconUIDDefault(17), "6");
    EXPECT_EQ(UIQualityTables::GetAccessoryTypeIcon(0), "accessory_type_1");
    // Alpha is written last, and channels are rounded rather than cut: 0.5 × 255 = 127.5 becomes
    // 128, which is 80 in hex.
    EXPECT_EQ(UIColors::FormatColorToHexStr({1, 0.5f, 0, 1}, "#"), "#FF8000FF");
}

TEST(UILibrary, CurrencySpritesReadTheirOwnColumns) {
    testing::TableScope tables;
    // Every text in the row is different, so a lookup that reads a neighbouring column fails. Id 4
    // has no row and gives an empty name instead of an error.
    config::TableManager::LoadOneTableByContent<TableCurrency>(tools::WriteTableText(
        R"({"columns": ["id:int", "nameID:string", "descriptionID:string", "image:string", "icon:string",
            "smallIcon:string", "textIcon:string", "quality:int"],
           "rows": [[3, "N", "D", "img", "icon_gold", "small", "text_gold", 2]]})"));
    EXPECT_EQ(UIQualityTables::GetCurrencyIcon(3), "icon_gold");
    EXPECT_EQ(UIQualityTables::GetCurrencyTextIcon(3), "text_gold");
    EXPECT_EQ(UIQualityTables::GetCurrencyTextIcon(4), "");
    EXPECT_EQ(UIQualityTables::GetAvatarIcon(1), "");
}

TEST(UILibrary, NearestNamedColourWithinTheThreshold) {
    testing::TableScope tables;
    config::TableManager::LoadOneTableByContent<config::TableTextColor>(tools::WriteTableText(
        R"({"columns": ["id:int", "desc:string", "name:string", "value:color", "order:float"],
           "rows": [[1, "", "none", "000000", 0], [2, "", "red", "FF0000", 0], [3, "", "dark red", "CC0000", 0]]})"));
    // Red 0.95 is 0.05 away from FF0000 and 0.15 from CC0000, whose red is 0.8, so row 2 wins. Red
    // 0.82 is 0.18 and 0.02 away, so row 3 does.
    EXPECT_EQ(UIColors::GetNearestColorType({0.95f, 0, 0, 1}, 0.1f), 2);
    EXPECT_EQ(UIColors::GetNearestColorType({0.82f, 0, 0, 1}, 0.1f), 3);
    EXPECT_EQ(UIColors::GetNearestColorType({0, 0, 0, 1}, 0.1f), 1);  // far from every named colour
}

TEST(UILibrary, ShowQueueAppliesTheLastWishOfTheFrameOnceAndSkipsDestroyedTransforms) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    engine::GameObject& a = engine::GameObject::Create("A");
    engine::GameObject& gone = engine::GameObject::Create("Gone");
    // Wishes are kept per transform, a later one replacing the earlier. These three calls
    // therefore leave two entries, one for A and one for Gone.
    UIShowQueue::HideTransform(a.transform());
    UIShowQueue::ShowTransform(a.transform());
    UIShowQueue::HideTransform(gone.transform());
    EXPECT_EQ(UIHelperState::instance()->queued(), 2u);
    // Destroyed while its wish is still queued, so the update below meets an entry whose transform
    // no longer exists and has to pass over it.
    engine::Object::DestroyImmediate(&gone);
    EXPECT_EQ(a.transform().localScale(), Vector3::one());  // nothing applied before the late frame
    // Showing sets the scale, one unless another is given, and hiding sets it to zero. This third
    // wish for A replaces the plain show, so A must end at 2 and not at 1.
    UIShowQueue::ShowTransform(a.transform(), Vector3{2, 2, 2});
    UIShowQueue::UpdateShowTransform();
    EXPECT_EQ(a.transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(UIHelperState::instance()->queued(), 0u);
    // Many transforms in one frame each keep their own wish.
    std::vector<engine::GameObject*> many;
    for (int i = 0; i < 300; ++i) {
        many.push_back(&engine::GameObject::Create("M"));
        // Even indices are shown and odd ones hidden. A new object already has scale one, so it is
        // the odd ones that prove a wish was applied, and the even ones that no wish reached the
        // wrong transform.
        UIShowQueue::ShowTransform(many.back()->transform(), i % 2 == 0);
    }
    UIShowQueue::UpdateShowTransform();
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(many[static_cast<std::size_t>(i)]->transform().localScale(),
                  i % 2 == 0 ? Vector3::one() : Vector3::zero());
    }
}

}  // namespace
}  // namespace kestrow::app
