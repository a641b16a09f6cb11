#pragma once
// The shop screen (module "Shop"): the shops of one group as tabs, the selected shop's goods, the
// advertisements, the discount and refresh countdowns, and the purchase box. The event-mode
// screen (module "Activity") lives beside it in ActivityModule.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "app/modules/View.h"
#include "data/shop/ShopData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/text/Format.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/shop/ShopGoodsItem.h"
#include "hall/shop/ShopMessageBox.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::hall {

class ShopProxy;
struct ShopPurchasedData;

// Where the screen's toasts go; by default the scene's toast.
using ShopToast = std::function<void(std::string_view key, std::span<const framework::FormatArg> args)>;
void ShowShopToast(const ShopToast& sink, const framework::Context& context, std::string_view key,
                   std::span<const framework::FormatArg> args = {});

class ShopView final : public engine::Cloneable<ShopView, app::View> {
public:
    ShopView() { KESTROW_PATCHABLE_CONSTRUCTOR(ShopView); }

    engine::Handle<ShopMessageBox> messageBox;
    engine::Handle<engine::GameObject> refreshHintGO;
    engine::Handle<engine::ui::Text> refreshTimeText;
    engine::Handle<ui::GridLayoutGroup> advertisementGroup;
    engine::Handle<ui::ListLayoutGroup> goodsItemGroup;
    // The goods cell the list copies.
    engine::Handle<ShopGoodsItem> goodsItemTemplate;
    // The tab strip.
    engine::Handle<ui::MenuPanel> menuHolder;
    engine::Handle<engine::ui::Text> timeLimited;
    engine::Handle<engine::GameObject> timeLimitedObj;

    data::ShopType shopType() const;
    void SetShopType(data::ShopType type);
    const data::ShopData* curShop() const;
    ShopProxy* proxy() const;
    // The shown shops of the current shop's group.
    std::vector<data::ShopData*> GetShops() const;
    void RefreshMenu();
    void RefreshShop();
    void RefreshGoods();
    void RefreshAD();
    void OnClickMenu(int index);
    void OnClickItem(const data::ShopGoodsData& goods);
    void OnClickExchange(const data::ShopGoodsData& goods);
    void OnClickAd(const data::ShopGoodsData& goods);
    // Redraws now.
    void ResetUI();
    void UpdateRefreshState();
    void SetToast(ShopToast toast);

protected:
    void Awake() override;
    void OnRefresh() override;
    void OnUpdate() override;

private:
    data::ShopType m_shopType = data::ShopType::Material;
    // The goods and advertisements bound last; kept so the cells' callbacks stay valid.
    std::vector<const data::ShopGoodsData*> m_goods;
    std::vector<const data::ShopGoodsData*> m_ads;
    ShopToast m_toast;
};

class ShopModule final : public framework::StackMediator<ShopView> {
public:
    struct ShopContext : framework::StackContext {
        data::ShopType shopType = data::ShopType::Material;
    };

    explicit ShopModule(ShopView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ShopModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ShopView>, OnInit)

    framework::StackContextPtr GetContext() override;
    void SetContext(const framework::StackContextPtr& context) override;

    void OnPurchased(const ShopPurchasedData& pdata);
    void OnRefreshShop();
    void OnGotoSubMenu(data::ShopType shopType);
    void OnApplicationResumed();
    void OnClickRefresh();
    // The shop an open data names: a shop type, or a text naming one; anything else the
    // material shop, logged.
    static data::ShopType ShopTypeOf(const framework::Body& data);

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
