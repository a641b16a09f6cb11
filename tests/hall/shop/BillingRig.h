#pragma once
// The shop rig with real-money goods: the scripted billing service and the tag recorder of
// FakeBilling.h, and the order endpoint as a scripted connection.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Order.pb.h"
#include "app/base/ActionLog.h"
#include "app/util/BillingService.h"
#include "engine/Preferences.h"
#include "hall/shop/IAPBase.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "tests/hall/shop/FakeBilling.h"
#include "tests/hall/shop/ShopRig.h"

namespace kestrow::hall::testing {

// The gateway's codec, unwrapping a request object as the order endpoint's HTTP codec does, so
// the scripted order connection records the confirmation's body.
class OrderRequestSerializer final : public net::ProtobufMsgSerializer {
public:
    bool Encode(net::NetOutMessage& message, int msgType, const net::MessageObject& msg, std::uint32_t flags,
                int requestID, bool isRaw) override {
        if (const net::MessageRequestObject* request = msg.Request();
            request != nullptr && request->message) {
            return ProtobufMsgSerializer::Encode(message, msgType, net::MessageObject(*request->message),
                                                 flags, requestID, false);
        }
        return ProtobufMsgSerializer::Encode(message, msgType, msg, flags, requestID, isRaw);
    }
};

class BillingRig : public ShopRig {
public:
    static constexpr std::int32_t kGems = 1201;   // 60 diamonds for 0.99 USD
    static constexpr std::int32_t kGems2 = 1202;  // 320 diamonds for 4.99 USD

    BillingRig() {
        DataFixture::Load<config::TableShopGoods>(kShopGoodsColumns, R"(
            [1401, 14, 1, 2001, 1, "", "", "", "", 0, 1, 1, 200, 0, 0, 0, 0, 0, 0],
            [1402, 14, 1, 2002, 1, "", "", "", "", 0, 2, 1, 300, 5, 0, 0, 0, 0, 0],
            [1201, 12, 2, 2, 60, "", "", "", "", 0, 1, 5, 99, 0, 0, 0, 0, 0, 0],
            [1202, 12, 2, 2, 320, "", "", "", "", 0, 2, 5, 499, 0, 0, 0, 0, 0, 0])");
        DataFixture::Load<config::TablePurchase>(R"(["id:int", "ProductID:string", "GoodsID:int"])",
                                                 R"([1, "gems_60", 1201], [2, "gems_320", 1202])");
        billing->products = {{"gems_60", "US$0.99"}, {"gems_320", "US$4.99"}};
        auto& connections = network->Connections();
        // Framed like the gateway, so the test feeds the order server's replies the same way.
        connections.RegisterConnection<kestrow::testing::ScriptedConnection>(
            net::Kind(net::EConnection::IAP), net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS);
        connections.RegisterMsgSerializer<OrderRequestSerializer>(net::Kind(net::EConnection::IAP));
        app::SetBillingService(billing);
        app::SetActionLog(tags);
        engine::PlayerPrefs::DeleteKey(IAPBase::PURCHASING);
        Login();
    }

    // The gateway hands out the order server's address.
    void OrderUrl(const std::string& url = "http://127.0.0.1:9/order") {
        message::HttpServerUrlReply reply;
        reply.set_orderserverurl(url);
        Gateway().Send(ids::HttpServerUrlReply, 0, reply);
        Step(0.1);
    }
    kestrow::testing::ScriptedConnection& Orders() { return Connection(net::EConnection::IAP); }
    // The order server's verdict on the last confirmation.
    void Verdict(std::int32_t verdict, const std::string& orderId, const std::string& productId = "gems_60") {
        message::OrderConsumeReply reply;
        reply.set_orderconsumeenum(static_cast<message::OrderConsumeEnum>(verdict));
        reply.set_orderid(orderId);
        reply.set_productid(productId);
        const auto request = Orders().Last(ids::OrderConsumeRequest);
        ASSERT_TRUE(request.has_value());
        Orders().Send(ids::OrderConsumeReply, request->requestId, reply);
        Step(0.1);
    }
    std::vector<message::OrderInfo> Confirmations() {
        std::vector<message::OrderInfo> orders;
        for (const auto& sent : Orders().SentMessages()) {
            if (sent.msgType == ids::OrderConsumeRequest) {
                message::OrderConsumeRequest request;
                request.ParseFromString(sent.body);
                orders.push_back(request.orderinfos());
            }
        }
        return orders;
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes) {
            texts.push_back(box.message);
        }
        return texts;
    }
    bool Pending() { return engine::PlayerPrefs::HasKey(IAPBase::PURCHASING); }

    std::shared_ptr<FakeBillingService> billing = std::make_shared<FakeBillingService>();
    std::shared_ptr<TagRecorder> tags = std::make_shared<TagRecorder>();
};

}  // namespace kestrow::hall::testing
