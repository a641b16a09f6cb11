#include "hall/arsenal/GunPartTemplate.h"

#include <string>

#include "data/arsenal/ArsenalServices.h"
#include "hall/arsenal/ScreenParts.h"

namespace kestrow::hall {

GunPartTemplate::GunPartTemplate() {
    RegisterHandler("OnClick", [this](framework::UIArgs) { OnClick(); });
}

GunPartTemplate::GunPartTemplate(const GunPartTemplate& other)
    : Cloneable(other),
      upgradeEffectObj(other.upgradeEffectObj),
      qualityBgDefault(other.qualityBgDefault),
      iconDefault(other.iconDefault),
      partName(other.partName),
      icon(other.icon),
      selected(other.selected),
      level(other.level),
      count(other.count) {
    RegisterHandler("OnClick", [this](framework::UIArgs) { OnClick(); });
}

void GunPartTemplate::SetPartData(const data::GunPartData* part, bool isSelected, OnSelect action) {
    m_partUID = part != nullptr ? part->uid() : 0;
    m_action = std::move(action);
    arsenal::ShowObject(upgradeEffectObj, isSelected);
    arsenal::ShowPart(qualityBgDefault, true);
    arsenal::ShowPart(iconDefault, part == nullptr);
    arsenal::ShowPart(icon, part != nullptr);
    arsenal::ShowObject(selected, part != nullptr && isSelected);
    if (part == nullptr) {
        engine::ui::SetText(partName, std::string());
        engine::ui::SetText(level, std::string());
        return;
    }
    engine::ui::SetText(partName, part->name());
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(part->icon(), true);
    }
    engine::ui::SetText(level, arsenal::LevelText(part->level()));
    engine::ui::SetText(count, "x" + std::to_string(part->amount()));
}

void GunPartTemplate::OnClick() {
    if (!m_action) {
        return;
    }
    const data::IGunStore* store = data::GunStore();
    const std::shared_ptr<data::GunPartData> part =
        store != nullptr && m_partUID != 0 ? store->GetGunPartData(m_partUID) : nullptr;
    m_action(part.get());
}

}  // namespace kestrow::hall
