// The head bar's fill, highlight and damage items, and the top panel's hit-point cells, on the
// local player's data in the aim world.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/hud/HeadBar.h"
#include "battle/hud/TopPanelModule.h"
#include "battle/session/BattleInfoProxy.h"
#include "config/constants/UIConfigExt.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/BattleTimeData.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/hud/StatusHudFixture.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::battle::testing {
namespace {

// Fixture for head bars that are built by hand instead of loaded from a template. A test makes a
// bar for a player id, changes that player's data or calls OnHit, and runs Frame, after which the
// bar's items, highlight and fill can be read. Hits are only judged after a frame, because the bar
// gathers them and turns them into items when it updates.
class HeadBarTest : public StatusHudFixture {
protected:
    // Expected item widths and positions are fractions of this, so a quarter of the hit points is
    // 50 units.
    static constexpr float kWidth = 200;

    // A bar of `kWidth` with a fill image and one damage item on the template, for player `guid`.
    HeadBar& MakeBar(std::int64_t guid) {
        engine::GameObject& object = Node("Bar");
        engine::GameObject& fill = Node("Fill", &RectOf(object));
        auto& image = fill.AddComponent<engine::ui::Image>();
        fill.SetActive(true);
        engine::GameObject& root = Node("Items", &RectOf(object));
        root.SetActive(true);
        engine::GameObject& item = Node("Item", &RectOf(root));
        auto& templ = item.AddComponent<HpBarDamageItem>();
        auto& bar = object.AddComponent<HeadBar>();
        bar.fillImage = &image;
        bar.itemRoot = &root.transform();
        bar.damageItemTemplete = &templ;
        bar.barWidth = kWidth;
        bar.minHeight = 10;
        // The owner and all references are set before the object is switched on at the end, so the
        // bar is complete when it first becomes active.
        bar.SetBelongPlayer(guid);
        object.SetActive(true);
        return bar;
    }
    // The items that have started to play or wait to, in list order.
    static std::vector<HpBarDamageItem*> Started(const HeadBar& bar) {
        // The pointers are borrowed from the bar and the order is that of its list, not of
        // starting. The two agree until the ring wraps: a fresh bar begins at index 1, so three
        // items sit at 1, 2 and 3, but a fifth would sit at 0 and come first here.
        std::vector<HpBarDamageItem*> started;
        for (const auto& handle : bar.damageItems()) {
            // Both conditions are needed: an item that waits for its delay has a play count of 0
            // but is already in use.
            if (handle->playCount() > 0 || handle->isDelayShow()) {
                started.push_back(handle.Get());
            }
        }
        return started;
    }
    static float Width(HpBarDamageItem& item) { return RectOf(item.gameObject()).sizeDelta().x; }
};

TEST_F(HeadBarTest, TheHitsOfOneFrameMakeOneDamageItemAndOneHighlight) {
    HeadBar& bar = MakeBar(GunRig::kMainID);
    ASSERT_EQ(bar.damageItems().size(), 5u) << "one item on the template, the bar makes the rest";
    // One frame passes before the loss, so the bar has been updated at the old hit points and has
    // a fill to fall from.
    Frame();
    own().SetHp(75);
    // The two hits add up to the 25 points lost above. Two separate items would be 20 and 30 units
    // wide, while the single expected one is 0.25 * 200 = 50.
    bar.OnHit(10);
    bar.OnHit(15);
    Frame();
    const auto started = Started(bar);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], bar.damageItems()[1].Get()) << "the items advance before use";
    EXPECT_FLOAT_EQ(Width(*started[0]), 0.25f * kWidth);
    // The item covers the lost span, from the new fill toward the old one.
    EXPECT_FLOAT_EQ(RectOf(started[0]->gameObject()).anchoredPosition().x, kWidth * (0.125f + 0.75f));
    EXPECT_EQ(started[0]->playCount(), 1);
    EXPECT_GT(bar.showHighCD(), 0.0f);
    EXPECT_FLOAT_EQ(bar.fillValue(), 0.75f);
}

TEST_F(HeadBarTest, AHitOfMoreThanTheBarShowsWholeBarsOneHundredthOfASecondApart) {
    data::PlayerData& enemy = world.gunRig.players->CreateAndGetPlayerData(9);
    // The enemy is flagged alive although its hit points are 0, so this test depends on the size
    // of the hit and not on the rule for dead players.
    enemy.SetIsAlive(true);
    enemy.SetMaxHP(100);
    enemy.SetHp(0);
    HeadBar& bar = MakeBar(9);
    Frame();
    // 250 points on a maximum of 100 are two and a half bars, hence two items of the full 200
    // units and a last one of 100.
    bar.OnHit(250);
    // The step is shorter than the 0.01 s between items, so the second and third are still waiting
    // when they are looked at. Their delays are expected undiminished, so the frame that hands
    // them out must not count them down as well.
    Frame(0.001);
    const auto started = Started(bar);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_FLOAT_EQ(Width(*started[0]), kWidth);
    EXPECT_FLOAT_EQ(Width(*started[1]), kWidth);
    EXPECT_FLOAT_EQ(Width(*started[2]), 0.5f * kWidth);
    EXPECT_EQ(started[0]->playCount(), 1) << "the first starts at once";
    EXPECT_NEAR(started[1]->delayCoolDown(), 0.01f, 1e-6f);
    EXPECT_NEAR(started[2]->delayCoolDown(), 0.02f, 1e-6f);
    // 0.03 s is longer than the last delay of 0.02 s, so the third item has to play within this
    // one frame.
    Frame(0.03);
    EXPECT_EQ(started[2]->playCount(), 1);
}

TEST_F(HeadBarTest, NoDamageItemsForADeadMainPlayerAZeroMaximumOrBrokenValues) {
    data::PlayerData& enemy = world.gunRig.players->CreateAndGetPlayerData(9);
    enemy.SetIsAlive(true);
    // 50 points of a maximum of 0 would divide to infinity; the percentage has to read 0 instead.
    enemy.SetMaxHP(0);
    enemy.SetHp(50);
    HeadBar& zeroMax = MakeBar(9);
    HeadBar& own7 = MakeBar(GunRig::kMainID);
    Frame();
    EXPECT_FLOAT_EQ(zeroMax.GetPercent(), 0.0f);
    zeroMax.OnHit(20);
    // Neither value may reach the sum of the frame's hits, where it would spoil every finite hit
    // added to it. The highlight is checked too, since it can start without any item.
    own7.OnHit(std::numeric_limits<float>::quiet_NaN());
    own7.OnHit(std::numeric_limits<float>::infinity());
    Frame();
    EXPECT_TRUE(Started(zeroMax).empty());
    EXPECT_TRUE(Started(own7).empty());
    EXPECT_FLOAT_EQ(own7.showHighCD(), 0.0f) << "a value that is not finite is no hit";

    // A huge hit shows at most one round of the items, not one per whole bar.
    own().SetHp(1);
    // The value is still a finite float, so it passes as a hit, but at a maximum of 100 it stands
    // for about 3e36 bars. The number of items has to be limited before it is used as a loop
    // count.
    own7.OnHit(3.0e38f);
    Frame();
    EXPECT_EQ(Started(own7).size(), own7.damageItems().size());

    own().SetIsAlive(false);
    // A new bar is needed, because the items of the earlier one have all started and Started would
    // go on listing them.
    HeadBar& late = MakeBar(GunRig::kMainID);
    Frame();
    late.OnHit(10);
    Frame();
    EXPECT_TRUE(Started(late).empty()) << "damage while the main player is dead is dropped";
    EXPECT_GT(late.showHighCD(), 0.0f) << "the highlight still starts";
}

TEST_F(HeadBarTest, ABarWithoutAnOwnerIsFull) {
    // No player has the id -1, so there is no maximum to divide by; the bar reads as full and the
    // hit yields no item.
    HeadBar& bar = MakeBar(-1);
    Frame();
    EXPECT_FLOAT_EQ(bar.GetPercent(), 1.0f);
    bar.OnHit(10);
    Frame();
    EXPECT_TRUE(Started(bar).empty());
}

// --- the top panel's cells ---

struct HpCellCase {
    const char* what;
    int baseHpUnit;
    float maxHp, hp, shield, maxShield;
    // When false, the remaining expectations of the row are not compared.
    bool drawn;
    // `count` is the number of cells drawn in all, `full` the number filled completely. The end
    // cell comes after the full ones and is not counted among them.
    int count, full;
    const char* endSprite;
    // A negative value means that the end is only checked to lie within 0 and 1.
    float endValue;
};

TEST(HpCellLayoutTest, CellsFilledCellsAndTheEndCell) {
    // The unit count divides the maximum without the shield: 200 / 10 = 20 points a cell. 150
    // points fill 7.5 cells, so 7 are full and the end is half. With the shield, 230 / 20 = 11.5
    // rounds up to 12 cells, and 180 / 20 = 9 gives 8 full ones and a nearly full end. A value
    // that falls exactly on a cell border thus leaves its last cell to the end cell.
    const HpCellCase cases[] = {
        {"150 of 200 in 10 cells", 10, 200, 150, 0, 0, true, 10, 7, TopPanelHpBar::kWhite, 0.49995f},
        {"plus a shield of 30", 10, 200, 150, 30, 30, true, 12, 8, TopPanelHpBar::kBlue, 0.9999f},
        {"full, no shield", 10, 200, 200, 0, 0, true, 10, 9, TopPanelHpBar::kWhite, 0.99995f},
        {"a unit count of 0 draws nothing", 0, 200, 150, 0, 0, false, 0, 0, "", 0},
        {"a maximum of 0 draws nothing", 10, 0, 0, 0, 0, false, 0, 0, "", 0},
        {"a huge shield is capped", 10, 200, 150, 3.0e38f, 3.0e38f, true, HpCellLayout::kMaxCells,
         HpCellLayout::kMaxCells - 1, TopPanelHpBar::kBlue, -1},
    };
    for (const HpCellCase& c : cases) {
        HpCellValues v;
        v.baseHpUnit = c.baseHpUnit;
        v.hpMax = c.maxHp;
        v.hp = c.hp;
        v.shield = c.shield;
        v.shieldMax = c.maxShield;
        // The layout takes the total as given, so it has to be kept equal to the sum. In the
        // capped case it stays finite, as 150 vanishes beside 3.0e38.
        v.total = v.hp + v.shield;
        const HpCellLayout layout = HpCellLayout::Of(v);
        EXPECT_EQ(layout.drawn, c.drawn) << c.what;
        if (!c.drawn) {
            continue;
        }
        EXPECT_EQ(layout.count, c.count) << c.what;
        EXPECT_EQ(layout.full, c.full) << c.what;
        EXPECT_EQ(layout.endSprite, c.endSprite) << c.what;
        if (c.endValue >= 0) {
            // The tolerance is finer than the 5e-5 by which the expected ends stay below 0.5 and
            // 1, so an exact 0.5 would fail.
            EXPECT_NEAR(layout.endValue, c.endValue, 2e-5f) << c.what;
        }
        EXPECT_TRUE(layout.endValue >= 0 && layout.endValue <= 1) << c.what;
    }
}

class TopPanelHpBarTest : public StatusHudFixture {};

TEST_F(TopPanelHpBarTest, TheMainPlayersHitPointsAreDrawnInCells) {
    config::TableProfessionData row;
    row.baseHPunit = 10;
    auto profession = std::make_unique<data::battle::ProfessionData>();
    // make_shared copies the row, so the unit has to be set before this line.
    profession->tableProfession = std::make_shared<const config::TableProfessionData>(row);
    own().SetProfessionData(std::move(profession));
    own().SetMaxHP(200);
    own().SetHp(150);

    engine::GameObject& object = Node("HpBar");
    RectOf(object).SetSizeDelta({400, 20});
    engine::GameObject& empties = Node("Empty", &RectOf(object));
    empties.SetActive(true);
    engine::GameObject& emptyCell = Node("Cell", &RectOf(empties));
    auto& emptyImage = emptyCell.AddComponent<ui::Image>();
    engine::GameObject& filled = Node("Filled", &RectOf(object));
    filled.SetActive(true);
    engine::GameObject& filledCell = Node("Cell", &RectOf(filled));
    auto& filledImage = filledCell.AddComponent<ui::Image>();
    engine::GameObject& end = Node("End", &RectOf(object));
    engine::GameObject& endFill = Node("Fill", &RectOf(end));
    auto& endImage = endFill.AddComponent<ui::Image>();
    endFill.SetActive(true);
    auto& slider = end.AddComponent<ui::SimpleSlider>();
    slider.targetGraphic = &endImage;
    end.SetActive(true);
    // The bar is added after its templates and slider exist and is switched on after all three are
    // assigned.
    auto& bar = object.AddComponent<TopPanelHpBar>();
    bar.emptyTemplate = &emptyImage;
    bar.imgTemplate = &filledImage;
    bar.endSlider = &slider;
    object.SetActive(true);
    Frame();

    // Counts active cells rather than the list's length, since the list may also hold cells kept
    // for reuse.
    auto shown = [](const std::vector<engine::Handle<ui::Image>>& cells) {
        int n = 0;
        for (const auto& cell : cells) {
            n += cell->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(shown(bar.emptyItems()), 10);
    EXPECT_EQ(shown(bar.items()), 7);
    EXPECT_NEAR(slider.value(), 0.49995f, 2e-5f);
    // The end cell stands behind the 7 full ones: 400 / 10 = 40 units each, so at 280.
    EXPECT_FLOAT_EQ(RectOf(end).anchoredPosition().x, 400.0f * 7 / 10);
    // A cell's image is 3 units narrower than its share of 40.
    EXPECT_FLOAT_EQ(RectOf(bar.emptyItems()[3]->gameObject()).sizeDelta().x, 40.0f - 3);

    // A shield adds its cells; the cells made before are reused, none destroyed.
    own().SetMaxShield(30);
    own().SetCurrentShield(30);
    Frame();
    EXPECT_EQ(shown(bar.emptyItems()), 12);
    EXPECT_EQ(shown(bar.items()), 8);
    EXPECT_NEAR(slider.value(), 0.9999f, 2e-5f);

    // Broken values draw nothing new and write nothing that is not finite.
    own().SetCurrentShield(std::numeric_limits<float>::quiet_NaN());
    own().SetMaxHP(std::numeric_limits<float>::infinity());
    Frame();
    EXPECT_TRUE(std::isfinite(slider.value()));
    EXPECT_LE(bar.emptyItems().size(), static_cast<std::size_t>(HpCellLayout::kMaxCells));
}

TEST_F(TopPanelHpBarTest, TheMagazineShowsTheBulletsInTheLowColourBelowTheShare) {
    engine::GameObject& object = Node("Magazine");
    engine::GameObject& cur = Node("Cur", &RectOf(object));
    auto& curText = cur.AddComponent<engine::ui::Text>();
    cur.SetActive(true);
    engine::GameObject& max = Node("Max", &RectOf(object));
    auto& maxText = max.AddComponent<engine::ui::Text>();
    max.SetActive(true);
    auto& magazine = object.AddComponent<TopPanelMagazine>();
    magazine.cur = &curText;
    magazine.max = &maxText;
    object.SetActive(true);
    const engine::Color low = config::UIConfigExt::weaponMagazineLowColor();
    // All rows run on the same texts, so a colour set by one row must also be taken back by the
    // next. The magazine is padded to two digits and the bag to three.
    const struct {
        int inMagazine, capacity, inBag, bagMax;
        bool infinite;
        const char* cur;
        bool curLow;
        const char* max;
    } cases[] = {
        {3, 30, 120, 120, false, "03", true, "/120"},
        {20, 30, 7, 120, false, "20", false, "/007"},
        {3, 30, 0, 0, true, "03", true, "/\xE2\x88\x9E"},
        {-4, 30, -9, 120, false, "00", true, "/000"},  // broken counts read 0
    };
    for (const auto& c : cases) {
        world.gunRig.attributes().magazineCapacity = c.capacity;
        world.gunRig.attributes().maxBulletsCount = c.bagMax;
        world.gunRig.attributes().infiniteBullets = c.infinite;
        world.gunRig.gun().SetMagazineBullet(c.inMagazine);
        world.gunRig.gun().SetBagBullet(c.inBag);
        Frame();
        EXPECT_EQ(curText.text(), c.cur);
        EXPECT_EQ(curText.color() == low, c.curLow) << c.cur;
        EXPECT_EQ(maxText.text(), c.max);
        // A tenth or less is low, tested without division: 7 * 10 <= 120 is low, 120 * 10 is not.
        // Infinite bullets need their own condition, because their 0 of 0 would count as low.
        EXPECT_EQ(maxText.color() == low, !c.infinite && c.inBag * 10 <= c.bagMax) << c.max;
    }
}

// The battle clock of the top panel: its minutes, seconds and last-minute texts, on the battle's
// time data.
class TopPanelTimeTest : public StatusHudFixture {
protected:
    TopPanelTimeTest() {
        BattleInfoServices services;
        // The timer pointer is empty, so the tests set the time themselves through Init.
        services.timeData = std::make_unique<data::BattleTimeData>(std::weak_ptr<const net::GameTimer>());
        info = std::make_shared<BattleInfoProxy>(std::move(services));
        // The proxy is registered before the clock is made, so that the clock can find it from its
        // first frame.
        framework::GameFacade::instance()->RegisterProxy(info);
        engine::GameObject& object = Node("Time");
        const char* names[4] = {"Minutes", "Seconds", "WillEnd", "WillEnd1"};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& child = Node(names[i], &RectOf(object));
            texts[i] = &child.AddComponent<engine::ui::Text>();
            child.SetActive(true);
        }
        auto& time = object.AddComponent<TopPanelTime>();
        time.normalTimeMinutesText = texts[0];
        time.normalTimeSecondsText = texts[1];
        time.willEndTimeText = texts[2];
        time.willEndTimeText1 = texts[3];
        object.SetActive(true);
    }
    // The facade is one instance for the whole process and would otherwise hand this proxy to the
    // next test.
    ~TopPanelTimeTest() override { framework::GameFacade::instance()->UnRegisterProxy<BattleInfoProxy>(); }

    std::shared_ptr<BattleInfoProxy> info;
    engine::ui::Text* texts[4] = {};
};

TEST_F(TopPanelTimeTest, TheTimeTurnsToOneRedNumberAtFiftyNineSeconds) {
    auto shown = [&] {
        // Starting with a std::string makes the + signs join text; two plain literals could not be
        // added.
        return std::string(texts[0]->gameObject().activeSelf() ? "M" : "") +
               (texts[1]->gameObject().activeSelf() ? "S" : "") +
               (texts[2]->gameObject().activeSelf() ? "W" : "");
    };
    // The order of the rows matters, because a hidden text keeps what it last showed. The row for
    // 59 still expects 1 and '00 from the row before, and the row for 61 still expects the 59.
    // Seconds are rounded up, so 59.5 reads as 60 and stays in the two-part form.
    const struct {
        float end;
        const char* shown;
        const char* minutes;
        const char* seconds;
        const char* willEnd;
    } steps[] = {
        {125, "MS", "<b><size=36>2</size></b>", "<b><size=22>'05</size></b>", ""},
        {59.5f, "MS", "<b><size=36>1</size></b>", "<b><size=22>'00</size></b>", ""},  // 60 s left
        {59, "W", "<b><size=36>1</size></b>", "<b><size=22>'00</size></b>", "<b><size=35>59</size></b>"},
        {61, "MS", "<b><size=36>1</size></b>", "<b><size=22>'01</size></b>", "<b><size=35>59</size></b>"},
    };
    for (const auto& step : steps) {
        info->timeData().Init(0, step.end, true);
        Frame();
        EXPECT_EQ(shown(), step.shown) << step.end;
        EXPECT_EQ(texts[0]->text(), step.minutes) << step.end;
        EXPECT_EQ(texts[1]->text(), step.seconds) << step.end;
        EXPECT_EQ(texts[2]->text(), step.willEnd) << step.end;
    }
}

// Redrawn once a second for the whole battle, the clock writes its texts without a new string:
// each of them is longer than a string holds in place.
TEST_F(TopPanelTimeTest, TheClockTicksWithoutAllocating) {
    for (const float end : {300.0f, 50.0f}) {  // the minutes and seconds, then the last minute
        info->timeData().Init(0, end, true);
        // The first draw happens before counting starts, so only the later redraws have to manage
        // without allocating.
        Frame();
        kestrow::testing::AllocationCounter allocations;
        for (int second = 1; second <= 5; ++second) {
            info->timeData().Init(0, end - static_cast<float>(second), true);
            Frame();
        }
        EXPECT_EQ(allocations.Count(), 0) << end;
        // Read after the count, to show that the clock really moved on: 300 - 5 leaves 4:55, and
        // 50 - 5 leaves 45.
        EXPECT_EQ(texts[end > 60 ? 1 : 2]->text(),
                  end > 60 ? "<b><size=22>'55</size></b>" : "<b><size=35>45</size></b>");
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
