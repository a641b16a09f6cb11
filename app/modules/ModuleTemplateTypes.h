#pragma once

#include "engine/templates/TemplateTypes.h"

namespace kestrow::app {

// The module components a view template may hold (AutoCloseModule, UIWaitForAsyncResource);
// registered once by the composition root.
void RegisterModuleTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::app
