#include "battle/hud/HudClasses.h"

namespace kestrow::battle {

void AddBattleHudModuleClasses(app::ModuleClassTable& classes) {
    AddHudBaseModuleClasses(classes);
    AddHudStatusModuleClasses(classes);
    AddHudButtonPanelModuleClasses(classes);
    AddHudPlayerScreenModuleClasses(classes);
    AddHudRecordModuleClasses(classes);
    AddHudResultModuleClasses(classes);
}

void RegisterBattleHudTemplateTypes(engine::templates::TemplateTypes& types) {
    RegisterHudBaseTemplateTypes(types);
    RegisterHudStatusTemplateTypes(types);
    RegisterHudButtonPanelTemplateTypes(types);
    RegisterHudPlayerScreenTemplateTypes(types);
    RegisterHudRecordTemplateTypes(types);
    RegisterHudResultTemplateTypes(types);
}

}  // namespace kestrow::battle
