#pragma once
// The shop screen's cells: one goods of the list in the common look or, in the fund and diamond
// shops, the recharge look; and one advertisement (a goods, or the coming-soon entry).

#include <functional>
#include <string>

#include "app/modules/View.h"
#include "data/shop/ShopData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class ShopGoodsItem final : public engine::Cloneable<ShopGoodsItem, app::EventHandleItem> {
public:
    using Callback = std::function<void(const data::ShopGoodsData&)>;

    engine::Handle<engine::ui::Text> goodsNameCommon;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::Image> typeIcon;
    engine::Handle<ui::UIRepeat> starCount;
    engine::Handle<ui::Image> qualityImage;
    engine::Handle<engine::GameObject> newSignObj;
    engine::Handle<engine::GameObject> stockObj;
    engine::Handle<engine::ui::Text> stockNum;
    engine::Handle<engine::GameObject> costBgObj;
    engine::Handle<engine::ui::Text> costNum;
    engine::Handle<engine::GameObject> originPriceObj;
    engine::Handle<engine::ui::Text> originPriceNum;
    engine::Handle<engine::GameObject> selloutObj;
    engine::Handle<engine::ui::Text> selloutText;
    engine::Handle<engine::GameObject> discountObj;
    engine::Handle<engine::ui::Text> discountNum;
    engine::Handle<engine::GameObject> countObj;
    engine::Handle<engine::ui::Text> count;
    engine::Handle<ui::Image> mask;
    engine::Handle<engine::GameObject> chargePanelCountObj;
    engine::Handle<engine::ui::Text> chargePanelCount;
    engine::Handle<engine::GameObject> decoration;
    engine::Handle<ui::Image> bgLight;
    engine::Handle<ui::Image> fundDimondDecoration;
    engine::Handle<engine::ui::Text> goodNameFundAndDimond;
    engine::Handle<engine::ui::Text> costNumSecond;
    engine::Handle<ui::Image> fundDimondCostBg;
    engine::Handle<ui::Image> iconSecond;
    engine::Handle<engine::GameObject> vfx_Blue_Star;
    engine::Handle<engine::GameObject> vfx_Gold_Star;

    // `iapPrice`: the billing service's price text of a real-money goods, when it has one.
    void SetData(const data::ShopGoodsData& data, Callback callback, const std::string* iapPrice = nullptr);
    static std::string LightStr(const data::ShopGoodsData& data);
    // "-{0}%" of 100 − 100 × the factor, to the nearest integer (a half to the even one).
    static std::string DiscountText(float discount);

private:
    Callback m_callback;
    const data::ShopGoodsData* m_data = nullptr;
};

class ShopAdvertisementItem final : public engine::Cloneable<ShopAdvertisementItem, app::EventHandleItem> {
public:
    using Callback = std::function<void(const data::ShopGoodsData&)>;
    static constexpr std::string_view kComingSoonImage = "shop_advertisement_coming_soon";

    engine::Handle<ui::Image> AdvertiseImage;
    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> description;

    // Null: the coming-soon entry, which does nothing when clicked.
    void SetData(const data::ShopGoodsData* data, Callback callback);
};

}  // namespace kestrow::hall
