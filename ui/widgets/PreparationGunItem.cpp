#include "ui/widgets/PreparationGunItem.h"

#include <string>

#include "app/text/LT.h"
#include "app/ui/UIHelper.h"
#include "ui/Tips.h"

namespace kestrow::ui {

PreparationGunItem::PreparationGunItem() {
    KESTROW_PATCHABLE_CONSTRUCTOR(PreparationGunItem);
    RegisterHandlers();
}

PreparationGunItem::PreparationGunItem(const PreparationGunItem& other)
    : Cloneable(other),
      image(other.image),
      qualityBg(other.qualityBg),
      gunName(other.gunName),
      level(other.level),
      stars(other.stars),
      tagUp(other.tagUp),
      addHint(other.addHint) {
    RegisterHandlers();
}

void PreparationGunItem::RegisterHandlers() {
    RegisterHandler("OnClickItem", [this](framework::UIArgs) { OnClickItem(); });
    RegisterHandler("OnDown", [this](framework::UIArgs) { OnDown(); });
    RegisterHandler("OnUp", [this](framework::UIArgs) { OnUp(); });
}

void PreparationGunItem::SetData(std::shared_ptr<data::GunData> gun, bool isPrim, OnGunClick onClick) {
    KESTROW_PATCHABLE(PreparationGunItem, SetData, gun, isPrim, onClick);
    m_gun = std::move(gun);
    m_onClick = std::move(onClick);
    const bool hasGun = m_gun != nullptr;
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             image.Get(), qualityBg.Get(), gunName.Get(), level.Get(), stars.Get()}) {
        if (part != nullptr) {
            part->gameObject().SetActive(hasGun);
        }
    }
    if (engine::ui::Text* hint = addHint.Get()) {
        hint->gameObject().SetActive(!hasGun);
        hint->SetText(app::LT::GetText(isPrim ? "CLICK_TO_ADD_PRIMGUN" : "CLICK_TO_ADD_SECGUN"));
    }
    if (engine::GameObject* up = tagUp.Get()) {
        up->SetActive(hasGun && m_gun->canUpgrade());
    }
    if (!hasGun) {
        return;
    }
    gameObject().SetName("gun_" + std::to_string(m_gun->id()));
    if (Image* picture = image.Get()) {
        picture->SetSprite(m_gun->image(), true);
    }
    if (Image* bg = qualityBg.Get()) {
        bg->SetColor(app::UIHelper::GetQualityColor(m_gun->quality()));
    }
    if (engine::ui::Text* name = gunName.Get()) {
        name->SetText(m_gun->name());
        name->SetColor(app::UIHelper::GetQualityColor4GoodsItem(m_gun->quality()));
    }
    engine::ui::SetText(level, app::LT::GetText("GENRAL_LEVEL_DOT") + std::to_string(m_gun->displayLevel()));
    if (UIRepeat* repeat = stars.Get()) {
        repeat->SetRepeatCount(m_gun->stage());
    }
}

void PreparationGunItem::OnClickItem() {
    KESTROW_PATCHABLE(PreparationGunItem, OnClickItem);
    if (m_onClick) {
        m_onClick(m_gun);
    }
}

void PreparationGunItem::OnDown() {
    KESTROW_PATCHABLE(PreparationGunItem, OnDown);
    if (Tips* tips = Tips::instance(); tips != nullptr && m_gun != nullptr) {
        tips->Show(std::static_pointer_cast<data::GoodsData>(m_gun));
    }
}

void PreparationGunItem::OnUp() {
    KESTROW_PATCHABLE(PreparationGunItem, OnUp);
    if (Tips* tips = Tips::instance()) {
        tips->Close();
    }
}

}  // namespace kestrow::ui
