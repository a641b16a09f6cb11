#pragma once
// The social screens' module classes and template types, added by the composition root.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::hall {

void AddSocialModuleClasses(app::ModuleClassTable& classes);
void RegisterSocialTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::hall
