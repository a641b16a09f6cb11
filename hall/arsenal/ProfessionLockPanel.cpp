/*
 * Fills the panel that describes one profession, and the skill items on it, from the profession
 * store. ResetPanel keeps the id, selects the first active skill and calls SetData, which checks
 * both skill groups before it hands over to SetProfessionInfo and SetSkill. The panel and its
 * items hold ids rather than pointers, so they look the profession or skill up again when they
 * need it and cope with a null result. An item shows its skill's description in the tip while it
 * is pressed. ShownGunOf stands apart from the panel and picks the gun to show for a profession.
 */
#include "hall/arsenal/ProfessionLockPanel.h"

#include <string>

#include "data/arsenal/ArsenalServices.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionSkillData.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "ui/Tips.h"

namespace kestrow::hall {
namespace {

// The first skill of a group, or null.
const data::ProfessionSkillData* FirstSkillOf(const data::ProfessionSkillGroupData* group) {
    // The emptiness test has to come before front(), which is undefined on an empty list. The
    // pointer is borrowed: the group goes on owning the skill.
    return group != nullptr && !group->skills().empty() ? group->skills().front().get() : nullptr;
}

// Does nothing when the widget is absent, so callers may pass a handle unchecked.
void SetLockPanelSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

}  // namespace

// A null skill gives three zero ids, which empty() reports. A skill without a group keeps its own
// group and skill ids but gets profession id 0.
ProfessionSkillRef ProfessionSkillRef::Of(const data::ProfessionSkillData* skill) {
    if (skill == nullptr) {
        return {};
    }
    const data::ProfessionSkillGroupData* group = skill->group();
    return {group != nullptr ? group->professionID() : 0, skill->groupID(), skill->id()};
}

const data::ProfessionSkillData* ProfessionSkillRef::Get() const {
    const data::IProfessionStore* store = data::ProfessionStore();
    // empty() looks at the group and skill ids alone: {7, 0, 0} stops here without asking the
    // store, while {7, 3, 0} goes on to GetSkill(3, 0) when profession 7 exists.
    const data::ProfessionData* profession =
        store != nullptr && !empty() ? store->GetData(professionID) : nullptr;
    return profession != nullptr ? profession->GetSkill(groupID, skillID) : nullptr;
}

ShownGun ShownGunOf(const data::ProfessionData* profession) {
    if (profession == nullptr) {
        return {};
    }
    if (const data::GunData* held = profession->handHoldGun()) {
        return {held->id(), held->quality()};
    }
    // The shared pointer keeps the fallback gun alive while its id and quality are copied; the
    // result does not refer to the gun afterwards.
    if (const std::shared_ptr<data::GunData> fallback = profession->defaultPrimaryGunData()) {
        return {fallback->id(), fallback->quality()};
    }
    return {};
}

// ---- ProfessionLockSkillItem ----

ProfessionLockSkillItem::ProfessionLockSkillItem() {
    RegisterHandlers<ProfessionLockSkillItem>({
        {"OnDown", &ProfessionLockSkillItem::OnDown},
        {"OnUp", &ProfessionLockSkillItem::OnUp},
        {"OnClick", &ProfessionLockSkillItem::OnClick},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionLockSkillItem);
}

void ProfessionLockSkillItem::OnClick() {
    // The lock panel gives its items no action, and calling an empty std::function throws. The
    // skill is looked up at the click, so the action may receive null.
    if (m_action) {
        m_action(m_data.Get());
    }
}

// The reference and the action are replaced before the null test, so a null skill also drops the
// previous one: a later press finds nothing to show. The icon and the name keep what they last
// showed.
void ProfessionLockSkillItem::SetData(const data::ProfessionSkillData* skill, OnSkill action) {
    KESTROW_PATCHABLE(ProfessionLockSkillItem, SetData, skill, action);
    m_data = ProfessionSkillRef::Of(skill);
    m_action = std::move(action);
    if (skill == nullptr) {
        return;
    }
    SetLockPanelSprite(icon, skill->icon());
    engine::ui::SetText(skillName, skill->name());
}

void ProfessionLockSkillItem::OnDown() {
    KESTROW_PATCHABLE(ProfessionLockSkillItem, OnDown);
    const data::ProfessionSkillData* skill = m_data.Get();
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>(); tips != nullptr && skill != nullptr) {
        tips->Show(skill->description());
    }
}

void ProfessionLockSkillItem::OnUp() {
    KESTROW_PATCHABLE(ProfessionLockSkillItem, OnUp);
    // Closes without asking for the skill, so the tip also goes away when the skill was replaced
    // or has gone while the icon was held.
    if (ui::Tips* tips = framework::ContextOf(*this).get<ui::Tips>()) {
        tips->Close();
    }
}

// ---- ProfessionLockPanel ----

const data::ProfessionData* ProfessionLockPanel::selectedProfession() const {
    const data::IProfessionStore* store = data::ProfessionStore();
    return store != nullptr ? store->GetData(m_professionID) : nullptr;
}

void ProfessionLockPanel::ResetPanel(std::int32_t professionID) {
    // Must be stored first, because selectedProfession() reads it. An unknown id leaves the
    // selected skill empty.
    m_professionID = professionID;
    const data::ProfessionData* profession = selectedProfession();
    m_selectedSkill = ProfessionSkillRef::Of(
        profession != nullptr ? FirstSkillOf(profession->activeSkillGroup()) : nullptr);
    SetData();
}

// Both groups need at least one skill. Otherwise the problem is reported and the widgets are left
// as they were, without a half-drawn change.
void ProfessionLockPanel::SetData() {
    const data::ProfessionData* profession = selectedProfession();
    const auto* active = profession != nullptr ? profession->activeSkillGroup() : nullptr;
    const auto* ultimate = profession != nullptr ? profession->ultimateSkillGroup() : nullptr;
    // An unknown profession ends here too, since both of its groups are then null.
    if (active == nullptr || active->skills().empty()) {
        arsenal::Report("ProfessionData{0} activeSkillGroup or activeSkillGroup.skills is null ",
                        m_professionID);
        return;
    }
    if (ultimate == nullptr || ultimate->skills().empty()) {
        arsenal::Report("ProfessionData{0} ultimateSkillGroup or ultimateSkillGroup.skills is null ",
                        m_professionID);
        return;
    }
    SetProfessionInfo();
    SetSkill();
}

void ProfessionLockPanel::SetProfessionInfo() {
    const data::ProfessionData* profession = selectedProfession();
    if (profession == nullptr) {
        return;
    }
    engine::ui::SetText(level, std::to_string(profession->level()));
    engine::ui::SetText(professionName, profession->name());
    // Reads as progress within the level: 120 of 300 becomes "120/300".
    engine::ui::SetText(
        exp, std::to_string(profession->levelExp()) + "/" + std::to_string(profession->nextLevelExp()));
    if (const auto& row = profession->table()) {
        SetLockPanelSprite(competenceImage, row->competenceImage);
    }
    engine::ui::SetText(professionDes, profession->description());
    engine::ui::SetText(unlockDes, profession->unlockDescription());
    // Without a default gun the name and icon of the one shown before stay in place.
    if (const std::shared_ptr<data::GunData> gun = profession->defaultPrimaryGunData()) {
        engine::ui::SetText(defaultGunName, gun->typeName());
        SetLockPanelSprite(defaultUnlockGunIcon, gun->typeIcon());
    }
}

void ProfessionLockPanel::SetSkill() {
    const data::ProfessionData* profession = selectedProfession();
    const data::ProfessionSkillData* active =
        profession != nullptr ? FirstSkillOf(profession->activeSkillGroup()) : nullptr;
    const data::ProfessionSkillData* ultimate =
        profession != nullptr ? FirstSkillOf(profession->ultimateSkillGroup()) : nullptr;
    arsenal::ShowPart(activeSkill_1, active != nullptr);
    if (ProfessionLockSkillItem* item = activeSkill_1.Get(); item != nullptr && active != nullptr) {
        // Without an action a click does nothing, but pressing the item still shows the
        // description.
        item->SetData(active, nullptr);
    }
    arsenal::ShowPart(ultimateSkill, ultimate != nullptr);
    if (ProfessionLockSkillItem* item = ultimateSkill.Get(); item != nullptr && ultimate != nullptr) {
        item->SetData(ultimate, nullptr);
    }
    // The name below comes from the selected skill, which ResetPanel sets, and not from the two
    // skills found above.
    const data::ProfessionSkillData* selected = m_selectedSkill.Get();
    arsenal::ShowPart(skillName, selected != nullptr);
    if (selected != nullptr) {
        engine::ui::SetText(skillName, selected->name());
    }
}

}  // namespace kestrow::hall
