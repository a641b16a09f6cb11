// The new-goods badge and its two local files.
#include <gtest/gtest.h>

#include "data/goods/GoodsBadges.h"
#include "data/goods/GoodsFactory.h"
#include "net/clock/GameTimer.h"
#include "tests/data/DataFixture.h"
#include "tests/data/LocalDataFolder.h"

namespace kestrow::data {
namespace {

class GoodsBadgesTest : public ::testing::Test {
protected:
    GoodsBadgesTest() {
        // Starting at midnight makes the expected creation ticks plain date ticks, with whole
        // hours added as the test advances the clock.
        net::GameTimer::CreateInstance()->SetServerTimeStamp(
            framework::DateTime(2026, 6, 1, 0, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());
    }

    // A fresh record, as the next run of the client would load it.
    static void NewRun() { framework::RegistryBase::Current()->TakeService(typeid(GoodsBadges)); }

    // Each call builds a new goods object. State that survives from one call to the next for the
    // same uid therefore lives in the badge record, not in the object.
    static GoodsPtr Owned(std::int64_t uid) { return GoodsFactory::Create(0, uid, 1, 1); }

    testing::DataFixture m_data;
    // Must stay declared after m_data, whose engine supplies the folder during construction.
    testing::LocalDataFolder m_files{m_data.engine().persistentDir()};
};

TEST_F(GoodsBadgesTest, NewForADayAfterTheFirstSightingUnlessLookedAt) {
    const GoodsPtr gun = Owned(42);
    EXPECT_FALSE(gun->isNew());  // never tagged
    gun->TagCreateTime();
    const auto first = gun->createTime();
    m_data.engine().clock().Advance(3600);
    gun->TagCreateTime();
    EXPECT_EQ(gun->createTime(), first);  // the first sighting stays

    // With the hour before, 23 h have passed since the first sighting; the next hour reaches 24 h,
    // where the badge ends.
    m_data.engine().clock().Advance(22 * 3600.0);
    EXPECT_TRUE(gun->isNew());  // 23 h
    m_data.engine().clock().Advance(3600);
    EXPECT_FALSE(gun->isNew());  // 24 h

    const GoodsPtr chip = Owned(43);
    chip->TagCreateTime();
    EXPECT_TRUE(chip->isNew());
    chip->stateTag(GoodsData::StateTag::NotNew);
    EXPECT_FALSE(chip->isNew());

    // Uids -1 and 0 do not identify an owned item, so tagging them stores nothing; the exact file
    // contents below confirm it.
    for (std::int64_t uid : {-1, 0}) {
        Owned(uid)->TagCreateTime();
        Owned(uid)->stateTag(GoodsData::StateTag::NotNew);
        EXPECT_EQ(Owned(uid)->stateTag(), GoodsData::StateTag::Default);
    }
    EXPECT_EQ(m_files.ReadFile("Goods/StateTag.json"), R"({"43":1})");
    // A tick is 100 ns, 10,000,000 to the second. Uid 43 was first tagged after 1 + 22 + 1 hours,
    // so it lies 24 * 3600 s of ticks later.
    const std::int64_t ticks = framework::DateTime(2026, 6, 1, 0, 0, 0).Ticks();
    EXPECT_EQ(m_files.ReadFile("Goods/CreateTime.json"),
              "{\"42\":" + std::to_string(ticks) +
                  ",\"43\":" + std::to_string(ticks + 24 * 3600LL * 10'000'000) + "}");

    NewRun();
    EXPECT_EQ(Owned(43)->stateTag(), GoodsData::StateTag::NotNew);
    EXPECT_EQ(Owned(42)->createTime(), first);
}

TEST_F(GoodsBadgesTest, ABadFileIsReportedOnceReadAsEmptyAndReplacedOnTheNextChange) {
    // The entries fail in different ways: not an object, not JSON, a key that is no number, then
    // values that are text, fractional, negative or too large for a signed 64-bit integer.
    for (const char* text : {"[1,2]", "not json", R"({"x":1})", R"({"5":"1"})", R"({"5":1.5})", R"({"5":-3})",
                             R"({"5":18446744073709551615})"}) {
        // Without a new run the record already read would be kept and the next text never looked
        // at. Clearing the log makes the count of 1 apply to this text, across two lookups.
        NewRun();
        m_data.log().lines.clear();
        m_files.WriteFile("Goods/CreateTime.json", text);
        EXPECT_EQ(Owned(5)->createTime().Ticks(), 0) << text;
        EXPECT_EQ(Owned(6)->createTime().Ticks(), 0) << text;
        EXPECT_EQ(m_data.log().CountContaining("Goods/CreateTime.json is not a badge file"), 1u) << text;
    }
    Owned(7)->TagCreateTime();
    // Position 1 is right after the opening brace.
    EXPECT_EQ(m_files.ReadFile("Goods/CreateTime.json").find("\"7\":"), 1u);
    EXPECT_EQ(GoodsBadges::ParseFile(R"({"9":1})", 0, 1)->at(9), 1);
}

TEST_F(GoodsBadgesTest, UidsNoLongerOwnedArePruned) {
    for (std::int64_t uid : {1, 2, 3}) {
        Owned(uid)->TagCreateTime();
        Owned(uid)->stateTag(GoodsData::StateTag::NotNew);
    }
    const std::int64_t owned[] = {2};
    // Pruning rewrites the file at once, keeping uid 2 only. The new run then checks that the
    // creation times were pruned on disk as well.
    GoodsBadges::Of(framework::RegistryBase::Current())->Prune(owned);
    EXPECT_EQ(m_files.ReadFile("Goods/StateTag.json"), R"({"2":1})");
    NewRun();
    EXPECT_EQ(Owned(1)->createTime().Ticks(), 0);
    EXPECT_NE(Owned(2)->createTime().Ticks(), 0);
}

}  // namespace
}  // namespace kestrow::data
