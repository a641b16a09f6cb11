// The classes of the death and hero change screens.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/HudClasses.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddHudPlayerScreenModuleClasses(app::ModuleClassTable& /*classes*/) {}

void RegisterHudPlayerScreenTemplateTypes(engine::templates::TemplateTypes& /*types*/) {}

}  // namespace kestrow::battle
