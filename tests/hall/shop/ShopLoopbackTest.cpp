// One purchase end to end against the loopback hall server on the sample tables: the login reaches
// the hall, the snapshot fills the items and shops, a consumable is bought (the funds fall by its
// price, the item count rises, the purchase is announced with the goods and gains, the purchase
// count moves); a refused purchase changes nothing.
#include <gtest/gtest.h>

#include "MsgTypeEnumProto.pb.h"
#include "tests/hall/shop/LoopbackShopHall.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;

using ShopLoopbackTest = testing::LoopbackShopHall;

TEST_F(ShopLoopbackTest, BuyingAConsumablePaysGivesAndCountsIt) {
    ReachHall();
    EXPECT_EQ(Items().GetItemAmount(2001), 2);
    EXPECT_EQ(Items().GetItemAmount(1001), 3);
    EXPECT_EQ(Account().data().fund(), 1200);
    EXPECT_EQ(Medkit().price(), 200);

    Shops()->SendPurchase(Medkit(), 0);
    ASSERT_TRUE(Until([this] { return !purchases.empty(); }));
    EXPECT_EQ(Account().data().fund(), 1000);
    EXPECT_EQ(Items().GetItemAmount(2001), 3);
    EXPECT_EQ(Medkit().purchaseTimes(), 1);
    EXPECT_EQ(purchases[0].goods->id(), 1401);
    ASSERT_EQ(purchases[0].gains.goods().size(), 1u);
    EXPECT_EQ(purchases[0].gains.goods()[0]->id(), 2001);
    EXPECT_EQ(purchases[0].gains.goods()[0]->amount(), 1);
    for (const auto& unhandled : server.Unhandled()) {
        ADD_FAILURE() << "the hall server has no handler for " << unhandled.msgType;
    }
}

TEST_F(ShopLoopbackTest, ARefusedPurchaseChangesNothing) {
    server.RefuseRequests(ids::ShopPurchaseRequest, 3101);
    ReachHall();
    Shops()->SendPurchase(Medkit(), 0);
    ASSERT_TRUE(Until([this] { return Sent(ids::ShopPurchaseRequest) == 1; }));
    for (int i = 0; i < 50; ++i) {  // a second for the refusal to arrive and be handled
        clock->Advance(0.02);
        client.engine().Frame();
    }
    EXPECT_TRUE(purchases.empty());
    EXPECT_EQ(Account().data().fund(), 1200);
    EXPECT_EQ(Items().GetItemAmount(2001), 2);
    EXPECT_EQ(Medkit().purchaseTimes(), 0);
}

}  // namespace
}  // namespace kestrow::hall
