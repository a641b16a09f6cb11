#pragma once
// The fixed numbers of aiming: the crosshair's marks and offsets, the lock boxes and circles, the
// outline of locked players, the screen-edge turning and the shotgun's pellet pattern.

#include <array>

namespace kestrow::battle {

// A circle of the shotgun pattern in units of the aim radius, centred on the aim centre.
struct PelletCircle {
    float x = 0;
    float y = 0;
    float radius = 0;
};

// A box by its centre and size, in metres.
struct LockBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

struct UIAimConfig {
    static constexpr float divergeFrontSightDistRatio = 0.2f;
    static constexpr float hitFrontSightShowDuration = 0.15f;
    static constexpr float hitCritFrontSightShowDuration = 0.15f;
    static constexpr float hitKillFrontSightShowDuration = 0.5f;
    static constexpr float hitMaxDist = 67;
    static constexpr float hitMinDist = 75;
    static constexpr float hitCritMaxDist = 105;
    static constexpr float hitCritMinDist = 75;
    static constexpr float magazineDistOffset = 75;
    static constexpr float resetLockRectMultiRatioCooldown = 0.3f;
    static constexpr float normalModeFrontSightDistOffset = 0;
    static constexpr float aimModeFrontSightDistOffset = 0;
    // The radius of a bullet circle pulled onto a target: √0.2 of the aim radius.
    static constexpr float aimCircleHitRatFactor = 0.4472136f;
    static constexpr float dragCancelDelay = 0.1f;
    static constexpr float outlineHideDelay = 0.6f;
    static constexpr float outlineWidth = 3;
    static constexpr const char* outlineColorEnemy = "d5180a80";
    static constexpr const char* outlineColorAlly = "0096d480";
    // A player's box hangs from its head; a summoned object's stands on its position.
    static constexpr LockBox lockPlayerBox{0, -0.6f, 0.85f, 1.5f};
    static constexpr LockBox lockSummonedBox{0, 0.6f, 0.8f, 1.2f};
    static constexpr float lockPlayerRadiusScale = 1.25f;
    static constexpr float lockPlayerRadiusMax = 128;
    static constexpr float lockCircleRadiusScale = 2.5f;
    static constexpr float lockCircleRadiusMultiInVisor = 3;
    static constexpr float lockDuration = 360;
    static constexpr float hScreenEdgeAutoRotateSpeed = 100;
    static constexpr float vScreenEdgeAutoRotateSpeed = 50;
    static constexpr float screenEdgeUp = 0.05f;
    static constexpr float screenEdgeDown = 0.05f;
    static constexpr float screenEdgeLeft = 0.05f;
    static constexpr float screenEdgeRight = 0.05f;

    // One circle per pellet, in pellet order; pellets past the twelfth all go through the centre.
    static constexpr int kShotGunHitCircleCount = 38;
    static constexpr std::array<PelletCircle, kShotGunHitCircleCount> shotGunHitCircle{{
        {0, 0, 0.167f},
        {0.5f, 0.5f, 0.125f},
        {-0.417f, 0.6f, 0.167f},
        {-0.583f, 0, 0.25f},
        {-0.133f, -0.5f, 0.2f},
        {0.4f, -0.167f, 0.21f},
        {0.777f, 0.133f, 0.167f},
        {0.067f, 0.5f, 0.25f},
        {-0.5f, -0.4f, 0.15f},
        {0.333f, -0.667f, 0.172f},
        {0.667f, -0.333f, 0.1f},
        {0.367f, 0.2f, 0.2f},
    }};
};

}  // namespace kestrow::battle
