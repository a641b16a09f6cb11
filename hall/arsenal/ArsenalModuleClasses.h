#pragma once
// The arsenal's screens and their template types, added by the composition root.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::hall {

void AddArsenalModuleClasses(app::ModuleClassTable& classes);
void RegisterArsenalTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::hall
