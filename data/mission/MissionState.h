#pragma once

#include <cstdint>

namespace kestrow::data {

// Numbered as the server's mission status.
enum class MissionState : std::int32_t {
    None = 0,
    InProgress = 1,
    Finish = 2,  // done, reward not yet taken
    Done = 3,    // reward taken
};

}  // namespace kestrow::data
