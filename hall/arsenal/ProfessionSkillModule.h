#pragma once
// The profession skill screen (module "ProfessionSkill"): one profession's skill groups, those
// unlocked by profession level and those unlocked by the season dan, with the selected skill's
// description and cost; from it a skill is bought and chosen for the build. The profession list
// beside it switches profession in place. The selected skill is kept by group and skill id.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/modules/View.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionSkillData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/HeroSelectionModule.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/SeasonDanIcon.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

using OnSkillClick = std::function<void(const data::ProfessionSkillData&)>;

// One skill icon: its display type, lock or chosen state, promotion mark and selection.
class ProfessionSkillItem final : public engine::Cloneable<ProfessionSkillItem, app::EventHandleItem> {
public:
    enum StateEntry : int { Open = 0, Locked = 1, Chosen = 2 };

    ProfessionSkillItem();

    engine::Handle<ui::RadioObjects> bgRatio;
    engine::Handle<ui::RadioObjects> stateRadio;
    engine::Handle<engine::GameObject> selectedObj;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::RadioObjects> promotionRadio;

    // Without a callback the item keeps the click action it had.
    void SetData(const data::ProfessionSkillData& data, bool isSelected, OnSkillClick clickCallback);
    std::int32_t groupID() const {
        KESTROW_PATCHABLE(ProfessionSkillItem, groupID);
        return m_groupID;
    }
    std::int32_t skillID() const {
        KESTROW_PATCHABLE(ProfessionSkillItem, skillID);
        return m_skillID;
    }
    int stateEntry() const {
        KESTROW_PATCHABLE(ProfessionSkillItem, stateEntry);
        return m_stateEntry;
    }
    void OnClickItem();

private:
    std::int32_t m_professionID{0};
    std::int32_t m_groupID{0};
    std::int32_t m_skillID{0};
    int m_stateEntry{Open};
    OnSkillClick m_onClick;
};

// One skill group row: its title by unlock condition and its skills.
class ProfessionSkillGroup final : public engine::Cloneable<ProfessionSkillGroup> {
public:
    ProfessionSkillGroup() = default;

    engine::Handle<ui::RadioObjects> radioBg;
    engine::Handle<ui::RadioObjects> radioType;
    engine::Handle<ui::RadioObjects> radioTitle;
    engine::Handle<engine::ui::Text> titleNormal;
    engine::Handle<engine::ui::Text> titleLock;
    engine::Handle<SeasonDanIcon> seasonDan;
    engine::Handle<ui::GridLayoutGroup> layoutGroup;

    void SetData(const data::ProfessionSkillGroupData& data, const data::ProfessionSkillData* selectedSkill,
                 OnSkillClick clickCallbak);
    std::int32_t groupID() const { return m_groupID; }

private:
    std::int32_t m_groupID{0};
};

// The selected skill: name, description, the unlock or choose button and the unlock cost.
class ProfessionSkillInfoPanel final : public engine::Cloneable<ProfessionSkillInfoPanel> {
public:
    enum ButtonEntry : int { Unlock = 0, CannotUnlock = 1, Choose = 2, Chosen = 3 };

    ProfessionSkillInfoPanel() = default;

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> desc;
    engine::Handle<ProfessionSkillItem> skill;
    engine::Handle<ui::RadioObjects> btnRadio;
    engine::Handle<GoodsItemGroup> cantUnlockCost;
    engine::Handle<GoodsItemGroup> unlockCost;

    void SetData(const data::ProfessionSkillData& data);
    int buttonEntry() const { return m_buttonEntry; }

private:
    int m_buttonEntry{Unlock};
};

class ProfessionSkillView final : public engine::Cloneable<ProfessionSkillView, app::View> {
public:
    ProfessionSkillView();

    engine::Handle<ProfessionSelectionGroup> professionSelection;
    engine::Handle<ui::ListLayoutGroup> levelSkillGroup;
    engine::Handle<ui::ListLayoutGroup> danSkillGroup;
    engine::Handle<ProfessionSkillInfoPanel> infoPanel;

    ScreenToast toast;

    std::int32_t professionID() const {
        KESTROW_PATCHABLE(ProfessionSkillView, professionID);
        return m_professionID;
    }
    const data::ProfessionData* profession() const;
    // The selected skill of the shown profession, or null.
    const data::ProfessionSkillData* selectedSkill() const;
    void SetContent(std::int32_t professionID);
    void ResetUI();
    void OnSelectProfession(std::int32_t profID);
    void OnSkillClick(const data::ProfessionSkillData& skill);
    void FixSkillSelect();
    void OnClickUnlock();
    void OnClickEquip();

protected:
    void Awake() override;
    void OnRefresh() override;

private:
    void BindProfessionList();
    void SetSkills();
    void SetSkillInfo();

    std::int32_t m_professionID{0};
    std::int32_t m_selectedGroupID{0};
    std::int32_t m_selectedSkillID{0};
};

class ProfessionSkillModule final : public framework::StackMediator<ProfessionSkillView> {
public:
    explicit ProfessionSkillModule(ProfessionSkillView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionSkillModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ProfessionSkillView>, OnInit)
    void OnClickUnlock();
    void OnClickEquip();

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void Redraw();
};

}  // namespace kestrow::hall
