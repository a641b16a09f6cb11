// The classes of the hint layer: the module, its view, the rows, numbers, countdown, task and
// multi-kill marks, and the hint line of the mode HUDs.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/GameplayHintItems.h"
#include "battle/hud/GameplayHintModule.h"
#include "battle/hud/HudClasses.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

// One view and one module cover the whole hint layer; the rows and marks are not modules and
// appear just as template types below.
void AddHudHintModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<GameplayHintView>("GameplayHintView");
    classes.AddMediator<GameplayHintModule, GameplayHintView>("GameplayHintModule");
}

// The widgets get entries of their own besides the view's, because each has fields to bind. A
// member left out of its chain is not bound here.
void RegisterHudHintTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<SideHintItem>("SideHintItem")
        .Field("bg", &SideHintItem::bg)
        .Field("text", &SideHintItem::text)
        .Field("isIncr", &SideHintItem::isIncr);
    // The string defalutColor follows the member's spelling; the two have to be changed knowingly,
    // as the string is the field's name.
    types.Add<CenterHintItem>("CenterHintItem")
        .Field("defalutColor", &CenterHintItem::defalutColor)
        .Field("text", &CenterHintItem::text);
    types.Add<TeamHintItem>("TeamHintItem").Field("text", &TeamHintItem::text);
    // Here string and member differ: template is a C++ keyword and cannot name a member, so the
    // field "template" binds to templ.
    types.Add<HitFlyItem>("HitFlyItem")
        .Field("root", &HitFlyItem::root)
        .Field("template", &HitFlyItem::templ)
        .Field("showDuration", &HitFlyItem::showDuration);
    // The animation's name is a field beside the animator, so it can be chosen in template data
    // without a change here.
    types.Add<CountDownHint>("CountDownHint")
        .Field("countDownText", &CountDownHint::countDownText)
        .Field("animator", &CountDownHint::animator)
        .Field("animName", &CountDownHint::animName);
    types.Add<TaskHint>("TaskHint").Field("hintText", &TaskHint::hintText).Field("fadePanel", &TaskHint::fadePanel);
    // Both fade times are bound as fields, so the timing can differ from the class's defaults.
    types.Add<KillImgHint>("KillImgHint")
        .Field("bg", &KillImgHint::bg)
        .Field("items", &KillImgHint::items)
        .Field("fadeInTime", &KillImgHint::fadeInTime)
        .Field("fadeOutTime", &KillImgHint::fadeOutTime);
    // Declared in its own header, apart from the other hint items, but registered with them.
    types.Add<BattleHintItem>("BattleHintItem")
        .Field("text", &BattleHintItem::text)
        .Field("bg", &BattleHintItem::bg)
        .Field("fillImage", &BattleHintItem::fillImage)
        .Field("topIcon", &BattleHintItem::topIcon)
        .Field("topIconBg", &BattleHintItem::topIconBg)
        .Field("fillRoot", &BattleHintItem::fillRoot);
    // Binds the layer's parts: the roots, the three roll groups, the single hints and the tips
    // shown at a battle's end or on joining. The friend and enemy colour codes are fields too, so
    // team colours can be set in template data. As with the other entries, a member renamed in the
    // view has to be renamed in its pointer here, while its string can stay.
    types.Add<GameplayHintView>("GameplayHintView")
        .Field("cachedTransform", &GameplayHintView::cachedTransform)
        .Field("hitFlyRoot", &GameplayHintView::hitFlyRoot)
        .Field("hitFlyTemplate", &GameplayHintView::hitFlyTemplate)
        .Field("countDownHint", &GameplayHintView::countDownHint)
        .Field("taskHint", &GameplayHintView::taskHint)
        .Field("teamHintRollGroup", &GameplayHintView::teamHintRollGroup)
        .Field("sideHintRollGroup", &GameplayHintView::sideHintRollGroup)
        .Field("centerHintRollGroup", &GameplayHintView::centerHintRollGroup)
        .Field("sideHintMaxWidthText", &GameplayHintView::sideHintMaxWidthText)
        .Field("centerHintItem", &GameplayHintView::centerHintItem)
        .Field("visorEffect", &GameplayHintView::visorEffect)
        .Field("killObj", &GameplayHintView::killObj)
        .Field("battleEndTipsRoot", &GameplayHintView::battleEndTipsRoot)
        .Field("battleJoinTips", &GameplayHintView::battleJoinTips)
        .Field("battleEndTipsText", &GameplayHintView::battleEndTipsText)
        .Field("battleJoinTipsText", &GameplayHintView::battleJoinTipsText)
        .Field("teamHintFriendColorCode", &GameplayHintView::teamHintFriendColorCode)
        .Field("teamHintEnemyColorCode", &GameplayHintView::teamHintEnemyColorCode);
}

}  // namespace kestrow::battle
