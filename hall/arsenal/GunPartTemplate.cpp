/*
 * Fills one slot of a part grid from either an installed part or a fragment and turns a tap into
 * the matching callback. SetPartData and SetFragmentData each set their own id and callback and
 * clear the other pair, so a reused row can't answer for what it showed before. The row keeps ids
 * rather than pointers; OnClick looks the record up again and calls the callback that is set.
 */
#include "hall/arsenal/GunPartTemplate.h"

#include <string>

#include <fmt/format.h>

#include "data/arsenal/ArsenalServices.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/PartScreenHelpers.h"

namespace kestrow::hall {

GunPartTemplate::GunPartTemplate() {
    RegisterHandlers<GunPartTemplate>({{"OnClick", &GunPartTemplate::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(GunPartTemplate);
}

void GunPartTemplate::SetPartData(const data::GunPartData* part, bool isSelected, OnSelect action) {
    KESTROW_PATCHABLE(GunPartTemplate, SetPartData, part, isSelected, action);
    m_partUID = part != nullptr ? part->uid() : 0;
    m_fragmentID = 0;
    m_action = std::move(action);
    // Must be cleared: OnClick tries the fragment callback first, so one left from an earlier use
    // would take the tap.
    m_fragmentAction = nullptr;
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
    engine::ui::SetText(count, fmt::format("x{}", part->amount()));
}

void GunPartTemplate::SetFragmentData(const data::GunPartFragmentData* fragment, bool isSelected,
                                      OnSelectFragment action) {
    KESTROW_PATCHABLE(GunPartTemplate, SetFragmentData, fragment, isSelected, action);
    m_partUID = 0;
    m_fragmentID = fragment != nullptr ? fragment->id() : 0;
    m_action = nullptr;
    m_fragmentAction = std::move(action);
    arsenal::ShowPart(qualityBgDefault, true);
    arsenal::ShowPart(iconDefault, fragment == nullptr);
    arsenal::ShowPart(icon, fragment != nullptr);
    arsenal::ShowObject(selected, fragment != nullptr && isSelected);
    if (fragment == nullptr) {
        engine::ui::SetText(partName, std::string());
        engine::ui::SetText(level, std::string());
        return;
    }
    engine::ui::SetText(partName, fragment->name());
    if (ui::Image* image = icon.Get()) {
        const auto& row = fragment->tableGunPart();
        // The table row may be missing even for a composed kind; then, as before composing, the
        // fragment's own icon is shown.
        image->SetSprite(fragment->isComposed() && row ? row->icon : fragment->icon(), true);
    }
    engine::ui::SetText(level, arsenal::LevelText(fragment->level()));
    engine::ui::SetText(count, fmt::format("x{}", fragment->UnequipedComposedPartCount()));
}

void GunPartTemplate::OnClick() {
    KESTROW_PATCHABLE(GunPartTemplate, OnClick);
    if (m_fragmentAction) {
        // A fragment that is no longer found drops the tap, while on the part path below a missing
        // record still calls back with null.
        if (data::GunPartFragmentData* fragment = arsenal::FindFragment(m_fragmentID)) {
            m_fragmentAction(*fragment);
        }
        return;
    }
    if (!m_action) {
        return;
    }
    const data::IGunStore* store = data::GunStore();
    // The shared pointer keeps the part alive until the callback returns; the callback gets a raw
    // pointer and must not keep it.
    const std::shared_ptr<data::GunPartData> part =
        store != nullptr && m_partUID != 0 ? store->GetGunPartData(m_partUID) : nullptr;
    m_action(part.get());
}

}  // namespace kestrow::hall
