/*
 * Names billing response codes, implements the desktop's billing service and stores or finds the
 * service of a registry. The desktop methods answer each request with a failure through the
 * callback, before they return, so callers must be ready for it during the call. An empty callback
 * is allowed. The lookup and the setter both work by the type IBillingService, and the handle they
 * pass is weak.
 */
#include "app/util/BillingService.h"

#include <array>

#include "app/base/FaceSlot.h"
#include "engine/Log.h"

namespace kestrow::app {

namespace {

// The index is the response code, so the order must match BillingResponse.
constexpr std::array<std::string_view, 9> kBillingResponseNames = {
    "BILLING_RESPONSE_RESULT_OK",
    "BILLING_RESPONSE_RESULT_USER_CANCELED",
    "BILLING_RESPONSE_RESULT_SERVICE_UNAVAILABLE",
    "BILLING_RESPONSE_RESULT_BILLING_UNAVAILABLE",
    "BILLING_RESPONSE_RESULT_ITEM_UNAVAILABLE",
    "BILLING_RESPONSE_RESULT_DEVELOPER_ERROR",
    "BILLING_RESPONSE_RESULT_ERROR",
    "BILLING_RESPONSE_RESULT_ITEM_ALREADY_OWNED",
    "BILLING_RESPONSE_RESULT_ITEM_NOT_OWNED",
};

}  // namespace

std::string BillingResponseName(std::int32_t code) {
    // Negative codes are ruled out before the cast to an unsigned type. 7 gives the
    // ITEM_ALREADY_OWNED name, while 12 and -1 come back as "12" and "-1".
    if (code >= 0 && static_cast<std::size_t>(code) < kBillingResponseNames.size()) {
        return std::string(kBillingResponseNames[static_cast<std::size_t>(code)]);
    }
    return std::to_string(code);
}

void DesktopBillingService::Connect(std::function<void(bool)> done) {
    // Logs once per instance, however often a connection is tried.
    if (!m_said) {
        m_said = true;
        engine::LogInfo("Billing: the desktop has no billing service");
    }
    if (done) {
        done(false);
    }
}

void DesktopBillingService::Purchase(std::string_view,
                                     std::function<void(const BillingPurchaseResult&)> done) {
    if (done) {
        done(BillingPurchaseResult{false, std::nullopt,
                                   static_cast<std::int32_t>(BillingResponse::BillingUnavailable)});
    }
}

void DesktopBillingService::Consume(const BillingPurchase&, std::function<void(bool)> done) {
    if (done) {
        done(false);
    }
}

std::weak_ptr<IBillingService> BillingService(const framework::RegistryBase* registry) {
    // The cast relies on the lookup key and the target naming the same FaceSlot type; change both
    // together.
    const auto* slot = registry != nullptr ? static_cast<const FaceSlot<IBillingService>*>(
                                                 registry->FindService(typeid(FaceSlot<IBillingService>)))
                                           : nullptr;
    return slot != nullptr ? slot->face : std::weak_ptr<IBillingService>();
}

// Takes no ownership: someone else must keep the service alive, and users must lock the handle and
// check it.
void SetBillingService(std::weak_ptr<IBillingService> service) {
    SetFace<IBillingService>(std::move(service));
}

}  // namespace kestrow::app
