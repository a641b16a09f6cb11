// Real-money goods over a scripted billing service and order endpoint: the purchase and its
// confirmation, the pass over purchases still owned at a login, verdicts, time-outs, refusals,
// cancellations and the pending flag that follows the inventory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Player.pb.h"
#include "tests/hall/shop/BillingRig.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
using testing::Order;
using Strings = std::vector<std::string>;

// The rig's constructor has already loaded the tables, cleared the pending flag and logged in, so
// a test body starts with a billing service but no order address until it calls OrderUrl.
class BillingTest : public ::testing::Test, protected testing::BillingRig {
protected:
    // Sent with request id 0, as no request asked for it. It starts a pass over the owned
    // purchases on the current proxies, whereas Login() builds new ones.
    void PlayerLogin() {
        message::PlayerLoginReply reply;
        reply.set_playeruid(testing::kUid);
        Gateway().Send(ids::PlayerLoginReply, 0, reply);
        Step(0.1);
    }
};

TEST_F(BillingTest, ABoughtPurchaseIsConfirmedThenConsumedOnceAndTheFlagGoes) {
    OrderUrl();
    billing->WillSell(Order("A-1"));
    ShopsProxy().Purchase(kGems);
    // The goods id is turned into a product id through the purchase table: 1201 is row 1,
    // "gems_60". The fake answers inside Purchase, so no Step is needed before these checks.
    EXPECT_EQ(billing->purchases, Strings{"gems_60"});
    EXPECT_TRUE(Pending()) << "paid and not yet confirmed";

    const auto orders = Confirmations();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].playeruid(), testing::kUid);
    EXPECT_EQ(orders[0].orderid(), "A-1");
    EXPECT_EQ(orders[0].productid(), "gems_60");
    EXPECT_EQ(orders[0].purchasetoken(), "token-A-1");
    EXPECT_EQ(orders[0].packagename(), "com.kestrow");
    EXPECT_EQ(orders[0].uid(), 0) << "nothing but the five fields";

    Verdict(message::OrderConsume_success, "A-1");
    // Comparing the whole map shows both that A-1 was consumed exactly once and that no other
    // order was touched.
    EXPECT_EQ(billing->consumed, (std::map<std::string, int>{{"A-1", 1}}));
    EXPECT_FALSE(Pending());
    EXPECT_EQ(tags->categories, (Strings{"order_init", "order_purchase_is_success",
                                         "order_server_request_verify", "OrderConsume_success"}));
    // The tag names the goods, its price before discount and the service's price text.
    EXPECT_EQ(tags->records.back().at("product_id"), kGems);
    // The two prices have different sources: 99 comes from the goods row, the text from the
    // billing service's product list.
    EXPECT_EQ(tags->records.back().at("uniform_price"), 99);
    EXPECT_EQ(tags->records.back().at("currency_price"), "US$0.99");
    EXPECT_EQ(tags->records.back().at("order_id"), "A-1");
    EXPECT_EQ(ShopsProxy().GetIAPPrice(kGems), std::optional<std::string>("US$0.99"));
}

TEST_F(BillingTest, EachVerdictConsumesOnlyWhenTheServerSaysSo) {
    struct Case {
        std::int32_t verdict;
        int consumes;
        std::string tag;
    };
    // Only success and consumed lead to a consume. A number outside the enum is tagged by its
    // digits, hence "7".
    const Case cases[] = {
        {message::OrderConsume_success, 1, "OrderConsume_success"},
        {message::OrderConsume_consumed, 1, "OrderConsume_consumed"},
        {message::OrderConsume_none, 0, "OrderConsume_none"},
        {message::OrderConsume_unknown, 0, "OrderConsume_unknown"},
        {7, 0, "7"},  // not in the schema: read as none
    };
    OrderUrl();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case needs its own order id, because consumes are counted per order and the orders
        // of the last three cases stay owned.
        const std::string id = "V-" + std::to_string(++n);
        billing->WillSell(Order(id));
        ShopsProxy().Purchase(kGems);
        Verdict(c.verdict, id);
        // Indexing the map adds a 0 for an order that was never consumed, so the same check serves
        // both outcomes.
        EXPECT_EQ(billing->consumed[id], c.consumes);
        EXPECT_EQ(tags->categories.back(), c.tag);
    }
}

TEST_F(BillingTest, APurchaseStillOwnedAtTheNextLoginIsSentAgainWithItsOrderAndToken) {
    OrderUrl();
    billing->WillSell(Order("R-1"));
    ShopsProxy().Purchase(kGems);
    // This verdict consumes nothing, so R-1 stays in the fake's inventory and the flag stays set
    // for the restart.
    Verdict(message::OrderConsume_none, "R-1");
    ASSERT_TRUE(Pending());

    // A restart: the next login's proxies, the same store inventory and preference store.
    Login();
    OrderUrl();
    PlayerLogin();
    const auto orders = Confirmations();
    // A lower bound, since both the arriving address and the player login can start a pass; what
    // matters is that the latest confirmation carries the old order and token.
    ASSERT_GE(orders.size(), 2u);
    EXPECT_EQ(orders.back().orderid(), "R-1");
    EXPECT_EQ(orders.back().purchasetoken(), "token-R-1");
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_PURCHASE_HANDLE");
    // Taken before the verdict, so that the second PlayerLogin can be shown to add no confirmation
    // once R-1 is consumed.
    const std::size_t sent = orders.size();
    Verdict(message::OrderConsume_success, "R-1");
    EXPECT_EQ(billing->consumed["R-1"], 1);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(hidden.size(), 1u) << "the handling box closes";
    PlayerLogin();
    EXPECT_EQ(Confirmations().size(), sent) << "nothing left to confirm";
}

TEST_F(BillingTest, ATimeOutOrARefusalClosesTheHandlingBoxAndKeepsThePurchasePending) {
    // Inventory and flag must be in place before OrderUrl, because the address's arrival starts
    // the pass. The fake reports an inventory only while connected.
    billing->connected = true;
    billing->owned = {Order("T-1")};
    engine::PlayerPrefs::SetInt(IAPBase::PURCHASING, 1);
    OrderUrl();
    ASSERT_EQ(Confirmations().size(), 1u);
    ASSERT_EQ(BoxTexts().back(), "MSGBOX_PURCHASE_HANDLE");
    // No reply is fed in before this step, so the request runs out: the handling box is hidden and
    // the time-out box takes its place.
    Step(15.1);
    EXPECT_EQ(hidden.size(), 1u);
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_PURCHASE_TIME_OUT");
    EXPECT_EQ(tags->categories.back(), "order_server_verify_timeout");
    EXPECT_TRUE(billing->consumed.empty());
    EXPECT_TRUE(Pending());

    PlayerLogin();
    ASSERT_EQ(Confirmations().size(), 2u) << "sent again at the next pass";
    const auto request = Orders().Last(ids::OrderConsumeRequest);
    // The refusal must carry the id of the second confirmation, the one still open; the first has
    // already timed out.
    Orders().Refuse(request->requestId, 23);
    Step(0.1);
    EXPECT_EQ(hidden.size(), 2u) << "a refusal ends the request too";
    EXPECT_TRUE(Pending());
}

TEST_F(BillingTest, ALoginWithTwoOwnedPurchasesOpensOneBoxAndConfirmsBoth) {
    billing->connected = true;
    billing->owned = {Order("P-1"), Order("P-2", "gems_320")};
    engine::PlayerPrefs::SetInt(IAPBase::PURCHASING, 1);
    OrderUrl();
    const auto texts = BoxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "MSGBOX_PURCHASE_HANDLE"), 1);
    ASSERT_EQ(Confirmations().size(), 2u);
    // Confirmations go out in inventory order, so P-1 is at index 0 and P-2 at index 1.
    EXPECT_EQ(Confirmations()[1].orderid(), "P-2");
    // The replies arrive in any order; the box closes at the first.
    message::OrderConsumeReply reply;
    // Built by hand because Verdict answers the latest confirmation, which is P-2's. This reply
    // needs the request id of the first message sent.
    reply.set_orderconsumeenum(message::OrderConsume_success);
    reply.set_orderid("P-1");
    const auto first = Orders().SentMessages()[0];
    Orders().Send(ids::OrderConsumeReply, first.requestId, reply);
    Step(0.1);
    EXPECT_EQ(hidden.size(), 1u);
    EXPECT_TRUE(Pending()) << "P-2 is still owned";
    // P-2's confirmation is the latest one, so Verdict fits here. The flag goes only when this
    // consume empties the inventory.
    Verdict(message::OrderConsume_success, "P-2", "gems_320");
    EXPECT_FALSE(Pending());
    EXPECT_EQ(billing->consumed, (std::map<std::string, int>{{"P-1", 1}, {"P-2", 1}}));
}

TEST_F(BillingTest, AVerdictOnAnOrderTheInventoryLacksConsumesNothing) {
    billing->connected = true;
    billing->owned = {Order("K-1")};
    engine::PlayerPrefs::SetInt(IAPBase::PURCHASING, 1);
    OrderUrl();
    // The reply answers K-1's request but names another order. The purchase to consume is found by
    // the reply's order id, so K-1 stays owned, though the handling box still closes.
    Verdict(message::OrderConsume_success, "K-404");
    EXPECT_TRUE(billing->consumed.empty());
    EXPECT_TRUE(Pending());
    EXPECT_EQ(hidden.size(), 1u);
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& w) { return w.find("K-404") != std::string::npos; }),
              warnings.end());
}

TEST_F(BillingTest, ACancelledPurchaseTagsTheCodeAndKeepsAnOtherOwnedPurchasePending) {
    OrderUrl();
    // Set after OrderUrl, so the address's arrival finds no owned purchase and the tag list below
    // holds the cancelled purchase alone.
    billing->owned = {Order("O-1")};  // paid earlier, awaiting its confirmation
    billing->WillFail(app::BillingResponse::UserCanceled);
    ShopsProxy().Purchase(kGems2);
    EXPECT_EQ(tags->categories, (Strings{"order_init", "BILLING_RESPONSE_RESULT_USER_CANCELED"}));
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_PAY_FAILED");
    EXPECT_TRUE(Pending()) << "the failure of one purchase does not forget another";

    billing->owned.clear();
    // Marks where the later boxes begin, since the failure box from the first cancellation is
    // still in the list.
    const std::size_t shown = boxes.size();
    ShopsProxy().ResumeIAP();  // the forced pass finds nothing and clears the flag
    EXPECT_FALSE(Pending());
    ShopsProxy().iap()->ResumeIAP();
    // The fake keeps its scripted result between purchases, so this one is cancelled as well
    // without another WillFail.
    ShopsProxy().Purchase(kGems2);
    // After a resume the same result shows no failure box (the pass's handling box aside).
    for (std::size_t i = shown; i < boxes.size(); ++i) {
        EXPECT_NE(boxes[i].message, "MSGBOX_PAY_FAILED");
    }
}

// Three stops in turn: no order endpoint, no purchase row, no billing connection. The empty
// purchase list at the end covers them all.
TEST_F(BillingTest, WhatStopsAPurchaseBeforeTheBillingServiceIsAsked) {
    ShopsProxy().Purchase(kGems);  // no order endpoint yet
    EXPECT_EQ(BoxTexts(), Strings{"MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT"});
    EXPECT_TRUE(tags->categories.empty());
    OrderUrl();
    // 1401 is in the shop goods table but not in the purchase table, so no product id can be found
    // for it.
    ShopsProxy().Purchase(1401);  // a goods without a purchase row
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_PAY_FAILED");
    std::string missing(ShopProxy::kMissingPurchaseRow);
    missing.append("1401");
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), missing), warnings.end());
    billing->connectResults = {false};
    billing->connected = false;
    Login();  // a client whose set-up connection failed connects again for the purchase
    OrderUrl();
    // Login's connection used up the first false. Without a second one the fake would fall back to
    // connectOk, which is true, and the purchase would go ahead.
    billing->connectResults = {false};
    ShopsProxy().Purchase(kGems);
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_CONNECT_GOOGLEPLAY_FAILED");
    EXPECT_TRUE(billing->purchases.empty());
}

TEST_F(BillingTest, AnEmptyOrderAddressDisconnectsAndThePassDoesNothing) {
    OrderUrl();
    // Added only after the first address, so a confirmation or box could come only from the empty
    // address that follows.
    billing->owned = {Order("E-1")};
    engine::PlayerPrefs::SetInt(IAPBase::PURCHASING, 1);
    OrderUrl("");
    EXPECT_FALSE(network->IsConnected(net::EConnection::IAP));
    EXPECT_TRUE(Confirmations().empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BillingTest, RepeatedPurchaseRowsKeepTheFirstAndAreLogged) {
    // Row 2 repeats the product of row 1 and row 3 repeats its goods. Both are dropped with a
    // warning each, which leaves 1202 without an item.
    testing::DataFixture::Load<config::TablePurchase>(
        R"(["id:int", "ProductID:string", "GoodsID:int"])",
        R"([1, "gems_60", 1201], [2, "gems_60", 1202], [3, "gems_x", 1201])");
    Login();
    EXPECT_EQ(ShopsProxy().GetItem(1201)->id, 1);
    EXPECT_EQ(ShopsProxy().GetItem(1202), nullptr);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("repeats") != std::string::npos; }),
              2);
}

TEST_F(BillingTest, TheDesktopHasNoBillingServiceSoABuyShowsTheConnectFailure) {
    auto desktop = std::make_shared<app::DesktopBillingService>();
    app::SetBillingService(desktop);
    // The new login's proxies take up the desktop service; those made by the rig's constructor
    // were set up with the fake.
    Login();
    OrderUrl();
    EXPECT_EQ(ShopsProxy().GetIAPPrice(kGems), std::nullopt);
    ShopsProxy().Purchase(kGems);
    EXPECT_EQ(BoxTexts().back(), "MSGBOX_CONNECT_GOOGLEPLAY_FAILED");
    EXPECT_FALSE(Pending());
}

}  // namespace
}  // namespace kestrow::hall
