// The classes of the death and hero change screens.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/ChangeHeroModule.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/MainPlayerDeadModule.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

// Lists the death screen and the hero change screen. The death screen's module and view do not
// share a name stem: MainPlayerDeadModule drives DeadUIStateView, so searching for one name does
// not lead to the other.
void AddHudPlayerScreenModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<DeadUIStateView>("DeadUIStateView");
    classes.AddMediator<MainPlayerDeadModule, DeadUIStateView>("MainPlayerDeadModule");
    classes.AddView<ChangeHeroView>("ChangeHeroView");
    classes.AddMediator<ChangeHeroModule, ChangeHeroView>("ChangeHeroModule");
}

// Gives the two screens their fields and makes the switch group known by name. The view names must
// match the literals used in AddHudPlayerScreenModuleClasses.
void RegisterHudPlayerScreenTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<DeadUIStateView>("DeadUIStateView")
        .Field("killInfoRoot", &DeadUIStateView::killInfoRoot)
        .Field("killerName", &DeadUIStateView::killerName)
        .Field("killInfo", &DeadUIStateView::killInfo)
        .Field("countDownCircle", &DeadUIStateView::countDownCircle)
        .Field("countDownText", &DeadUIStateView::countDownText)
        .Field("rebornBtn", &DeadUIStateView::rebornBtn)
        .Field("rebornInfoCostValue", &DeadUIStateView::rebornInfoCostValue)
        .Field("ownDiamond", &DeadUIStateView::ownDiamond)
        .Field("respawn", &DeadUIStateView::respawn);
    // The key OKButton starts with capitals, unlike its neighbours, and has to stay as it is
    // written, since the string is the field's registered name.
    types.Add<ChangeHeroView>("ChangeHeroView")
        .Field("confirmBtnText", &ChangeHeroView::confirmBtnText)
        .Field("OKButton", &ChangeHeroView::OKButton)
        .Field("professionButtonGroup", &ChangeHeroView::professionButtonGroup);
    // Registered without fields: the type can be named, but no member of it is set through this
    // table. A member that a template should set would have to be chained on here.
    types.Add<ChangeHeroSwichGroup>("ChangeHeroSwichGroup");
}

}  // namespace kestrow::battle
