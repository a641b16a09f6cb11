/*
 * Enters the touch pad's view and module in the class table under their names, and binds the
 * view's drag trigger as a template field, for HudClasses.cpp to call.
 */
#include "app/modules/ModuleClasses.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/TouchPadModule.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddHudBaseModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<TouchPadView>("TouchPadView");
    classes.AddMediator<TouchPadModule, TouchPadView>("TouchPadModule");
}

void RegisterHudBaseTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<TouchPadView>("TouchPadView")
        .Field("dragColliderEventTrigger", &TouchPadView::dragColliderEventTrigger);
}

}  // namespace kestrow::battle
