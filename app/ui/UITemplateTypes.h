#pragma once
// The template fields of the UI roots' components.

#include "engine/templates/TemplateTypes.h"

namespace kestrow::app {

void RegisterUiRootTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::app
