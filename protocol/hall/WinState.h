#pragma once

#include <cstdint>

namespace kestrow::protocol::hall {

// A team's outcome, numbered as the battle history's `result` carries it.
enum class EWinState : std::int32_t {
    Lose = -1,
    Draw = 0,
    Win = 1,
};

}  // namespace kestrow::protocol::hall
