#pragma once
// What the death and hero change screens share: the controls they hide while either is open, and
// their module classes and template types, added by the composition root.

namespace kestrow::app {
class ModuleClassTable;
}  // namespace kestrow::app
namespace kestrow::engine::templates {
class TemplateTypes;
}  // namespace kestrow::engine::templates
namespace kestrow::framework {
class GameFacade;
}  // namespace kestrow::framework

namespace kestrow::battle {

// Hides the joystick and the battle buttons.
void HideBattleControls(framework::GameFacade* registry);
// Shows them again, unless the death or the hero change screen is still open or on the stack.
void ShowBattleControlsUnlessScreens(framework::GameFacade* registry);

// "MainPlayerDeadModule" over "DeadUIStateView", "ChangeHeroModule" over "ChangeHeroView".
void AddPlayerScreenModuleClasses(app::ModuleClassTable& classes);
void RegisterPlayerScreenTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
