#pragma once
// The module classes and template component types of the debug overlays and developer tools.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::diagnostics {

void AddDeveloperToolModuleClasses(app::ModuleClassTable& classes);
void RegisterDeveloperToolTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::diagnostics
