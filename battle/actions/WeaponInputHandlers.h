#pragma once
// The handlers of the fire control's press and release and of the weapon switch.

#include "framework/registry/Context.h"

namespace kestrow::battle {

class MainPlayerInputHandlerController;

// `client`: where a weapon switch is asked for (the battle's command desk) and refusals told.
void AddWeaponInputHandlers(MainPlayerInputHandlerController& controller, framework::Context client);

}  // namespace kestrow::battle
