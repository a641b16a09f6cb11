#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Shop.pb.h"
#include "app/base/Proxy.h"
#include "data/goods/GoodsDataCollection.h"
#include "data/shop/ShopData.h"
#include "data/shop/ShopPurchase.h"
#include "framework/base/Callback.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/pool/ListPool.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

class MainPlayerProxy;

// The body of "Event.Shop.Purchased": the goods bought (the shop's own goods when the shop still
// holds it, else the request's copy) and what the purchase gave.
struct ShopPurchasedData {
    std::shared_ptr<const data::ShopGoodsData> goods;
    data::GoodsDataCollection gains;
};

// The hall's shops: one per shop the server offers, kept fresh (the paid refresh of one shop, and
// a free refresh of all shops whenever one's own refresh time has come while the player is in the
// hall), and goods bought for in-game currency. The real-money purchase is not built.
class ShopProxy : public app::Proxy, public data::IShopStore, public data::IShopPurchase {
public:
    static constexpr float kRequestTimeout = 10.0f;
    // The automatic refresh asks at most this often while a shop stays due.
    static constexpr float kAutoRefreshInterval = 10.0f;
    static constexpr std::int32_t kAllShops = static_cast<std::int32_t>(data::ShopType::ALL);

    using ShopList = framework::PooledList<data::ShopData*>;

    // The own account, which pays the costs, takes the gains and says whether the hall is shown.
    explicit ShopProxy(std::weak_ptr<MainPlayerProxy> account = {});
    ~ShopProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    KESTROW_BASE_CALL(app::Proxy, OnInit)
    KESTROW_BASE_CALL(app::Proxy, OnDestroy)
    KESTROW_BASE_CALL(app::Proxy, Update)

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
    void OnPurchaseReply(const message::ShopPurchaseReply& msg,
                         const std::shared_ptr<const data::ShopGoodsData>& data);

    void CheckAutoRefresh();

    // Takes the hub's shop step.
    void ConnectHub(app::HallInfoProxy& hub);

private:
    data::ShopData* FindShop(std::int32_t shopID) const;
    void RebuildList();

    std::weak_ptr<MainPlayerProxy> m_account;
    framework::OrderedSlotMap<std::int32_t, std::unique_ptr<data::ShopData>> m_shopDataDict;
    std::vector<data::ShopData*> m_shopList;
    // Made once: the per-frame check builds nothing.
    framework::Callback<> m_refreshAll;
};

}  // namespace kestrow::hall
