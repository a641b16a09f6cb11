// The classes of the attack-and-defence and resource mode HUDs.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/AttackAndDefenceModeModule.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/ResourceModeModule.h"
#include "battle/hud/ResourceScore.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddHudObjectiveModeModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<AttackAndDefenceModeView>("AttackAndDefenceModeView");
    classes.AddMediator<AttackAndDefenceModeModule, AttackAndDefenceModeView>("AttackAndDefenceModeModule");
    classes.AddView<ResourceModeView>("ResourceModeView");
    classes.AddMediator<ResourceModeModule, ResourceModeView>("ResourceModeModule");
}

void RegisterHudObjectiveModeTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<AttackAndDefenceModeView>("AttackAndDefenceModeView")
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
    types.Add<ResourceModeView>("ResourceModeView")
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
    types.Add<ResourceScore>("ResourceScore")
        .Field("root", &ResourceScore::root)
        .Field("progress", &ResourceScore::progress)
        .Field("score", &ResourceScore::score);
}

}  // namespace kestrow::battle
