/*
 * Builds the storage's gun list from GunProxy and keeps it in step with the filters, edit mode and
 * marks. Show fills the filter boxes and calls Reset; a box choice, SetFilter or the edit toggle
 * changes the panel's settings and goes through ResetGuns, which drops the marks and calls
 * Refresh. Refresh turns the active settings into conditions, collects and sorts the guns that
 * meet them and hands them to the list layout. A tap travels back through the row's callback to
 * OnGunClick, which opens the gun screen or toggles a mark. Between refreshes a row redraws just
 * its durability text, on its own timer.
 */
#include "hall/arsenal/StorageGunPanel.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "app/util/TimeTool.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/profession/ProfessionData.h"
#include "engine/ui/ScrollRect.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/GunProxy.h"

namespace kestrow::hall {
namespace {

using arsenal::ShowObject;

// The panel sits in the storage screen's template: it works in the client that shows it.
GunProxy* StorageGuns(const engine::Component& panel) {
    // Callers check the result for null and then act as if there were no guns.
    return framework::ContextOf(panel).proxy<GunProxy>();
}

// Sends the bare uid as the body, unlike OnGunClick, which wraps it in GunModule::OpenData.
// Without a registry the call does nothing.
void ShowGunModule(const engine::Component& panel, std::string_view id, std::int64_t uid) {
    if (auto* facade = framework::ContextOf(panel).registryOrNull()) {
        facade->ShowModule(std::string(id), framework::Body(uid));
    }
}

// The first redraw of each row waits a random part of the period, so rows redraw in turn.
float FirstDurabilityDelay() {
    // The generator lives as long as its thread, so successive rows draw successive values of one
    // sequence. Made afresh on each call with this fixed seed, it would give every row the same
    // delay and they would redraw together.
    static thread_local std::minstd_rand s_spread{7};
    return std::uniform_real_distribution<float>(0.0f, 0.5f)(s_spread);
}

// Takes the panel without using it, to fit the Condition signature shared by the filters.
bool NotEquipped(const StorageGunPanel&, const data::GunData& gun) {
    return !gun.isEquiped();
}
bool OfFilteredType(const StorageGunPanel& panel, const data::GunData& gun) {
    return gun.typeID() == panel.filterGunType();
}
// A gun whose profession list is empty never passes. The -1 of an unset filter is not handled
// here: the condition is added only once a profession is chosen.
bool UsableByFilteredProfession(const StorageGunPanel& panel, const data::GunData& gun) {
    const auto& users = gun.canUseProfessions();
    return std::find(users.begin(), users.end(), panel.filterProfessionID()) != users.end();
}
// An exact match, not an upper limit: with the filter at 20, a gun of carrying level 10 is left
// out.
bool OfFilteredEquipLevel(const StorageGunPanel& panel, const data::GunData& gun) {
    return gun.carryingLevel() == panel.filterEquipLevel();
}

}  // namespace

// ---- StorageGunItem ----

StorageGunItem::StorageGunItem() {
    RegisterHandlers<StorageGunItem>({{"OnClick", &StorageGunItem::OnClick}});
    KESTROW_PATCHABLE_CONSTRUCTOR(StorageGunItem);
}

// A gun with no durability limit gives an empty string, which blanks the line in the row.
std::string StorageGunItem::DurabilityText(const data::GunData& gun) {
    KESTROW_PATCHABLE_STATIC(StorageGunItem, DurabilityText, gun);
    switch (gun.durabilityType()) {
        case data::GunDurabilityType::TIME_LIMIT:
            return app::TimeTool::GetRemain(gun.durabilityTime()).timeText();
        case data::GunDurabilityType::USE_FREQUENCY_LIMIT:
            return app::LT::GetText("GUN_LAST_USE_TIMES", {gun.durabilityValue()});
        case data::GunDurabilityType::DURABILITY_NONE:
            break;
    }
    return {};
}

// Fills the row from the gun but keeps only its uid, so later redraws and taps look the gun up
// again. The callback is replaced on each call, even by an empty one, after which taps do nothing.
void StorageGunItem::SetData(const data::GunData& gun, bool isSelected, OnClickGun onClickCallback) {
    KESTROW_PATCHABLE(StorageGunItem, SetData, gun, isSelected, onClickCallback);
    m_gunUID = gun.uid();
    m_onClickCallback = std::move(onClickCallback);
    engine::ui::SetText(title, gun.name());
    if (ui::Image* picture = image.Get()) {
        picture->SetSprite(gun.image(), true);
    }
    if (ui::Image* bg = qualityBg.Get()) {
        bg->SetColor(app::UIQualityTables::GetQualityColor(gun.quality()));
    }
    engine::ui::SetText(level, arsenal::LevelText(gun.displayLevel()));
    engine::ui::SetText(power, arsenal::PowerText(gun.GetPower()));
    if (ui::UIRepeat* repeat = stars.Get()) {
        repeat->SetRepeatCount(gun.stage());
    }
    if (ui::Image* carrier = equipProfessionIcon.Get()) {
        const data::IProfessionStore* store = data::ProfessionStore();
        // A gun that no known profession carries leads to an empty sprite name, so the icon of a
        // gun shown earlier in this row is not simply left in place.
        const data::ProfessionData* profession =
            store != nullptr ? store->GetData(gun.equipedProfessionID()) : nullptr;
        carrier->SetSprite(profession != nullptr ? profession->icon() : std::string(), true);
    }
    ShowObject(selectedTag, isSelected);
    ShowObject(tagNew, gun.isNew());
    ShowObject(tagUp, gun.canUpgrade());
    // Reads the gun through m_gunUID, so the uid must already be set. Drawing here fills the text
    // at once instead of waiting for the first timer expiry.
    DrawDurability();
    m_cd = framework::CountDownTimer::StartNew(FirstDurabilityDelay());
}

// Looks the gun up afresh, so the text follows its present time or use count; if the gun is not
// found, the text is cleared.
void StorageGunItem::DrawDurability() {
    const GunProxy* guns = StorageGuns(*this);
    const data::GunData* gun = guns != nullptr ? guns->GetData(m_gunUID) : nullptr;
    engine::ui::SetText(durability, gun != nullptr ? DurabilityText(*gun) : std::string());
}

void StorageGunItem::Update() {
    // A uid of 0 marks a row that SetData has not filled yet.
    if (m_gunUID == 0 || !m_cd.IsExpired()) {
        return;
    }
    // The first expiry ends the random delay from SetData; from then on the timer runs the full
    // period. With a first delay of 0.2, the redraws fall at about 0.2, 0.7 and 1.2.
    if (m_cd.duration() != 0.5f) {
        m_cd = framework::CountDownTimer(0.5f);
    }
    m_cd.Start();
    DrawDurability();
}

// Passes on the gun as GunProxy holds it now. If the lookup finds none, the tap is ignored.
void StorageGunItem::OnClick() {
    KESTROW_PATCHABLE(StorageGunItem, OnClick);
    const GunProxy* guns = StorageGuns(*this);
    const data::GunData* gun = guns != nullptr ? guns->GetData(m_gunUID) : nullptr;
    if (gun != nullptr && m_onClickCallback) {
        m_onClickCallback(*gun);
    }
}

// ---- StorageGunPanel ----

StorageGunPanel::StorageGunPanel() {
    KESTROW_PATCHABLE_CONSTRUCTOR(StorageGunPanel);
}

// The boxes are filled before Reset, which then selects their -1 entries and draws the list. Each
// showing therefore starts unfiltered and out of edit mode.
void StorageGunPanel::Show() {
    KESTROW_PATCHABLE(StorageGunPanel, Show);
    gameObject().SetActive(true);
    SetFilterContent();
    Reset();
}

void StorageGunPanel::Hide() {
    KESTROW_PATCHABLE(StorageGunPanel, Hide);
    gameObject().SetActive(false);
}

void StorageGunPanel::SetFilterContent() {
    using Entries = ui::SelectableBox::Entries;
    // The member pointer lets one lambda serve all three boxes: a choice writes its id into the
    // given filter field and rebuilds the list. The entry id must thus be the very value that the
    // matching condition compares.
    const auto bind = [this](const engine::Handle<ui::SelectableBox>& handle, Entries entries,
                             int StorageGunPanel::*filter) {
        if (ui::SelectableBox* box = handle.Get()) {
            box->SetData(std::move(entries), -1, nullptr);
            box->SetOnSelect([this, filter](int id) {
                this->*filter = id;
                ResetGuns();
            });
        }
    };
    Entries types{{-1, {app::LT::GetText("ALL"), app::LT::GetText("GUN_FILTER_TYPE")}}};
    if (const auto* rows = config::TableGunType::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            // Special guns get no entry of their own, but they still appear in the list while the
            // type filter is -1.
            if (!data::GunData::IsSpecialGun(id)) {
                types.push_back({id, {app::LT::GetText(row->nameID)}});
            }
        }
    }
    bind(gunTypeFilterBox, std::move(types), &StorageGunPanel::m_filterGunType);

    Entries professions{{-1, {app::LT::GetText("ALL"), app::LT::GetText("GUN_FILTER_PROFESSION")}}};
    if (const data::IProfessionStore* store = data::ProfessionStore()) {
        for (const data::ProfessionData* profession : store->GetAllData()) {
            professions.push_back({profession->id(), {profession->name()}});
        }
    }
    bind(professionFilterBox, std::move(professions), &StorageGunPanel::m_filterProfessionID);

    Entries levels{{-1, {app::LT::GetText("ALL"), app::LT::GetText("GUN_FILTER_EQUIP_LV")}}};
    if (const auto* rows = config::TableGunLevel::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            const int carrying = row->carryingLevel;
            // Several table rows can share a carrying level, and each level is offered once, in
            // order of first appearance. Rows with levels 10, 10 and 20 give the entries -1, 10
            // and 20.
            if (std::none_of(levels.begin(), levels.end(),
                             [carrying](const auto& e) { return e.first == carrying; })) {
                levels.push_back({carrying, {app::LT::GetText("GUN_USEABLE_LV", {carrying})}});
            }
        }
    }
    bind(equipLevelFilterBox, std::move(levels), &StorageGunPanel::m_filterEquipLevel);
}

// Clears the filter fields directly as well as the boxes, so the list is unfiltered even where a
// box handle is empty.
void StorageGunPanel::Reset() {
    KESTROW_PATCHABLE(StorageGunPanel, Reset);
    m_filterGunType = -1;
    m_filterProfessionID = -1;
    m_filterEquipLevel = -1;
    isEditMode = false;
    for (const auto* handle : {&gunTypeFilterBox, &professionFilterBox, &equipLevelFilterBox}) {
        if (ui::SelectableBox* box = handle->Get()) {
            // Folded at once and redrawn: the header shows the "all" caption again.
            box->SetSelectedID(-1);
            box->Reset();
        }
    }
    ResetGuns();
}

// Sets the three filters together with a single rebuild; -1 leaves a filter off. The boxes' own
// selections are not touched here, and edit mode stays as it was.
void StorageGunPanel::SetFilter(int filterGunType, int filterProfessionID, int filterEquipLevel) {
    KESTROW_PATCHABLE(StorageGunPanel, SetFilter, filterGunType, filterProfessionID, filterEquipLevel);
    m_filterGunType = filterGunType;
    m_filterProfessionID = filterProfessionID;
    m_filterEquipLevel = filterEquipLevel;
    ResetGuns();
}

// Used when the filters or the mode change: the marks are dropped first, so none can remain on a
// gun that the new list hides. To redraw with the marks kept, call Refresh.
void StorageGunPanel::ResetGuns() {
    KESTROW_PATCHABLE(StorageGunPanel, ResetGuns);
    m_selectedGun = 0;
    m_editSelectedGuns.clear();
    Refresh();
}

// Redraws from the current state without changing filters, mode or marks.
void StorageGunPanel::Refresh() {
    KESTROW_PATCHABLE(StorageGunPanel, Refresh);
    if (ui::ToggleSlider* toggle = editToggle.Get()) {
        toggle->SetIsOn(isEditMode);
    }
    SetBtnState();
    SetGunContentWithoutSelectedClear();
    const GunProxy* guns = StorageGuns(*this);
    const data::GunData* selected =
        guns != nullptr && m_selectedGun != 0 ? guns->GetData(m_selectedGun) : nullptr;
    engine::ui::SetText(description, selected != nullptr ? selected->description() : std::string());
}

void StorageGunPanel::SetBtnState() {
    ShowObject(decomposeAllObj, isEditMode);
    ShowObject(decomposeObj, !isEditMode);
    ShowObject(upgradeObj, !isEditMode);
    ShowObject(stageUpObj, !isEditMode);
}

// A gun must meet every condition. With no conditions all_of is true, so the unfiltered list shows
// all guns.
bool StorageGunPanel::Passes(const data::GunData& gun) const {
    return std::all_of(m_conditions.begin(), m_conditions.end(),
                       [&](Condition condition) { return condition(*this, gun); });
}

void StorageGunPanel::SetGunContentWithoutSelectedClear() {
    // Rebuilt on each refresh, with only the active settings added, so -1 is never compared with a
    // gun's value. In edit mode with type 3 chosen and the rest at -1, the list holds NotEquipped
    // and OfFilteredType, and an equipped gun of type 3 is left out.
    m_conditions.clear();
    m_conditions.reserve(kConditionKinds);
    if (isEditMode) {
        m_conditions.push_back(&NotEquipped);
    }
    if (m_filterGunType != -1) {
        m_conditions.push_back(&OfFilteredType);
    }
    if (m_filterProfessionID != -1) {
        m_conditions.push_back(&UsableByFilteredProfession);
    }
    if (m_filterEquipLevel != -1) {
        m_conditions.push_back(&OfFilteredEquipLevel);
    }
    m_shown.clear();
    const GunProxy* guns = StorageGuns(*this);
    if (guns != nullptr) {
        for (const auto& [uid, gun] : guns->guns()) {
            if (Passes(*gun)) {
                m_shown.push_back(gun.get());
            }
        }
        // Sorting comes before the rows are filled, since both the rows and shown() take their
        // order from m_shown.
        guns->SortGuns(m_shown);
    }
    if (ui::ListLayoutGroup* list = gunListLayout.Get()) {
        list->SetData<StorageGunItem>(m_shown, [this](int, StorageGunItem& row,
                                                      const data::GunData* const& gun) {
            // In edit mode several rows can be marked, so the uid is searched for among the marks.
            const bool marked = isEditMode ? std::find(m_editSelectedGuns.begin(), m_editSelectedGuns.end(),
                                                       gun->uid()) != m_editSelectedGuns.end()
                                           : gun->uid() == m_selectedGun;
            row.SetData(*gun, marked, [this](const data::GunData& tapped) { OnGunClick(tapped); });
        });
    }
    // Also shown when there is no GunProxy, as m_shown was cleared beforehand.
    ShowObject(noGunItemsHint, m_shown.empty());
}

void StorageGunPanel::OnGunClick(const data::GunData& gun) {
    KESTROW_PATCHABLE(StorageGunPanel, OnGunClick, gun);
    if (!isEditMode) {
        if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
            facade->ShowModule(std::string(app::Modules::Gun),
                               framework::Body(GunModule::OpenData{gun.uid()}));
        }
        return;
    }
    // Tapping toggles the mark. With marks 5 and 8, a tap on 5 leaves 8, and a tap on 9 then gives
    // 8 and 9.
    const auto marked = std::find(m_editSelectedGuns.begin(), m_editSelectedGuns.end(), gun.uid());
    if (marked != m_editSelectedGuns.end()) {
        m_editSelectedGuns.erase(marked);
    } else {
        m_editSelectedGuns.push_back(gun.uid());
    }
    // Not ResetGuns, which would clear the mark just made.
    Refresh();
}

void StorageGunPanel::OnToggleEdit(bool isOn) {
    KESTROW_PATCHABLE(StorageGunPanel, OnToggleEdit, isOn);
    // Set before the rebuild, because the buttons, the NotEquipped condition and the row marks all
    // read it. The filters are kept.
    isEditMode = isOn;
    ResetGuns();
}

void StorageGunPanel::OnClickUpgrade() {
    KESTROW_PATCHABLE(StorageGunPanel, OnClickUpgrade);
    if (m_selectedGun != 0) {
        ShowGunModule(*this, app::Modules::GunUpgrade, m_selectedGun);
    }
}

void StorageGunPanel::OnClickStageUp() {
    KESTROW_PATCHABLE(StorageGunPanel, OnClickStageUp);
    if (m_selectedGun != 0) {
        ShowGunModule(*this, app::Modules::GunStageUp, m_selectedGun);
    }
}

// The scroll rect is looked up from the list through its parents. If the list or the rect is
// absent, the result is 1, the same as for a list at its top.
float StorageGunPanel::scrollPosition() const {
    KESTROW_PATCHABLE(StorageGunPanel, scrollPosition);
    const ui::ListLayoutGroup* list = gunListLayout.Get();
    const auto* scroll =
        list != nullptr ? list->gameObject().GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
    return scroll != nullptr ? scroll->verticalNormalizedPosition() : 1.0f;
}

// Hands the value on without clamping it; does nothing if the list or its scroll rect is absent.
void StorageGunPanel::SetScrollPosition(float position) {
    KESTROW_PATCHABLE(StorageGunPanel, SetScrollPosition, position);
    const ui::ListLayoutGroup* list = gunListLayout.Get();
    if (auto* scroll =
            list != nullptr ? list->gameObject().GetComponentInParent<engine::ui::ScrollRect>() : nullptr) {
        scroll->SetVerticalNormalizedPosition(position);
    }
}

}  // namespace kestrow::hall
