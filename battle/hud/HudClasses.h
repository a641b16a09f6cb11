#pragma once
// The battle HUD's module classes and template types, added by the composition root. The catalogue
// names the modules battle loading registers; each area of the HUD adds its own classes.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::battle {

void AddBattleHudModuleClasses(app::ModuleClassTable& classes);
void RegisterBattleHudTemplateTypes(engine::templates::TemplateTypes& types);

// Each area's part of the two, one file each (HudBaseClasses.cpp: the touch pad; the status
// widgets; the button panel; the player's screens).
void AddHudBaseModuleClasses(app::ModuleClassTable& classes);
void RegisterHudBaseTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudStatusModuleClasses(app::ModuleClassTable& classes);
void RegisterHudStatusTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudButtonPanelModuleClasses(app::ModuleClassTable& classes);
void RegisterHudButtonPanelTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudPlayerScreenModuleClasses(app::ModuleClassTable& classes);
void RegisterHudPlayerScreenTemplateTypes(engine::templates::TemplateTypes& types);
// The mode HUDs (HudModeClasses.cpp), their objective markers and the conquer maps' route lines.
void AddHudModeModuleClasses(app::ModuleClassTable& classes);
void RegisterHudModeTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudHintModuleClasses(app::ModuleClassTable& classes);
void RegisterHudHintTemplateTypes(engine::templates::TemplateTypes& types);
// The attack-and-defence and resource mode HUDs (HudObjectiveModeClasses.cpp).
void AddHudObjectiveModeModuleClasses(app::ModuleClassTable& classes);
void RegisterHudObjectiveModeTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudPerceptionModuleClasses(app::ModuleClassTable& classes);
void RegisterHudPerceptionTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudRecordModuleClasses(app::ModuleClassTable& classes);
void RegisterHudRecordTemplateTypes(engine::templates::TemplateTypes& types);
void AddHudResultModuleClasses(app::ModuleClassTable& classes);
void RegisterHudResultTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
