#pragma once
// The shell's module classes and template types, added by the composition root.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::hall {

void AddShellModuleClasses(app::ModuleClassTable& classes);
void RegisterShellTemplateTypes(engine::templates::TemplateTypes& types);
// The shared goods widgets, tip panels, property panels, chest and reward screens
// (WidgetTemplateTypes.cpp).
void RegisterWidgetTemplateTypes(engine::templates::TemplateTypes& types);
// The gameplay tips, the hall tutorial overlay and the HUD layout screen (FrameModuleClasses.cpp).
void AddFrameModuleClasses(app::ModuleClassTable& classes);
void RegisterFrameTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::hall
