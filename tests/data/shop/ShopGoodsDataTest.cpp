// Shops and shop goods: refresh cost, discounts and their windows, prices, limits.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "Shop.pb.h"
#include "data/goods/GoodsFactory.h"
#include "data/shop/ShopData.h"
#include "framework/util/DateTime.h"
#include "net/clock/GameTimer.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

constexpr std::string_view kShopColumns =
    R"(["id:int", "nameID:string", "descriptionID:string", "shopGroupType:int", "menuIcon:string",
        "refreshTimeInDay:int", "refreshPriceType:int", "refreshPrice:int", "refreshIncreaseRatio:float",
        "refreshTimeMax:int", "display:bool"])";
constexpr std::string_view kShopGoodsColumns =
    R"(["id:int", "shopID:int", "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string",
        "specialName:string", "specialName_GoodsNumber:string", "specialDescription:string", "randomWeight:float",
        "slotID:int", "priceType:int", "price:int", "purchaseTimesMax:int", "playerLevelMin:int",
        "playerLevelMax:int", "conditionType:int", "seasonDanMin:int", "seasonDanMax:int"])";
constexpr std::string_view kDiscountColumns =
    R"(["id:int", "goodsID:int", "discount:float", "discountIncr:float", "discountTimes:int", "beginTime:string",
        "endTime:string"])";
constexpr std::string_view kStateColumns =
    R"(["id:int", "goodsID:int", "state:int", "beginTime:string", "endTime:string", "adImage:string"])";

message::GoodsInfo Goods(int id, int buyTimes = 0) {
    message::GoodsInfo info;
    info.set_goodsid(id);
    info.set_buytimes(buyTimes);
    return info;
}

class ShopGoodsDataTest : public ::testing::Test {
protected:
    // The server clock reads 2026-06-01 00:00:00 UTC. Goods: 501 fund-priced 10 with a stepped
    // discount, 502 diamond-priced 6 with the same, 503 USD 105 cents, 504 CNY 6, 505 free and
    // limited to 2, 506 with an ended and a later discount, 507 with a free discount.
    ShopGoodsDataTest() {
        testing::LoadGoodsTables();
        testing::DataFixture::Load<config::TableShop>(kShopColumns, R"(
            [1, "SHOP_1", "", 1, "menu_1", 0, 2, 20, 0.5, 5, true], [2, "", "", 1, "", -1, 0, 20, 0.5, 5, true])");
        testing::DataFixture::Load<config::TableShopGoods>(kShopGoodsColumns, R"(
            [501, 1, 1, 7, 2, "", "", "", "", 0, 3, 1, 10, 0, 0, 0, 0, 0, 0],
            [502, 1, 1, 7, 1, "", "", "", "", 0, 1, 2, 6, 0, 0, 0, 0, 0, 0],
            [503, 1, 2, 2, 100, "", "", "", "", 0, 2, 5, 105, 0, 0, 0, 0, 0, 0],
            [504, 1, 2, 2, 100, "", "", "", "", 0, 4, 4, 6, 0, 0, 0, 0, 0, 0],
            [505, 1, 1, 7, 1, "", "", "", "", 0, 5, 1, 0, 2, 0, 0, 0, 0, 0],
            [506, 1, 1, 7, 1, "", "", "", "", 0, 6, 1, 10, 0, 0, 0, 0, 0, 0],
            [507, 1, 1, 7, 1, "", "", "", "", 0, 7, 2, 50, 0, 0, 0, 0, 0, 0],
            [508, 1, 1, 7, 1, "", "", "", "", 0, 8, 1, 10, 0, 0, 0, 0, 0, 0],
            [509, 1, 1, 7, 1, "", "", "", "", 0, 9, 1, 10, 0, 0, 0, 0, 0, 0])");
        // Each row gives a starting factor, a step added per purchase, the number of discounted
        // purchases and a window. Row 1 ends 100 seconds after the set server time and row 5 after
        // 50, which later decides the shop's discount time.
        testing::DataFixture::Load<config::TableShopGoodsDiscount>(kDiscountColumns, R"(
            [1, 501, 0.5, 0.25, 3, "2026-05-01 00:00:00", "2026-06-01 00:01:40"],
            [2, 502, 0.5, 0.25, 3, "2026-06-01 00:00:00", "2026-07-01 00:00:00"],
            [3, 506, 0.5, 0, 1, "2026-05-01 00:00:00", "2026-05-31 00:00:00"],
            [4, 506, 0.5, 0, 1, "2026-06-02 00:00:00", "2026-06-03 00:00:00"],
            [5, 507, 0, 0, 1, "2026-05-01 00:00:00", "2026-06-01 00:00:50"],
            [6, 505, 0.5, 0, 1, "not a date", "2026-07-01 00:00:00"],
            [7, 508, 0.5, 0, 1, "2026-06-01T07:00:00+08:00", "2026-06-01T09:00:00+08:00"],
            [8, 509, 0.5, 0, 1, "2026-06-01 07:00:00", "2026-06-01 09:00:00"])");
        testing::DataFixture::Load<config::TableShopGoodsState>(kStateColumns, R"(
            [1, 504, 4, "2026-05-01 00:00:00", "2026-06-01 01:00:00", "ad_504"],
            [2, 504, 3, "2026-06-02 00:00:00", "2026-06-03 00:00:00", ""])");
        // Rows without a zone are UTC whatever the device's zone.
        m_data.engine().clock().SetZoneOffset(std::chrono::minutes(8 * 60));
        // The server time is set from a UTC date, so the zone set above does not move it. Windows
        // are judged by this clock.
        net::GameTimer::CreateInstance()->SetServerTimeStamp(
            framework::DateTime(2026, 6, 1, 0, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());
    }

    // A false from SetData is recorded as a failure here, so a test does not go on unnoticed with
    // a line that was not filled.
    ShopGoodsData Line(int id, int buyTimes = 0) {
        ShopGoodsData line;
        EXPECT_TRUE(line.SetData(Goods(id, buyTimes)));
        return line;
    }

    testing::DataFixture m_data;
};

TEST_F(ShopGoodsDataTest, DiscountStepsWithPurchasesAndPricesRoundHalfToEven) {
    struct Case {
        int purchases;
        float factor;
        std::int64_t priceOf10;
        std::int64_t priceOf6;
    };
    // The factor is 0.5 plus 0.25 per purchase, up to 1. After one purchase 10 * 0.75 = 7.5 gives
    // 8 and 6 * 0.75 = 4.5 gives 4: a half goes to the even neighbour, so rounding halves up would
    // break the second price. After three purchases the discount is used up and the full price
    // stays.
    for (const Case& c :
         {Case{0, 0.5f, 5, 3}, Case{1, 0.75f, 8, 4}, Case{2, 1.0f, 10, 6}, Case{3, 1.0f, 10, 6}}) {
        const ShopGoodsData ten = Line(501, c.purchases);
        const ShopGoodsData six = Line(502, c.purchases);
        EXPECT_FLOAT_EQ(ten.discount(), c.factor) << c.purchases;
        EXPECT_EQ(ten.price(), c.priceOf10) << c.purchases;
        EXPECT_EQ(six.price(), c.priceOf6) << c.purchases;
    }
    ShopGoodsData line = Line(501);
    line.SetPurchaseReply(1);
    EXPECT_EQ(line.price(), 8);  // a purchase reply moves to the next step at once
    // One of the three discounted purchases is used.
    EXPECT_EQ(line.discountTimesLeft(), 2);
}

TEST_F(ShopGoodsDataTest, PriceTextsCarryTheCurrencyCode) {
    // Price type 5 counts in cents, so 105 is 1.05, while type 4 counts in whole units and 6 stays
    // 6.
    EXPECT_EQ(Line(503).priceWithIcon(), "USD 1.05");
    EXPECT_EQ(Line(503).moneySymbol(), "USD");
    EXPECT_EQ(Line(504).priceWithIcon(), "CNY 6");
    EXPECT_EQ(Line(504).moneySymbol(), "CNY");
    EXPECT_EQ(Line(501).moneySymbol(), "");
    EXPECT_TRUE(Line(503).IsIAP());
    EXPECT_TRUE(Line(503).isEnough());  // paid through billing
    EXPECT_FALSE(Line(501).IsIAP());

    // Other cent amounts through a row of their own.
    for (const auto& [cents, text] : {std::pair{199, "USD 1.99"}, std::pair{500, "USD 5.00"}}) {
        // Loading the table again replaces row 503, so Line reads the new amount. 500 has to keep
        // both zeros behind the point.
        testing::DataFixture::Load<config::TableShopGoods>(
            kShopGoodsColumns, "[503, 1, 2, 2, 100, \"\", \"\", \"\", \"\", 0, 2, 5, " +
                                   std::to_string(cents) + ", 0, 0, 0, 0, 0, 0]");
        EXPECT_EQ(Line(503).priceWithIcon(), text);
    }
}

TEST_F(ShopGoodsDataTest, LimitsAndFreeGoods) {
    // Price 0 makes the goods free, but both purchases of its limit of 2 are used: a sold-out line
    // cannot be bought even for nothing.
    const ShopGoodsData limited = Line(505, 2);
    EXPECT_TRUE(limited.isFree());
    EXPECT_TRUE(limited.isSoldOut());
    EXPECT_FALSE(limited.canBuy());
    EXPECT_TRUE(Line(505, 1).canBuy());
    EXPECT_FALSE(limited.isDiscount());  // its discount row's begin time does not parse
    // A limit of 0 means no limit, so 50 purchases do not sell it out.
    EXPECT_TRUE(Line(501, 50).isInfinte());
    EXPECT_FALSE(Line(501, 50).isSoldOut());

    // The row asks for 50, and the running discount with factor 0 brings it to 0: being free
    // depends on the discounted price.
    const ShopGoodsData freeByDiscount = Line(507);
    EXPECT_TRUE(freeByDiscount.isFree());
    EXPECT_TRUE(freeByDiscount.canBuy());  // without a purse: nothing else is affordable
    EXPECT_FALSE(Line(501).canBuy());
}

TEST_F(ShopGoodsDataTest, WindowsOpenOnTheServerClockReadAsUtc) {
    // The first window of 506 ended the day before and the second opens a day later. Between them
    // the full price holds and row 4 is given as the next discount.
    const ShopGoodsData later = Line(506);
    EXPECT_FALSE(later.isDiscount());
    EXPECT_EQ(later.price(), 10);
    ASSERT_NE(later.discountData().nextDiscountTable(), nullptr);
    EXPECT_EQ(later.discountData().nextDiscountTable()->id, 4);
    EXPECT_TRUE(Line(502).isDiscount());  // begins exactly now

    // The ad window of row 1 ends at 01:00, one hour from now, hence 3600 seconds. Row 2 opens
    // only on the next day.
    const ShopGoodsData states = Line(504);
    EXPECT_TRUE(states.isAD());
    EXPECT_EQ(states.adImage(), "ad_504");
    EXPECT_FLOAT_EQ(states.adTimeLeft().remain(), 3600.0f);
    EXPECT_FALSE(states.isNew());

    // Moves on to 00:00:01 of 2 June. later and states are not set again, so their windows must be
    // checked against the clock at each call.
    m_data.engine().clock().Advance(24 * 3600.0 + 1);
    EXPECT_TRUE(later.isDiscount());
    EXPECT_EQ(later.price(), 5);
    EXPECT_FALSE(states.isAD());
    EXPECT_EQ(states.adImage(), "");
    EXPECT_TRUE(states.isNew());
}

TEST_F(ShopGoodsDataTest, ZonedWindowTextsCountInUtcAndTextsWithoutAZoneAreUtc) {
    // 508's window is 23:00 to 01:00 UTC written in +08:00; 509's is 07:00 to 09:00 UTC, which the
    // device's +08:00 must not move onto now.
    EXPECT_TRUE(Line(508).isDiscount());
    EXPECT_EQ(Line(508).price(), 5);
    // The end, 01:00 UTC, is one hour away.
    EXPECT_FLOAT_EQ(Line(508).discountData().timeLeftSeconds(), 3600.0f);
    EXPECT_FALSE(Line(509).isDiscount());
    // Now it is 07:00 UTC: 508 ended six hours ago and 509 begins at this very moment, which
    // counts as open.
    m_data.engine().clock().Advance(7 * 3600.0);
    EXPECT_FALSE(Line(508).isDiscount());
    EXPECT_TRUE(Line(509).isDiscount());
}

TEST_F(ShopGoodsDataTest, ShopsCostTheirRefreshAndKeepTheFirstOfDuplicateGoods) {
    message::ShopInfo info;
    info.set_shopid(1);
    // Each earlier refresh adds half the base price: 20 * (1 + 0.5 * 3) = 50. With 0 refreshes,
    // further down, the base 20 is charged.
    info.set_refreshtimes(3);
    info.set_nextrefeshtime(90'000);
    // 999 has no row and 501 comes twice, so of five entries three remain.
    for (int id : {501, 502, 999, 501, 507}) {
        *info.add_goodsinfos() = Goods(id, id == 501 ? 1 : 0);
    }
    // Gives the second 501 another purchase count than the first, so that the 1 read below proves
    // which of the two was kept.
    info.mutable_goodsinfos(3)->set_buytimes(2);
    ShopData shop;
    shop.SetData(info);
    EXPECT_EQ(shop.refreshCost().amount(), 50);
    EXPECT_EQ(shop.refreshCost().type(), app::CurrencyType::DIAMOND);
    EXPECT_TRUE(shop.hasAutoRefresh());
    EXPECT_FLOAT_EQ(shop.autoRefreshRemain().remain(), 90.0f);
    ASSERT_EQ(shop.GetShopGoodsAll().size(), 3u);
    EXPECT_EQ(shop.GetShopGoods(501)->purchaseTimes(), 1);
    EXPECT_EQ(m_data.log().CountContaining("The goods is Not Exist in Table : 999"), 1u);
    EXPECT_EQ(m_data.log().CountContaining("The same goods in Material, goodsID: 501"), 1u);
    // Sorted by slotID: 502 has slot 1 and 501 slot 3, though 501 came first in the record.
    const auto sorted = shop.GetShopGoodsAllSorted();
    EXPECT_EQ(sorted[0]->id(), 502);
    EXPECT_EQ(sorted[1]->id(), 501);
    EXPECT_TRUE(shop.hasDiscount());
    // Of the running discounts the one of 507 ends first, after 50 seconds; that of 501 has 100
    // left.
    EXPECT_NEAR(shop.discountTime(), 50.0f, 1.0f);
    EXPECT_FALSE(shop.canRefresh());  // no purse

    info.set_refreshtimes(0);
    shop.SetData(info);
    EXPECT_EQ(shop.refreshCost().amount(), 20);

    ShopData unknown;
    // A shop without a row is reported and reads an empty name.
    info.set_shopid(77);
    unknown.SetData(info);
    EXPECT_EQ(m_data.log().CountContaining("TableShop is Null with id : 77"), 1u);
    EXPECT_EQ(unknown.name(), "");
}

struct FakeShopStore : IShopStore {
    // Plain pointers: the store does not own the shops, so each must live as long as it is looked
    // up here.
    std::map<ShopType, const ShopData*> shops;
    const ShopData* GetShop(ShopType type) const override {
        const auto it = shops.find(type);
        return it != shops.end() ? it->second : nullptr;
    }
};

TEST_F(ShopGoodsDataTest, AConsumableNamesTheFirstConsumableShopGoodsSellingIt) {
    testing::DataFixture::Load<config::TableShop>(kShopColumns,
                                                  R"([14, "", "", 1, "", -1, 0, 0, 0, 0, true])");
    // 601 sells another item; 603 comes before 602 in display order but after it in the shop's.
    testing::DataFixture::Load<config::TableShopGoods>(kShopGoodsColumns, R"(
        [601, 14, 1, 7, 1, "", "", "", "", 0, 1, 1, 10, 0, 0, 0, 0, 0, 0],
        [602, 14, 1, 8, 1, "", "", "", "", 0, 3, 1, 10, 0, 0, 0, 0, 0, 0],
        [603, 14, 1, 8, 5, "", "", "", "", 0, 2, 1, 40, 0, 0, 0, 0, 0, 0])");
    message::ShopInfo info;
    info.set_shopid(14);
    for (int id : {601, 602, 603}) {
        *info.add_goodsinfos() = Goods(id);
    }
    ShopData shop;
    shop.SetData(info);
    const auto consumable = GoodsFactory::Create<ConsumableData>(8, 1);

    // No store is set yet, so this first call takes the path that reports and returns null. It has
    // to come before SetShopStore.
    EXPECT_EQ(ConsumableShopGoods(*consumable), nullptr);
    EXPECT_EQ(m_data.log().CountContaining("No shop store service"), 1u);
    auto store = std::make_shared<FakeShopStore>();
    SetShopStore(store);
    EXPECT_EQ(ConsumableShopGoods(*consumable), nullptr) << "no consumable shop yet";
    store->shops[ShopType::Consumable] = &shop;
    ASSERT_NE(ConsumableShopGoods(*consumable), nullptr);
    // Slot 2 would put 603 first in the sorted list; the unsorted order of the record gives 602.
    EXPECT_EQ(ConsumableShopGoods(*consumable)->id(), 602);
    EXPECT_EQ(ConsumableShopGoods(*GoodsFactory::Create<ConsumableData>(9, 1)), nullptr) << "not sold";
}

}  // namespace
}  // namespace kestrow::data
