/*
 * Drives the battle camera behind its subject: input and mode changes set wanted angles, distance
 * and field of view, and the late step turns them into a camera transform. That step eases the
 * distance, sets the rotation, adds recoil, field of view and shake, shortens the distance at
 * obstacles and only then places the camera, because the position is derived from the finished
 * rotation and distance. Mode changes record a start distance, a target and a time, which the
 * distance step reads. Init has to find a main camera first; until then the moving methods return
 * early and the limits come from constants.
 */
#include "battle/player/CameraController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using presentation::CameraConfig;
using presentation::CameraConfigExt;
using presentation::CameraConfigRuntime;

constexpr float kNearClip = 0.01f;
constexpr float kFarClip = 2000.0f;

float RuntimeDistanceBase(const CameraConfigRuntime* runtime) {
    return runtime != nullptr ? runtime->distanceBase : CameraConfigExt::distanceBase();
}

// The six inward planes of a perspective camera: near, far, left, right, bottom, top.
void FillFrustumPlanes(const engine::Camera& camera, engine::FrustumPlanes& planes) {
    const engine::Transform& t = camera.transform();
    const Vector3 p = t.position();
    const Vector3 f = t.forward();
    const Vector3 r = t.right();
    const Vector3 u = t.up();
    const float halfV = camera.fieldOfView * 0.5f * Mathf::Deg2Rad;
    // The aspect ratio scales the tangent, not the angle: 60 degrees vertical at 16:9 gives half
    // angles of 30 and about 45.7 degrees.
    const float halfH = std::atan(std::tan(halfV) * camera.aspect());
    planes[0] = engine::Plane(f, p + f * camera.nearClipPlane);
    planes[1] = engine::Plane(-f, p + f * camera.farClipPlane);
    // The four side planes meet at the eye, so p lies on each; the sine and cosine tilt the normal
    // inward by the half angle.
    planes[2] = engine::Plane(f * std::sin(halfH) + r * std::cos(halfH), p);
    planes[3] = engine::Plane(f * std::sin(halfH) - r * std::cos(halfH), p);
    planes[4] = engine::Plane(f * std::sin(halfV) + u * std::cos(halfV), p);
    planes[5] = engine::Plane(f * std::sin(halfV) - u * std::cos(halfV), p);
}

}  // namespace

CameraController::CameraController(ICameraSubject& subject) : m_subject(subject) {}

// Returns a copy, so changes must go through SetVerticalLimits or RestoreVerticalLimits. Without a
// runtime component the constants are loaded on first use and kept, which lets limits set before
// Init last between calls.
CameraConfig CameraController::Limits() const {
    if (const CameraConfigRuntime* runtime = m_runtime.Get()) {
        return runtime->limits;
    }
    if (!m_limitsBeforeInit) {
        m_limitsBeforeInit = CameraConfig::FromConstants();  // read (and reported) once
    }
    return *m_limitsBeforeInit;
}

void CameraController::SetVerticalLimits(float minAngle, float maxAngle) {
    if (CameraConfigRuntime* runtime = m_runtime.Get()) {
        runtime->limits.SetVerticalLimits(minAngle, maxAngle);
        return;
    }
    // Called for its side effect: it fills m_limitsBeforeInit, which the next line dereferences.
    Limits();
    m_limitsBeforeInit->SetVerticalLimits(minAngle, maxAngle);
}

void CameraController::RestoreVerticalLimits() {
    if (CameraConfigRuntime* runtime = m_runtime.Get()) {
        runtime->limits.RestoreVerticalLimits();
        return;
    }
    Limits();
    m_limitsBeforeInit->RestoreVerticalLimits();
}

float CameraController::Now() const {
    return engine::Time::time();
}

engine::Transform* CameraController::cameraTransfrom() const {
    engine::Camera* camera = m_environmentCamera.Get();
    return camera != nullptr ? &camera->transform() : nullptr;
}

// Returns false and changes nothing when there is no main camera yet, so it can be called again.
bool CameraController::Init() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return false;
    }
    m_environmentCamera = engine::Handle<engine::Camera>(camera);
    m_runtime =
        engine::Handle<CameraConfigRuntime>(&camera->gameObject().AddComponent<CameraConfigRuntime>());
    camera->nearClipPlane = kNearClip;
    camera->farClipPlane = kFarClip;
    // Comes after both handles are set, because the reset reads the camera and its runtime config
    // through them.
    ResetCameraPosAndRotToNormal();
    return true;
}

void CameraController::ResetCameraPosAndRotToNormal() {
    engine::Transform* cam = cameraTransfrom();
    if (cam == nullptr) {
        return;
    }
    cam->SetParent(nullptr);
    m_currentDistance = RuntimeDistanceBase(m_runtime.Get());
    m_destHorizationAngle = m_subject.exists() ? m_subject.yaw() : 0.0f;
    const CameraConfigRuntime* runtime = m_runtime.Get();
    m_destVerticalAngle =
        runtime != nullptr ? runtime->baseVerticalAngle : CameraConfigExt::baseVerticalAngle();
    const Vector3 head = m_subject.exists() ? m_subject.HeadPosition(*cam) : cam->position();
    cam->SetPositionAndRotation(head - cam->forward() * m_currentDistance,
                                Quaternion::Euler(m_destVerticalAngle, m_destHorizationAngle, 0));
    // Start, target and current values get the same number, so no ease carries on from the old
    // view.
    m_smoothDistance = m_targetDistance = m_currentDistance;
    m_currentHorizonAngle = m_destHorizationAngle;
    m_currentVerticalAngle = m_destVerticalAngle;
    m_environmentCamera->fieldOfView = CameraConfigExt::SafeBaseFov();
    m_aimMode = CameraAimMode::NormalMode;
}

void CameraController::PlayerRebornHandler() {
    ResetCameraPosAndRotToNormal();
    // The reset has just set the base field of view; a lerp left running would pull it away again
    // in CaculateFov.
    m_fovLerpTimeInfo.active = false;
    if (m_subject.exists()) {
        m_subject.ShowModel(true);
    }
}

// Input moves only the wanted angles; UpdateCameraRotation applies them in the late step. A NaN
// let in here would stay in the sums for good, hence the finite check.
void CameraController::CameraRotate(float horizationRotateAngle, float verticalRotateAngle) {
    if (!std::isfinite(horizationRotateAngle) || !std::isfinite(verticalRotateAngle)) {
        return;
    }
    m_destHorizationAngle = ClampAngle(m_destHorizationAngle + horizationRotateAngle);
    m_destVerticalAngle =
        ClampAngle(Mathf::Clamp(m_destVerticalAngle + verticalRotateAngle, Limits().currentMinVerticalAngle,
                                Limits().currentMaxVerticalAngle));
}

void CameraController::BackToAngle(float /*horizationAngle*/, float /*verticalAngle*/, float /*duration*/) {
    engine::Transform* cam = cameraTransfrom();
    if (cam == nullptr || !m_subject.exists()) {
        return;
    }
    cam->SetPosition(m_subject.HeadPosition(*cam) - cam->forward() * RuntimeDistanceBase(m_runtime.Get()));
}

// Wraps to above -90 and up to 270: -30 becomes 330 and then -30 again, 275 becomes -85, and 200
// stays 200. Small negative pitches thus stay negative, as the clamps against the limits need.
float CameraController::ClampAngle(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0) {
        a += 360.0f;
    }
    return a > 270.0f ? a - 360.0f : a;
}

// Wraps to above -180 and up to 180, so an Euler reading of 350 becomes -10 and can be clamped
// against the pitch limits.
float CameraController::ClampDifferanceAngle(float differance) {
    float a = std::fmod(differance, 360.0f);
    if (a < 0) {
        a += 360.0f;
    }
    return a > 180.0f ? a - 360.0f : a;
}

// Divides the tangent of the half angle, so 60 degrees at magnification 2 gives about 32.2, not
// 30. The negated test also catches NaN, and an unusable magnification returns the base.
float CameraController::AimFov(float baseFov, float magnification) {
    if (!(magnification > 0.0f) || !std::isfinite(magnification)) {
        return baseFov;
    }
    return 2.0f * std::atan(std::tan(baseFov * 0.5f * Mathf::Deg2Rad) / magnification) * Mathf::Rad2Deg;
}

bool CameraController::HasWeaponRecoil() const {
    const auto recoil = m_subject.exists() ? m_subject.weaponRecoil() : std::nullopt;
    return recoil && !(*recoil == Vector3::zero());
}

float CameraController::GetPorcess(const LerpTimeStruct& timeInfo) {
    if (timeInfo.duration <= 0.0f) {
        return 1.0f;
    }
    const float t =
        Mathf::Clamp01((engine::Time::realtimeSinceStartup() - timeInfo.beginTime) / timeInfo.duration);
    return engine::tween::Evaluate(timeInfo.curveMode, t);
}

void CameraController::LerpFov(float desFov, float duration, engine::tween::Ease curveMode) {
    if (!std::isfinite(desFov) || !(desFov > 0.0f) || !(desFov < 180.0f)) {
        return;  // not a field of view: the current one stays
    }
    m_destFov = desFov;
    m_fovLerpTimeInfo = {true, engine::Time::realtimeSinceStartup(), duration, curveMode};
}

void CameraController::MainCameraFov(float f) {
    if (engine::Camera* camera = m_environmentCamera.Get();
        camera != nullptr && std::isfinite(f) && f > 0 && f < 180) {
        camera->fieldOfView = f;
    }
}

// ---------------------------------------------------------------- the late step

void CameraController::LateUpdateCamera() {
    // The steps below dereference the camera transform unchecked, so this test has to stay ahead
    // of them.
    if (cameraTransfrom() == nullptr || !m_subject.exists()) {
        return;
    }
    UpdateCameraDistance();
    UpdateCameraRotation();
    if (HasWeaponRecoil()) {
        ApplyWeaponRecoil();
    }
    CaculateFov();
    ApplyCameraShake();
    // Needs the final rotation, since it casts backwards along it, and must shorten the distance
    // before the position is worked out.
    ApplyPhysicBlock();
    UpdateCamaraPosition();
    RefreshCones();
}

void CameraController::UpdateCameraDistance() {
    const CameraConfigRuntime* runtime = m_runtime.Get();
    const float base = runtime != nullptr ? runtime->distanceBase : CameraConfigExt::distanceBase();
    const float far = runtime != nullptr ? runtime->distanceBaseFar : CameraConfigExt::distanceBaseFar();
    const float smooth = runtime != nullptr ? runtime->smoothSpeed : CameraConfigExt::smoothSpeed();
    const float now = Now();
    const float dt = engine::Time::deltaTime();
    if (m_aimMode == CameraAimMode::NormalMode) {
        const engine::Transform& cam = *cameraTransfrom();
        const Vector3 v = m_subject.moveVelocity();
        const float s = m_subject.maxMoveSpeed();
        float f = 0;
        // f is the share of top speed that pulls the camera back: running straight ahead at full
        // speed gives 1, straight backwards 0, and sideways motion counts by kSidewaysShare. A top
        // speed of zero leaves it at 0 instead of dividing.
        if (!Mathf::Approximately(s, 0.0f)) {
            f = (std::max(Vector3::Dot(v, cam.forward()), 0.0f) +
                 kSidewaysShare * std::fabs(Vector3::Dot(v, cam.right()))) /
                s;
        }
        const float target = Mathf::Lerp(base, far, Mathf::Clamp01(f));
        // Moving out is timed from the last mode change while that ease lasts. Afterwards, and
        // whenever moving in, each frame closes a dt * smooth share of the gap: with a gap of 2
        // and a share of 0.1, the frame covers 0.2.
        if (target > m_smoothDistance) {
            const float p = m_aimDistanceSmoothTime > 0
                                ? Mathf::Clamp01((now - m_lastChangeTime) / m_aimDistanceSmoothTime)
                                : 1.0f;
            m_smoothDistance = p < 1.0f ? Mathf::Lerp(m_currentDistance, target, p)
                                        : Mathf::Lerp(m_smoothDistance, target, Mathf::Clamp01(dt * smooth));
        } else if (target < m_smoothDistance) {
            m_smoothDistance = Mathf::Lerp(m_smoothDistance, target, Mathf::Clamp01(dt * smooth));
        }
    } else {
        const float p = m_aimDistanceSmoothTime > 0
                            ? Mathf::Clamp01((now - m_lastChangeTime) / m_aimDistanceSmoothTime)
                            : 1.0f;
        // Recomputed from the recorded start each frame: 0.1 s into a 0.2 s ease from 4 to 2 gives
        // 3. Recoil and obstacles therefore do not build up here, while normal mode can carry the
        // altered distance on.
        m_smoothDistance = Mathf::Lerp(m_currentDistance, m_targetDistance, p);
    }
}

void CameraController::UpdateCameraRotation() {
    engine::Transform& cam = *cameraTransfrom();
    if (const auto assist = m_subject.weaponRecoil() ? m_subject.assist() : std::nullopt) {
        const Quaternion q = Quaternion::Euler(m_destVerticalAngle, m_destHorizationAngle, 0);
        const Vector3 toTarget = (assist->lockPoint - cam.position()).normalized();
        if (!(toTarget == Vector3::zero())) {
            const Quaternion turn = Quaternion::FromToRotation(q * Vector3::forward(), toTarget);
            float angle = 0;
            Vector3 axis;
            turn.ToAngleAxis(angle, axis);
            // A negative angle would slip under the cap below whatever its size, so it is turned
            // into a positive one about the opposite axis.
            if (angle < 0) {
                angle = -angle;
                axis = -axis;
            }
            // Caps the turn per frame: at 90 degrees per second and a 0.02 s frame, no more than
            // 1.8 degrees.
            angle = std::min(angle, assist->smoothRotateSpeed * engine::Time::deltaTime());
            const Vector3 euler = (Quaternion::AngleAxis(angle, axis) * q).eulerAngles();
            // Written back to the wanted angles, so the next frame continues from the assisted
            // aim; roll is dropped.
            m_destVerticalAngle =
                Mathf::Clamp(ClampDifferanceAngle(euler.x), Limits().currentMinVerticalAngle,
                             Limits().currentMaxVerticalAngle);
            m_destHorizationAngle = ClampDifferanceAngle(euler.y);
        }
    }
    cam.SetRotation(Quaternion::Euler(m_destVerticalAngle, m_destHorizationAngle, 0));
}

// Kicks the camera's rotation but not the wanted angles. UpdateCameraRotation rebuilds the view
// from those each frame, so the kick does not add up.
void CameraController::ApplyWeaponRecoil() {
    engine::Transform& cam = *cameraTransfrom();
    const Vector3 recoil = *m_subject.weaponRecoil();
    const Vector3 euler = cam.eulerAngles();
    // Always within the limits: see the header.
    const float pitch = Mathf::Clamp(ClampDifferanceAngle(euler.x - recoil.y),
                                     Limits().currentMinVerticalAngle, Limits().currentMaxVerticalAngle);
    cam.SetRotation(Quaternion::Euler(pitch, euler.y + recoil.x, euler.z));
    m_lastFrameRecoil = recoil;
    const CameraConfigRuntime* runtime = m_runtime.Get();
    m_smoothDistance += recoil.z * (runtime != nullptr ? runtime->recoilDistanceFactor
                                                       : CameraConfigExt::recoilDistanceFactor());
}

void CameraController::CaculateFov() {
    if (!m_fovLerpTimeInfo.active) {
        return;
    }
    engine::Camera& camera = *m_environmentCamera;
    const float p = GetPorcess(m_fovLerpTimeInfo);
    if (p >= 1.0f) {
        camera.fieldOfView = m_destFov;
        m_fovLerpTimeInfo.active = false;
    } else {
        camera.fieldOfView = Mathf::Lerp(camera.fieldOfView, m_destFov, p);
    }
}

void CameraController::ApplyCameraShake() {
    Quaternion rotation = Quaternion::identity();
    Vector3 offset;
    m_subject.CameraShake(rotation, offset);
    engine::Transform& cam = *cameraTransfrom();
    cam.SetLocalRotation(cam.localRotation() * rotation);
    cam.SetPosition(cam.position() + cam.rotation() * offset);
}

void CameraController::ApplyPhysicBlock() {
    engine::Transform& cam = *cameraTransfrom();
    const Vector3 head = m_subject.HeadPosition(cam);
    engine::physics::RaycastHit hit;
    // Casts from the head back to where the camera would sit. With a distance of 4 and a hit at
    // 1.5 the camera moves in to 1.5; at distance 0 there is nothing to test.
    if (m_smoothDistance > 0 &&
        engine::physics::Physics::SphereCast(head, CameraConfigExt::cameraCollideRadius(), -cam.forward(),
                                             hit, m_smoothDistance, kEnvironmentIgnoreRaycast)) {
        m_smoothDistance = hit.distance;
    }
}

bool CameraController::InSniperScope() const {
    return !m_subject.reviveProtect() && m_aimMode == CameraAimMode::SightMode && m_subject.sniperInUse() &&
           !m_subject.drawingOut() && !m_subject.holdsOrCastsSkill();
}

void CameraController::UpdateCamaraPosition() {
    engine::Transform& cam = *cameraTransfrom();
    // The scope view sits at the centre of the head and ignores the distance, so an obstacle or an
    // unfinished ease has no effect on it.
    if (InSniperScope()) {
        cam.SetPosition(m_subject.CenterHeadPosition(cam));
    } else {
        cam.SetPosition(m_subject.HeadPosition(cam) - cam.forward() * m_smoothDistance);
    }
}

void CameraController::RefreshCones() {
    if (const engine::Camera* camera = m_environmentCamera.Get()) {
        FillFrustumPlanes(*camera, *m_frustumPlanes);
    }
}

// ---------------------------------------------------------------- mode changes

void CameraController::ChangeToAim(float duration, engine::tween::Ease /*curMode*/, float aimFOV) {
    const CameraConfigRuntime* runtime = m_runtime.Get();
    // The ease starts from the distance reached so far, so switching in mid-ease does not jump.
    m_currentDistance = m_smoothDistance;
    m_targetDistance = RuntimeDistanceBase(m_runtime.Get());
    m_aimDistanceSmoothTime = duration;
    m_lastChangeTime = Now();
    if (m_subject.isUsingSkill() && aimFOV > CameraConfigExt::SafeBaseFov()) {
        m_targetDistance = m_currentDistance;
    }
    const bool hasWeapon = m_subject.weaponRecoil().has_value();
    if (hasWeapon && m_subject.hasWeaponData() && !m_subject.isUsingSkill() && m_subject.isAimMode()) {
        m_targetDistance =
            m_subject.sniperInUse()
                ? 0.0f
                : (runtime != nullptr ? runtime->aimDistanceBase : CameraConfigExt::aimDistanceBase());
    }
    m_aimMode = CameraAimMode::SightMode;
    engine::Transform* cam = cameraTransfrom();
    if (cam != nullptr && hasWeapon && m_subject.sniperInUse() && !m_subject.holdsOrCastsSkill()) {
        m_subject.ShowModel(false);
        const Vector3 eye = m_subject.CenterHeadPosition(*cam);
        Vector3 look = (m_currentFrameAimPos - eye).normalized();
        // Flipping a direction that points away from the present view limits the turn into the
        // scope to 90 degrees.
        if (Vector3::Dot(look, cam->forward()) < 0) {
            look = -look;
        }
        if (look == Vector3::zero()) {
            look = cam->forward();
        }
        const Quaternion rotation = Quaternion::LookRotation(look);
        cam->SetPositionAndRotation(eye, rotation);
        const Vector3 euler = rotation.eulerAngles();
        // Without this the next UpdateCameraRotation would turn the camera back to the old angles.
        m_destHorizationAngle = m_currentHorizonAngle = ClampAngle(euler.y);
        m_destVerticalAngle = m_currentVerticalAngle = ClampAngle(euler.x);
    }
}

void CameraController::ChangeToNormal(float duration, engine::tween::Ease /*curMode*/) {
    m_currentDistance = m_smoothDistance;
    m_aimMode = CameraAimMode::NormalMode;
    m_targetDistance = RuntimeDistanceBase(m_runtime.Get());
    m_aimDistanceSmoothTime = duration;
    m_lastChangeTime = Now();
    // With a shotgun the model's visibility and the view are left as they are; only the distance
    // eases back.
    if (m_subject.shotgunInUse()) {
        return;
    }
    m_subject.ShowModel(true);
    engine::Transform* cam = cameraTransfrom();
    if (cam != nullptr && m_subject.weaponRecoil() && m_subject.sniperInUse()) {
        const Vector3 look = (m_currentFrameAimPos - m_subject.HeadPosition(*cam)).normalized();
        if (look == Vector3::zero()) {
            return;
        }
        const Quaternion rotation = Quaternion::LookRotation(look);
        cam->SetRotation(rotation);
        const Vector3 euler = rotation.eulerAngles();
        // The last frame's recoil is already in the view: take it out so it is not added twice.
        m_destHorizationAngle = m_currentHorizonAngle = ClampAngle(euler.y - m_lastFrameRecoil.x);
        // ApplyWeaponRecoil subtracts recoil y from the pitch, so it is added back here: a view at
        // 3 with a recoil of 2 gives 5.
        m_destVerticalAngle = m_currentVerticalAngle =
            Mathf::Clamp(ClampAngle(euler.x + m_lastFrameRecoil.y), Limits().currentMinVerticalAngle,
                         Limits().currentMaxVerticalAngle);
    }
}

// Lets the camera drift up and backwards while it keeps facing the head; it works from the
// camera's own position, not from m_smoothDistance.
void CameraController::UpdatePlayerDead() {
    engine::Transform* cam = cameraTransfrom();
    if (cam == nullptr || !m_subject.exists()) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    cam->SetPosition(cam->position() + Vector3::up() * (kDeadDriftSpeed * dt) -
                     cam->forward() * (kDeadDriftSpeed * dt));
    const Vector3 centre = m_subject.CenterHeadPosition(*cam);
    cam->LookAt(centre);
    const Vector3 back = cam->position() - centre;
    const float distance = back.magnitude();
    engine::physics::RaycastHit hit;
    if (distance > 0 &&
        engine::physics::Physics::SphereCast(centre, CameraConfigExt::cameraCollideRadius(), back, hit,
                                             distance, kEnvironmentIgnoreRaycast) &&
        hit.distance < distance) {
        // Measured from the head: a hit at 2 with a half radius of 0.1 puts the camera 1.9 away.
        // The distance > 0 test above also guards this division.
        cam->SetPosition(centre + back / distance * (hit.distance - Limits().halfCameraColliderRadius));
    }
    RefreshCones();
}

}  // namespace kestrow::battle
