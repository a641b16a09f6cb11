#pragma once
// The shop's client of the platform's billing service: purchases of real-money goods, the
// inventory of owned purchases that still await the order server's confirmation, and consumes.
// The pending flag in the preference store says, across runs, that the inventory may hold such a
// purchase; it is kept equal to what the inventory reports, so it is cleared only once nothing
// owned is left (a failed purchase or a consume of one order never forgets another).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/BillingService.h"
#include "framework/registry/Context.h"
#include "net/manager/NetworkWaitIndicator.h"

namespace kestrow::hall {

class IAPBase {
public:
    static constexpr std::string_view PURCHASING = "IAP_PURCHASING";
    // The wait indicator's limit while the billing service runs a purchase.
    static constexpr float kPurchaseWait = 120.0f;

    virtual ~IAPBase() = default;

    virtual void Purchase(std::string_view productId) = 0;
    // Consumes the owned purchase of that order id; false when the inventory holds none.
    virtual bool Consume(std::string_view orderId, std::string_view productId) = 0;
    virtual void ConsumeAll() = 0;
    virtual bool IsConnected() const = 0;
    // The next result comes from an app resume: its failure boxes are not shown.
    virtual void ResumeIAP() {}
    // The service's price text of a product; empty when it lists none.
    virtual std::string GetPrice(std::string_view productId) const = 0;
    // Hands the owned purchases to `onList`, connecting first when needed.
    virtual void CompletePurchases(std::function<void(const std::vector<app::BillingPurchase>&)> onList) = 0;

    static bool IsPurchasing();

protected:
    static void SetPurchasing(bool purchasing);
};

class IAPAndroid final : public IAPBase, public std::enable_shared_from_this<IAPAndroid> {
public:
    using PurchasedCallback = std::function<void(const app::BillingPurchaseResult&)>;
    using FailedCallback = std::function<void(std::string_view productId, const app::BillingPurchaseResult&)>;
    using ListCallback = std::function<void(const std::vector<app::BillingPurchase>&)>;

    // `network`: whose wait indicator a purchase shows; `context`: whose bus its boxes go to.
    IAPAndroid(std::weak_ptr<app::IBillingService> service, std::weak_ptr<net::NetworkManager> network,
               framework::Context context);

    // Registers the products and connects.
    IAPAndroid& Init(PurchasedCallback onPurchased, std::function<void()> finished, FailedCallback failed,
                     const std::vector<std::string>& productIds);

    void Purchase(std::string_view productId) override;
    bool Consume(std::string_view orderId, std::string_view productId) override;
    void ConsumeAll() override;
    bool IsConnected() const override { return m_isConnected; }
    void ResumeIAP() override { m_resume = true; }
    std::string GetPrice(std::string_view productId) const override;
    void CompletePurchases(ListCallback onList) override;

    bool resuming() const { return m_resume; }

private:
    void OnConnected();
    void OnConnectFailed();
    void OnPurchaseResult(const app::BillingPurchaseResult& result);
    void OnCompletePurchases();
    void Finished();
    // The flag follows the inventory once the service reported one.
    void SyncPendingFlag();
    void HideWait();
    template <class F>
    auto WhileAlive(F apply) {
        return [weak = weak_from_this(), apply](auto&&... args) {
            if (auto self = weak.lock()) {
                apply(*self, std::forward<decltype(args)>(args)...);
            }
        };
    }

    std::weak_ptr<app::IBillingService> m_service;
    std::string m_key;
    bool m_hasConnection = false;  // a connection request succeeded and was not lost since
    PurchasedCallback m_onPurchased;
    FailedCallback m_onPurchaseFailed;
    std::function<void()> m_onPurchaseProcessFinished;
    ListCallback m_onPurchaseList;
    bool m_resume = false;
    bool m_isConnected = false;
    std::weak_ptr<net::NetworkManager> m_network;
    framework::Context m_context;
    net::INetworkWaitIndicator::Token m_wait = 0;
};

}  // namespace kestrow::hall
