#pragma once
// One move frame of the local player as it is reported to the server.

#include <cstdint>

#include "engine/Math.h"

namespace kestrow::battle {

// One move frame's values as the controller reads them from its body, movement and machines.
struct LocalMoveSample {
    engine::Vector3 position;
    engine::Vector3 offset;
    engine::Quaternion rotation;
    float aimDirection = 0;
    std::int32_t actionMark = 0;
    std::int32_t skillID = 0;
    std::int32_t slotID = 0;
    float lastMoveSpeed = 0;
    std::int32_t nextMoveDirection = 0;
    bool blink = false;
};

}  // namespace kestrow::battle
