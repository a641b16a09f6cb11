#pragma once
// The template fields of the UI kit's components.

#include "engine/templates/TemplateTypes.h"

namespace kestrow::ui {

void RegisterUiKitTemplateTypes(engine::templates::TemplateTypes& types);
// The screen-level popups and the currency widgets (SharedWidgetTemplateTypes.cpp).
void RegisterSharedWidgetTemplateTypes(engine::templates::TemplateTypes& types);
// The effects' share of it (entrance, indicator, mesh, image and depth effects).
void RegisterEffectTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::ui
