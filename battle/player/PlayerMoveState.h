#pragma once
// One local movement state, kept for the player entity's move-data update.

#include <cstdint>

#include "engine/Math.h"

namespace kestrow::battle {

struct PlayerMoveState {
    float timeTamp = 0;
    float transmitTime = 0;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector2 uiMoveDir;
    float moveSpeed = 0;
    std::uint8_t aimmode = 0;
    std::int32_t inputState = 0;

    static void Copy(const PlayerMoveState& source, PlayerMoveState& destination) { destination = source; }
    static bool IsMelee() { return false; }
};

}  // namespace kestrow::battle
