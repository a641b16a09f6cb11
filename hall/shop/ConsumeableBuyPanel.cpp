/*
 * Shows one consumable with its price and the count to buy. The buttons do not change the count
 * themselves: each runs an action that SetData stored, and the count moves in AddCount,
 * RemoveCount and MaxCount. A changed count ends in SetCount, which redraws the number, the total
 * price and the pair of max buttons.
 */
#include "hall/shop/ConsumeableBuyPanel.h"

#include <algorithm>

#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "data/goods/ItemData.h"
#include "data/shop/ShopData.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall {

namespace {

void ShowConsumableButton(const engine::Handle<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.Get()) {
        b->gameObject().SetActive(shown);
    }
}

}  // namespace

ConsumeableBuyPanel::ConsumeableBuyPanel() {
    using Self = ConsumeableBuyPanel;
    RegisterHandlers<Self>({
        {"OnClickPlus", &Self::Answer<&Self::m_onAdd>},
        {"OnClickSubtract", &Self::Answer<&Self::m_onRemove>},
        {"OnClickMax", &Self::Answer<&Self::m_onMax>},
        {"OnClickPurchaseSure", &Self::OnClickPurchaseSure},
        {"OnClickMessageBoxCancal", &Self::Answer<&Self::m_onClose>},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(ConsumeableBuyPanel);
}

void ConsumeableBuyPanel::OnClickPurchaseSure() {
    // A press before SetData, or after a SetData without data, does nothing, because the action
    // needs a consumable to be handed.
    if (m_onSure && _data) {
        m_onSure(*_data);
    }
}

void ConsumeableBuyPanel::SetData(std::shared_ptr<const data::ConsumableData> data,
                                  std::function<void()> onAdd, std::function<void()> onRemove,
                                  std::function<void()> onMax,
                                  std::function<void(const data::ConsumableData&)> onSure,
                                  std::function<void()> onClose) {
    KESTROW_PATCHABLE(ConsumeableBuyPanel, SetData, data, onAdd, onRemove, onMax, onSure, onClose);
    _data = std::move(data);
    m_onAdd = std::move(onAdd);
    m_onRemove = std::move(onRemove);
    m_onMax = std::move(onMax);
    m_onSure = std::move(onSure);
    m_onClose = std::move(onClose);
    // Without data the pictures and texts stay as they were, yet the new actions are already in
    // place and Owned() answers 0.
    if (!_data) {
        return;
    }
    if (const data::ShopGoodsData* goods = data::ConsumableShopGoods(*_data);
        goods != nullptr && buyCostImage.Get() != nullptr) {
        buyCostImage->SetSprite(goods->priceData().icon(), true);
    }
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(_data->image(), true);
    }
    SetText(consumeName, _data->name());
    SetText(ownCount, app::LT::GetText("PREPARE_OWN_NUMBER") + std::to_string(Owned()));
    // Draws purchaseCount as it stands; SetData does not reset it.
    SetCount();
}

std::int64_t ConsumeableBuyPanel::Owned() const {
    return _data ? _data->ownAmount() : 0;
}

void ConsumeableBuyPanel::SetCount() {
    KESTROW_PATCHABLE(ConsumeableBuyPanel, SetCount);
    SetText(count, std::to_string(purchaseCount));
    const data::ShopGoodsData* goods = _data ? data::ConsumableShopGoods(*_data) : nullptr;
    // The total is unit price times count, such as 50 * 3 = 150, and 0 when the consumable has no
    // shop goods.
    SetText(buyCost, std::to_string((goods != nullptr ? goods->originPrice() : 0) * purchaseCount));
    // The two conditions are opposites, so one button of the pair shows at a time: maxBtn at 9,
    // maxGrayBtn at 10.
    ShowConsumableButton(maxBtn, purchaseCount < MAX_PURCHASE_COUNT);
    ShowConsumableButton(maxGrayBtn, purchaseCount >= MAX_PURCHASE_COUNT);
}

void ConsumeableBuyPanel::AddCount(std::int32_t n) {
    KESTROW_PATCHABLE(ConsumeableBuyPanel, AddCount, n);
    purchaseCount += n;
    // Owned and chosen together may not pass the limit. With 4 owned, a count of 5 and n = 3, the
    // sum 12 cuts the count to 10 - 4 = 6. Reaching exactly 10 shows the toast too. With 12 owned
    // the difference is -2, and the max with 0 keeps the count from going negative.
    if (Owned() + purchaseCount >= MAX_PURCHASE_COUNT) {
        purchaseCount = static_cast<std::int32_t>(std::max<std::int64_t>(0, MAX_PURCHASE_COUNT - Owned()));
        ShowMaximum();
    }
    SetCount();
}

void ConsumeableBuyPanel::RemoveCount(std::int32_t n) {
    KESTROW_PATCHABLE(ConsumeableBuyPanel, RemoveCount, n);
    // Stops at 0: taking 5 from 2 leaves 0.
    purchaseCount = std::max(0, purchaseCount - n);
    SetCount();
}

void ConsumeableBuyPanel::MaxCount() {
    KESTROW_PATCHABLE(ConsumeableBuyPanel, MaxCount);
    if (purchaseCount == MAX_PURCHASE_COUNT) {
        ShowMaximum();
        return;
    }
    // Fills up what the owned amount leaves free, so 3 owned gives 7, without a toast.
    purchaseCount = static_cast<std::int32_t>(std::max<std::int64_t>(0, MAX_PURCHASE_COUNT - Owned()));
    SetCount();
}

// A toast set through SetToast wins over the scene's; with neither, the message is silently left
// out.
void ConsumeableBuyPanel::ShowMaximum() const {
    if (m_toast) {
        m_toast("GENRAL_MAXIMUM");
    } else if (app::Toast* toast = framework::ContextOf(*this).get<app::Toast>()) {
        toast->Show("GENRAL_MAXIMUM");
    }
}

}  // namespace kestrow::hall
