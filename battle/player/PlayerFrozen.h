#pragma once
// Whether the local player may act now: not before the battle has begun or after it ended, not
// while saving a teammate, not while the player's data forbids motion. The HUD's buttons and the
// aim assist ask the same question.

#include "framework/registry/Context.h"

namespace kestrow::battle {

bool IsMainPlayerFrozen(const framework::Context& client);

}  // namespace kestrow::battle
