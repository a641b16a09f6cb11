// The shops over a scripted gateway: full and single-shop refreshes, the paid refresh, the
// automatic refresh while a shop is due in the hall, the shown shops, and the purchase with its
// refusals and bad replies.
#include <gtest/gtest.h>

#include <optional>

#include <fmt/format.h>

#include "app/events/EventNames.h"
#include "data/mission/MissionServices.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/hall/shop/ShopRig.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::ShopType;
using data::testing::Gain;
using testing::IdsOf;
using testing::Shop;
using testing::Shops;

// As the shop id of a reply it marks a full refresh, which replaces the held shops; a real shop's
// id limits the reply to that shop.
constexpr std::int32_t kAll = ShopProxy::kAllShops;

// T has to match the message's msgType, because protobuf bytes do not say which type they hold.
template <class T>
T BodyOf(const kestrow::testing::ScriptedConnection::Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

// Writes the events it hears into one trace, so a test can check their order as well as their
// presence. The listeners are registered after the rig's own setup, so the starting account does
// not appear in the trace.
class ShopProxyTest : public ::testing::Test, protected testing::ShopRig {
protected:
    ShopProxyTest() {
        // Notes the diamonds at the moment of the event, not afterwards. That is how a test sees
        // that the payment came before the announcement.
        bus().Register(names::Shop::REFRESHED, framework::Callback<>([this] {
                           trace.push_back(fmt::format("Refreshed (diamonds {})", Diamonds()));
                       }));
        bus().Register(names::HallPlayer::INFO_UPDATE,
                       framework::Callback<>([this] { trace.push_back("Info"); }));
        bus().RegisterT<ShopPurchasedData>(
            names::Shop::PURCHASED,
            framework::Callback<const ShopPurchasedData&>([this](const ShopPurchasedData& purchased) {
                trace.push_back("Purchased");
                // A copy, so the test can look at the purchase after the event is over.
                lastPurchase = purchased;
            }));
    }
    // Reads the gateway's whole record again on each call, so the counts add up over a test and go
    // on across a second login.
    std::vector<message::ShopRefreshRequest> RefreshRequests() {
        std::vector<message::ShopRefreshRequest> out;
        for (const auto& sent : Gateway().SentMessages()) {
            if (sent.msgType == ids::ShopRefreshRequest) {
                out.push_back(BodyOf<message::ShopRefreshRequest>(sent));
            }
        }
        return out;
    }
    // The shop and the goods must both be held at the time of the call. Tests fetch the goods anew
    // after a reply instead of keeping the reference, since an update may replace what it refers
    // to.
    const data::ShopGoodsData& Goods(std::int32_t shop, std::int32_t goods) {
        const data::ShopData* held = ShopsProxy().GetShop(shop);
        EXPECT_NE(held, nullptr) << shop;
        return *held->GetShopGoods(goods);
    }
    // The cost and the gain are fixed at 200 funds and one item 2001, whichever goods is named.
    // The times are the server's new total, not an amount to add.
    message::ShopPurchaseReply Bought(std::int32_t goods, std::int32_t shop, std::int32_t times) {
        message::ShopPurchaseReply reply;
        reply.set_goodsid(goods);
        reply.set_shopid(shop);
        reply.set_purchasetimes(times);
        *reply.add_costs() = Gain(message::Const::CURRENCY, 1, 200);
        *reply.add_obtainedgoods() = Gain(message::Const::ITEM, 2001, 1);
        return reply;
    }

    // Empty until a purchase is announced, so having a value is itself proof of the event.
    std::optional<ShopPurchasedData> lastPurchase;
};

TEST_F(ShopProxyTest, AFullRefreshReplacesEveryShopASingleOneOnlyItself) {
    struct Case {
        message::ShopRefreshReply reply;
        std::vector<std::int32_t> after;
    };
    // Starting from shops 1, 4 and 12, a full reply with 1 and 12 drops 4, and a full reply with
    // none empties the list. A reply for a single shop leaves the others alone, and one for shop
    // 12 that carries no shop keeps 12 as well.
    for (Case& c : std::vector<Case>{
             {Shops(kAll, {Shop(1), Shop(12)}), {1, 12}},
             {Shops(1, {Shop(1, 5000, {}, 3)}), {1, 4, 12}},
             {Shops(12, {}), {1, 4, 12}},
             {Shops(kAll, {}), {}},
         }) {
        // Set up again for each case, so that no case sees what the one before it left.
        SnapshotShops(Shops(kAll, {Shop(1), Shop(4), Shop(12)}));
        ShopsProxy().UpdateData(c.reply);
        EXPECT_EQ(ShopIds(), c.after) << c.reply.ShortDebugString();
    }
    // A snapshot without the shop part keeps the shops.
    SnapshotShops(Shops(kAll, {Shop(1), Shop(4)}));
    // Not the same as a full refresh with an empty list, which would clear the shops: here the
    // part is absent altogether.
    Snapshot(message::SyncInfoReply());
    EXPECT_EQ(ShopIds(), std::vector<std::int32_t>({1, 4}));
    EXPECT_EQ(ShopsProxy().GetShop(12), nullptr);
}

TEST_F(ShopProxyTest, APaidRefreshGoesOutForItsShopAndPaysBeforeItIsAnnounced) {
    SnapshotShops(Shops(kAll, {Shop(1, 3'600'000, {}, 2)}));
    // ceil((0.5 × 2 + 1) × 20) diamonds for the next one.
    EXPECT_EQ(ShopsProxy().GetShop(ShopType::Material)->refreshCost().amount(), 40);
    // Drops whatever the snapshot announced, so the trace holds the paid refresh alone.
    trace.clear();
    ShopsProxy().SendRefresh(ShopType::Material);
    const auto request = Gateway().Last(ids::ShopRefreshRequest);
    ASSERT_TRUE(request.has_value());
    // Compared byte for byte, so one more field set in the request would fail here too.
    EXPECT_EQ(request->body, std::string("\x08\x01\x10\x01", 4));
    auto reply = Shops(1, {Shop(1, 3'600'000, {}, 3)});
    *reply.add_costs() = Gain(message::Const::CURRENCY, 2, 40);
    Answer(ids::ShopRefreshRequest, ids::ShopRefreshReply, reply);
    // The account starts with 50 diamonds and pays 40, so the listener already reads 10 when the
    // refresh is announced.
    EXPECT_EQ(trace, (std::vector<std::string>{"Info", "Refreshed (diamonds 10)"}));
    // The reply raised the refresh count to 3, and (0.5 × 3 + 1) × 20 gives 50.
    EXPECT_EQ(ShopsProxy().GetShop(ShopType::Material)->refreshCost().amount(), 50);

    // Refused: nothing moves and nothing is announced.
    trace.clear();
    ShopsProxy().SendRefresh(ShopType::Material);
    RefuseLast(ids::ShopRefreshRequest, 3);
    EXPECT_TRUE(trace.empty()) << ::testing::PrintToString(trace);
    EXPECT_EQ(Diamonds(), 10);
}

TEST_F(ShopProxyTest, DueShopsAskForAllShopsOnceEveryTenSecondsAndOnlyInTheHall) {
    // Shops 1 and 2 refresh on their own and are due; shop 4 does not refresh on its own.
    SnapshotShops(Shops(kAll, {Shop(4, 0), Shop(1, 0), Shop(2, 0)}));
    // Three times the 10 s interval, so silence here comes from being outside the hall and not
    // from the throttle.
    Step(30);
    EXPECT_TRUE(RefreshRequests().empty()) << "outside the hall";

    EnterHall();
    Step(0.1);
    ASSERT_EQ(RefreshRequests().size(), 1u);
    EXPECT_FALSE(RefreshRequests()[0].ispay());
    EXPECT_EQ(RefreshRequests()[0].shopid(), kAll);
    // With the first 0.1 s this makes 9.8 s in the hall, just short of the interval; the next step
    // brings it to 10.2 s.
    Step(9.7);
    EXPECT_EQ(RefreshRequests().size(), 1u) << "not sooner than 10 s";
    Step(0.4);
    EXPECT_EQ(RefreshRequests().size(), 2u);

    // A new login's proxy asks and takes the answer itself: the throttle kept no callback.
    Login();
    SnapshotShops(Shops(kAll, {Shop(2, 0)}));
    Step(10.1);
    ASSERT_EQ(RefreshRequests().size(), 3u);
    // Shop 2 now has an hour to go and shop 12 does not refresh on its own, so the 30 s that
    // follow bring no further request.
    Answer(ids::ShopRefreshRequest, ids::ShopRefreshReply, Shops(kAll, {Shop(2, 3'600'000), Shop(12)}));
    EXPECT_EQ(ShopIds(), std::vector<std::int32_t>({2, 12}));
    Step(30);
    EXPECT_EQ(RefreshRequests().size(), 3u) << "no longer due";
}

TEST_F(ShopProxyTest, ShownShopsAreTheGroupsDisplayedOnesAndTheActivityShopOnlyWhileItRuns) {
    // The order is deliberately not by id: the lists below keep the snapshot's order. Of the
    // common shops, 13 is marked as not displayed in the table and 4 depends on the activity.
    SnapshotShops(Shops(kAll, {Shop(12), Shop(4), Shop(13), Shop(1)}));
    EXPECT_EQ(IdsOf(ShopsProxy().GetDisplayShops(data::ShopGroupType::Common)),
              std::vector<std::int32_t>({1}));
    struct Running : data::IActivityState {
        bool hasActivity() const override { return true; }
    };
    auto running = std::make_shared<Running>();
    data::SetActivityState(running);
    // Only the activity state has changed since the first check. Shop 4 now appears, ahead of 1 as
    // in the snapshot.
    EXPECT_EQ(IdsOf(ShopsProxy().GetDisplayShops(data::ShopGroupType::Common)),
              std::vector<std::int32_t>({4, 1}));
    EXPECT_EQ(IdsOf(ShopsProxy().GetDisplayShops(data::ShopGroupType::Recharge)),
              std::vector<std::int32_t>({12}));
}

TEST_F(ShopProxyTest, APurchasePaysGivesCountsAndAnnouncesTheGoodsWithItsGains) {
    SnapshotShops(Shops(kAll, {Shop(14, 0, {1401, 1402})}));
    trace.clear();
    // The amount asked for, 3, differs from the total of 4 in the reply, so the count checked
    // below can only come from the reply.
    ShopsProxy().SendPurchase(Goods(14, 1401), 3);
    const auto request = Gateway().Last(ids::ShopPurchaseRequest);
    ASSERT_TRUE(request.has_value());
    const auto sent = BodyOf<message::ShopPurchaseRequest>(*request);
    EXPECT_EQ(sent.goodsid(), 1401);
    EXPECT_EQ(sent.shopid(), 14);
    EXPECT_EQ(sent.goodsamount(), 3);
    Answer(ids::ShopPurchaseRequest, ids::ShopPurchaseReply, Bought(1401, 14, 4));
    EXPECT_EQ(Funds(), 800);
    EXPECT_EQ(Items().GetItemAmount(2001), 1);
    EXPECT_EQ(Goods(14, 1401).purchaseTimes(), 4);
    // The account's updates come first and the announcement last, so a listener to the purchase
    // already finds the new amounts.
    EXPECT_EQ(trace, (std::vector<std::string>{"Info", "Info", "Purchased"}));
    ASSERT_TRUE(lastPurchase.has_value());
    EXPECT_EQ(lastPurchase->goods->id(), 1401);
    EXPECT_EQ(lastPurchase->goods->purchaseTimes(), 4);
    ASSERT_EQ(lastPurchase->gains.goods().size(), 1u);
    EXPECT_EQ(lastPurchase->gains.goods()[0]->id(), 2001);

    // Refused: no currency, count or event moves.
    trace.clear();
    ShopsProxy().SendPurchase(Goods(14, 1401), 0);
    RefuseLast(ids::ShopPurchaseRequest, 3);
    EXPECT_TRUE(trace.empty()) << ::testing::PrintToString(trace);
    EXPECT_EQ(Funds(), 800);
    EXPECT_EQ(Goods(14, 1401).purchaseTimes(), 4);
}

TEST_F(ShopProxyTest, AReplyForGoodsNoLongerHeldStillPaysAndAnnouncesTheGoodsAsAskedFor) {
    SnapshotShops(Shops(kAll, {Shop(14, 0, {1401})}));
    ShopsProxy().SendPurchase(Goods(14, 1401), 0);
    // The shops are replaced before the reply: the goods the request named is gone.
    ShopsProxy().UpdateData(Shops(kAll, {Shop(12)}));
    Answer(ids::ShopPurchaseRequest, ids::ShopPurchaseReply, Bought(1401, 14, 1));
    // Cost and gains are taken from the reply, so they apply although the goods has left the shop.
    EXPECT_EQ(Funds(), 800);
    EXPECT_EQ(Items().GetItemAmount(2001), 1);
    ASSERT_TRUE(lastPurchase.has_value());
    EXPECT_EQ(lastPurchase->goods->id(), 1401);
    EXPECT_EQ(lastPurchase->goods->purchaseTimes(), 0) << "as it was asked for";
}

TEST_F(ShopProxyTest, ABadPurchaseCountIsReportedOnceAndNotStored) {
    // Goods 1402 has a limit of 5 purchases in the table, so the sold-out check at the end has a
    // limit to measure against.
    SnapshotShops(Shops(kAll, {Shop(14, 0, {1402})}));
    ShopsProxy().SendPurchase(Goods(14, 1402), 0);
    // Leaves only what the bad reply itself causes to be counted.
    warnings.clear();
    Answer(ids::ShopPurchaseRequest, ids::ShopPurchaseReply, Bought(1402, 14, -3));
    EXPECT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_EQ(Goods(14, 1402).purchaseTimes(), 0);
    EXPECT_FALSE(Goods(14, 1402).isSoldOut());
}

}  // namespace
}  // namespace kestrow::hall
