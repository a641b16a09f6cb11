#pragma once

// Buys goods for in-game currency, as screens outside the shop (the home's challenge chest) ask;
// the hall's shop proxy implements it and sets itself in the registry while it is registered.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class ShopGoodsData;

class IShopPurchase {
public:
    // Price, stock and amount are the caller's checks.
    virtual void SendPurchase(const ShopGoodsData& shopGoodsData, std::int32_t goodsAmount) = 0;

protected:
    ~IShopPurchase() = default;
};

inline IShopPurchase* ShopPurchase() {
    return app::FindFace<IShopPurchase>();
}
inline void SetShopPurchase(std::weak_ptr<IShopPurchase> purchase) {
    app::SetFace<IShopPurchase>(std::move(purchase));
}

}  // namespace kestrow::data
