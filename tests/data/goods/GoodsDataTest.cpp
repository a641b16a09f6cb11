// Goods objects, the factory and goods lists.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "GameServerInfos.pb.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ResourceData.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data {
namespace {

class GoodsDataTest : public ::testing::Test {
protected:
    testing::DataFixture m_data;
};

TEST_F(GoodsDataTest, KindsWithoutAClassArePlainGoods) {
    // Kinds with no class of their own, even -1, give a usable plain object that keeps id, amount
    // and uid. This is an expected case, so nothing is logged.
    for (int kind : {0, 3, 6, 7, 10, 12, 16, -1}) {
        const GoodsPtr goods = GoodsFactory::Create(kind, -1, 5, 10);
        EXPECT_EQ(goods->goodsType(), GoodsType::UNKNOW) << kind;
        EXPECT_EQ(goods->id(), 5);
        EXPECT_EQ(goods->amount(), 10);
        EXPECT_EQ(goods->uid(), -1);
        EXPECT_EQ(goods->name(), "");
        EXPECT_EQ(goods->quality(), 0);
    }
    EXPECT_TRUE(m_data.log().lines.empty());
}

TEST_F(GoodsDataTest, GainsAreCopiedOutWithTheirExtensions) {
    message::GainModel gain;
    gain.set_gainstype(static_cast<decltype(gain.gainstype())>(3));
    gain.set_smalltype(9);
    gain.set_amount(4);
    gain.set_uniqueid(77);
    // A gain without extensions yields no value at all, not an empty list; merging depends on
    // telling goods with extensions apart.
    EXPECT_FALSE(GoodsFactory::Create(gain)->extensions().has_value());

    gain.add_extension(7);
    gain.add_extension(9);
    const GoodsPtr goods = GoodsFactory::Create(gain);
    // Clearing the message before the checks shows that the goods hold their own copy of 7 and 9.
    gain.clear_extension();
    ASSERT_TRUE(goods->extensions().has_value());
    EXPECT_EQ(*goods->extensions(), (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(goods->uid(), 77);
    EXPECT_EQ(goods->id(), 9);
    EXPECT_EQ(goods->amount(), 4);
}

// Both forms throw when the arrays differ in length, here 2, 2 and 3, but the state left behind
// differs. Each list starts with one entry to make that visible.
TEST_F(GoodsDataTest, UnequalArraysRaiseAndTheTwoFormsLeaveDifferentLists) {
    GoodsDataCollection wide;
    wide.Add(GoodsType::UNKNOW, 1, 1);
    const std::vector<std::int32_t> two{3, 3}, three{3, 3, 3};
    const std::vector<std::int64_t> wideAmounts{1, 2, 3};
    try {
        // The lengths are checked before anything is added, so the seeded entry remains alone.
        wide.SetData(two, two, wideAmounts);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "参数数组长度不一致！");
    }
    EXPECT_EQ(wide.goods().size(), 1u);  // the 64-bit form adds to what was there, or nothing

    GoodsDataCollection narrow;
    narrow.Add(GoodsType::UNKNOW, 1, 1);
    EXPECT_THROW(narrow.SetData(two, two, std::span<const std::int32_t>(three)), std::invalid_argument);
    EXPECT_TRUE(narrow.goods().empty());  // the table form clears first
}

TEST_F(GoodsDataTest, EmptyGainsKeepTheListAndNullEntriesAreRefused) {
    GoodsDataCollection list;
    list.Add(GoodsType::UNKNOW, 4, 2);
    // An empty span of gains is no request to clear: the entry added before stays.
    list.SetData(std::span<const message::GainModel* const>{});
    EXPECT_EQ(list.goods().size(), 1u);

    // The casts and the typed null choose between the overloads. Each null is logged under its own
    // message and leaves the list as it was.
    list.Add(GoodsPtr{});
    list.Add(static_cast<const message::GainModel*>(nullptr));
    EXPECT_EQ(list.goods().size(), 1u);
    EXPECT_EQ(m_data.log().CountContaining("Add Goods is null"), 1u);
    EXPECT_EQ(m_data.log().CountContaining("Add GainModel is null"), 1u);
}

TEST_F(GoodsDataTest, MergeJoinsLikeEntriesIntoTheFirstWithoutExtensions) {
    GoodsDataCollection list;
    list.Add(GoodsType::UNKNOW, 11, 7, 2);
    list.Add(GoodsType::CURRENCY, -1, 2, 50);
    list.Add(GoodsType::UNKNOW, 12, 7, 3);
    // Entries 1 and 3 share kind and id 7, so they join at the first one's place with 2 + 3 = 5.
    // The joined entry carries the later uid, 12, not 11. The currency entry has no partner and
    // keeps its 50.
    list.MergeItems();
    ASSERT_EQ(list.goods().size(), 2u);
    EXPECT_EQ(list.goods()[0]->id(), 7);
    EXPECT_EQ(list.goods()[0]->amount(), 5);
    EXPECT_EQ(list.goods()[0]->uid(), 12);
    EXPECT_EQ(list.goods()[1]->amount(), 50);

    GoodsDataCollection withExtensions;
    withExtensions.Add(GoodsFactory::Create(GoodsType::UNKNOW, -1, 7, 2, std::vector<std::int32_t>{1}));
    withExtensions.Add(GoodsType::UNKNOW, 7, 3);
    withExtensions.Add(GoodsType::UNKNOW, 7, 4);
    // Goods with extensions neither take in others nor join them: the first keeps its 2, while the
    // two plain entries of the same id become 3 + 4 = 7.
    withExtensions.MergeItems();
    ASSERT_EQ(withExtensions.goods().size(), 2u);
    EXPECT_EQ(withExtensions.goods()[0]->amount(), 2);
    EXPECT_EQ(withExtensions.goods()[1]->amount(), 7);
}

TEST_F(GoodsDataTest, AnEmptyListIsEnoughAndNamesNothing) {
    // With no entries there is nothing to fall short of, so the list counts as enough; the name is
    // empty and the fund is null, which callers must allow for.
    GoodsDataCollection list;
    EXPECT_TRUE(list.isEnough());
    EXPECT_EQ(list.notEnoughName(), "");
    EXPECT_EQ(list.fundData(), nullptr);
}

// Uses no data fixture, because the fallbacks are read without any table loaded.
TEST(ResourceDataTest, WithoutOverridesReadsTheFallbacks) {
    const ResourceData resource;
    EXPECT_EQ(resource.name(), "MISSING");
    EXPECT_EQ(resource.description(), "MISSING");
    EXPECT_EQ(resource.image(), "image_default");
    EXPECT_EQ(resource.icon(), "icon_default");
}

}  // namespace
}  // namespace kestrow::data
