// Property rows, their number formats, the panels and the upgrade title bar.
#include <gtest/gtest.h>

#include <string>

#include "app/ui/UIColors.h"
#include "config/rows/SharedRows.h"
#include "hall/shell/PropertyPanels.h"
#include "tests/hall/shell/WidgetFixture.h"

namespace kestrow::hall {
namespace {

using testing::WidgetFixture;

// The order here fixes the meaning of the eight values in each row below, so a new column has to
// be added in both places.
constexpr std::string_view kPropertyColumns =
    R"(["id:int", "relatedID:int", "nameID:string", "icon:string", "calculateMode:int", "displayStyle:int",
        "progressBar:bool", "progressBarMaxValue:float"])";

// Loads the property table once per test; the rows and panels are built by the tests themselves,
// with only the parts each of them needs.
class PropertyPanelsTest : public ::testing::Test {
protected:
    PropertyPanelsTest() {
        // 1 attack (integer, a bar of 100), 5 crit (percentage), 6 crit damage, 19 hit, 24 one-shot
        // bullets (integer), 13 fire rate (ceil, bar without maximum).
        WidgetFixture::Load<config::TableProperty>(kPropertyColumns, R"(
            [1, 0, "PROP_ATTACK", "icon_attack", 0, 2, true, 100], [5, 0, "PROP_CRIT", "icon_crit", 0, 3, false, 0],
            [6, 0, "PROP_CRITDMG", "", 0, 3, false, 0], [19, 0, "PROP_HIT", "", 0, 1, false, 0],
            [24, 0, "PROP_BULLETS", "", 0, 2, false, 0], [13, 0, "PROP_RATE", "", 0, 6, true, 0])");
    }

    // Makes a row without sliders, as the text tests need none. Each call builds a new object and
    // points radio at the marks of that newest row, so an earlier row can no longer be checked
    // through it.
    PropertyItem& MakeRow() {
        auto& root = WidgetFixture::Rect("Property");
        auto& item = root.gameObject().AddComponent<PropertyItem>();
        item.title = &WidgetFixture::Add<engine::ui::Text>("Title", &root);
        item.value = &WidgetFixture::Add<engine::ui::Text>("Value", &root);
        item.incr = &WidgetFixture::Add<engine::ui::Text>("Incr", &root);
        item.decr = &WidgetFixture::Add<engine::ui::Text>("Decr", &root);
        radio = &WidgetFixture::Add<ui::RadioObjects>("Marks", &root);
        item.incrOrDecrRadio = radio;
        return item;
    }

    WidgetFixture fx;
    // Null until MakeRow() has run.
    ui::RadioObjects* radio = nullptr;
};

TEST_F(PropertyPanelsTest, FloatValuesKeepTheirSignificantDigits) {
    struct Row {
        float v;
        std::string_view shown;
    };
    // Below ten the value is rounded to two significant digits, so 0.1234 reads 0.12 and 9.99
    // becomes 10. From ten on the fraction is cut and not rounded, so 12.7 reads 12.
    for (const Row& row :
         {Row{0.05f, "0.05"}, Row{0.5f, "0.5"}, Row{2.0f, "2"}, Row{9.99f, "10"}, Row{12.7f, "12"},
          Row{0.0f, "0"}, Row{-0.25f, "-0.25"}, Row{0.1234f, "0.12"}, Row{150.0f, "150"}}) {
        SCOPED_TRACE(row.v);
        EXPECT_EQ(PropertyItem::GetDisplayFloatValue(row.v), row.shown);
    }
    using S = PropertyItem::Style;
    // A percentage takes the digits of the fraction it shows: 0.155 reads 15.5, not 15.
    EXPECT_EQ(PropertyItem::GetDisplayValue(S::Percentage, 0.155f), "15.5%");
    EXPECT_EQ(PropertyItem::GetDisplayValue(S::Percentage, 1.5f), "150%");
    EXPECT_EQ(PropertyItem::GetDisplayValue(S::Percentage, 0.0125f), "1.25%");
    // The arguments are the old value and the new one: 3 to 5 gives +2, the reverse gives -2, and
    // no change gives 0 without a sign.
    EXPECT_EQ(PropertyItem::GetDisplayIncrValue(S::Auto, 3, 5), "+2");
    EXPECT_EQ(PropertyItem::GetDisplayIncrValue(S::Auto, 5, 3), "-2");
    EXPECT_EQ(PropertyItem::GetDisplayIncrValue(S::Auto, 5, 5), "0");
}

// The change is judged on the shown numbers, not the raw ones. Crit from 0.1 to 0.15 reads 10%
// with +5% marked up, while attack from 3.7 to 3.2 reads 3 on both sides and so gets no mark.
TEST_F(PropertyPanelsTest, ARowShowsTheValueBeforeTheChangeAndMarksItsDirection) {
    struct Row {
        int type;
        float from, to, max;
        std::string_view value, change;
        int mark;  // -1 none, 0 up, 1 down
    };
    for (const Row& row :
         {Row{5, 0.1f, 0.15f, 0, "10%", "+5%", 0}, Row{1, 3.7f, 3.2f, 0, "3", "", -1},  // both cut to 3
          Row{13, 0.2f, 0.2f, 0, "1", "", -1},                                          // rounded up
          Row{1, 50, 30, 100, "50", "-20", 1}}) {
        SCOPED_TRACE(row.value);
        PropertyItem& item = MakeRow();
        item.SetData(static_cast<data::PropertyType>(row.type), row.from, row.to, row.max);
        EXPECT_EQ(item.value->text(), row.value);
        EXPECT_EQ(radio->index(), row.mark);
        // The change text goes into a different label for each direction. With mark -1 neither
        // label is checked, so the empty change in those rows is only a filler.
        if (row.mark == 0) {
            EXPECT_EQ(item.incr->text(), row.change);
        } else if (row.mark == 1) {
            EXPECT_EQ(item.decr->text(), row.change);
        }
    }
}

// The base bar takes the smaller of the two values whichever way the change goes, and the second
// bar reaches to the larger one. For 20 and 60 of 100 that is 0.2 and 0.6, the end point and not
// the difference of 0.4.
TEST_F(PropertyPanelsTest, BarsShowTheLowerValueAndTheSpanAboveIt) {
    PropertyItem& item = MakeRow();
    auto& parent = *item.GetComponent<engine::ui::RectTransform>();
    auto& base = WidgetFixture::Slider("Base", &parent);
    auto& up = WidgetFixture::Slider("Up", &parent);
    auto& down = WidgetFixture::Slider("Down", &parent);
    item.simpleSlider = &base;
    item.incrSlider = &up;
    item.decrSlider = &down;
    item.SetData(data::PropertyType::Attack, 20, 60, 100);
    EXPECT_FLOAT_EQ(base.value(), 0.2f);
    EXPECT_FLOAT_EQ(up.value(), 0.6f);
    // The same numbers reversed: the base stays at 0.2 and the 0.6 moves to the bar for decreases.
    item.SetData(data::PropertyType::Attack, 60, 20, 100);
    EXPECT_FLOAT_EQ(base.value(), 0.2f);
    EXPECT_FLOAT_EQ(down.value(), 0.6f);
    // The table gives attack a maximum of 100, yet a 0 passed here is not replaced by it;
    // otherwise the base would read 0.2 again.
    item.SetData(data::PropertyType::Attack, 20, 60, 0);  // no maximum: empty bars
    EXPECT_FLOAT_EQ(base.value(), 0.0f);
}

TEST_F(PropertyPanelsTest, TheGunPanelLeavesOutCritAndHitAndOneBulletShots) {
    auto& root = WidgetFixture::Rect("Panel");
    auto& panel = root.gameObject().AddComponent<PropertyPanelSimple>();
    auto& grid = WidgetFixture::Add<ui::GridLayoutGroup>("Grid", &root);
    auto& templ = WidgetFixture::Add<PropertyItem>("Row", grid.GetComponent<engine::ui::RectTransform>());
    // Only the title is set on the template, since the titles are all that this test compares.
    templ.title =
        &WidgetFixture::Add<engine::ui::Text>("Title", templ.GetComponent<engine::ui::RectTransform>());
    grid.itemTemplate = &templ;
    panel.properties = &grid;
    // Inactive rows are skipped, so the list holds what the panel really displays, in grid order.
    const auto shownTitles = [&] {
        std::vector<std::string> titles;
        for (const auto& item : *grid.items<PropertyItem>()) {
            if (item->gameObject().activeSelf()) {
                titles.push_back(item->title->text());
            }
        }
        return titles;
    };
    data::PropertyCollectionData set;
    for (const auto& [type, value] :
         std::vector<std::pair<int, float>>{{1, 50}, {5, 0.1f}, {6, 1.5f}, {19, 0.9f}, {24, 1}}) {
        set.Add(type, value);
    }
    // Types 5, 6 and 19 are dropped whatever their value. Type 24 is dropped because its value is
    // 1, and the second set shows that it stays with 2.
    panel.SetDataForGun(&set);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"PROP_ATTACK"});
    data::PropertyCollectionData twoBullets;
    twoBullets.Add(1, 50);
    twoBullets.Add(24, 2);
    panel.SetDataForGun(&twoBullets);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"PROP_ATTACK", "PROP_BULLETS"}));
    // The plain call filters nothing, so all five properties of the first set appear, including
    // those the gun panel left out.
    panel.SetData(&set);
    EXPECT_EQ(shownTitles().size(), 5u);
    panel.SetData(nullptr);  // ignored
    // The five rows of the call before must survive a null set; the panel is neither emptied nor
    // rebuilt.
    EXPECT_EQ(shownTitles().size(), 5u);
}

TEST_F(PropertyPanelsTest, TheUpgradeBarColoursTheCostAndSwapsItsTags) {
    // The text is split at the slash: the part before it gets one colour, and the slash goes with
    // the rest into the other. Without a slash there is no second part and no empty colour tag.
    EXPECT_EQ(UpgradePanelTop::CostText("120/300"),
              "<color=#FFAA02FF>120</color><color=#92611EFF>/300</color>");
    EXPECT_EQ(UpgradePanelTop::CostText("120"), "<color=#FFAA02FF>120</color>");

    auto& root = WidgetFixture::Rect("Top");
    auto& top = root.gameObject().AddComponent<UpgradePanelTop>();
    top.title = &WidgetFixture::Add<engine::ui::Text>("Title", &root);
    top.cost = &WidgetFixture::Add<engine::ui::Text>("Cost", &root);
    top.maxTag = &WidgetFixture::Rect("Max", &root).gameObject();
    top.upgradeTag = &WidgetFixture::Rect("Up", &root).gameObject();
    top.checkTag = &WidgetFixture::Rect("Check", &root).gameObject();
    top.SetData("LEVEL", "Gun", "120/300", "icon_fund", true, false);
    EXPECT_EQ(top.cost->text(), UpgradePanelTop::CostText("120/300"));
    EXPECT_TRUE(top.cost->gameObject().activeSelf());
    EXPECT_FALSE(top.maxTag->activeSelf());
    EXPECT_TRUE(top.upgradeTag->activeSelf());
    EXPECT_FALSE(top.checkTag->activeSelf());
    EXPECT_EQ(top.title->color(), app::UIColors::FormatColor("FFD402FF"));
    // The same bar is used again, so every state left by the first call has to be undone. The cost
    // and both flags change together here, so the checks fix the combined result and not which
    // argument drives which tag.
    top.SetData("LEVEL", "Gun", "", "", false, true);
    EXPECT_FALSE(top.cost->gameObject().activeSelf());
    EXPECT_TRUE(top.maxTag->activeSelf());
    EXPECT_TRUE(top.checkTag->activeSelf());
    EXPECT_EQ(top.title->color(), app::UIColors::FormatColor("5CF5FFFF"));
}

}  // namespace
}  // namespace kestrow::hall
