/*
 * Adds GameText to the template types with the fields GameTextFields lists.
 */
#include "app/text/GameText.h"

namespace kestrow::app {

void RegisterGameTextTemplateType(engine::templates::TemplateTypes& types) {
    GameTextFields(types.Add<GameText>("GameText"));
}

}  // namespace kestrow::app
