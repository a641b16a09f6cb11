// The sample shop content loads with no error: every shop row with every goods row of it builds,
// each goods names a row of what it sells, and the zoned and unzoned windows open on the same
// server time.
#include <gtest/gtest.h>

#include <map>

#include "Shop.pb.h"
#include "config/constants/CommonConfig.h"
#include "config/rows/GoodsRows.h"
#include "data/shop/ShopData.h"
#include "net/clock/GameTimer.h"
#include "tests/data/SampleContent.h"

namespace kestrow::data {
namespace {

TEST(ShopSampleContent, EveryShopBuildsWithItsGoods) {
    testing::SampleContent content;
    ASSERT_TRUE(content.LoadTables());
    net::GameTimer::CreateInstance()->SetServerTimeStamp(
        framework::DateTime(2026, 6, 1, 0, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());
    EXPECT_EQ(config::CommonConfig::consumableMaxNum(), 99);

    std::map<std::int32_t, message::ShopInfo> shops;
    for (const auto& [id, row] : *config::TableShop::GetIntAll()) {
        shops[id].set_shopid(id);
    }
    for (const auto& [id, row] : *config::TableShopGoods::GetIntAll()) {
        ASSERT_TRUE(shops.count(row->shopID) != 0) << "goods " << id << " of an unknown shop";
        shops[row->shopID].add_goodsinfos()->set_goodsid(id);
    }
    EXPECT_EQ(shops.size(), 7u);
    for (const auto& [id, info] : shops) {
        ShopData shop;
        shop.SetData(info);
        EXPECT_EQ(shop.GetShopGoodsAll().size(), static_cast<std::size_t>(info.goodsinfos_size())) << id;
        for (const ShopGoodsData* goods : shop.GetShopGoodsAll()) {
            EXPECT_NE(goods->name(), "MISSING") << goods->id();
        }
    }
    // One discount window written in +08:00, one without a zone: both open now.
    ShopGoodsData zoned;
    message::GoodsInfo info;
    info.set_goodsid(1202);
    ASSERT_TRUE(zoned.SetData(info));
    EXPECT_TRUE(zoned.isDiscount());
    info.set_goodsid(10101);
    ShopGoodsData plain;
    ASSERT_TRUE(plain.SetData(info));
    EXPECT_TRUE(plain.isDiscount());
    EXPECT_TRUE(content.NothingReported());
}

}  // namespace
}  // namespace kestrow::data
