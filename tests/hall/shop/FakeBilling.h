/*
 * Plays the store and the action log for the purchase tests, all in memory. A test scripts the
 * outcome first and then runs the client; the service calls back before its own call returns, so a
 * result needs no waiting. A successful purchase joins the owned list and stays there until it is
 * consumed, so a later login still finds it. The log keeps payment tags only.
 */
#pragma once
// The billing side of the purchase tests: a scripted billing service (connection results, the
// inventory of owned purchases, purchase results, consumes counted per order) and the payment
// action tags recorded by category.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/base/ActionLog.h"
#include "app/util/BillingService.h"

namespace kestrow::hall::testing {

class FakeBillingService final : public app::IBillingService {
public:
    void AddProduct(std::string_view productId) override { added.emplace_back(productId); }
    void Connect(std::function<void(bool)> done) override {
        ++connects;
        bool ok = connectOk;
        // Queued results come first, one per call, then connectOk applies: with {false} queued,
        // the first call fails and the second succeeds.
        if (!connectResults.empty()) {
            ok = connectResults.front();
            connectResults.pop_front();
        }
        connected = ok;
        done(ok);
    }
    std::vector<app::BillingProduct> Products() const override { return products; }
    std::optional<std::vector<app::BillingPurchase>> OwnedPurchases() const override {
        // No value means the inventory can't be read, which differs from an empty list, where
        // nothing is owned.
        if (!connected) {
            return std::nullopt;
        }
        return owned;
    }
    void Purchase(std::string_view productId,
                  std::function<void(const app::BillingPurchaseResult&)> done) override {
        purchases.emplace_back(productId);
        app::BillingPurchaseResult result = nextResult;
        if (result.success && result.purchase) {
            // Added before the callback runs, so a caller that reads the inventory from there
            // already sees the purchase.
            owned.push_back(*result.purchase);
        }
        done(result);
    }
    void Consume(const app::BillingPurchase& purchase, std::function<void(bool)> done) override {
        // Counted even when the order isn't owned, so a stray or repeated consume shows up in the
        // map.
        ++consumed[purchase.orderId];
        std::erase_if(owned, [&](const app::BillingPurchase& p) { return p.orderId == purchase.orderId; });
        done(true);
    }

    // The next purchase succeeds with this order.
    void WillSell(const app::BillingPurchase& purchase) { nextResult = {true, purchase, 0}; }
    void WillFail(app::BillingResponse code) { nextResult = {false, std::nullopt, static_cast<int>(code)}; }

    bool connectOk = true;
    std::deque<bool> connectResults;
    bool connected = false;
    int connects = 0;
    std::vector<std::string> added;
    std::vector<app::BillingProduct> products;
    std::vector<app::BillingPurchase> owned;
    std::vector<std::string> purchases;
    std::map<std::string, int> consumed;
    app::BillingPurchaseResult nextResult;
};

// The payment tags by category, in order.
class TagRecorder final : public app::IActionLog {
public:
    void AddTag(message::Const_ClientActionTagType type, std::string extra) override {
        // Other tag types are dropped before parsing, so their text need not be JSON.
        if (type != message::Const::client_payment) {
            return;
        }
        const auto json = nlohmann::json::parse(extra);
        categories.push_back(json.at("category").get<std::string>());
        records.push_back(json);
    }
    void ActionTagResource(std::string_view, float, float) override {}
    void ActionTagResource(std::string_view, float) override {}

    std::vector<std::string> categories;
    std::vector<nlohmann::json> records;
};

inline app::BillingPurchase Order(std::string id, std::string product = "gems_60") {
    // Built before id is moved from; Order("A-1") gets "token-A-1".
    std::string token = "token-" + id;
    return app::BillingPurchase{std::move(id), std::move(product), std::move(token), "com.kestrow", 1700};
}

}  // namespace kestrow::hall::testing
