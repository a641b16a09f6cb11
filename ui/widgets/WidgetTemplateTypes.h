#pragma once
// The template fields of the kit's selection, paging and small widgets.

#include "engine/templates/TemplateTypes.h"

namespace kestrow::ui {

void RegisterWidgetTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::ui
