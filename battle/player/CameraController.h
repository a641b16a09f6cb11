#pragma once
// The battle's third-person camera for the local player: behind the head anchor at a distance
// that grows with speed and shrinks in front of walls, turned by touch and aim assist, kicked by
// recoil, shaken by the player's camera clips, zoomed by field-of-view changes, and switched
// between the normal view, a closer aim view and the sniper scope. Run late in the frame.
// Recoil never takes the pitch outside the current limits (in every battle, not only the
// teaching one): a kick past them would flip the view over the top.

#include <memory>
#include <optional>

#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

// Aim assistance of this frame: where the locked target is and how fast the camera may turn.
struct CameraAssist {
    engine::Vector3 lockPoint;
    float smoothRotateSpeed = 0;  // degrees per second
};

// What the camera reads of the local player; anchors are computed against the camera.
class ICameraSubject {
public:
    virtual ~ICameraSubject() = default;
    virtual bool exists() const = 0;
    virtual float yaw() const = 0;
    virtual engine::Vector3 HeadPosition(const engine::Transform& camera) const = 0;
    virtual engine::Vector3 CenterHeadPosition(const engine::Transform& camera) const = 0;
    virtual engine::Vector3 moveVelocity() const = 0;
    virtual float maxMoveSpeed() const = 0;
    // The current weapon's recoil (x yaw, y pitch, z distance); empty without a current weapon.
    virtual std::optional<engine::Vector3> weaponRecoil() const = 0;
    virtual bool hasWeaponData() const = 0;
    virtual bool isUsingSkill() const = 0;
    virtual bool isAimMode() const = 0;
    virtual bool sniperInUse() const = 0;
    virtual bool shotgunInUse() const = 0;
    virtual bool reviveProtect() const = 0;
    virtual bool holdsOrCastsSkill() const = 0;
    virtual bool drawingOut() const = 0;
    virtual void ShowModel(bool show) = 0;
    // The running camera clip's turn and offset; identity and zero without one.
    virtual void CameraShake(engine::Quaternion& rotation, engine::Vector3& offset) const = 0;
    virtual std::optional<CameraAssist> assist() const = 0;
};

enum class CameraAimMode { NormalMode = 1, SightMode = 3 };

struct LerpTimeStruct {
    bool active = false;
    float beginTime = 0;
    float duration = 0;
    engine::tween::Ease curveMode = engine::tween::Ease::Linear;
};

class CameraController {
public:
    static constexpr int kEnvironmentIgnoreRaycast = 277;  // layers 0, 2, 4 and 8
    static constexpr float kSidewaysShare = 0.382f;
    static constexpr float kDeadDriftSpeed = 0.5f;

    // `subject` outlives the controller (the local player owns both).
    explicit CameraController(ICameraSubject& subject);

    // Takes the scene's main camera; false (nothing set up) without one.
    bool Init();
    void ResetCameraPosAndRotToNormal();
    void PlayerRebornHandler();
    void LateUpdateCamera();
    void CameraRotate(float horizationRotateAngle, float verticalRotateAngle);
    void BackToAngle(float horizationAngle, float verticalAngle, float duration);
    void ChangeToAim(float duration, engine::tween::Ease curMode, float aimFOV);
    void ChangeToNormal(float duration, engine::tween::Ease curMode);
    void LerpFov(float desFov, float duration, engine::tween::Ease curveMode);
    void MainCameraFov(float f);
    void UpdatePlayerDead();
    void RefreshCones();
    void OnBeHeadShot() {}
    // A held skill's pitch range, and back to the defaults.
    void SetVerticalLimits(float minAngle, float maxAngle);
    void RestoreVerticalLimits();

    static float ClampAngle(float angle);
    static float ClampDifferanceAngle(float differance);
    // 2·atan(tan(base/2)/magnification), degrees; the base itself for a magnification not above 0.
    static float AimFov(float baseFov, float magnification);
    bool HasWeaponRecoil() const;
    static float GetPorcess(const LerpTimeStruct& timeInfo);

    engine::Camera* mainCamera() const { return m_environmentCamera.Get(); }
    engine::Transform* cameraTransfrom() const;
    float currentDistance() const { return m_currentDistance; }
    float smoothDistance() const { return m_smoothDistance; }
    bool isAimMode() const { return m_aimMode == CameraAimMode::SightMode; }
    const engine::Vector3& currectFrameAimPos() const { return m_currentFrameAimPos; }
    void SetCurrectFrameAimPos(const engine::Vector3& p) { m_currentFrameAimPos = p; }
    const engine::FrustumPlanes& frustumPlanes() const { return *m_frustumPlanes; }
    // The planes as the world shares them (see BattleSceneProxy::SetCameraFrustum).
    std::weak_ptr<const engine::FrustumPlanes> sharedFrustumPlanes() const { return m_frustumPlanes; }
    float destHorizationAngle() const { return m_destHorizationAngle; }
    float destVerticalAngle() const { return m_destVerticalAngle; }

private:
    void UpdateCameraDistance();
    void UpdateCameraRotation();
    void ApplyWeaponRecoil();
    void CaculateFov();
    void ApplyCameraShake();
    void ApplyPhysicBlock();
    void UpdateCamaraPosition();
    bool InSniperScope() const;
    float Now() const;
    // This camera's pitch limits and collide radius (from the constants before Init).
    presentation::CameraConfig Limits() const;

    ICameraSubject& m_subject;
    engine::Handle<engine::Camera> m_environmentCamera;
    engine::Handle<presentation::CameraConfigRuntime> m_runtime;
    mutable std::optional<presentation::CameraConfig> m_limitsBeforeInit;
    float m_smoothDistance = 0;
    float m_currentDistance = 0;
    float m_targetDistance = 0;
    float m_aimDistanceSmoothTime = 0.3f;
    float m_lastChangeTime = 0;
    float m_destHorizationAngle = 0;
    float m_destVerticalAngle = 0;
    float m_currentHorizonAngle = 0;
    float m_currentVerticalAngle = 0;
    engine::Vector3 m_lastFrameRecoil;
    float m_destFov = 60;
    LerpTimeStruct m_fovLerpTimeInfo;
    CameraAimMode m_aimMode = CameraAimMode::NormalMode;
    engine::Vector3 m_currentFrameAimPos;
    // Made once with the controller and refilled in place.
    std::shared_ptr<engine::FrustumPlanes> m_frustumPlanes = std::make_shared<engine::FrustumPlanes>();
};

}  // namespace kestrow::battle
