/*
 * Gathers the ten HUD areas into two calls, one for module classes and one for template types, and
 * passes the caller's table on to each area in turn.
 */
#include "battle/hud/HudClasses.h"

namespace kestrow::battle {

// A new area needs its call here and in RegisterBattleHudTemplateTypes; the two lists are separate
// and keep the same order.
void AddBattleHudModuleClasses(app::ModuleClassTable& classes) {
    AddHudBaseModuleClasses(classes);
    AddHudStatusModuleClasses(classes);
    AddHudButtonPanelModuleClasses(classes);
    AddHudPlayerScreenModuleClasses(classes);
    AddHudModeModuleClasses(classes);
    AddHudHintModuleClasses(classes);
    AddHudObjectiveModeModuleClasses(classes);
    AddHudPerceptionModuleClasses(classes);
    AddHudRecordModuleClasses(classes);
    AddHudResultModuleClasses(classes);
}

void RegisterBattleHudTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterHudBaseTemplateTypes(types);
    RegisterHudStatusTemplateTypes(types);
    RegisterHudButtonPanelTemplateTypes(types);
    RegisterHudPlayerScreenTemplateTypes(types);
    RegisterHudModeTemplateTypes(types);
    RegisterHudHintTemplateTypes(types);
    RegisterHudObjectiveModeTemplateTypes(types);
    RegisterHudPerceptionTemplateTypes(types);
    RegisterHudRecordTemplateTypes(types);
    RegisterHudResultTemplateTypes(types);
}

}  // namespace kestrow::battle
