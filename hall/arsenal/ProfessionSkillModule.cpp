/*
 * Shows a profession's skills as groups of clickable rows beside a detail panel, and turns the
 * panel's buttons into unlock and equip requests. The view stores only ids for the profession and
 * the selected group and skill, and looks the data up again through ProfessionProxy whenever it
 * needs it. A row click runs through the callback handed down from view to group to item; it
 * changes the stored ids and invalidates the view, and OnRefresh then settles the selection before
 * filling lists and panel. Button presses go from the module to the view and end in a proxy
 * request, and the unlock and build events invalidate the view again.
 */
#include "hall/arsenal/ProfessionSkillModule.h"

#include <string>

#include "app/events/EventNames.h"
#include "app/text/LT.h"
#include "config/rows/SeasonRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/ArsenalHelpers.h"
#include "hall/arsenal/ArsenalScreenParts.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using arsenal::ShowObject;
using arsenal::ShowPart;

void SkillRadio(const engine::Handle<ui::RadioObjects>& radio, int index) {
    if (ui::RadioObjects* shown = radio.Get()) {
        shown->Radio(index);
    }
}

// Null stands for both a missing proxy and an id the proxy does not know, so callers need a single
// check.
const data::ProfessionData* SkillProfession(const framework::Context& context, std::int32_t id) {
    const ProfessionProxy* professions = context.proxy<ProfessionProxy>();
    return professions != nullptr ? professions->GetData(id) : nullptr;
}

}  // namespace

// ---- ProfessionSkillItem ----

ProfessionSkillItem::ProfessionSkillItem() {
    RegisterHandlers<ProfessionSkillItem>({{"OnClickItem", &ProfessionSkillItem::OnClickItem}});
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionSkillItem);
}

void ProfessionSkillItem::SetData(const data::ProfessionSkillData& data, bool isSelected,
                                  OnSkillClick clickCallback) {
    KESTROW_PATCHABLE(ProfessionSkillItem, SetData, data, isSelected, clickCallback);
    const data::ProfessionSkillGroupData* group = data.group();
    // Ids are kept instead of a reference to the skill, because the click handler looks the skill
    // up again. A skill without a group stores profession 0.
    m_professionID = group != nullptr ? group->professionID() : 0;
    m_groupID = data.groupID();
    m_skillID = data.id();
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(data.icon(), true);
    }
    // The display type serves directly as a radio index, so the order of the radio entries must
    // follow the values of that enum.
    const int display = static_cast<int>(data.displayType());
    SkillRadio(bgRatio, display);
    // Locked is tested first, so a locked skill is drawn as Locked whatever its equipped flag
    // says.
    m_stateEntry = data.isLocked() ? Locked : data.isEquiped() ? Chosen : Open;
    SkillRadio(stateRadio, m_stateEntry);
    // Entry 0 is the look of a skill that is no promotion; a promotion uses the entry of its
    // display type.
    SkillRadio(promotionRadio, data.isPromotion() ? display : 0);
    ShowObject(selectedObj, isSelected);
    // An empty callback leaves the stored one in place, so passing null does not make a row stop
    // reacting once it had a callback.
    if (clickCallback) {
        m_onClick = std::move(clickCallback);
    }
}

void ProfessionSkillItem::OnClickItem() {
    KESTROW_PATCHABLE(ProfessionSkillItem, OnClickItem);
    if (!m_onClick) {
        return;
    }
    // Looked up again: the row may outlive a change of the profession's skills.
    const data::ProfessionData* profession = SkillProfession(framework::ContextOf(*this), m_professionID);
    // When the profession or the skill can no longer be found, the click is dropped without
    // calling back.
    if (const data::ProfessionSkillData* skill =
            profession != nullptr ? profession->GetSkill(m_groupID, m_skillID) : nullptr) {
        m_onClick(*skill);
    }
}

// ---- ProfessionSkillGroup ----

void ProfessionSkillGroup::SetData(const data::ProfessionSkillGroupData& data,
                                   const data::ProfessionSkillData* selectedSkill,
                                   OnSkillClick clickCallbak) {
    m_groupID = data.id();
    if (ui::GridLayoutGroup* grid = layoutGroup.Get()) {
        // The grid is fed plain pointers; the skills stay owned by the group.
        std::vector<const data::ProfessionSkillData*> skills;
        for (const auto& skill : data.skills()) {
            skills.push_back(skill.get());
        }
        grid->SetData<ProfessionSkillItem>(
            &skills, [&](int, ProfessionSkillItem& item, const data::ProfessionSkillData* const& skill) {
                // The selection is matched by address, so selectedSkill has to come from the same
                // live profession data as the group; an equal copy would highlight nothing.
                item.SetData(*skill, skill == selectedSkill, clickCallbak);
            });
    }
    const int display = static_cast<int>(data.displayType());
    const bool locked = data.isLocked();
    // A locked group falls back to background 0, while its type radio still shows the real display
    // type.
    SkillRadio(radioBg, locked ? 0 : display);
    SkillRadio(radioType, display);
    SkillRadio(radioTitle, locked ? 0 : 1);
    std::string unlockName;
    // The unlock condition is either a season dan or a profession level. For level 5 the name is
    // the GENRAL_LEVEL text followed by "5"; a dan without a table row gives an empty name.
    if (data.isForSeasonDan()) {
        const auto dan = config::TableSeasonLevel::Get(data.unlockSeasonDan());
        if (SeasonDanIcon* icon = seasonDan.Get()) {
            icon->SetData(data.unlockSeasonDan());
        }
        unlockName = dan ? app::LT::GetText(dan->nameID) : std::string();
    } else {
        unlockName = app::LT::GetText("GENRAL_LEVEL") + std::to_string(data.unlockProfessionLevel());
    }
    engine::ui::SetText(titleNormal, unlockName);
    // Both titles are filled whatever the lock state; the locked one wraps the same condition name
    // in a sentence.
    engine::ui::SetText(titleLock, app::LT::GetText("SKILL_UNLOCK_LEVEL", {unlockName}));
}

// ---- ProfessionSkillInfoPanel ----

void ProfessionSkillInfoPanel::SetData(const data::ProfessionSkillData& data) {
    engine::ui::SetText(title, data.name());
    engine::ui::SetText(desc, data.description());
    if (ProfessionSkillItem* item = skill.Get()) {
        // The null callback adds no click action to this preview, so clicking it does nothing
        // unless it was given one before.
        item->SetData(data, false, nullptr);
    }
    // One of four button entries is chosen: a locked skill gives Unlock or CannotUnlock, an
    // unlocked one Chosen or Choose. A locked skill whose canUnlock is false therefore ends at
    // CannotUnlock.
    if (data.isLocked()) {
        m_buttonEntry = data.canUnlock() ? Unlock : CannotUnlock;
    } else {
        m_buttonEntry = data.isEquiped() ? Chosen : Choose;
    }
    SkillRadio(btnRadio, m_buttonEntry);
    // Costs matter only for locked skills; for the others the cost groups keep their previous
    // content.
    if (!data.isLocked()) {
        return;
    }
    ShowPart(cantUnlockCost, !data.isAutoUnlock());
    // Both button entries have their own cost group, so the same cost goes to each one that
    // exists.
    for (GoodsItemGroup* group : {cantUnlockCost.Get(), unlockCost.Get()}) {
        if (group != nullptr) {
            group->SetData(&data.unlockCost());
        }
    }
}

// ---- ProfessionSkillView ----

ProfessionSkillView::ProfessionSkillView() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ProfessionSkillView);
}

void ProfessionSkillView::Awake() {
    View::Awake();
    BindProfessionList();
}

void ProfessionSkillView::BindProfessionList() {
    ProfessionSelectionGroup* list = professionSelection.Get();
    // Runs on waking and on every refresh. The check keeps a callback that is already set, and a
    // list that could not be reached on waking is bound by a later refresh.
    if (list != nullptr && !list->onSelectedCallback) {
        list->onSelectedCallback = [this](std::int32_t id) { OnSelectProfession(id); };
    }
}

const data::ProfessionData* ProfessionSkillView::profession() const {
    KESTROW_PATCHABLE(ProfessionSkillView, profession);
    return SkillProfession(context(), m_professionID);
}

const data::ProfessionSkillData* ProfessionSkillView::selectedSkill() const {
    KESTROW_PATCHABLE(ProfessionSkillView, selectedSkill);
    const data::ProfessionData* shown = profession();
    // Skill id 0 means nothing is selected, so no lookup is made.
    return shown != nullptr && m_selectedSkillID != 0 ? shown->GetSkill(m_selectedGroupID, m_selectedSkillID)
                                                      : nullptr;
}

void ProfessionSkillView::SetContent(std::int32_t professionID) {
    KESTROW_PATCHABLE(ProfessionSkillView, SetContent, professionID);
    // Stores the id without redrawing; ResetUI has to follow to drop the old selection and show
    // the profession.
    m_professionID = professionID;
}

void ProfessionSkillView::ResetUI() {
    KESTROW_PATCHABLE(ProfessionSkillView, ResetUI);
    m_selectedGroupID = 0;
    m_selectedSkillID = 0;
    InvalidateNow();
}

void ProfessionSkillView::OnSelectProfession(std::int32_t profID) {
    KESTROW_PATCHABLE(ProfessionSkillView, OnSelectProfession, profID);
    m_professionID = profID;
    // The old ids belong to the previous profession; with them cleared, the refresh picks a first
    // skill from the new one.
    m_selectedGroupID = 0;
    m_selectedSkillID = 0;
    Invalidate();
}

void ProfessionSkillView::OnSkillClick(const data::ProfessionSkillData& skill) {
    KESTROW_PATCHABLE(ProfessionSkillView, OnSkillClick, skill);
    m_selectedGroupID = skill.groupID();
    m_selectedSkillID = skill.id();
    Invalidate();
}

void ProfessionSkillView::FixSkillSelect() {
    KESTROW_PATCHABLE(ProfessionSkillView, FixSkillSelect);
    const data::ProfessionData* shown = profession();
    // A selection that still resolves is kept. Otherwise the first skill of the first group is
    // taken; if that group is empty, later groups are not tried and nothing is selected.
    if (selectedSkill() != nullptr || shown == nullptr || shown->skillGroups().empty()) {
        return;
    }
    const auto& first = shown->skillGroups().front();
    if (first != nullptr && !first->skills().empty()) {
        m_selectedGroupID = first->id();
        m_selectedSkillID = first->skills().front()->id();
    }
}

void ProfessionSkillView::OnRefresh() {
    View::OnRefresh();
    BindProfessionList();
    if (ProfessionSelectionGroup* list = professionSelection.Get()) {
        list->SetData(m_professionID, false);
    }
    // Must come before the next two calls, since both read the selection: one to highlight a row,
    // the other to fill the panel.
    FixSkillSelect();
    SetSkills();
    SetSkillInfo();
}

void ProfessionSkillView::SetSkills() {
    const data::ProfessionData* shown = profession();
    std::vector<const data::ProfessionSkillGroupData*> byLevel;
    std::vector<const data::ProfessionSkillGroupData*> byDan;
    if (shown != nullptr) {
        // A group with a positive unlock level goes to the level list, every other one to the dan
        // list: level 10 lands in the first, level 0 in the second.
        for (const auto& group : shown->skillGroups()) {
            (group->unlockProfessionLevel() > 0 ? byLevel : byDan).push_back(group.get());
        }
    }
    const data::ProfessionSkillData* selected = selectedSkill();
    const auto fill = [this, selected](int, ProfessionSkillGroup& row,
                                       const data::ProfessionSkillGroupData* const& group) {
        row.SetData(*group, selected,
                    [this](const data::ProfessionSkillData& skill) { OnSkillClick(skill); });
    };
    if (ui::ListLayoutGroup* list = levelSkillGroup.Get()) {
        list->SetData<ProfessionSkillGroup>(byLevel, fill);
    }
    if (ui::ListLayoutGroup* list = danSkillGroup.Get()) {
        list->SetData<ProfessionSkillGroup>(byDan, fill);
    }
}

void ProfessionSkillView::SetSkillInfo() {
    const data::ProfessionSkillData* selected = selectedSkill();
    // Without a selection the panel is hidden, so it does not keep showing an earlier skill.
    ShowPart(infoPanel, selected != nullptr);
    if (ProfessionSkillInfoPanel* panel = infoPanel.Get(); panel != nullptr && selected != nullptr) {
        panel->SetData(*selected);
    }
}

void ProfessionSkillView::OnClickUnlock() {
    KESTROW_PATCHABLE(ProfessionSkillView, OnClickUnlock);
    const data::ProfessionSkillData* skill = selectedSkill();
    const data::ProfessionData* shown = profession();
    if (skill == nullptr || shown == nullptr) {
        return;
    }
    // Only the request is sent here; the skill's state is left untouched, and the redraw comes
    // with the SKILL_UNLOCKED event.
    if (skill->canUnlock()) {
        if (ProfessionProxy* professions = context().proxy<ProfessionProxy>()) {
            professions->UnlockSkill(skill->groupID(), skill->id());
        }
        return;
    }
    const data::ProfessionSkillGroupData* group = skill->group();
    const bool groupLocked = group != nullptr && group->isLocked();
    // One reason is shown, the broadest first: profession locked, then group locked by dan or
    // level, then cost. With the dan not reached and the cost short as well, only the dan toast
    // appears. When no case fits, such as a skill that is already unlocked and affordable, nothing
    // is shown.
    if (shown->isLocked()) {
        ShowScreenToast(context(), toast, "GENRAL_PROFESSION_LOCKED", true);
    } else if (groupLocked && group->isForSeasonDan()) {
        ShowScreenToast(context(), toast, "TOAST_SKILL_NOT_REACH_DAN", true);
    } else if (groupLocked) {
        ShowScreenToast(context(), toast, "TOAST_SKILL_NOT_REACH_PROFESSION_LEVEL", true);
    } else if (!skill->unlockCost().isEnough()) {
        const std::string missing = skill->unlockCost().notEnoughName();  // the argument views it
        const framework::FormatArg args[] = {missing};
        ShowScreenToast(context(), toast, "TOAST_UNLOCK_LACK_OF", true, args);
    }
}

void ProfessionSkillView::OnClickEquip() {
    KESTROW_PATCHABLE(ProfessionSkillView, OnClickEquip);
    const data::ProfessionSkillData* skill = selectedSkill();
    ProfessionProxy* professions = context().proxy<ProfessionProxy>();
    if (skill != nullptr && professions != nullptr) {
        professions->ChangeBuildSkill(m_professionID, skill->groupID(), skill->id());
    }
}

// ---- ProfessionSkillModule ----

void ProfessionSkillModule::OnInit() {
    KESTROW_PATCHABLE(ProfessionSkillModule, OnInit);
    StackMediator::OnInit();
    // Both events lead to the same redraw, whichever profession they concern.
    eventObserver()->Register(names::Profession::SKILL_UNLOCKED,
                              framework::Callback<>::Bind<&ProfessionSkillModule::Redraw>(this));
    eventObserver()->Register(names::Profession::BUILD_CHANGED,
                              framework::Callback<>::Bind<&ProfessionSkillModule::Redraw>(this));
    // The arguments are ignored because the view holds the selection the buttons act on.
    RegisterUIHandler("OnClickUnlock", [this](framework::UIArgs) { OnClickUnlock(); });
    RegisterUIHandler("OnClickEquip", [this](framework::UIArgs) { OnClickEquip(); });
}

void ProfessionSkillModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    ProfessionSkillView* view = innerView();
    if (view == nullptr) {
        return;
    }
    std::int32_t id = 0;
    // The pointer form of any_cast yields null instead of throwing when the body is empty or holds
    // another type, and the type must match exactly. Opened with an int32 of 3 the screen shows
    // profession 3; otherwise it shows the profession of the account's current build, or id 0
    // without an account proxy.
    if (const auto* given = std::any_cast<std::int32_t>(&data)) {
        id = *given;
    } else if (const MainPlayerProxy* account = context().proxy<MainPlayerProxy>()) {
        id = account->build().professionID();
    }
    // The id is set first because ResetUI asks for the redraw that reads it.
    view->SetContent(id);
    view->ResetUI();
}

void ProfessionSkillModule::Redraw() {
    // Marked even while covered: the view redraws in the next frame it is shown.
    if (ProfessionSkillView* view = innerView()) {
        view->Invalidate();
    }
}

void ProfessionSkillModule::OnClickUnlock() {
    KESTROW_PATCHABLE(ProfessionSkillModule, OnClickUnlock);
    if (ProfessionSkillView* view = innerView()) {
        view->OnClickUnlock();
    }
}

void ProfessionSkillModule::OnClickEquip() {
    KESTROW_PATCHABLE(ProfessionSkillModule, OnClickEquip);
    if (ProfessionSkillView* view = innerView()) {
        view->OnClickEquip();
    }
}

}  // namespace kestrow::hall
