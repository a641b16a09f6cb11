// The classes of the attack-and-defence and resource mode HUDs.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/AttackAndDefenceModeModule.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/ObjectiveModeMarkers.h"
#include "battle/hud/ResourceModeModule.h"
#include "battle/hud/ResourceScore.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

// Holds the two objective modes in the same view and module pairs as the other HUD modes. The view
// names recur as literals in RegisterHudObjectiveModeTemplateTypes and have to be changed in both
// places.
void AddHudObjectiveModeModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<AttackAndDefenceModeView>("AttackAndDefenceModeView");
    // The module is bound to AttackAndDefenceModeView by the template argument; the string is only
    // the module's own name.
    classes.AddMediator<AttackAndDefenceModeModule, AttackAndDefenceModeView>("AttackAndDefenceModeModule");
    classes.AddView<ResourceModeView>("ResourceModeView");
    classes.AddMediator<ResourceModeModule, ResourceModeView>("ResourceModeModule");
}

// Registers the two views, the score element and the two markers. The marker helper of the other
// mode HUDs sits in an unnamed namespace in its own source file and cannot be called from here, so
// the markers list their fields in full.
void RegisterHudObjectiveModeTemplateTypes(engine::templates::TemplateTypes& types) {
    // In C++ the type of &Derived::member names the class that declares the member, which may be a
    // base. The cast on battleHint turns that into a pointer to a member of the view itself, with
    // Handle<BattleHintItem> as the member type. It also pins that type: if battleHint were
    // declared as another handle type, this line would stop compiling. Unlike the views built with
    // AddModeView, this one registers neither infos nor numCompareList.
    types.Add<AttackAndDefenceModeView>("AttackAndDefenceModeView")
        .Field("battleHint", static_cast<engine::Handle<BattleHintItem> AttackAndDefenceModeView::*>(
                                 &AttackAndDefenceModeView::battleHint))
        .Field("stateHintText", &AttackAndDefenceModeView::stateHintText)
        .Field("timeMinutesText", &AttackAndDefenceModeView::timeMinutesText)
        .Field("timeSecondsText", &AttackAndDefenceModeView::timeSecondsText)
        .Field("scoreTeammateText", &AttackAndDefenceModeView::scoreTeammateText)
        .Field("scoreEnemyText", &AttackAndDefenceModeView::scoreEnemyText)
        .Field("leftTopGo", &AttackAndDefenceModeView::leftTopGo)
        .Field("leftTopBg", &AttackAndDefenceModeView::leftTopBg)
        .Field("leftTopLock", &AttackAndDefenceModeView::leftTopLock)
        .Field("leftTopText", &AttackAndDefenceModeView::leftTopText)
        .Field("rightTopGo", &AttackAndDefenceModeView::rightTopGo)
        .Field("rightTopBg", &AttackAndDefenceModeView::rightTopBg)
        .Field("rightTopCircleBg", &AttackAndDefenceModeView::rightTopCircleBg)
        .Field("rightTopCross", &AttackAndDefenceModeView::rightTopCross)
        .Field("rightTopFill", &AttackAndDefenceModeView::rightTopFill)
        .Field("rightTopText", &AttackAndDefenceModeView::rightTopText)
        .Field("friendNumberGo", &AttackAndDefenceModeView::friendNumberGo)
        .Field("friendNumberBg", &AttackAndDefenceModeView::friendNumberBg)
        .Field("enemyNumberGo", &AttackAndDefenceModeView::enemyNumberGo);
    // The cast on battleHint does the same work as in the view above, with ResourceModeView as the
    // class. The view has two separate hint groups, takingHint and stateHint, each with its own
    // progress object, fill and text, so a change to one group's keys does not carry over to the
    // other.
    types.Add<ResourceModeView>("ResourceModeView")
        .Field("battleHint",
               static_cast<engine::Handle<BattleHintItem> ResourceModeView::*>(&ResourceModeView::battleHint))
        .Field("takingHintProgressGo", &ResourceModeView::takingHintProgressGo)
        .Field("takeingHintFill", &ResourceModeView::takeingHintFill)
        .Field("takingHintText", &ResourceModeView::takingHintText)
        .Field("timeMinutesText", &ResourceModeView::timeMinutesText)
        .Field("timeSecondsText", &ResourceModeView::timeSecondsText)
        .Field("scoreTeammateText", &ResourceModeView::scoreTeammateText)
        .Field("scoreEnemyText", &ResourceModeView::scoreEnemyText)
        .Field("stateHintText", &ResourceModeView::stateHintText)
        .Field("stateHintProgressGo", &ResourceModeView::stateHintProgressGo)
        .Field("stateHintFill", &ResourceModeView::stateHintFill)
        .Field("zoneIcon", &ResourceModeView::zoneIcon)
        .Field("zoneColorBg", &ResourceModeView::zoneColorBg)
        .Field("scoreColorBgTeammate", &ResourceModeView::scoreColorBgTeammate)
        .Field("scoreColorBgEnemy", &ResourceModeView::scoreColorBgEnemy)
        .Field("submitBtn", &ResourceModeView::submitBtn)
        .Field("submitBtnText", &ResourceModeView::submitBtnText);
    // Registered as a type of its own, so its root, progress and score are not fields of
    // ResourceModeView, whose score texts have their own keys.
    types.Add<ResourceScore>("ResourceScore")
        .Field("root", &ResourceScore::root)
        .Field("progress", &ResourceScore::progress)
        .Field("score", &ResourceScore::score);
    using AtkDefMarker = UIAttackDefencePerceptionItem;
    // The alias shortens only the C++ side. The string keeps the full class name, because that is
    // the name the type is registered under, and it must not be shortened along with the alias.
    // The nine fields are the eight of the occupation and conquer markers plus zoneName.
    types.Add<AtkDefMarker>("UIAttackDefencePerceptionItem")
        .Field("ownCanvasGroup", &AtkDefMarker::ownCanvasGroup)
        .Field("colorBg", &AtkDefMarker::colorBg)
        .Field("zoneIcon", &AtkDefMarker::zoneIcon)
        .Field("circleFill", &AtkDefMarker::circleFill)
        .Field("arrowImage", &AtkDefMarker::arrowImage)
        .Field("arrowRoot", &AtkDefMarker::arrowRoot)
        .Field("zoneName", &AtkDefMarker::zoneName)
        .Field("hintText", &AtkDefMarker::hintText)
        .Field("distText", &AtkDefMarker::distText);
    using RecycleMarker = UIResourceRecyclePointPerceptionItem;
    // This marker has six fields: it shares its names with the marker above but leaves out
    // ownCanvasGroup, zoneName and hintText. A template key for one of those three has no entry
    // here.
    types.Add<RecycleMarker>("UIResourceRecyclePointPerceptionItem")
        .Field("colorBg", &RecycleMarker::colorBg)
        .Field("zoneIcon", &RecycleMarker::zoneIcon)
        .Field("circleFill", &RecycleMarker::circleFill)
        .Field("arrowImage", &RecycleMarker::arrowImage)
        .Field("distText", &RecycleMarker::distText)
        .Field("arrowRoot", &RecycleMarker::arrowRoot);
}

}  // namespace kestrow::battle
