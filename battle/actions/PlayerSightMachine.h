#pragma once
// The local player's sight machine: it owns the battle camera controller and the follow camera
// after death and at the battle's end, keeps the camera's aim point and field of view, and runs
// the camera late in every frame. Of the sight modes it runs the normal one; the fades into and
// out of the sight come with the aim-down-sight actions, so an enter request waits.

#include <cstdint>
#include <memory>
#include <optional>

#include "battle/player/CameraController.h"
#include "battle/player/PlayerCameraFollowCtrl.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "data/battle/PlayerData.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class LocalPlayerCtrl;
class PlayerSightMachine;

// Published for the presentation: the fades' progress and this frame's aim field of view.
struct SightData {
    float sightInLerp = 0;
    float normalInLerp = 0;
    float aimModeFov = 0;
};

class PlayerSightStateBase : public StateTemplate<data::EAimMode, PlayerSightBehaviour> {
public:
    PlayerSightStateBase(data::EAimMode mode, PlayerSightMachine& machine);
    void Enter() override;
    void Exist() override {}
    void Process() override {}

protected:
    PlayerSightMachine& m_machine;
};

class PlayerSightNormalState final : public PlayerSightStateBase {
public:
    explicit PlayerSightNormalState(PlayerSightMachine& machine)
        : PlayerSightStateBase(data::EAimMode::NormalMode, machine) {}
};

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
    std::optional<engine::Ray> GetCameraRay() const;
    engine::Vector3 GetAimPosition(int layerMask) const;
    const SightData& sightData() const { return m_sightData; }
    CameraController* cameraCtrl() const { return m_cameraCtrl.get(); }
    PlayerCameraFollowCtrl* CameraFollowCtrl() const { return m_cameraFollowCtrl.get(); }
    bool tryEnterSight() const { return m_tryEnterSight; }
    bool tryExistSight() const { return m_tryExistSight; }
    // Sends "sightModeChanged" with the mode (each state's entry).
    void AnnounceMode(data::EAimMode mode) const;
    void LerptoFov(float targetFov, float duration);

private:
    class CameraSubject;
    class FollowWorld;

    LocalPlayerCtrl* player() const;
    void OnRevive(const framework::Body& body);
    void OnEnterRush();
    void OnExistRush();

    framework::Context m_client;
    std::unique_ptr<CameraSubject> m_subject;
    std::unique_ptr<FollowWorld> m_followWorld;
    std::unique_ptr<CameraController> m_cameraCtrl;
    std::unique_ptr<PlayerCameraFollowCtrl> m_cameraFollowCtrl;
    std::unique_ptr<PlayerSightNormalState> m_normalState;
    SightData m_sightData;
    bool m_tryEnterSight = false;
    bool m_tryExistSight = false;
    data::EAimMode m_stateForDebug = data::EAimMode::NormalMode;
    float sightInCoolDown = 0;
    float sightOutCoolDown = 0;
    bool useLocledPlayer = true;
    bool m_registered = false;
};

}  // namespace kestrow::battle
