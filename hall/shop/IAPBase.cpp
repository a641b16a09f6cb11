/*
 * Runs real-money purchases as a chain of callbacks from the billing service. Purchase connects
 * when needed, OnConnected starts the buy and OnPurchaseResult reports it; what was bought stays
 * in the inventory until Consume or ConsumeAll, and CompletePurchases hands out what is still
 * there. A flag in the preferences is set before a buy and brought in line with the inventory
 * afterwards. Init comes first, since it stores the callbacks that report results, and the object
 * must be owned by a shared_ptr, because the service's answers reach it through a weak pointer.
 */
#include "hall/shop/IAPBase.h"

#include <fmt/format.h>

#include "app/events/MessageBox.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

namespace kestrow::hall {

namespace {

using Style = app::event::EMessageBoxStyle;

void ShowBillingBox(const framework::Context& context, std::string_view key) {
    app::event::MessageBox::Show(context, "", key, Style::OKClose, nullptr);
}

}  // namespace

bool IAPBase::IsPurchasing() {
    // The key's presence is the flag and its value is not read, so clearing has to delete the key;
    // storing 0 would still count as purchasing.
    return engine::PlayerPrefs::HasKey(PURCHASING);
}

void IAPBase::SetPurchasing(bool purchasing) {
    if (purchasing) {
        engine::PlayerPrefs::SetInt(PURCHASING, 1);
    } else {
        engine::PlayerPrefs::DeleteKey(PURCHASING);
    }
}

IAPAndroid::IAPAndroid(std::weak_ptr<app::IBillingService> service,
                       std::weak_ptr<net::NetworkManager> network, framework::Context context)
    : m_service(std::move(service)), m_network(std::move(network)), m_context(std::move(context)) {}

IAPAndroid& IAPAndroid::Init(PurchasedCallback onPurchased, std::function<void()> finished,
                             FailedCallback failed, const std::vector<std::string>& productIds) {
    m_onPurchased = std::move(onPurchased);
    m_onPurchaseProcessFinished = std::move(finished);
    m_onPurchaseFailed = std::move(failed);
    auto service = m_service.lock();
    if (!service) {
        engine::LogWarning("Billing: no billing service");
        return *this;
    }
    for (const std::string& id : productIds) {
        service->AddProduct(id);
    }
    // A failed connection shows no box here, since the player asked for nothing yet; Purchase
    // tries again by itself.
    service->Connect(WhileAlive([](IAPAndroid& self, bool success) {
        self.m_isConnected = success;
        self.m_hasConnection = success;
        if (success) {
            // The flag may stem from an earlier run, so the first inventory that can be read
            // corrects it.
            self.SyncPendingFlag();
        }
    }));
    return *this;
}

void IAPAndroid::Purchase(std::string_view productId) {
    if (const auto indicator = net::NetworkWaitIndicator::Get(m_network.lock().get())) {
        m_wait = indicator->Show(kPurchaseWait);
    }
    // Copied into a member because the connection may be answered after the caller's view has
    // ended; OnConnected and the failure callback read it from here.
    m_key = std::string(productId);
    if (m_isConnected && m_hasConnection) {
        OnConnected();
        return;
    }
    auto service = m_service.lock();
    if (!service) {
        OnConnectFailed();
        return;
    }
    service->Connect(WhileAlive([](IAPAndroid& self, bool success) {
        self.m_isConnected = success;
        if (success) {
            self.m_hasConnection = true;
            self.OnConnected();
        } else {
            self.OnConnectFailed();
        }
    }));
}

void IAPAndroid::OnConnectFailed() {
    // Read before Finished(), which clears m_resume; read later, it would be false and the box
    // would show after a resume too.
    const bool resume = m_resume;
    m_isConnected = false;
    Finished();
    m_hasConnection = false;
    HideWait();
    if (!resume) {
        ShowBillingBox(m_context, "MSGBOX_CONNECT_GOOGLEPLAY_FAILED");
    }
}

void IAPAndroid::OnConnected() {
    auto service = m_service.lock();
    if (!service) {
        OnConnectFailed();
        return;
    }
    // Covers a product that was not in the list given to Init.
    service->AddProduct(m_key);
    // Set before the buy starts, so that a run ending midway leaves the mark for the next one.
    SetPurchasing(true);
    service->Purchase(m_key, WhileAlive([](IAPAndroid& self, const app::BillingPurchaseResult& result) {
                          self.OnPurchaseResult(result);
                      }));
}

void IAPAndroid::OnPurchaseResult(const app::BillingPurchaseResult& result) {
    HideWait();
    if (result.success) {
        if (m_onPurchased) {
            m_onPurchased(result);
        }
        // Success does not call Finished(): the process stays open until the purchase is consumed,
        // so the resume mark has to be cleared separately here.
        m_resume = false;
        return;
    }
    const bool resume = m_resume;
    Finished();
    // The flag is not simply cleared, as another order may still be owned: it stays set then, goes
    // when the inventory is empty, and is left alone when no inventory can be read.
    SyncPendingFlag();
    if (m_onPurchaseFailed) {
        m_onPurchaseFailed(m_key, result);
    }
    if (!resume) {
        ShowBillingBox(m_context, "MSGBOX_PAY_FAILED");
    }
}

bool IAPAndroid::Consume(std::string_view orderId, std::string_view productId) {
    // The finished callback runs first, even when no purchase is found and the answer is false.
    Finished();
    auto service = m_service.lock();
    const auto owned = service ? service->OwnedPurchases() : std::nullopt;
    if (!owned) {
        return false;
    }
    // Searches from the back, so if an order id is listed twice the later entry is consumed.
    for (auto it = owned->rbegin(); it != owned->rend(); ++it) {
        if (it->orderId != orderId) {
            continue;
        }
        // The flag goes only once the service consumed it and nothing else is owned.
        service->Consume(*it, WhileAlive([](IAPAndroid& self, bool consumed) {
            if (consumed) {
                self.SyncPendingFlag();
            } else {
                engine::LogWarning("Billing: a consume failed; the purchase stays pending");
            }
        }));
        // True means that the consume was requested; its outcome comes later in the callback.
        return true;
    }
    engine::LogWarning(
        fmt::format("Billing: no owned purchase of order {} (product {})", orderId, productId));
    return false;
}

void IAPAndroid::ConsumeAll() {
    Finished();
    auto service = m_service.lock();
    const auto owned = service ? service->OwnedPurchases() : std::nullopt;
    if (!owned) {
        return;
    }
    for (const app::BillingPurchase& purchase : *owned) {
        // Each success compares the flag with the inventory again, so it stays set for as long as
        // a purchase is still listed.
        service->Consume(purchase, WhileAlive([](IAPAndroid& self, bool consumed) {
                             if (consumed) {
                                 self.SyncPendingFlag();
                             }
                         }));
    }
}

std::string IAPAndroid::GetPrice(std::string_view productId) const {
    auto service = m_service.lock();
    if (!service) {
        return {};
    }
    for (const app::BillingProduct& product : service->Products()) {
        if (product.productId == productId) {
            return product.price;
        }
    }
    return {};
}

void IAPAndroid::CompletePurchases(ListCallback onList) {
    m_onPurchaseList = std::move(onList);
    if (m_isConnected) {
        OnCompletePurchases();
        return;
    }
    auto service = m_service.lock();
    // Shared by a missing service and a refused connection. Unlike OnConnectFailed it shows its
    // box after a resume as well.
    const auto failed = [](IAPAndroid& self) {
        self.m_isConnected = false;
        self.Finished();
        ShowBillingBox(self.m_context, "MSGBOX_PURCHASE_PROMPT_1");
        self.m_hasConnection = false;
    };
    if (!service) {
        failed(*this);
        return;
    }
    service->Connect(WhileAlive([failed](IAPAndroid& self, bool success) {
        self.m_isConnected = success;
        if (success) {
            self.m_hasConnection = true;
            self.OnCompletePurchases();
        } else {
            failed(self);
        }
    }));
}

void IAPAndroid::OnCompletePurchases() {
    auto service = m_service.lock();
    const auto owned = service ? service->OwnedPurchases() : std::nullopt;
    // A list that is handed over leaves the process open: the finished callback then waits for
    // Consume or ConsumeAll.
    if (m_onPurchaseList && owned && !owned->empty()) {
        m_onPurchaseList(*owned);
        return;
    }
    SetPurchasing(false);
    Finished();
}

void IAPAndroid::Finished() {
    if (m_onPurchaseProcessFinished) {
        // Runs while m_resume still has its value, so the callback can ask resuming().
        m_onPurchaseProcessFinished();
    }
    m_resume = false;
}

void IAPAndroid::SyncPendingFlag() {
    auto service = m_service.lock();
    // No inventory and an empty one differ: the first leaves the flag as it is, the second clears
    // it.
    if (const auto owned = service ? service->OwnedPurchases() : std::nullopt) {
        SetPurchasing(!owned->empty());
    }
}

void IAPAndroid::HideWait() {
    // Zero stands for no indicator shown, which makes a second call harmless.
    if (m_wait == 0) {
        return;
    }
    if (const auto indicator = net::NetworkWaitIndicator::Get(m_network.lock().get())) {
        indicator->Hide(m_wait, false);
    }
    m_wait = 0;
}

}  // namespace kestrow::hall
