#pragma once
// The local player's HUD controls: their module classes and template types, added by the
// composition root.

#include "battle/player/HudButtons.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::app {
class ModuleClassTable;
}

namespace kestrow::battle {

// The template fields every battle button has.
template <class B>
engine::templates::TypeBuilder<B> ButtonBaseFields(engine::templates::TypeBuilder<B> type) {
    type.Field("type", &ButtonBase::type)
        .Field("listener", &ButtonBase::listener)
        .Field("usable", &ButtonBase::usable)
        .Field("useClickInterval", &ButtonBase::useClickInterval)
        .Field("enableDrag", &ButtonBase::enableDrag)
        .Field("key", &ButtonBase::key)
        .Field("cursorLockedKey", &ButtonBase::cursorLockedKey);
    return type;
}

// "JoystickModule" over "JoystickView".
void AddPlayerHudModuleClasses(app::ModuleClassTable& classes);
// The joystick view and the jump, squat, aim and aim-cancel buttons.
void RegisterPlayerHudTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::battle
