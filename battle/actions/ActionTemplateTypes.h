#pragma once
// The components of the player display that model templates hold: the ragdoll and the laser sight.

#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void RegisterActionTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
