#pragma once
// The battle's components as map and model templates hold them.

#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void RegisterBattleTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
