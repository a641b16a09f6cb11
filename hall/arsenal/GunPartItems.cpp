/*
 * Fills the item widgets that screens put into their lists and turns taps and holds on them into
 * callbacks. The constructors register handlers by name; a screen then calls SetData, which stores
 * the thing to show with an action and draws it. A tap runs the stored action only while both the
 * action and the thing shown are there. Parts are held by shared pointer, whereas fragments and
 * guns are held by id and looked up at the tap, so the action gets the current object.
 */
#include "hall/arsenal/GunPartItems.h"

#include <string>
#include <utility>

#include "app/ui/UIQualityTables.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/PartScreenHelpers.h"
#include "ui/Tips.h"

namespace kestrow::hall {

using arsenal::ShowObject;
using arsenal::ShowPart;

// ---- GunPartItem ----

GunPartItem::GunPartItem() {
    // OnDown and OnUp are virtual, so a call through these member pointers reaches an override;
    // GunPartSelectedItem gets its hold behaviour without registering anything itself.
    RegisterHandlers<GunPartItem>({
        {"OnClick", &GunPartItem::OnClick},
        {"OnDown", &GunPartItem::OnDown},
        {"OnUp", &GunPartItem::OnUp},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(GunPartItem);
}

void GunPartItem::OnDown() {
    KESTROW_PATCHABLE(GunPartItem, OnDown);
}

void GunPartItem::OnUp() {
    KESTROW_PATCHABLE(GunPartItem, OnUp);
}

void GunPartItem::SetData(std::shared_ptr<const data::GunPartData> part, bool isSelected, OnSelect action,
                          std::int64_t amount) {
    KESTROW_PATCHABLE(GunPartItem, SetData, part, isSelected, action, amount);
    // Tested before anything is stored: after a null part the item still holds its former part and
    // action, and a tap reports those.
    if (part == nullptr) {
        arsenal::Report("A gun part item was given no part");
        return;
    }
    m_data = std::move(part);
    m_action = std::move(action);
    ShowObject(selected, isSelected);
    engine::ui::SetText(partName, m_data->name());
    engine::ui::SetText(level, arsenal::LevelText(m_data->level()));
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(m_data->image(), true);
    }
    // Only -1 stands for the part's own amount, so a passed 0 is drawn as "x0". For a part whose
    // amount() is 5, -1 gives "x5" and 3 gives "x3".
    engine::ui::SetText(count, "x" + std::to_string(amount == -1 ? m_data->amount() : amount));
}

void GunPartItem::OnClick() {
    KESTROW_PATCHABLE(GunPartItem, OnClick);
    // A null action is allowed for an item that just displays, as in GunPartView's preview; its
    // taps do nothing.
    if (m_action && m_data) {
        m_action(*m_data);
    }
}

// ---- GunPartSelectedItem ----

void GunPartSelectedItem::OnDown() {
    KESTROW_PATCHABLE(GunPartSelectedItem, OnDown);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>(); tips != nullptr && m_data) {
        tips->Show(m_data->name(), m_data->description());
    }
}

void GunPartSelectedItem::OnUp() {
    KESTROW_PATCHABLE(GunPartSelectedItem, OnUp);
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Close();
    }
}

// ---- GunFragmentItem ----

GunFragmentItem::GunFragmentItem() {
    RegisterHandlers<GunFragmentItem>({{"OnClick", &GunFragmentItem::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(GunFragmentItem);
}

void GunFragmentItem::SetData(const data::GunPartFragmentData* fragment, bool isSelected, OnSelect action) {
    KESTROW_PATCHABLE(GunFragmentItem, SetData, fragment, isSelected, action);
    // Id 0 marks an item without a fragment. OnClick tests for it, so such an item ignores taps
    // even though an action is stored.
    m_fragmentID = fragment != nullptr ? fragment->id() : 0;
    m_action = std::move(action);
    ShowObject(selected, fragment != nullptr && isSelected);
    if (fragment == nullptr) {
        return;
    }
    engine::ui::SetText(fragmentName, fragment->name());
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(fragment->icon(), true);
    }
    ShowObject(tipCanCompose, fragment->canCompose());
    ShowObject(tipComposed, fragment->isComposed());
    engine::ui::SetText(count, "x" + std::to_string(fragment->amount()));
    engine::ui::SetText(remainCount, "x" + std::to_string(fragment->extraAmount()));
}

void GunFragmentItem::OnClick() {
    KESTROW_PATCHABLE(GunFragmentItem, OnClick);
    if (!m_action || m_fragmentID == 0) {
        return;
    }
    // The fragment may have left the inventory since the item was drawn; the lookup then gives
    // null and the tap is dropped.
    if (data::GunPartFragmentData* fragment = arsenal::FindFragment(m_fragmentID)) {
        m_action(*fragment);
    }
}

// ---- GunPartEquipGunItem ----

GunPartEquipGunItem::GunPartEquipGunItem() {
    RegisterHandlers<GunPartEquipGunItem>({{"OnClick", &GunPartEquipGunItem::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(GunPartEquipGunItem);
}

void GunPartEquipGunItem::SetData(const data::GunData& gun, std::shared_ptr<const data::GunPartData> part,
                                  OnSelect action) {
    KESTROW_PATCHABLE(GunPartEquipGunItem, SetData, gun, part, action);
    m_gunUID = gun.uid();
    m_part = std::move(part);
    m_action = std::move(action);
    if (ui::Image* image = qualityBg.Get()) {
        image->SetSprite(app::UIQualityTables::GetQualityBg(gun.quality()), true);
    }
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(gun.image(), true);
    }
    engine::ui::SetText(gunName, gun.name());
}

void GunPartEquipGunItem::OnClick() {
    KESTROW_PATCHABLE(GunPartEquipGunItem, OnClick);
    // Looked up again by uid because the gun may be gone since the last redraw; the part needs no
    // lookup, as m_part keeps it alive.
    const data::GunData* gun = arsenal::OwnedGun(m_gunUID);
    if (m_action && gun != nullptr && m_part) {
        m_action(*gun, *m_part);
    }
}

}  // namespace kestrow::hall
