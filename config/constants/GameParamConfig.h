#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// Touch-pad rotation figures (ids 12001 to 12003).
// Each constant is read once from the constants table and then cached.
#define KESTROW_GAME_PARAM_CONFIG(X)    \
    X(Float, minInchRotateRatio, 12001) \
    X(Float, maxInchRotateRatio, 12002) \
    X(Float, dragRotateFactorDist, 12003)

class GameParamConfig {
public:
    GameParamConfig() = default;

    KESTROW_GAME_PARAM_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
