#pragma once
// The third-person view of one player in battle: its hero model with the model controller (bones,
// hit boxes, weapon slots, renderers) and the animation controller. The player's display object owns
// it and sends it every visual request; the view skips animation writes while the model is hidden,
// picks the death variant from the kind of kill, times the short death push, blends the upper body
// toward the aim pitch and pins the left hand to the weapon's grip.

#include <memory>
#include <optional>
#include <string>

#include "battle/actions/PlayerAnimationController.h"
#include "battle/actions/PlayerModelController.h"
#include "data/battle/PlayerRecords.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"
#include "framework/base/LifetimeToken.h"

namespace kestrow::battle {

class PlayerViewBase;

// What the view reads of the player that owns it (its display object).
class IPlayerViewOwner {
public:
    virtual ~IPlayerViewOwner() = default;
    virtual int PlayerID() const = 0;
    virtual bool IsAlive() const = 0;
    // The vertical aim angle the animation shows, degrees.
    virtual float AimAngleForAnimation() const = 0;
    // The local player's: the skill being cast summons a grenade, an instrument or a hook.
    virtual bool CastSkillNeedsAimPose() const { return false; }
    // The local player's: it holds a gun in use and its action state is not the put-up one.
    virtual bool HoldsGunOutsidePutUp() const { return false; }
    // The model's inverse-kinematics pass reaches the view through its owner, which may hold it
    // back (a dead player, one using a skill).
    virtual void OnAnimationIK(PlayerViewBase& view, int layer);
};

struct PlayerViewServices {
    PlayerAnimationServices animation;
    WeaponDisplayServices weapons;
};

class PlayerViewBase {
public:
    static constexpr float FLY_TIME = 0.6667f;
    static constexpr float PUNCH_SPEED = 8.0f;
    static constexpr float PUNCH_SPEED_MIN = 2.5f;
    static constexpr int c_weaponSlotCount = PlayerModelController::kWeaponSlotCount;

    PlayerViewBase(
        IPlayerViewOwner& owner, engine::GameObject& player,
        std::shared_ptr<const engine::animation::RuntimeAnimatorController> runtimeAnimatorController,
        bool isMain, bool isFemale, int professionType, int professionModeID, PlayerViewServices services);
    virtual ~PlayerViewBase();
    PlayerViewBase(const PlayerViewBase&) = delete;
    PlayerViewBase& operator=(const PlayerViewBase&) = delete;

    // Empty when the model was taken, else why it was refused.
    std::string SetPlayerModel(engine::GameObject& player,
                               std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller,
                               bool isMain, int professionType, bool isFemale, int professionModeID);
    std::string ChangePlayerModel(
        engine::GameObject& player,
        std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller, bool isMain,
        int professionType, bool isFemale, int professionModeID) {
        return SetPlayerModel(player, std::move(controller), isMain, professionType, isFemale,
                              professionModeID);
    }
    // Why the last model given was refused (it is then destroyed); empty while the model is set up.
    const std::string& modelRefusal() const { return m_modelRefusal; }
    void Destroy();
    void Reset();

    PlayerAnimationController& playerAnimationController() { return *m_playerAnimationController; }
    const PlayerAnimationController& playerAnimationController() const {
        return *m_playerAnimationController;
    }
    PlayerModelController& modelController() { return *m_modelController; }
    const PlayerModelController& modelController() const { return *m_modelController; }
    IPlayerViewOwner& playerDisplayObject() const { return *m_owner; }

    // ---- the model, forwarded ----
    engine::Transform* playerRightHand() const { return m_modelController->playerRightHand(); }
    void SetPlayerRightHand(engine::Transform* node) { m_modelController->SetPlayerRightHand(node); }
    engine::Transform* playerLeftHand() const { return m_modelController->playerLeftHand(); }
    void SetPlayerLeftHand(engine::Transform* node) { m_modelController->SetPlayerLeftHand(node); }
    void SetCurrentBlendWeightsQuality(int bones) { m_modelController->SetCurrentBlendWeightsQuality(bones); }
    engine::Transform* playerTransfrom() const { return m_modelController->playerTransfrom(); }
    const PlayerModelController::AimLockBones& playerAimLockBones() const {
        return m_modelController->playerAimLockBones();
    }
    const PlayerModelController::HitBoxes& playerHitBoxTransforms() const {
        return m_modelController->playerHitBoxTransforms();
    }
    WeaponDisplayBase* SetWeapon(engine::GameObject& weapon, int slot, int weaponID, int weaponModelID,
                                 const std::optional<AttachInfo::Item>& attachPoint, bool isItem) {
        return m_modelController->SetWeapon(weapon, slot, weaponID, weaponModelID, attachPoint, isItem);
    }
    WeaponDisplayBase* GetWeaponDisplay(int slot) const { return m_modelController->GetWeaponDisplay(slot); }
    const PlayerModelController::Weapons& GetAllWeapons() const { return m_modelController->weapons(); }
    engine::Transform* GetFireTransform(int slot) const { return m_modelController->GetFireTransform(slot); }
    engine::Transform* GetShellPointTransform(int slot) const {
        return m_modelController->GetShellPointTransform(slot);
    }
    void DestroyWeapon(int slot) { m_modelController->DestroyWeapon(slot); }
    void DestroyAllWeapon() { m_modelController->DestroyAllWeapon(); }
    virtual void ShowRenderer(bool show) { m_modelController->ShowRenderer(show); }

    virtual void Show(bool show);
    void SetCastShadow(bool cast);
    void TakeOutWeapon(int slot, bool takeOut);
    void ShowSecondWeapon(bool show);
    virtual engine::Transform* GetLockTransform() const { return m_modelController->neckTransform(); }
    virtual engine::Transform* GetPlayerHeadTransform() const { return m_modelController->playerHead(); }
    virtual engine::Transform* GetPlayerChestTransform() const {
        return m_modelController->boxChestTransform();
    }
    engine::Vector3 GetPelvisPosition() const;
    void GetCameraPosAndDir(engine::Vector3& pos, engine::Vector3& dir, engine::Vector3& up) const {
        pos = dir = up = engine::Vector3::zero();
    }
    virtual engine::Quaternion GetCameraAnim(engine::Vector3& /*offset*/) const {
        return engine::Quaternion::identity();
    }

    bool startFly() const { return m_startFly; }
    float flySpeed() const { return m_flySpeed; }
    bool animatorIsActive() const { return m_playerAnimationController->animatorIsActive(); }
    bool isEnginner() const { return professionType == PlayerModelController::kEngineerProfession; }
    int currentShowSlot() const { return m_currentShowSlot; }
    engine::Transform* leftHandGrab() const { return m_leftHandGrab.Get(); }

    // ---- animation requests (play times in seconds; below 0 the clip's own length) ----
    void SetAimMode(bool aimMode);
    void SetZoomIn(bool zoomIn);
    void SetMoveDir(float x, float z, float speed);
    void SetMoveDirImmediately(float x, float z, float speed);
    void SetStopMoveDir(float x, float z, bool isStopMoving);
    void SetAimPose(float x, float y);
    void PlayJump(float playTime);
    void PlayNeardeath(float playTime);
    void PlayNeardeathForce();
    void PlayNeardeathNullForce();
    void PlayNeardeathStandUp();
    void PlaySaving(float playTime);
    void PlayExecute(float playTime);
    void PlayChangeGun(float playTime);
    void PlayReload(float playTime);
    void PlayChambering(float playTime);
    virtual void PlayStepReloadBegin(float playTime);
    void PlayFire(float playTime);
    void PlayDie(bool bDie, data::KillType killWay, float repulseRatio, bool isNearDeath);
    // The death variant the animation plays for a kind of kill.
    static int RandomDieOf(data::KillType killWay);

    void ChangeAnimation(int gunID, bool playAnimation, bool applyAnimation) {
        m_playerAnimationController->ChangeAnimation(gunID, playAnimation, applyAnimation);
    }
    void ChangeSkillItemAnimation(int skillID, float playTime, bool playAnimation) {
        m_playerAnimationController->ChangeSkillItemAnimation(skillID, playTime, playAnimation);
    }
    void LoadSkillAnimation(int skillID) { m_playerAnimationController->LoadSkillAnimation(skillID); }
    void PlayFireSkill(int skillID, float playTime, bool needUpdateAnimation) {
        m_playerAnimationController->PlayFireSkill(skillID, playTime, needUpdateAnimation);
    }

    void PlayMelee(float t) { m_playerAnimationController->PlayMelee(t); }
    void PlaySprint(bool s) { m_playerAnimationController->PlaySprint(s); }
    void PlayRoll() { m_playerAnimationController->PlayRoll(); }
    void PlayRoll(const engine::Vector3& dir) { m_playerAnimationController->PlayRoll(dir); }
    float GetRollSpeedFactor() const { return m_playerAnimationController->GetRollSpeedFactor(); }
    void PlayHurt(int direction) { m_playerAnimationController->PlayHurt(direction); }
    void PlayStepReloadNormal(float t) { m_playerAnimationController->PlayStepReloadNormal(t); }
    void PlayStepReloadEnd(float t) { m_playerAnimationController->PlayStepReloadEnd(t); }
    virtual void PlayTakeOutSkill(float t) { m_playerAnimationController->PlayTakeOutSkill(t); }
    virtual void CancelSkill() { m_playerAnimationController->CancelSkill(); }
    void PlayHoldSkill(float t) { m_playerAnimationController->PlayHoldSkill(t); }
    void StopAnimation() { m_playerAnimationController->Stop(); }
    void Play() { m_playerAnimationController->Play(); }
    void PlayTakeOutWeapon(int weaponType, float t) {
        m_playerAnimationController->PlayTakeOutWeapon(weaponType, t);
    }
    void PlayCrossOver(float t, int crossType) { m_playerAnimationController->PlayCrossOver(t, crossType); }
    void PlayFreeFall(int kind, float t) { m_playerAnimationController->PlayFreeFall(kind, t); }
    void PlayLand(float t) { m_playerAnimationController->PlayLand(t); }
    void PlayAssault(bool on) { m_playerAnimationController->PlayAssault(on); }
    void PlayHunt() { m_playerAnimationController->PlayHunt(); }
    void PlayHook(bool on) { m_playerAnimationController->PlayHook(on); }
    void PlayAnim_Bool(int id, bool value) { m_playerAnimationController->PlayAnim_Bool(id, value); }
    void SetSpeed(float speed, bool crouch) { m_playerAnimationController->SetSpeed(speed, crouch); }
    void SetWithShield(float shield, float aim) { m_playerAnimationController->SetWithShield(shield, aim); }
    void SetNormalRunTurn(float factor, float angle) {
        m_playerAnimationController->SetNormalRunTurn(factor, angle);
    }
    void SetTurnLeanFactor(float turn) { m_playerAnimationController->SetTurnLeanFactor(turn); }
    void SetNormalIdleType(int type, bool lerp) {
        m_playerAnimationController->SetNormalIdleType(type, lerp);
    }
    bool GetAnimationIsAimMode() const { return m_playerAnimationController->GetAnimationIsAimMode(); }
    bool IsCurrentStateNormalMotion() const {
        return m_playerAnimationController->IsCurrentStateNormalMotion();
    }

    // Late in each frame, from the display object.
    void LateUpdate();
    void SetIkHandleFlag(bool needHandle) { m_handleIK = needHandle; }
    // The animation's inverse-kinematics pass of the model, as the owner lets it through.
    void OnAnimationIK(int layer);
    void PassAnimationIKToOwner(int layer) { m_owner->OnAnimationIK(*this, layer); }

    int m_currentShowSlot = 0;
    bool isAimMode = false;
    bool isShow = true;
    int professionType = 0;
    bool isFemale = false;
    bool isMain = false;
    bool castShadow = true;

private:
    bool UseAimPose() const;
    void BlendPose();
    void LeftHandIK();

    IPlayerViewOwner* m_owner;
    PlayerViewServices m_services;
    std::unique_ptr<PlayerAnimationController> m_playerAnimationController;
    std::unique_ptr<PlayerModelController> m_modelController;
    engine::Handle<engine::Transform> m_leftHandGrab;
    int m_professionModeID = 0;
    std::string m_modelRefusal;
    bool m_startFly = false;
    float m_startFlyTime = 0;
    float m_flySpeed = 0;
    bool m_handleIK = true;
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::battle
