// The classes of the button panel and its weapon and skill buttons.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/HudClasses.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddHudButtonPanelModuleClasses(app::ModuleClassTable& /*classes*/) {}

void RegisterHudButtonPanelTemplateTypes(engine::templates::TemplateTypes& /*types*/) {}

}  // namespace kestrow::battle
