/*
 * Draws a gun slot from the gun store and passes on its clicks and presses. SetData stores the
 * uid, the slot kind and the callback, then calls RefreshUI, which draws the gun or hands over to
 * ResetUI. Clicks and tips look the gun up again through gun(), so they see the store's present
 * state, which may have changed since the slot was drawn.
 */
#include "ui/widgets/PreparationGunItem.h"

#include "framework/registry/GameFacade.h"

#include <string>

#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/gun/GunData.h"
#include "ui/Tips.h"

namespace kestrow::ui {

PreparationGunItem::PreparationGunItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PreparationGunItem);
    RegisterHandlers<PreparationGunItem>({
        {"OnClick", &PreparationGunItem::OnClick},
        {"OnDownTips", &PreparationGunItem::OnDownTips},
        {"OnUpTips", &PreparationGunItem::OnUpTips},
    });
}

const data::GunData* PreparationGunItem::gun() const {
    KESTROW_PATCHABLE(PreparationGunItem, gun);
    const data::IGunStore* store = data::GunStore();
    // Uid 0 marks an empty slot and is not looked up.
    return store != nullptr && m_gunUID != 0 ? store->GetData(m_gunUID) : nullptr;
}

void PreparationGunItem::SetData(const data::GunData* gun, bool isPrim, OnGunClick onClickCallback) {
    KESTROW_PATCHABLE(PreparationGunItem, SetData, gun, isPrim, onClickCallback);
    m_gunUID = gun != nullptr ? gun->uid() : 0;
    m_isPrim = isPrim;
    m_onClickCallback = std::move(onClickCallback);
    // Comes last, because drawing reads the uid and, for an empty slot, m_isPrim to choose the
    // hint.
    RefreshUI();
}

void PreparationGunItem::RefreshUI() {
    KESTROW_PATCHABLE(PreparationGunItem, RefreshUI);
    const data::GunData* shown = gun();
    if (shown == nullptr) {
        ResetUI();
        return;
    }
    if (engine::ui::Text* hint = attention.Get()) {
        // The add hint may still be showing from a time when the slot was empty.
        hint->gameObject().SetActive(false);
    }
    gameObject().SetName("gun_" + std::to_string(shown->id()));
    if (Image* picture = icon.Get()) {
        picture->SetSprite(shown->image(), true);
    }
    engine::ui::SetText(textLevel,
                        app::LT::GetText("GENRAL_LEVEL_DOT") + std::to_string(shown->displayLevel()));
    engine::ui::SetText(textName, shown->name());
    if (UIRepeat* stars = GunStar.Get()) {
        stars->SetRepeatCount(shown->stage());
    }
    if (Image* bg = qualityBg.Get()) {
        bg->SetColor(app::UIQualityTables::GetQualityColor(shown->quality()));
    }
    if (engine::GameObject* up = tagUp.Get()) {
        up->SetActive(shown->canUpgrade());
    }
}

void PreparationGunItem::ResetUI() {
    KESTROW_PATCHABLE(PreparationGunItem, ResetUI);
    gameObject().SetName("");
    if (Image* picture = icon.Get()) {
        picture->SetSprite("", true);
    }
    engine::ui::SetText(textLevel, "");
    engine::ui::SetText(textName, "");
    // The stars and the badge of the gun shown before would otherwise stay on the empty slot.
    if (UIRepeat* stars = GunStar.Get()) {
        stars->SetRepeatCount(0);
    }
    if (engine::GameObject* up = tagUp.Get()) {
        up->SetActive(false);
    }
    if (engine::ui::Text* hint = attention.Get()) {
        hint->gameObject().SetActive(true);
        hint->SetText(app::LT::GetText(m_isPrim ? "CLICK_TO_ADD_PRIMGUN" : "CLICK_TO_ADD_SECGUN"));
    }
}

void PreparationGunItem::OnClick() {
    KESTROW_PATCHABLE(PreparationGunItem, OnClick);
    if (m_onClickCallback) {
        // An empty slot passes null, so the callback must accept it.
        m_onClickCallback(gun());
    }
}

void PreparationGunItem::OnDownTips() {
    KESTROW_PATCHABLE(PreparationGunItem, OnDownTips);
    const data::GunData* shown = gun();
    // An empty slot shows no tip, and neither does a context without Tips.
    if (Tips* tips = framework::ContextOf(*this).get<Tips>(); tips != nullptr && shown != nullptr) {
        tips->Show(std::static_pointer_cast<data::GoodsData>(shown->Clone()));  // the tip keeps its own copy
    }
}

// Does not ask whether the slot still has a gun: one that left the store between press and release
// must not keep its tip open.
void PreparationGunItem::OnUpTips() {
    KESTROW_PATCHABLE(PreparationGunItem, OnUpTips);
    if (Tips* tips = framework::ContextOf(*this).get<Tips>()) {
        tips->Close();
    }
}

}  // namespace kestrow::ui
