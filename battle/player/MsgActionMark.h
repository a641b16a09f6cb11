#pragma once
// The action mark of the local player's move frame: the PackMsgOffset bits of what the player
// does in this physics step, read after the action machine has run in the step.

#include <cstdint>

namespace kestrow::battle {

class MainPlayerState;

// 0 once the battle has ended. `autoFireOption`: the player's auto-fire option.
std::int32_t GetMsgActionMark(const MainPlayerState& state, bool battleEnded, bool autoFireOption);

}  // namespace kestrow::battle
