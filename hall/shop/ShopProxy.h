#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "Order.pb.h"
#include "Player.pb.h"
#include "SCP_ReconnectGateWay.pb.h"
#include "Shop.pb.h"
#include "SyncInfo.pb.h"
#include "app/base/CurrencyPages.h"
#include "app/util/BillingService.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/shop/ShopData.h"
#include "data/shop/ShopPurchase.h"
#include "framework/base/Callback.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/pool/ListPool.h"
#include "hall/shell/HallFeatureProxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

class IAPBase;
class MainPlayerProxy;

// The body of "Event.Shop.Purchased": the goods bought (the shop's own goods when the shop still
// holds it, else the request's copy) and what the purchase gave.
struct ShopPurchasedData {
    std::shared_ptr<const data::ShopGoodsData> goods;
    data::GoodsDataCollection gains;
};
// The event's holder names it so.
struct Shop {
    using PurchasedData = ShopPurchasedData;
};

// One client payment action tag, sent as its JSON text.
struct IAPLog {
    std::string category;
    std::string order_id;
    std::int64_t purchase_date = 0;
    std::string product_id_in_store;
    std::int32_t product_id = 0;
    std::int32_t cost_currency_type = 0;
    std::string currency_price;
    std::int32_t uniform_price = 0;

    std::string ToJson() const;
};

// The hall's shops: one per shop the server offers, kept fresh (the paid refresh of one shop, and
// a free refresh of all shops whenever one's own refresh time has come while the player is in the
// hall), goods bought for in-game currency, and real-money goods bought through the billing
// service and confirmed with the order server before the purchase is consumed there.
class ShopProxy : public HallFeatureProxy,
                  public data::IShopStore,
                  public data::IShopPurchase,
                  public app::ICurrencyPages {
public:
    // The automatic refresh asks at most this often while a shop stays due.
    static constexpr float kAutoRefreshInterval = 10.0f;
    static constexpr std::int32_t kAllShops = static_cast<std::int32_t>(data::ShopType::ALL);

    using ShopList = framework::PooledList<data::ShopData*>;

    static constexpr std::string_view PURCHASING = "IAP_PURCHASING";
    // The order server's confirmation is awaited this long.
    static constexpr float kOrderTimeout = 15.0f;
    static constexpr std::string_view kMissingPurchaseRow = "Data Not Exist in TablePurchase!!! goodsId = ";

    // The own account, which pays the costs, takes the gains and says whether the hall is shown;
    // the platform's billing service for real-money goods.
    explicit ShopProxy(std::weak_ptr<MainPlayerProxy> account = {},
                       std::weak_ptr<app::IBillingService> billing = {});
    ~ShopProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    KESTROW_BASE_CALL(HallFeatureProxy, OnInit)
    KESTROW_BASE_CALL(HallFeatureProxy, OnDestroy)
    KESTROW_BASE_CALL(HallFeatureProxy, Update)

    // The player's paid refresh of one shop; the free refresh of every shop.
    void SendRefresh(data::ShopType type);
    void SendRefreshAll();
    void SendRefresh(bool isActively, std::int32_t shopID);
    void UpdateData(const message::ShopRefreshReply& msg);

    const data::ShopData* GetShop(std::int32_t shopID) const;
    const data::ShopData* GetShop(data::ShopType shopType) const override;
    // The shops in their order: each as it was first added since the last full refresh.
    const std::vector<data::ShopData*>& GetShops() const;
    // The shown shops of a group in that order; the activity's shop only while the activity runs.
    ShopList GetDisplayShops(data::ShopGroupType groupType) const;
    // Every goods whose advertisement window is on now.
    std::vector<const data::ShopGoodsData*> GetADGoods() const;

    // Buys goods for in-game currency; price, stock and amount are the caller's checks.
    void SendPurchase(const data::ShopGoodsData& shopGoodsData, std::int32_t goodsAmount) override;

    // --- real money ---
    // Buys a real-money goods through the billing service.
    void Purchase(std::int32_t goodsID);
    void PurchaseIAP(std::string_view key);
    config::TablePurchase::RowPtr GetItem(std::int32_t goodsID) const;
    // The billing service's price text of a goods; none without a connected client or a row.
    std::optional<std::string> GetIAPPrice(std::int32_t goodsID) const;
    // Finishes the purchases owned and not yet confirmed; unless `force` only while the pending
    // flag is set.
    void CompletePurchases(bool force);
    void OnCompletePurchases(const std::vector<app::BillingPurchase>& purchases);
    // Confirms one purchase with the order server.
    void SendPurchase(const app::BillingPurchase& purchase);
    // `callback` gets the verdict, or -1 after the time-out.
    void SendPurchase(const std::shared_ptr<message::OrderConsumeRequest>& request,
                      std::function<void(std::int32_t)> callback);
    void OnPurchased(const app::BillingPurchaseResult& result);
    void OnPurchaseFailed(std::string_view productID, const app::BillingPurchaseResult& result);
    // Closes the handling box; nothing when none is open.
    void HidePurchasing();
    // The app resumed with the shop screen open: a forced pass, its failures shown no box.
    void ResumeIAP();
    void OnPlayerLogined(const message::PlayerLoginReply& reply);
    void OnPlayerReconnected(const message::SCP_ReconnectGateWay& reply);
    void OnGetHTTPServerURL(const message::HttpServerUrlReply& reply);
    void ActionTag(std::string_view productID, const app::BillingPurchase& purchase,
                   std::string_view category);
    void ActionTag(std::string_view productID, std::string_view category);
    std::optional<IAPLog> CreateActionLog(std::string_view productID, std::string_view category) const;

    // --- the pages of a short currency (the message box's buy button) ---
    // In the hall: funds and diamonds have their shop page, event tickets the event screen.
    bool HasCurrencyPage(std::int32_t currencyType) const override;
    void ShowCurrencyPage(std::int32_t currencyType) override;
    // The open shop screen switches to the page; a closed one opens on it.
    void GotoShop(data::ShopType shopType);

    const std::shared_ptr<IAPBase>& iap() const;
    // The open handling box, -1 when none.
    std::int32_t purchasing() const;
    void OnPurchaseReply(const message::ShopPurchaseReply& msg,
                         const std::shared_ptr<const data::ShopGoodsData>& data);

    void CheckAutoRefresh();

    // The hall snapshot's parts it owns (handed over as shell/HallSnapshotOwners.cpp lists them).
    void OnSnapshotShops(const message::SyncInfoReply& reply);

private:
    data::ShopData* FindShop(std::int32_t shopID) const;
    void RebuildList();
    void SetUpBilling();
    bool OrderEndpointUp() const;

    std::weak_ptr<MainPlayerProxy> m_account;
    framework::OrderedSlotMap<std::int32_t, std::unique_ptr<data::ShopData>> m_shopDataDict;
    std::vector<data::ShopData*> m_shopList;
    // Made once: the per-frame check builds nothing.
    framework::Callback<> m_refreshAll;

    std::weak_ptr<app::IBillingService> m_billing;
    std::shared_ptr<IAPBase> m_iap;
    std::map<std::int32_t, config::TablePurchase::RowPtr> m_purchases;
    std::map<std::string, config::TablePurchase::RowPtr, std::less<>> m_purchasesByProduct;
    std::int32_t m_purchasing = -1;
    std::uint32_t m_purchasingGeneration = 0;
};

}  // namespace kestrow::hall
