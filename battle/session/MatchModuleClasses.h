#pragma once
// The classes of matchmaking's screens that the module catalogue may name and templates may hold.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::battle {

void AddMatchModuleClasses(app::ModuleClassTable& classes);
void RegisterMatchTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
