#pragma once

#include "config/constants/CachedConstant.h"

namespace kestrow::config {

// Tuning values of robot players (constants 13001 to 13016), shared with the battle server.
// Each constant is read once from the constants table and then cached.
#define KESTROW_ROBOT_CONFIG(X)           \
    X(Float, StrategicMax, 13001)         \
    X(Float, StrategicMin, 13002)         \
    X(Float, StrategicDecayRate, 13003)   \
    X(Float, PointConnection, 13004)      \
    X(Float, PointCaptureChange, 13005)   \
    X(Float, ItemBenefitMaxRange, 13006)  \
    X(Float, ItemBenefitRangeMax, 13007)  \
    X(Float, ItemBenefitDecayRate, 13008) \
    X(Float, BaseKillBenefit, 13009)      \
    X(Float, KillBenefitRangeMax, 13010)  \
    X(Float, CaptureKillRatio, 13011)     \
    X(Float, BaseSafePoint, 13012)        \
    X(Float, AllySafePoint, 13013)        \
    X(Float, EnemyThreatPoint, 13014)     \
    X(Float, MedkitThreatPoint, 13015)    \
    X(Int, NoReturnWayPointNum, 13016)

class RobotConfig {
public:
    RobotConfig() = delete;

    KESTROW_ROBOT_CONFIG(KESTROW_DECLARE_CONSTANT)
};

}  // namespace kestrow::config
