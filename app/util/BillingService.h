#pragma once
// The platform's in-app billing service as the shop's purchase flow uses it: known products,
// one connection, the inventory it last reported, purchases and consumes. Every callback runs
// on the main thread. The desktop has no billing service: its implementation reports itself
// unavailable, so a real-money purchase ends in the connect-failed box.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::app {

// One owned purchase as the service reports it.
struct BillingPurchase {
    std::string orderId;
    std::string productId;
    std::string purchaseToken;
    std::string packageName;
    std::int64_t purchaseTime = 0;
};

struct BillingProduct {
    std::string productId;
    std::string price;  // localised by the service
};

// The service's documented response codes.
enum class BillingResponse : std::int32_t {
    OK = 0,
    UserCanceled = 1,
    ServiceUnavailable = 2,
    BillingUnavailable = 3,
    ItemUnavailable = 4,
    DeveloperError = 5,
    Error = 6,
    ItemAlreadyOwned = 7,
    ItemNotOwned = 8,
};

// The name a response code has in action tags; a code without one as its decimal number.
std::string BillingResponseName(std::int32_t code);

struct BillingPurchaseResult {
    bool success = false;
    std::optional<BillingPurchase> purchase;  // may be absent on failure
    std::int32_t responseCode = 0;
};

class IBillingService {
public:
    virtual ~IBillingService() = default;

    // Adds a one-time in-app product to the products the service is asked about.
    virtual void AddProduct(std::string_view productId) = 0;
    virtual void Connect(std::function<void(bool success)> done) = 0;
    // The products and their prices as last reported.
    virtual std::vector<BillingProduct> Products() const = 0;
    // The owned purchases not consumed yet, as last reported; none before a connection.
    virtual std::optional<std::vector<BillingPurchase>> OwnedPurchases() const = 0;
    virtual void Purchase(std::string_view productId,
                          std::function<void(const BillingPurchaseResult&)> done) = 0;
    // `done` says whether the service consumed it.
    virtual void Consume(const BillingPurchase& purchase, std::function<void(bool consumed)> done) = 0;
};

// The desktop's: no connection ever succeeds, nothing is owned or sold.
class DesktopBillingService final : public IBillingService {
public:
    void AddProduct(std::string_view) override {}
    void Connect(std::function<void(bool)> done) override;
    std::vector<BillingProduct> Products() const override { return {}; }
    std::optional<std::vector<BillingPurchase>> OwnedPurchases() const override { return std::nullopt; }
    void Purchase(std::string_view productId,
                  std::function<void(const BillingPurchaseResult&)> done) override;
    void Consume(const BillingPurchase& purchase, std::function<void(bool)> done) override;

private:
    bool m_said = false;
};

// `registry`'s billing service (the root sets it), or an empty handle (also for no registry).
std::weak_ptr<IBillingService> BillingService(const framework::RegistryBase* registry);
// Sets the billing service of the registry the root is building.
void SetBillingService(std::weak_ptr<IBillingService> service);

}  // namespace kestrow::app
