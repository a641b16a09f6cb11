/*
 * Defines the accessors of the camera constants and turns their raw values into ones the cameras
 * can use. Unusable numbers are caught here: the field of view falls back to a default, the
 * collide radius to 0, and pitch limits are kept or swapped. A CameraConfigRuntime copies its
 * values once, in its constructor, so it does not follow later changes of the constants.
 */
#include "presentation/camera/CameraConfig.h"

#include <cmath>
#include <utility>

#include "framework/log/LogComponent.h"

namespace kestrow::presentation {

#define KESTROW_DEFINE_CAMERACONFIGEXT(Type, name, id) \
    KESTROW_DEFINE_CONSTANT(CameraConfigExt, Type, name, id)
KESTROW_CAMERA_CONFIG_EXT(KESTROW_DEFINE_CAMERACONFIGEXT)
#undef KESTROW_DEFINE_CAMERACONFIGEXT

namespace {

using CameraLog = framework::LogComponent;
constexpr float kCameraDefaultFov = 60.0f;

}  // namespace

float CameraConfigExt::SafeBaseFov() {
    const float fov = baseFOV();
    // isfinite rejects NaN and infinity; both bounds are exclusive, so exactly 1 or 179 also falls
    // back.
    if (std::isfinite(fov) && fov > 1.0f && fov < 179.0f) {
        return fov;
    }
    // One flag for the whole process: later bad reads fall back silently, whichever camera asks.
    static bool s_reported = false;
    if (!s_reported) {
        s_reported = true;
        CameraLog::LogException(nullptr, "CameraConfigExt.baseFOV {0} is not a field of view; {1} is used",
                                fov, kCameraDefaultFov);
    }
    return kCameraDefaultFov;
}

// Strength runs from explodeMagNear at the near distance to explodeMagFar at the far one, and the
// clamp holds it at those ends. With near 5, far 25 and distance 10, t is 1 - 5/20 = 0.75, three
// quarters of the way towards explodeMagNear.
float CameraConfigExt::ExplodeShakeRatio(float distance) {
    const float nearDistance = explodeShakeDistanceNear();
    const float span = explodeShakeDistanceFar() - nearDistance;
    // A span of 0 would divide by zero: everything inside the far distance shakes at full strength.
    const float t = span > 0.0f ? engine::Mathf::Clamp01(1.0f - (distance - nearDistance) / span) : 1.0f;
    return engine::Mathf::Lerp(explodeMagFar(), explodeMagNear(), t);
}

CameraConfig CameraConfig::FromConstants() {
    CameraConfig config;
    config.Init();
    return config;
}

void CameraConfig::SetVerticalLimits(float minAngle, float maxAngle) {
    // Must come before the order check, because a comparison with NaN is false and would let it
    // through to the fields.
    if (!std::isfinite(minAngle) || !std::isfinite(maxAngle)) {
        CameraLog::LogException(nullptr, "CameraConfig: pitch limits {0}, {1} are not finite; kept", minAngle,
                                maxAngle);
        return;
    }
    if (minAngle > maxAngle) {
        CameraLog::LogException(nullptr, "CameraConfig: pitch limits {0} > {1}; swapped", minAngle, maxAngle);
        std::swap(minAngle, maxAngle);
    }
    currentMinVerticalAngle = minAngle;
    currentMaxVerticalAngle = maxAngle;
}

void CameraConfig::RestoreVerticalLimits() {
    SetVerticalLimits(CameraConfigExt::defaultMinVerticalAngle(), CameraConfigExt::defaultMaxVerticalAngle());
}

void CameraConfig::Init() {
    const float radius = CameraConfigExt::cameraCollideRadius();
    // A radius of 0.4 gives 0.2; a negative, NaN or infinite one gives 0.
    halfCameraColliderRadius = std::isfinite(radius) && radius > 0.0f ? radius * 0.5f : 0.0f;
    RestoreVerticalLimits();
}

CameraConfigRuntime::CameraConfigRuntime()
    : distanceBase(CameraConfigExt::distanceBase()),
      distanceBaseFar(CameraConfigExt::distanceBaseFar()),
      smoothSpeed(CameraConfigExt::smoothSpeed()),
      distanceStayTime(CameraConfigExt::distanceStayTime()),
      aimDistanceBase(CameraConfigExt::aimDistanceBase()),
      recoilDistanceFactor(CameraConfigExt::recoilDistanceFactor()),
      baseVerticalAngle(CameraConfigExt::baseVerticalAngle()),
      limits(CameraConfig::FromConstants()) {}

CameraConfigRuntime::~CameraConfigRuntime() = default;

}  // namespace kestrow::presentation
