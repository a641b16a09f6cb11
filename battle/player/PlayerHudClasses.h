#pragma once
// The local player's HUD controls: their module classes and template types, added by the
// composition root.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::battle {

// "JoystickModule" over "JoystickView".
void AddPlayerHudModuleClasses(app::ModuleClassTable& classes);
// The joystick view and the jump, squat, aim and aim-cancel buttons.
void RegisterPlayerHudTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
