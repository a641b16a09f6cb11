// The classes of the status widgets: top panel, head bars, warnings, device status, background, crosshair.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/HudClasses.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddHudStatusModuleClasses(app::ModuleClassTable& /*classes*/) {}

void RegisterHudStatusTemplateTypes(engine::templates::TemplateTypes& /*types*/) {}

}  // namespace kestrow::battle
