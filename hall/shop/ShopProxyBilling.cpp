// The shop proxy's real-money purchases: the billing client, the order server's confirmation of
// every owned purchase, the handling box and the payment action tags.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "MsgTypeEnumProto.pb.h"
#include "app/base/ActionLog.h"
#include "app/base/HandlerTable.h"
#include "app/events/MessageBox.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/IAPBase.h"
#include "hall/shop/ShopProxy.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::hall {

namespace {

namespace ids = protocol::ids;
using app::event::MessageBox;
using Style = app::event::EMessageBoxStyle;

// The box carries no result callback, so callers finish their own work without waiting for the
// player to close it.
void ShowShopBox(const framework::Context& context, std::string_view key) {
    MessageBox::Show(context, "", key, Style::OKClose, nullptr);
}

// The verdict's name as the schema spells it; an unknown number as its digits.
std::string VerdictName(std::int32_t verdict) {
    // The enum cast below is made only for a number the schema knows. With a number outside it,
    // such as 99 if the schema has no such value, the tag reads "99" instead of an empty name.
    if (message::OrderConsumeEnum_IsValid(verdict)) {
        return message::OrderConsumeEnum_Name(static_cast<message::OrderConsumeEnum>(verdict));
    }
    return std::to_string(verdict);
}

}  // namespace

// The nested braces become one JSON object because every inner pair starts with a string. All
// eight keys are written even when a field holds its default, so a log made before an order exists
// still has order_id as "" and purchase_date as 0. dump() throws on text that is not valid UTF-8.
std::string IAPLog::ToJson() const {
    return nlohmann::json{{"category", category},
                          {"order_id", order_id},
                          {"purchase_date", purchase_date},
                          {"product_id_in_store", product_id_in_store},
                          {"product_id", product_id},
                          {"cost_currency_type", cost_currency_type},
                          {"currency_price", currency_price},
                          {"uniform_price", uniform_price}}
        .dump();
}

// Builds the two lookup maps afresh on each call, but creates the billing client only once. The
// product list reaches the client in that first Init alone, so a later call changes the maps and
// not the client's products.
void ShopProxy::SetUpBilling() {
    static const app::GatewayRow<ShopProxy> kHandlers[] = {
        {ids::HttpServerUrlReply, &ShopProxy::OnGetHTTPServerURL},
        {ids::PlayerLoginReply, &ShopProxy::OnPlayerLogined},
        {ids::SCP_ReconnectGateWay, &ShopProxy::OnPlayerReconnected},
    };
    app::RegisterHandlers(*this, kHandlers);
    m_purchases.clear();
    m_purchasesByProduct.clear();
    std::vector<std::string> products;
    if (const auto* rows = config::TablePurchase::GetIntAll()) {
        // The two maps must describe the same rows, so a row is taken into both or into neither.
        // With rows (product A, goods 1) and then (product A, goods 2), the second is dropped
        // whole: GetItem(2) finds nothing, although goods 2 itself was not a repeat.
        for (const auto& [id, row] : *rows) {
            // A product or goods named twice keeps its first row.
            if (m_purchasesByProduct.count(row->ProductID) != 0 || m_purchases.count(row->GoodsID) != 0) {
                engine::LogWarning(
                    fmt::format("Billing: purchase row {} repeats product {} or goods {}; ignored", row->id,
                                row->ProductID, row->GoodsID));
                continue;
            }
            m_purchasesByProduct.emplace(row->ProductID, row);
            m_purchases.emplace(row->GoodsID, row);
            products.push_back(row->ProductID);
        }
    }
    if (!m_iap) {
        auto client = std::make_shared<IAPAndroid>(m_billing, context().managerHandle<net::NetworkManager>(),
                                                   context());
        // The proxy owns the client and the client keeps these callbacks, so a strong pointer here
        // would make a cycle that frees neither. weak_from_this() is empty until a shared_ptr owns
        // the proxy, which is why this cannot run from the constructor.
        const auto self = [weak = weak_from_this()] {
            return std::static_pointer_cast<ShopProxy>(weak.lock());
        };
        client->Init(
            [self](const app::BillingPurchaseResult& result) {
                if (auto shop = self()) {
                    shop->OnPurchased(result);
                }
            },
            [self] {
                if (auto shop = self()) {
                    shop->HidePurchasing();
                }
            },
            [self](std::string_view productID, const app::BillingPurchaseResult& result) {
                if (auto shop = self()) {
                    shop->OnPurchaseFailed(productID, result);
                }
            },
            products);
        // The member is set after Init returns. A callback that runs during Init therefore still
        // finds m_iap null, which the methods it reaches have to allow for.
        m_iap = std::move(client);
    }
}

// The gate for everything that needs the order server: starting a buy, the completion pass and
// sending a confirmation all ask it first.
bool ShopProxy::OrderEndpointUp() const {
    auto* network = GetNetworkManager();
    return network != nullptr && network->IsConnected(EConnection::IAP);
}

const std::shared_ptr<IAPBase>& ShopProxy::iap() const {
    KESTROW_PATCHABLE(ShopProxy, iap);
    return m_iap;
}

std::int32_t ShopProxy::purchasing() const {
    KESTROW_PATCHABLE(ShopProxy, purchasing);
    return m_purchasing;
}

// An empty URL closes the order link, any other opens it. The completion pass is then tried in
// both cases; it returns at once if the link is not up at that moment, so it relies on a later
// trigger such as a login, a reconnect or a resume.
void ShopProxy::OnGetHTTPServerURL(const message::HttpServerUrlReply& reply) {
    KESTROW_PATCHABLE(ShopProxy, OnGetHTTPServerURL, reply);
    if (auto* network = GetNetworkManager()) {
        if (reply.orderserverurl().empty()) {
            network->Disconnect(EConnection::IAP);
        } else {
            network->Connect(EConnection::IAP, reply.orderserverurl(), -1);
        }
    }
    CompletePurchases(false);
}

void ShopProxy::OnPlayerLogined(const message::PlayerLoginReply& reply) {
    KESTROW_PATCHABLE(ShopProxy, OnPlayerLogined, reply);
    // Success is 0 here, while the reconnect reply below signals it with 1. The two tests are not
    // interchangeable.
    if (reply.result() == 0) {
        CompletePurchases(false);
    }
}

void ShopProxy::OnPlayerReconnected(const message::SCP_ReconnectGateWay& reply) {
    KESTROW_PATCHABLE(ShopProxy, OnPlayerReconnected, reply);
    if (reply.responsecode() == 1) {
        CompletePurchases(false);
    }
}

// The link is checked before the row, because a paid purchase has to be confirmed over it: without
// the link the store is not even asked. Hence a goods that has no row still gets the time-out
// message while the link is down.
void ShopProxy::Purchase(std::int32_t goodsID) {
    KESTROW_PATCHABLE(ShopProxy, Purchase, goodsID);
    if (!OrderEndpointUp()) {
        ShowShopBox(context(), "MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT");
        return;
    }
    const auto row = GetItem(goodsID);
    if (!row) {
        // A goods sold for real money without its product: nothing can be bought.
        engine::LogWarning(fmt::format("{}{}", kMissingPurchaseRow, goodsID));
        ShowShopBox(context(), "MSGBOX_PAY_FAILED");
        return;
    }
    PurchaseIAP(row->ProductID);
}

void ShopProxy::PurchaseIAP(std::string_view key) {
    KESTROW_PATCHABLE(ShopProxy, PurchaseIAP, key);
    // The tag goes out before the client is asked, so the attempt is recorded even when there is
    // no client or the purchase fails at once.
    ActionTag(key, "order_init");
    if (m_iap) {
        m_iap->Purchase(key);
    }
}

config::TablePurchase::RowPtr ShopProxy::GetItem(std::int32_t goodsID) const {
    KESTROW_PATCHABLE(ShopProxy, GetItem, goodsID);
    const auto it = m_purchases.find(goodsID);
    return it != m_purchases.end() ? it->second : nullptr;
}

std::optional<std::string> ShopProxy::GetIAPPrice(std::int32_t goodsID) const {
    KESTROW_PATCHABLE(ShopProxy, GetIAPPrice, goodsID);
    const auto row = GetItem(goodsID);
    // A connected client is required here, so the caller can tell "no price yet" (nullopt) from a
    // price text the client really gave.
    if (!m_iap || !m_iap->IsConnected() || !row) {
        return std::nullopt;
    }
    return m_iap->GetPrice(row->ProductID);
}

// Shows the handling box and asks the client for the owned purchases; the answer comes back
// through OnCompletePurchases. `force` skips only the pending flag. The order link and the client
// are needed in either case.
void ShopProxy::CompletePurchases(bool force) {
    KESTROW_PATCHABLE(ShopProxy, CompletePurchases, force);
    if (!OrderEndpointUp() || !m_iap) {
        return;
    }
    if (!force && !IAPBase::IsPurchasing()) {
        return;
    }
    // One box serves all passes: while an id is held, a second pass reuses the open box. The id is
    // not known when the box is requested; it arrives with its generation through the callback,
    // and until then m_purchasing stays -1 and HidePurchasing does nothing.
    if (m_purchasing == -1) {
        auto& box = MessageBox::Get(
            "", "MSGBOX_PURCHASE_HANDLE", std::nullopt, false, app::event::EMessageBoxType::Normal,
            Style::ReturnID, engine::ui::TextAnchor::MiddleCenter,
            MessageBox::ResultCallback([weak = weak_from_this()](app::event::MessageBoxResult result) {
                if (auto self = std::static_pointer_cast<ShopProxy>(weak.lock())) {
                    self->m_purchasing = result.id;
                    self->m_purchasingGeneration = result.generation;
                }
            }));
        if (auto* facade = context().registryOrNull()) {
            facade->SendEvent(MessageBox::EVENT_SHOW, framework::Body(&box));
        }
    }
    // WhileAlive ties the answer to the proxy's life, so a list that arrives after the proxy is
    // gone reaches nobody.
    m_iap->CompletePurchases(
        WhileAlive<ShopProxy>([](ShopProxy& self, const std::vector<app::BillingPurchase>& owned) {
            self.OnCompletePurchases(owned);
        }));
}

void ShopProxy::OnCompletePurchases(const std::vector<app::BillingPurchase>& purchases) {
    KESTROW_PATCHABLE(ShopProxy, OnCompletePurchases, purchases);
    // A copy: a confirmation that fails at once may change the inventory the list came from.
    const std::vector<app::BillingPurchase> owned = purchases;
    // Each purchase gets its own request, verdict and time-out; the loop does not wait for one
    // before sending the next.
    for (const app::BillingPurchase& purchase : owned) {
        SendPurchase(purchase);
    }
}

// Turns a store purchase into the order server's request and tags both ends of the exchange: one
// tag before sending, one with the outcome. It serves fresh purchases from OnPurchased as well as
// owned ones from a completion pass.
void ShopProxy::SendPurchase(const app::BillingPurchase& purchase) {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy, static_cast<void (ShopProxy::*)(const app::BillingPurchase&)>(&ShopProxy::SendPurchase),
        "SendOrder", purchase);
    auto request = std::make_shared<message::OrderConsumeRequest>();
    message::OrderInfo* order = request->mutable_orderinfos();
    // The client's own claim of its uid: the order server binds the order to the session.
    auto account = m_account.lock();
    // A missing account does not hold back the confirmation; the order goes out with uid 0.
    order->set_playeruid(account ? account->data().id() : 0);
    order->set_orderid(purchase.orderId);
    order->set_productid(purchase.productId);
    order->set_purchasetoken(purchase.purchaseToken);
    order->set_packagename(purchase.packageName);
    ActionTag(purchase.productId, purchase, "order_server_request_verify");
    // The purchase is captured by value because the answer comes after the caller's list has gone.
    // The -1 of the time-out is given its own name here and so never reaches VerdictName.
    SendPurchase(request, WhileAlive<ShopProxy>([purchase](ShopProxy& self, std::int32_t verdict) {
                     self.ActionTag(
                         purchase.productId, purchase,
                         verdict == -1 ? std::string("order_server_verify_timeout") : VerdictName(verdict));
                 }));
}

void ShopProxy::SendPurchase(const std::shared_ptr<message::OrderConsumeRequest>& request,
                             std::function<void(std::int32_t)> callback) {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy,
        static_cast<void (ShopProxy::*)(const std::shared_ptr<message::OrderConsumeRequest>&,
                                        std::function<void(std::int32_t)>)>(&ShopProxy::SendPurchase),
        "SendOrderRequest", request, callback);
    // The link may have dropped since the pass began. Nothing is sent then, the box is closed and
    // the callback is not run, so no outcome tag follows.
    if (!OrderEndpointUp()) {
        HidePurchasing();
        return;
    }
    // The reply and time-out handlers both need the one callback, so they share it through a
    // pointer instead of each holding a copy.
    auto done = std::make_shared<std::function<void(std::int32_t)>>(std::move(callback));
    SendNetworkMessage<message::OrderConsumeReply>(
        EConnection::IAP,
        net::MessageRequestObject(request, ids::OrderConsumeRequest, ids::OrderConsumeReply),
        [this, done](std::shared_ptr<message::OrderConsumeReply> reply) {
            const std::int32_t verdict = reply->orderconsumeenum();
            // "Consumed" is treated like success: the server has already dealt with this order, so
            // what remains is to consume it on the client's side. Leaving it out would keep such
            // an order coming back in later passes. The box is not closed on this branch; the
            // client has HidePurchasing as one of its own callbacks.
            if (verdict == message::OrderConsume_success || verdict == message::OrderConsume_consumed) {
                if (m_iap) {
                    m_iap->Consume(reply->orderid(), reply->productid());
                }
            } else {
                // A number the schema does not know counts as a failure: it is logged, the box
                // closes and nothing is consumed. The raw number still goes to the callback, which
                // tags it as digits.
                if (!message::OrderConsumeEnum_IsValid(verdict)) {
                    engine::LogWarning(fmt::format("Billing: verdict {} on order {} read as none", verdict,
                                                   reply->orderid()));
                }
                HidePurchasing();
            }
            if (*done) {
                (*done)(verdict);
            }
        },
        true, kOrderTimeout,
        [this, done] {
            // Nothing is consumed after a time-out, since the server's verdict is unknown. The box
            // is closed before the time-out message is shown, so the two do not stand together.
            HidePurchasing();
            ShowShopBox(context(), "MSGBOX_PURCHASE_TIME_OUT");
            if (*done) {
                (*done)(-1);
            }
        },
        // A refused confirmation ends the request too: the handling box must not stay up.
        [this](int) { HidePurchasing(); });
}

void ShopProxy::OnPurchased(const app::BillingPurchaseResult& result) {
    KESTROW_PATCHABLE(ShopProxy, OnPurchased, result);
    // The purchase is optional in the result. Without one there is no order to tag or confirm.
    if (!result.purchase) {
        return;
    }
    ActionTag(result.purchase->productId, *result.purchase, "order_purchase_is_success");
    SendPurchase(*result.purchase);
}

void ShopProxy::OnPurchaseFailed(std::string_view productID, const app::BillingPurchaseResult& result) {
    KESTROW_PATCHABLE(ShopProxy, OnPurchaseFailed, productID, result);
    // The response code's name serves as the tag's category. A failure that still carries a
    // purchase is tagged with its order id and date; otherwise those two keep their defaults.
    const std::string category = app::BillingResponseName(result.responseCode);
    if (result.purchase) {
        ActionTag(productID, *result.purchase, category);
    } else {
        ActionTag(productID, category);
    }
}

void ShopProxy::HidePurchasing() {
    KESTROW_PATCHABLE(ShopProxy, HidePurchasing);
    if (m_purchasing == -1) {
        return;
    }
    // The id is cleared before the event is sent, so a listener that leads back here finds -1 and
    // the box is not hidden twice. The id and generation were stored together when the box was
    // shown and must be passed together.
    const std::int32_t id = std::exchange(m_purchasing, -1);
    if (auto* facade = context().registryOrNull()) {
        facade->SendEvent(MessageBox::EVENT_HIDE,
                          framework::Body(&MessageBox::Update(id, m_purchasingGeneration)));
    }
}

void ShopProxy::ResumeIAP() {
    KESTROW_PATCHABLE(ShopProxy, ResumeIAP);
    // The client resumes first, so the forced pass below asks a client that has already handled
    // the resume.
    if (m_iap) {
        m_iap->ResumeIAP();
    }
    CompletePurchases(true);
}

// Both ActionTag overloads build on this. It gives no log when the action log is absent, the
// product is empty or unknown, or its shop goods row is missing. A returned log therefore also
// proves that ActionLog() was not null, which is why the overloads use it without a test.
std::optional<IAPLog> ShopProxy::CreateActionLog(std::string_view productID,
                                                 std::string_view category) const {
    KESTROW_PATCHABLE(ShopProxy, CreateActionLog, productID, category);
    if (app::ActionLog() == nullptr || productID.empty()) {
        return std::nullopt;
    }
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto found = m_purchasesByProduct.find(productID);
    if (found == m_purchasesByProduct.end()) {
        return std::nullopt;
    }
    const auto goods = config::TableShopGoods::Get(found->second->GoodsID);
    if (!goods) {
        return std::nullopt;
    }
    IAPLog log;
    log.category = std::string(category);
    log.cost_currency_type = goods->priceType;
    // The price is the client's own text, kept beside the table's number in uniform_price. With no
    // client the text is empty, but the log is still made.
    log.currency_price = m_iap ? m_iap->GetPrice(productID) : std::string();
    log.uniform_price = goods->price;
    log.product_id_in_store = std::string(productID);
    log.product_id = goods->id;
    return log;
}

void ShopProxy::ActionTag(std::string_view productID, const app::BillingPurchase& purchase,
                          std::string_view category) {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy,
        static_cast<void (ShopProxy::*)(std::string_view, const app::BillingPurchase&, std::string_view)>(
            &ShopProxy::ActionTag),
        "ActionTagOrder", productID, purchase, category);
    auto log = CreateActionLog(productID, category);
    if (!log) {
        return;
    }
    // Order id and purchase time are known only from the store's purchase, so they are added here
    // and not in CreateActionLog.
    log->order_id = purchase.orderId;
    log->purchase_date = purchase.purchaseTime;
    app::ActionLog()->AddTag(message::Const::client_payment, log->ToJson());
}

void ShopProxy::ActionTag(std::string_view productID, std::string_view category) {
    KESTROW_PATCHABLE_OVERLOAD(
        ShopProxy,
        static_cast<void (ShopProxy::*)(std::string_view, std::string_view)>(&ShopProxy::ActionTag),
        "ActionTag", productID, category);
    if (auto log = CreateActionLog(productID, category)) {
        app::ActionLog()->AddTag(message::Const::client_payment, log->ToJson());
    }
}

}  // namespace kestrow::hall
