/*
 * Fills the purchase box for one goods and carries out its confirm. Show stores a copy of the
 * goods, and SetData then writes the common name and price, asks PanelFor for the kind and fills
 * just that panel. Confirm either sends the purchase through ShopProxy or tells the player why
 * not, leading to another page for some currencies. Hiding only deactivates the object: the stored
 * goods stays, and the confirm path relies on that. The context has to be set before the box can
 * reach the proxy, the registry or the scene's toast.
 */
#include "hall/shop/ShopMessageBox.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/ColorConfig.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "config/rows/ArsenalRows.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/ItemData.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionSkillData.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/TipsPanels.h"
#include "hall/shop/ShopProxy.h"

namespace kestrow::hall {

namespace {

// Shows or hides the game object that carries the component; a handle that resolves to null is
// ignored, as in the other helpers here.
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
void SetBoxRepeat(const engine::Handle<ui::UIRepeat>& stars, int count) {
    if (ui::UIRepeat* s = stars.Get()) {
        s->SetRepeatCount(count);
    }
}
// Fills an image-and-text grid, one cell per sprite and caption.
struct BoxCell {
    std::string sprite;
    std::string caption;
};
void FillBoxCells(const engine::Handle<ui::GridLayoutGroup>& grid, const std::vector<BoxCell>& cells) {
    if (ui::GridLayoutGroup* shown = grid.Get()) {
        // The image and the text are checked separately, so a cell prefab with only one of them
        // still shows that one.
        shown->SetData<ui::ImageTextHolder>(&cells,
                                            [](int, ui::ImageTextHolder& holder, const BoxCell& cell) {
                                                if (ui::Image* picture = holder.image.Get()) {
                                                    picture->SetSprite(cell.sprite, true);
                                                }
                                                if (engine::ui::Text* label = holder.text.Get()) {
                                                    label->SetText(cell.caption);
                                                }
                                            });
    }
}
// Whole points; a power the formula cannot give (its constants missing) reads 0, not a garbage cast.
std::string BoxPowerText(float power) {
    // The finite check must come before the cast, because converting NaN or infinity to an integer
    // is undefined in C++. The cast drops the fraction: 1234.9 reads 1234.
    return std::to_string(std::isfinite(power) ? static_cast<std::int64_t>(power) : std::int64_t{0});
}
bool IsRechargeGoods(const data::ShopGoodsData& goods) {
    const auto shop = static_cast<data::ShopType>(goods.shopType());
    return shop == data::ShopType::Fund || shop == data::ShopType::Diamond;
}

}  // namespace

void ShopMessageBoxPanelNormal::SetData(const data::ShopGoodsData& goods) {
    SetBoxSprite(icon, goods.image());
    SetBoxSprite(iconBg, goods.iconBg());
    SetBoxRepeat(starCount, goods.stage());
    SetText(desc, goods.description());
    const bool recharge = IsRechargeGoods(goods);
    const std::string amount = fmt::format("x{}", goods.amount());
    // Exactly one of the two count labels is visible, and only that one gets the text, so the
    // choice here and in the SetText call must stay the same.
    ShowBoxPart(goodsCommonTypeCount, !recharge);
    ShowBoxPart(goodsFundDimondCount, recharge);
    SetText(recharge ? goodsFundDimondCount : goodsCommonTypeCount, amount);
}

void ShopMessageBoxPanelAccessory::SetData(const std::shared_ptr<data::AccessoryData>& chip) {
    // ShopMessageBox::SetData passes the result of a dynamic cast, which is null when the goods is
    // not an AccessoryData; the panel then keeps its previous content.
    if (chip == nullptr) {
        return;
    }
    if (GoodsItem* item = goodsItem.Get()) {
        item->SetData(chip);
    }
    SetText(levelText, app::LT::GetText("GENRAL_LEVEL_DOT_EN") + std::to_string(chip->level()));
    if (PropertyPanelSimple* panel = propertyPanel.Get()) {
        panel->SetData(&chip->properties());
    }
    SetText(carryingLevel, app::LT::GetText("CHIP_HERO_LV") + std::to_string(chip->professionLevel()));
    const auto skill = chip->suitSkillData();
    // A chip without a suit skill writes an empty text, so the description of the chip shown
    // before does not remain.
    SetText(suitSkillDesc, skill ? skill->description() : std::string());
    std::vector<BoxCell> pieces;
    // One cell per row of the suit, whether or not the player has that piece. The grid is filled
    // even when there are no rows, which replaces the cells of an earlier chip.
    for (const auto& row : TipsPanelAccessory::SuitPieces(chip->suitID())) {
        pieces.push_back({row->image, app::LT::GetText(row->nameID)});
    }
    FillBoxCells(suitSkills, pieces);
}

void ShopMessageBoxPanelGun::SetData(const data::GunData& gunData) {
    const data::GunData* gun = &gunData;
    SetBoxSprite(image, gun->image());
    SetText(levelText, app::LT::GetText("GENRAL_LEVEL_DOT_EN") + std::to_string(gun->level()));
    SetText(carryingLevel, app::LT::GetText("CHIP_HERO_LV") + std::to_string(gun->carryingLevel()));
    SetBoxRepeat(stars, gun->stage());
    SetText(powerText, BoxPowerText(gun->GetPower()));
    std::vector<BoxCell> professions;
    const data::IProfessionStore* store = data::ProfessionStore();
    for (const std::int32_t id : gun->canUseProfessions()) {
        // A profession that cannot be found still adds a cell, without an icon, so the grid keeps
        // one cell per id in the gun's list.
        const data::ProfessionData* profession = store != nullptr ? store->GetData(id) : nullptr;
        professions.push_back({profession != nullptr ? profession->icon() : std::string(), {}});
    }
    FillBoxCells(carryableProfessions, professions);
    if (PropertyPanelSimple* panel = propertyPanel.Get()) {
        panel->SetDataForGun(&gun->property());
    }
    // A missing output row counts as no rolls. A row whose skillGroup has 3 entries selects Random
    // and repeats the unknown-skill mark 3 times; an empty group selects None.
    const auto output = config::TableGunOutput::Get(gun->outputID());
    const std::size_t rolls = output ? output->skillGroup.size() : 0;
    if (ui::RadioObjects* radio = radioSkills.Get()) {
        radio->Radio(static_cast<int>(rolls > 0 ? SkillsIndex::Random : SkillsIndex::None));
    }
    // With no rolls the repeat count is left as it was, since the radio has already been set to
    // None.
    if (rolls > 0) {
        SetBoxRepeat(randomSkills, static_cast<int>(rolls));
    }
}

void ShopMessageBoxPanelGunPartFragment::SetData(const data::ShopGoodsData& goods) {
    // Dereferenced without a check: the goods must hold its GoodsData. PanelFor has the same
    // precondition and runs first.
    const data::GoodsData& fragment = *goods.goods();
    SetText(ownCount, app::LT::GetText("GENRAL_SHOP_UI_TIPS", {framework::FormatArg(fragment.ownAmount())}));
    SetBoxSprite(image, fragment.image());
    SetText(count, fmt::format("x{}", goods.amount()));
}

void ShopMessageBox::Awake() {
    RegisterHandlers<ShopMessageBox>({
        {"OnClickConfirm", &ShopMessageBox::OnClickConfirm},
        {"OnClickClose", &ShopMessageBox::OnClickClose},
    });
}

// Looked up on each call rather than cached, so a new context takes effect at once. The result can
// be null, and callers test it.
ShopProxy* ShopMessageBox::proxy() const {
    return m_context.proxy<ShopProxy>();
}

ShopMessageBox::PanelIndex ShopMessageBox::PanelFor(const data::ShopGoodsData& goods) {
    KESTROW_PATCHABLE_STATIC(ShopMessageBox, PanelFor, goods);
    // The kinds are tested in order and the first match wins. The fragment test is asked only of
    // items; an item that is no fragment, like anything else unmatched, gets the Normal panel.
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
    KESTROW_PATCHABLE(ShopMessageBox, Show, data);
    gameObject().SetActive(true);
    // Must precede SetData, which reads only the stored copy and does nothing while it is empty.
    m_data = data;
    SetData();
}

void ShopMessageBox::Hide() {
    KESTROW_PATCHABLE(ShopMessageBox, Hide);
    gameObject().SetActive(false);
}

bool ShopMessageBox::IsShown() const {
    KESTROW_PATCHABLE(ShopMessageBox, IsShown);
    // Reads the object's own active flag, the one Show and Hide set.
    return gameObject().activeSelf();
}

void ShopMessageBox::SetData() {
    KESTROW_PATCHABLE(ShopMessageBox, SetData);
    if (!m_data) {
        return;
    }
    SetCommon();
    // The enum value doubles as the index into both radios, so the order of their entries must
    // match PanelIndex: a gun selects entry 2 in each.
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
                panel->SetData(std::dynamic_pointer_cast<data::AccessoryData>(m_data->goods()));
            }
            break;
        case PanelIndex::Gun:
            // The kind reported by PanelFor and the actual class are separate checks; if the cast
            // fails, the gun panel is selected but not refilled.
            if (const auto* gun = dynamic_cast<const data::GunData*>(m_data->goods().get())) {
                if (auto* panel = gunPanel.Get()) {
                    panel->SetData(*gun);
                }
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
    KESTROW_PATCHABLE(ShopMessageBox, SetCommon);
    // Reads the stored goods without testing it, so a goods must have been given through Show
    // first. SetData makes that test before calling here.
    SetText(goodsName, m_data->name());
    if (ui::Image* bg = qualityBg.Get()) {
        bg->SetColor(m_data->qualityColor());
    }
    // Starts from the goods' own price text, which stays in place when there is no proxy or the
    // billing service has no price for this id.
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
        // Judged when the box is filled. OnClickConfirm asks canBuy again at the click, so its
        // answer can differ from the colour if the player's funds changed in between.
        text->SetColor(m_data->canBuy() ? app::ColorConfig::white1() : app::ColorConfig::red2());
    }
}

void ShopMessageBox::OnClickConfirm() {
    KESTROW_PATCHABLE(ShopMessageBox, OnClickConfirm);
    if (!m_data) {
        return;
    }
    if (m_data->canBuy()) {
        SendPurchase();
        Hide();
        return;
    }
    // A toast set through SetToast takes precedence over the one in the context; with neither, the
    // message is dropped.
    const auto toast = [this](std::string_view key, std::span<const framework::FormatArg> args) {
        if (m_toast) {
            m_toast(key, args);
        } else if (app::Toast* scene = m_context.get<app::Toast>()) {
            scene->Show(key, args);
        }
    };
    // Tested before the currency, since leading the player to buy more currency would not help
    // with a sold-out goods. The box stays open.
    if (m_data->isSoldOut()) {
        toast("GENRAL_SOLD_OUT", {});
        return;
    }
    // Each case hides the box before leading away, then still reaches the toast below. A goods
    // priced in diamonds, for example, closes the box, opens the diamond shop and names the
    // missing currency. Any other currency leaves the box open and only shows the toast.
    switch (m_data->priceType()) {
        case app::CurrencyType::FUND:
            Hide();
            GotoPage(m_context, data::ShopType::Fund);
            break;
        case app::CurrencyType::DIAMOND:
            Hide();
            GotoPage(m_context, data::ShopType::Diamond);
            break;
        case app::CurrencyType::EVENT_TICKET:
            Hide();
            if (auto* facade = m_context.registryOrNull()) {
                facade->ShowModule(std::string(app::Modules::Activity));
            }
            break;
        default:
            break;
    }
    // Hide keeps the stored goods, so it can still be read here. The argument span points at a
    // local, so a toast function must use it during the call and not keep it.
    const std::string currencyName = m_data->priceData().name();
    const framework::FormatArg currency(currencyName);
    toast("TOAST_CURRENCY_NOT_ENOUGH", std::span<const framework::FormatArg>(&currency, 1));
}

void ShopMessageBox::SendPurchase() {
    KESTROW_PATCHABLE(ShopMessageBox, SendPurchase);
    ShopProxy* shops = proxy();
    if (!m_data || shops == nullptr) {
        return;
    }
    // Real-money goods are bought by id through Purchase; the rest go through the proxy's
    // SendPurchase with the goods itself.
    if (m_data->IsIAP()) {
        shops->Purchase(m_data->id());
    } else {
        shops->SendPurchase(*m_data, 0);
    }
}

// Static and given its context, so it needs no box. The page change is only an event carrying the
// shop type; without a registry nothing is sent.
void ShopMessageBox::GotoPage(const framework::Context& context, data::ShopType type) {
    KESTROW_PATCHABLE_STATIC(ShopMessageBox, GotoPage, context, type);
    if (auto* facade = context.registryOrNull()) {
        facade->SendEventT<data::ShopType>(app::event::names::Shop::GOTO_SHOP, type);
    }
}

void ShopMessageBox::OnClickClose() {
    KESTROW_PATCHABLE(ShopMessageBox, OnClickClose);
    Hide();
}

}  // namespace kestrow::hall
