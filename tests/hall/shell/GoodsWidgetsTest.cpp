// The goods cell, its rows, cost entries, level stars and the tip popup with its panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/MessageBoxModule.h"
#include "app/ui/UIColors.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/ItemData.h"
#include "engine/Input.h"
#include "framework/registry/UIMediator.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/TipsPanels.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

using testing::Gain;
using testing::WidgetFixture;

// A subType of -1 makes a row fit any sub type of its type, as a fallback behind an exact match.
constexpr std::string_view kFixColumns =
    R"(["id:int", "fixTag:string", "type:int", "subType:int", "offset:vector2", "scale:float"])";
constexpr std::string_view kApproachColumns =
    R"(["id:int", "bigType:int", "smallType:int", "itemType:int", "approachNameID:string[]"])";

class GoodsWidgetsTest : public ::testing::Test {
protected:
    // Both chests have the same type and quality and differ just in the icon name, so any
    // difference between their cells comes from that name.
    GoodsWidgetsTest() {
        // Chest 40 is a random gun chest of quality 2, chest 41 a gun chest without the mark.
        WidgetFixture::Load<config::TableChest>(data::testing::kChestColumns, R"(
            {"id": 40, "icon": "chest_gun_qn", "image": "chest_gun_big", "type": 2, "quality": 2},
            {"id": 41, "icon": "chest_gun", "image": "chest_gun_big", "type": 2, "quality": 2})");
    }

    // Builds a fresh cell with the parts these tests read. The stars are left unset, so filling a
    // cell must also work without them; the test that needs stars adds them itself.
    GoodsItem& Cell() {
        auto& root = WidgetFixture::Rect("Cell");
        auto& item = root.gameObject().AddComponent<GoodsItem>();
        item.icon = &WidgetFixture::Add<ui::Image>("Icon", &root);
        item.iconBg = &WidgetFixture::Add<ui::Image>("IconBg", &root);
        item.qualityBg = &WidgetFixture::Add<ui::Image>("Quality", &root);
        item.amountText = &WidgetFixture::Add<engine::ui::Text>("Amount", &root);
        item.nameText = &WidgetFixture::Add<engine::ui::Text>("Name", &root);
        return item;
    }

    // Goes through the factory, so the kind decides which goods class comes out, or a plain one
    // for a kind without a class.
    static data::GoodsPtr Make(int kind, int id, std::int64_t amount) {
        return data::GoodsFactory::Create(Gain(kind, id, amount));
    }

    WidgetFixture fx;
};

TEST_F(GoodsWidgetsTest, StarsLightTheLevelAndFillUpToTheMaximum) {
    struct Row {
        int level, maxLevel, gold, empty;
    };
    // The level is not cut to the maximum: 7 of 5 gives seven gold stars and no empty one. A level
    // below zero counts as none, so -2 of 0 gives an empty list.
    for (const Row& row : {Row{3, 5, 3, 2}, Row{7, 5, 7, 0}, Row{-2, 0, 0, 0}, Row{0, 4, 0, 4}}) {
        SCOPED_TRACE(::testing::Message() << row.level << "/" << row.maxLevel);
        const auto sprites = LevelStarPanel::StarSprites(row.level, row.maxLevel);
        EXPECT_EQ(std::count(sprites.begin(), sprites.end(), "icon_star_gold"), row.gold);
        EXPECT_EQ(std::count(sprites.begin(), sprites.end(), "icon_star_empty"), row.empty);
        // Gold first.
        EXPECT_TRUE(std::is_partitioned(sprites.begin(), sprites.end(),
                                        [](std::string_view s) { return s == "icon_star_gold"; }));
    }
    // An absurd count is cut, with a log line, instead of making a million cells.
    EXPECT_EQ(LevelStarPanel::StarSprites(1'000'000, 5).size(),
              static_cast<std::size_t>(GoodsItem::kMaxStars));
    // One line in total: the ordinary rows above, even the level over its maximum and the negative
    // one, must not log.
    EXPECT_EQ(fx.log().CountContaining("LevelStarPanel"), 1u);
}

TEST_F(GoodsWidgetsTest, TheFixRowOfTheExactSubTypeWinsOverTheAnyRow) {
    WidgetFixture::Load<config::TableUIItemFix>(kFixColumns, R"(
        [1, "shop", 4, -1, [1, 1], 0.5], [2, "shop", 4, 2, [10, 20], 2.0], [3, "mail", 4, 2, [7, 7], 3.0])");
    struct Row {
        std::string_view tag;
        int subType;
        int id;  // 0: none
    };
    // For "shop" with sub type 2 both rows 1 and 2 fit, and the exact row 2 wins although it comes
    // later. Sub type 5 falls back to row 1. "mail" has no fallback row, so its sub type 5 finds
    // nothing, as does the unknown tag "bag".
    for (const Row& row :
         {Row{"shop", 2, 2}, Row{"shop", 5, 1}, Row{"mail", 2, 3}, Row{"mail", 5, 0}, Row{"bag", 2, 0}}) {
        SCOPED_TRACE(::testing::Message() << row.tag << " " << row.subType);
        const auto found = GoodsItem::FindFixRow(row.tag, 4, row.subType);
        EXPECT_EQ(found ? found->id : 0, row.id);
    }
}

TEST_F(GoodsWidgetsTest, ARandomGunChestGetsItsOffsetBackgroundAndGradient) {
    WidgetFixture::Load<config::TableUIItemFix>(kFixColumns, R"([2, "shop", 4, 2, [10, 20], 2.0])");
    GoodsItem& marked = Cell();
    marked.fixTag = "shop";
    // The icon lands at 10 + 2 x -5 = 0 in x and 20 + 2 x -5 = 10 in y. The background takes the
    // row's offset as it is.
    marked.SetData(Make(4, 40, 1));
    // offset + scale x (-5, -5); the background at the offset; both at twice their size.
    EXPECT_EQ(marked.icon->transform().localPosition(), engine::Vector3(0, 10, 0));
    EXPECT_EQ(marked.iconBg->transform().localPosition(), engine::Vector3(10, 20, 0));
    EXPECT_FLOAT_EQ(marked.icon->nativeSizeRate, 2.0f);
    // The q2 at the end follows the chest's quality, 2.
    EXPECT_EQ(WidgetFixture::Sprite(marked.iconBg.Get()), "icon_chest_random_gun_bg_q2");
    EXPECT_TRUE(marked.iconBg->gameObject().activeSelf());
    auto* gradient = marked.icon->GetComponent<ui::Gradient>();
    // Must be an ASSERT, because the pointer is used right below and again after the cell is
    // refilled.
    ASSERT_NE(gradient, nullptr);
    EXPECT_TRUE(gradient->enabled());

    // A gun chest without the mark: no background, the gradient off, no extra offset; the same
    // cell reused loses what the first goods gave it.
    marked.SetData(Make(4, 41, 1));
    // Still moved by the row's offset, since the tag is set, but without the extra (-5, -5) of the
    // random chest.
    EXPECT_EQ(marked.icon->transform().localPosition(), engine::Vector3(10, 20, 0));
    EXPECT_FALSE(marked.iconBg->gameObject().activeSelf());
    // The gradient is switched off and not removed, so the pointer taken above is still good and a
    // later random chest can switch it on again.
    EXPECT_FALSE(gradient->enabled());

    // Without a tag the icon keeps the template's placement.
    GoodsItem& plain = Cell();
    plain.icon->transform().SetLocalPosition({3, 4, 0});
    plain.SetData(Make(4, 40, 1));
    EXPECT_EQ(plain.icon->transform().localPosition(), engine::Vector3(3, 4, 0));
}

TEST_F(GoodsWidgetsTest, TheAmountReadsByStyle) {
    fx.purse().amounts[app::CurrencyType::FUND] = 900;
    struct Row {
        GoodsItem::TextStyle style;
        int kind, id;
        std::int64_t amount;
        std::string_view shown;
    };
    // Fund 1 with AmountAndOwn shows just the 900 owned, while item 7 shows the 3 of the goods and
    // the 0 owned. The last row reads "+40" although its style asks for an x, so its kind
    // overrides the style.
    for (const Row& row : {Row{GoodsItem::TextStyle::Amount, 2, 1, 50, "50"},
                           Row{GoodsItem::TextStyle::X_Amount, 2, 1, 50, "x50"},
                           Row{GoodsItem::TextStyle::AmountAndOwn, 2, 1, 50, "900"},
                           Row{GoodsItem::TextStyle::AmountAndOwn, 1, 7, 3, "3/0"},
                           Row{GoodsItem::TextStyle::X_Amount, 8, 5, 40, "+40"}}) {
        SCOPED_TRACE(row.shown);
        GoodsItem& cell = Cell();
        cell.amountStyle = row.style;
        cell.SetData(Make(row.kind, row.id, row.amount));
        EXPECT_EQ(cell.amountText->text(), row.shown);
    }
}

TEST_F(GoodsWidgetsTest, BadGoodsGiveANeutralCellAndOneLine) {
    GoodsItem& cell = Cell();
    auto& stars = WidgetFixture::Add<ui::UIRepeat>("Stars", cell.GetComponent<engine::ui::RectTransform>());
    cell.stars = &stars;
    auto goods = Make(6, 1, 1);  // a kind without a class: a plain goods
    // Far more stars than a cell may show. The expected result is no star at all and one log line,
    // not a row cut to the limit.
    goods->stage(500);
    cell.SetData(goods);
    EXPECT_EQ(stars.repeatCount(), 0);
    EXPECT_EQ(fx.log().CountContaining("GoodsItem: goods 1 is of no known kind"), 1u);
    EXPECT_EQ(fx.log().CountContaining("GoodsItem: goods 1 has 500 stars"), 1u);
}

TEST_F(GoodsWidgetsTest, AFundCostShowsThePlainNeedWithTheOrangeGlow) {
    fx.purse().amounts[app::CurrencyType::DIAMOND] = 30;
    auto& root = WidgetFixture::Rect("Cost");
    auto& cost = root.gameObject().AddComponent<CostItem>();
    cost.text = &WidgetFixture::Add<engine::ui::Text>("Text", &root);
    cost.glowBg = &WidgetFixture::Add<ui::Image>("Glow", &root);
    // The goods live only until the end of this statement, so the item must have written its text
    // by then or hold what it needs itself.
    cost.SetData(*Make(2, 1, 120));
    EXPECT_EQ(cost.text->text(), "120");
    EXPECT_EQ(cost.glowBg->color(), app::UIColors::FormatColor("ffa200"));
    // Currency 2 is owned in part, 30 of 50, so the long form appears with the owned amount first
    // and the need after the slash.
    cost.SetData(*Make(2, 2, 50));
    EXPECT_EQ(cost.text->text(),
              "<size=38><color=#e4f9fe>30</color></size><size=32><color=#97afc2>/50</color></size>");
    EXPECT_EQ(cost.glowBg->color(), app::UIColors::FormatColor("46bffe"));
    // The small form drops the owned amount and the markup, leaving the need alone.
    cost.isSmall = true;
    cost.SetData(*Make(2, 2, 50));
    EXPECT_EQ(cost.text->text(), "50");
}

TEST_F(GoodsWidgetsTest, AGroupReusesItsCellsAndHidesTheSurplus) {
    auto& root = WidgetFixture::Rect("Row");
    auto& group = root.gameObject().AddComponent<GoodsItemGroup>();
    auto& templ = Cell();
    // The template sits under the group's own root, as it would in a laid-out screen.
    templ.transform().SetParent(&root.transform());
    group.itemTemplate = &templ;
    const data::GoodsDataCollection three =
        WidgetFixture::Goods({Gain(2, 1, 10), Gain(2, 2, 20), Gain(1, 7, 3)});
    group.SetData(&three);
    ASSERT_EQ(group.goodsItems().size(), 3u);
    // No amountStyle was set on the template, so the x in front comes from the default style.
    EXPECT_EQ(group.goodsItems()[1]->amountText->text(), "x20");
    const data::GoodsDataCollection one = WidgetFixture::Goods({Gain(2, 2, 5)});
    group.SetData(&one);
    // The list of cells does not shrink: the first cell is refilled, from x10 to x5, and the other
    // two are only made inactive, ready for a longer list. Code that walks goodsItems() must
    // therefore look at the active flag.
    ASSERT_EQ(group.goodsItems().size(), 3u);
    EXPECT_EQ(group.goodsItems()[0]->amountText->text(), "x5");
    EXPECT_FALSE(group.goodsItems()[1]->gameObject().activeSelf());
    EXPECT_FALSE(group.goodsItems()[2]->gameObject().activeSelf());
}

TEST_F(GoodsWidgetsTest, AMessageBoxListsItsGainsThroughTheGoodsRowOnItsGainsGroup) {
    auto& box = WidgetFixture::Add<app::MessageBox>("Box");
    auto& groupRect = WidgetFixture::Rect("Gains", box.GetComponent<engine::ui::RectTransform>());
    auto& group = groupRect.gameObject().AddComponent<GoodsItemGroup>();
    auto& templ = Cell();
    templ.transform().SetParent(&groupRect.transform());
    group.itemTemplate = &templ;
    // The box is given just the game object, so it has to find the goods row component on it by
    // itself.
    box.gainsGroup = &groupRect.gameObject();
    const std::vector<message::GainModel> gains{Gain(2, 1, 10), Gain(2, 2, 20)};
    box.SetGains(gains);
    EXPECT_TRUE(groupRect.gameObject().activeSelf());
    ASSERT_EQ(group.goodsItems().size(), 2u);
    EXPECT_EQ(group.goodsItems()[1]->amountText->text(), "x20");
    // An empty list hides the whole group, so the box keeps no empty row from an earlier use.
    box.SetGains({});
    EXPECT_FALSE(groupRect.gameObject().activeSelf());
}

TEST_F(GoodsWidgetsTest, TheWhereToObtainLineJoinsTheRowTextsInOrder) {
    // Item 7 (a normal material, type 3): the exact row wins over the type rows; item 8 (a
    // consumable) falls through to the first row of its goods type.
    WidgetFixture::Load<config::TableGoodsApproach>(kApproachColumns, R"(
        [1, 1, 0, 3, ["SHOP", "CHEST"]], [2, 1, 7, 3, ["MISSION", "SHOP", "BONUS"]], [3, 2, 1, 0, []],
        [4, 4, 0, 0, ["X"]])");
    struct Row {
        int kind, id;
        std::string_view line;
    };
    // A lone "." means that a row was found but lists no texts, as row 3 does. Kind 11 has no row
    // at all, so it gives an empty line without the full stop.
    for (const Row& row : {Row{1, 7, "MISSION, SHOP, BONUS."}, Row{1, 8, "SHOP, CHEST."}, Row{2, 1, "."},
                           Row{2, 2, "."}, Row{11, 3, ""}}) {
        SCOPED_TRACE(row.line);
        const data::GoodsPtr goods = Make(row.kind, row.id, 1);
        // The pointer may be null when no row fits, and ApproachText() turns that into the empty
        // line.
        EXPECT_EQ(TipsPanelGoodsBase::ApproachText(TipsPanelGoodsBase::GetApproach(*goods).get()), row.line);
    }
}

// A tip panel that records what it was given.
class RecordingPanel final : public engine::Cloneable<RecordingPanel>, public data::ITipsPanel {
public:
    void ShowGoods(const data::GoodsPtr& goods) override { shown = goods; }
    // A text without a title is recorded with "-" in its place, so it cannot be confused with a
    // tip whose title is empty.
    void ShowText(std::string_view title, std::string_view content, bool hasTitle) override {
        text = std::string(hasTitle ? title : "-") + "|" + std::string(content);
    }
    data::GoodsPtr shown;
    std::string text;
};

class TipsTest : public GoodsWidgetsTest {
protected:
    TipsTest() {
        auto& root = WidgetFixture::Rect("Tips");
        root.SetSizeDelta({600, 300});
        tips = &root.gameObject().AddComponent<ui::Tips>();
        panel = &WidgetFixture::Add<RecordingPanel>("Panel", &root);
        // One recorder fills all three slots, so what a tip shows can be read in one place. It
        // cannot tell which slot was chosen; the PanelFor test covers that choice.
        tips->goodsPanel = panel;
        tips->normalPanel = panel;
        tips->chestPanel = panel;
    }
    // The touch is queued on the input, so a test runs a step after it before the tip can see the
    // finger.
    void Press(engine::Vector2 at) { fx.engine().input().TouchDown(0, at); }
    void Release(engine::Vector2 at) { fx.engine().input().TouchUp(0, at); }
    engine::Vector2 At() const { return tips->GetComponent<engine::ui::RectTransform>()->anchoredPosition(); }

    ui::Tips* tips = nullptr;
    RecordingPanel* panel = nullptr;
};

TEST_F(TipsTest, ATipOpensBesideTheFingerOnTheSideAwayFromTheEdge) {
    EXPECT_FALSE(tips->gameObject().activeSelf());  // hidden when made
    const float w = app::UIConfig::baseWidth();
    struct Row {
        float x;
        bool text;
        float dx;
    };
    // Past the middle of the width a tip goes 280 to the left, otherwise 280 to the right, and the
    // exact middle still counts as right. A text tip stays centred on the finger, and all of them
    // are raised by 60.
    for (const Row& row :
         {Row{1500, false, -280}, Row{500, false, 280}, Row{1500, true, 0}, Row{w / 2, false, 280}}) {
        SCOPED_TRACE(row.x);
        const engine::Vector2 touch(row.x, 300);
        EXPECT_EQ(ui::Tips::Placement(touch, row.text ? ui::Tips::Panel::Normal : ui::Tips::Panel::Gun),
                  touch + engine::Vector2(row.dx, 60));
    }
}

TEST_F(TipsTest, GoodsPickTheirPanelByKind) {
    struct Row {
        int kind, id;
        ui::Tips::Panel panel;
    };
    // Items 12 and 7 are of the same kind and yet get different panels, so the kind alone does not
    // decide: the item itself is looked at too.
    for (const Row& row : {Row{4, 40, ui::Tips::Panel::Chest}, Row{1, 12, ui::Tips::Panel::GunPartFragment},
                           Row{1, 7, ui::Tips::Panel::Goods}, Row{2, 1, ui::Tips::Panel::Goods}}) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(ui::Tips::PanelFor(*Make(row.kind, row.id, 1)), row.panel);
    }
}

TEST_F(TipsTest, TheTipFollowsTheFingerAndClosesWhenItLiftsOrAModuleOpens) {
    Press({100, 100});
    // Without this step the finger would not be down yet when the tip is shown and placed.
    fx.engine().Step();
    const data::GoodsPtr goods = Make(2, 1, 10);
    tips->Show(goods);
    EXPECT_TRUE(tips->isShow());
    EXPECT_TRUE(tips->gameObject().activeSelf());
    EXPECT_EQ(panel->shown, goods);
    // The touch is converted to the virtual screen first and the offset is added after that, so
    // 280 and 60 are virtual units. The finger is on the left side, hence the plus.
    EXPECT_EQ(At(),
              app::UIScreenSpace::FormatToVirtual(engine::Vector2(100, 100)) + engine::Vector2(280, 60));

    // Lifted while it fades in: it fades out at once and is put away when that ends.
    Release({100, 100});
    fx.engine().StepFrames(2);
    // isShow() turns false as soon as closing begins, while the object stays active until the fade
    // has ended; the two differ in between.
    EXPECT_FALSE(tips->isShow());
    EXPECT_TRUE(tips->gameObject().activeSelf());
    fx.engine().StepSeconds(0.2);
    EXPECT_FALSE(tips->gameObject().activeSelf());

    Press({100, 100});
    fx.engine().Step();
    tips->Show("TIP_TITLE", "TIP_TEXT");
    EXPECT_EQ(panel->text, "TIP_TITLE|TIP_TEXT");
    // The finger is still down here, so it is the module event alone that closes the tip.
    fx.bus().SendT<std::string>(framework::ModuleEvent::Open, std::string("Shop"));
    EXPECT_FALSE(tips->isShow());
    // A tip that was just closed can be shown again at once, here in the form without a title.
    tips->Show("TIP_TEXT");
    EXPECT_EQ(panel->text, "-|TIP_TEXT");
    tips->Show(data::GoodsPtr());  // nothing to show: the text tip stays
    EXPECT_EQ(panel->text, "-|TIP_TEXT");
}

}  // namespace
}  // namespace kestrow::hall
