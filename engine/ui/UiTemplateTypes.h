#pragma once
// The UI components as templates hold them. The code that makes an engine with UI (the client's
// composition root, tests) registers them once: RegisterUiTemplateTypes(engine.templateTypes()).
// Sprites, textures and materials are assets and reach a graphic through the asset loader.

#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::ui {

void RegisterUiTemplateTypes(templates::TemplateTypes& types);

}  // namespace kestrow::engine::ui
