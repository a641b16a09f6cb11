#pragma once
// The local player's sight machine: it owns the battle camera controller and the follow camera
// after death and at the battle's end, keeps the camera's aim point, fades the field of view and
// the camera's distance into and out of the sight, and runs the camera late in every frame. The
// aim button and the jump only post requests; the states take them in their own steps.

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/actions/PlayerSightStateFactory.h"
#include "battle/actions/SightData.h"
#include "battle/player/CameraController.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerCameraFollowCtrl.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "data/battle/PlayerData.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class ILocalPlayer;

class PlayerSightMachine final : public PlayerSightBehaviour {
public:
    static constexpr float kAimRayLength = 1000;

    // `client`: the battle's registry (its aim, world, bus and battle state).
    PlayerSightMachine(engine::Transform& root, framework::Context client);
    ~PlayerSightMachine() override;

    // --- the face ---
    bool isAimMode() const override;
    bool isNormalMode() const override;
    float GetAimModeFOV() const override;
    const data::battle::GunData* weaponData() const override;
    void TryEnterSightMode() override;
    void TryExitSightMode() override;
    void TryCancleChangeMode() override;
    void SightRotate(float horizontalAngle, float verticalAngle) override;
    void Init() override;
    void Reset() override;
    void PlayerLateUpdate() override;
    void BeHited(std::int32_t attackerID, data::EHitPart hitPart) override;
    std::optional<engine::Ray> cameraRay() const override { return GetCameraRay(); }
    float cameraCurrentDistance() const override;
    void TraceFirePlayer(std::optional<std::int32_t> firePlayerID) override;
    void ClearTracePlayer() override;

    // --- queries ---
    data::EAimMode currentAimMode() const;
    data::EAimMode lastAimMode() const;
    float currentFov() const;
    // The base field of view of the battle camera, degrees.
    static float baseFov();
    std::optional<engine::Ray> GetCameraRay() const;
    engine::Vector3 GetAimPosition(int layerMask) const;
    const SightData& sightData() const { return m_sightData; }
    CameraController* cameraCtrl() const { return m_cameraCtrl.get(); }
    PlayerCameraFollowCtrl* CameraFollowCtrl() const { return m_cameraFollowCtrl.get(); }
    bool tryEnterSight() const { return m_tryEnterSight; }
    bool tryExistSight() const { return m_tryExistSight; }
    // Fade time into (true) or out of the sight: a held or cast skill's motion row, else the
    // gun's (the "2" values in aim mode), else 0.1 s.
    float GetFovLerpTime(bool isLerpIn) const;
    float sightInCoolDown() const { return m_sightInCoolDown; }
    float sightOutCoolDown() const { return m_sightOutCoolDown; }
    bool useLocledPlayer() const { return m_useLocledPlayer; }
    // Sends "sightModeChanged" with the mode (each state's entry) and logs the change.
    void AnnounceMode(data::EAimMode mode) const;
    void LerptoFov(float targetFov, float duration, engine::tween::Ease curve = engine::tween::Ease::Linear);
    void CameraAdvance(float duration, float aimFov);
    void CameraBackNormal(float duration);

    // --- what the states use ---
    // Takes the request that lets the machine go into `mode` (true once for a pending request);
    // the modes without a request are always open, None never.
    bool CheckEnterState(data::EAimMode mode);
    // Leaves the current state and enters a fresh one of `mode`.
    void ChangeState(data::EAimMode mode);
    // Starts the gun's fade-out clock (none without a current weapon).
    void ExitSightMode();
    // The keep state may end: a sniper in hand, or no skill held or cast.
    bool CanLeaveKeep() const;
    // The gun in hand is an automatic sniper.
    bool holdsAutoSniper() const;
    // The local weapon's sight keep time; the factory's default without a current weapon.
    float KeepTime() const;
    // The client's clock since start-up, which the timed sight states count on.
    float Realtime() const;
    SightData& mutableSightData() { return m_sightData; }
    void SetSightInCoolDown(float seconds) { m_sightInCoolDown = seconds; }
    void SetUseLocledPlayer(bool value) { m_useLocledPlayer = value; }

private:
    class CameraSubject;
    class FollowWorld;

    ILocalPlayer* player() const;
    EActionState actionState() const;
    // The fade time and field of view of the motion row of the skill being cast; none without
    // the rows.
    std::optional<float> SkillMotionFovTime() const;
    std::optional<float> SkillMotionFov() const;
    void OnRevive(const framework::Body& body);
    void OnEnterRush();
    void OnExistRush();

    framework::Context m_client;
    std::unique_ptr<CameraSubject> m_subject;
    std::unique_ptr<FollowWorld> m_followWorld;
    std::unique_ptr<CameraController> m_cameraCtrl;
    std::unique_ptr<PlayerCameraFollowCtrl> m_cameraFollowCtrl;
    std::unique_ptr<PlayerSightStateFactory> m_sightStateFactory;
    SightData m_sightData;
    bool m_tryEnterSight = false;
    bool m_tryExistSight = false;
    data::EAimMode m_stateForDebug = data::EAimMode::NormalMode;
    float m_sightInCoolDown = 0;
    float m_sightOutCoolDown = 0;
    bool m_useLocledPlayer = true;
    bool m_registered = false;
};

}  // namespace kestrow::battle
