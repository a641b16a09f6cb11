#pragma once
// The shop's purchase box: one goods described by the panel of its kind (a chip, a gun, a gun part
// fragment, anything else), its price in the colour of whether it can be bought, and the confirm
// that buys it or, when the price cannot be paid, leads to where the currency is sold.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "data/shop/ShopData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/registry/Context.h"
#include "framework/text/Format.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::data {
class AccessoryData;
class GunData;
}  // namespace kestrow::data

namespace kestrow::hall {

class ShopProxy;

class ShopMessageBoxPanelNormal final : public engine::Cloneable<ShopMessageBoxPanelNormal> {
public:
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::UIRepeat> starCount;
    engine::Handle<engine::ui::Text> desc;
    engine::Handle<engine::ui::Text> goodsCommonTypeCount;
    engine::Handle<engine::ui::Text> goodsFundDimondCount;

    void SetData(const data::ShopGoodsData& goods);
};

class ShopMessageBoxPanelAccessory final : public engine::Cloneable<ShopMessageBoxPanelAccessory> {
public:
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<GoodsItem> goodsItem;
    engine::Handle<engine::ui::Text> carryingLevel;
    engine::Handle<PropertyPanelSimple> propertyPanel;
    engine::Handle<engine::ui::Text> suitSkillDesc;
    engine::Handle<ui::GridLayoutGroup> suitSkills;

    void SetData(const std::shared_ptr<data::AccessoryData>& chip);
};

class ShopMessageBoxPanelGun final : public engine::Cloneable<ShopMessageBoxPanelGun> {
public:
    // The skills radio: no random skills to roll, or one unknown skill per roll.
    enum class SkillsIndex : int { None = 0, Random = 1 };

    engine::Handle<ui::Image> image;
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<ui::UIRepeat> stars;
    engine::Handle<engine::ui::Text> powerText;
    engine::Handle<ui::GridLayoutGroup> carryableProfessions;
    engine::Handle<PropertyPanelSimple> propertyPanel;
    engine::Handle<ui::RadioObjects> radioSkills;
    engine::Handle<ui::UIRepeat> randomSkills;
    engine::Handle<engine::ui::Text> carryingLevel;

    void SetData(const data::GunData& gun);
};

class ShopMessageBoxPanelGunPartFragment final
    : public engine::Cloneable<ShopMessageBoxPanelGunPartFragment> {
public:
    engine::Handle<engine::ui::Text> ownCount;
    engine::Handle<ui::Image> image;
    engine::Handle<engine::ui::Text> count;

    void SetData(const data::ShopGoodsData& goods);
};

class ShopMessageBox final : public engine::Cloneable<ShopMessageBox, app::EventHandleItem> {
public:
    enum class PanelIndex : int { Normal = 0, Accessory = 1, Gun = 2, GunPartFragment = 3 };
    using Toast = std::function<void(std::string_view key, std::span<const framework::FormatArg> args)>;

    engine::Handle<engine::ui::Text> costAmount;
    engine::Handle<engine::ui::Text> goodsName;
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<ShopMessageBoxPanelGun> gunPanel;
    engine::Handle<ShopMessageBoxPanelGunPartFragment> gunPartFragmentPanel;
    engine::Handle<ShopMessageBoxPanelAccessory> accessoryPanel;
    engine::Handle<ShopMessageBoxPanelNormal> normalPanel;
    engine::Handle<ui::RadioObjects> panelRadio;
    engine::Handle<ui::RadioRectTransform> panelSizeRado;

    void Show(const data::ShopGoodsData& data);
    void Hide();
    bool IsShown() const;
    void SetData();
    void SetCommon();
    void OnClickConfirm();
    void SendPurchase();
    static void GotoPage(const framework::Context& context, data::ShopType type);
    void OnClickClose();
    // The goods shown (a copy: a refresh may replace the shop's goods while the box is open).
    const std::optional<data::ShopGoodsData>& data() const {
        KESTROW_PATCHABLE(ShopMessageBox, data);
        return m_data;
    }
    static PanelIndex PanelFor(const data::ShopGoodsData& goods);

    void SetToast(Toast toast) {
        KESTROW_PATCHABLE(ShopMessageBox, SetToast, toast);
        m_toast = std::move(toast);
    }
    // The client the box buys in and leads through; handed by the screen that shows it.
    void SetContext(framework::Context context) {
        KESTROW_PATCHABLE(ShopMessageBox, SetContext, context);
        m_context = std::move(context);
    }

protected:
    void Awake() override;

private:
    ShopProxy* proxy() const;
    std::optional<data::ShopGoodsData> m_data;
    Toast m_toast;
    framework::Context m_context;
};

}  // namespace kestrow::hall
