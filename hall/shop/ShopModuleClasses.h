#pragma once
// The shop area's module classes and template types, added by the composition root.

namespace kestrow::app {
class ModuleClassTable;
}
namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::hall {

// "ShopModule" over "ShopView", "ActivityModule" over "ActivityView".
void AddShopModuleClasses(app::ModuleClassTable& classes);
// The screens, their cells, the purchase box and its panels, the consumable panel.
void RegisterShopTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::hall
