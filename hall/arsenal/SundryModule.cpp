/*
 * Shows one selected item in detail together with a list of the owned goods of its kind. OnOpen
 * hands the kind and an id to SetContent, which looks up the selection and asks for a refresh.
 * OnRefresh reads the goods again through GetGoods, and a pressed row comes back through
 * OnClickItem, which changes the selection and refreshes at once.
 */
#include "hall/arsenal/SundryModule.h"

#include "app/text/LT.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/StorageModule.h"

namespace kestrow::hall {

SundryView::SundryView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SundryView);
}

// The inventory is read anew on each call. No inventory or the type None gives an empty list, and
// an item for which ShareItem gives null is skipped.
std::vector<data::GoodsPtr> SundryView::GetGoods() const {
    KESTROW_PATCHABLE(SundryView, GetGoods);
    std::vector<data::GoodsPtr> goods;
    const data::IItemInventory* inventory = data::ItemInventory();
    if (inventory == nullptr || contentType == ContentType::None) {
        return goods;
    }
    const data::IItemInventory::Items items =
        contentType == ContentType::Material ? inventory->OwnMaterialItems() : inventory->OwnSundryItems();
    for (const data::ItemData* item : items) {
        if (auto shared = inventory->ShareItem(item->id())) {
            goods.push_back(std::move(shared));
        }
    }
    return goods;
}

// contentType has to be set before GetGoods, which reads it. The old selection is cleared first,
// so an id not among the goods leaves it null and OnRefresh then falls back to the first item.
void SundryView::SetContent(ContentType type, std::int32_t selectedID) {
    KESTROW_PATCHABLE(SundryView, SetContent, type, selectedID);
    contentType = type;
    selectedItem.reset();
    for (const data::GoodsPtr& goods : GetGoods()) {
        if (goods->id() == selectedID) {
            selectedItem = goods;
            break;
        }
    }
    Invalidate();
}

void SundryView::OnClickItem(const data::GoodsPtr& item) {
    KESTROW_PATCHABLE(SundryView, OnClickItem, item);
    selectedItem = item;
    InvalidateNow();
}

void SundryView::OnRefresh() {
    const std::vector<data::GoodsPtr> goods = GetGoods();
    if (selectedItem == nullptr && !goods.empty()) {
        selectedItem = goods.front();
    }
    arsenal::ShowObject(noItemsHintObj, selectedItem == nullptr);
    arsenal::ShowObject(pageObj, selectedItem != nullptr);
    if (selectedItem == nullptr) {
        return;
    }
    engine::ui::SetText(title, selectedItem->name());
    engine::ui::SetText(description, selectedItem->description());
    const std::string_view key = contentType == ContentType::Material ? "ARMORY_MATERIAL_PACKAGE"
                                 : contentType == ContentType::Sundry ? "ARMORY_SUNDRY_PACKAGE"
                                                                      : "";
    engine::ui::SetText(contentTitle, key.empty() ? std::string() : app::LT::GetText(key));
    if (GoodsItem* shown = goodsItem.Get()) {
        shown->SetData(selectedItem);
    }
    if (ui::ListLayoutGroup* list = itemGroup.Get()) {
        // Rows are matched by id: with 7 selected, the row whose goods have id 7 gets the tag.
        const std::int32_t selectedID = selectedItem->id();
        list->SetData<MaterialAndSundryItem>(
            goods, [this, selectedID](int, MaterialAndSundryItem& row, const data::GoodsPtr& g) {
                row.SetData(g, g->id() == selectedID,
                            [this](const data::GoodsPtr& clicked) { OnClickItem(clicked); });
            });
    }
}

void SundryModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    SundryView* view = innerView();
    // Only a body holding exactly OpenData is accepted; with anything else the view keeps its
    // earlier content.
    const auto* open = std::any_cast<OpenData>(&data);
    if (view == nullptr) {
        return;
    }
    if (open == nullptr) {
        arsenal::Report("Sundry opened without its open data");
        return;
    }
    view->SetContent(open->contentType, open->selectedID);
}

}  // namespace kestrow::hall
