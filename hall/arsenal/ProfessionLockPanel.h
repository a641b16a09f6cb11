#pragma once
// The description of a profession the player does not own yet: level, name, exp, competence,
// default gun, descriptions and its active and ultimate skills, whose descriptions show while a
// skill icon is held down. Every widget may be absent from the template.

#include <cstdint>
#include <functional>

#include "app/modules/View.h"
#include "data/profession/ProfessionSkillData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::data {
class ProfessionData;
class ProfessionSkillData;
}  // namespace kestrow::data

namespace kestrow::hall {

// A profession's skill by its ids, looked up afresh in the profession store at each use, so that
// nothing points into a store that a new login replaced.
struct ProfessionSkillRef {
    std::int32_t professionID = 0;
    std::int32_t groupID = 0;
    std::int32_t skillID = 0;

    static ProfessionSkillRef Of(const data::ProfessionSkillData* skill);
    // The skill, or null (none referred to, or gone).
    const data::ProfessionSkillData* Get() const;
    bool empty() const { return skillID == 0 && groupID == 0; }
};

// The gun a profession's model holds: its primary gun, else its secondary, else the default
// primary gun of its row (a locked profession holds none); id 0 when there is none at all.
struct ShownGun {
    std::int32_t id = 0;
    std::int32_t quality = 0;
};
ShownGun ShownGunOf(const data::ProfessionData* profession);

class ProfessionLockSkillItem final
    : public engine::Cloneable<ProfessionLockSkillItem, app::EventHandleItem> {
public:
    using OnSkill = std::function<void(const data::ProfessionSkillData*)>;

    ProfessionLockSkillItem();

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> skillName;

    // Keeps the skill; a click calls `action` with it.
    void SetData(const data::ProfessionSkillData* skill, OnSkill action);
    // The skill's description in the content-only tip while held; closed on release.
    void OnDown();
    void OnUp();
    const data::ProfessionSkillData* data() const {
        KESTROW_PATCHABLE(ProfessionLockSkillItem, data);
        return m_data.Get();
    }

private:
    void OnClick();

    ProfessionSkillRef m_data;
    OnSkill m_action;
};

class ProfessionLockPanel final : public engine::Cloneable<ProfessionLockPanel> {
public:
    ProfessionLockPanel() = default;

    engine::Handle<ProfessionLockSkillItem> activeSkill_1;
    engine::Handle<ProfessionLockSkillItem> ultimateSkill;
    engine::Handle<engine::ui::Text> skillName;
    engine::Handle<engine::ui::Text> level;
    engine::Handle<engine::ui::Text> professionName;
    engine::Handle<engine::ui::Text> exp;
    engine::Handle<ui::Image> competenceImage;
    engine::Handle<engine::ui::Text> defaultGunName;
    engine::Handle<engine::ui::Text> professionDes;
    engine::Handle<engine::ui::Text> unlockDes;
    engine::Handle<ui::Image> defaultUnlockGunIcon;
    // Given a skill; nothing of the panel calls it.
    std::function<void(const data::ProfessionSkillData*)> onSelectSkill;

    void ResetPanel(std::int32_t professionID);
    void SetData();
    void SetProfessionInfo();
    void SetSkill();

    std::int32_t professionID() const { return m_professionID; }
    // The profession store's profession of professionID, or null.
    const data::ProfessionData* selectedProfession() const;
    const data::ProfessionSkillData* selectedSkill() const { return m_selectedSkill.Get(); }

private:
    std::int32_t m_professionID = 0;
    ProfessionSkillRef m_selectedSkill;
};

}  // namespace kestrow::hall
