/*
 * Paints one shop entry into a cell and sets what its click does. ShopGoodsItem::SetData picks
 * between two sets of parts by shop type and switches each set on or off explicitly, so a cell
 * that is filled again shows nothing of its earlier look. Clicks hand the goods back through the
 * callback given to SetData. Both cells refer to the goods by address, so the goods must stay
 * alive for as long as the cell can be clicked.
 */
#include "hall/shop/ShopGoodsItem.h"

#include <fmt/format.h>

#include <cmath>

#include "app/text/LT.h"

namespace kestrow::hall {

namespace {

// A handle that resolves to null is skipped, so a cell lacking some part still fills the rest.
void ShowShopPart(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}
// Switches the component's whole game object, not the component alone, so its children and sibling
// components go with it.
template <class C>
void ShowShopPart(const engine::Handle<C>& component, bool shown) {
    if (C* c = component.Get()) {
        c->gameObject().SetActive(shown);
    }
}
void SetShopSprite(const engine::Handle<ui::Image>& image, const std::string& sprite,
                   bool nativeSize = true) {
    if (ui::Image* i = image.Get()) {
        i->SetSprite(sprite, nativeSize);
    }
}

bool IsRechargeShop(std::int32_t shopType) {
    return shopType == static_cast<std::int32_t>(data::ShopType::Fund) ||
           shopType == static_cast<std::int32_t>(data::ShopType::Diamond);
}

}  // namespace

std::string ShopGoodsItem::DiscountText(float discount) {
    KESTROW_PATCHABLE_STATIC(ShopGoodsItem, DiscountText, discount);
    // The factor is the share of the price still paid: 0.75 gives 100 - 75 = 25 and "-25%", while
    // 0.875 gives 12.5 and, as a half goes to the even integer, "-12%". Rounding also absorbs
    // float error that a plain cast would cut down to the next lower number.
    const float off = 100.0f - 100.0f * discount;
    return fmt::format("-{}%", static_cast<std::int64_t>(std::nearbyint(off)));
}

std::string ShopGoodsItem::LightStr(const data::ShopGoodsData& data) {
    KESTROW_PATCHABLE_STATIC(ShopGoodsItem, LightStr, data);
    switch (static_cast<data::ShopType>(data.shopType())) {
        case data::ShopType::Fund:
            return "_shop_fund_type_bg_light";
        case data::ShopType::Diamond:
            return "shop_dimond_type_bg_light";
        default:
            return "shop_common_type_bg_light";
    }
}

void ShopGoodsItem::SetData(const data::ShopGoodsData& data, Callback callback, const std::string* iapPrice) {
    KESTROW_PATCHABLE(ShopGoodsItem, SetData, data, callback, iapPrice);
    m_data = &data;
    m_callback = std::move(callback);
    // The handler reads both members at click time, so a later SetData changes what the click
    // reports.
    onClick = framework::Callback<>([this] {
        if (m_callback && m_data != nullptr) {
            m_callback(*m_data);
        }
    });
    const bool recharge = IsRechargeShop(data.shopType());
    const std::string name = data.name();
    SetText(goodsNameCommon, name);
    SetText(goodNameFundAndDimond, name);
    ShowShopPart(goodsNameCommon, !recharge);
    ShowShopPart(goodNameFundAndDimond, recharge);

    SetShopSprite(icon, data.image());
    SetShopSprite(iconSecond, data.image());
    ShowShopPart(icon, !recharge);
    ShowShopPart(iconSecond, recharge);
    SetShopSprite(iconBg, data.iconBg());
    SetShopSprite(typeIcon, data.typeIcon());

    ShowShopPart(costBgObj, !recharge);
    ShowShopPart(costNum, !recharge);
    ShowShopPart(chargePanelCountObj, recharge);
    ShowShopPart(fundDimondCostBg, recharge);
    ShowShopPart(costNumSecond, recharge);
    const std::string priceText = data.priceWithIcon();
    SetText(costNum, priceText);
    // The billing text replaces the goods' own price only for a real-money goods and only when it
    // is present and not empty. The common price label does not take it.
    SetText(costNumSecond, data.IsIAP() && iapPrice != nullptr && !iapPrice->empty() ? *iapPrice : priceText);

    if (ui::UIRepeat* stars = starCount.Get()) {
        stars->SetRepeatCount(data.stage());
    }
    if (ui::Image* quality = qualityImage.Get()) {
        quality->SetColor(data.qualityColor());
    }
    ShowShopPart(qualityImage, !recharge);

    ShowShopPart(newSignObj, data.isNew());
    // Unlimited goods show no stock, and neither do limited goods with nothing left: 3 left shows
    // the label with 3, 0 left hides it. The sold-out mark is decided separately by isSoldOut.
    const bool stock = !data.isInfinte() && data.purchaseTimesLeft() > 0;
    ShowShopPart(stockObj, stock);
    if (stock) {
        SetText(stockNum, fmt::format("{}:{}", app::LT::GetText("SHOP_STOCK"), data.purchaseTimesLeft()));
    }

    const bool discounted = data.isDiscount();
    ShowShopPart(originPriceObj, discounted);
    ShowShopPart(discountObj, discounted);
    if (discounted) {
        SetText(originPriceNum, std::to_string(data.originPrice()));
        SetText(discountNum, DiscountText(data.discount()));
    }

    const bool soldOut = data.isSoldOut();
    ShowShopPart(selloutObj, soldOut);
    ShowShopPart(mask, soldOut);
    SetText(selloutText, app::LT::GetText("GENRAL_SOLD_OUT"));

    const std::string amount = fmt::format("x{}", data.amount());
    SetText(count, amount);
    ShowShopPart(countObj, !recharge);
    SetText(chargePanelCount, amount);

    ShowShopPart(decoration, !recharge);
    ShowShopPart(vfx_Blue_Star, !recharge);
    ShowShopPart(fundDimondDecoration, recharge);
    ShowShopPart(vfx_Gold_Star, recharge);
    // The one sprite here set with nativeSize false.
    SetShopSprite(bgLight, LightStr(data), false);
}

void ShopAdvertisementItem::SetData(const data::ShopGoodsData* data, Callback callback) {
    KESTROW_PATCHABLE(ShopAdvertisementItem, SetData, data, callback);
    if (data == nullptr) {
        SetShopSprite(AdvertiseImage, std::string(kComingSoonImage));
        ShowShopPart(title, true);
        ShowShopPart(description, true);
        SetText(title, app::LT::GetText("SHOP_SALE_TITLE_COMINGSOON"));
        SetText(description, app::LT::GetText("SHOP_SALE_INFO_COMINGSOON"));
        // Clears the handler a goods may have left on this cell, so the coming-soon entry does not
        // open it.
        onClick = framework::Callback<>();
        return;
    }
    SetShopSprite(AdvertiseImage, data->adImage());
    ShowShopPart(title, false);
    ShowShopPart(description, false);
    // Captures the pointer, not a copy of the goods.
    onClick = framework::Callback<>([data, callback = std::move(callback)] {
        if (callback) {
            callback(*data);
        }
    });
}

}  // namespace kestrow::hall
