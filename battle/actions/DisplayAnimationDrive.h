#pragma once
// The animation drive of one player's display: the inputs the entity sends (state, velocity,
// stick, aim, squat, roll), the per-frame blend it eases towards and hands the view (speed, aim
// pose, movement, stop and turn lean), and the action and death requests played on the view. The
// display hands this drive out only while the model is there (AbsentDisplayDrive otherwise), so its
// face calls play on the view without asking; its frame work runs model or not.

#include <optional>

#include "battle/actions/DisplayBasis.h"
#include "data/battle/PlayerData.h"
#include "engine/Math.h"

namespace kestrow::battle {

class DisplayModelSlots;
class DisplayRig;

enum class EPlayerNormalIdleType : int { Normal = 0, ReadyForBattle = 1 };

class DisplayAnimationDrive final : public IDisplayDrive {
public:
    static constexpr float maxValueOfRunAniInController = 2.0f;
    static constexpr float moveDirPrecision = 0.05f;
    static constexpr int kSkillCastSound = 9;

    // The kill way a death plays, and whether the body turns to the fire.
    struct DeathChoice {
        data::KillType killWay;
        bool turn;
        float ratio;
    };

    // The squat lives on the rig (its anchors ease with it); the shadow follows jumps and deaths;
    // a reset keeps the gun in hand as the last one.
    DisplayAnimationDrive(DisplayBasis& basis, DisplayRig& rig, DisplayModelSlots& slots);

    // ---- inputs ----
    void SetPlayerState(const PlayerStateForAnimation& playerState) override;
    void SetVelocity(const engine::Vector3& velocity) override { m_moveVelocity = velocity; }
    void SetJoystickValue(const engine::Vector2& joystickValue) { m_joystickValue = joystickValue; }
    void SetMoveDirection(const engine::Vector3& velocity, const engine::Vector2& joystick) override;
    void SetViewRotate(float angle) override { m_viewRotate = angle; }
    void SetAimDirection(float angle) override { m_aimDirectionForAinmation = angle; }
    void SetAimTargetPose(float aimPoseX, float aimPoseY);
    void SetIsSquat(bool isSquat) override;
    void SetIsRoll(bool isRoll) override;
    void SetIsReadyForBattle(bool isReadyForBattle) override;
    void SetNeedHandleIK(bool needHandle) override;
    float aimDirectionForAnimation() const override { return m_aimDirectionForAinmation; }
    // The movement blend last sent to the view.
    engine::Vector2 targetMoveDir() const { return {targetMoveDirX, targetMoveDirZ}; }
    engine::Vector2 aimPose() const { return {m_aimPoseX, m_aimPoseY}; }
    float smoothSpeed() const { return m_smoothSpeed; }
    bool stopMoving() const { return m_stopMoving; }

    // ---- per frame ----
    // The local player's vertical aim, read off its camera.
    void FollowCameraAim();
    // A living player's blend towards its inputs.
    void Update();

    // ---- actions ----
    void PlayReload(float t) override;
    void PlayJump(float t) override;
    void PlayFreeFall(int fallState, float t) override;
    void PlayLand(float t) override;
    void PlaySpeedVault(float t, float type) override;
    void PlayMelee(float t) override;
    void PlayRush(bool isRush) override;
    void PlayRoll() override;
    void PlayRoll(const engine::Vector3& dir);
    float GetRollSpeedFactor() const override;
    void PlayChangeGun(float t);
    void PlayStepReloadBegin(float t) override;
    void PlayStepReloadNormal(float t) override;
    void PlayStepReloadEnd(float t) override;
    void PlayChambering(float t) override;
    void PlayWeaponTakeOut(int weaponType, float t) override;
    void PlayPreCastSkill(int skillID, float t, bool playAnimation) override;
    void LoadSkilAnimation(int skillID) override;
    void PlayHoldSkill(int skillID) override;
    void PlayCastSkill(int skillID, bool needUpdateAnimation, float t) override;
    void PlayCancelSkill() override;
    void PlaySaving() override;
    void PlayExecute() override;
    void PlayAssault(bool play) override;
    void PlayHunt() override;
    void PlayHook(bool play) override;
    void PlayAnim_Bool(int paramHash, bool value);
    // The animation's stagger flag; the stagger animation again while it already plays.
    void PlayStagger(bool on) override;
    bool IsStagger() const override;
    void TriggerStaggerAgain() override;
    bool IsStaggerAgainPending() const override;
    void StopAnimation();
    void PlayAnimation();
    void PlayHurt(const engine::Vector3& hitDirection) override;
    // The hurt side of a hit: 3 from the right, 2 from the left, else 0.
    int HurtDirection(const engine::Vector3& hitDirection) const;
    void PlayDie(bool bDie, const engine::Vector3& fireDir, int killType, float repulseRatio) override;
    void PlayDie(bool bDie, data::KillType killWay, float repulseRatio);
    static DeathChoice ChooseDeath(int killType, float repulseRatio);
    void PlayNeardeathNullForce() override;
    void PlayNeardeathStandUp() override;
    void Reset();
    void ResetMove() override;
    void SetAnimationAimMode(bool aim) override;
    void SetAniPlaySpeed(float speed) override;
    void BattleEndAni() override;

    // ---- sounds and the thrown body ----
    // The body's sounds are the player's own sound player's (its role row).
    void PlayJumpSound() override;
    void PlayLandSound() override;
    void PlayMeleeSound() override;
    void PlayDeathSound() override;
    // A dead body flies only in the third person.
    float flySpeed() const override;

private:
    float GetMainPlayerAimDirectionForAnimation() const;
    void UpdateAimPose();
    void UpdateAnimatorMove();
    void UpdateStopMove(float speed);
    void UpdateTurnLean();

    DisplayBasis& m_basis;
    DisplayRig& m_rig;
    DisplayModelSlots& m_slots;
    std::optional<PlayerStateForAnimation> m_playerStateForAnimation;
    bool m_isRoll = false;
    float m_aimPoseX = 0;
    float m_aimPoseY = 0;
    float m_aimTargetPoseX = 0;
    float m_aimTargetPoseY = 0;
    float m_smoothSpeed = 0;
    float m_targetSpeed = 0;
    float m_currentShieldAim = 0;
    float m_aimDirectionForAinmation = 0;
    engine::Vector3 m_moveVelocity;
    engine::Vector2 m_joystickValue;
    float targetMoveDirX = 0;
    float targetMoveDirZ = 0;
    float m_viewRotate = 0;
    bool m_stopMoving = false;
    engine::Vector2 m_stopMoveDir;
};

}  // namespace kestrow::battle
