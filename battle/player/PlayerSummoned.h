#pragma once
// The values a player gives the summoned objects it makes: their maximum hit points from the
// owner's, their life time, and the flight time of a throw to its install point.

#include "engine/Math.h"

namespace kestrow::battle {

// The summoned row's fields the creation reads; times in milliseconds, lengths in metres.
struct SummonedRow {
    float maxHpMultiplier = 0;
    float maxHpFixed = 0;
    int installMinFlyTime = 0;
    int installMaxFlyTime = 0;
    float targetAreaCenterLength = 0;
};

struct PlayerSummoned {
    // (owner's maximum hit points + maximum shield) × multiplier + fixed.
    static float MaxHp(float ownerMaxHp, float ownerMaxShield, const SummonedRow& row) {
        return (ownerMaxHp + ownerMaxShield) * row.maxHpMultiplier + row.maxHpFixed;
    }
    static float LifeTimeSeconds(int lifeTimeMs) { return static_cast<float>(lifeTimeMs) / 1000.0f; }
    // Grows with the horizontal distance from the minimum to the maximum time over the target
    // area; 0 when the row has no maximum.
    static float GetFlyTime(const engine::Vector3& startPosition, const engine::Vector3& installPosition,
                            const SummonedRow& row);
};

}  // namespace kestrow::battle
