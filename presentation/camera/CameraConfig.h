#pragma once
// The battle camera's numbers: `CameraConfigExt`, the 43 camera constants (ids 14001 to 14043,
// read from the constants table on first use; a missing or unreadable row reads 0, is reported
// once and is read again later); `CameraConfig`, one camera's pitch limits and half collide radius
// taken from them and narrowed while a skill is held; `CameraConfigRuntime`, the offsets, follow
// distances and limits of the camera in use, copied when the battle camera starts. Each battle
// camera holds its own runtime, so two clients' cameras never share these values.

#include <vector>

#include "config/constants/CachedConstant.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::presentation {

#define KESTROW_CAMERA_CONFIG_EXT(X)               \
    X(Float, startScaleEffectDistance, 14001)      \
    X(Float, hurtEffectOffset, 14002)              \
    X(Float, cameraChaseSpeed, 14003)              \
    X(Float, cameraCollideRadius, 14004)           \
    X(Float, cameraRightCollideAddDistance, 14005) \
    X(Float, cameraNearCollideDistance, 14006)     \
    X(Float, cameraFarCollideDistance, 14007)      \
    X(Float, cameraAssistFollowMaxSpeed, 14008)    \
    X(Float, defaultAngle, 14009)                  \
    X(Float, appropriateAngle, 14010)              \
    X(Float, defaultMinVerticalAngle, 14011)       \
    X(Float, defaultMaxVerticalAngle, 14012)       \
    X(Float, ajustAngleTimeScaleA, 14013)          \
    X(Float, ajustAngleTimeScaleB, 14014)          \
    X(Float, ajustAngleTimeScaleC, 14015)          \
    X(Float, ajustAngleCondition, 14016)           \
    X(Float, ajustAngleFadeTime, 14017)            \
    X(Float, posOffsetY, 14018)                    \
    X(Float, fovFactor, 14019)                     \
    X(Float, lookatOffsetParam, 14020)             \
    X(Float, lookatOffsetY, 14021)                 \
    X(Float, disSmoothFactor, 14022)               \
    X(Float, maxDistanceChangeSpeed, 14023)        \
    X(Float, cameraSideMove, 14024)                \
    X(Float, recoverRotCoolDown, 14025)            \
    X(Float, maxBeHeadShotShakeAngle, 14026)       \
    X(Float, headShotShakeUpDuration, 14027)       \
    X(Float, headShotShakeDownDuration, 14028)     \
    X(Float, distanceBase, 14029)                  \
    X(Float, distanceBaseFar, 14030)               \
    X(Float, smoothSpeed, 14031)                   \
    X(Float, distanceStayTime, 14032)              \
    X(Float, aimDistanceBase, 14033)               \
    X(Float, baseVerticalAngle, 14034)             \
    X(Float, recoilDistanceFactor, 14035)          \
    X(Float, baseFOV, 14036)                       \
    X(Float, sprintFov, 14037)                     \
    X(Float, explodeShakeDistanceFar, 14038)       \
    X(Float, explodeMagFar, 14039)                 \
    X(Float, explodeShakeDistanceNear, 14040)      \
    X(Float, explodeMagNear, 14041)                \
    X(Float, lerpToRushFovDuration, 14042)         \
    X(Float, lerpToBaseFovDefaultDuration, 14043)

class CameraConfigExt {
public:
    CameraConfigExt() = delete;

    KESTROW_CAMERA_CONFIG_EXT(KESTROW_DECLARE_CONSTANT)

    static constexpr int kFirstId = 14001;
    static constexpr int kCount = 43;

    // The normal field of view; a row outside (1, 179) degrees is reported once and 60 is used.
    static float SafeBaseFov();
    // The shake strength of an explosion `distance` away (inside the far distance, in view).
    static float ExplodeShakeRatio(float distance);
};

struct CameraConfig {
    float halfCameraColliderRadius = 0;
    float currentMinVerticalAngle = 0;
    float currentMaxVerticalAngle = 0;

    // Limits and radius as Init sets them.
    static CameraConfig FromConstants();
    // From the constants; limits given the wrong way round are swapped (reported once a call).
    void Init();
    // A held skill's pitch range, and back to the defaults.
    void SetVerticalLimits(float minAngle, float maxAngle);
    void RestoreVerticalLimits();
};

class CameraConfigRuntime final : public engine::Cloneable<CameraConfigRuntime> {
public:
    // The player's anchors (x across the camera's right, y up from the model root, z along its
    // horizontal forward); the same values as the player's own configuration.
    static constexpr engine::Vector3 kPlayerRootToHeadOffset{0.48f, 1.75f, 0.0f};
    static constexpr engine::Vector3 kPlayerNearDeathRootToHeadOffset{0.4f, 0.7f, 0.0f};
    static constexpr engine::Vector3 kPlayerCameraShoulderOffset{0.48f, 1.63f, 0.0f};

    // Fills the fields from the constants.
    CameraConfigRuntime();
    ~CameraConfigRuntime() override;

    engine::Vector3 playerRootToHeadOffset = kPlayerRootToHeadOffset;
    engine::Vector3 playerNearDeathRootToHeadOffset = kPlayerNearDeathRootToHeadOffset;
    engine::Vector3 playerCameraShoulderOffset = kPlayerCameraShoulderOffset;
    float distanceBase = 0;
    float distanceBaseFar = 0;
    float smoothSpeed = 0;
    float distanceStayTime = 0;
    float aimDistanceBase = 0;
    float recoilDistanceFactor = 0;
    float baseVerticalAngle = 0;
    bool ajustAimPoseUp = false;
    std::vector<float> aimPoseUpModify;
    bool disablePlayerFade = false;
    CameraConfig limits;
};

}  // namespace kestrow::presentation
