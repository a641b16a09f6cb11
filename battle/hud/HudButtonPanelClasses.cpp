// The classes of the button panel and its weapon and skill buttons.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/GamePlayButtonModule.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/OperateButton.h"
#include "battle/hud/SkillSlotBase.h"
#include "battle/hud/SwitchWeapon.h"
#include "battle/hud/TopPanelPickWeaponBuff.h"
#include "battle/hud/TopPanelSkill.h"
#include "battle/hud/WeaponControls.h"
#include "battle/player/PlayerHudClasses.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

// The strings are the names under which the table holds the classes, apart from the C++
// identifiers: renaming a class does not change its entry, while editing a string does. The module
// is entered together with the view type it works on.
void AddHudButtonPanelModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<GamePlayButtonView>("GamePlayButtonView");
    classes.AddMediator<GamePlayButtonModule, GamePlayButtonView>("GamePlayButtonModule");
}

// Each field pairs a string with a member pointer. The compiler checks the pointer but not the
// string, so a mistyped string still builds; compare the two when adding a field.
void RegisterHudButtonPanelTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<GamePlayButtonView>("GamePlayButtonView")
        .Field("switchWeapon", &GamePlayButtonView::switchWeapon);
    // ButtonBaseFields takes the new entry, adds the fields the buttons share and hands the entry
    // back, so just the button's own fields are chained after it.
    ButtonBaseFields(types.Add<FireButton>("FireButton")).Field("icon", &FireButton::icon);
    ButtonBaseFields(types.Add<AutoFireButton>("AutoFireButton")).Field("slider", &AutoFireButton::slider);
    ButtonBaseFields(types.Add<PickButton>("PickButton")).Field("image", &PickButton::image);
    // Has no fields of its own, but still needs the call to get the shared ones.
    ButtonBaseFields(types.Add<CancelButton>("CancelButton"));
    ButtonBaseFields(types.Add<OperateButton>("OperateButton"))
        .Field("label", &OperateButton::label)
        .Field("treatmentHint", &OperateButton::treatmentHint);
    // Not wrapped in ButtonBaseFields, so the fields listed here are all it binds.
    types.Add<TreatmentHint>("TreatmentHint")
        .Field("bar", &TreatmentHint::bar)
        .Field("barTitle", &TreatmentHint::barTitle)
        .Field("barFill", &TreatmentHint::barFill)
        .Field("resultObj", &TreatmentHint::resultObj)
        .Field("resultTitle", &TreatmentHint::resultTitle);
    // The thresholds, drag speed, drag limit and switch duration are bound as fields, so they can
    // be set from template data as well as in code.
    types.Add<SwitchWeapon>("SwitchWeapon")
        .Field("listener", &SwitchWeapon::listener)
        .Field("weapons", &SwitchWeapon::weapons)
        .Field("arrowRoot", &SwitchWeapon::arrowRoot)
        .Field("switchThreshold", &SwitchWeapon::switchThreshold)
        .Field("clickThreshold", &SwitchWeapon::clickThreshold)
        .Field("dragSpeed", &SwitchWeapon::dragSpeed)
        .Field("dragMax", &SwitchWeapon::dragMax)
        .Field("switchDuration", &SwitchWeapon::switchDuration)
        .Field("top", &SwitchWeapon::top)
        .Field("bottom", &SwitchWeapon::bottom);
    // Despite its name it does not go through ButtonBaseFields; a field added to the shared set
    // does not reach it.
    types.Add<WeaponButton>("WeaponButton")
        .Field("selectedImg", &WeaponButton::selectedImg)
        .Field("gunIcon", &WeaponButton::gunIcon)
        .Field("magazineObj", &WeaponButton::magazineObj)
        .Field("magazineRemain", &WeaponButton::magazineRemain)
        .Field("magazineTotal", &WeaponButton::magazineTotal)
        .Field("reloadObj", &WeaponButton::reloadObj)
        .Field("reloadText", &WeaponButton::reloadText);
    // The strings repeat the members' spelling exactly, including cirleFillBg and centerFiil.
    // Correcting a member's name alone is harmless to the entry, but changing the string changes
    // the field's name.
    types.Add<SkillSlotBase>("SkillSlotBase")
        .Field("text", &SkillSlotBase::text)
        .Field("numObj", &SkillSlotBase::numObj)
        .Field("numText", &SkillSlotBase::numText)
        .Field("icon", &SkillSlotBase::icon)
        .Field("cirleFillBg", &SkillSlotBase::cirleFillBg)
        .Field("circleFill", &SkillSlotBase::circleFill)
        .Field("centerFiil", &SkillSlotBase::centerFiil)
        .Field("vTopline", &SkillSlotBase::vTopline)
        .Field("eventListener", &SkillSlotBase::eventListener)
        .Field("effectObj", &SkillSlotBase::effectObj)
        .Field("selectedObj", &SkillSlotBase::selectedObj)
        .Field("slotType", &SkillSlotBase::slotType)
        .Field("useClickInterval", &SkillSlotBase::useClickInterval);
    types.Add<TopPanelPickWeaponBuff>("TopPanelPickWeaponBuff")
        .Field("ranks", &TopPanelPickWeaponBuff::ranks)
        .Field("star", &TopPanelPickWeaponBuff::star)
        .Field("buffBack", &TopPanelPickWeaponBuff::buffBack);
    // The buff item is a type of its own, with its own entry beside that of TopPanelSkill.
    types.Add<TopPanelSkillBuffItem>("TopPanelSkillBuffItem")
        .Field("bg", &TopPanelSkillBuffItem::bg)
        .Field("icon", &TopPanelSkillBuffItem::icon);
    // The string keeps the member's m_ prefix, unlike the other field names here.
    types.Add<TopPanelSkill>("TopPanelSkill")
        .Field("m_skillItemTemplate", &TopPanelSkill::m_skillItemTemplate);
}

}  // namespace kestrow::battle
