/*
 * Plain float settings in two structs with no logic and no range checks; a field left unfilled
 * reads as 0, never as garbage.
 */
#pragma once
// The per-player movement and action constants the player data carries; the player's
// configuration fills them from its profession (PlayerData::SetPlayerConfigParam).

namespace kestrow::data {

// With no constructor this is an aggregate, so a braced list fills it by position. All members are
// float, so reordering them would shift such values silently.
struct MovePreset {
    float moveFrictionAccleration = 0;
    float inAirMoveAccleration = 0;
    float inAirMoveFrictionAccleration = 0;
    float inAirRotateAccleration = 0;
    float jumpVelocity = 0;
    float aimMaxMoveSpeed = 0;
    float aimMoveAccleration = 0;
    float poundHeadFactor = 0;
    float poundBodyFactor = 0;
    float poundArmFactor = 0;
    float poundLegFactor = 0;
    float reduceHeadFactor = 0;
    float reduceBodyFactor = 0;
    float reduceArmFactor = 0;
    float reduceLegFactor = 0;
    float landedReduceSpeedFactor = 0;
};

// Also an aggregate of floats; append new members at the end to keep positional initialisers
// correct.
struct PlayerActionPreset {
    float accuracyHeadFactor = 0;
    float accuracyBodyFactor = 0;
    float accuracyArmFactor = 0;
    float accuracyLegFactor = 0;
    float drawnOutTime = 0;
    float pressC4Time = 0;
    float meleeRadius = 0;
    float meleeHalfAngleCosin = 0;
    float forwardDemageFactor = 0;
    float backDemageFactor = 0;
    float forwadHalfAngle = 0;
    float backHalfAngle = 0;
    float meleeCastHeightBottom = 0;
    float meleeCastHeightTop = 0;
};

}  // namespace kestrow::data
