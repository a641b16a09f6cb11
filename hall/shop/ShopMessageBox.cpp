#include "hall/shop/ShopMessageBox.h"

#include <fmt/format.h>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/ColorConfig.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "framework/registry/GameFacade.h"
#include "hall/shop/ShopProxy.h"

namespace kestrow::hall {

namespace {

template <class C>
void ShowBoxPart(const engine::Handle<C>& component, bool shown) {
    if (C* c = component.Get()) {
        c->gameObject().SetActive(shown);
    }
}
void SetBoxSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* i = image.Get()) {
        i->SetSprite(sprite, true);
    }
}
void SetBoxStars(const engine::Handle<ui::UIRepeat>& stars, int count) {
    if (ui::UIRepeat* s = stars.Get()) {
        s->SetRepeatCount(count);
    }
}
bool IsRechargeGoods(const data::ShopGoodsData& goods) {
    const auto shop = static_cast<data::ShopType>(goods.shopType());
    return shop == data::ShopType::Fund || shop == data::ShopType::Diamond;
}

}  // namespace

void ShopMessageBoxPanelNormal::SetData(const data::ShopGoodsData& goods) {
    SetBoxSprite(icon, goods.image());
    SetBoxSprite(iconBg, goods.iconBg());
    SetBoxStars(starCount, goods.stage());
    SetText(desc, goods.description());
    const bool recharge = IsRechargeGoods(goods);
    const std::string amount = fmt::format("x{}", goods.amount());
    ShowBoxPart(goodsCommonTypeCount, !recharge);
    ShowBoxPart(goodsFundDimondCount, recharge);
    SetText(recharge ? goodsFundDimondCount : goodsCommonTypeCount, amount);
}

void ShopMessageBoxPanelAccessory::SetData(const data::ShopGoodsData& goods) {
    const auto* chip = dynamic_cast<const data::AccessoryData*>(goods.goods().get());
    if (chip == nullptr) {
        return;
    }
    if (GoodsItem* item = goodsItem.Get()) {
        item->SetData(goods.goods());
    }
    SetText(levelText, app::LT::GetText("GENRAL_LEVEL_DOT_EN") + std::to_string(chip->level()));
    SetText(carryingLevel, app::LT::GetText("CHIP_HERO_LV") + std::to_string(chip->professionLevel()));
    SetText(suitSkillDesc, chip->description());
}

void ShopMessageBoxPanelGun::SetData(const data::ShopGoodsData& goods) {
    const auto* gun = dynamic_cast<const data::GunData*>(goods.goods().get());
    if (gun == nullptr) {
        return;
    }
    SetBoxSprite(image, gun->image());
    SetText(levelText, app::LT::GetText("GENRAL_LEVEL_DOT_EN") + std::to_string(gun->level()));
    SetText(carryingLevel, app::LT::GetText("CHIP_HERO_LV") + std::to_string(gun->carryingLevel()));
    SetBoxStars(stars, gun->stage());
}

void ShopMessageBoxPanelGunPartFragment::SetData(const data::ShopGoodsData& goods) {
    const data::GoodsData& fragment = *goods.goods();
    SetText(ownCount, app::LT::GetText("GENRAL_SHOP_UI_TIPS", {framework::FormatArg(fragment.ownAmount())}));
    SetBoxSprite(image, fragment.image());
    SetText(count, fmt::format("x{}", goods.amount()));
}

void ShopMessageBox::Awake() {
    RegisterHandler("OnClickConfirm", [this](framework::UIArgs) { OnClickConfirm(); });
    RegisterHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
}

ShopProxy* ShopMessageBox::proxy() const {
    auto* facade = framework::GameFacade::instance();
    return facade != nullptr ? facade->GetProxy<ShopProxy>() : nullptr;
}

ShopMessageBox::PanelIndex ShopMessageBox::PanelFor(const data::ShopGoodsData& goods) {
    const data::GoodsData& sold = *goods.goods();
    if (sold.isAccessory()) {
        return PanelIndex::Accessory;
    }
    if (sold.isGun()) {
        return PanelIndex::Gun;
    }
    if (sold.isItem() && sold.isFragment()) {
        return PanelIndex::GunPartFragment;
    }
    return PanelIndex::Normal;
}

void ShopMessageBox::Show(const data::ShopGoodsData& data) {
    gameObject().SetActive(true);
    m_data = data;
    SetData();
}

void ShopMessageBox::Hide() {
    gameObject().SetActive(false);
}

bool ShopMessageBox::IsShown() const {
    return gameObject().activeSelf();
}

void ShopMessageBox::SetData() {
    if (!m_data) {
        return;
    }
    SetCommon();
    const PanelIndex index = PanelFor(*m_data);
    if (ui::RadioObjects* radio = panelRadio.Get()) {
        radio->Radio(static_cast<int>(index));
    }
    if (ui::RadioRectTransform* size = panelSizeRado.Get()) {
        size->Radio(static_cast<int>(index));
    }
    switch (index) {
        case PanelIndex::Accessory:
            if (auto* panel = accessoryPanel.Get()) {
                panel->SetData(*m_data);
            }
            break;
        case PanelIndex::Gun:
            if (auto* panel = gunPanel.Get()) {
                panel->SetData(*m_data);
            }
            break;
        case PanelIndex::GunPartFragment:
            if (auto* panel = gunPartFragmentPanel.Get()) {
                panel->SetData(*m_data);
            }
            break;
        case PanelIndex::Normal:
            if (auto* panel = normalPanel.Get()) {
                panel->SetData(*m_data);
            }
            break;
    }
}

void ShopMessageBox::SetCommon() {
    SetText(goodsName, m_data->name());
    if (ui::Image* bg = qualityBg.Get()) {
        bg->SetColor(m_data->qualityColor());
    }
    std::string cost = m_data->priceWithIcon();
    if (m_data->IsIAP()) {
        if (const ShopProxy* shops = proxy()) {
            if (auto price = shops->GetIAPPrice(m_data->id()); price && !price->empty()) {
                cost = *price;
            }
        }
    }
    SetText(costAmount, cost);
    if (engine::ui::Text* text = costAmount.Get()) {
        text->SetColor(m_data->canBuy() ? app::ColorConfig::white1() : app::ColorConfig::red2());
    }
}

void ShopMessageBox::OnClickConfirm() {
    if (!m_data) {
        return;
    }
    if (m_data->canBuy()) {
        SendPurchase();
        Hide();
        return;
    }
    const auto toast = [this](std::string_view key, std::span<const framework::FormatArg> args) {
        if (m_toast) {
            m_toast(key, args);
        } else if (app::Toast* scene = app::Toast::instance()) {
            scene->Show(key, args);
        }
    };
    if (m_data->isSoldOut()) {
        toast("GENRAL_SOLD_OUT", {});
        return;
    }
    switch (m_data->priceType()) {
        case app::CurrencyType::FUND:
            Hide();
            GotoPage(data::ShopType::Fund);
            break;
        case app::CurrencyType::DIAMOND:
            Hide();
            GotoPage(data::ShopType::Diamond);
            break;
        case app::CurrencyType::EVENT_TICKET:
            Hide();
            if (auto* facade = framework::GameFacade::instance()) {
                facade->ShowModule(std::string(app::Modules::Activity));
            }
            break;
        default:
            break;
    }
    const std::string currencyName = m_data->priceData().name();
    const framework::FormatArg currency(currencyName);
    toast("TOAST_CURRENCY_NOT_ENOUGH", std::span<const framework::FormatArg>(&currency, 1));
}

void ShopMessageBox::SendPurchase() {
    ShopProxy* shops = proxy();
    if (!m_data || shops == nullptr) {
        return;
    }
    if (m_data->IsIAP()) {
        shops->Purchase(m_data->id());
    } else {
        shops->SendPurchase(*m_data, 0);
    }
}

void ShopMessageBox::GotoPage(data::ShopType type) {
    if (auto* facade = framework::GameFacade::instance()) {
        facade->SendEventT<data::ShopType>(app::event::names::Shop::GOTO_SHOP, type);
    }
}

void ShopMessageBox::OnClickClose() {
    Hide();
}

}  // namespace kestrow::hall
