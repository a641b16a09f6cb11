#pragma once
// A resolved shot as the aim hands it out: the reused record array, of which the first `count`
// are this shot's.

#include <span>

#include "battle/player/THitInfo.h"

namespace kestrow::battle {

struct AimShot {
    int count = 0;
    std::span<const THitInfo> records;
};

}  // namespace kestrow::battle
