#pragma once
// The battery robots: ground turrets a player sets down with a skill (a rotating plate, a barrel
// and a muzzle) and the drone that flies to its place. The server decides everything a robot
// does; the client places it, reports it once, and then shows the server's poses, shots, flames
// and launches. The row's work type picks the class: 1 flames, 2 electric, 3 launcher, any other
// bullets; the drone is always `UAVBehaviour`.

#include <array>
#include <memory>
#include <optional>

#include "SCP_FireSync.pb.h"
#include "app/events/Payloads.h"
#include "battle/combat/BulletTrail.h"
#include "battle/combat/BulletTrailSpawner.h"
#include "battle/combat/ParabolaMove.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

class BatteryRobotBehaviour : public SummonedBehaviourBase {
public:
    static constexpr int kNotActiveEffect = 4;
    static constexpr const char* kTurretNode = "Bone_plate";
    static constexpr const char* kGunNode = "Bone_barrel";
    static constexpr const char* kFireNode = "fire_trans";

    void OnLateUpdate() override;
    void Init() override;
    using SummonedBehaviourBase::Init;
    // The owner's placement: at the install point at once, reported once.
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void BeginInstall() override;
    void BeginShow() override;
    void ExistShow() override;

    data::battle::BatteryRobotData* batteryRobotData() const;
    // The interpolated server pose, applied late in the frame.
    void MoveInfoSync(const engine::Vector3& position, const engine::Vector3& rotation,
                      const engine::Vector3& turretRotateion, const engine::Vector3& gunRotation,
                      int targetID, int targetType);
    bool hasServerPose() const { return m_isServerSyncInfoCached; }
    engine::Transform* turretTransform() const { return m_curretTransform.Get(); }
    engine::Transform* gunTransform() const { return m_gunTransform.Get(); }
    engine::Transform* fireTransform() const { return m_fireTransform.Get(); }
    engine::GameObject* notActiveParticles() const { return m_notActiveParticles.Get(); }

    float m_downDuration = 1.0f;

protected:
    // The report of the placement, shared by the robot and the drone; `start` is where it sets off.
    void PlaceByOwner(const engine::Vector3& start);
    void ApplyServerPose();

    engine::Handle<engine::GameObject> m_notActiveParticles;
    engine::Handle<engine::animation::Animator> m_animator;
    engine::Handle<engine::Transform> m_rootTransform;
    engine::Handle<engine::Transform> m_curretTransform;
    engine::Handle<engine::Transform> m_gunTransform;
    engine::Handle<engine::Transform> m_fireTransform;
    bool m_isServerSyncInfoCached = false;
    engine::Vector3 m_syncPosition;
    engine::Vector3 m_syncRotation;
    engine::Vector3 m_syncTurretRotation;
    engine::Vector3 m_syncGunRotation;
};

// The bullet robot: a red aim line along its barrel and a trail for each shot's hit.
class BatteryRobotShootBehaviour : public BatteryRobotBehaviour {
public:
    static constexpr const char* AIM_LINE_PARENT = "AimLine_Parent";
    static constexpr const char* kLineMaterial = "Material/ColorTexOnly";
    static constexpr int kFireSound = 11;
    static constexpr const char* kFireFlag = "fire";

    void Destroy() override;
    void OnLateUpdate() override;
    void OnInit() override;
    virtual void FireSync(const message::SCP_FireSync& msg);

    void InitAimLine();
    void SetLineMat();
    void OnLineMatLoadDone(std::shared_ptr<engine::rendering::Material> material);
    void UpdateAimLine();
    // Whether the muzzle's ray hits something within the work radius.
    bool GetAimPos(engine::Vector3& targetPos) const;
    engine::rendering::LineRenderer* aimLine() const { return m_aimLine.Get(); }

    float aimLineWidth = 0.02f;

protected:
    BulletTrailSpawner* Trails() const;
    // The owner's camp is the local player's; empty while the owner's data is not in the battle.
    std::optional<bool> OwnerIsFriend() const;
    // The fire animation, the sound and the muzzle effect of a shot.
    void PlayShot();

    engine::Handle<engine::rendering::LineRenderer> m_aimLine;
    std::array<engine::Vector3, 2> aimLinePoints{};
    std::shared_ptr<engine::rendering::Material> lineMat;
};

// The electric robot: an arc from its muzzle to each player it hits.
class BatteryRobotDischargingBehaviour final : public BatteryRobotShootBehaviour {
public:
    void FireSync(const message::SCP_FireSync& msg) override;
};

// The drone: flies from its launch point to its place, then works as the bullet robot.
class UAVBehaviour final : public BatteryRobotShootBehaviour {
public:
    static constexpr const char* kTransformState = "Transform";

    void Init() override;
    using BatteryRobotShootBehaviour::Init;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& velocity,
               data::battle::EMotionType motionType) override;
    using BatteryRobotShootBehaviour::Throw;
    void OnUpdate() override;
    bool finishFly() const { return m_finishFly; }

private:
    bool m_finishFly = false;
    int m_transformStateHash = 0;
};

// The flame robot: one flame jet the server starts and stops.
class BatteryRobotSpoutFlames final : public BatteryRobotBehaviour {
public:
    static constexpr int m_flamesEffectID = 85;

    void Destroy() override;
    void Init() override;
    using BatteryRobotBehaviour::Init;
    void OnUpdate() override;
    // 0 starts the jet in a loop, 1 stops it.
    void SyncSpoutFlames(int type);
    void BeginSpoutFlames();
    void StopSpoutFlames();
    std::shared_ptr<BulletTrailCustomHide> flames() const { return m_bulletTrail.lock(); }

private:
    BulletTrailSpawner* Trails() const;

    // The spawner holds the jet; this reads empty once it was handed back.
    std::weak_ptr<BulletTrailCustomHide> m_bulletTrail;
};

// The launcher robot: its fire animation when it launches a summoned object.
class BatteryRobotFireSummoned final : public BatteryRobotBehaviour {
public:
    void Init() override;
    using BatteryRobotBehaviour::Init;
    void OnFireSync();
};

}  // namespace kestrow::battle
